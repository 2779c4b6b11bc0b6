// The program started by the CRM on a quotation, as main() wires it, on every database backend:
// items added through the selection and costing windows and stored by the quantity window,
// edited back into those windows, viewed, deleted and restored. Only the seams are fakes:
// message boxes, modal windows, the CRM window probe and the keyring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../db_fixture.h"
#include "app/wiring.h"
#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/payback/payback.h"
#include "costing/windows/frmAddInfo.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/links.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/payback_windows.h"
#include "platform/crmprobe/window_probe.h"
#include "platform/secretstore/memory_secret_store.h"
#include "platform/secretstore/secret_store.h"
#include "quotes/data/Item.h"
#include "quotes/manager/DeletedItem.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/Qty.h"
#include "quotes/manager/ViewItem.h"
#include "quotes/manager/edit_item.h"
#include "quotes/manager/links.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/selection_record.h"
#include "quotes/manager/startup.h"
#include "selection/frmHR.h"
#include "selection/frmSplashHR.h"
#include "selection/hooks.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"
#include "../proxied_server.h"

namespace qbk::test {
namespace {

using costing::frmHRCosting;

// Answers yes to whichever window name is asked, so the program finds a CRM window on a machine
// that has none. The fixture registers it by address, so it must outlive the program under test.
class RunningCrm : public WindowProbe {
public:
    bool windowExists(const std::string&) override { return true; }
};

// The uniquekey of the quotation, passed on the command line and used in the SQL below. It differs
// from the quotation number, so code that mixed up the two would not find the row.
constexpr int32_t kKey = 9001;
constexpr int32_t kNumber = 123;

// How the user set up one item: the modes, the lists, the costing options and the payback.
struct ItemCase {
    // Shown by SCOPED_TRACE with a failure, to tell which case of the loop it belongs to.
    const char* name;
    // False picks the opposite mode: vertical, heating, rating, leaving air, relative humidity.
    // The efficiency flag is applied just for selection items; for rating items it is neither
    // entered nor compared with the stored value.
    bool horizontal, cooling, selection, efficiency, wetBulb;
    // List entries as the windows spell them. The stored columns and the reopened windows are
    // compared with these texts exactly.
    const char *finMaterial, *finType, *casing, *drainpan;
    // The stainless flag is entered when the costing window offers its check box, so the stored
    // value may differ from it. The eliminators flag is entered in each case.
    bool stainless, eliminators;
    // A country other than "United Kingdom" also gets an exchange rate of 2.5 typed in.
    const char* country;
    // Must match an entry of the location list letter for letter, because it is looked up with
    // findText.
    const char* binLocation;   // null: design payback
    // Kept as the text the user types, so that a fraction can be entered: "2.5" is expected in the
    // row as 2.
    const char* quantity;
};

class ItemWindows : public DbTest {
protected:
    FakeDialogs dialogs;
    RunningCrm crm;
    platform::MemorySecretStore keyring;
    std::unique_ptr<app::WiredProgram> program;
    // What the user does in a window the program shows modally.
    std::function<void(Qty*)> onQty;
    std::function<void(ViewItem*)> onView;
    std::function<void(DeletedItem*)> onDeleted;
    // How often each of them was shown.
    int qtyShown = 0, viewShown = 0, deletedShown = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        SetAppDialogs(&dialogs);
        SetAppWindowProbe(&crm);
        platform::SetAppSecretStore(&keyring);
        SetModalRunner([this](QDialog* d) {
            if (auto* q = qobject_cast<Qty*>(d)) {
                ++qtyShown;
                ASSERT_TRUE(onQty) << "quantity window";
                onQty(q);
            } else if (auto* v = qobject_cast<ViewItem*>(d)) {
                ++viewShown;
                ASSERT_TRUE(onView) << "view window";
                onView(v);
            } else if (auto* del = qobject_cast<DeletedItem*>(d)) {
                ++deletedShown;
                ASSERT_TRUE(onDeleted) << "deleted-items window";
                onDeleted(del);
            } else {
                ADD_FAILURE() << "unexpected modal window " << d->objectName().toStdString();
            }
        });
        UserSettings()->clear();
        costing::Costing() = costing::CostingState{};
        App().Engine = engine::EngineState{};
        payback::PaybackData() = {};
        AddQuoteOrder(kKey, kNumber, QStringLiteral("Hospital wing"), QDate(2004, 5, 12));
        // Started by the CRM on the quotation.
        std::vector<std::string> args = {"qbkvanta", "/QUOTEID=" + std::to_string(kKey)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        program = std::make_unique<app::WiredProgram>(static_cast<int>(args.size()), argv.data());
        ASSERT_FALSE(Quotation().StandaloneMode) << dialogs.lastText();
        ASSERT_TRUE(Manager()->isVisible());
    }

    void TearDown() override {
        SetItemCommitHook({});
        program.reset();
        FormInstance<Qty>::unload();
        FormInstance<ViewItem>::unload();
        FormInstance<DeletedItem>::unload();
        FormInstance<QuoteManager>::unload();
        FormInstance<frmStartup>::unload();
        FormInstance<frmBinDataResults>::unload();
        FormInstance<frmSelectBinData>::unload();
        FormInstance<costing::frmAddInfo>::unload();
        FormInstance<costing::frmPassword>::unload();
        FormInstance<frmHRCosting>::unload();
        FormInstance<frmSplashHR>::unload();
        if (FormInstance<frmHR>::isLoaded()) delete FormInstance<frmHR>::get();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close(), w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Quotation() = QuoteContext{};
        Hooks() = SelectionHooks{};
        costing::Links() = costing::CostingLinks{};
        Main::Links() = Main::ManagerLinks{};
        SetModalRunner({});
        SetAppWindowProbe(nullptr);
        platform::SetAppSecretStore(nullptr);
        SetAppDialogs(nullptr);
        DbTest::TearDown();
    }

    // This and the two accessors below fetch the window at each use. A stored pointer must not be
    // kept across a successful save, which unloads the costing window.
    static QuoteManager* Manager() { return FormInstance<QuoteManager>::get(); }
    static frmHR& Hr() { return MainWindow(); }
    static frmHRCosting* Costing() { return FormInstance<frmHRCosting>::get(); }

    // Counts deleted items as well, because deletion sets a flag and leaves the row in place.
    int Rows() { return SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item}")).toInt(); }
    // Reads the quotation's own counter, which deleting does not lower: with item 3 of three
    // deleted and another item added, it reads 4 while the manager shows 3 items.
    int StoredCount() {
        return SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT NoOfItems FROM {qbkvanta.Quotation} WHERE uniquekey = ?"),
                        {kKey})
            .toInt();
    }
    // The position starts at 1 and counts live items, so it can differ from the item number, which
    // is returned through the optional pointer. A missing item is reported with EXPECT, since
    // ASSERT cannot be used in a function that returns a value; the values returned then mean
    // nothing.
    static ItemValues StoredAt(int position, int16_t* number = nullptr) {
        Item i;
        EXPECT_TRUE(i.SearchItem(position, kKey)) << position;
        if (number) *number = i.ItemNumber();
        return i.values();
    }
    // The manager's "position / total" label. The text begins with a blank, which the expected
    // strings include.
    static std::string Counter() { return Manager()->QuoteDetails[5]->text().toStdString(); }

    // After a commit whose answer was lost: one message, which says the item was stored as item 1,
    // and one row stored.
    void ExpectToldStoredOnceAsItemOne() {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.lastText().find("The connection to the database was lost as the item was stored."), std::string::npos)
            << dialogs.lastText();
        EXPECT_NE(dialogs.lastText().find("The item has been stored, as item 1."), std::string::npos) << dialogs.lastText();
        EXPECT_EQ(Rows(), 1);
        EXPECT_EQ(StoredCount(), 1);
    }

    // The manager's Add, confirmed; the splash clicked away: the main window is up.
    void StartAdding() {
        // Assigning replaces answers left over from an earlier step, so the one Yes here goes to
        // the question that Add asks.
        dialogs.answers = {true};
        Manager()->CmdAddItem->click();
        ASSERT_TRUE(FormInstance<frmSplashHR>::isLoaded());
        QTest::mouseClick(FormInstance<frmSplashHR>::get(), Qt::LeftButton);
        // Dismissing the splash may leave a deletion pending, which is delivered here by hand;
        // processEvents() then handles the rest before the main window is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_TRUE(Hr().isVisible());
    }

    // Must succeed before costing is opened: the costing command is disabled until the selection
    // has been calculated.
    void Calculate() {
        Hr().cmdCalculate->click();
        ASSERT_FALSE(App().Engine.InputError) << dialogs.lastText();
    }

    // Uses EXPECT because it returns the window, and a function containing ASSERT must return
    // void.
    frmHRCosting* OpenCosting() {
        Hr().cmdCosting->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(FormInstance<frmHRCosting>::isLoaded());
        return Costing();
    }

    // Expects an open costing window. It checks the global state and the price box separately,
    // since the first can be set without the result having reached the window.
    void Cost() {
        Costing()->cmdcost->click();
        ASSERT_TRUE(costing::Costing().Cost.CostingDone) << dialogs.lastText();
        ASSERT_FALSE(Costing()->txtExWorksPriceSterling->text().isEmpty());
    }

    // Save, the quantity typed (null: as the box holds it), OK.
    void SaveWithQuantity(const char* quantity) {
        // Set before Save is clicked, because the quantity window opens and is answered inside
        // that click. The box is filled first and OK pressed second, as the program reads the text
        // when OK is clicked.
        onQty = [quantity](Qty* q) {
            if (quantity) q->txtQty->setText(quantity);
            q->Command1->click();
        };
        // Runs the whole storing path in one call: a question if the costing is incomplete, then
        // the quantity window, then the database. If the user says No or the quantity is refused,
        // the windows stay open and the call returns just the same.
        Costing()->Save->click();
        // Clearing the handler makes a quantity window that opens at a later, unexpected moment
        // fail the test.
        onQty = nullptr;
        QCoreApplication::processEvents();
    }

    // The main window set up as the case says, calculated.
    void EnterSelection(const ItemCase& c) {
        // The modes are set first because they decide which boxes are filled below. A horizontal
        // item takes its extract width and the horizontal air volume boxes, a vertical item its
        // extract height and the vertical ones.
        frmHR& hr = Hr();
        (c.wetBulb ? hr.optWB : hr.optRH)->click();
        (c.cooling ? hr.mnuCooling : hr.mnuHeating)->trigger();
        (c.horizontal ? hr.mnuHorizontal : hr.mnuVertical)->trigger();
        (c.selection ? hr.mnuSelection : hr.mnuRating)->trigger();
        // Efficiency and leaving air are two ways to state the target of a selection, so the
        // choice is skipped for a rating.
        if (c.selection) (c.efficiency ? hr.mnuEfficiency : hr.mnuLeavingAir)->trigger();
        hr.setText("cmbFinMaterial", c.finMaterial);
        hr.setText("cmbFinType", c.finType);
        // Inputs other than the modes' defaults, so that a value not written back shows.
        hr.setText("txtPressure", "100.5");
        hr.setText("txtSupplyWidth", "1200");
        hr.setText("txtSupplyHeight", "900");
        // Just one extract dimension is typed; the other is left to the program, and the round
        // trip later compares both with the row.
        hr.setText(c.horizontal ? "txtExtractWidth" : "txtExtractHeight", "950");
        hr.setText(c.horizontal ? "txtAirVolSupplyHorizontal" : "txtAirVolSupplyVertical", "2.2");
        hr.setText(c.horizontal ? "txtAirVolExtractHorizontal" : "txtAirVolExtractVertical", "2.1");
        if (c.selection && c.efficiency) hr.setText("txtEfficiency", "58");
        // The target lies on the side that the mode requires: 31 for cooling the supply air, 16
        // for heating it.
        if (c.selection && !c.efficiency) hr.setText("txtDBSupplyOff", c.cooling ? "31" : "16");
        // A rating takes the coil as given, so rows and fin spacing are inputs here. The round
        // trip expects 4 and 10 back in the row and in the boxes.
        if (!c.selection) {
            hr.setText("cmbNoRows", "4");
            hr.setText("cmbFPI", "10");
        }
        Calculate();
    }

    // The costing window set up as the case says, costed.
    void EnterCosting(const ItemCase& c) {
        frmHRCosting* w = OpenCosting();
        w->setText("cmbCasingMaterial", c.casing);
        w->setText("cmbDrainpanType", c.drainpan);
        // The box is left alone when the window disables or hides it, as a user could not click
        // it. For this reason the round trip compares it with the stored value and not with the
        // case.
        if (w->chkDPCaseMat->isEnabled() && !w->chkDPCaseMat->isHidden()) w->setChecked("chkDPCaseMat", c.stainless);
        w->setChecked("chkEliminators", c.eliminators);
        w->setText("cmbCountry", c.country);
        // For the United Kingdom the rate is left as the window shows it.
        if (std::string(c.country) != "United Kingdom") w->txtExchangeRate->setText("2.5");
        w->txtEnergyCost->setText("0.08");
        w->txtGrossMargin->setText("60");
        if (c.binLocation) {
            w->optBinPayback->click();
            // This window is not run through the modal runner, so no handler is needed: the click
            // returns with the window loaded, and the lines below work on it directly.
            w->cmdBinData->click();
            frmSelectBinData* bins = FormInstance<frmSelectBinData>::get();
            // findText gives -1 for a location that is not in the list, which leaves nothing
            // selected. The check after OK then stops the case before it is costed with the wrong
            // location.
            bins->cmbLocation->setCurrentIndex(bins->cmbLocation->findText(c.binLocation));
            bins->cmdOK->click();
            ASSERT_EQ(w->text("txtSelectedBinCountry"), c.binLocation);
        } else {
            // Annual hours are typed for the design payback; with bin data they are left as the
            // window has them.
            w->txtAnnualRunHours->setText("4000");
        }
        Cost();
    }

    // A new item through Add, the main window, costing and the quantity window.
    void AddThroughWindows(const ItemCase& c) {
        // Starts from a visible manager and, if the save succeeds, ends there again, so calls can
        // follow one another to build up a quotation.
        StartAdding();
        EnterSelection(c);
        EnterCosting(c);
        SaveWithQuantity(c.quantity);
    }

    // The manager's Edit on the item it shows, confirmed.
    void StartEditing() {
        dialogs.answers = {true};
        Manager()->CmdEdit->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Quotation().EditingItem);
        ASSERT_TRUE(Hr().isVisible());
        ASSERT_FALSE(FormInstance<QuoteManager>::isLoaded() && Manager()->isVisible());
    }

    // Add (or Edit) from the manager, then Calculate, Costing and its Calculate: the item ready to
    // save with the main window's selection.
    void AddAndCost() {
        StartAdding();
        Calculate();
        OpenCosting();
        Cost();
    }
    void EditAndCost() {
        StartEditing();
        Calculate();
        OpenCosting();
        Cost();
    }

    // Stores an item straight through Item, for the tests that only read items.
    static int32_t StoreDirectly(const ItemValues& v) {
        // Bypasses the windows, so a running manager does not notice the new row. Tests that go on
        // to use the manager call Main::StartUp() afterwards to have it read the quotation again.
        Item i;
        i.setValues(v);
        return i.Add(0, true, false, QuoteKeys{kKey, kNumber});
    }
};

// The order counts. The round trip stores the cases one after another in one quotation, so the
// case at index 0 becomes item 1. The numbering test uses the first case and expects its quantity
// of 2, and the screenshots use the second.
const ItemCase kCases[] = {
    {"heating vertical leaving air rh", false, false, true, false, false, "Aluminium", "Louvre", "Galvanised", "None",
     false, false, "United Kingdom", nullptr, "2"},
    {"cooling vertical efficiency wb", false, true, true, true, true, "Copper", "Ripple", "Stainless Steel",
     "Standard Drainpan", true, true, "Bahrain", nullptr, "1"},
    {"heating horizontal rating rh bin", true, false, false, false, false, "Vinyl Coated Aluminium", "Louvre",
     "Galvanised", "Sloping Drainpan", true, true, "Denmark", "Zovor", "3"},
    {"cooling horizontal rating wb bin", true, true, false, true, true, "Blygold Coated Aluminium", "Ripple",
     "Stainless Steel", "Perforated Base", false, false, "European", "Germany - Frankfurt", "2.5"},
    {"heating vertical rating bin", false, false, false, false, false, "Aluminium", "Ripple", "Galvanised",
     "Perforated Base", false, true, "Hong Kong", "United Kingdom - London", "4"},
    {"cooling vertical rating efficiency mark bin", false, true, false, true, false, "Copper", "Louvre", "Galvanised",
     "None", false, true, "India", "India - Calcutta", "1"},
    {"heating horizontal selection efficiency", true, false, true, true, false, "Aluminium", "Louvre", "Galvanised",
     "None", false, false, "Korea", nullptr, "1"},
    {"heating vertical rating wb bin", false, false, false, false, true, "Aluminium", "Louvre", "Stainless Steel",
     "None", false, false, "Kuwait", "Kuwait - Kuwait City", "1"},
    {"cooling vertical leaving air", false, true, true, false, false, "Aluminium", "Louvre", "Galvanised",
     "Sloping Drainpan", false, true, "Oman", nullptr, "6"},
    {"heating vertical rating pakistan", false, false, false, false, false, "Copper", "Ripple", "Galvanised", "None",
     false, false, "Pakistan", "India - Mumbai", "1"},
    {"heating horizontal rating qatar", true, false, false, true, false, "Aluminium", "Louvre", "Galvanised",
     "Standard Drainpan", false, false, "Qatar", "Bahrain", "1"},
    {"cooling vertical rating saudi", false, true, false, false, true, "Aluminium", "Louvre", "Galvanised", "None",
     false, false, "Saudi Arabia", "Saudi Arabia - Riyadh", "1"},
    {"heating vertical selection uae", false, false, true, false, false, "Aluminium", "Louvre", "Galvanised", "None",
     false, false, "U.A.E.", nullptr, "1"},
};

// Every field text, mode, list and costing entry comes back as stored, and storing again without
// a change leaves the row as it was.
TEST_P(ItemWindows, StoredItemsComeBackAsTheyWereStored) {
    int position = 0;
    for (const ItemCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string location = c.binLocation ? c.binLocation : "";
        AddThroughWindows(c);
        ++position;
        ASSERT_TRUE(Manager()->isVisible());
        ASSERT_FALSE(Hr().isVisible());
        ASSERT_FALSE(FormInstance<frmHRCosting>::isLoaded());
        EXPECT_FALSE(FormInstance<Qty>::isLoaded() && FormInstance<Qty>::get()->isVisible());
        for (const ShownMessage& m : dialogs.shown) EXPECT_NE(m.title, "Costing Not Complete");
        int16_t number = 0;
        const ItemValues stored = StoredAt(position, &number);
        EXPECT_EQ(number, position);
        EXPECT_EQ(Manager()->lblItemNumber->text().toInt(), position);

        // The modes and options as the user chose them, and values in their own columns.
        EXPECT_EQ(stored.OptHorizontal, c.horizontal);
        EXPECT_EQ(stored.OptCooled, c.cooling);
        EXPECT_EQ(stored.OptSelection, c.selection);
        EXPECT_EQ(stored.optWB, c.wetBulb);
        if (c.selection) {
            EXPECT_EQ(stored.OptEfficiency, c.efficiency);
        }
        EXPECT_EQ(stored.FinMaterial, QString(c.finMaterial));
        EXPECT_EQ(stored.Fintype, QString(c.finType));
        EXPECT_EQ(stored.CasingMaterial, QString(c.casing));
        EXPECT_EQ(stored.DrainpanType, QString(c.drainpan));
        EXPECT_EQ(stored.OptEliminators, c.eliminators);
        EXPECT_EQ(stored.Country, QString(c.country));
        EXPECT_EQ(stored.OptPayDesign, c.binLocation == nullptr);
        if (c.binLocation) {
            EXPECT_EQ(stored.BinCountry, QString::fromStdString(location));
        }
        EXPECT_EQ(stored.BarometricPressure, 100.5);
        EXPECT_EQ(stored.SupplyAirVol, 2.2);
        EXPECT_EQ(stored.ExtractAirVol, 2.1);
        EXPECT_EQ(stored.EnergyCost, 0.08);
        EXPECT_EQ(stored.GrossMargin, 60);
        EXPECT_EQ(stored.Qty, std::string(c.quantity) == "2.5" ? 2 : std::stoi(c.quantity));
        EXPECT_GT(stored.ExWorksPriceUK, 0);
        EXPECT_GT(stored.Weight, 0);
        EXPECT_FALSE(stored.Code.isEmpty());
        EXPECT_FALSE(stored.Size.isEmpty());
        if (!c.selection) {
            EXPECT_EQ(stored.NoRows, 4);
            EXPECT_EQ(stored.FPI, 10);
        }

        // Edit: the main window as stored.
        StartEditing();
        frmHR& hr = Hr();
        EXPECT_EQ(hr.checked("mnuHorizontal"), stored.OptHorizontal);
        EXPECT_EQ(hr.checked("mnuVertical"), !stored.OptHorizontal);
        EXPECT_EQ(hr.checked("mnuCooling"), stored.OptCooled);
        EXPECT_EQ(hr.checked("mnuSelection"), stored.OptSelection);
        EXPECT_EQ(hr.checked("mnuEfficiency"), stored.OptEfficiency);
        EXPECT_EQ(hr.checked("optWB"), stored.optWB);
        EXPECT_EQ(hr.checked("optRH"), !stored.optWB);
        const auto same = [&](const char* control, const char* column) {
            EXPECT_EQ(hr.text(control), Main::ValueText(stored, column)) << control;
        };
        same("txtDBSupplyOn", "SupplyOnDB");
        same(stored.optWB ? "txtWBSupplyOn" : "txtRHSupplyOn", stored.optWB ? "SupplyOnWB" : "SupplyOnRH");
        same("txtDBExtractOn", "ExtractOnDB");
        same(stored.OptHorizontal ? "txtAirVolSupplyHorizontal" : "txtAirVolSupplyVertical", "SupplyAirVol");
        same(stored.OptHorizontal ? "txtAirVolExtractHorizontal" : "txtAirVolExtractVertical", "ExtractAirVol");
        same("txtSupplyHeight", "SupplyHeight");
        same("txtSupplyWidth", "SupplyWidth");
        same("txtExtractHeight", "ExtractHeight");
        same("txtExtractWidth", "ExtractWidth");
        same("txtPressure", "BarometricPressure");
        same("cmbFinMaterial", "FinMaterial");
        same("cmbFinType", "FinType");
        if (stored.OptEfficiency) same("txtEfficiency", "Efficiency");
        if (stored.OptSelection && !stored.OptEfficiency) same("txtDBSupplyOff", "SupplyOffDB");
        if (!stored.OptSelection) {
            same("cmbFPI", "FPI");
            same("cmbNoRows", "NoRows");
        }
        // Boxes the item's modes do not take are not written.
        if (!stored.OptSelection || stored.OptEfficiency) {
            EXPECT_EQ(hr.text("txtDBSupplyOff"), "");
        }
        if (!stored.optWB) {
            EXPECT_EQ(hr.text("txtWBSupplyOn"), "");
        }
        // The results wait for the user's calculation; costing waits for it too.
        EXPECT_EQ(hr.text("txtCoilCode"), "");
        EXPECT_FALSE(hr.costingEnabled());
        EXPECT_EQ(FormInstance<Qty>::get()->txtQty->text().toStdString(), Main::ValueText(stored, "Qty"));

        // Calculate and costing: the costing window as stored.
        Calculate();
        frmHRCosting* w = OpenCosting();
        EXPECT_EQ(w->text("cmbCasingMaterial"), c.casing);
        EXPECT_EQ(w->text("cmbDrainpanType"), c.drainpan);
        EXPECT_EQ(w->checked("chkDPCaseMat"), stored.OptStainlessDP);
        EXPECT_EQ(w->checked("chkEliminators"), c.eliminators);
        EXPECT_EQ(w->text("cmbCountry"), c.country);
        EXPECT_EQ(w->text("txtExchangeRate"), Main::ValueText(stored, "ExchangeRate"));
        EXPECT_EQ(w->text("txtEnergyCost"), "0.08");
        EXPECT_EQ(w->text("txtAnnualRunHours"), Main::ValueText(stored, "AnnualRunningHours"));
        EXPECT_EQ(w->text("txtGrossMargin"), "60");
        EXPECT_EQ(w->checked("optPaybackDesign"), c.binLocation == nullptr);
        EXPECT_EQ(w->checked("optBinPayback"), c.binLocation != nullptr);
        if (c.binLocation) {
            EXPECT_EQ(w->text("txtSelectedBinCountry"), location);
        }
        EXPECT_EQ(payback_ui::BinLocationText(), stored.BinCountry.toStdString());

        // Cost and store again, nothing changed: the row as it was.
        Cost();
        const int count = StoredCount();
        SaveWithQuantity(nullptr);
        EXPECT_FALSE(Quotation().EditingItem);
        EXPECT_TRUE(Manager()->isVisible());
        const ItemValues again = StoredAt(position);
        EXPECT_TRUE(again == stored);
        for (const ItemColumn& col : ItemValueColumns())
            EXPECT_EQ(Main::ValueText(again, col.column), Main::ValueText(stored, col.column)) << col.column;
        EXPECT_EQ(StoredCount(), count);
        EXPECT_EQ(Rows(), position);
        dialogs.clear();
    }
}

// The end-to-end walk of the program started by the CRM: Add -> Calculate -> Costing -> Save ->
// quantity 2 -> OK shows the new item in the manager; Edit brings its values back.
TEST_P(ItemWindows, AddedItemShowsInTheManagerAndEditBringsItBack) {
    EXPECT_EQ(Counter(), " 0 / 0");
    StartAdding();
    EXPECT_FALSE(Manager()->isVisible());
    Hr().setText("txtPressure", "99.8");
    Calculate();
    OpenCosting();
    EXPECT_FALSE(Costing()->Save->isHidden());
    Cost();
    const std::string code = Hr().text("txtCoilCode");
    const std::string price = Costing()->text("txtExWorksPriceSterling");
    SaveWithQuantity("2");

    ASSERT_TRUE(Manager()->isVisible());
    EXPECT_EQ(Manager()->lblItemNumber->text(), "1");
    EXPECT_EQ(Counter(), " 1 / 1");
    EXPECT_EQ(Manager()->lblQty->text(), "2");
    EXPECT_EQ(Manager()->txtCoilCode->text().toStdString(), code);
    EXPECT_EQ(Manager()->lblExWorkPriceItem->text().toStdString(), price);
    EXPECT_EQ(Manager()->lblTotalPrice->text().toLongLong(), 2 * std::stoll(price));
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(Quotation().ItemCount, 1);
    EXPECT_FALSE(Hr().isVisible());

    StartEditing();
    EXPECT_EQ(Hr().text("txtPressure"), "99.8");
    EXPECT_EQ(FormInstance<Qty>::get()->txtQty->text(), "2");
    EXPECT_TRUE(Quotation().EditingItem);
}

// An item of selection mode stored with the bin payback (as another program version may have
// stored it) opens its costing at the design point; its bin location is still put in place.
TEST_P(ItemWindows, ASelectionItemOpensItsCostingAtTheDesignPoint) {
    AddAndCost();
    SaveWithQuantity("1");
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Item} SET OptPayDesign = 0, BinCountry = 'Zovor'"));
    StartEditing();
    Calculate();
    frmHRCosting* w = OpenCosting();
    EXPECT_TRUE(w->checked("optPaybackDesign"));
    EXPECT_FALSE(w->checked("optBinPayback"));
    EXPECT_EQ(FormInstance<frmSelectBinData>::get()->cmbLocation->currentIndex(), 3);
    EXPECT_EQ(w->text("txtSelectedBinCountry"), "Zovor");
}

// First item 1; a new item after a deleted one takes the next number; positions count live items.
TEST_P(ItemWindows, ItemsAreNumberedAndPositionedAsTheManagerShowsThem) {
    const ItemCase plain = kCases[0];
    AddThroughWindows(plain);
    EXPECT_EQ(Manager()->lblItemNumber->text(), "1");
    EXPECT_EQ(Counter(), " 1 / 1");
    EXPECT_EQ(StoredCount(), 1);
    AddThroughWindows(plain);
    AddThroughWindows(plain);
    EXPECT_EQ(Counter(), " 3 / 3");

    // Item 3 deleted: the next item is 4, at position 3 of 3.
    dialogs.answers = {true};
    Manager()->CmdDelete->click();
    EXPECT_EQ(Counter(), " 2 / 2");
    AddThroughWindows(plain);
    EXPECT_EQ(Manager()->lblItemNumber->text(), "4");
    EXPECT_EQ(Counter(), " 3 / 3");
    EXPECT_EQ(StoredCount(), 4);
    EXPECT_EQ(Quotation().ItemCount, 4);

    // Editing item 2 overwrites its row; the count stays and the manager shows the last item.
    Manager()->ItemScroll->setValue(2);
    ASSERT_EQ(Manager()->lblItemNumber->text(), "2");
    StartEditing();
    Calculate();
    OpenCosting();
    Costing()->txtGrossMargin->setText("55");
    Cost();
    SaveWithQuantity("7");
    EXPECT_EQ(StoredCount(), 4);
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Manager()->lblItemNumber->text(), "4");
    int16_t number = 0;
    const ItemValues second = StoredAt(2, &number);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(second.Qty, 7);
    EXPECT_EQ(second.GrossMargin, 55);
    EXPECT_EQ(StoredAt(1).Qty, 2);

    // Restoring item 3 puts it back at position 3.
    onDeleted = [](DeletedItem* d) {
        ASSERT_EQ(d->DeletedItems->count(), 1);
        d->DeletedItems->setCurrentRow(0);
        d->CmdAddDeletedItem->click();
    };
    Manager()->CmdRestore->click();
    EXPECT_EQ(Counter(), " 4 / 4");
    StoredAt(3, &number);
    EXPECT_EQ(number, 3);
}

TEST_P(ItemWindows, RefusedQuantitiesStoreNothingAndKeepTheWindowsOpen) {
    AddAndCost();
    for (const char* refused : {"", "abc", "0", "-1", "0.6", "none"}) {
        dialogs.clear();
        SaveWithQuantity(refused);
        ASSERT_FALSE(dialogs.shown.empty()) << refused;
        const std::string r = refused;
        EXPECT_EQ(dialogs.shown.back().title, r == "0" || r == "-1" || r == "0.6" ? "Value Out Of Range"
                                                                                 : "Non-Numeric Value or Return Key Pressed")
            << refused;
        EXPECT_EQ(Rows(), 0) << refused;
        EXPECT_TRUE(Quotation().AddingItem);
        EXPECT_TRUE(FormInstance<frmHRCosting>::isLoaded());
        EXPECT_TRUE(Hr().isVisible());
        EXPECT_FALSE(Manager()->isVisible());
    }
    // A value its column cannot hold: said by name, nothing stored, the program goes on.
    const std::string width = Hr().text("txtSupplyWidth");
    Hr().setText("txtSupplyWidth", "3000000000");
    dialogs.clear();
    SaveWithQuantity("1");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "The supply width (3000000000) is out of range and cannot be stored with the item.");
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Hr().isVisible());
    Hr().setText("txtSupplyWidth", width);

    SaveWithQuantity("2.5");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(StoredAt(1).Qty, 2);

    // A quantity followed by a word is its number.
    AddAndCost();
    dialogs.clear();
    SaveWithQuantity("3 units");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(StoredAt(2).Qty, 3);
}

// Under a decimal comma the user's entries are stored with their decimals, and come back in the
// program's own notation, which reads the same.
TEST_P(ItemWindows, EntriesInTheUsersFormatAreStoredWithTheirDecimals) {
    // A default-constructed QLocale is a copy of the current default. It is kept because
    // setDefault() acts on the whole process and would otherwise change the number format for
    // later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    StartAdding();
    Hr().setText("txtPressure", "100,5");
    // No mode is chosen first, so the test relies on a new item starting out vertical, where this
    // box is the input.
    Hr().setText("txtAirVolSupplyVertical", "2,25");
    Calculate();
    OpenCosting();
    Cost();
    SaveWithQuantity("2,5");
    QLocale::setDefault(before);
    const ItemValues v = StoredAt(1);
    EXPECT_EQ(v.BarometricPressure, 100.5);
    EXPECT_EQ(v.SupplyAirVol, 2.25);
    // The decimal comma in "2,5" is understood, and the whole part is stored as with "2.5".
    EXPECT_EQ(v.Qty, 2);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    StartEditing();
    EXPECT_EQ(Hr().text("txtPressure"), "100.5");
    Calculate();
    OpenCosting();
    Cost();
    // Stores the reopened texts while the German format is active. Were the point taken for a
    // thousands separator, 100.5 would be read as 1005 and the comparison below would fail.
    SaveWithQuantity(nullptr);
    QLocale::setDefault(before);
    const ItemValues again = StoredAt(1);
    for (const ItemColumn& col : ItemValueColumns())
        EXPECT_EQ(Main::ValueText(again, col.column), Main::ValueText(v, col.column)) << col.column;
}

// An item gone since the manager showed it (another user deleted it) is not opened.
TEST_P(ItemWindows, AnItemGoneMeanwhileIsNotOpened) {
    ItemValues v;
    v.Qty = 1;
    StoreDirectly(v);
    Main::StartUp();
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Item} SET ItemDeleted = 1"));
    dialogs.clear();
    dialogs.answers = {true};
    Manager()->CmdEdit->click();
    EXPECT_EQ(dialogs.lastText(), "The item is no longer in the quotation.");
    EXPECT_FALSE(Quotation().EditingItem);
    EXPECT_TRUE(Manager()->isVisible());
    EXPECT_FALSE(FormInstance<frmHR>::isLoaded() && Hr().isVisible());
    Manager()->Command3->click();   // no view window: the modal runner would fail the test
    EXPECT_EQ(dialogs.lastText(), "No item to view");
}

// Save before the costing ran, or after it was cleared, asks first; No stores nothing and an
// edited item keeps its values.
TEST_P(ItemWindows, AnIncompleteCostingIsStoredOnlyWhenTheUserSaysSo) {
    StartAdding();
    Calculate();
    OpenCosting();
    dialogs.clear();
    dialogs.answers = {false};
    SaveWithQuantity("1");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].text, "The costing is not complete. Store the item without its price?");
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(FormInstance<frmHRCosting>::isLoaded());

    // Costed, then an input changed: the price is gone again.
    Cost();
    Costing()->txtGrossMargin->setText("50");
    dialogs.answers = {true};
    SaveWithQuantity("1");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(StoredAt(1).ExWorksPriceUK, 0);   // as the user accepted

    // An edit left without costing does not overwrite the stored item unasked.
    AddAndCost();
    SaveWithQuantity("3");
    const ItemValues before = StoredAt(2);
    StartEditing();
    Calculate();
    OpenCosting();
    dialogs.answers = {false};
    SaveWithQuantity(nullptr);
    EXPECT_TRUE(StoredAt(2) == before);
    EXPECT_TRUE(Quotation().EditingItem);
}

// A database failure at OK is shown; nothing is half-stored, the windows keep their entries, and
// OK again stores the item once the database works.
TEST_P(ItemWindows, ADatabaseFailureAtOkKeepsTheSelectionForAnotherTry) {
    AddAndCost();
    const std::string price = Costing()->text("txtExWorksPriceSterling");
    // The quotation row has gone meanwhile: the item cannot be numbered.
    Sql(Catalog::QBKVANTA, QStringLiteral("DELETE FROM {qbkvanta.Quotation} WHERE uniquekey = ?"), {kKey});
    dialogs.clear();
    SaveWithQuantity("2");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.lastText().find("The item could not be stored."), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Quotation().AddingItem);
    ASSERT_TRUE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_EQ(Costing()->text("txtExWorksPriceSterling"), price);
    EXPECT_TRUE(Hr().isVisible());
    EXPECT_EQ(FormInstance<Qty>::get()->txtQty->text(), "2");

    Sql(Catalog::QBKVANTA, QStringLiteral("INSERT INTO {qbkvanta.Quotation} (uniquekey, QuotationNumber, Date, NoOfItems, "
                                          "CustomerRef, QuoteNote, DeliveryWeek, DeliveryAddress, Carriage, Discount, "
                                          "Freight, Installation, Username) VALUES (?, ?, ?, 0, '', '', '0', '', 0, 0, 0, 0, 'Test')"),
        {kKey, kNumber, QDate(2004, 5, 12)});
    SaveWithQuantity(nullptr);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_TRUE(Manager()->isVisible());
    EXPECT_EQ(Counter(), " 1 / 1");
}

// The connection goes as OK commits the item: the program looks whether the item was stored before
// it answers, says which it was, and never stores the item twice.
TEST_P(ItemWindows, ACommitLostWithTheConnectionIsToldAsItWasAndStoresTheItemOnce) {
    struct Lost {
        ItemCommitMoment moment;
        bool reachable;
    };
    std::optional<Lost> lose;
    SetItemCommitHook([&](ItemCommitMoment moment, DbConnection& c) {
        if (!lose || moment != lose->moment) return;
        EndServerSessions();
        if (!lose->reachable) UseSettings(UnreachableSettings());
        lose.reset();
        c.fail(QStringLiteral("server closed the connection unexpectedly"));
    });

    // The commit reached the server: stored, said so, and the manager shows it.
    AddAndCost();
    dialogs.clear();
    lose = Lost{ItemCommitMoment::After, true};
    SaveWithQuantity("2");
    ASSERT_NO_FATAL_FAILURE(ExpectToldStoredOnceAsItemOne());
    EXPECT_TRUE(Manager()->isVisible());
    EXPECT_EQ(Counter(), " 1 / 1");
    EXPECT_FALSE(Quotation().AddingItem);

    // It did not: nothing stored, said so; the windows keep the selection and OK again stores it.
    AddAndCost();
    dialogs.clear();
    lose = Lost{ItemCommitMoment::Before, true};
    SaveWithQuantity("3");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("The item has not been stored"), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Quotation().AddingItem);
    EXPECT_TRUE(Hr().isVisible());
    SaveWithQuantity(nullptr);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_EQ(Counter(), " 2 / 2");

    // The database cannot be asked: said so; OK again, once it can, looks first and stores nothing twice.
    AddAndCost();
    dialogs.clear();
    lose = Lost{ItemCommitMoment::After, false};
    SaveWithQuantity("4");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("cannot be told whether the item was stored"), std::string::npos) << dialogs.lastText();
    EXPECT_TRUE(Quotation().AddingItem);
    EXPECT_TRUE(Hr().isVisible());
    UseSettings(db_->settings());
    dialogs.clear();
    SaveWithQuantity(nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("The item had been stored, as item 3."), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(Counter(), " 3 / 3");
    EXPECT_EQ(StoredAt(3).Qty, 4);

    // An edit whose commit reached the server: stored, said so, the manager shows the new values.
    dialogs.clear();
    EditAndCost();
    dialogs.clear();
    lose = Lost{ItemCommitMoment::After, true};
    SaveWithQuantity("7");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("The item has been stored."), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(StoredAt(3).Qty, 7);
    EXPECT_TRUE(Manager()->isVisible());
    EXPECT_EQ(Manager()->lblQty->text(), "7");
    SetItemCommitHook({});
}

// The connection cut for real, through a proxy between the program and the server, as OK
// commits the item: a commit that is slow on the server and whose answer is lost is told as
// stored, once; a commit never sent while another program stores an equal item is told as not
// stored, and OK then stores ours under the next number.
class ItemWindowsOnAServer : public ItemWindows {};

TEST_P(ItemWindowsOnAServer, ThroughACutConnectionTheUserIsToldWhatBecameOfTheItem) {
    ProxiedServer server(db_->settings());
    UseSettings(server.proxied);
    bool armed = false;

    AddAndCost();
    dialogs.clear();
    {
        SlowItemCommits slow(server.direct);
        armed = true;
        SetItemCommitHook([&](ItemCommitMoment moment, DbConnection&) {
            if (moment != ItemCommitMoment::Before || !armed) return;
            armed = false;
            server.proxy.cutAfterNextRequest();
        });
        SaveWithQuantity("2");
        EXPECT_TRUE(slow.released()) << "the lookup did not wait for the commit";
    }
    SetItemCommitHook({});
    ASSERT_NO_FATAL_FAILURE(ExpectToldStoredOnceAsItemOne());
    EXPECT_EQ(Counter(), " 1 / 1");
    EXPECT_FALSE(Quotation().AddingItem);

    AddAndCost();
    dialogs.clear();
    armed = true;
    SetItemCommitHook([&](ItemCommitMoment moment, DbConnection& c) {
        if (moment != ItemCommitMoment::Before || !armed) return;
        armed = false;
        // The selection as this write stored it, read back in its own transaction.
        QSqlQuery q = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE uniquekey = ? AND Item = 2")
                                    .arg(Item::RowColumns(QString()), c.table(QStringLiteral("Item"))));
        c.exec(q, {kKey});
        ASSERT_TRUE(q.next());
        const ItemValues same = Item::FromRow(RowReader{c, q}, 0).values();
        q.finish();
        server.proxy.cutNow();
        // Another program stores the same selection; it gets the number ours had taken.
        UseSettings(server.direct);
        Item other;
        other.setValues(same);
        EXPECT_EQ(other.Add(0, true, false, {kKey, kNumber}), 2);
        UseSettings(server.proxied);
    });
    SaveWithQuantity("3");
    SetItemCommitHook({});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("The item has not been stored. The selection is as it was; press OK to store it."),
              std::string::npos)
        << dialogs.lastText();
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(Quotation().AddingItem);
    EXPECT_TRUE(Hr().isVisible());
    dialogs.clear();
    SaveWithQuantity(nullptr);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(Counter(), " 3 / 3");
    EXPECT_EQ(StoredAt(3).Qty, 3);
    UseSettings(server.direct);
}

TEST_P(ItemWindows, TheViewWindowShowsTheStoredValues) {
    ItemValues v;
    v.SupplyAirVol = 2.25;
    v.SupplyHeight = 994;
    v.SupplyWidth = 1200;
    v.ExtractAirVol = 2.1;
    v.ExtractHeight = 956;
    v.ExtractWidth = 1100;
    v.FinMaterial = "Copper";
    v.Fintype = "Ripple";
    v.HeatRecovered = 41.7;
    v.Efficiency = 55.5;
    v.SupplyOnDB = -5;
    v.SupplyOnWB = -5.8;
    v.ExtractOnDB = 22;
    v.SupplyOffDB = 9.25;
    v.SupplyOffWB = 4.5;
    v.NoRows = 6;
    v.FPI = 12;
    v.SupplyPressDrop = 88;
    v.ExtractPressDrop = 119.25;
    v.Code = "HP-6R-12-26";
    v.CasingMaterial = "Galvanised";
    v.DrainpanType = "None";
    v.OptStainlessDP = true;
    v.Size = "1244x1250x290";
    v.Weight = 187;
    v.ExWorksPriceUK = 2000000000;
    v.Qty = 3;
    StoreDirectly(v);
    ItemValues w = v;
    w.DrainpanType = "Sloping Drainpan";
    w.OptHorizontal = true;
    w.OptEliminators = true;
    StoreDirectly(w);
    ItemValues g = v;
    g.DrainpanType = "none";   // not the word "None" as stored: a drain pan of that name
    g.OptStainlessDP = false;
    StoreDirectly(g);
    StoreDirectly(v);
    Item().SaveMark("AHU-2", 4, QuoteKeys{kKey, kNumber});
    Main::StartUp();

    const struct {
        int position;
        const char* title;
        std::vector<std::pair<int, const char*>> pairs;
    } cases[] = {
        {4, "Item Number: 4 Reference: AHU-2",
         {{1, "2.25"}, {2, "994"}, {3, "1200"}, {4, "2.1"}, {5, "956"}, {6, "1100"}, {7, "Copper"}, {8, "Ripple"},
          {9, "41.7"}, {10, "55.5"}, {11, "-5"}, {12, "-5.8"}, {13, "22"}, {14, "9.25"}, {15, "4.5"}, {16, "6"},
          {17, "12"}, {18, "88"}, {19, "119.25"}, {20, "HP-6R-12-26"}, {21, "Galvanised"}, {22, "No Drainpan"},
          {23, "n/a"}, {24, "No"}, {25, "Vertical"}, {26, "1244x1250x290"}, {27, "187"}, {28, "2000000000"},
          {29, "3"}, {30, "6000000000"}}},
        {2, "Item Number: 2 Reference: ",
         {{22, "Sloping Drainpan"}, {23, "Stainless Steel"}, {24, "Yes"}, {25, "Horizontal"}}},
        {3, "Item Number: 3 Reference: ", {{22, "none"}, {23, "Galvanised"}}},
    };
    for (const auto& c : cases) {
        Manager()->ItemScroll->setValue(c.position);
        int views = 0;
        onView = [&](ViewItem* view) {
            ++views;
            EXPECT_EQ(view->windowTitle().toStdString(), c.title);
            for (const auto& [pair, text] : c.pairs) EXPECT_EQ(view->B[pair]->text().toStdString(), text) << pair;
            EXPECT_EQ(view->A[30]->text().toStdString(), "Total Ex-works Price (\u00a3):");
            EXPECT_EQ(view->SSTab1->count(), 3);
            view->Command3->click();
        };
        Manager()->Command3->click();
        EXPECT_EQ(views, 1);
        EXPECT_EQ(Quotation().ItemScrollPosition, c.position);
        EXPECT_FALSE(FormInstance<ViewItem>::isLoaded());
    }
}

// Long values are shown whole: a coil code of 24 or 25 characters, the longest fin material.
TEST_P(ItemWindows, TheViewWindowShowsLongValuesWhole) {
    const char* codes[] = {"HP-V-10R-12FPI-VCAL-2400", "HP-V-10R-12FPI-VCAL-2400X", "HP-H-16R-12FPI-BGAL-1800W"};
    for (const char* code : codes) {
        ItemValues v;
        v.Code = QString::fromLatin1(code);
        v.FinMaterial = QStringLiteral("Blygold Coated Aluminium");
        v.Size = QStringLiteral("2450 x 1850 x 400");
        StoreDirectly(v);
    }
    Main::StartUp();
    for (int position = 1; position <= 3; ++position) {
        const char* code = codes[position - 1];
        SCOPED_TRACE(code);
        Manager()->ItemScroll->setValue(position);
        int views = 0;
        onView = [&](ViewItem* view) {
            ++views;
            view->show();
            for (int tab = 0; tab < 2; ++tab) {
                view->SSTab1->setCurrentIndex(tab);
                QCoreApplication::processEvents();
                for (int k = tab * 15 + 1; k <= tab * 15 + 15; ++k) {
                    const QLabel* b = view->B[k];
                    EXPECT_GE(b->width(), b->sizeHint().width()) << k << " " << b->text().toStdString();
                    EXPECT_GE(b->contentsRect().width(), b->fontMetrics().horizontalAdvance(b->text())) << k;
                }
            }
            EXPECT_EQ(view->B[20]->text().toStdString(), code);
            view->Command3->click();
        };
        Manager()->Command3->click();
        EXPECT_EQ(views, 1);
    }
}

// The list holds every deleted item the database returns, in order; Add restores the one picked,
// and with none picked restores nothing; either way the window goes and the manager is rebuilt.
TEST_P(ItemWindows, DeletedItemsAreListedAndRestored) {
    ItemValues v;
    v.Qty = 1;
    for (int k = 1; k <= 5; ++k) StoreDirectly(v);
    for (const char* n : {"2", "4"}) Item().DeleteItem(QString(n), QuoteKeys{kKey, kNumber});
    Main::StartUp();
    EXPECT_EQ(Counter(), " 3 / 3");
    const auto deleted = [this] {
        return SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item} WHERE ItemDeleted = 1")).toInt();
    };

    // Add with nothing picked.
    Manager()->ItemScroll->setValue(1);
    bool gone = false;
    onDeleted = [&](DeletedItem* d) {
        d->CmdAddDeletedItem->click();
        gone = !FormInstance<DeletedItem>::isLoaded();
    };
    Manager()->CmdRestore->click();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(deleted(), 2);
    EXPECT_EQ(Manager()->lblItemNumber->text(), "5");   // rebuilt: the last live item again
    EXPECT_EQ(Counter(), " 3 / 3");

    std::vector<std::string> listed;
    onDeleted = [&](DeletedItem* d) {
        listed.clear();
        for (int r = 0; r < d->DeletedItems->count(); ++r) listed.push_back(d->DeletedItems->item(r)->text().toStdString());
        d->DeletedItems->setCurrentRow(1);
        d->CmdAddDeletedItem->click();
    };
    Manager()->CmdRestore->click();
    EXPECT_EQ(listed, (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(Manager()->lblItemNumber->text(), "5");
    EXPECT_EQ(Counter(), " 4 / 4");
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT ItemDeleted FROM {qbkvanta.Item} WHERE Item = 4")).toInt(), 0);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT ItemDeleted FROM {qbkvanta.Item} WHERE Item = 2")).toInt(), 1);

    // Close: nothing restored; the next opening reads afresh.
    onDeleted = [&](DeletedItem* d) {
        listed.assign(1, d->DeletedItems->item(0)->text().toStdString());
        d->CmdClose->click();
    };
    Manager()->CmdRestore->click();
    EXPECT_EQ(listed, std::vector<std::string>{"2"});
    EXPECT_FALSE(FormInstance<DeletedItem>::isLoaded());
    EXPECT_EQ(Counter(), " 4 / 4");
}

TEST_P(ItemWindows, MoreThanAHundredDeletedItemsAreAllListed) {
    ItemValues v;
    for (int k = 1; k <= 110; ++k) StoreDirectly(v);
    // Items 1 and 2 stay live, which leaves 110 - 2 = 108 deleted ones.
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Item} SET ItemDeleted = 1 WHERE Item > 2"));
    Main::StartUp();
    int rows = 0;
    std::string last;
    onDeleted = [&](DeletedItem* d) {
        rows = d->DeletedItems->count();
        last = d->DeletedItems->item(rows - 1)->text().toStdString();
        d->CmdClose->click();
    };
    Manager()->CmdRestore->click();
    EXPECT_EQ(rows, 108);
    // Also checks that the list is in numeric order: sorted as text, "99" would come last.
    EXPECT_EQ(last, "110");
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemWindows, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);
// A connection to cut is a server's.
INSTANTIATE_TEST_SUITE_P(Backends, ItemWindowsOnAServer, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

// The quantity, view and deleted-items windows as the user sees them, for a look.
class ItemWindowShots : public ItemWindows {
protected:
    static void Save(QWidget* w, const QString& name) {
        // Creates missing parent folders too and does no harm if the folder exists.
        QDir().mkpath(QBK_SCREENSHOT_DIR);
        // Lets pending layout and paint events take effect before the window is grabbed.
        QCoreApplication::processEvents();
        const QString path = QDir(QBK_SCREENSHOT_DIR).filePath(name);
        ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    }
};

TEST_P(ItemWindowShots, Screenshots) {
    AddThroughWindows(kCases[1]);
    Item().SaveMark("AHU-2", 1, QuoteKeys{kKey, kNumber});
    Main::StartUp();
    onView = [](ViewItem* view) {
        view->show();
        for (int tab = 0; tab < view->SSTab1->count(); ++tab) {
            view->SSTab1->setCurrentIndex(tab);
            Save(view, QStringLiteral("ViewItem-tab%1.png").arg(tab + 1));
        }
        view->Command3->click();
    };
    Manager()->Command3->click();
    EXPECT_EQ(viewShown, 1);

    ItemValues v;
    for (int k = 1; k <= 6; ++k) StoreDirectly(v);
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Item} SET ItemDeleted = 1 WHERE Item IN (2, 3, 5, 7)"));
    Main::StartUp();
    onDeleted = [](DeletedItem* d) {
        d->show();
        d->DeletedItems->setCurrentRow(1);
        Save(d, "DeletedItem.png");
        d->CmdClose->click();
    };
    Manager()->CmdRestore->click();
    EXPECT_EQ(deletedShown, 1);

    Manager()->ItemScroll->setValue(1);
    EditAndCost();
    onQty = [](Qty* q) {
        q->show();
        Save(q, "Qty.png");
        q->hide();
    };
    qtyShown = 0;
    Costing()->Save->click();
    EXPECT_EQ(qtyShown, 1);
}

// A suite of its own: it inherits the fixture and its helpers, but the ItemWindows tests are not
// run again under this name.
INSTANTIATE_TEST_SUITE_P(SQLite, ItemWindowShots, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
