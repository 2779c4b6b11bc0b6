// Renders the quotation manager on a stored quotation to PNG files in the build folder, for a look:
// each tab, and the customer panel on the second company.
#include <QDir>
#include <QMenuBar>
#include <QPixmap>

#include "manager_fixture.h"

namespace qbk::test {
namespace {

// Draws the manager from one well-filled quotation and saves pictures of it to be judged by eye.
// The test stores two companies and three items, opens the manager through the fixture, then moves
// it from state to state and hands each one to save. A picture shows what the widgets hold at that
// moment, so each change has to come before its save. The checks cover only that the manager
// opened, the files were written and no message box appeared.
class ManagerScreenshot : public ManagerTest {
protected:
    void save(QWidget* w, const QString& name) {
        QDir().mkpath(QBK_SCREENSHOT_DIR);
        // Lets pending layout and paint events run first, so the picture shows the settled window.
        QCoreApplication::processEvents();
        const QString path = QDir(QBK_SCREENSHOT_DIR).filePath(name);
        ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    }
};

TEST_P(ManagerScreenshot, EachTabWithItemsShown) {
    Company("A1", "Acme Building Services Ltd", "Ann Walker",
            {"0113 496 0100", "0113 496 0101", "Unit 4, Canal Wharf", "Holbeck", QVariant(), "Leeds", "West Yorkshire", "LS11 5PQ"});
    Company("B2", "Bolt & Co Mechanical", "Bob Turner", {"01482 555 200", "01482 555 201", "12 Dock Road", QVariant(), QVariant(), "Hull", QVariant(), "HU1 2BB"});
    Slots({{"A1", "Ann Walker"}, {"B2", "Bob Turner"}});
    Sql(Catalog::QBKQuoteProg, "UPDATE {qbkquoteprog.quoteord} SET PROJECTDET = ? WHERE uniquekey = ?",
        {QStringLiteral("St Mary's Hospital - AHU 1 to 3"), kKey});
    AddItems({{.qty = 2, .price = 4250, .mark = QStringLiteral("AHU 1"), .code = QStringLiteral("HP-V-6R-10FPI-AL")},
              {.qty = 1, .price = 3980, .mark = QStringLiteral("AHU 2"), .code = QStringLiteral("HP-V-8R-12FPI-AL"),
               .drainpan = QStringLiteral("Sloping Drainpan"), .stainless = true, .eliminators = true},
              {.qty = 1, .price = 5120, .mark = QStringLiteral("AHU 3 (roof)"), .code = QStringLiteral("HP-H-6R-10FPI-CU"),
               .drainpan = QStringLiteral("Standard Drainpan"), .eliminators = true}});
    SetColumn("Discount", 10);
    SetColumn("Freight", 350);
    SetColumn("Installation", 1200);
    SetColumn("DeliveryWeek", QStringLiteral("6-8"));
    SetColumn("QuoteNote", QStringLiteral("Prices are valid for 30 days.\nUnits delivered to site on pallets; offloading by others."));
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    save(m, "QuoteManager-item-details.png");
    m->SSTab1->setCurrentIndex(2);
    save(m, "QuoteManager-quote-notes.png");
    m->SSTab1->setCurrentIndex(0);
    m->ItemScroll->setValue(2);
    m->ComCustomers->setCurrentIndex(1);
    // The handler is called by hand, so the customer panel follows the new index whether or not
    // setting it in code triggers the click.
    m->ComCustomers_Click();
    save(m, "QuoteManager-item-2-second-customer.png");
    m->menuBar()->show();
    // Unlike exec, popup returns at once, which leaves the menu open for the picture below.
    m->munFile->popup(m->mapToGlobal(QPoint(0, 20)));
    save(m->munFile, "QuoteManager-menu-file.png");
    m->munFile->hide();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
}

// One backend is enough: a second would write over the same file names.
INSTANTIATE_TEST_SUITE_P(Embedded, ManagerScreenshot, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
