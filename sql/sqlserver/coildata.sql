-- Coil-quote database coildata for SQL Server, version 1. Run with sqlcmd on an existing database coildata:
-- sqlcmd -b -i coildata.sql (the file also stops sqlcmd at the first error itself).
:on error exit
USE [coildata];
GO

-- One batch and one transaction: the whole schema or nothing (XACT_ABORT rolls it all back at the
-- first error). Over a schema that is there already it stops at once and says so.
SET XACT_ABORT ON;
IF OBJECT_ID(N'CustomerQuote', N'U') IS NOT NULL OR OBJECT_ID(N'Item', N'U') IS NOT NULL
   OR OBJECT_ID(N'CostBreakdown', N'U') IS NOT NULL
BEGIN
  RAISERROR (N'The QBK VANTA schema is there already: database coildata holds its tables; nothing was changed. Load the file into a new, empty database.', 16, 1);
  RETURN;
END;
BEGIN TRANSACTION;

CREATE TABLE CustomerQuote (
  [UniqueKey] int IDENTITY(1,1) PRIMARY KEY,
  [QuoteID] int NOT NULL,
  [QuoteNo] int NOT NULL,
  [NumberOfItems] smallint NOT NULL DEFAULT 0,
  [Date] date NOT NULL,
  [Carriage] smallint NOT NULL DEFAULT 0,
  [Delivery] smallint NOT NULL DEFAULT 0,
  [CarriageType] nvarchar(255) NOT NULL DEFAULT N'',
  [Notes] nvarchar(4000) NOT NULL DEFAULT N'',
  [DeliveryAddress] nvarchar(4000),
  [AddorEdit] nvarchar(255) NOT NULL DEFAULT N'',
  [ItemNo] smallint NOT NULL DEFAULT 0
);

CREATE TABLE Item (
  [ItemID] smallint NOT NULL,
  [UniqueKey] int NOT NULL,
  [QuoteID] int,
  [QuoteNo] int,
  [ItemNo] smallint,
  [ItemDeleted] smallint DEFAULT 0,
  [TotalPrice] money,
  [CoilCode] nvarchar(255),
  [CoilType] nvarchar(255),
  [TubeDiameter] nvarchar(255),
  [Mark] nvarchar(255),
  [FinMaterial] nvarchar(255),
  [CasingStyle] nvarchar(255),
  [BrazeMaterial] nvarchar(255),
  [CasingDepthType] nvarchar(255),
  [CasingMaterial] nvarchar(255),
  [CircuitType] nvarchar(255),
  [CoilArrangement] nvarchar(255),
  [Drainpan] nvarchar(255),
  [DrainpanMaterial] nvarchar(255),
  [FinDensityType] nvarchar(255),
  [GlycolType] nvarchar(255),
  [InletConnectionSize] nvarchar(255),
  [InletConnectionType] nvarchar(255),
  [OutletConnectionSize] nvarchar(255),
  [OutletConnectionType] nvarchar(255),
  [ExWorksPrice] float,
  [AdditionalCost] float,
  [SellingPrice] float,
  [ActualFluidPD] float,
  [AirDensity] float,
  [AirOffDB] float,
  [AirOffWB] float,
  [AirOnDB] float,
  [AirOnWBorRH] float,
  [AirPressureDrop] float,
  [AirVolume] float,
  [CasingDepth] float,
  [Duty] float,
  [FaceVelocity] float,
  [FinDensity] float,
  [FinnedHeight] float,
  [FinnedLength] float,
  [FlowRate] float,
  [FluidOff] float,
  [FluidOn] float,
  [Glycol] float,
  [InternalVolume] float,
  [MaxPD] float,
  [MoistureCarryover] float,
  [SHR] float,
  [SurfaceMargin] float,
  [TotalWeight] float,
  [Qty] smallint,
  [NoRows] smallint,
  [NoSections] smallint,
  [NoSetConnections] smallint,
  [TubesHigh] smallint,
  [Circuit] smallint,
  [StandardAir] smallint,
  [OptBlygoldCoated] smallint,
  [OptConnectionFlanges] smallint,
  [OptQORV] smallint,
  [OptEliminators] smallint,
  [OptGAM] smallint,
  [OptHeating] smallint,
  [OptHotGasInjector] smallint,
  [OptInputWB] smallint,
  [OptNutserts] smallint,
  [OptPreTinnedCopper] smallint,
  [OptStiffeners] smallint,
  [OptTestPoints] smallint,
  [OptThickWalledTube] smallint,
  [OptVentAndDrain] smallint,
  [OptWelded] smallint,
  PRIMARY KEY (ItemID)
);

CREATE TABLE CostBreakdown (
  [ItemID] smallint NOT NULL,
  [TotalCost] money,
  [Carriage] float,
  [GrossMargin] int,
  [WeightFins] float,
  [WeightTubes] float,
  [SheetMetal] float,
  [Labour] float,
  PRIMARY KEY (ItemID)
);
CREATE INDEX CustomerQuoteByOrder ON CustomerQuote (QuoteID, QuoteNo);
CREATE INDEX CoilItemByQuote ON Item (UniqueKey, ItemNo);
COMMIT TRANSACTION;
GO
