// The quotation manager window: its item panel and buttons, the header fields written as they
// change, the totals chain, the discount range, the customer panel and closing the window.
#include <QCloseEvent>
#include <functional>
#include <QTabBar>
#include <QTest>

#include "costing/costing_state.h"
#include "manager_fixture.h"
#include "quotes/data/QuoteHandler.h"
#include "quotes/data/quote_totals.h"
#include "quotes/documents/quotation_document.h"
#include "quotes/manager/QuotationType.h"
#include "quotes/manager/quote_context.h"

namespace qbk::test {
namespace {

class QuoteManagerTest : public ManagerTest {
protected:
    // The windows the manager's buttons call, as they are called: "edit N" (the panel position),
    // "view", "deleted" and "document".
    std::vector<std::string> calls;
    void RecordWindowCalls() {
        Main::Links().editItem = [this](int p) { calls.push_back("edit " + std::to_string(p)); };
        Main::Links().showViewItem = [this] { calls.push_back("view"); };
        Main::Links().showDeletedItem = [this] { calls.push_back("deleted"); };
        Main::Links().showQuotationType = [this] { calls.push_back("document"); };
    }
};

TEST_P(QuoteManagerTest, ButtonsThatNeedAnItemRefuseOnAnEmptyPanel) {
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    // Each row pairs a button with the exact message it gives when the panel has no item.
    struct Case {
        QPushButton* button;
        const char* text;
        const char* title;
    } cases[] = {
        {m->CmdDelete, "There is no item to delete", "Can Not Delete"},
        {m->CmdEdit, "There is no item to edit", "No Items"},
        {m->Command3, "No item to view", "No Items"},
        {m->CmdRestore, "No items have been deleted", kAppTitle},
    };
    // The counting links replace the real windows, so a button that failed to stop after its
    // message would show up in the sum checked below.
    int edits = 0, views = 0;
    Main::Links().editItem = [&](int) { ++edits; };
    Main::Links().showViewItem = [&] { ++views; };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one belongs to this click alone.
        dialogs.clear();
        c.button->click();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.text;
        EXPECT_EQ(dialogs.shown[0].text, c.text);
        EXPECT_EQ(dialogs.shown[0].title, c.title);
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
        EXPECT_FALSE(dialogs.shown[0].question);
    }
    EXPECT_EQ(edits + views, 0);
    // Clearing the mark of no item stores nothing and raises nothing.
    m->Command1->click();
    // The one message still held is that of the last case in the loop, so the count shows that
    // this click added none.
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_P(QuoteManagerTest, DeletingTheShownItemShowsTheSamePositionOfWhatIsLeft) {
    AddItems({{.code = QStringLiteral("A")}, {.code = QStringLiteral("B")}, {.code = QStringLiteral("C")}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    // The manager starts on the last item, so this moves from position 3 back to 2.
    m->ItemScroll->setValue(2);
    EXPECT_EQ(m->txtCoilCode->text(), "B");
    // The answers are given to the questions in turn. False is No, which must leave both the row
    // and the panel as they were.
    dialogs.answers = {false};
    m->CmdDelete->click();
    EXPECT_EQ(dialogs.shown.back().text, "Are You Sure You Want to Delete Item 2 ?");
    EXPECT_EQ(dialogs.shown.back().title, "Delete Item");
    EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Question);
    EXPECT_EQ(ItemColumn(2, "ItemDeleted").toInt(), 0);
    EXPECT_EQ(m->txtCoilCode->text(), "B");

    dialogs.answers = {true};
    m->CmdDelete->click();
    // Deleting sets a flag and keeps the row, which is why the item can still be read here by its
    // number.
    EXPECT_EQ(ItemColumn(2, "ItemDeleted").toInt(), 1);
    // The refresh shows the last live item; position 2 of what is left is item 3.
    EXPECT_EQ(m->QuoteDetails[5]->text(), " 2 / 2");
    // Two numberings meet here. The label shows the item's stored number, which is 3, while the
    // counter shows its place among the live items, which is 2 of 2.
    EXPECT_EQ(m->lblItemNumber->text(), "3");
    m->ItemScroll->setValue(1);
    EXPECT_EQ(m->lblItemNumber->text(), "1");
    EXPECT_EQ(m->QuoteDetails[5]->text(), " 1 / 2");
    // Position 3000 is the refresh trigger: it shows position 1.
    m->ItemScroll->setValue(2);
    // The maximum has to be raised first, because a value beyond it would be cut back to it and
    // the trigger position would not be reached.
    m->ItemScroll->setMaximum(3000);
    m->ItemScroll->setValue(3000);
    EXPECT_EQ(m->ItemScroll->value(), 1);
    EXPECT_EQ(m->lblItemNumber->text(), "1");
}

TEST_P(QuoteManagerTest, ThePanelWritesEachValueOfTheItem) {
    // The drainpan is trimmed and put in capitals, and " / STAINLESS STEEL" is added when the item
    // is stainless. A drainpan of "none", in capitals or not, stays plain NONE even when
    // stainless. The eliminators depend on their own flag alone.
    struct Case {
        StoredItem item;
        const char* drainpan;
        const char* eliminators;
    } cases[] = {
        {{.drainpan = QStringLiteral("None"), .stainless = true}, "NONE", "NONE"},
        {{.drainpan = QStringLiteral("none"), .stainless = false, .eliminators = true}, "NONE", "ELIMINATORS"},
        {{.drainpan = QStringLiteral(" Sloping Drainpan "), .stainless = true}, "SLOPING DRAINPAN / STAINLESS STEEL", "NONE"},
        {{.drainpan = QStringLiteral("Standard Drainpan")}, "STANDARD DRAINPAN", "NONE"},
    };
    std::vector<StoredItem> items;
    for (const Case& c : cases) items.push_back(c.item);
    // Only the first item gets these values, as the checks after the loop go back to position 1.
    items[0].qty = 3;
    items[0].price = 1234;
    items[0].mark = QStringLiteral("  AHU 1 ");
    AddItems(items);
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    // The items were added in the order of the cases, so position p, counted from 1, belongs to
    // cases[p - 1].
    for (int p = 1; p <= 4; ++p) {
        m->ItemScroll->setValue(p);
        EXPECT_EQ(m->lblDrainpan->text(), cases[p - 1].drainpan) << p;
        EXPECT_EQ(m->txtEliminators->text(), cases[p - 1].eliminators) << p;
    }
    m->ItemScroll->setValue(1);
    EXPECT_EQ(m->lblItemNumber->text(), "1");
    EXPECT_EQ(m->lblExWorkPriceItem->text(), "1234");
    EXPECT_EQ(m->lblQty->text(), "3");
    // Price times quantity: 1234 x 3 = 3702.
    EXPECT_EQ(m->lblTotalPrice->text(), "3702");
    EXPECT_EQ(m->txtGrossMargin->text(), "30");
    // The test doesn't set the code, sizes or materials checked from here on. They are what
    // AddItems stores for fields left at their defaults.
    EXPECT_EQ(m->txtCoilCode->text(), "HP-1");
    EXPECT_EQ(m->lblOverallSize->text(), "1100 x 1200 x 400");
    EXPECT_EQ(m->lblFins->text(), "ALUMINIUM / LOUVRE");
    EXPECT_EQ(m->lblSheetMetal->text(), "GALVANISED");
    EXPECT_EQ(m->Label23->text(), "12MM RIFLED");
    EXPECT_EQ(m->Text2->text(), "AHU 1");
    // "Clear" stores an empty mark for the item shown.
    m->Command1->click();
    EXPECT_EQ(ItemColumn(1, "Mark").toString(), "");
    // Typing raises a change for each key, so the mark is stored several times on the way. What
    // counts is the last state, trimmed to "Roof".
    QTest::keyClicks(m->Text2, "  Roof ");
    EXPECT_EQ(ItemColumn(1, "Mark").toString(), "Roof");
    // The second item has to stay empty: a mark is written to the item shown and not to the whole
    // quotation.
    EXPECT_EQ(ItemColumn(2, "Mark").toString(), "");
}

TEST_P(QuoteManagerTest, EachHeaderFieldIsStoredAsItChanges) {
    AddItems({{}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    m->Text3->clear();
    QTest::keyClicks(m->Text3, " 6-8 ");
    EXPECT_EQ(Column("DeliveryWeek").toString(), " 6-8 ");   // as typed
    // The note is trimmed before it is stored, unlike the delivery week above, which keeps its
    // spaces.
    m->QuoteNote->setPlainText("  Prices valid 30 days.  ");
    EXPECT_EQ(Column("QuoteNote").toString(), "Prices valid 30 days.");
    // The boxes are read up to the first character that can't belong to the number: "40 pounds"
    // gives 40, "1,000" stops at the comma and gives 1, and an empty box gives 0. The discount is
    // also rounded to a whole number with halves going to the even one, so 12.5 becomes 12 and
    // 13.5 becomes 14.
    struct Case {
        QLineEdit* box;
        const char* text;
        const char* column;
        double stored;
    } cases[] = {
        {m->Text5, "12.5", "Freight", 12.5},       {m->Text5, "40 pounds", "Freight", 40},
        {m->Text5, "", "Freight", 0},              {m->Text4, "1,000", "Installation", 1},
        {m->Text4, "99.75", "Installation", 99.75}, {m->text7, "12.5", "Discount", 12},
        {m->text7, "13.5", "Discount", 14},        {m->text7, "0", "Discount", 0},
        {m->text7, "100", "Discount", 100},
    };
    for (const Case& c : cases) {
        // Setting the text is enough to have it stored, as the write follows the change and
        // doesn't wait for the focus to leave the box.
        c.box->setText(c.text);
        EXPECT_EQ(Column(c.column).toDouble(), c.stored) << c.column << " " << c.text;
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    // The delivery address and the customs duty are shown only.
    EXPECT_TRUE(m->Text1->isReadOnly());
    EXPECT_TRUE(m->Text6->isReadOnly());
}

TEST_P(QuoteManagerTest, TheTotalsChainRoundsHalvesToEven) {
    AddItems({{.qty = 1, .price = 85}});
    // These are put in the row before the start, so the window loads them and works out its first
    // totals from them.
    SetColumn("Freight", 4);
    SetColumn("Installation", 10);
    SetColumn("Discount", 10);
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lblExWorksPrice->text(), "85");
    // The net is rounded before it goes on, while the duty is added unrounded. At 10% the net of
    // 76.5 becomes 76, the duty is (4 + 76) x 0.07 = 5.6, and 76 + 4 + 10 + 5.6 = 95.6 is shown as
    // 96.
    struct Case {
        const char* discount;
        const char* net;
        const char* duty;
        const char* total;
    } cases[] = {
        {"10", "76", "6", "96"},   // 76.5 to 76; duty 5.6; 95.6
        {"0", "85", "6", "105"},   // duty 6.23
        {"100", "0", "0", "14"},   // duty 0.28 of the freight alone
        {"10", "76", "6", "96"},
    };
    for (const Case& c : cases) {
        // The first case repeats the stored discount, so the box doesn't change and the totals
        // from loading are checked. The last returns to 10 after 100, which shows that the net is
        // worked out from the ex works price and not from the previous net.
        m->text7->setText(c.discount);
        EXPECT_EQ(m->Label6->text(), c.net) << c.discount;
        EXPECT_EQ(m->Text6->text(), c.duty) << c.discount;
        EXPECT_EQ(m->Label14->text(), c.total) << c.discount;
    }
    // Freight and installation recompute the duty and the total.
    m->Text5->setText("14");   // duty (14 + 76) x 0.07 = 6.3
    EXPECT_EQ(m->Text6->text(), "6");
    // 76 + 14 + 10 + 6.3 = 106.3, shown as 106. Without the installation it is 96.3, shown as 96.
    EXPECT_EQ(m->Label14->text(), "106");
    m->Text4->setText("0");
    EXPECT_EQ(m->Label14->text(), "96");
}

// The manager's boxes and the document's totals rows are one rule: what the manager shows for the
// values typed is what the document prints for the values stored.
TEST_P(QuoteManagerTest, TheManagerAndTheDocumentWorkOutTheSameTotals) {
    AddItems({{.qty = 2, .price = 423}, {.qty = 1, .price = 1000}});   // ex-works 1846
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->lblExWorksPrice->text(), "1846");
    struct Case {
        const char* discount;
        const char* freight;
        const char* installation;
        int32_t stored;   // the discount as stored
        double net, duty, total;
    } cases[] = {
        {"0", "12.34", "56.78", 0, 1846, 130.0838, 2045},     // 2045.2038
        {"10", "99.99", "0.01", 10, 1661, 123.2693, 1884},    // 1661.4; 1884.2693
        {"12.5", "0.5", "10.25", 12, 1624, 113.715, 1748},    // stored as 12: 1624.48; 1748.465
        {"100", "250.75", "99.5", 100, 0, 17.5525, 368},      // the duty on the freight alone; 367.8025
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        m->text7->setText(QString::fromLatin1(c.discount));
        m->Text5->setText(QString::fromLatin1(c.freight));
        m->Text4->setText(QString::fromLatin1(c.installation));
        EXPECT_EQ(m->Label6->text(), QString::number(c.net));
        EXPECT_EQ(m->Text6->text(), QString::number(std::nearbyint(c.duty)));
        EXPECT_EQ(m->Label14->text(), QString::number(c.total));

        const quote_document::QuotationInput in = Main::QuotationDocumentInput();
        EXPECT_EQ(in.Discount, c.stored);
        const quote_document::QuotationTotals printed =
            quote_document::ComputeTotals(Item::LiveItems(kKey), in.Discount, in.Freight, in.Installation);
        const QuoteTotals rule = TotalsOf(1846, c.stored, in.Freight, in.Installation);
        for (const QuoteTotals& t : {static_cast<const QuoteTotals&>(printed), rule}) {
            EXPECT_EQ(t.ExWorks, 1846);
            EXPECT_EQ(t.Net, c.net);
            EXPECT_NEAR(t.CustomsDuty, c.duty, 1e-9);
            EXPECT_EQ(t.Total, c.total);
        }
        EXPECT_EQ(printed.TotalQuantity, 3);
        EXPECT_EQ(printed.DiscountAmount, 1846 - c.net);
    }
}

TEST_P(QuoteManagerTest, ADiscountOutsideNoughtToAHundredIsNeitherStoredNorPriced) {
    AddItems({{.qty = 1, .price = 85}});
    SetColumn("Discount", 10);
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    for (const char* text : {"150", "-1", "100.6", "99999", "1e9"}) {
        dialogs.clear();
        m->text7->setText(text);
        EXPECT_EQ(Column("Discount").toInt(), 10) << text;
        EXPECT_EQ(m->Label6->text(), "") << text;   // no price, rather than a net of 0
        EXPECT_EQ(m->Label14->text(), "") << text;
        EXPECT_TRUE(dialogs.shown.empty()) << text;
        EXPECT_FALSE(m->text7_Validate()) << text;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Discount must be between 0 to 100");
        EXPECT_EQ(dialogs.shown[0].title, "Invalid Entry");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Critical);
    }
    for (const char* text : {"0", "100", "100.5"}) {
        m->text7->setText(text);
        EXPECT_TRUE(m->text7_Validate()) << text;
    }
    // Leaving the box with a discount out of range brings the focus back to it.
    m->activateWindow();
    QApplication::setActiveWindow(m);
    m->text7->setFocus();
    m->text7->setText("150");
    dialogs.clear();
    m->Text5->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Discount must be between 0 to 100");
    EXPECT_TRUE(m->text7->hasFocus());
    // Stored out of range by someone else: shown, refused, never a net of 0.
    SetColumn("Discount", 150);
    Quotation().AddingItem = true;
    Main::StartUp();
    EXPECT_EQ(m->text7->text(), "150");
    EXPECT_EQ(m->Label6->text(), "");
    EXPECT_EQ(m->Label14->text(), "");
    EXPECT_EQ(Column("Discount").toInt(), 150);
    EXPECT_FALSE(m->text7_Validate());
}

// With a discount out of range in its box, a click on any button, the menu, the close box or
// another tab shows the discount's message alone and brings the focus back to the box; nothing else starts
// and the stored discount stays what it was.
TEST_P(QuoteManagerTest, NoButtonActsWhileTheDiscountBoxHoldsNoDiscount) {
    AddItems({{.mark = QStringLiteral("AHU 1")}, {}, {.deleted = true}});
    SetColumn("Discount", 10);
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    RecordWindowCalls();
    m->ItemScroll->setValue(1);
    m->activateWindow();
    QApplication::setActiveWindow(m);
    struct Case {
        const char* what;
        std::function<void()> press;
    } cases[] = {
        {"Add", [&] { QTest::mouseClick(m->CmdAddItem, Qt::LeftButton); }},
        {"Delete", [&] { QTest::mouseClick(m->CmdDelete, Qt::LeftButton); }},
        {"Edit", [&] { QTest::mouseClick(m->CmdEdit, Qt::LeftButton); }},
        {"Clear", [&] { QTest::mouseClick(m->Command1, Qt::LeftButton); }},
        {"View", [&] { QTest::mouseClick(m->Command3, Qt::LeftButton); }},
        {"Deleted", [&] { QTest::mouseClick(m->CmdRestore, Qt::LeftButton); }},
        {"Create Quote Document", [&] { m->mnuCreateQuoteDoc->trigger(); }},
        {"Close Program", [&] { m->MnuClose->trigger(); }},
        {"close box", [&] { m->close(); }},
        {"tab Quote Notes",
         [&] { QTest::mouseClick(m->SSTab1->tabBar(), Qt::LeftButton, {}, m->SSTab1->tabBar()->tabRect(2).center()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m->text7->setFocus(Qt::TabFocusReason);
        m->text7->selectAll();
        QTest::keyClicks(m->text7, "150");
        ASSERT_EQ(m->text7->text(), "150");
        dialogs.clear();
        dialogs.answers = {true, true};   // a question, were one asked, would go on
        c.press();
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.lastText();
        EXPECT_EQ(dialogs.shown[0].text, "Discount must be between 0 to 100");
        EXPECT_EQ(dialogs.shown[0].title, "Invalid Entry");
        EXPECT_FALSE(dialogs.shown[0].question);
        EXPECT_TRUE(m->text7->hasFocus());
        EXPECT_EQ(m->SSTab1->currentIndex(), 0);
        EXPECT_EQ(m->text7->text(), "150");
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(FormInstance<QuoteManager>::isLoaded());
        EXPECT_FALSE(Quotation().AddingItem);
        EXPECT_EQ(Column("Discount").toInt(), 10);
        EXPECT_EQ(ItemColumn(1, "ItemDeleted").toInt(), 0);
        EXPECT_EQ(m->Text2->text(), "AHU 1");
    }
    // A discount in range again: the buttons act as ever.
    m->text7->selectAll();
    QTest::keyClicks(m->text7, "20");
    dialogs.clear();
    dialogs.answers = {true};
    QTest::mouseClick(m->CmdEdit, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Are You Sure You Want to Edit Item 1 ?");
    EXPECT_EQ(calls, (std::vector<std::string>{"edit 1"}));
    EXPECT_EQ(Column("Discount").toInt(), 20);
}

// Two programs on one quotation: A adds an item and changes the discount and freight while B
// shows the quotation. At Create Quote Document B reads the quotation again and shows it, and
// the document is made from what B then shows, whatever A changes later.
TEST_P(QuoteManagerTest, TheDocumentIsMadeFromTheQuotationAsReadAgainAndShown) {
    AddItems({{.qty = 1, .price = 100}, {.qty = 1, .price = 100}, {.qty = 1, .price = 100}});
    SetColumn("Discount", 10);
    QuoteManager* b = Start();
    ASSERT_NE(b, nullptr);
    b->ItemScroll->setValue(2);
    EXPECT_EQ(b->QuoteDetails[5]->text(), " 2 / 3");
    EXPECT_EQ(b->text7->text(), "10");
    EXPECT_EQ(b->Label6->text(), "270");

    // Program A, a context of its own on the same database.
    {
        Quote a(crm, commandLine);
        ASSERT_FALSE(a.Standalone());
        ASSERT_TRUE(a.QuoteExists());
        Item added;
        added.Qty(1);
        added.ExWorksPriceUK(100);
        EXPECT_EQ(added.Add(0, true, false, a.keys()), 4);
        a.NumberOfItems(4);
        a.Discount(20);
        a.Freight(50);
    }

    std::optional<quote_document::QuotationInput> input;
    Main::Links().showQuotationType = [&] { input = Main::QuotationDocumentInput(); };
    dialogs.clear();
    b->mnuCreateQuoteDoc->trigger();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    ASSERT_TRUE(input);
    // What B shows: A's item and values, the same panel position, totals for them.
    EXPECT_EQ(b->QuoteDetails[5]->text(), " 2 / 4");
    EXPECT_EQ(b->lblItemNumber->text(), "2");
    EXPECT_EQ(b->lblExWorksPrice->text(), "400");
    EXPECT_EQ(b->text7->text(), "20");
    EXPECT_EQ(b->Text5->text(), "50");
    EXPECT_EQ(b->Text4->text(), "0");
    EXPECT_EQ(b->Label6->text(), "320");
    EXPECT_EQ(b->Text6->text(), "26");     // (50 + 320) x 0.07 = 25.9
    EXPECT_EQ(b->Label14->text(), "396");
    // B wrote nothing back.
    EXPECT_EQ(Column("Discount").toInt(), 20);
    EXPECT_EQ(Column("Freight").toDouble(), 50);
    EXPECT_EQ(Quotation().ItemCount, 4);

    // A changes the quotation again while B's document-type window is open: the document is
    // made from the state B shows.
    SetColumn("Discount", 30);
    const quote_document::QuotationInput in = Main::QuotationDocumentInput();
    ASSERT_TRUE(in.Items);
    ASSERT_EQ(in.Items->size(), 4u);
    EXPECT_EQ(in.Discount, 20);
    EXPECT_EQ(in.Freight, 50);
    EXPECT_EQ(in.ItemCount, 4);
    const auto totals = quote_document::ComputeTotals(*in.Items, in.Discount, in.Freight, in.Installation);
    EXPECT_EQ(totals.ExWorks, 400);
    EXPECT_EQ(totals.Net, 320);
    EXPECT_EQ(totals.Total, 396);

    // The quotation cannot be read: said so, and no document.
    input.reset();
    BreakTable("Item");
    dialogs.clear();
    b->mnuCreateQuoteDoc->trigger();
    EXPECT_FALSE(input);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("Reading quotation 7"), std::string::npos) << dialogs.lastText();
}

TEST_P(QuoteManagerTest, ALeftMoneyBoxShowsTheValueStored) {
    AddItems({{.qty = 1, .price = 85}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    m->activateWindow();
    QApplication::setActiveWindow(m);
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* column;
        double stored;
        const char* shown;
    } cases[] = {
        {m->Text5, "12abc", "Freight", 12, "12"},      {m->Text5, "", "Freight", 0, "0"},
        {m->Text5, " 7.50", "Freight", 7.5, "7.5"},    {m->Text4, "1,000", "Installation", 1, "1"},
        {m->Text4, "abc", "Installation", 0, "0"},     {m->text7, "12.5", "Discount", 12, "12"},
        {m->text7, "13.5 %", "Discount", 14, "14"},
    };
    for (const Case& c : cases) {
        c.box->setFocus(Qt::MouseFocusReason);
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Delete);
        QTest::keyClicks(c.box, c.typed);
        m->Text3->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(Column(c.column).toDouble(), c.stored) << c.typed;
        EXPECT_EQ(c.box->text().toStdString(), c.shown) << c.typed;
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    // The totals are those of the values shown: discount 14 of 85, freight 7.5, installation 0.
    EXPECT_EQ(m->Label6->text(), "73");
    EXPECT_EQ(m->Text6->text(), "6");
    EXPECT_EQ(m->Label14->text(), "86");
}

TEST_P(QuoteManagerTest, EnlargingTheWindowKeepsTheValueBoxesTheirHeight) {
    AddItems({{}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    const QList<QLabel*> values = m->findChildren<QLabel*>(QString(), Qt::FindChildrenRecursively);
    std::vector<std::pair<QLabel*, int>> shown;
    QCoreApplication::processEvents();
    for (QLabel* l : values)
        if (l->property("valueField").toBool() && l->isVisible()) shown.emplace_back(l, l->height());
    ASSERT_GE(shown.size(), 15u);
    m->resize(1600, 1400);
    QCoreApplication::processEvents();
    for (const auto& [label, height] : shown) {
        EXPECT_EQ(label->height(), height) << label->objectName().toStdString();
        EXPECT_LE(label->height(), 30) << label->objectName().toStdString();
    }
    // The buttons stay a row of buttons under the panel.
    EXPECT_LE(m->CmdAddItem->height(), 40);
}

TEST_P(QuoteManagerTest, AFailingDatabaseIsToldAndTheWindowStaysAsItWas) {
    AddItems({{.qty = 2, .price = 50}, {.qty = 1, .price = 10}});
    SetColumn("Freight", 4);
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    // Taken while the database still works, as the figure the window has to keep through the
    // failures.
    const QString total = m->Label14->text();
    // The tables are broken after the start, because the manager needs them to load.
    BreakTable("Quotation");
    BreakTable("Item");
    // Each case pairs something the user does with what must still hold afterwards. A box whose
    // write failed goes back to its earlier value, so the window doesn't show something the row
    // doesn't hold.
    struct Case {
        std::function<void()> act;
        std::function<bool()> unchanged;
    } cases[] = {
        {[&] { m->Text5->setText("9"); }, [&] { return m->Text5->text() == "4" && m->Label14->text() == total; }},
        {[&] { m->text7->setText("5"); }, [&] { return m->text7->text() == "0" && m->Label14->text() == total; }},
        {[&] { m->Text2->setText("x"); }, [&] { return m->Text2->text() == ""; }},
        {[&] {
             // The deletion is confirmed with Yes, as No would end it before it reached the
             // database.
             dialogs.answers = {true};
             m->CmdDelete->click();
         },
         [&] { return m->lblItemNumber->text() == "2" && m->QuoteDetails[5]->text() == " 2 / 2"; }},
        {[&] { m->ItemScroll->setValue(1); }, [&] { return m->lblItemNumber->text() == "2"; }},
        {[&] { m->CmdRestore->click(); }, [&] { return m->isVisible(); }},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        dialogs.clear();
        cases[k].act();
        ASSERT_FALSE(dialogs.shown.empty()) << k;
        // The last message is looked at, not the first, because the deletion asks its question
        // before it fails.
        EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Critical) << k;
        EXPECT_FALSE(dialogs.shown.back().text.empty()) << k;
        EXPECT_TRUE(cases[k].unchanged()) << k;
    }
    // None of the failures may end the program.
    EXPECT_EQ(ended, 0);
}

TEST_P(QuoteManagerTest, MoneyBeyondWhatANumberHoldsIsRefused) {
    AddItems({{}});
    SetColumn("Freight", 4);
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    // A number too small for a double reads 0, as everywhere.
    for (QLineEdit* box : {m->Text5, m->Text4}) {
        box->setText("1e-999");
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    }
    EXPECT_EQ(Column("Freight").toDouble(), 0);
    EXPECT_EQ(Column("Installation").toDouble(), 0);
    m->Text5->setText("4");
    m->Text5->setText(QString(400, u'9'));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The freight is out of range.");
    EXPECT_EQ(dialogs.shown[0].title, "Invalid Entry");
    EXPECT_EQ(m->Text5->text(), "4");
    EXPECT_EQ(Column("Freight").toDouble(), 4);
    // A discount of that size is no discount either.
    m->text7->setText(QString(400, u'9'));
    EXPECT_EQ(Column("Discount").toInt(), 0);
    EXPECT_EQ(m->Label6->text(), "");
}

TEST_P(QuoteManagerTest, AddHandsOverToTheSplashWithTheLockOpen) {
    AddItems({{}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    QString quantity;
    Main::Links().setQuantityText = [&](const QString& q) { quantity = q; };
    dialogs.answers = {false};
    m->CmdAddItem->click();
    EXPECT_EQ(dialogs.shown.back().text, "Are You Sure You Want to Add New Item");
    EXPECT_EQ(dialogs.shown.back().title, "Add New Item");
    EXPECT_TRUE(FormInstance<QuoteManager>::isLoaded());
    EXPECT_FALSE(Quotation().AddingItem);

    costing::Costing().CostingUnlocked = false;
    dialogs.answers = {true};
    m->CmdAddItem->click();
    EXPECT_FALSE(FormInstance<QuoteManager>::isLoaded());
    EXPECT_TRUE(Quotation().AddingItem);
    EXPECT_TRUE(costing::Costing().CostingUnlocked);
    ASSERT_TRUE(FormInstance<frmSplashHR>::isLoaded());
    EXPECT_TRUE(FormInstance<frmSplashHR>::get()->isVisible());
    EXPECT_EQ(quantity, "1");
}

TEST_P(QuoteManagerTest, EditViewAndDeletedCallTheirWindowsAfterTheirChecks) {
    AddItems({{}, {}, {.deleted = true}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    RecordWindowCalls();
    m->ItemScroll->setValue(1);
    dialogs.answers = {false, true};
    m->CmdEdit->click();
    m->CmdEdit->click();
    EXPECT_EQ(dialogs.shown.back().text, "Are You Sure You Want to Edit Item 1 ?");
    EXPECT_EQ(dialogs.shown.back().title, "Edit Item");
    EXPECT_EQ(Quotation().ItemScrollPosition, 1);
    m->Command3->click();
    m->CmdRestore->click();
    m->mnuCreateQuoteDoc->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"edit 1", "view", "deleted", "document"}));
}

TEST_P(QuoteManagerTest, ClosingAsksAndNoKeepsTheWindow) {
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    dialogs.answers = {false};
    // Closing from code goes through the same close event as the window's own button, so the
    // question is asked here too.
    m->close();
    EXPECT_EQ(dialogs.shown.back().text, "Are You Sure You Want To Quit ?");
    EXPECT_EQ(dialogs.shown.back().title, "");
    EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Question);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(ended, 0);
    dialogs.answers = {true};
    // The menu entry asks the same question. The fixture counts the ending instead of leaving the
    // program, which is why the window can be closed once more below.
    m->MnuClose->trigger();
    EXPECT_EQ(ended, 1);
    dialogs.answers = {true};
    m->close();
    EXPECT_EQ(ended, 2);
}

TEST_P(QuoteManagerTest, TheCustomerPanelShowsTheChosenCompanyAndItsOwnContact) {
    Company("A1", "Acme Ltd", "Ann Main", {"0100 1", "0100 2", "1 High St", QVariant(), "  ", "Leeds", QVariant(), "LS1 1AA"});
    Company("B2", "Bolt & Co", "Bob Main", {"0200 1", "0200 2", "Unit 5", "Dock Rd", QVariant(), "Hull", "Yorks", "HU1 2BB"});
    Company("C3", "Crane plc", QVariant(), {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    Person("R1", "B2", "Bea Slot", "0200 9", QVariant());
    Person("R2", "A1", "Bea Slot", "0100 9", "0100 8");
    Slots({{"A1", "Ann Main"}, {"ZZ", "Nobody"}, {"B2", "Bea Slot"}, {"C3", "Cy"}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->ComCustomers->count(), 3);
    ASSERT_EQ(m->ComContacts->count(), 3);
    EXPECT_EQ(m->ComCustomers->itemText(1), "Bolt & Co");
    EXPECT_EQ(Quotation().CustomerAccounts, (std::vector<QString>{"A1", "B2", "C3"}));
    auto address = [&] {
        QStringList lines;
        for (int i = 0; i < m->lstAddress->count(); ++i) lines << m->lstAddress->item(i)->text();
        return lines;
    };
    EXPECT_EQ(m->ComCustomers->currentIndex(), 0);
    EXPECT_EQ(m->ComContacts->currentText(), "Ann Main");
    EXPECT_EQ(address(), (QStringList{"1 High St", "Leeds", "LS1 1AA"}));
    EXPECT_EQ(m->txtTel->text(), "0100 1");
    EXPECT_EQ(m->txtFax->text(), "0100 2");

    // The second company with its own contact's telephone (and the company's fax, as it has none).
    m->ComCustomers->setCurrentIndex(1);
    m->ComCustomers_Click();
    EXPECT_EQ(m->ComContacts->currentText(), "Bea Slot");
    EXPECT_EQ(address(), (QStringList{"Unit 5", "Dock Rd", "Hull", "Yorks", "HU1 2BB"}));
    EXPECT_EQ(m->txtTel->text(), "0200 9");
    EXPECT_EQ(m->txtFax->text(), "0200 2");
    EXPECT_EQ(m->quoteHandler()->GetTelephone(), "0200 9");

    // A company gone from the CRM since the lists were made shows nothing of the one before.
    Sql(Catalog::goldmine, "DELETE FROM {goldmine.contact1} WHERE ACCOUNTNO = 'A1'");
    m->ComCustomers->setCurrentIndex(0);
    m->ComCustomers_Click();
    EXPECT_EQ(address(), QStringList{});
    EXPECT_EQ(m->txtTel->text(), "");
    EXPECT_EQ(m->txtFax->text(), "");
    EXPECT_EQ(m->ComContacts->currentText(), "Ann Main");
    m->ComCustomers->setCurrentIndex(2);
    m->ComCustomers_Click();
    EXPECT_EQ(address(), QStringList{});
    EXPECT_EQ(m->txtTel->text(), "");
    EXPECT_EQ(m->txtFax->text(), "");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
}

TEST_P(QuoteManagerTest, AQuoteOrderWithoutKnownCompaniesLeavesTheListsEmpty) {
    // The slot names an account for which no company was stored, so nothing is left to list.
    Slots({{"ZZ", "Nobody"}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ComCustomers->count(), 0);
    EXPECT_EQ(m->ComContacts->count(), 0);
    EXPECT_EQ(m->lstAddress->count(), 0);
    // Without a chosen company there is no handler, so whoever uses it has to allow for null.
    EXPECT_EQ(m->quoteHandler(), nullptr);
    EXPECT_EQ(m->SSTab1->currentIndex(), 0);
    // The second tab is disabled and the first stays current, so the user can't reach a panel with
    // no company in it.
    EXPECT_FALSE(m->SSTab1->isTabEnabled(1));
}

// These tests also run over ODBC, so each is run three times, once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, QuoteManagerTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

}  // namespace
}  // namespace qbk::test
