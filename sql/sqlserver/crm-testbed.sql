-- The CRM-side tables as QBK VANTA reads them, for test and demonstration servers only:
-- a real installation reads the CRM's own databases QBKQuoteProg and goldmine.
:on error exit
USE [QBKQuoteProg];
GO

-- Both databases in one transaction: all of it or nothing (XACT_ABORT rolls it all back at the
-- first error). Over tables that are there already it stops at once and says so.
SET XACT_ABORT ON;
IF OBJECT_ID(N'QBKQuoteProg..quoteord', N'U') IS NOT NULL OR OBJECT_ID(N'goldmine..contact1', N'U') IS NOT NULL
   OR OBJECT_ID(N'goldmine..contsupp', N'U') IS NOT NULL
BEGIN
  RAISERROR (N'The CRM test tables are there already in QBKQuoteProg or goldmine; nothing was changed.', 16, 1);
  RETURN;
END;
BEGIN TRANSACTION;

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

-- The first part failed (and was rolled back): nothing more is made.
IF @@TRANCOUNT = 0
BEGIN
  RAISERROR (N'The CRM test tables of QBKQuoteProg were not made; nothing was changed.', 16, 1);
  RETURN;
END;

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
COMMIT TRANSACTION;
GO
