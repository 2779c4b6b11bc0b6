-- QBK VANTA quotation database for SQL Server, version 1. Run with sqlcmd on an existing database QBKVANTA:
-- sqlcmd -b -i qbkvanta.sql (the file also stops sqlcmd at the first error itself).
:on error exit
USE [QBKVANTA];
GO

-- One batch and one transaction: the whole schema or nothing (XACT_ABORT rolls it all back at the
-- first error). Over a schema that is there already it stops at once and says so.
SET XACT_ABORT ON;
IF OBJECT_ID(N'SchemaVersion', N'U') IS NOT NULL OR OBJECT_ID(N'Quotation', N'U') IS NOT NULL
   OR OBJECT_ID(N'Item', N'U') IS NOT NULL
BEGIN
  RAISERROR (N'The QBK VANTA schema is there already: database QBKVANTA holds its tables; nothing was changed. Load the file into a new, empty database.', 16, 1);
  RETURN;
END;
BEGIN TRANSACTION;

CREATE TABLE SchemaVersion (
  Version int NOT NULL
);
INSERT INTO SchemaVersion (Version) VALUES (1);

CREATE TABLE Quotation (
  [uniquekey] int NOT NULL,
  [QuotationNumber] int NOT NULL,
  [Date] date NOT NULL,
  [NoOfItems] int NOT NULL DEFAULT 0,
  [CustomerRef] nvarchar(255) NOT NULL DEFAULT N'',
  [QuoteNote] nvarchar(max) NOT NULL DEFAULT N'',
  [DeliveryWeek] nvarchar(255) NOT NULL DEFAULT N'0',
  [DeliveryAddress] nvarchar(4000) NOT NULL DEFAULT N'',
  [Carriage] float NOT NULL DEFAULT 0,
  [Discount] smallint NOT NULL DEFAULT 0,
  [Freight] float NOT NULL DEFAULT 0,
  [Installation] float NOT NULL DEFAULT 0,
  [Username] nvarchar(255) NOT NULL DEFAULT N'Test',
  PRIMARY KEY (uniquekey),
  UNIQUE (uniquekey, QuotationNumber),
  CHECK (NoOfItems >= 0)
);

CREATE TABLE Item (
  [uniquekey] int NOT NULL,
  [QuotationNumber] int NOT NULL,
  [Item] int NOT NULL,
  [ItemDeleted] smallint NOT NULL DEFAULT 0,
  [Mark] nvarchar(255) NOT NULL DEFAULT N'',
  [SupplyOnDB] float NOT NULL,
  [SupplyOnWB] float NOT NULL,
  [SupplyOnRH] float NOT NULL,
  [SupplyOffDB] float NOT NULL,
  [SupplyOffWB] float NOT NULL,
  [SupplyOffRH] float NOT NULL,
  [ExtractOnDB] float NOT NULL,
  [ExtractOnWB] float NOT NULL,
  [ExtractOnRH] float NOT NULL,
  [ExtractOffDB] float NOT NULL,
  [ExtractOffWB] float NOT NULL,
  [ExtractOffRH] float NOT NULL,
  [OptWB] bit NOT NULL,
  [SupplyAirVol] float NOT NULL,
  [SupplyFaceVel] float NOT NULL,
  [ExtractAirVol] float NOT NULL,
  [ExtractFaceVel] float NOT NULL,
  [Efficiency] float NOT NULL,
  [SupplyHeight] int NOT NULL,
  [SupplyWidth] int NOT NULL,
  [ExtractHeight] int NOT NULL,
  [ExtractWidth] int NOT NULL,
  [BarometricPressure] float NOT NULL,
  [FinMaterial] nvarchar(255) NOT NULL,
  [FinType] nvarchar(255) NOT NULL,
  [FPI] smallint NOT NULL,
  [TubesHigh] smallint NOT NULL,
  [NoRows] smallint NOT NULL,
  [SupplyPressDrop] float NOT NULL,
  [ExtractPressDrop] float NOT NULL,
  [Code] nvarchar(255) NOT NULL,
  [OptEfficiency] bit NOT NULL,
  [OptHorizontal] bit NOT NULL,
  [OptCooled] bit NOT NULL,
  [OptSelection] bit NOT NULL,
  [CasingMaterial] nvarchar(255) NOT NULL,
  [DrainpanType] nvarchar(255) NOT NULL,
  [OptStainlessDP] bit NOT NULL,
  [OptEliminators] bit NOT NULL,
  [Country] nvarchar(255) NOT NULL,
  [ExchangeRate] float NOT NULL,
  [EnergyCost] float NOT NULL,
  [AnnualRunningHours] float NOT NULL,
  [OptPayDesign] bit NOT NULL,
  [AnnualEnergySaveUK] float NOT NULL,
  [AnnualEnergySaveEX] float NOT NULL,
  [PaybackPeriod] float NOT NULL,
  [Size] nvarchar(255) NOT NULL,
  [Weight] int NOT NULL,
  [ExWorksPriceEX] int NOT NULL,
  [ExWorksPriceUK] int NOT NULL,
  [Qty] int NOT NULL,
  [GrossMargin] int NOT NULL,
  [BinCountry] nvarchar(255) NOT NULL,
  [HeatRecovered] float NOT NULL,
  PRIMARY KEY (uniquekey, QuotationNumber, Item),
  UNIQUE (uniquekey, Item),
  CHECK (Item BETWEEN 1 AND 32767),
  CHECK (ItemDeleted IN (0, 1)),
  FOREIGN KEY (uniquekey, QuotationNumber) REFERENCES Quotation (uniquekey, QuotationNumber)
);
CREATE INDEX ItemByQuote ON Item (uniquekey, ItemDeleted, Item);
COMMIT TRANSACTION;
GO
