-- CRM companies and contacts goldmine: embedded SQLite schema, version 1 (one file per catalog).
CREATE TABLE contact1 (
  ACCOUNTNO TEXT NOT NULL,
  COMPANY TEXT,
  CONTACT TEXT,
  PHONE1 TEXT,
  FAX TEXT,
  ADDRESS1 TEXT,
  ADDRESS2 TEXT,
  ADDRESS3 TEXT,
  CITY TEXT,
  STATE TEXT,
  ZIP TEXT,
  KEY1 TEXT,
  PRIMARY KEY (ACCOUNTNO)
);
CREATE TABLE contsupp (
  Recid TEXT NOT NULL,
  AccountNo TEXT,
  rectype TEXT,
  Contact TEXT,
  PHONE TEXT,
  FAX TEXT,
  PRIMARY KEY (Recid)
);
CREATE INDEX contsuppByAccount ON contsupp (AccountNo);
-- The file's schema version: a catalog made from this file alone (sqlite3 FILE < this file) is
-- taken as it stands.
PRAGMA user_version = 1;
