-- An example CRM quote order for trying quotation mode: quote order 4711 (quotation 12 of
-- 12 November 2026) for Riverside Air Systems Ltd (account RAS0001), with its main contact, a
-- second contact, and coil quotation 4711 of two water coils (items 4701 and 4702, each with its
-- cost breakdown).
--
-- Plain rows of the CRM-side catalogs, every column that has a default given, named schema.table
-- as both the embedded SQLite catalogs (attached under these names) and the PostgreSQL schemas
-- take them. Load them with
-- scripts/load-example-quotation, which adds only the rows that are not there yet and refuses,
-- changing nothing, where the catalogs hold any of them otherwise.

INSERT INTO qbkquoteprog.quoteord (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED, contactref, maincontact,
                                SpecificationStatus)
VALUES (4711, 12, 'Riverside Offices, Phase 2', '2026-11-12', 'RAS0001', 'Carl Jones', 'Firm');

INSERT INTO goldmine.contact1 (ACCOUNTNO, COMPANY, CONTACT, PHONE1, FAX, ADDRESS1, ADDRESS2, ADDRESS3,
                               CITY, STATE, ZIP)
VALUES ('RAS0001', 'Riverside Air Systems Ltd', 'Carl Jones', '01632 960100', '01632 960101', 'Unit 7',
        'Dock Road', 'Marfleet', 'Hull', 'East Yorkshire', 'HU9 1AA');

INSERT INTO goldmine.contsupp (Recid, AccountNo, rectype, Contact, PHONE, FAX)
VALUES ('RAS0001-C1', 'RAS0001', 'C', 'Carl Jones', '01632 960102', '01632 960101'),
       ('RAS0001-C2', 'RAS0001', 'C', 'Dana Price', '01632 960103', '01632 960101');

-- The coil quotation of the same quote order, with two priced items (each with its cost breakdown).
INSERT INTO coildata.CustomerQuote (UniqueKey, QuoteID, QuoteNo, NumberOfItems, Date, Carriage, Delivery,
                                    CarriageType, Notes, DeliveryAddress, AddorEdit, ItemNo)
VALUES (4711, 4711, 12, 2, '2026-11-13', 25, 6, 'None', 'Prices held for 30 days.', NULL, '', 0);

INSERT INTO coildata.Item (ItemID, UniqueKey, QuoteID, QuoteNo, ItemNo, ItemDeleted, TotalPrice, CoilCode, CoilType,
                           TubeDiameter, Mark, FinMaterial, CasingStyle, CasingMaterial, CircuitType, CoilArrangement,
                           Drainpan, DrainpanMaterial, FinDensityType, GlycolType, InletConnectionType,
                           InletConnectionSize, OutletConnectionType, OutletConnectionSize, ExWorksPrice,
                           AdditionalCost, SellingPrice, ActualFluidPD, AirDensity, AirOffDB, AirOffWB, AirOnDB,
                           AirOnWBorRH, AirPressureDrop, AirVolume, CasingDepth, Duty, FaceVelocity, FinDensity,
                           FinnedHeight, FinnedLength, FlowRate, FluidOff, FluidOn, Glycol, InternalVolume, MaxPD,
                           MoistureCarryover, SHR, SurfaceMargin, TotalWeight, Qty, NoRows, NoSections,
                           NoSetConnections, TubesHigh, Circuit, StandardAir, OptHeating, OptInputWB,
                           OptBlygoldCoated, OptConnectionFlanges, OptQORV, OptEliminators, OptGAM,
                           OptHotGasInjector, OptNutserts, OptPreTinnedCopper, OptStiffeners, OptTestPoints,
                           OptThickWalledTube, OptVentAndDrain, OptWelded)
VALUES (4701, 4711, 4711, 12, 1, 0, 2501, 'CW-06-26-1500', 'Water', '5/8"', 'AHU 1 cooling', 'Aluminium',
        'Flanged', 'Galvanised', 'Passes', 'Horizontal', 'Full Length', 'Stainless Steel', 'FPI', 'Ethylene', 'BSP',
        '1 1/2"', 'BSP', '1 1/4"', 1250.5, 0, 0, 23.4, 1.2, 12.5, 11.8, 28, 19.5, 98, 2.5, 300, 45.25, 2.4, 12,
        990.6, 1500, 1.95, 12, 6, 20, 35.5, 40, 0, 78.5, 10, 180.5, 2, 6, 1, 1, 26, 13, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1,
        0, 1, 0, 0, 1, 0),
       (4702, 4711, 4711, 12, 2, 0, 1890, 'HW-02-20-1200', 'Water', '1/2"', 'AHU 1 heating', 'Aluminium',
        'Flanged', 'Galvanised', 'Passes', 'Horizontal', 'None', 'Galvanised', 'FPI', 'None', 'BSP', '1"', 'BSP',
        '1"', 1890, 0, 0, 8.2, 1.2, 28, 16.1, 5, 80, 42, 2.5, 200, 58.9, 2.6, 10, 762, 1200, 0.72, 60, 80, 0, 12.4,
        30, 0, 100, 10, 95, 1, 2, 1, 1, 20, 10, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);

INSERT INTO coildata.CostBreakdown (ItemID, TotalCost, Carriage, GrossMargin, WeightFins, WeightTubes, SheetMetal,
                                    Labour)
VALUES (4701, 800, 0, 30, 40, 60, 120, 64),
       (4702, 1210, 0, 30, 22, 31, 90, 48);
