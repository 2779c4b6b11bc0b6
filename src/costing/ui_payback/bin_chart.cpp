/*
 * Draws ten bins of values as grouped bars, each column measured against a left or a right value
 * axis. The setters only store cells, labels and the title; nothing changes on screen until
 * redraw() builds a new chart from them and swaps it in. Callers therefore fill everything first
 * and redraw once. The constructor already draws a chart of zeros, so the view has a chart from
 * the start.
 */
#include "costing/ui_payback/bin_chart.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "common/qt/numtext_qt.h"

namespace qbk {

// The labels and cells take their size from right_, not from the parameter, which has been moved
// from; right_ must stay declared before them.
BinChart::BinChart(const char* name, std::vector<bool> rightAxis, const QString& leftAxisTitle,
                   const QString& rightAxisTitle, QWidget* parent)
    : QChartView(parent),
      right_(std::move(rightAxis)),
      labels_(right_.size()),
      cells_(right_.size(), std::vector<double>(10, 0.0)),
      leftTitle_(leftAxisTitle),
      rightTitle_(rightAxisTitle) {
    setObjectName(QString::fromLatin1(name));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(560, 340);
    redraw();
}

void BinChart::setCellText(int row, int column, const QString& text) {
    // Rows and columns count from 1 and are stored from 0, column first: row 3 of column 2 is
    // cells_[1][2]. A position outside the grid is ignored.
    if (row < 1 || row > 10 || column < 1 || column > columns()) return;
    cells_[static_cast<size_t>(column - 1)][static_cast<size_t>(row - 1)] = LeadingNumber(text);
}

void BinChart::setColumnLabel(int column, const QString& label) {
    if (column < 1 || column > columns()) return;
    labels_[static_cast<size_t>(column - 1)] = label;
}

void BinChart::setChartTitle(const QString& title) { title_ = title; }

double BinChart::cell(int row, int column) const {
    // A position outside the grid reads as 0, the same as a cell never filled.
    if (row < 1 || row > 10 || column < 1 || column > columns()) return 0;
    return cells_[static_cast<size_t>(column - 1)][static_cast<size_t>(row - 1)];
}

QString BinChart::columnLabel(int column) const {
    if (column < 1 || column > columns()) return {};
    return labels_[static_cast<size_t>(column - 1)];
}

QString BinChart::chartTitle() const { return title_; }

void BinChart::redraw() {
    auto* chart = new QChart;
    chart->setTitle(title_);
    QStringList categories;
    for (int r = 1; r <= 10; ++r) categories << rowLabel(r);
    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    xAxis->setTruncateLabels(false);   // "Bin 10", never "Bin ..."
    chart->addAxis(xAxis, Qt::AlignBottom);

    // One bar series per axis. Each holds a set for every column, the other axis's columns as
    // empty placeholders, so that the columns stand side by side within a bin.
    const bool anyRight = std::find(right_.begin(), right_.end(), true) != right_.end();
    for (bool onRight : {false, true}) {
        // The left pass runs even if no column uses that axis; the right one only when some column
        // does.
        if (onRight && !anyRight) break;
        auto* series = new QBarSeries;
        // Starting both at 0 keeps zero inside the range, so bars have their base line on the
        // axis.
        double lo = 0, hi = 0;
        std::vector<QBarSet*> placeholders;
        for (int c = 0; c < columns(); ++c) {
            auto* set = new QBarSet(labels_[static_cast<size_t>(c)]);
            const bool mine = right_[static_cast<size_t>(c)] == onRight;
            for (double v : cells_[static_cast<size_t>(c)]) {
                *set << (mine ? v : 0.0);
                if (mine) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            series->append(set);
            if (!mine) placeholders.push_back(set);
        }
        chart->addSeries(series);
        auto* yAxis = new QValueAxis;
        yAxis->setTitleText(onRight ? rightTitle_ : leftTitle_);
        // Leaves 5% above the highest bar: 0 to 200 becomes 0 to 210. When all values are 0, lo
        // equals hi and the range becomes 0 to 1 instead of empty.
        yAxis->setRange(lo, hi > lo ? hi * 1.05 : lo + 1);
        yAxis->applyNiceNumbers();
        // Tested after applyNiceNumbers, which can change the range. Shorter ranges keep the
        // default labels, as whole numbers could repeat there.
        if (yAxis->max() - yAxis->min() >= 10) yAxis->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(yAxis, onRight ? Qt::AlignRight : Qt::AlignLeft);
        // Qt attaches an axis only when both it and the series already belong to the chart.
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        for (QBarSet* p : placeholders) {
            p->setColor(Qt::transparent);
            p->setBorderColor(Qt::transparent);
        }
        // Only the column's own set appears in the legend.
        const auto markers = chart->legend()->markers(series);
        // The sets were appended in column order, so marker c belongs to column c.
        for (int c = 0; c < columns() && c < markers.size(); ++c)
            if (right_[static_cast<size_t>(c)] != onRight) markers[c]->setVisible(false);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view owns the new chart after setChart and gives up the old one, which must be fetched
    // before the swap and deleted after it.
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

}  // namespace qbk
