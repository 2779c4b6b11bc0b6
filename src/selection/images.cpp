/*
 * Turns SVG resources into pixmaps and icons at the size and pixel ratio asked for. Image numbers
 * become resource paths first, and a number out of range gives an empty path and then a null
 * picture. Apart from the logo, which needs its own fitting, drawing goes through Render().
 */
#include "selection/images.h"

#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace.
static void InitSelectionResources() { Q_INIT_RESOURCE(qbkvanta); }

namespace qbk::images {

namespace {

void EnsureResources() {
    // The static's initialiser runs once, on the first drawing.
    static const bool done = [] {
        InitSelectionResources();
        return true;
    }();
    (void)done;
}

QIcon IconFrom(const QString& resource) {
    QIcon icon;
    // Several sizes are rendered so that Qt can pick a close one instead of scaling a single
    // bitmap.
    for (int s : {16, 24, 32, 48}) icon.addPixmap(Render(resource, QSize(s, s)));
    return icon;
}

}  // namespace

QPixmap Render(const QString& resource, QSize sizePx, qreal dpr) {
    EnsureResources();
    QSvgRenderer svg(resource);
    // Real pixels: size 16 at ratio 1.5 gives a 24 by 24 bitmap.
    QPixmap pm(sizePx * dpr);
    pm.fill(Qt::transparent);
    // An unreadable resource leaves a transparent pixmap of the right size, not a null one.
    if (svg.isValid()) {
        QPainter p(&pm);
        svg.render(&p);
    }
    // Set after painting, so that the drawing above works in real pixels.
    pm.setDevicePixelRatio(dpr);
    return pm;
}

QString ImageListHRPath(int image) {
    static const char* names[] = {"efficiency", "leavingair", "dry",     "wet",       "horizontal",
                                  "vertical",   "heating",    "cooling", "selection", "rating",
                                  "calculate",  "costing",    "exit",    "help"};
    if (image < 1 || image > 14) return {};
    // Image numbers start at 1, the array at 0.
    return QString(":/qbk/icons/%1.svg").arg(names[image - 1]);
}

QPixmap ImageListHR(int image, int sizePx, qreal dpr) {
    const QString path = ImageListHRPath(image);
    return path.isEmpty() ? QPixmap() : Render(path, QSize(sizePx, sizePx), dpr);
}

QIcon ImageListHRIcon(int image) {
    const QString path = ImageListHRPath(image);
    return path.isEmpty() ? QIcon() : IconFrom(path);
}

QString ImageList1Path(int image) {
    static const char* names[] = {"up", "left", "right", "down"};
    if (image < 1 || image > 4) return {};
    return QString(":/qbk/icons/arrow-%1.svg").arg(names[image - 1]);
}

QPixmap ImageList1(int image, int sizePx, qreal dpr) {
    const QString path = ImageList1Path(image);
    return path.isEmpty() ? QPixmap() : Render(path, QSize(sizePx, sizePx), dpr);
}

QIcon PrintIcon() { return IconFrom(":/qbk/icons/print.svg"); }

QPixmap Logo(QSize sizePx, qreal dpr) {
    // The logo keeps its proportions, centred in the space given.
    EnsureResources();
    QSvgRenderer svg(QString(":/qbk/icons/logo.svg"));
    QPixmap pm(sizePx * dpr);
    pm.fill(Qt::transparent);
    if (svg.isValid()) {
        // For a 200 by 64 space at ratio 2, a drawing of 100 by 50 grows to 256 by 128 and starts
        // at x = (400 - 256) / 2 = 72.
        QSizeF fit = QSizeF(svg.defaultSize()).scaled(QSizeF(sizePx) * dpr, Qt::KeepAspectRatio);
        QPainter p(&pm);
        const QPointF origin((pm.width() - fit.width()) / 2, (pm.height() - fit.height()) / 2);
        svg.render(&p, QRectF(origin, fit));
    }
    pm.setDevicePixelRatio(dpr);
    return pm;
}

QIcon AppIcon() { return IconFrom(":/qbk/icons/qbkvanta.svg"); }

}  // namespace qbk::images
