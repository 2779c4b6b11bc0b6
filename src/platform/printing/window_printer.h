// Printing a window's image (File > Print Window), as a seam: the windows print through
// AppWindowPrinter(); tests install a FakeWindowPrinter (fake_windowprinter.h).
#pragma once

#include <QString>
#include <utility>

class QWidget;

namespace qbk {

class WindowPrinter {
public:
    virtual ~WindowPrinter() = default;
    // Sends the window's image to the printer. False when nothing could be printed (no printer,
    // the printer refused the job); the caller reports it.
    virtual bool printWindow(QWidget& window) = 0;
};

// The image of the window on one page of the default printer, scaled to fit the page and
// centred. Given a file name, prints into that PDF file instead (no printer needed).
class QtWindowPrinter : public WindowPrinter {
public:
    explicit QtWindowPrinter(QString pdfFile = QString()) : pdfFile_(std::move(pdfFile)) {}
    bool printWindow(QWidget& window) override;

private:
    QString pdfFile_;
};

// The program-wide printer seam: the default printer unless another was installed.
WindowPrinter& AppWindowPrinter();
void SetAppWindowPrinter(WindowPrinter* printer);   // nullptr restores the default printer

}  // namespace qbk
