// The engine's state: HRCalcState, the working memory of the heat-pipe calculation, with the
// InputError flag and the minimum wet bulb of the input checks beside it. One instance for the
// program, owned by the application state (state/app_state.h); zero at start.
#pragma once

#include <string>

namespace qbk::engine {

// Single-precision fields: arithmetic is done in double and the result stored as float. The two
// supply humidity ratios are kept in double.
struct HRCalcState {
    // constants, set at the start of every calculation
    float SpecificHeat = 0;   // J/(kg K)
    float AirDensity = 0;     // kg/m3

    // inputs
    float BarometricPressure = 0;   // kPa
    float SupplyOnDB = 0, SupplyOnRH = 0, SupplyOnWB = 0;
    float ExtractOnDB = 0, ExtractOnRH = 0, ExtractOnWB = 0;
    float SupplyAirVol = 0, ExtractAirVol = 0;            // m3/s
    float FinnedLengthSupply = 0, FinnedLengthExtract = 0;  // mm, as entered
    float FinnedHeightSupply = 0, FinnedHeightExtract = 0;  // mm, whole tube pitches + 4
    std::string FinMaterial;
    std::string Fintype;

    // coil and airflow
    float SupplyMassFlow = 0, ExtractMassFlow = 0;   // kg/s
    float SupplyFaceArea = 0, ExtractFaceArea = 0;   // m2
    float LargerFaceArea = 0, SmallerFaceArea = 0;   // m2
    float SupplyFaceVel = 0, ExtractFaceVel = 0;     // m/s
    float TubesHigh = 0;
    float FPI = 0;
    float NoRows = 0;
    float SupplyCapacity = 0, ExtractCapacity = 0, MinCapacity = 0;   // W/K

    // results
    float EfficiencyFraction = 0;
    float SupplyOffDB = 0, SupplyOffRH = 0, SupplyOffWB = 0;
    float ExtractOffDB = 0, ExtractOffRH = 0, ExtractOffWB = 0;
    double SupplyOnW = 0, SupplyOffW = 0;   // kg/kg
    float ExtractOnW = 0, ExtractOffW = 0;  // kg/kg
    float SupplyPressDrop = 0, ExtractPressDrop = 0;   // Pa
    std::string CoilCode;
};

struct EngineState {
    HRCalcState HR;
    // The last calculation (or the costing window's Calculate) was refused.
    bool InputError = false;
    // Lowest wet bulb accepted for the dry bulb being checked (input checks only).
    float MinWetBulb = 0;
};

}  // namespace qbk::engine
