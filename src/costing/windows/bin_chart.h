// The bar chart of the two bin chart windows: ten rows (the bins, labelled "Bin 1" to "Bin 10")
// and a few columns (the series), each column drawn against the left or the right value axis.
// It is filled as the windows fill it: a cell's data from a text, a column's label, the title.
#pragma once

#include <QString>
#include <QStringList>
#include <QtCharts/QChartView>
#include <utility>
#include <vector>

namespace qbk {

// One value axis: its range, the distance of its grid lines and their number of intervals.
struct AxisScale {
    double min = 0, max = 1, step = 1;
    int intervals = 1;
};
// Scales for value axes that share grid lines and zero: `spans` holds each axis's data range
// (lo <= 0 <= hi); every scale covers its range with the same count of intervals, zero on the
// same grid line, steps of 1, 2, 2.5 or 5 times a power of ten.
std::vector<AxisScale> SharedScales(const std::vector<std::pair<double, double>>& spans);
// The decimals an axis's labels need for every grid line at that step to read exactly
// (2.5 shows "2.5", 0.25 shows "0.25", 2000 shows "2000").
int AxisDecimals(double step);

class BinChart : public QChartView {
    Q_OBJECT
public:
    // `rightAxis[c]`: column c (0-based) is drawn against the right axis.
    BinChart(const char* name, std::vector<bool> rightAxis, const QString& leftAxisTitle,
             const QString& rightAxisTitle, QWidget* parent);

    int rows() const { return 10; }
    int columns() const { return static_cast<int>(labels_.size()); }

    // row 1..10, column 1..columns(). A text that is not a number reads by the leading-number
    // rule (an empty text is 0).
    void setCellText(int row, int column, const QString& text);
    void setColumnLabel(int column, const QString& label);
    void setChartTitle(const QString& title);

    double cell(int row, int column) const;
    QString columnLabel(int column) const;
    QString chartTitle() const;
    QString rowLabel(int row) const { return QStringLiteral("Bin %1").arg(row); }
    QString leftAxisTitle() const { return leftTitle_; }
    QString rightAxisTitle() const { return rightTitle_; }

    // Draws the chart from the cells, labels and title.
    void redraw();

private:
    std::vector<bool> right_;
    std::vector<QString> labels_;
    std::vector<std::vector<double>> cells_;   // [column][row]
    QString title_, leftTitle_, rightTitle_;
};

}  // namespace qbk
