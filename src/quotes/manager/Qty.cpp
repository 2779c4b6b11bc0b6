#include "quotes/manager/Qty.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <variant>

#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/numtext_qt.h"
#include "common/qt/qt_dialogs.h"
#include "costing/costing_state.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/ui_support.h"
#include "costing/windows/payback_windows.h"
#include "quotes/data/db_error.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/selection_record.h"
#include "quotes/manager/startup.h"
#include "selection/frmHR.h"
#include "state/app_state.h"

namespace qbk {

Qty::Qty() {
    setObjectName("Qty");
    setWindowTitle("Quantity");
    setModal(true);
    Label1 = new QLabel("Please enter quantity of item required:", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Qty", this);
    Label2->setObjectName("Label2");
    txtQty = new QLineEdit("1", this);
    txtQty->setObjectName("txtQty");
    txtQty->setAlignment(Qt::AlignCenter);
    txtQty->setFixedWidth(80);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    // As the default button, OK also answers Enter pressed in the quantity field.
    Command1->setDefault(true);
    Command1->setMinimumWidth(90);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Label2);
    row->addWidget(txtQty);
    row->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // expandedTo takes the larger value in each dimension: the width is at least 300 pixels, while
    // the height stays what the layout asks for.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    connect(Command1, &QPushButton::clicked, this, &Qty::Qty_Command1_Click);
}

void Qty::Qty_Command1_Click() {
    using costing::frmHRCosting;
    QuoteContext& ctx = Quotation();
    Dialogs& dialogs = AppDialogs();
    frmHRCosting* costingWindow = FormInstance<frmHRCosting>::isLoaded() ? FormInstance<frmHRCosting>::get() : nullptr;

    Main::SelectionSources sources;
    sources.main = &MainWindow();
    sources.costing = costingWindow;
    sources.binLocation = payback_ui::BinLocationText();
    sources.quantity = txtQty->text().toStdString();
    auto record = Main::ReadSelectionRecord(sources, UserNumberFormat());
    if (auto* refusal = std::get_if<Main::RecordRefusal>(&record)) {
        dialogs.message(refusal->text, refusal->title, MsgIcon::Information);
        if (refusal->source == Main::Source::Quantity) {
            txtQty->setFocus(Qt::OtherFocusReason);
            txtQty->selectAll();
        } else if (refusal->source == Main::Source::Costing && costingWindow) {
            costingWindow->setFocus(refusal->control);
        } else if (refusal->source == Main::Source::Main) {
            MainWindow().setFocus(refusal->control);
        }
        return;
    }

    // A costing that did not run, or was refused, for the inputs as they stand has no price.
    const bool costed = costingWindow && costing::Costing().Cost.CostingDone &&
                        !costingWindow->txtExWorksPriceSterling->text().trimmed().isEmpty();
    if (!costed && !dialogs.confirm("The costing is not complete. Store the item without its price?",
                                    "Costing Not Complete", MsgIcon::Question))
        return;

    const ItemValues& values = std::get<ItemValues>(record);
    const QuoteKeys keys{ctx.QuoteUniqueKey, ctx.CurrentQuotationNumber};
    auto stored = StoreItem(values, keys);
    if (!stored) return;

    // The new item and the quotation's count of items were stored together.
    if (ctx.AddingItem && stored->number > 0) ctx.ItemCount = stored->number;
    ctx.AddingItem = false;
    ctx.EditingItem = false;

    FormInstance<Qty>::unload();
    costing::HRMisc::UnloadCostingWindow();
    MainWindow().hide();
    Main::StartUp();
    // Told once the manager shows the quotation as it now is.
    if (!stored->told.isEmpty()) dialogs.message(stored->told.toStdString(), kAppTitle, MsgIcon::Information);
}

namespace {

// "The item has been stored, as item 3." / "The item had been stored." (an edit keeps its number)
QString StoredText(const char* has, bool added, int32_t number) {
    const QString text = QStringLiteral("The item %1 been stored").arg(QLatin1String(has));
    return added ? text + QStringLiteral(", as item %1.").arg(number) : text + u'.';
}

}  // namespace

std::optional<Qty::Stored> Qty::StoreItem(const ItemValues& values, const QuoteKeys& keys) {
    QuoteContext& ctx = Quotation();
    Dialogs& dialogs = AppDialogs();
    const bool adding = ctx.AddingItem;
    const QString lost = QStringLiteral("The connection to the database was lost as the item was stored.");
    auto unsure = [&](const QString& cause, const ItemWrite& write, const ItemValues& what) {
        ctx.UnsureStored = QuoteContext::UnsureStore{write, what};
        dialogs.message((lost + "\n\n" + cause +
                         "\n\nThe database could not be asked, or could not yet say, so it cannot be told whether "
                         "the item was stored. The selection is as it was: press OK again once the database can be "
                         "reached; the item is then looked for first and stored only if it is not there.")
                            .toStdString(),
                        kAppTitle, MsgIcon::Exclamation);
        return std::nullopt;
    };

    // An earlier OK of this item that could not be told: the database is asked first.
    if (ctx.UnsureStored) {
        const QuoteContext::UnsureStore earlier = *ctx.UnsureStored;
        const ItemWrite& write = earlier.write;
        const bool same = write.added == adding && (adding || write.number == ctx.CurrentItemNumber);
        if (same && (ctx.AddingItem || ctx.EditingItem)) {
            try {
                if (Item::Lookup(write, earlier.values, keys) == StoreOutcome::Stored) {
                    ctx.UnsureStored.reset();
                    return Stored{write.number, StoredText("had", adding, write.number)};
                }
            } catch (const DbError& e) {
                return unsure(e.text(), write, earlier.values);
            }
        }
        ctx.UnsureStored.reset();
    }

    Item item;
    item.setValues(values);
    try {
        return Stored{item.Add(ctx.CurrentItemNumber, ctx.AddingItem, ctx.EditingItem, keys), QString()};
    } catch (const ItemCommitLost& e) {
        switch (e.outcome()) {
            case StoreOutcome::Stored:
                return Stored{e.number(), lost + "\n\n" + e.text() + "\n\nThe database was asked again. " +
                                              StoredText("has", adding, e.number())};
            case StoreOutcome::NotStored:
                dialogs.message((lost + "\n\n" + e.text() +
                                 "\n\nThe database was asked again. The item has not been stored. The selection is "
                                 "as it was; press OK to store it.")
                                    .toStdString(),
                                kAppTitle, MsgIcon::Exclamation);
                return std::nullopt;
            case StoreOutcome::Unknown:
                return unsure(e.lookupFailure().isEmpty() ? e.text() : e.text() + "\n\n" + e.lookupFailure(), e.write(),
                              values);
        }
        return std::nullopt;
    } catch (const DbError& e) {
        dialogs.message(("The item could not be stored.\n\n" + e.text() +
                         "\n\nNothing has been stored; the selection is as it was.")
                            .toStdString(),
                        kAppTitle, MsgIcon::Exclamation);
        return std::nullopt;
    }
}

namespace Main {

void ShowQuantityWindow() {
    Qty* q = FormInstance<Qty>::get();
    // The owner is set before the modal run starts; with no costing window loaded, the quantity
    // window opens without this owner.
    if (FormInstance<costing::frmHRCosting>::isLoaded())
        costing::SetOwnerWindow(q, FormInstance<costing::frmHRCosting>::get());
    RunModal(q);
}

}  // namespace Main
}  // namespace qbk
