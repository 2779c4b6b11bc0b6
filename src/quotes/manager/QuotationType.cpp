#include "quotes/manager/QuotationType.h"

#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "quotes/data/Quote.h"
#include "quotes/data/db_error.h"
#include "quotes/manager/Progress.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/startup.h"
#include "state/app_state.h"

namespace qbk {

namespace {

const QColor kYellow(255, 255, 192);

void Yellow(QWidget* w) {
    // A child widget does not normally paint its own background, so without this the palette
    // colour set below would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kYellow);
    w->setPalette(pal);
}

// While the window opens, the contact is stored twice (the load chooses the first entry, then the
// opening chooses the stored one): a database that fails both times is told of once.
bool g_opening = false;
bool g_failureTold = false;

struct Opening {
    Opening() { g_opening = true, g_failureTold = false; }
    ~Opening() { g_opening = false; }
};

void StoreContact(const QString& name) {
    try {
        Main::CurrentQuote().Username(name);
    } catch (const DbError& e) {
        if (g_opening && g_failureTold) return;
        g_failureTold = true;
        AppDialogs().message(e.text().toStdString(), "", MsgIcon::Critical);
    }
}

}  // namespace

QuotationType::QuotationType() : contacts_(quote_document::SalesContacts()) {
    setObjectName(QStringLiteral("QuotationType"));
    setWindowTitle(QStringLiteral("Quotation Type"));
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 9));
    Yellow(this);

    Label1 = new QLabel(QStringLiteral("Please select appropriate quotation document:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    frame1 = new QGroupBox(QStringLiteral("Quotation type"), this);
    frame1->setObjectName(QStringLiteral("frame1"));
    Yellow(frame1);
    Option1 = new QRadioButton(QStringLiteral("United Kingdom"), frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Zovor, United Arab Emirates"), frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton* option : {Option1, Option2}) {
        // A button fills its background in the button colour; these two take the window's.
        option->setBackgroundRole(QPalette::Window);
        Yellow(option);
    }
    Label2 = new QLabel(QStringLiteral("Username:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setPlaceholderText(QString::fromLatin1(kNoContacts));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Decoration: a rectangle around the choice and one around the buttons.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    for (QFrame* s : {Shape1, Shape2}) {
        s->setFrameShape(QFrame::Box);
        s->setFrameShadow(QFrame::Plain);
        s->setLineWidth(1);
        Yellow(s);
    }

    auto* options = new QVBoxLayout(frame1);
    options->addWidget(Option1);
    options->addWidget(Option2);
    auto* contact = new QHBoxLayout;
    contact->addWidget(Label2);
    contact->addWidget(Combo1, 1);
    auto* choice = new QVBoxLayout(Shape1);
    choice->setContentsMargins(12, 10, 12, 12);
    choice->addWidget(Label1);
    choice->addWidget(frame1);
    choice->addLayout(contact);
    auto* buttons = new QHBoxLayout(Shape2);
    buttons->setContentsMargins(10, 8, 10, 8);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(Shape1);
    layout->addWidget(Shape2);
    Combo1->setMinimumWidth(220);

    {
        const QSignalBlocker block(Combo1);
        for (const auto& c : contacts_) Combo1->addItem(c.ListName);
        Combo1->setCurrentIndex(-1);
    }
    Option2->setChecked(true);

    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Command1, &QPushButton::clicked, this, &QuotationType::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QuotationType::Command2_Click);

    Form_Load();
}

void QuotationType::applyVisibility() {
    // The contact is used on the Zovor document, so its list and label are hidden for the United
    // Kingdom one.
    const bool show = !Option1->isChecked();
    Combo1->setVisible(show);
    Label2->setVisible(show);
}

void QuotationType::Form_Load() {
    applyVisibility();
    setListIndex(0);
}

void QuotationType::setListIndex(int index) {
    // With an empty contact list even index 0 is out of range, so nothing is selected and the
    // stored name is left alone.
    if (index < 0 || index >= Combo1->count()) return;
    {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(index);
    }
    // Selecting by code stores the contact exactly as a user's choice does.
    Combo1_Click();
}

void QuotationType::Combo1_Click() {
    if (Combo1->currentIndex() < 0) return;   // nothing chosen: nothing stored
    StoreContact(Combo1->currentText().trimmed());
}

void QuotationType::Option1_Click() {
    applyVisibility();
    // The list shows the stored contact again (the same entry); it stays stored for a later Zovor
    // document.
    const int k = Combo1->findText(Main::CurrentQuote().Username().trimmed(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored name that is not in the list gives -1, and the current selection then stays.
    if (k >= 0) setListIndex(k);
}

void QuotationType::Option2_Click() { applyVisibility(); }

void QuotationType::Command1_Click() {
    // The window must stay loaded: QuotationDocumentInput reads the option and contact from it.
    // Were it unloaded here, the input would fall back to the Zovor document with no contact name.
    hide();
    Main::GenerateQuotation();
}

void QuotationType::Command2_Click() { FormInstance<QuotationType>::unload(); }

// The title bar's close button takes the same path as Close, so the window is unloaded and not
// merely hidden.
void QuotationType::closeEvent(QCloseEvent* e) {
    e->accept();
    Command2_Click();
}

// Escape arrives here; QDialog's own reject would hide the window but leave it loaded.
void QuotationType::reject() { Command2_Click(); }

}  // namespace qbk

namespace qbk::Main {

void mnuCreateQuoteDoc() {
    const QString stored = CurrentQuote().Username();
    QuotationType* w = nullptr;
    {
        const Opening opening;
        w = FormInstance<QuotationType>::get();   // a first opening loads it
        w->setListIndex(quote_document::SalesContactIndex(w->contacts(), stored));
    }
    RunModal(w);
}

quote_document::QuotationInput QuotationDocumentInput() {
    const QuoteContext& ctx = Quotation();
    Quote& quote = CurrentQuote();
    quote_document::QuotationInput in;
    in.QuoteUniqueKey = ctx.QuoteUniqueKey;
    in.QuotationNumber = ctx.CurrentQuotationNumber;
    in.ItemCount = ctx.ItemCount;
    in.Raised = quote.DateRaised();
    in.DateRaised = ctx.QuoteDateRaised;
    in.Today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (FormInstance<QuoteManager>::isLoaded()) {
        const QuoteManager* m = FormInstance<QuoteManager>::get();
        in.Customer.ContactName = m->ComContacts->currentText();
        in.Customer.Telephone = m->txtTel->text();
        in.Customer.Fax = m->txtFax->text();
        in.Customer.CompanyName = m->ComCustomers->currentText();
        for (int k = 0; k < m->lstAddress->count(); ++k) in.Customer.Address << m->lstAddress->item(k)->text();
        in.Customer.ProjectRef = m->TxtProjectRef->text();
        in.Customer.DeliveryWeek = m->Text3->text();
        in.Items = m->documentItems();   // the items the manager shows, read with the values below
    }
    in.Discount = quote.Discount();
    in.Freight = quote.Freight();
    in.Installation = quote.Installation();
    if (FormInstance<QuotationType>::isLoaded()) {
        const QuotationType* w = FormInstance<QuotationType>::get();
        in.UnitedKingdom = w->Option1->isChecked();
        in.SalesContactName = w->Combo1->currentIndex() < 0 ? QString() : w->Combo1->currentText();
        in.Contacts = w->contacts();
    } else {
        in.Contacts = quote_document::SalesContacts();
    }
    return in;
}

void GenerateQuotation() {
    ProgressForm progress;
    quote_document::QuotationRun run;
    run.templateDir = QFile::encodeName(ProgramDir()).toStdString();
    // The run keeps a bare pointer, so progress must live until the call below returns.
    run.progress = &progress;
    quote_document::GenerateQuotation(QuotationDocumentInput(), run);
}

}  // namespace qbk::Main
