/*
 * Supplies the main window's custom controls: text and list boxes with a switchable look, a status
 * panel and the duct drawing. Both boxes keep colours and lock state in look_; their setters
 * change it and call restyle() when colours are involved, which rebuilds the style sheet from it.
 * The text box passes its lock on to QLineEdit, while the list box checks it in its own event
 * handlers. StatusPanel takes its pictures from the image list, and DuctDiagram paints itself from
 * its orientation alone.
 */
#include "selection/widgets.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

#include "selection/images.h"

namespace qbk {

namespace {

QString rgb(const QColor& c) { return QString("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// A box whose text is as dark as its background shows nothing readable, selected or not.
bool blackedOut(const BoxLook& l) { return l.back == l.fore; }

}  // namespace

// ---- TextBox ---------------------------------------------------------------------------------

TextBox::TextBox(const char* name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    restyle();
}

void TextBox::setBackColor(const QColor& c) {
    look_.back = c;
    restyle();
}
void TextBox::setForeColor(const QColor& c) {
    look_.fore = c;
    restyle();
}
// The style sheet depends on the colours alone, so a lock change needs no restyle.
void TextBox::setLocked(bool locked) {
    look_.locked = locked;
    setReadOnly(locked);
}
void TextBox::setLook(const BoxLook& look) {
    look_ = look;
    setReadOnly(look.locked);
    restyle();
}

void TextBox::restyle() {
    // Selecting text normally swaps in the highlight colours, which would reveal the text of a
    // blacked-out box; both are therefore set to the background colour. The single argument fills
    // both %1 places.
    const QString sel = blackedOut(look_) ? QString("selection-background-color:%1;selection-color:%1;").arg(rgb(look_.back))
                                          : QString();
    setStyleSheet(QString("QLineEdit{background-color:%1;color:%2;border:1px solid rgb(122,134,148);"
                          "border-radius:2px;padding:0px 2px;%3}")
                      .arg(rgb(look_.back), rgb(look_.fore), sel));
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // With enterAsBell_ set, Enter puts character 7 into the text, replacing any selection. The
    // base class never sees the key, so returnPressed is not emitted; a read-only box swallows it
    // unchanged.
    if (enterAsBell_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (!isReadOnly()) insert(QString(QChar(7)));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Coming back from the box's own context menu, or the window coming back to the front with
    // the box as it was left, is no new entry: the text and the cursor stay as the user left them.
    const bool returning = leftWithWindow_ && e->reason() == Qt::ActiveWindowFocusReason;
    // The flag counts for one return only, so it is reset on every entry.
    leftWithWindow_ = false;
    if (!selectAllOnEntry_ || e->reason() == Qt::PopupFocusReason || returning) return;
    selectAll();
    // A mouse click places the cursor after the focus arrives: select once it has.
    if (e->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] {
            // The focus may have moved on before the queued call runs.
            if (hasFocus()) selectAll();
        });
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    // True only when the whole window lost activation; moving to another box clears it, so the
    // next entry selects everything again.
    leftWithWindow_ = e->reason() == Qt::ActiveWindowFocusReason;
    QLineEdit::focusOutEvent(e);
}

// ---- ListBox ---------------------------------------------------------------------------------

ListBox::ListBox(const char* name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setEditable(false);
    // Strong focus covers Tab and clicks but not the wheel, so scrolling over the box does not
    // take the focus.
    setFocusPolicy(Qt::StrongFocus);
    restyle();
}

void ListBox::setBackColor(const QColor& c) {
    look_.back = c;
    restyle();
}
void ListBox::setForeColor(const QColor& c) {
    look_.fore = c;
    restyle();
}
// QComboBox has no read-only state; the popup, mouse, key and wheel handlers below test this flag
// instead.
void ListBox::setLocked(bool locked) { look_.locked = locked; }
void ListBox::setLook(const BoxLook& look) {
    look_ = look;
    restyle();
}

void ListBox::restyle() {
    setStyleSheet(QString("QComboBox{background-color:%1;color:%2;border:1px solid rgb(122,134,148);"
                          "border-radius:2px;padding:0px 2px;}"
                          "QComboBox QAbstractItemView{background-color:white;color:black;"
                          "selection-background-color:rgb(56,116,216);selection-color:white;}")
                      .arg(rgb(look_.back), rgb(look_.fore)));
    // paintEvent reads the text colour straight from look_, so a repaint is requested here too.
    update();
}

void ListBox::showPopup() {
    if (look_.locked) return;
    QComboBox::showPopup();
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    if (look_.locked) {
        // A locked box can still be focused by a click, but its list stays shut.
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    if (look_.locked) {
        // Arrow and letter keys would change the current item. Tab still works, because QWidget
        // handles it before this method.
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void ListBox::wheelEvent(QWheelEvent* e) {
    if (look_.locked) {
        // Accepting keeps the wheel event from passing on to the parent.
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

void ListBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text = opt.currentText;
    // Text and icon are taken out of the option so that the style draws just the frame and arrow;
    // the text follows by hand, bold and centred, shortened with dots if it is wider than the
    // field.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(look_.fore);
    p.drawText(field, Qt::AlignCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, field.width()));
}

// ---- StatusPanel -----------------------------------------------------------------------------

StatusPanel::StatusPanel(const QString& name, int widthPx, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(4);
    icon_ = new QLabel(this);
    icon_->setFixedSize(16, 16);
    icon_->hide();
    text_ = new QLabel(this);
    layout->addWidget(icon_);
    layout->addWidget(text_, 1);
    // A fixed height, so that the status bar has its final height before it is first laid out.
    setFixedSize(widthPx, 18);
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this panel, so the two labels inside do not get a border of their own.
    setStyleSheet(QString("#%1{border:1px solid rgb(170,178,188);border-radius:2px;}").arg(name));
}

void StatusPanel::setText(const QString& text) { text_->setText(text); }

void StatusPanel::setPicture(int image) {
    picture_ = image;
    // Zero or less means no picture; the hidden icon takes no room in the layout, so the text
    // moves left.
    if (image <= 0) {
        icon_->clear();
        icon_->hide();
        return;
    }
    icon_->setPixmap(images::ImageListHR(image, 16, devicePixelRatioF()));
    icon_->show();
}

// ---- DuctDiagram -----------------------------------------------------------------------------

DuctDiagram::DuctDiagram(const char* name, Orientation orientation, QWidget* parent)
    : QGroupBox(parent), orientation_(orientation) {
    setObjectName(name);
}

void DuctDiagram::paintEvent(QPaintEvent* e) {
    // The group box is painted first, so the drawing lies on top of it.
    QGroupBox::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    auto duct = [&](QPointF centre, double radius, const QColor& c) {
        QColor fill = c;
        // At 40 of 255 the fill is mostly transparent, so the pipe, drawn before the ducts, shows
        // through them.
        fill.setAlpha(40);
        p.setPen(QPen(c, 3));
        p.setBrush(fill);
        p.drawEllipse(centre, radius, radius);
    };
    // The coil's heat pipe runs through both ducts.
    QPen pipe(QColor(91, 107, 124), 5, Qt::SolidLine, Qt::RoundCap);
    if (orientation_ == Orientation::Vertical) {
        const QPointF top(Tw(320), Tw(1350)), bottom(Tw(320), Tw(3030));
        p.setPen(pipe);
        // The pipe runs 360 twips past each centre and the radius is 240, so 120 stick out at
        // either end.
        p.drawLine(top + QPointF(0, -Tw(360)), bottom + QPointF(0, Tw(360)));
        duct(top, Tw(240), colours::kDuctRed);
        duct(bottom, Tw(240), colours::kDuctBlue);
        p.setPen(QPen(QColor(91, 107, 124), 1, Qt::DashLine));
        // The dashed line lies midway between the centres: (1350 + 3030) / 2 = 2190.
        p.drawLine(QPointF(Tw(60), Tw(2190)), QPointF(width() - Tw(60), Tw(2190)));
    } else {
        // The same drawing turned sideways: the centres are 700 twips apart and the radius is 260,
        // which leaves a gap of 180 with the dashed line in its middle, at 2100.
        const QPointF left(Tw(1750), Tw(780)), right(Tw(2450), Tw(780));
        p.setPen(pipe);
        p.drawLine(left + QPointF(-Tw(330), 0), right + QPointF(Tw(330), 0));
        duct(left, Tw(260), colours::kDuctRed);
        duct(right, Tw(260), colours::kDuctBlue);
        p.setPen(QPen(QColor(91, 107, 124), 1, Qt::DashLine));
        p.drawLine(QPointF(Tw(2100), Tw(120)), QPointF(Tw(2100), height() - Tw(60)));
    }
}

}  // namespace qbk
