// The controls of the main window: text boxes and drop-down lists with the program's box looks
// (input, output, dark grey, blacked out), status-bar panels, and the duct diagrams.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

namespace qbk {

// Positions and sizes are kept in twips (1/1440 inch), as the window's layout is given; the
// windows are laid out at 12 twips to the pixel (120 dots to the inch of logical pixels).
inline int Tw(int twips) { return static_cast<int>(std::lround(twips / 12.0)); }

namespace colours {
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kDarkGrey{64, 64, 64};
inline const QColor kFrameBlue{0, 0, 255};
inline const QColor kDuctRed{210, 40, 30};
inline const QColor kDuctBlue{30, 100, 210};
}  // namespace colours

// The look of a box: background, text colour, and whether the user may change it.
struct BoxLook {
    QColor back;
    QColor fore;
    bool locked = false;
    bool operator==(const BoxLook&) const = default;
};
inline const BoxLook kInputLook{colours::kWhite, colours::kBlack, false};
inline const BoxLook kOutputLook{colours::kBlack, colours::kWhite, true};
inline const BoxLook kDarkGreyLook{colours::kDarkGrey, colours::kWhite, true};

// A text box: bold centred text; locked boxes refuse typing but take the focus.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    TextBox(const char* name, QWidget* parent);

    void setBackColor(const QColor& c);
    void setForeColor(const QColor& c);
    void setLocked(bool locked);
    void setLook(const BoxLook& look);
    BoxLook look() const { return look_; }
    bool locked() const { return look_.locked; }

    // Enter typed into the box becomes character 7 (which no number contains).
    void setEnterAsBell(bool on) { enterAsBell_ = on; }
    // Entering the box selects its whole text.
    void setSelectAllOnEntry(bool on) { selectAllOnEntry_ = on; }
    bool selectsAllOnEntry() const { return selectAllOnEntry_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void restyle();
    BoxLook look_ = kInputLook;
    bool enterAsBell_ = false;
    bool selectAllOnEntry_ = false;
    bool leftWithWindow_ = false;   // the focus went when the window stopped being active
};

// A drop-down list (no typing) with the same looks; a locked list cannot be opened or changed.
// Its text, the selected entry, is drawn bold and centred.
class ListBox : public QComboBox {
    Q_OBJECT
public:
    ListBox(const char* name, QWidget* parent);

    void setBackColor(const QColor& c);
    void setForeColor(const QColor& c);
    void setLocked(bool locked);
    void setLook(const BoxLook& look);
    BoxLook look() const { return look_; }
    bool locked() const { return look_.locked; }

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void restyle();
    BoxLook look_ = kInputLook;
};

// One panel of the status bar: a picture and a text.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    StatusPanel(const QString& name, int widthPx, QWidget* parent);
    void setText(const QString& text);
    QString text() const { return text_->text(); }
    // Picture: an image of the main window's image list ImageListHR (0: none).
    void setPicture(int image);
    int picture() const { return picture_; }

private:
    QLabel* icon_;
    QLabel* text_;
    int picture_ = 0;
};

// The duct diagram of one orientation: the two ducts drawn as circles, the heated one red and the
// cooled one blue (top and bottom in the vertical diagram, left and right in the horizontal one),
// with the coil through both.
class DuctDiagram : public QGroupBox {
    Q_OBJECT
public:
    enum class Orientation { Vertical, Horizontal };
    DuctDiagram(const char* name, Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Orientation orientation_;
};

}  // namespace qbk
