/*
 * Builds an ex-works price from the state of the last heat calculation and the costing window's
 * entries. CalculateCost first sets the finned length, tube pitch and casing depth, which later
 * steps read, then runs the material heads, labour and sheet metal, and last the margins and
 * uplifts. Results are kept in the shared HRCostState, so a step called on its own needs the
 * fields it reads already filled. Box texts are collected on the way in the order they are
 * computed. CheckMargins has to pass first, since the price divides by one less the gross margin.
 */
#include "costing/cost_buildup.h"

#include <cmath>

namespace qbk::costing {

namespace {

// Rounds to single precision. Formulas run in double and pass through here when a result is
// stored, so joining two steps into one can change the last digits of a price.
inline float F(double x) { return static_cast<float>(x); }

constexpr const char* kNonNumericTitle = "Non-Numeric Value or Return Key Pressed";
constexpr const char* kOutOfRangeTitle = "Value Out Of Range";

}  // namespace

// Tests run in order and the first failure is returned; nullopt means both entries passed. The
// numeric test precedes FieldNumber because that reads a leading number, so digits followed by
// other text could otherwise pass on the digits alone.
std::optional<Refusal> CheckMargins(std::string_view grossMargin, std::string_view oemMargin,
                                    const NumberFormat& fmt) {
    if (!IsNumericRegional(grossMargin, fmt))
        return Refusal{"The margin must be numeric.", kNonNumericTitle, "txtGrossMargin"};
    const double gross = FieldNumber(grossMargin, fmt);
    // Exactly 100 passes this range test and is refused by the next one, as is 99.999999, whose
    // fraction rounds to 1 in single precision.
    if (gross < 0 || gross > 100)
        return Refusal{"The margin must be greater than or equal to 0% and less than or equal to 100%.",
                       kOutOfRangeTitle, "txtGrossMargin"};
    // The price divides by one less the margin as it is stored: a margin that stores as 1 leaves none.
    if (F(gross / 100) >= 1.0f)
        return Refusal{"The margin must be less than 100%.", kOutOfRangeTitle, "txtGrossMargin"};
    if (!IsNumericRegional(oemMargin, fmt))
        return Refusal{"The OEM margin must be numeric.", kNonNumericTitle, "txtOEMMargin"};
    // There is no upper limit: this margin is added on top of the price, not divided out, so 150
    // still gives a price.
    if (FieldNumber(oemMargin, fmt) < 0)
        return Refusal{"The OEM margin must be greater than or equal to 0%.", kOutOfRangeTitle,
                       "txtOEMMargin"};
    return std::nullopt;
}

namespace HRCosting {

// Looks up the depth for the usual row counts and extends it by 0.07 a row above 8. Ten rows give
// 2 * 0.07 + 0.395 = 0.535, or 0.715 with eliminators.
float CasingDepthFor(float noRows, bool eliminators) {
    float depth;
    if (noRows < 3)
        depth = 0.185f;
    else if (noRows == 3)
        depth = 0.22f;
    else if (noRows == 4)
        depth = 0.255f;
    else if (noRows == 6)
        depth = 0.325f;
    else if (noRows == 8)
        depth = 0.395f;
    else if (noRows > 8)
        depth = F((static_cast<double>(noRows) - 8) * 0.07 + 0.395);
    else   // 5 or 7 rows are never selected; take the next larger casing
        depth = noRows < 6 ? 0.325f : 0.395f;
    if (eliminators) depth = F(static_cast<double>(depth) + cost::kEliminatorDepth);
    return depth;
}

// Goes from area to volume, mass and cost, so the order of the stores matters. With 10 fins per
// inch, 2000 mm finned length, 4 rows and 20 tubes high, the area is about 87.19, the aluminium
// mass 35.31 kg and the cost 95.34.
void CalcFinCost(HRCostState& s, const engine::HRCalcState& hr) {
    const double fpi = hr.FPI, rows = hr.NoRows, th = hr.TubesHigh;
    s.FinArea = F(fpi * s.TotalFinnedLength * 0.0394 * rows * 0.033 * th * 0.0381 * 1.1);
    // The thicker fin needs both conditions: Blygold at other spacings, and other materials at 6
    // per inch, use the standard thickness.
    s.FinThickness = (hr.FPI == 6 && hr.FinMaterial == kBlygoldCoated) ? F(cost::kBlygoldFinThickness6Fpi)
                                                                        : F(cost::kFinThickness);
    s.FinVolume = F(static_cast<double>(s.FinThickness) * s.FinArea);
    // Vinyl and Blygold coated fins are weighed as plain aluminium; their coating shows in the
    // price per kg instead.
    s.FinDensity = hr.FinMaterial == kCopper ? F(cost::kCopperDensity) : F(cost::kAluminiumDensity);
    s.FinMass = F(static_cast<double>(s.FinDensity) * s.FinVolume);
    if (hr.FinMaterial == kAluminium)
        s.FinPricePerKg = 2.7f;
    else if (hr.FinMaterial == kCopper)
        s.FinPricePerKg = 3.6f;
    else if (hr.FinMaterial == kVinylCoated)
        s.FinPricePerKg = 3.4f;
    else if (hr.FinMaterial == kBlygoldCoated)
        s.FinPricePerKg = 2.5f;
    s.FinCost = F(static_cast<double>(s.FinPricePerKg) * s.FinMass);
}

// Works from the two lengths in hr, not from TotalFinnedLength. 1000 mm on each side, 4 rows and
// 20 high give 2 * 1.1 * 80 = 176 m, costing about 91.48.
void CalcTubeCost(HRCostState& s, const engine::HRCalcState& hr) {
    s.TubeLength = F((hr.FinnedLengthExtract / 1000.0 + hr.FinnedLengthSupply / 1000.0) * 1.1 * hr.NoRows *
                     hr.TubesHigh);
    s.TubeCost = F(s.TubeLength * 1.46e-5 * 8900 * 4.0);
}

void CalcBendCost(HRCostState& s, const engine::HRCalcState& hr) {
    s.BendCost = F(static_cast<double>(hr.TubesHigh) * hr.NoRows * 0.14);
}

// Grows with the tube count, as the bends do: 4 rows of 20 give 80 * 0.15 * 0.5 = 6.00.
void CalcBrazeCost(HRCostState& s, const engine::HRCalcState& hr) {
    s.BrazeCost = F(static_cast<double>(hr.TubesHigh) * hr.NoRows * 0.15 * 0.5);
}

void SetFixingCost(HRCostState& s) { s.FixingCost = F(cost::kFixingCost); }

void CalcRefrigerantCost(HRCostState& s, const engine::HRCalcState& hr) {
    // Needs TotalFinnedLength in mm: 4 rows, 20 high and 2000 mm give 50.00.
    s.RefrigerantCost = F(static_cast<double>(hr.NoRows) * 5e-5 * hr.TubesHigh * s.TotalFinnedLength * 1.25 * 5.0);
}

void CalcTailCost(HRCostState& s, const engine::HRCalcState& hr) {
    s.TailCost = F(static_cast<double>(hr.NoRows) * 3.0);
}

// Prices the coil's face area at a rate chosen by rows. Other fin materials cost 0 here. Above 8
// rows the user is told and the cost stays 0, but the build-up carries on to a price.
void CalcBlygoldCost(HRCostState& s, const engine::HRCalcState& hr, Dialogs& dialogs) {
    s.BlygoldCost = 0;
    if (hr.FinMaterial != kBlygoldCoated) return;
    const int rows = static_cast<int>(hr.NoRows);
    if (hr.NoRows > cost::kBlygoldMaxRows) {
        dialogs.message("Blygold not available for coils greater than 8 rows", "Blygold Not Available",
                        MsgIcon::Information);
        return;
    }
    double rate;
    switch (rows) {
        case 1: rate = 76; break;
        case 2: rate = 82; break;
        case 3: rate = 104; break;
        case 4: rate = 114; break;
        case 5:
        case 6: rate = 135; break;
        default: rate = 156; break;   // 7 and 8 rows
    }
    // Pitch in m times tubes high times length in m: 0.0381 * 20 * 2 = 1.524 m2, which at the
    // 4-row rate of 114 gives 173.74. Small coils are raised to the minimum below.
    s.BlygoldCost = F(rate * (static_cast<double>(s.TubePitch) * hr.TubesHigh * s.TotalFinnedLength / 1000));
    if (s.BlygoldCost < cost::kBlygoldMinimum) s.BlygoldCost = F(cost::kBlygoldMinimum);
}

void CalcEliminatorCost(HRCostState& s, const engine::HRCalcState& hr, const CostWindowInputs& in) {
    s.EliminatorCost = 0;
    if (!in.Eliminators) return;
    const double th = hr.TubesHigh, tfl = s.TotalFinnedLength;
    s.EliminatorMaterialCost = F(th * (tfl / 1000) * 0.0017);
    // The supports are counted across the tubes high when vertical and along the finned length
    // when horizontal; the other dimension then sets the surcharges.
    if (in.Vertical) {
        s.EliminatorSupportCost = F(std::floor(th * 0.095 + 1) * 4 * 1.25);
        // The surcharges compound. At 20 tubes high and 2000 mm, floor(2.9) = 2 gives 10.00, then
        // 12.50, then about 16.63.
        if (tfl > 600) s.EliminatorSupportCost = F(s.EliminatorSupportCost * 1.25);
        if (tfl > 1200) s.EliminatorSupportCost = F(s.EliminatorSupportCost * 1.33);
    } else {
        s.EliminatorSupportCost = F(std::floor(tfl / 400 + 1) * 4 * 1.25);
        const double finnedHeight = th * 38.1;
        if (finnedHeight > 600) s.EliminatorSupportCost = F(s.EliminatorSupportCost * 1.5);
        if (finnedHeight > 1200) s.EliminatorSupportCost = F(s.EliminatorSupportCost * 1.33);
    }
    s.EliminatorCost = F(static_cast<double>(s.EliminatorSupportCost) + s.EliminatorMaterialCost);
}

// Prices one plate of each kind as material plus labour, then multiplies by the counts. Needs
// CasingDepth, TotalFinnedLength, CasingMaterial and DrainpanType set beforehand.
void CalcSheetMetalCost(HRCostState& s, const engine::HRCalcState& hr, const CostWindowInputs& in,
                        std::vector<std::pair<std::string, std::string>>& out) {
    const double R = hr.NoRows, TH = hr.TubesHigh, L = s.TotalFinnedLength / 1000.0, CD = s.CasingDepth;

    if (s.CasingMaterial == kGalvanised)
        s.SheetMetalRate = F(cost::kGalvanisedRate);
    else if (s.CasingMaterial == kStainless)
        s.SheetMetalRate = F(cost::kStainlessRate);
    const double rate = s.SheetMetalRate;

    // For 20 high, 4 rows, depth 0.255 and galvanised sheet: 0.886 * 0.435 * 16.17 = 6.23
    // material, and 37.164 * 0.6 = 22.30 labour, so 28.53 a plate.
    s.EndPlateMaterial = F((TH * 0.0381 + 0.124) * (CD + 0.18) * rate);
    s.EndPlateLabour = F((TH * 0.512 + 18.683 + (R - 1) * 2.747) * 0.5 * 1.2);
    s.EndPlateCost = F(static_cast<double>(s.EndPlateLabour) + s.EndPlateMaterial);
    out.emplace_back("txtEndPlateCost", FormatMask(s.EndPlateCost, 2));

    s.SidePlateMaterial = F((L + 0.124) * (CD + 0.124) * rate);
    s.SidePlateLabour = F((L * 4.405 + 13.15 + (R - 1) * 0.784) * 0.5 * 1.2);
    s.SidePlateCost = F(static_cast<double>(s.SidePlateLabour) + s.SidePlateMaterial);
    out.emplace_back("txtSidePlateCost", FormatMask(s.SidePlateCost, 2));

    s.CspPlateMaterial = F((TH * 0.0381 + 0.04) * (CD + 0.04) * rate);
    s.CspPlateLabour = F((((R - 1) * 0.001 + 0.067) * TH + 5.572 + (R - 1) * 0.387) * 1.2);
    s.CspPlateCost = F(static_cast<double>(s.CspPlateLabour) + s.CspPlateMaterial);
    out.emplace_back("txtcspCost", FormatMask(s.CspPlateCost, 2));

    // The check box makes the drainpan stainless whatever the casing is; the other plates keep the
    // casing rate.
    const double drainpanRate = in.DPCaseMat ? cost::kStainlessRate : rate;
    // Length of one sloping side, used twice in the pan's width. Four rows give sqrt(66 * 66 + 62
    // * 62), about 90.6 mm.
    const double slope = std::sqrt(std::pow(R * 33 / 2, 2) + 62.0 * 62.0);   // mm
    s.DrainpanMaterial = F((CD * 1000 + 124 - R * 33 + 2 * slope) / 1000 * L * drainpanRate);
    s.DrainpanLabour = F((L * 7.214 + 21.834 + (R - 1) * 0.392) * 1.2);
    if (s.DrainpanType == kDrainpanSloping) s.DrainpanLabour = F(s.DrainpanLabour * 2.5);
    // A perforated base replaces both figures worked out above, but still follows the drainpan's
    // own rate.
    if (s.DrainpanType == kDrainpanPerforated) {
        s.DrainpanLabour = F(((R - 1) * 0.784 + L * 4.405 + 13.15) * 0.6 * 1.2);
        s.DrainpanMaterial = F((L + 0.124) * (0.124 + CD) * 1.1 * drainpanRate);
    }
    // Worked out and shown even when no drainpan is chosen; the count of 0 set further down keeps
    // it out of the total.
    s.DrainpanCost = F(static_cast<double>(s.DrainpanLabour) + s.DrainpanMaterial);
    out.emplace_back("txtDrainpanCost", FormatMask(s.DrainpanCost, 2));

    s.CoverPlateMaterial = F((TH * 0.0381 + 0.124) * CD * rate);
    // Same labour formula as the CSP plate, at half the amount; keep the two in step.
    s.CoverPlateLabour = F((((R - 1) * 0.001 + 0.067) * TH + 5.572 + (R - 1) * 0.387) * 0.5 * 1.2);
    s.CoverPlateCost = F(static_cast<double>(s.CoverPlateLabour) + s.CoverPlateMaterial);
    out.emplace_back("txtCoverPlateCost", FormatMask(s.CoverPlateCost, 2));

    const double cspLength = hr.FinMaterial == kCopper ? cost::kCopperCspLength : cost::kOtherCspLength;
    // The limit itself still takes one plate: a copper coil of 2400 mm has 1, one of 2401 mm has
    // 3.
    s.NumberOfCspPlates = s.TotalFinnedLength > cspLength ? 3 : 1;
    out.emplace_back("txtNumbcsp", std::to_string(s.NumberOfCspPlates));

    s.NumberOfSidePlates = 2;
    s.NumberOfDrainpans = 0;
    if (s.DrainpanType != kDrainpanNone) {   // the drainpan takes the place of one side plate
        s.NumberOfSidePlates = 1;
        s.NumberOfDrainpans = 1;
    }
    out.emplace_back("txtNumbDrainpan", PlainNumber(s.NumberOfDrainpans));
    out.emplace_back("txtNumbSideplates", std::to_string(s.NumberOfSidePlates));

    s.SheetMetalCost = F((s.NumberOfSidePlates * static_cast<double>(s.SidePlateCost) + 2.0 * s.EndPlateCost +
                          static_cast<double>(s.NumberOfDrainpans) * s.DrainpanCost +
                          s.NumberOfCspPlates * static_cast<double>(s.CspPlateCost) + 2.0 * s.CoverPlateCost) *
                         cost::kSheetMetalFactor);
    out.emplace_back("txtSheetMetalCost", FormatMask(s.SheetMetalCost, 2));
}

// Runs the steps in a fixed order, because each group reads what the one before it stored in `s`.
CostFields CalculateCost(HRCostState& s, const engine::HRCalcState& hr, const CostWindowInputs& in,
                         Dialogs& dialogs) {
    CostFields f;
    // These three come first: the heads read the length and the pitch, and the sheet metal reads
    // the depth.
    s.TotalFinnedLength = F(static_cast<double>(hr.FinnedLengthExtract) + hr.FinnedLengthSupply);
    s.TubePitch = F(cost::kTubePitch);
    s.CasingDepth = CasingDepthFor(hr.NoRows, in.Eliminators);

    CalcFinCost(s, hr);
    CalcTubeCost(s, hr);
    CalcBendCost(s, hr);
    CalcBrazeCost(s, hr);
    SetFixingCost(s);
    CalcRefrigerantCost(s, hr);
    CalcTailCost(s, hr);
    CalcBlygoldCost(s, hr, dialogs);
    CalcEliminatorCost(s, hr, in);

    const std::pair<const char*, float> heads[] = {
        {"txtFinCost", s.FinCost},         {"txtTubeCost", s.TubeCost},
        {"txtBendCost", s.BendCost},       {"txtBrazeCost", s.BrazeCost},
        {"txtFixingCost", s.FixingCost},   {"txtRefrigerantCost", s.RefrigerantCost},
        {"txtTailCost", s.TailCost},       {"txtBlygoldCost", s.BlygoldCost},
        {"txtElimCost", s.EliminatorCost},
    };
    double material = 0;
    for (const auto& [box, value] : heads) {
        f.breakdown.emplace_back(box, FormatMask(value, 2));
        // Adds the stored values, not the two-decimal texts, so the boxes as shown may differ from
        // the total by a penny or so.
        material += value;
    }
    s.MaterialCost = F(material);

    // Taken on the nine heads alone, before sheet metal, which carries its own labour. Material of
    // 300 gives 120; anything under 100 is raised to 40.
    s.LabourCost = F(s.MaterialCost * cost::kLabourFraction);
    if (s.LabourCost < cost::kMinimumLabour) s.LabourCost = F(cost::kMinimumLabour);
    f.breakdown.emplace_back("txtLabourCost", FormatMask(s.LabourCost, 2));

    CalcSheetMetalCost(s, hr, in, f.breakdown);

    s.UnitCost = F(static_cast<double>(s.LabourCost) + s.MaterialCost + s.SheetMetalCost);
    s.GrossMarginFraction = F(FieldNumber(in.GrossMargin, in.fmt) / 100);
    s.OEMMarginFraction = F(FieldNumber(in.OEMMargin, in.fmt) / 100);

    // Each step works on the stored result of the last. A unit cost of 1000 at 30% gross and 10%
    // OEM goes to 1428.57, 1571.43 and 1885.71, then about 2074.29 for copper fins or 1980.00 for
    // others.
    s.ExWorksPrice = F(s.UnitCost / (1.0 - s.GrossMarginFraction));
    s.ExWorksPrice = F(static_cast<double>(s.ExWorksPrice) * s.OEMMarginFraction + s.ExWorksPrice);
    s.ExWorksPrice = F(s.ExWorksPrice * cost::kPriceFactor);
    const double uplift = hr.FinMaterial == kCopper ? cost::kCopperUplift : cost::kOtherUplift;
    s.ExWorksPrice = F(s.ExWorksPrice * uplift + s.ExWorksPrice);

    f.ExWorksPriceSterling = FormatMask(s.ExWorksPrice, 0);
    // Converts the stored price, not the whole-pound text, so it can differ from the shown
    // sterling figure times the rate.
    f.ExWorksPriceForeign = FormatMask(static_cast<double>(s.ExWorksPrice) * FieldNumber(in.ExchangeRate, in.fmt), 0);
    return f;
}

}  // namespace HRCosting
}  // namespace qbk::costing
