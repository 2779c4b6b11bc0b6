-- The CRM-side tables as QBK VANTA reads them, for test and demonstration servers only:
-- a real installation reads the CRM's own databases QBKQuoteProg and goldmine.
USE [QBKQuoteProg];
GO

CREATE TABLE quoteord (
  [uniquekey] int NOT NULL,
  [QUOTENUM] int,
  [PROJECTDET] nvarchar(255),
  [DATEQRXED] datetime,
  [contactref] nvarchar(255),
  [maincontact] nvarchar(255),
  [contref2] nvarchar(255),
  [contact2] nvarchar(255),
  [contref3] nvarchar(255),
  [contact3] nvarchar(255),
  [contref4] nvarchar(255),
  [contact4] nvarchar(255),
  [contref5] nvarchar(255),
  [contact5] nvarchar(255),
  [contref6] nvarchar(255),
  [contact6] nvarchar(255),
  [contref7] nvarchar(255),
  [contact7] nvarchar(255),
  [contref8] nvarchar(255),
  [contact8] nvarchar(255),
  [contref9] nvarchar(255),
  [contact9] nvarchar(255),
  [contref10] nvarchar(255),
  [contact10] nvarchar(255),
  [contref11] nvarchar(255),
  [contact11] nvarchar(255),
  [contref12] nvarchar(255),
  [contact12] nvarchar(255),
  [contref13] nvarchar(255),
  [contact13] nvarchar(255),
  [contref14] nvarchar(255),
  [contact14] nvarchar(255),
  [SpecificationStatus] nvarchar(255),
  [ZELORDNUM] nvarchar(255),
  [custordnum] nvarchar(255),
  [dateordrx] datetime,
  [requddate] datetime,
  [WeekNumber] nvarchar(255),
  PRIMARY KEY (uniquekey)
);
GO

USE [goldmine];
GO

CREATE TABLE contact1 (
  [ACCOUNTNO] nvarchar(255) NOT NULL,
  [COMPANY] nvarchar(255),
  [CONTACT] nvarchar(255),
  [PHONE1] nvarchar(255),
  [FAX] nvarchar(255),
  [ADDRESS1] nvarchar(255),
  [ADDRESS2] nvarchar(255),
  [ADDRESS3] nvarchar(255),
  [CITY] nvarchar(255),
  [STATE] nvarchar(255),
  [ZIP] nvarchar(255),
  [KEY1] nvarchar(255),
  PRIMARY KEY (ACCOUNTNO)
);

CREATE TABLE contsupp (
  [Recid] nvarchar(255) NOT NULL,
  [AccountNo] nvarchar(255),
  [rectype] nvarchar(255),
  [Contact] nvarchar(255),
  [PHONE] nvarchar(255),
  [FAX] nvarchar(255),
  PRIMARY KEY (Recid)
);
CREATE INDEX contsuppByAccount ON contsupp (AccountNo);
GO
