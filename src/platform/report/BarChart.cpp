/*
 * Draws a stacked bar chart in two passes. chartGeometry() turns the tallest stack into a round
 * scale, fits the plot inside the box and computes a rectangle for each value. paintBarChart()
 * then draws from that result: grid and axes first, bars over them, then names, totals and legend.
 * Nothing is kept between calls, so the same chart, box and font give the same geometry.
 */
#include "platform/report/BarChart.h"

#include "platform/report/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace fx::report {

namespace {

// Negative and missing values both count as 0 here, so the scale, the segments and the printed
// totals agree on what a bar holds.
double valueOf(const ChartSeries& s, int c) {
    return c < s.values.size() ? std::max(0.0, s.values[c]) : 0.0;
}

double stackOf(const BarChart& chart, int c) {
    double sum = 0;
    for (const ChartSeries& s : chart.series)
        sum += valueOf(s, c);
    return sum;
}

// A round top for the scale: 1, 2 or 5 times a power of ten, in about five steps.
double niceStep(double top) {
    // An empty or all-zero chart gets step 1, which also keeps log10 away from 0.
    if (top <= 0) return 1;
    // For a top of 52, raw is 10.4 and mag 10; 1 × 10 is too small, so the step is 20. The result
    // is at least 1, so grid values stay whole numbers.
    const double raw = top / 5;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return std::max(1.0, m * mag);
    return std::max(1.0, 10 * mag);
}

QString axisNumberText(double v) {
    return std::fabs(v - std::round(v)) < 1e-9 ? QString::number(qint64(std::round(v)))
                                               : QString::number(v, 'f', 2);
}

} // namespace

ChartGeometry chartGeometry(const BarChart& chart, const QRectF& box, const QFont& font) {
    ChartGeometry g;
    const double line = lineHeight(font);
    double top = 0;
    for (int c = 0; c < chart.categories.size(); ++c)
        top = std::max(top, stackOf(chart, c));
    const double step = niceStep(top);
    // The top is rounded up to a whole number of steps: 52 with step 20 gives 60. It is never
    // below one step, so the divisions by scaleTop cannot meet 0.
    g.scaleTop = std::max(step, std::ceil(top / step) * step);
    const double axisWidth =
        QFontMetricsF(twipFont(font)).horizontalAdvance(axisNumberText(g.scaleTop)) + 150;
    // Room above for the legend and the bar totals, below for the category names.
    g.plot = QRectF(box.left() + axisWidth, box.top() + 2.4 * line, box.width() - axisWidth - 100,
                    box.height() - 3.8 * line);
    const int n = int(chart.categories.size());
    const double slot = n > 0 ? g.plot.width() / n : 0;
    const double barWidth = slot * 0.6;
    // The rectangles start out null. Values of 0 are skipped below and leave them so, which
    // paintBarChart() tests with isEmpty().
    for (int s = 0; s < chart.series.size(); ++s)
        g.segments.append(QVector<QRectF>(n));
    for (int c = 0; c < n; ++c) {
        double base = 0;
        const double left = g.plot.left() + c * slot + (slot - barWidth) / 2;
        for (int s = 0; s < chart.series.size(); ++s) {
            const double v = valueOf(chart.series[s], c);
            if (v <= 0) continue;
            // y grows downwards, so y1 is the upper edge. With scaleTop 40, values 10 and 20 fill
            // the plot from 0 to 1/4 and from 1/4 to 3/4 of its height.
            const double y0 = g.plot.bottom() - base / g.scaleTop * g.plot.height();
            const double y1 = g.plot.bottom() - (base + v) / g.scaleTop * g.plot.height();
            g.segments[s][c] = QRectF(left, y1, barWidth, y0 - y1);
            base += v;
        }
    }
    return g;
}

void paintBarChart(QPainter& p, const QRectF& box, const BarChart& chart, const QFont& font) {
    if (chart.empty()) return;
    const ChartGeometry g = chartGeometry(chart, box, font);
    const QFont f = twipFont(font);
    const double line = lineHeight(font);
    p.save();
    p.setFont(f);
    // This gives the step chartGeometry() used: scaleTop is at most five of those steps, so the
    // same round number is found again and the last grid line falls on the top of the plot.
    const double step = niceStep(g.scaleTop);
    // Grid lines with their values, then the axes.
    for (double v = 0; v <= g.scaleTop + 1e-9; v += step) {
        const double y = g.plot.bottom() - v / g.scaleTop * g.plot.height();
        p.setPen(QPen(v == 0 ? Qt::black : QColor(200, 200, 200), 10));
        p.drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(box.left(), y - line / 2, g.plot.left() - box.left() - 80, line),
                   Qt::AlignRight | Qt::AlignVCenter, axisNumberText(v));
    }
    p.setPen(QPen(Qt::black, 15));
    p.drawLine(g.plot.bottomLeft(), g.plot.topLeft());
    const int n = int(chart.categories.size());
    const double slot = n > 0 ? g.plot.width() / n : 0;
    for (int s = 0; s < chart.series.size(); ++s)
        for (int c = 0; c < n; ++c)
            if (!g.segments[s][c].isEmpty()) p.fillRect(g.segments[s][c], chart.series[s].color);
    p.setPen(Qt::black);
    for (int c = 0; c < n; ++c) {
        const QRectF names(g.plot.left() + c * slot, g.plot.bottom() + 60, slot, line);
        p.drawText(names, Qt::AlignHCenter | Qt::AlignTop, chart.categories[c]);
        const double total = stackOf(chart, c);
        if (total <= 0) continue;
        const double y = g.plot.bottom() - total / g.scaleTop * g.plot.height();
        p.drawText(QRectF(g.plot.left() + c * slot, y - line - 20, slot, line),
                   Qt::AlignHCenter | Qt::AlignBottom, axisNumberText(total));
    }
    // The legend, top right: a swatch and the series' name.
    double x = g.plot.right();
    const QFontMetricsF m(f);
    // The legend is laid out from the right edge leftwards, so the last series goes first and the
    // names read in series order from left to right.
    for (int s = int(chart.series.size()) - 1; s >= 0; --s) {
        const double w = m.horizontalAdvance(chart.series[s].name);
        x -= w;
        p.drawText(QRectF(x, box.top(), w + 10, line), Qt::AlignLeft | Qt::AlignVCenter,
                   chart.series[s].name);
        x -= line;
        p.fillRect(QRectF(x, box.top() + line * 0.2, line * 0.6, line * 0.6), chart.series[s].color);
        x -= 300;
    }
    p.restore();
}

} // namespace fx::report
