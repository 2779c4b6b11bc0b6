#include "costing/windows/bin_chart.h"

#include <QGraphicsLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "common/qt/numtext_qt.h"

namespace qbk {

namespace {

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least `v` (> 0).
double NiceStep(double v) {
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * p >= v * (1 - 1e-9)) return m * p;
    return 10 * p;
}

}  // namespace

int AxisDecimals(double step) {
    int decimals = 0;
    while (decimals < 6 && std::abs(step - std::round(step)) > 1e-9 * std::max(1.0, step)) {
        step *= 10;
        ++decimals;
    }
    return decimals;
}

std::vector<AxisScale> SharedScales(const std::vector<std::pair<double, double>>& spans) {
    std::vector<AxisScale> best(spans.size());
    double bestFill = -1;
    bool anyNegative = false;
    for (const auto& [lo, hi] : spans) anyNegative = anyNegative || lo < 0;
    // The same number of intervals below and above zero on every axis; of the splits from four
    // to eight intervals, the one whose scales the data fill best.
    for (int n = 4; n <= 8; ++n)
        for (int below = anyNegative ? 1 : 0; below < n; ++below) {
            const int above = n - below;
            std::vector<AxisScale> scales;
            double fill = 0;
            for (const auto& [lo, hi] : spans) {
                double need = hi / above;
                if (below > 0) need = std::max(need, -lo / below);
                const double step = need > 0 ? NiceStep(need) : 1;
                scales.push_back({-below * step, above * step, step, n});
                fill += (hi - lo) / (n * step);
            }
            if (fill > bestFill + 1e-9) {
                bestFill = fill;
                best = scales;
            }
        }
    return best;
}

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
    setFrameShape(QFrame::NoFrame);
    setMinimumSize(640, 400);
    redraw();
}

void BinChart::setCellText(int row, int column, const QString& text) {
    if (row < 1 || row > 10 || column < 1 || column > columns()) return;
    cells_[static_cast<size_t>(column - 1)][static_cast<size_t>(row - 1)] = LeadingNumber(text);
}

void BinChart::setColumnLabel(int column, const QString& label) {
    if (column < 1 || column > columns()) return;
    labels_[static_cast<size_t>(column - 1)] = label;
}

void BinChart::setChartTitle(const QString& title) { title_ = title; }

double BinChart::cell(int row, int column) const {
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

    // Every column in one bar series, so that the columns stand side by side within a bin, evenly
    // spaced. The two value axes share their grid lines and their zero (every bar grows from
    // the same base line); a right-axis column is drawn scaled to the left axis, grid line for
    // grid line, and the right axis only labels it.
    const bool anyRight = std::find(right_.begin(), right_.end(), true) != right_.end();
    std::vector<std::pair<double, double>> spans(anyRight ? 2 : 1, {0.0, 0.0});
    for (int c = 0; c < columns(); ++c)
        for (double v : cells_[static_cast<size_t>(c)]) {
            auto& [lo, hi] = spans[right_[static_cast<size_t>(c)] ? 1 : 0];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    const std::vector<AxisScale> scales = SharedScales(spans);
    const double rightToLeft = anyRight ? scales[0].step / scales[1].step : 1.0;
    auto* series = new QBarSeries;
    series->setBarWidth(0.85);
    for (int c = 0; c < columns(); ++c) {
        auto* set = new QBarSet(labels_[static_cast<size_t>(c)]);
        const double k = right_[static_cast<size_t>(c)] ? rightToLeft : 1.0;
        for (double v : cells_[static_cast<size_t>(c)]) *set << v * k;
        series->append(set);
    }
    chart->addSeries(series);
    series->attachAxis(xAxis);
    std::vector<QValueAxis*> yAxes;
    for (size_t a = 0; a < scales.size(); ++a) {
        auto* yAxis = new QValueAxis;
        yAxis->setTitleText(a == 1 ? rightTitle_ : leftTitle_);
        yAxis->setRange(scales[a].min, scales[a].max);
        yAxis->setTickCount(scales[a].intervals + 1);
        yAxis->setLabelFormat(QStringLiteral("%.%1f").arg(AxisDecimals(scales[a].step)));
        chart->addAxis(yAxis, a == 1 ? Qt::AlignRight : Qt::AlignLeft);
        yAxes.push_back(yAxis);
    }
    series->attachAxis(yAxes[0]);
    if (anyRight) {
        // The right axis needs a series of its own to be drawn: an empty line, not in the legend.
        auto* holder = new QLineSeries;
        chart->addSeries(holder);
        holder->attachAxis(xAxis);
        holder->attachAxis(yAxes[1]);
        for (QLegendMarker* m : chart->legend()->markers(holder)) m->setVisible(false);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The chart's panel fills the view, edge to edge with the frames beside it.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(4);
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

}  // namespace qbk
