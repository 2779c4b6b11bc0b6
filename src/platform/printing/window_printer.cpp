/*
 * Prints a picture of a window on one page. The window is grabbed first, then a printer is set up
 * for the PDF file or the default printer, and the picture is painted on it. A step that fails
 * ends in false, without a message. AppWindowPrinter() returns the installed printer or else the
 * built-in one.
 */
#include "platform/printing/window_printer.h"

#include <QPainter>
#include <memory>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace qbk {

bool QtWindowPrinter::printWindow(QWidget& window) {
    const QPixmap image = window.grab();
    if (image.isNull()) return false;

    std::unique_ptr<QPrinter> printer;
    if (pdfFile_.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return false;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfFile_);
    }
    printer->setDocName(window.windowTitle());
    // Set before painting begins, so that the viewport read below already has the shape of the
    // turned page.
    if (image.width() > image.height()) printer->setPageOrientation(QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(printer.get())) return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    // A 1000x500 image on a 3000x2000 page becomes 3000x1500 and starts 250 down: (2000 - 1500) /
    // 2.
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - size.width()) / 2,
                       page.y() + (page.height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, image);
    return painter.end();
}

namespace {
WindowPrinter* g_printer = nullptr;
}

WindowPrinter& AppWindowPrinter() {
    static QtWindowPrinter real;
    return g_printer ? *g_printer : real;
}

void SetAppWindowPrinter(WindowPrinter* printer) { g_printer = printer; }

}  // namespace qbk
