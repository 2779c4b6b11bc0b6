-- QBK VANTA schema for PostgreSQL, version 1: one database, one schema per catalog.
-- psql -v ON_ERROR_STOP=1 -d DATABASE -f schema.sql
-- The file loads whole or not at all (one transaction, stopped at the first error). Into a
-- database that holds any of its four schemas already it stops at once, says so and changes
-- nothing.

\set ON_ERROR_STOP on
BEGIN;

DO $$
DECLARE
  present text;
BEGIN
  SELECT string_agg(nspname, ', ' ORDER BY nspname) INTO present FROM pg_namespace
   WHERE nspname IN ('qbkvanta', 'qbkquoteprog', 'goldmine', 'coildata');
  IF present IS NOT NULL THEN
    RAISE EXCEPTION 'the QBK VANTA schema is there already: database % holds the schemas %; nothing was changed',
      current_database(), present
      USING HINT = 'Load the file into a new, empty database.';
  END IF;
END
$$;

CREATE SCHEMA qbkvanta;
CREATE SCHEMA qbkquoteprog;
CREATE SCHEMA goldmine;
CREATE SCHEMA coildata;

CREATE TABLE qbkvanta.SchemaVersion (
  Version integer NOT NULL
);
INSERT INTO qbkvanta.SchemaVersion (Version) VALUES (1);

CREATE TABLE qbkvanta.Quotation (
  uniquekey integer NOT NULL,
  QuotationNumber integer NOT NULL,
  Date date NOT NULL,
  NoOfItems integer NOT NULL DEFAULT 0,
  CustomerRef varchar(255) NOT NULL DEFAULT '',
  QuoteNote text NOT NULL DEFAULT '',
  DeliveryWeek varchar(255) NOT NULL DEFAULT '0',
  DeliveryAddress varchar(4000) NOT NULL DEFAULT '',
  Carriage double precision NOT NULL DEFAULT 0,
  Discount smallint NOT NULL DEFAULT 0,
  Freight double precision NOT NULL DEFAULT 0,
  Installation double precision NOT NULL DEFAULT 0,
  Username varchar(255) NOT NULL DEFAULT 'Test',
  PRIMARY KEY (uniquekey),
  UNIQUE (uniquekey, QuotationNumber),
  CHECK (NoOfItems >= 0)
);

CREATE TABLE qbkvanta.Item (
  uniquekey integer NOT NULL,
  QuotationNumber integer NOT NULL,
  Item integer NOT NULL,
  ItemDeleted smallint NOT NULL DEFAULT 0,
  Mark varchar(255) NOT NULL DEFAULT '',
  SupplyOnDB double precision NOT NULL,
  SupplyOnWB double precision NOT NULL,
  SupplyOnRH double precision NOT NULL,
  SupplyOffDB double precision NOT NULL,
  SupplyOffWB double precision NOT NULL,
  SupplyOffRH double precision NOT NULL,
  ExtractOnDB double precision NOT NULL,
  ExtractOnWB double precision NOT NULL,
  ExtractOnRH double precision NOT NULL,
  ExtractOffDB double precision NOT NULL,
  ExtractOffWB double precision NOT NULL,
  ExtractOffRH double precision NOT NULL,
  OptWB smallint NOT NULL,
  SupplyAirVol double precision NOT NULL,
  SupplyFaceVel double precision NOT NULL,
  ExtractAirVol double precision NOT NULL,
  ExtractFaceVel double precision NOT NULL,
  Efficiency double precision NOT NULL,
  SupplyHeight integer NOT NULL,
  SupplyWidth integer NOT NULL,
  ExtractHeight integer NOT NULL,
  ExtractWidth integer NOT NULL,
  BarometricPressure double precision NOT NULL,
  FinMaterial varchar(255) NOT NULL,
  FinType varchar(255) NOT NULL,
  FPI smallint NOT NULL,
  TubesHigh smallint NOT NULL,
  NoRows smallint NOT NULL,
  SupplyPressDrop double precision NOT NULL,
  ExtractPressDrop double precision NOT NULL,
  Code varchar(255) NOT NULL,
  OptEfficiency smallint NOT NULL,
  OptHorizontal smallint NOT NULL,
  OptCooled smallint NOT NULL,
  OptSelection smallint NOT NULL,
  CasingMaterial varchar(255) NOT NULL,
  DrainpanType varchar(255) NOT NULL,
  OptStainlessDP smallint NOT NULL,
  OptEliminators smallint NOT NULL,
  Country varchar(255) NOT NULL,
  ExchangeRate double precision NOT NULL,
  EnergyCost double precision NOT NULL,
  AnnualRunningHours double precision NOT NULL,
  OptPayDesign smallint NOT NULL,
  AnnualEnergySaveUK double precision NOT NULL,
  AnnualEnergySaveEX double precision NOT NULL,
  PaybackPeriod double precision NOT NULL,
  Size varchar(255) NOT NULL,
  Weight integer NOT NULL,
  ExWorksPriceEX integer NOT NULL,
  ExWorksPriceUK integer NOT NULL,
  Qty integer NOT NULL,
  GrossMargin integer NOT NULL,
  BinCountry varchar(255) NOT NULL,
  HeatRecovered double precision NOT NULL,
  PRIMARY KEY (uniquekey, QuotationNumber, Item),
  UNIQUE (uniquekey, Item),
  CHECK (Item BETWEEN 1 AND 32767),
  CHECK (ItemDeleted IN (0, 1)),
  FOREIGN KEY (uniquekey, QuotationNumber) REFERENCES qbkvanta.Quotation (uniquekey, QuotationNumber)
);
CREATE INDEX ItemByQuote ON qbkvanta.Item (uniquekey, ItemDeleted, Item);

-- CRM side (read only for the program; created here for test and demonstration servers).
CREATE TABLE qbkquoteprog.quoteord (
  uniquekey integer NOT NULL,
  QUOTENUM integer,
  PROJECTDET varchar(255),
  DATEQRXED timestamp,
  contactref varchar(255),
  maincontact varchar(255),
  contref2 varchar(255),
  contact2 varchar(255),
  contref3 varchar(255),
  contact3 varchar(255),
  contref4 varchar(255),
  contact4 varchar(255),
  contref5 varchar(255),
  contact5 varchar(255),
  contref6 varchar(255),
  contact6 varchar(255),
  contref7 varchar(255),
  contact7 varchar(255),
  contref8 varchar(255),
  contact8 varchar(255),
  contref9 varchar(255),
  contact9 varchar(255),
  contref10 varchar(255),
  contact10 varchar(255),
  contref11 varchar(255),
  contact11 varchar(255),
  contref12 varchar(255),
  contact12 varchar(255),
  contref13 varchar(255),
  contact13 varchar(255),
  contref14 varchar(255),
  contact14 varchar(255),
  SpecificationStatus varchar(255),
  ZELORDNUM varchar(255),
  custordnum varchar(255),
  dateordrx timestamp,
  requddate timestamp,
  WeekNumber varchar(255),
  PRIMARY KEY (uniquekey)
);

CREATE TABLE goldmine.contact1 (
  ACCOUNTNO varchar(255) NOT NULL,
  COMPANY varchar(255),
  CONTACT varchar(255),
  PHONE1 varchar(255),
  FAX varchar(255),
  ADDRESS1 varchar(255),
  ADDRESS2 varchar(255),
  ADDRESS3 varchar(255),
  CITY varchar(255),
  STATE varchar(255),
  ZIP varchar(255),
  KEY1 varchar(255),
  PRIMARY KEY (ACCOUNTNO)
);

CREATE TABLE goldmine.contsupp (
  Recid varchar(255) NOT NULL,
  AccountNo varchar(255),
  rectype varchar(255),
  Contact varchar(255),
  PHONE varchar(255),
  FAX varchar(255),
  PRIMARY KEY (Recid)
);
CREATE INDEX contsuppByAccount ON goldmine.contsupp (AccountNo);

CREATE TABLE coildata.CustomerQuote (
  UniqueKey integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  QuoteID integer NOT NULL,
  QuoteNo integer NOT NULL,
  NumberOfItems smallint NOT NULL DEFAULT 0,
  Date date NOT NULL,
  Carriage smallint NOT NULL DEFAULT 0,
  Delivery smallint NOT NULL DEFAULT 0,
  CarriageType varchar(255) NOT NULL DEFAULT '',
  Notes varchar(4000) NOT NULL DEFAULT '',
  DeliveryAddress varchar(4000),
  AddorEdit varchar(255) NOT NULL DEFAULT '',
  ItemNo smallint NOT NULL DEFAULT 0
);

CREATE TABLE coildata.Item (
  ItemID smallint NOT NULL,
  UniqueKey integer NOT NULL,
  QuoteID integer,
  QuoteNo integer,
  ItemNo smallint,
  ItemDeleted smallint DEFAULT 0,
  TotalPrice numeric(19,4),
  CoilCode varchar(255),
  CoilType varchar(255),
  TubeDiameter varchar(255),
  Mark varchar(255),
  FinMaterial varchar(255),
  CasingStyle varchar(255),
  BrazeMaterial varchar(255),
  CasingDepthType varchar(255),
  CasingMaterial varchar(255),
  CircuitType varchar(255),
  CoilArrangement varchar(255),
  Drainpan varchar(255),
  DrainpanMaterial varchar(255),
  FinDensityType varchar(255),
  GlycolType varchar(255),
  InletConnectionSize varchar(255),
  InletConnectionType varchar(255),
  OutletConnectionSize varchar(255),
  OutletConnectionType varchar(255),
  ExWorksPrice double precision,
  AdditionalCost double precision,
  SellingPrice double precision,
  ActualFluidPD double precision,
  AirDensity double precision,
  AirOffDB double precision,
  AirOffWB double precision,
  AirOnDB double precision,
  AirOnWBorRH double precision,
  AirPressureDrop double precision,
  AirVolume double precision,
  CasingDepth double precision,
  Duty double precision,
  FaceVelocity double precision,
  FinDensity double precision,
  FinnedHeight double precision,
  FinnedLength double precision,
  FlowRate double precision,
  FluidOff double precision,
  FluidOn double precision,
  Glycol double precision,
  InternalVolume double precision,
  MaxPD double precision,
  MoistureCarryover double precision,
  SHR double precision,
  SurfaceMargin double precision,
  TotalWeight double precision,
  Qty smallint,
  NoRows smallint,
  NoSections smallint,
  NoSetConnections smallint,
  TubesHigh smallint,
  Circuit smallint,
  StandardAir smallint,
  OptBlygoldCoated smallint,
  OptConnectionFlanges smallint,
  OptQORV smallint,
  OptEliminators smallint,
  OptGAM smallint,
  OptHeating smallint,
  OptHotGasInjector smallint,
  OptInputWB smallint,
  OptNutserts smallint,
  OptPreTinnedCopper smallint,
  OptStiffeners smallint,
  OptTestPoints smallint,
  OptThickWalledTube smallint,
  OptVentAndDrain smallint,
  OptWelded smallint,
  PRIMARY KEY (ItemID)
);

CREATE TABLE coildata.CostBreakdown (
  ItemID smallint NOT NULL,
  TotalCost numeric(19,4),
  Carriage double precision,
  GrossMargin integer,
  WeightFins double precision,
  WeightTubes double precision,
  SheetMetal double precision,
  Labour double precision,
  PRIMARY KEY (ItemID)
);
CREATE INDEX CustomerQuoteByOrder ON coildata.CustomerQuote (QuoteID, QuoteNo);
CREATE INDEX CoilItemByQuote ON coildata.Item (UniqueKey, ItemNo);

COMMIT;
