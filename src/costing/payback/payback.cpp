#include "costing/payback/payback.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/memory_form.h"

namespace qbk::payback {

PaybackModule& PaybackData() {
    static PaybackModule module;
    return module;
}

namespace {

constexpr const char* kNonNumericTitle = "Non-Numeric Value or Return Key Pressed";
constexpr const char* kInvalidTitle = "Invalid Value";

// One input box with its two refusal texts; both bounds are themselves accepted values.
struct InputCheck {
    const char* field;
    const char* notNumeric;
    const char* outOfRange;
    double min;
    double max;   // +inf: no upper bound
};

// The order of the rows is the order of checking, and the first failure ends the check.
constexpr InputCheck kInputChecks[] = {
    {"txtEnergyCost", "Energy Cost input is not numeric. Please enter a valid value.",
     "Energy cost must be between 0.000001 and 1000. Please enter a valid value.", 0.000001, 1000},
    {"txtAnnualRunHours", "Annual running hours input is not numeric. Please enter a valid value.",
     "Annual running hours must be between 100 and 8760 hours. Please enter a valid value.", 100,
     8760},
    {"txtExchangeRate", "Exchange Rate input is not numeric. Please enter a valid value.",
     "Exchange Rate must be greater than 0.000001. Please enter a valid value.", 0.000001,
     HUGE_VAL},
};

// Heat recovered by the supply air in the last calculation, W.
float HeatRecovered(const engine::HRCalcState& hr) {
    // The absolute value gives a positive heat for cooled as well as heated supply air; the cast
    // makes the arithmetic double until the final rounding.
    return static_cast<float>(std::fabs((static_cast<double>(hr.SupplyOnDB) - hr.SupplyOffDB) *
                                        hr.SupplyMassFlow * hr.SpecificHeat));
}

// Payback in months of `price` out of `saving` a year; "N/A" when there is no saving.
std::string PaybackText(double price, float saving, bool cooling) {
    // Written as a negation so that a NaN saving is caught along with zero and negative ones.
    if (!(saving > 0) || !std::isfinite(saving)) return kNoPayback;
    // The saving comes in undivided, so counting a third of it when cooling means three times the
    // months: a price of 6000 and a saving of 3000 a year give 24 months, or 72 when cooling.
    const double months = price / saving * 12.0 * (cooling ? 3.0 : 1.0);
    if (!std::isfinite(months)) return kNoPayback;
    return FormatMask(static_cast<float>(months), 0);
}

// The message boxes the engine would show during the bin loop, held back and shown once after it,
// each with the bins it refused.
class CollectingDialogs : public Dialogs {
public:
    int bin = 0;   // the bin being calculated; 0 for the run on the user's own inputs

    void message(const std::string& text, const std::string& title, MsgIcon icon) override {
        // A message repeated with the same text, title and icon joins its first entry, so ten bins
        // raising it still lead to one box.
        for (Held& h : held_)
            if (h.text == text && h.title == title && h.icon == icon) {
                h.bins.push_back(bin);
                return;
            }
        held_.push_back({text, title, icon, {bin}, {}});
    }
    // Answers no without asking, so a question from the engine cannot halt the bin loop.
    bool confirm(const std::string&, const std::string&, MsgIcon) override { return false; }

    // After a bin's calculation: the messages of this bin count as its refusal.
    void binRefused(int b) {
        // Call this before the next bin runs: a message belongs to bin b if b is the last bin
        // noted on it. The second test lists a bin once even if binRefused is called again for it.
        for (Held& h : held_)
            if (!h.bins.empty() && h.bins.back() == b &&
                (h.refused.empty() || h.refused.back() != b))
                h.refused.push_back(b);
    }

    void showAll(Dialogs& out) const {
        for (const Held& h : held_) {
            std::string text = h.text;
            // A message that came without a refusal is shown with its own text alone.
            if (!h.refused.empty()) {
                text += "\n\nNot counted in the payback: ";
                text += h.refused.size() == 1 ? "bin " : "bins ";
                for (size_t i = 0; i < h.refused.size(); ++i) {
                    // Refused bins 1, 4 and 7 read "bins 1, 4 and 7."
                    if (i > 0) text += (i + 1 == h.refused.size()) ? " and " : ", ";
                    text += std::to_string(h.refused[i]);
                }
                text += ".";
            }
            out.message(text, h.title, h.icon);
        }
    }

private:
    struct Held {
        std::string text, title;
        MsgIcon icon;
        // Bins that raised the message, in order; a bin appears twice if it raised it twice.
        std::vector<int> bins;
        std::vector<int> refused;
    };
    std::vector<Held> held_;
};

}  // namespace
}  // namespace qbk::payback

namespace qbk::HRCosting {

using namespace qbk::payback;

PaybackOutcome CalcPayback(PaybackContext& ctx) {
    for (const InputCheck& c : kInputChecks) {
        const std::string text = ctx.costing.text(c.field);
        const std::optional<double> v = ParseRegional(text, ctx.fmt);
        const char* refusal = nullptr;
        const char* title = nullptr;
        if (!v) {
            refusal = c.notNumeric;
            title = kNonNumericTitle;
        } else if (!(*v >= c.min && *v <= c.max)) {
            // The negated range test also refuses a NaN.
            refusal = c.outOfRange;
            title = kInvalidTitle;
        }
        if (refusal) {
            ctx.dialogs.message(refusal, title, MsgIcon::Information);
            ctx.costing.setText(c.field, "");
            ctx.costing.setFocus(c.field);
            return PaybackOutcome::InputRefused;
        }
    }
    // With neither option checked nothing is computed and the outcome is still Done.
    if (ctx.costing.checked("optPaybackDesign"))
        Payback::CalcDesignPayback(ctx);
    else if (ctx.costing.checked("optBinPayback"))
        Payback::CalcBinPayback(ctx);
    return PaybackOutcome::Done;
}

}  // namespace qbk::HRCosting

namespace qbk::Payback {

using namespace qbk::payback;

void CalcDesignPayback(PaybackContext& ctx) {
    PaybackState& st = ctx.state;
    st.PaybackHeatRecovered = HeatRecovered(ctx.engine.HR);
    st.PaybackEnergyCost = static_cast<float>(FieldNumber(ctx.costing.text("txtEnergyCost"), ctx.fmt));
    st.PaybackRunHours = static_cast<float>(FieldNumber(ctx.costing.text("txtAnnualRunHours"), ctx.fmt));
    st.AnnualEnergySaving =
        static_cast<float>(st.PaybackHeatRecovered / 1000.0 * st.PaybackRunHours);
    ctx.costing.setText("txtAnnualEnergySaving", FormatMask(st.AnnualEnergySaving, 0));
    const double costSaving = static_cast<double>(st.AnnualEnergySaving) * st.PaybackEnergyCost;
    st.AnnualCostSaving = static_cast<float>(costSaving);

    // The dry bulbs as the engine read them: "24,8" under a decimal comma is 24.8.
    const bool cooling = FieldNumber(ctx.mainWindow.text("txtDBSupplyOn"), ctx.fmt) >
                         FieldNumber(ctx.mainWindow.text("txtDBExtractOn"), ctx.fmt);
    // A cooling saving shows a third of it, rounded to single precision once.
    const float shown = cooling ? static_cast<float>(costSaving / 3.0) : st.AnnualCostSaving;
    ctx.costing.setText("txtAnnualEnergyCostSaving", FormatMask(shown, 0));

    const double price = LeadingNumber(ctx.costing.text("txtExWorksPriceForeign"));
    const std::string months = PaybackText(price, st.AnnualCostSaving, cooling);
    st.PaybackMonths = months == kNoPayback
                           ? 0.0f
                           : static_cast<float>(price / st.AnnualCostSaving * 12.0 *
                                                (cooling ? 3.0 : 1.0));
    ctx.costing.setText("txtPayBackCost", months);
}

void CalcBinSaving(PaybackContext& ctx, double binDB, double extractDB) {
    PaybackState& st = ctx.state;
    BinResultsForm& res = ctx.host.binResults();
    const int b = st.BinNo;
    // InputError and HR belong to the run just made, so this must be called before the next
    // CalculateHR. A refused bin gets explicit zeros, since its fields may still hold an earlier
    // payback's figures and the totals add up all ten.
    if (ctx.engine.InputError) {
        st.BinKWhSaving(b) = 0;
        st.BinCashSaving(b) = 0;
        st.BinCashSavingShown(b) = 0;
        st.BinRefused[static_cast<size_t>(b)] = true;
        res.setText("txtSavingKWh", b, "0");
        res.setText("txtSavingCash", b, "0");
        return;
    }
    st.BinRefused[static_cast<size_t>(b)] = false;
    st.PaybackHeatRecovered = HeatRecovered(ctx.engine.HR);
    st.PaybackEnergyCost = static_cast<float>(FieldNumber(ctx.costing.text("txtEnergyCost"), ctx.fmt));
    st.BinKWhSaving(b) =
        static_cast<float>(st.PaybackHeatRecovered / 1000.0 * ctx.bins.BinHours(b));
    res.setText("txtSavingKWh", b, FormatMask(st.BinKWhSaving(b), 0));
    st.BinCashSaving(b) =
        static_cast<float>(static_cast<double>(st.PaybackEnergyCost) * st.BinKWhSaving(b));
    // Decided bin by bin: with extract air at 24 °C, a saving of 300 in a 35 °C bin shows as 100,
    // while in a 10 °C bin it stays 300.
    st.BinCashSavingShown(b) = extractDB < binDB
                                   ? static_cast<float>(st.BinCashSaving(b) / 3.0)
                                   : st.BinCashSaving(b);
    res.setText("txtSavingCash", b, FormatMask(st.BinCashSavingShown(b), 0));
}

void CalcBinPayback(PaybackContext& ctx) {
    using SelectBinData::kBinCount;
    PaybackState& st = ctx.state;
    engine::HRForm& main = ctx.mainWindow;

    ctx.host.setBusy(true);
    ctx.host.yieldToEvents();

    st.SavedDBSupplyOn = static_cast<float>(FieldNumber(main.text("txtDBSupplyOn"), ctx.fmt));
    st.SavedWBSupplyOn = static_cast<float>(FieldNumber(main.text("txtWBSupplyOn"), ctx.fmt));
    st.SavedRHSupplyOn = static_cast<float>(FieldNumber(main.text("txtRHSupplyOn"), ctx.fmt));

    BinResultsForm& res = ctx.host.binResults();
    for (int b = 1; b <= kBinCount; ++b) {
        res.setText("txtBinDB", b, PlainNumber(ctx.bins.BinDB(b)));
        res.setText("txtBinWB", b, PlainNumber(ctx.bins.BinWB(b)));
        res.setText("txtBinRH", b, PlainNumber(ctx.bins.BinRH(b)));
        res.setText("txtBinHours", b, PlainNumber(ctx.bins.BinHours(b)));
    }

    // The user's inputs, copied once; every bin calculates on a fresh copy of them.
    engine::MemoryForm inputs(engine::MemoryForm::Start::Empty);
    inputs.copyInputsFrom(main);
    inputs.setBinPayback(true);
    const bool byWB = main.checked("optWB");
    const bool byRH = main.checked("optRH");
    const double extractDB = FieldNumber(main.text("txtDBExtractOn"), ctx.fmt);
    CollectingDialogs held;

    for (int b = 1; b <= kBinCount; ++b) {
        st.BinNo = static_cast<std::int16_t>(b);
        engine::MemoryForm form = inputs;
        const std::string db = PlainNumber(ctx.bins.BinDB(b));
        form.setText("txtDBSupplyOn", db);
        if (byWB) form.setText("txtWBSupplyOn", PlainNumber(ctx.bins.BinWB(b)));
        if (byRH) form.setText("txtRHSupplyOn", PlainNumber(ctx.bins.BinRH(b)));
        held.bin = b;
        engine::CalculateHR(ctx.engine, form, held, ctx.fmt);
        if (ctx.engine.InputError) held.binRefused(b);
        Payback::CalcBinSaving(ctx, FieldNumber(db, ctx.fmt), extractDB);
    }

    st.TotalKWhSaving = 0;
    st.TotalCashSaving = 0;
    for (int b = 1; b <= kBinCount; ++b) {
        st.TotalKWhSaving = static_cast<float>(st.TotalKWhSaving + st.BinKWhSaving(b));
        st.TotalCashSaving = static_cast<float>(st.TotalCashSaving + st.BinCashSaving(b));
    }
    const bool cooling = main.checked("mnuCooling");
    const std::string kwhTotal = FormatMask(st.TotalKWhSaving, 0);
    const std::string cashTotal = FormatMask(
        cooling ? static_cast<float>(st.TotalCashSaving / 3.0) : st.TotalCashSaving, 0);
    res.setText("txtSavingKWhTotal", 0, kwhTotal);
    res.setText("txtSavingCashTotal", 0, cashTotal);
    const std::string price = ctx.costing.text("txtExWorksPriceForeign");
    res.setText("txtCoilCost", 0, price);
    const std::string months = PaybackText(LeadingNumber(price), st.TotalCashSaving, cooling);
    res.setText("txtPayback", 0, months);
    ctx.costing.setText("txtPayBackCost", months);
    ctx.costing.setText("txtAnnualEnergySaving", kwhTotal);
    ctx.costing.setText("txtAnnualEnergyCostSaving", cashTotal);

    // Back to the design conditions: HRCalcState and InputError as the user's own inputs give them.
    {
        engine::MemoryForm form = inputs;
        held.bin = 0;
        engine::CalculateHR(ctx.engine, form, held, ctx.fmt);
    }

    ctx.host.setBusy(false);
    ctx.host.yieldToEvents();
    ctx.host.showBinResults();
    held.showAll(ctx.dialogs);
}

}  // namespace qbk::Payback
