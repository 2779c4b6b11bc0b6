// The costing module's state: one instance for the program, every number zero and every text
// empty at start, overwritten by each costing Calculate. Numbers are single precision: arithmetic
// is done in double and rounded to float when a field is stored.
#pragma once

#include <cstdint>
#include <string>

namespace qbk::costing {

struct HRCostState {
    // geometry of the whole unit
    float TotalFinnedLength = 0;   // mm, supply + extract finned length
    float TubePitch = 0;           // m
    float CasingDepth = 0;         // m, by rows, + 0.18 with eliminators

    // fins
    float FinArea = 0;        // m2
    float FinThickness = 0;   // m
    float FinVolume = 0;      // m3
    float FinDensity = 0;     // kg/m3
    float FinMass = 0;        // kg
    float FinPricePerKg = 0;  // GBP/kg

    // material cost heads, GBP
    float FinCost = 0, TubeCost = 0, BendCost = 0, BrazeCost = 0, FixingCost = 0;
    float RefrigerantCost = 0, TailCost = 0, BlygoldCost = 0;
    float TubeLength = 0;   // m
    float EliminatorMaterialCost = 0, EliminatorSupportCost = 0, EliminatorCost = 0;

    float MaterialCost = 0;
    float LabourCost = 0;

    // sheet-metal casing, GBP (one plate each)
    float SheetMetalRate = 0;   // GBP/m2
    float EndPlateMaterial = 0, EndPlateLabour = 0, EndPlateCost = 0;
    float SidePlateMaterial = 0, SidePlateLabour = 0, SidePlateCost = 0;
    float CspPlateMaterial = 0, CspPlateLabour = 0, CspPlateCost = 0;
    float DrainpanMaterial = 0, DrainpanLabour = 0, DrainpanCost = 0;
    float CoverPlateMaterial = 0, CoverPlateLabour = 0, CoverPlateCost = 0;
    std::int16_t NumberOfSidePlates = 0;
    float NumberOfDrainpans = 0;
    std::int16_t NumberOfCspPlates = 0;
    float SheetMetalCost = 0;

    // price
    float UnitCost = 0;
    float GrossMarginFraction = 0;
    float OEMMarginFraction = 0;
    float ExWorksPrice = 0;   // GBP

    // copied from the costing window by its Calculate command
    std::string CasingMaterial;
    std::string DrainpanType;

    // weight (kg) and overall size (mm)
    float FinWeight = 0, TubeWeight = 0, CasingWeight = 0, ChargeWeight = 0, TotalWeight = 0;
    float UnitWidth = 0, UnitHeight = 0, UnitDepth = 0;

    // a cost build-up has been completed since the costing window opened
    bool CostingDone = false;
};

}  // namespace qbk::costing
