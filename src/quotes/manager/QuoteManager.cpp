#include "quotes/manager/QuoteManager.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/dialogs.h"
#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/lock.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/db_error.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/data/QuoteHandler.h"
#include "quotes/documents/quotation_document.h"
#include "quotes/manager/links.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/startup.h"
#include "selection/frmSplashHR.h"
#include "selection/hr_misc.h"
#include "selection/images.h"
#include "state/app_state.h"

namespace qbk {

namespace {

QuoteContext& Ctx() { return Quotation(); }

QString Plain(double v) { return QString::fromStdString(PlainNumber(v)); }

// Text that does not start with a number gives 0, so a caller that must tell a real zero from
// unreadable text has to look at the text itself, as BoxValue does.
double ValueOf(const QString& text) { return LeadingNumber(text.toStdString()); }

// A box's value by the leading-number rule; nullopt when its number lies beyond a double's range.
std::optional<double> BoxValue(const QString& text) {
    const double v = LeadingNumberOf(text.toStdString()).value_or(0.0);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The discount in a box as the column holds it: a whole percent from 0 to 100 (halves to even).
std::optional<int16_t> ValidDiscount(const QString& text) {
    // An empty box counts as a discount of 0. Rounding comes before the range test, so 12.5
    // becomes 12, 13.5 becomes 14 and 100.5 is accepted as 100, while 100.6 rounds to 101 and is
    // refused.
    const auto v = BoxValue(text);
    if (!v) return std::nullopt;
    const auto d = WholeHalfEven<int16_t>(*v);
    if (!d || *d < 0 || *d > 100) return std::nullopt;
    return d;
}

// The common end of the catch blocks in this window: the handler shows the error text and then
// returns or restores its control, so the exception goes no further.
void ShowDbError(const DbError& e) { AppDialogs().message(e.text().toStdString(), "", MsgIcon::Critical); }

// The parent widget owns the label. The object name is optional.
QLabel* Caption(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The template lets the two price labels be made as CaptionLabel, which signals a change, while
// the other fields stay plain QLabel. L needs a constructor that takes the parent widget.
template <class L = QLabel>
L* Value(const char* name, QWidget* parent) {
    auto* l = new L(parent);
    l->setObjectName(QLatin1String(name));
    // The style sheet set in buildWindow selects labels by this property. It is set before the
    // label is first shown, so the style picks it up without being applied again.
    l->setProperty("valueField", true);
    l->setMinimumHeight(22);
    l->setMinimumWidth(90);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(76);
    return b;
}

}  // namespace

// Emits after the text is in place, so a slot that reads the label sees the new value. An equal
// text emits nothing, which is why callers that need the duty or total refreshed regardless call
// showDuty or showTotal themselves. Plain setText on such a label would skip the signal and leave
// the dependent figures stale.
void CaptionLabel::setCaption(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    emit captionChanged();
}

QuoteManager::QuoteManager() {
    setObjectName(QStringLiteral("QuoteManager"));
    setWindowTitle(QStringLiteral("VANTA Quotation & Order Management System v 1.1"));
    setWindowIcon(images::AppIcon());
    buildWindow();

    connect(ItemScroll, &QScrollBar::valueChanged, this, &QuoteManager::ItemScroll_Change);
    connect(CmdAddItem, &QPushButton::clicked, this, &QuoteManager::CmdAddItem_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &QuoteManager::CmdDelete_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &QuoteManager::CmdEdit_Click);
    connect(Command1, &QPushButton::clicked, this, &QuoteManager::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &QuoteManager::Command3_Click);
    connect(CmdRestore, &QPushButton::clicked, this, &QuoteManager::CmdRestore_Click);
    connect(MnuClose, &QAction::triggered, this, &QuoteManager::MnuClose_Click);
    connect(mnuCreateQuoteDoc, &QAction::triggered, this, &QuoteManager::mnuCreateQuoteDoc_Click);
    connect(QuoteNote, &QTextEdit::textChanged, this, &QuoteManager::QuoteNote_Change);
    connect(Text3, &QLineEdit::textChanged, this, &QuoteManager::Text3_Change);
    connect(Text2, &QLineEdit::textChanged, this, &QuoteManager::Text2_Change);
    connect(text7, &QLineEdit::textChanged, this, &QuoteManager::text7_Change);
    connect(Text4, &QLineEdit::textChanged, this, &QuoteManager::Text4_Change);
    connect(Text5, &QLineEdit::textChanged, this, &QuoteManager::Text5_Change);
    connect(Text6, &QLineEdit::textChanged, this, &QuoteManager::Text6_Change);
    connect(Label6, &CaptionLabel::captionChanged, this, &QuoteManager::Label6_Change);
    connect(lblExWorksPrice, &CaptionLabel::captionChanged, this, &QuoteManager::lblExWorksPrice_Change);
    connect(ComCustomers, &QComboBox::activated, this, &QuoteManager::ComCustomers_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &QuoteManager::SSTab1_Click);
    for (QLineEdit* box : {text7, Text4, Text5}) box->installEventFilter(this);

    Form_Load();
}

// Defined here, where QuoteHandler is a complete type, as the unique_ptr handler_ needs in order
// to delete it.
QuoteManager::~QuoteManager() = default;

void QuoteManager::buildWindow() {
    munFile = menuBar()->addMenu(QStringLiteral("File"));
    munFile->setObjectName(QStringLiteral("munFile"));
    mnuCreateQuoteDoc = munFile->addAction(QStringLiteral("Create Quote Document"));
    mnuCreateQuoteDoc->setObjectName(QStringLiteral("mnuCreateQuoteDoc"));
    munExit = menuBar()->addMenu(QStringLiteral("Exit"));
    munExit->setObjectName(QStringLiteral("munExit"));
    MnuClose = munExit->addAction(QStringLiteral("Close Program"));
    MnuClose->setObjectName(QStringLiteral("MnuClose"));

    // Shown values in white boxes like the text boxes; boxes that take no typing in grey.
    setStyleSheet(QStringLiteral("QLabel[valueField=\"true\"] { background: #f4f4f4; border: 1px solid #a8a8a8;"
                                 " border-radius: 2px; padding: 1px 4px; }"
                                 "QLineEdit[readOnly=\"true\"] { background: #f4f4f4; }"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(10, 8, 10, 10);
    outer->setSpacing(8);

    // ---- Customer Details and Quote Details side by side ----
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    outer->addLayout(top);

    frmCustomerDetails = new QGroupBox(QStringLiteral("Customer Details"), central);
    frmCustomerDetails->setObjectName(QStringLiteral("frmCustomerDetails"));
    auto* cg = new QGridLayout(frmCustomerDetails);
    cg->setHorizontalSpacing(8);
    cg->setVerticalSpacing(6);
    ComCustomers = new QComboBox(frmCustomerDetails);
    ComCustomers->setObjectName(QStringLiteral("ComCustomers"));
    ComContacts = new QComboBox(frmCustomerDetails);
    ComContacts->setObjectName(QStringLiteral("ComContacts"));
    for (QComboBox* c : {ComCustomers, ComContacts}) {
        c->setMinimumWidth(240);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    txtCompany = Box("txtCompany", frmCustomerDetails);
    txtContact = Box("txtContact", frmCustomerDetails);
    txtTel = Box("txtTel", frmCustomerDetails);
    txtFax = Box("txtFax", frmCustomerDetails);
    Text1 = Box("Text1", frmCustomerDetails);
    // The company and contact show in their lists; these two boxes are never filled.
    txtCompany->hide();
    txtContact->hide();
    // The delivery address is shown as stored; it is not kept from here.
    Text1->setReadOnly(true);
    lstAddress = new QListWidget(frmCustomerDetails);
    lstAddress->setObjectName(QStringLiteral("lstAddress"));
    lstAddress->setFixedHeight(lstAddress->fontMetrics().lineSpacing() * 6 + 8);
    lstAddress->setSelectionMode(QAbstractItemView::NoSelection);
    lstAddress->setFocusPolicy(Qt::NoFocus);
    cg->addWidget(Caption(QStringLiteral("Company"), frmCustomerDetails, "lblCompany"), 0, 0);
    cg->addWidget(ComCustomers, 0, 1);
    cg->addWidget(Caption(QStringLiteral("Tel"), frmCustomerDetails, "lblTel"), 0, 2);
    cg->addWidget(txtTel, 0, 3);
    cg->addWidget(Caption(QStringLiteral("Contact"), frmCustomerDetails, "lblContact"), 1, 0);
    cg->addWidget(ComContacts, 1, 1);
    cg->addWidget(Caption(QStringLiteral("Fax"), frmCustomerDetails, "lblFax"), 1, 2);
    cg->addWidget(txtFax, 1, 3);
    QLabel* address = Caption(QStringLiteral("Address"), frmCustomerDetails, "lblAddress");
    address->setAlignment(Qt::AlignRight | Qt::AlignTop);
    cg->addWidget(address, 2, 0);
    cg->addWidget(lstAddress, 2, 1, 2, 1);
    QLabel* delivery = Caption(QStringLiteral("Delivery Address (if different)"), frmCustomerDetails, "lblDeliveryAddress");
    delivery->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    cg->addWidget(delivery, 2, 2, 1, 2);
    cg->addWidget(Text1, 3, 2, 1, 2, Qt::AlignTop);
    cg->setColumnStretch(1, 3);
    cg->setColumnStretch(3, 2);
    top->addWidget(frmCustomerDetails, 3);

    Frame4 = new QGroupBox(QStringLiteral("Quote Details"), central);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* qg = new QGridLayout(Frame4);
    qg->setVerticalSpacing(6);
    txtQuotationNumber = Value("txtQuotationNumber", Frame4);
    TxtProjectRef = Value("TxtProjectRef", Frame4);
    TxtProjectRef->setWordWrap(true);
    txtDate = Value("txtDate", Frame4);
    qg->addWidget(Caption(QStringLiteral("Quote No."), Frame4, "lblQuoteNo"), 0, 0);
    qg->addWidget(txtQuotationNumber, 0, 1);
    qg->addWidget(Caption(QStringLiteral("Project Ref."), Frame4, "lblProjectRef"), 1, 0);
    qg->addWidget(TxtProjectRef, 1, 1);
    qg->addWidget(Caption(QStringLiteral("Date."), Frame4, "lblDate"), 2, 0);
    qg->addWidget(txtDate, 2, 1);
    qg->setRowStretch(3, 1);
    qg->setColumnStretch(1, 1);
    top->addWidget(Frame4, 2);

    // ---- the tabs ----
    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1, 1);

    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("tabItemDetails"));
    SSTab1->addTab(details, QStringLiteral("Item Details"));
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("tabViewItems"));
    SSTab1->addTab(view, QStringLiteral("View Items"));
    auto* notes = new QWidget;
    notes->setObjectName(QStringLiteral("tabQuoteNotes"));
    SSTab1->addTab(notes, QStringLiteral("Quote Notes"));

    auto* dl = new QHBoxLayout(details);
    dl->setContentsMargins(10, 10, 10, 10);
    dl->setSpacing(14);

    // The item panel.
    auto* itemFrame = new QGroupBox(details);
    itemFrame->setObjectName(QStringLiteral("frameItem"));
    auto* ig = new QGridLayout(itemFrame);
    ig->setHorizontalSpacing(8);
    ig->setVerticalSpacing(6);
    Label1 = Caption(QStringLiteral("      Item Number:"), itemFrame, "Label1");
    lblItemNumber = Value("lblItemNumber", itemFrame);
    QuoteDetails[5] = new QLabel(itemFrame);
    QuoteDetails[5]->setObjectName(QStringLiteral("QuoteDetails_5"));
    QuoteDetails[5]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label19 = Caption(QStringLiteral("HP Code:"), itemFrame, "Label19");
    txtCoilCode = Value("txtCoilCode", itemFrame);
    Label21 = Caption(QStringLiteral("Fins:"), itemFrame, "Label21");
    lblFins = Value("lblFins", itemFrame);
    Label17 = Caption(QStringLiteral("Tubes:"), itemFrame, "Label17");
    Label23 = Value("Label23", itemFrame);
    Label23->setText(QStringLiteral("12MM RIFLED"));
    Label22 = Caption(QStringLiteral("Overall size:"), itemFrame, "Label22");
    lblOverallSize = Value("lblOverallSize", itemFrame);
    Label35 = Caption(QStringLiteral("Sheet Metal:"), itemFrame, "Label35");
    lblSheetMetal = Value("lblSheetMetal", itemFrame);
    Label34 = Caption(QStringLiteral("Drainpan:"), itemFrame, "Label34");
    lblDrainpan = Value("lblDrainpan", itemFrame);
    lblEliminators = Caption(QStringLiteral("Eliminators:"), itemFrame, "lblEliminators");
    txtEliminators = Value("txtEliminators", itemFrame);
    Label38 = Caption(QStringLiteral("Gross Margin:"), itemFrame, "Label38");
    txtGrossMargin = Value("txtGrossMargin", itemFrame);
    Label7 = Caption(QStringLiteral("   Ex Works (£):"), itemFrame, "Label7");
    lblExWorkPriceItem = Value("lblExWorkPriceItem", itemFrame);
    Label20 = Caption(QStringLiteral("Qty:"), itemFrame, "Label20");
    lblQty = Value("lblQty", itemFrame);
    Label26 = Caption(QStringLiteral("Total Ex Works (£):"), itemFrame, "Label26");
    lblTotalPrice = Value("lblTotalPrice", itemFrame);
    Label25 = Caption(QStringLiteral("Mark:"), itemFrame, "Label25");
    Text2 = Box("Text2", itemFrame);
    Text2->setMaxLength(255);
    ItemScroll = new QScrollBar(Qt::Horizontal, itemFrame);
    ItemScroll->setObjectName(QStringLiteral("ItemScroll"));
    ItemScroll->setRange(0, 0);
    ItemScroll->setPageStep(1);
    ItemScroll->setSingleStep(1);
    ItemScroll->setMinimumHeight(20);

    ig->addWidget(Label1, 0, 0);
    ig->addWidget(lblItemNumber, 0, 1);
    ig->addWidget(QuoteDetails[5], 0, 2, 1, 2);
    ig->addWidget(Label19, 1, 0);
    ig->addWidget(txtCoilCode, 1, 1, 1, 3);
    ig->addWidget(Label21, 2, 0);
    ig->addWidget(lblFins, 2, 1);
    ig->addWidget(Label17, 2, 2);
    ig->addWidget(Label23, 2, 3);
    ig->addWidget(Label22, 3, 0);
    ig->addWidget(lblOverallSize, 3, 1);
    ig->addWidget(Label35, 3, 2);
    ig->addWidget(lblSheetMetal, 3, 3);
    ig->addWidget(Label34, 4, 0);
    ig->addWidget(lblDrainpan, 4, 1, 1, 3);
    ig->addWidget(lblEliminators, 5, 0);
    ig->addWidget(txtEliminators, 5, 1);
    ig->addWidget(Label7, 6, 0);
    ig->addWidget(lblExWorkPriceItem, 6, 1);
    ig->addWidget(Label20, 6, 2);
    ig->addWidget(lblQty, 6, 3);
    ig->addWidget(Label38, 7, 0);
    ig->addWidget(txtGrossMargin, 7, 1);
    ig->addWidget(Label26, 7, 2);
    ig->addWidget(lblTotalPrice, 7, 3);
    ig->addWidget(Label25, 8, 0);
    ig->addWidget(Text2, 8, 1, 1, 3);
    ig->addWidget(ItemScroll, 9, 0, 1, 4);
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    ig->setRowMinimumHeight(9, 30);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    CmdAddItem = Button("CmdAddItem", QStringLiteral("Add"), itemFrame);
    CmdDelete = Button("CmdDelete", QStringLiteral("Delete"), itemFrame);
    CmdEdit = Button("CmdEdit", QStringLiteral("Edit"), itemFrame);
    Command1 = Button("Command1", QStringLiteral("Clear"), itemFrame);
    Command3 = Button("Command3", QStringLiteral("View"), itemFrame);
    CmdRestore = Button("CmdRestore", QStringLiteral("Deleted"), itemFrame);
    for (QPushButton* b : {CmdAddItem, CmdDelete, CmdEdit, Command1, Command3, CmdRestore}) buttons->addWidget(b);
    ig->addLayout(buttons, 10, 0, 1, 4);
    // A larger window gives its height to the space under the buttons, not to the value boxes.
    ig->setRowStretch(11, 1);
    dl->addWidget(itemFrame, 3);

    // The quotation's money fields.
    auto* moneyFrame = new QGroupBox(details);
    moneyFrame->setObjectName(QStringLiteral("frameTotals"));
    auto* mg = new QGridLayout(moneyFrame);
    mg->setHorizontalSpacing(8);
    mg->setVerticalSpacing(6);
    Label2 = Caption(QStringLiteral("Ex Works (£):"), moneyFrame, "Label2");
    lblExWorksPrice = Value<CaptionLabel>("lblExWorksPrice", moneyFrame);
    Label8 = Caption(QStringLiteral("Discount (%):"), moneyFrame, "Label8");
    text7 = Box("text7", moneyFrame);
    Label5 = Caption(QStringLiteral("Net Ex Works(£):"), moneyFrame, "Label5");
    Label6 = Value<CaptionLabel>("Label6", moneyFrame);
    Label31 = Caption(QStringLiteral("Freight (£):"), moneyFrame, "Label31");
    Text5 = Box("Text5", moneyFrame);
    Label3 = Caption(QStringLiteral("Installation (£):"), moneyFrame, "Label3");
    Text4 = Box("Text4", moneyFrame);
    Label4 = Caption(QStringLiteral("Customs Duty (£):"), moneyFrame, "Label4");
    Text6 = Box("Text6", moneyFrame);
    // The duty is worked out from the freight and the net price; nothing typed here is kept.
    Text6->setReadOnly(true);
    Label13 = Caption(QStringLiteral("Total Price (£):"), moneyFrame, "Label13");
    Label14 = Value("Label14", moneyFrame);
    QFont bold = Label14->font();
    bold.setBold(true);
    Label14->setFont(bold);
    Label13->setFont(bold);
    const std::pair<QLabel*, QWidget*> rows[] = {{Label2, lblExWorksPrice}, {Label8, text7}, {Label5, Label6},
                                                 {Label31, Text5},          {Label3, Text4}, {Label4, Text6},
                                                 {Label13, Label14}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        mg->addWidget(caption, r, 0);
        mg->addWidget(field, r, 1);
        field->setMinimumWidth(110);
        if (auto* box = qobject_cast<QLineEdit*>(field)) box->setAlignment(Qt::AlignRight);
        if (auto* label = qobject_cast<QLabel*>(field)) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ++r;
    }
    mg->setRowStretch(r, 1);
    mg->setColumnStretch(1, 1);
    moneyFrame->setMaximumWidth(320);
    dl->addWidget(moneyFrame, 0);
    for (QLabel* l : {lblItemNumber, lblExWorkPriceItem, lblQty, txtGrossMargin, lblTotalPrice})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Quote Notes.
    auto* nl = new QGridLayout(notes);
    nl->setContentsMargins(10, 10, 10, 10);
    QuoteNote = new QTextEdit(notes);
    QuoteNote->setObjectName(QStringLiteral("QuoteNote"));
    QuoteNote->setAcceptRichText(false);
    lblDelivery = new QLabel(QStringLiteral("Delivery"), notes);
    lblDelivery->setObjectName(QStringLiteral("lblDelivery"));
    Text3 = Box("Text3", notes);
    Text3->setMaxLength(255);
    Text3->setMaximumWidth(80);
    lblWorkingWeeks = new QLabel(QStringLiteral("working weeks"), notes);
    lblWorkingWeeks->setObjectName(QStringLiteral("lblWorkingWeeks"));
    nl->addWidget(QuoteNote, 0, 0, 1, 4);
    nl->addWidget(lblDelivery, 1, 0);
    nl->addWidget(Text3, 1, 1);
    nl->addWidget(lblWorkingWeeks, 1, 2);
    nl->setColumnStretch(3, 1);

    resize(1000, 600);
}

// ---- load and unload ---------------------------------------------------------------------------

void QuoteManager::Form_Load() {
    // "View Items" holds nothing: its tab is shown but cannot be chosen.
    SSTab1->setTabEnabled(1, false);
}

void QuoteManager::closeEvent(QCloseEvent* e) {
    // The close box asks as "Close Program" does; No keeps the window.
    e->ignore();
    if (!FinishEntries()) return;
    Main::ConfirmQuit();
}

// ---- item panel --------------------------------------------------------------------------------

int16_t QuoteManager::ShownItemNumber() const {
    // The label itself is the record of which item is shown. An empty label, or a number that does
    // not fit int16_t, gives 0, which the handlers take as no item.
    return WholeHalfEven<int16_t>(ValueOf(lblItemNumber->text())).value_or(0);
}

void QuoteManager::ItemScroll_Change() {
    const int p = ItemScroll->value();
    // setValue(1) changes the value and so runs this handler again with p = 1, which loads the
    // item. The outer call must return here, or it would go on to search for an item at position
    // 3000.
    if (p == 3000) {
        // The refresh trigger of StartUp: shows position 1.
        ItemScroll->setValue(1);
        return;
    }
    Item item;
    try {
        // Looks the item up by its position in the quotation, not by its item number. The result
        // goes into a local Item, so a failed search leaves the panel as it was.
        item.SearchItem(p, Ctx().QuoteUniqueKey);
    } catch (const DbError& e) {
        ShowDbError(e);
        // The bar goes back to the item still shown.
        const QSignalBlocker block(ItemScroll);
        // The signal is blocked because setValue would otherwise start another search from inside
        // the error path, and could bring the same message up again. shownPosition_ is the last
        // position that ShowItem displayed.
        ItemScroll->setValue(shownPosition_);
        return;
    }
    QuoteDetails[5]->setText(QStringLiteral(" %1 / %2").arg(p).arg(ItemScroll->maximum()));
    ShowItem(item);
}

// Fills the panel from one loaded item. The order matters for the mark: the item number and
// shownMark_ must be in place before Text2 is set, because setting Text2 runs Text2_Change, which
// reads both.
void QuoteManager::ShowItem(const Item& item) {
    shownPosition_ = ItemScroll->value();
    auto upper = [](const QString& s) { return TrimBlanks(s).toUpper(); };
    lblItemNumber->setText(QString::number(item.ItemNumber()));
    // Keeps the shared context in step with the panel, so that code outside this window knows
    // which item is shown.
    Ctx().CurrentItemNumber = item.ItemNumber();
    lblExWorkPriceItem->setText(QString::number(item.ExWorksPriceUK()));
    lblOverallSize->setText(TrimBlanks(item.Size()));
    txtCoilCode->setText(TrimBlanks(item.Code()));
    lblFins->setText(upper(item.FinMaterial()) + QStringLiteral(" / ") + upper(item.Fintype()));
    lblSheetMetal->setText(upper(item.CasingMaterial()));
    // The stainless steel suffix is left out when there is no drainpan, even if the option is set.
    // For another type it is added: a type "Std" with the option gives "STD / STAINLESS STEEL".
    if (TrimBlanks(item.DrainpanType()) == QLatin1String("None"))
        lblDrainpan->setText(QStringLiteral("NONE"));
    else
        lblDrainpan->setText(upper(item.DrainpanType()) +
                             (item.OptStainlessDP() ? QStringLiteral(" / STAINLESS STEEL") : QString()));
    txtEliminators->setText(item.OptEliminators() ? QStringLiteral("ELIMINATORS") : QStringLiteral("NONE"));
    // Set before the box so that Text2_Change finds the mark unchanged and writes nothing. In the
    // other order, moving from an item marked "A" to one marked "B" would save "B" again on merely
    // being shown.
    shownMark_ = TrimBlanks(item.Mark());
    Text2->setText(shownMark_);
    // Needed as well as the handler's own update: when two items carry the same mark, setText
    // changes nothing and Text2_Change does not run.
    lastText2_ = Text2->text();
    lblQty->setText(QString::number(item.Qty()));
    txtGrossMargin->setText(QString::number(item.GrossMargin()));
    lblTotalPrice->setText(Plain(item.TotalItemPrice()));
}

// ---- buttons -----------------------------------------------------------------------------------

void QuoteManager::CmdAddItem_Click() {
    // As for the menu and the close box: no button acts while the discount box holds no discount.
    if (!FinishEntries()) return;
    if (!AppDialogs().confirm("Are You Sure You Want to Add New Item", "Add New Item", MsgIcon::Question)) return;
    costing::SetCostingUnlocked(true);
    Ctx().AddingItem = true;
    FormInstance<QuoteManager>::unload();
    HRMisc::UpdateStatusBar();
    HRMisc::ClearResults();
    ShowSplash();
    if (Main::Links().setQuantityText) Main::Links().setQuantityText(QStringLiteral("1"));
}

void QuoteManager::CmdDelete_Click() {
    if (!FinishEntries()) return;
    const int16_t n = ShownItemNumber();
    if (n == 0) {
        AppDialogs().message("There is no item to delete", "Can Not Delete", MsgIcon::Information);
        return;
    }
    if (!AppDialogs().confirm("Are You Sure You Want to Delete Item " + std::to_string(n) + " ?", "Delete Item",
                              MsgIcon::Question))
        return;
    try {
        Item().DeleteItem(n, {Ctx().QuoteUniqueKey, Ctx().CurrentQuotationNumber});
    } catch (const DbError& e) {
        ShowDbError(e);
        return;
    }
    Main::StartUp();
}

// Goes through the button, so a caller gets the same question and checks as the user does, and a
// disabled button does nothing.
void QuoteManager::ClickDelete() { CmdDelete->click(); }

void QuoteManager::CmdEdit_Click() {
    if (!FinishEntries()) return;
    const int16_t n = ShownItemNumber();
    if (n < 1) {
        AppDialogs().message("There is no item to edit", "No Items", MsgIcon::Information);
        return;
    }
    if (!AppDialogs().confirm("Are You Sure You Want to Edit Item " + std::to_string(n) + " ?", "Edit Item",
                              MsgIcon::Question))
        return;
    Ctx().ItemScrollPosition = ItemScroll->value();
    if (Main::Links().editItem) Main::Links().editItem(Ctx().ItemScrollPosition);
}

void QuoteManager::Command1_Click() {
    if (!FinishEntries()) return;
    Text2->setText(QString());
}

void QuoteManager::Command3_Click() {
    if (!FinishEntries()) return;
    if (ShownItemNumber() < 1) {
        AppDialogs().message("No item to view", "No Items", MsgIcon::Information);
        return;
    }
    if (Main::Links().showViewItem) Main::Links().showViewItem();
}

void QuoteManager::CmdRestore_Click() {
    if (!FinishEntries()) return;
    Quote& quote = Main::CurrentQuote();
    int32_t live = 0;
    try {
        live = quote.TotalQuoteItems();
    } catch (const DbError& e) {
        ShowDbError(e);
        return;
    }
    if (quote.NumberOfItems() > live) {
        if (Main::Links().showDeletedItem) Main::Links().showDeletedItem();
    } else {
        AppDialogs().message("No items have been deleted", kAppTitle, MsgIcon::Information);
    }
}

void QuoteManager::MnuClose_Click() {
    if (!FinishEntries()) return;
    Main::ConfirmQuit();
}

void QuoteManager::mnuCreateQuoteDoc_Click() {
    // The menu takes no focus: the entry in hand ends here, and no document is made while the
    // discount box holds no discount.
    if (!FinishEntries()) return;
    // Another program may have changed the quotation since it was shown: the document is made
    // from the quotation as the database holds it now, shown first.
    if (!ShowQuotationAsStored()) return;
    if (!ValidDiscount(text7->text())) {
        text7_Validate();
        return;
    }
    if (Main::Links().showQuotationType) Main::Links().showQuotationType();
}

bool QuoteManager::ShowQuotationAsStored() {
    Quote& quote = Main::CurrentQuote();
    QuotationState state;
    try {
        state = quote.ReadState();
    } catch (const DbError& e) {
        ShowDbError(e);
        return false;
    }
    Ctx().ItemCount = state.numberOfItems;
    const int n = static_cast<int>(state.items.size());
    // The quote keeps the values read: the boxes' handlers find nothing to write.
    text7->setText(QString::number(state.discount));
    Text4->setText(Plain(state.installation));
    Text5->setText(Plain(state.freight));
    lblExWorksPrice->setCaption(Plain(state.exWorks));
    lblExWorksPrice_Change();   // the totals for the values read, even when the ex-works total is the same
    const int p = std::clamp(ItemScroll->value(), n > 0 ? 1 : 0, n);
    ShowItems(n, p, p > 0 ? state.items[p - 1] : Item());
    documentItems_ = std::move(state.items);
    return true;
}

void QuoteManager::ShowItems(int count, int position, const Item& item) {
    const bool any = count > 0;
    for (QWidget* w : {static_cast<QWidget*>(text7), static_cast<QWidget*>(Text4), static_cast<QWidget*>(Text5),
                       static_cast<QWidget*>(Text2)})
        w->setEnabled(any);
    {
        // The panel shows `item`, refreshed even when the position stays.
        const QSignalBlocker block(ItemScroll);
        ItemScroll->setMinimum(any ? 1 : 0);
        ItemScroll->setMaximum(count);
        ItemScroll->setValue(position);
    }
    ShowItem(item);
    QuoteDetails[5]->setText(QStringLiteral(" %1 / %2").arg(ItemScroll->value()).arg(ItemScroll->maximum()));
}

// ---- header fields and totals ------------------------------------------------------------------

void QuoteManager::setQuietly(QLineEdit* box, const QString& text) {
    // Blocking the box's signals keeps its change handler from running, so putting an old text
    // back does not start another write. The blocker ends with the function.
    const QSignalBlocker block(box);
    box->setText(text);
}

// A null box means that there is nothing to put back and just the message is shown. previous
// should be the last text that was accepted, which the handlers keep in their lastText members.
void QuoteManager::writeFailed(const DbError& e, QLineEdit* box, const QString& previous) {
    ShowDbError(e);
    if (box) setQuietly(box, previous);
}

void QuoteManager::QuoteNote_Change() {
    // Compared without outer blanks, so typing a space at the end of a note costs no write. The
    // same test stops a write when code loads the stored note into the box.
    const QString note = TrimBlanks(QuoteNote->toPlainText());
    Quote& quote = Main::CurrentQuote();
    if (note == quote.QuoteNote()) return;
    try {
        quote.QuoteNote(note);
    } catch (const DbError& e) {
        ShowDbError(e);
        const QSignalBlocker block(QuoteNote);
        // Falls back to the note the quote object holds. The signals are blocked because
        // setPlainText would otherwise run this handler again.
        QuoteNote->setPlainText(quote.QuoteNote());
    }
}

void QuoteManager::Text3_Change() {
    Quote& quote = Main::CurrentQuote();
    const QString week = Text3->text();
    // The week is kept as typed, with no trimming and no check for a number. Equal text skips the
    // write, and lastText3_ moves on after success or when nothing needed storing.
    if (week != quote.DeliveryWeek()) {
        try {
            quote.DeliveryWeek(week);
        } catch (const DbError& e) {
            writeFailed(e, Text3, lastText3_);
            return;
        }
    }
    lastText3_ = week;
}

void QuoteManager::Text2_Change() {
    // The trimmed mark decides whether to save, while lastText2_ keeps the raw text. Typing a
    // blank after "AHU" therefore saves nothing, yet the blank survives if a later write fails and
    // the box is restored.
    const QString mark = TrimBlanks(Text2->text());
    const int16_t n = ShownItemNumber();
    // No item shown: there is nothing to mark.
    if (n < 1 || mark == shownMark_) {
        lastText2_ = Text2->text();
        return;
    }
    try {
        Item().SaveMark(mark, n, {Ctx().QuoteUniqueKey, Ctx().CurrentQuotationNumber});
    } catch (const DbError& e) {
        writeFailed(e, Text2, lastText2_);
        return;
    }
    // Updated after the save has succeeded. If it were set earlier, a failed mark would look
    // stored and retyping it would not be saved.
    shownMark_ = mark;
    lastText2_ = Text2->text();
}

// An empty net caption means that no net price could be worked out, which is different from a net
// of 0. Callers blank their own field on nullopt instead of showing a figure based on zero.
std::optional<double> QuoteManager::shownNet() const {
    if (Label6->text().isEmpty()) return std::nullopt;
    return ValueOf(Label6->text());
}

void QuoteManager::showTotal() {
    const auto net = shownNet();
    // The total is worked out by the quote from the net shown here, not by adding up the boxes.
    Label14->setText(net ? Plain(Main::CurrentQuote().TQV(*net)) : QString());
}

void QuoteManager::showDuty() {
    const auto net = shownNet();
    // Rounded to whole pounds; under the default rounding mode halves go to the even number, so
    // 122.5 shows as 122. Setting the text runs Text6_Change and so refreshes the total, but not
    // when the rounded duty is unchanged.
    Text6->setText(net ? Plain(std::nearbyint(Main::CurrentQuote().CustomsDuty(*net))) : QString());
}

bool QuoteManager::storeDiscount(int16_t discount) {
    Quote& quote = Main::CurrentQuote();
    if (discount != quote.Discount()) {
        try {
            quote.Discount(discount);
        } catch (const DbError& e) {
            writeFailed(e, text7, lastText7_);
            return false;
        }
    }
    lastText7_ = text7->text();
    return true;
}

void QuoteManager::text7_Change() {
    Quote& quote = Main::CurrentQuote();
    const auto d = ValidDiscount(text7->text());
    if (!d) {
        // Not a discount: nothing is stored, and no price is worked out from it.
        Label6->setCaption(QString());
        return;
    }
    // Typing "150" passes through "1" and "15": none of them is the user's discount until the
    // entry is finished.
    if (!text7->isModified() && !storeDiscount(*d)) return;
    Label6->setCaption(Plain(quote.DiscountPrice(*d)));
    showTotal();
}

bool QuoteManager::text7_Validate() {
    if (ValidDiscount(text7->text())) return true;
    ++discountChecks_;
    AppDialogs().message(quote_document::kDiscountText, quote_document::kDiscountTitle, MsgIcon::Critical);
    text7->setFocus(Qt::OtherFocusReason);
    return false;
}

bool QuoteManager::finishDiscount() {
    const auto d = ValidDiscount(text7->text());
    if (!d) return text7_Validate();
    if (text7->isModified()) {
        if (!storeDiscount(*d)) {
            text7_Change();   // priced as the box now stands
            return false;
        }
        text7->setModified(false);
    }
    showStored(text7);
    return true;
}

void QuoteManager::showStored(QLineEdit* box) {
    const Quote& quote = Main::CurrentQuote();
    if (box == text7)
        box->setText(QString::number(quote.Discount()));
    else if (box == Text4)
        box->setText(Plain(quote.Installation()));
    else if (box == Text5)
        box->setText(Plain(quote.Freight()));
}

void QuoteManager::SSTab1_Click(int index) {
    if (index == 0 || ValidDiscount(text7->text())) return;
    {
        const QSignalBlocker block(SSTab1);
        SSTab1->setCurrentIndex(0);
    }
    // Shown here, the check the hidden box's leave asked for is not shown again.
    text7_Validate();
}

bool QuoteManager::FinishEntries() {
    showStored(Text4);
    showStored(Text5);
    return finishDiscount();
}

bool QuoteManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus for a moment is not leaving the box.
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (left && watched == text7) {
            if (ValidDiscount(text7->text()))
                finishDiscount();
            else
                // After what took the focus has had its say: a button's own check shows the
                // message first, and then it is not shown twice.
                QTimer::singleShot(0, this, [this, checks = discountChecks_] {
                    if (checks == discountChecks_ && !ValidDiscount(text7->text())) text7_Validate();
                });
        } else if (left && (watched == Text4 || watched == Text5)) {
            showStored(static_cast<QLineEdit*>(watched));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {

// A money box's value, or nullopt (after the message) when it is beyond what a number can hold.
std::optional<double> MoneyValue(const QLineEdit* box, const char* what) {
    // Text without a number, and an empty box, count as 0 and bring no message, so a box can be
    // cleared before a new amount is typed.
    const auto v = BoxValue(box->text());
    if (v) return v;
    AppDialogs().message(std::string(what) + " is out of range.", "Invalid Entry", MsgIcon::Critical);
    return std::nullopt;
}

}  // namespace

void QuoteManager::Text4_Change() {
    Quote& quote = Main::CurrentQuote();
    // An amount out of range is undone at once, unlike a wrong discount, which stays in its box.
    // The previous text goes back quietly, so the message is not repeated.
    const auto v = MoneyValue(Text4, "The installation");
    if (!v) {
        setQuietly(Text4, lastText4_);
        return;
    }
    if (*v != quote.Installation()) {
        try {
            quote.Installation(*v);
        } catch (const DbError& e) {
            writeFailed(e, Text4, lastText4_);
            return;
        }
    }
    lastText4_ = Text4->text();
    // Installation plays no part in the duty, so the total alone is refreshed. This also runs when
    // nothing was written, such as when the box is filled from the quote.
    showTotal();
}

void QuoteManager::Text5_Change() {
    Quote& quote = Main::CurrentQuote();
    const auto v = MoneyValue(Text5, "The freight");
    if (!v) {
        setQuietly(Text5, lastText5_);
        return;
    }
    if (*v != quote.Freight()) {
        try {
            quote.Freight(*v);
        } catch (const DbError& e) {
            writeFailed(e, Text5, lastText5_);
            return;
        }
    }
    lastText5_ = Text5->text();
    // Freight feeds the duty, so the duty is shown before the total. The total is still refreshed
    // on its own, because an unchanged duty text sends no signal.
    showDuty();
    showTotal();
}

// Text6 is read-only, so this answers to showDuty setting the box and not to typing.
void QuoteManager::Text6_Change() { showTotal(); }

// Follows a change of the net caption, including a change to empty, which blanks both figures.
void QuoteManager::Label6_Change() {
    showDuty();
    showTotal();
}

void QuoteManager::lblExWorksPrice_Change() {
    Quote& quote = Main::CurrentQuote();
    const auto d = ValidDiscount(text7->text());
    // Passing through "0" makes the final caption count as a change even when it equals the old
    // net, so the duty and total are worked out afresh for the new ex works price.
    Label6->setCaption(QStringLiteral("0"));
    // With no valid discount the net is blank. At a discount of 0 the net is the ex works price
    // rounded to whole pounds, so 1234.5 gives 1234 (halves to even); otherwise the quote works
    // out the discounted price.
    if (!d)
        Label6->setCaption(QString());
    else if (*d == 0)
        Label6->setCaption(Plain(std::nearbyint(ValueOf(lblExWorksPrice->text()))));
    else
        Label6->setCaption(Plain(quote.DiscountPrice(*d)));
    // Covers a final net of "0" too: the caption then does not change after the step above and
    // sends no second signal.
    showDuty();
    showTotal();
}

// ---- customers ---------------------------------------------------------------------------------

void QuoteManager::ComCustomers_Click() {
    const int k = ComCustomers->currentIndex();
    const auto& accounts = Ctx().CustomerAccounts;
    // Covers an empty list, whose index is -1, and a list longer than the accounts held in the
    // shared context.
    if (k < 0 || k >= static_cast<int>(accounts.size())) return;
    const QString acc = accounts[k];
    // Made at the first lookup and kept for later ones. Because it is reused, its fields still
    // hold the previous company and are cleared below before the new lookup.
    if (!handler_) handler_ = std::make_unique<QuoteHandler>();
    QuoteHandler& h = *handler_;
    // A company the CRM does not know shows nothing, not the one looked up before.
    for (QString* s : {&h.Contact, &h.Company, &h.Telephone, &h.Fax, &h.Address1, &h.Address2, &h.Address3, &h.City,
                       &h.County, &h.PostCode})
        s->clear();
    // The chosen company's own contact is the one looked up.
    const int previousContact = ComContacts->currentIndex();
    {
        const QSignalBlocker block(ComContacts);
        // Contact k belongs to company k, since FillCustomers adds them in pairs. Without such a
        // row nothing is selected, and the contact text read next is empty.
        ComContacts->setCurrentIndex(k < ComContacts->count() ? k : -1);
    }
    const QString contact = ComContacts->currentText();
    try {
        h.GetNewCompany(acc);
        h.GetContact(contact);
        // A company listed without a contact name falls back to its main contact; with a name,
        // that person is looked up within the account.
        if (contact.isEmpty())
            h.GetMainContact(acc);
        else
            h.GetCurrentContacts(contact, acc);
    } catch (const DbError& e) {
        const QSignalBlocker block(ComContacts);
        // The contact list had already moved to the new company, so its earlier choice is put
        // back. The address, telephone and fax have not been touched yet and stay as they were.
        ComContacts->setCurrentIndex(previousContact);
        ShowDbError(e);
        return;
    }
    // The old details are cleared after the lookups have succeeded, so a failure cannot leave the
    // panel half empty.
    lstAddress->clear();
    txtContact->clear();
    txtTel->clear();
    txtFax->clear();
    // Empty parts are skipped, so an address with one street line, a city and a postcode shows as
    // three lines without gaps.
    for (const QString& line : {h.GetAddress_1(), h.GetAddress_2(), h.GetAddress_3(), h.GetCity(), h.GetCounty(),
                                h.GetPostCode()})
        if (!line.isEmpty()) lstAddress->addItem(line);
    txtTel->setText(h.GetTelephone());
    txtFax->setText(h.GetFax());
}

}  // namespace qbk
