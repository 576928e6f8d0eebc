// A bar chart control of the report engine: one bar per category, its series stacked from the axis up,
// drawn with QPainter in twips like every other control, so screen and paper show the same picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

namespace fx::report {

struct ChartSeries {
    QString name; // shown in the legend
    QColor color;
    QVector<double> values; // one per category; missing values count as 0
};

struct BarChart {
    QStringList categories;      // under the bars, left to right
    QVector<ChartSeries> series; // stacked bottom to top in this order
    bool empty() const { return categories.isEmpty(); }
};

// Where the chart puts its parts inside the control's box (twips).
struct ChartGeometry {
    QRectF plot;     // the area between the axes
    double scaleTop; // the value at the top of the plot
    // segments[s][c]: the part of category c's bar that belongs to series s (empty for a 0 value).
    QVector<QVector<QRectF>> segments;
};

ChartGeometry chartGeometry(const BarChart& chart, const QRectF& box, const QFont& font);
// Axis, grid with its values, stacked bars, their totals above them, category names and the legend.
void paintBarChart(QPainter& p, const QRectF& box, const BarChart& chart, const QFont& font);

} // namespace fx::report
