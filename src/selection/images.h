// The program's pictures, drawn from our own SVG resources: the main window's image list
// ImageListHR (toolbar and status-bar pictures 1 to 14), ImageList1 (the flow arrows 1 to 4),
// the command-button pictures, the maker's logo and the program's icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace qbk::images {

// Resource path of an image of ImageListHR, 1 to 14 (empty outside that range):
// 1 efficiency, 2 leaving air, 3 dry, 4 wet, 5 horizontal, 6 vertical, 7 supply heated (red
// circle with plus), 8 supply cooled (blue circle with minus), 9 selection, 10 rating,
// 11 calculate, 12 costing, 13 exit, 14 help.
QString ImageListHRPath(int image);
QPixmap ImageListHR(int image, int sizePx, qreal dpr = 1.0);
QIcon ImageListHRIcon(int image);

// ImageList1: 1 arrow up, 2 arrow left, 3 arrow right, 4 arrow down.
QString ImageList1Path(int image);
QPixmap ImageList1(int image, int sizePx, qreal dpr = 1.0);

QIcon PrintIcon();
QPixmap Logo(QSize sizePx, qreal dpr = 1.0);
QIcon AppIcon();

// Any of our SVG resources rendered at a size.
QPixmap Render(const QString& resource, QSize sizePx, qreal dpr = 1.0);

}  // namespace qbk::images
