#include "quotes/manager/ViewItem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/qt_dialogs.h"
#include "quotes/data/db_error.h"
#include "quotes/manager/quote_context.h"
#include "state/app_state.h"

namespace qbk {

namespace {

// Entry k - 1 is the caption of pair k, and ItemDetailTexts returns its texts in the same order:
// "Code:" is entry 19 here, so it captions pair 20 and stands beside texts[19]. Inserting a
// caption shifts the later pairs and the ranges in the tab groups below.
constexpr const char* kCaptions[30] = {
    "Supply Air Volume (m\u00b3/s):",
    "Supply Face Height (mm):",
    "Supply Face Width (mm):",
    "Extract Air Volume (m\u00b3/s):",
    "Extract Face Height (mm):",
    "Extract Face Width (mm):",
    "Fin Material:",
    "Fin Type:",
    "Heat Recovered (kW):",
    "Effectiveness (%):",
    "Supply Air On DB (\u00b0C):",
    "Supply Air On WB (\u00b0C):",
    "Extract Air On DB (\u00b0C):",
    "Supply Air Off DB (\u00b0C):",
    "Supply Air Off WB (\u00b0C):",
    "Rows:",
    "FPI:",
    "Supply Pressure Drop:",
    "Extract Pressure Drop:",
    "Code:",
    "Casing Material:",
    "Drain Pan:",
    "Drain Pan Material:",
    "Eliminators:",
    "Orientation:",
    "Size:",
    "Weight:",
    "Ex-works Price (\u00a3):",
    "Qty:",
    "Total Ex-works Price (\u00a3):",
};

// The headings of each tab with the pairs under them.
struct Group {
    const char* heading;
    // Pair numbers with both ends included: 21 to 25 gives five rows.
    int first, last;
    int column;   // 0 left, 1 right
};
// Together the six groups of the two tabs cover pairs 1 to 30 once each. A label has one parent,
// so a pair listed twice would end up in the later box, and a pair left out would never reach the
// window.
constexpr Group kGeneralTab[] = {{"GENERAL", 1, 8, 0}, {"CAPACITY", 9, 10, 1}, {"CONDITIONS", 11, 15, 1}};
constexpr Group kHeatpipeTab[] = {{"HEATPIPE", 16, 20, 0}, {"DETAILS", 26, 30, 0}, {"OPTIONS", 21, 25, 1}};

QString Number(double v) { return QString::fromStdString(PlainNumber(v)); }
QString Whole(long long v) { return QString::number(v); }

}  // namespace

ViewItem::ViewItem() {
    setObjectName("ViewItem");
    setModal(true);
    setStyleSheet(
        "QGroupBox{font-weight:bold;border:1px solid rgb(160,168,178);border-radius:4px;margin-top:10px;}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:8px;padding:0px 3px;"
        "color:rgb(0,0,255);}"
        "QLabel[role=\"value\"]{background:#f4f4f4;border:1px solid #a8a8a8;border-radius:2px;padding:1px 4px;}");

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    for (int k = 1; k <= 30; ++k) {
        A[k] = new QLabel(QString::fromUtf8(kCaptions[k - 1]));
        A[k]->setObjectName(QStringLiteral("A%1").arg(k));
        B[k] = new QLabel;
        B[k]->setObjectName(QStringLiteral("B%1").arg(k));
        B[k]->setProperty("role", "value");
        B[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    const auto makeTab = [&](const char* title, const Group* groups, int count) {
        auto* page = new QWidget;
        auto* columns = new QHBoxLayout(page);
        columns->setContentsMargins(12, 12, 12, 12);
        columns->setSpacing(14);
        QVBoxLayout* col[2] = {new QVBoxLayout, new QVBoxLayout};
        for (int g = 0; g < count; ++g) {
            auto* box = new QGroupBox(groups[g].heading, page);
            box->setObjectName(QStringLiteral("frame%1").arg(groups[g].heading));
            auto* grid = new QGridLayout(box);
            grid->setColumnMinimumWidth(0, 190);
            // The value boxes are as wide as the widest value needs (a 25-character coil code), never
            // narrower than 175.
            grid->setColumnMinimumWidth(1, 175);
            grid->setColumnStretch(1, 1);
            for (int k = groups[g].first, row = 0; k <= groups[g].last; ++k, ++row) {
                A[k]->setParent(box);
                B[k]->setParent(box);
                grid->addWidget(A[k], row, 0);
                grid->addWidget(B[k], row, 1);
            }
            col[groups[g].column]->addWidget(box);
        }
        for (QVBoxLayout* c : col) {
            c->addStretch(1);
            columns->addLayout(c, 1);
        }
        SSTab1->addTab(page, title);
    };
    makeTab("Schematic / General", kGeneralTab, 3);
    makeTab("Heatpipe / Cooling Coil", kHeatpipeTab, 3);
    SSTab1->addTab(new QWidget, "Options");

    Command3 = new QPushButton("Close", this);
    Command3->setObjectName("Command3");
    Command3->setMinimumWidth(90);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(Command3, &QPushButton::clicked, this, &ViewItem::ViewItem_Command3_Click);
}

void ViewItem::fill(int16_t itemNumber, const QString& mark, const ItemValues& v) {
    // The mark goes in last, so a "%1" or "%2" typed in a mark is shown as it is and not taken for
    // a place to fill.
    setWindowTitle(QStringLiteral("Item Number: %1 Reference: %2").arg(itemNumber).arg(mark));
    const auto texts = Main::ItemDetailTexts(v);
    for (int k = 1; k <= 30; ++k) B[k]->setText(texts[k - 1]);
}

void ViewItem::ViewItem_Command3_Click() { FormInstance<ViewItem>::unload(); }

namespace Main {

std::array<QString, 30> ItemDetailTexts(const ItemValues& v) {
    // Compared as stored: no trimming, letter case matters.
    const bool noPan = v.DrainpanType == QLatin1String("None");
    // The stainless option counts only when there is a pan: "None" gives "No Drainpan" and "n/a"
    // even with OptStainlessDP set, while a stored "none" would be shown as it stands with a
    // material.
    const QString panMaterial =
        noPan ? QStringLiteral("n/a") : v.OptStainlessDP ? QStringLiteral("Stainless Steel") : QStringLiteral("Galvanised");
    // Quantity times price in 64 bits: no product of two stored whole numbers overflows.
    const long long total = static_cast<long long>(v.Qty) * v.ExWorksPriceUK;
    // The order is that of kCaptions. The last text is the 64-bit total: 50000 items at 50000 give
    // 2500000000, which a 32-bit product could not hold.
    return {
        Number(v.SupplyAirVol),
        Whole(v.SupplyHeight),
        Number(v.SupplyWidth),
        Number(v.ExtractAirVol),
        Number(v.ExtractHeight),
        Number(v.ExtractWidth),
        v.FinMaterial,
        v.Fintype,
        Number(v.HeatRecovered),
        Number(v.Efficiency),
        Number(v.SupplyOnDB),
        Number(v.SupplyOnWB),
        Number(v.ExtractOnDB),
        Number(v.SupplyOffDB),
        Number(v.SupplyOffWB),
        Whole(v.NoRows),
        Whole(v.FPI),
        Number(v.SupplyPressDrop),
        Number(v.ExtractPressDrop),
        v.Code,
        v.CasingMaterial,
        noPan ? QStringLiteral("No Drainpan") : v.DrainpanType,
        panMaterial,
        v.OptEliminators ? QStringLiteral("Yes") : QStringLiteral("No"),
        v.OptHorizontal ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"),
        v.Size,
        Whole(v.Weight),
        Whole(v.ExWorksPriceUK),
        Whole(v.Qty),
        Whole(total),
    };
}

bool ShowItemDetails(int32_t position) {
    Item item;
    try {
        if (!item.SearchItem(position, Quotation().QuoteUniqueKey)) {
            AppDialogs().message("No item to view", "No Items", MsgIcon::Information);
            return false;
        }
    } catch (const DbError& e) {
        AppDialogs().message(("The item could not be read.\n\n" + e.text()).toStdString(), kAppTitle,
                             MsgIcon::Exclamation);
        return false;
    }
    FormInstance<ViewItem>::get()->fill(item.ItemNumber(), item.Mark(), item.values());
    return true;
}

void ShowViewItem(int32_t scrollValue) {
    Quotation().ItemScrollPosition = scrollValue;
    FormInstance<ViewItem>::unload();
    if (!ShowItemDetails(Quotation().ItemScrollPosition)) {
        FormInstance<ViewItem>::unload();
        return;
    }
    RunModal(FormInstance<ViewItem>::get());
    FormInstance<ViewItem>::unload();
}

}  // namespace Main
}  // namespace qbk
