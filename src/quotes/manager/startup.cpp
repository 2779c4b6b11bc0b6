#include "quotes/manager/startup.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSignalBlocker>

#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/windows/lock.h"
#include "quotes/data/Customer.h"
#include "quotes/data/db_error.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/data/quote_reference.h"
#include "quotes/data/start_mode.h"
#include "quotes/documents/quotation_document.h"
#include "quotes/documents/sales_contacts.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/links.h"
#include "quotes/manager/quote_context.h"
#include "selection/frmSplashHR.h"
#include "selection/hooks.h"
#include "state/app_state.h"

namespace qbk {

frmStartup::frmStartup() { setObjectName(QStringLiteral("frmStartup")); }

void frmStartup::Form_Load() { Main::StartUp(); }

}  // namespace qbk

namespace qbk::Main {

ManagerLinks& Links() {
    static ManagerLinks links;
    return links;
}

Quote& CurrentQuote() {
    auto& q = Quotation().CurrentQuote;
    if (!q) q = std::make_unique<Quote>();
    return *q;
}

namespace {

QString Plain(double v) { return QString::fromStdString(PlainNumber(v)); }

void HideStartupWindow() {
    if (FormInstance<frmStartup>::isLoaded()) FormInstance<frmStartup>::get()->hide();
}

void RunStandalone() {
    Quotation().CurrentQuote.reset();
    costing::SetCostingUnlocked(false);
    HideStartupWindow();
    ShowSplash();
}

// What the manager shows of the quotation, read before any field of it changes.
struct QuotationRead {
    bool found = false;
    int32_t itemCount = 0;
    int32_t live = 0;
    double total = 0;
    Item last;
    Customer customers;
};

void ReadItems(Quote& quote, const QuoteContext& ctx, QuotationRead& r) {
    r.live = quote.TotalQuoteItems();
    r.total = quote.TotalItemPrice();
    if (r.live > 0) r.last.SearchItem(r.live, ctx.QuoteUniqueKey);
}

// Everything the manager shows is read before anything is written: an opening that fails on the
// way (a login that may not read the CRM's companies) stores nothing, not even a new quotation's
// row.
void ReadQuotation(Quote& quote, const QuoteContext& ctx, QuotationRead& r) {
    r.found = quote.LoadQuotation();
    if (r.found) ReadItems(quote, ctx, r);
    r.customers.GetCustomer(ctx.CurrentQuotationNumber, ctx.QuoteUniqueKey);
    if (!r.found) {
        r.found = quote.CreateQuotation();   // true: another user created it a moment ago
        if (r.found) ReadItems(quote, ctx, r);
    }
    r.itemCount = quote.NumberOfItems();
    // A quotation without live items keeps no freight, installation or discount.
    if (r.found && r.live == 0 && (quote.Freight() != 0 || quote.Installation() != 0 || quote.Discount() != 0))
        quote.ClearMoneyFields();
}

}  // namespace

void StartUp() {
    QuoteContext& ctx = Quotation();
    const bool first = !ctx.ModeDecided;
    if (first) {
        // The mode is the one the program was started in; a refresh never asks again.
        Quote& quote = CurrentQuote();
        ctx.StandaloneMode =
            DecideStandalone(quote, AppDialogs(), quote_document::SalesContactsProblems(*InstallSettings()));
        ctx.ModeDecided = true;
        ctx.QuoteUniqueKey = quote.uniquekey();
        ctx.CurrentQuotationNumber = quote.QuoteNumber();
        ctx.QuoteProjectDetail = quote.ProjectDetail();
        ctx.QuoteDateRaised = quote.DateQuoteRasied();
    }
    if (ctx.StandaloneMode) {
        RunStandalone();
        return;
    }
    costing::SetCostingUnlocked(true);

    Quote& quote = CurrentQuote();
    QuotationRead r;
    try {
        ReadQuotation(quote, ctx, r);
    } catch (const DbError& e) {
        if (first) {
            AppDialogs().message(("The quotation could not be opened.\n\n" + e.text() + "\n\nQBK VANTA will run stand-alone.")
                                     .toStdString(),
                                 kAppTitle, MsgIcon::Exclamation);
            ctx.StandaloneMode = true;
            RunStandalone();
            return;
        }
        AppDialogs().message(e.text().toStdString(), "", MsgIcon::Critical);
        // The manager as it was; never no window at all.
        QuoteManager* m = FormInstance<QuoteManager>::get();
        if (!m->isVisible()) m->show();
        ctx.EditingItem = false;
        ctx.AddingItem = false;
        return;
    }

    ctx.QuoteFound = r.found;
    ctx.ItemCount = r.itemCount;
    QuoteManager* m = FormInstance<QuoteManager>::get();
    if (r.found) {
        m->QuoteNote->setPlainText(quote.QuoteNote());
        m->Text3->setText(quote.DeliveryWeek());
        m->text7->setText(QString::number(quote.Discount()));
        m->Text4->setText(Plain(quote.Installation()));
        m->Text5->setText(Plain(quote.Freight()));
        m->Text1->setText(quote.DeliveryAddress());
        m->lblExWorksPrice->setCaption(Plain(r.total));

        // The panel shows the last live item.
        m->ShowItems(r.live, r.live, r.last);
    } else {
        ResetItemPanel();
    }

    HideStartupWindow();
    m->TxtProjectRef->setText(ctx.QuoteProjectDetail);
    m->txtQuotationNumber->setText(QuoteReference(ctx.CurrentQuotationNumber, quote.DateRaised(), ctx.QuoteDateRaised));
    m->txtDate->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    m->show();

    m->SSTab1->setCurrentIndex(0);
    LoadCustomers(r.customers);

    ctx.EditingItem = false;
    ctx.AddingItem = false;
}

void ResetItemPanel() {
    QuoteManager* m = FormInstance<QuoteManager>::get();
    m->ItemScroll->setMinimum(0);
    m->ItemScroll->setMaximum(0);
    m->ItemScroll->setValue(0);
    m->QuoteDetails[5]->setText(QStringLiteral(" %1 / %2").arg(m->ItemScroll->value()).arg(m->ItemScroll->maximum()));
    for (QLabel* l : {m->lblItemNumber, m->txtGrossMargin, m->lblExWorkPriceItem, m->lblQty, m->lblTotalPrice})
        l->setText(QString());
    m->lblExWorksPrice->setCaption(QString());
    m->Label6->setCaption(QString());
    for (QLineEdit* box : {m->Text4, m->Text5, m->Text6, m->text7}) box->setText(QStringLiteral("0"));
    m->Label14->setText(QString());
    for (QLineEdit* box : {m->text7, m->Text4, m->Text5}) box->setEnabled(false);
    m->Text2->setText(QString());
    m->Text2->setEnabled(false);
}

void LoadCustomers(const Customer& customers) {
    QuoteManager* m = FormInstance<QuoteManager>::get();
    auto& accounts = Quotation().CustomerAccounts;
    accounts = customers.GetAccount();
    const int n = customers.GetCustomerCount();
    {
        const QSignalBlocker a(m->ComCustomers), b(m->ComContacts);
        m->ComCustomers->clear();
        m->ComContacts->clear();
        for (int i = 0; i < n; ++i) {
            m->ComCustomers->addItem(customers.GetCustomers()[i]);
            m->ComContacts->addItem(customers.GetContact()[i]);
        }
        m->ComCustomers->setCurrentIndex(n > 0 ? 0 : -1);
        m->ComContacts->setCurrentIndex(-1);
    }
    if (n > 0) m->ComCustomers_Click();
}

void ConfirmQuit() {
    if (!AppDialogs().confirm("Are You Sure You Want To Quit ?", "", MsgIcon::Question)) return;
    // An installed endProgram hook replaces the normal exit; without one the Qt event loop is told
    // to end with code 0.
    if (Hooks().endProgram)
        Hooks().endProgram();
    else
        QCoreApplication::exit(0);
}

// Does nothing when the manager is not loaded, rather than asking FormInstance for one.
void ClickDelete() {
    if (FormInstance<QuoteManager>::isLoaded()) FormInstance<QuoteManager>::get()->ClickDelete();
}

}  // namespace qbk::Main
