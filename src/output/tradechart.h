#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace nippo {

class TradeReport;

// The colour of line `index` of the table in every chart of it.
QColor tradeColor(int index);

// One bar of the chart: a day, or a month or a year where the range is long.
struct ChartColumn {
    QString label;  // the day of the month, yyyy/mm or yyyy年
    bool sunday = false;
    QList<double> personnel;  // per line of the table
    QString total;  // the bar's total as text
    double totalValue = 0;
};

// Ranges of more days than this are charted month by month, and of more
// months than the second one year by year.
constexpr int kMostChartDays = 62;
constexpr int kMostChartMonths = 36;

// The bars of the chart of a report.
QList<ChartColumn> chartColumns(const TradeReport &report);
// 日別出面（人工）, 月別出面（人工） or 年別出面（人工）, as the bars are.
QString chartTitle(const TradeReport &report);

// Paints the stacked bar chart of the daily actual personnel per trade, the
// day's total above each bar and a legend by trade, into `area`.
void paintTradeChart(QPainter &painter, const QRectF &area, const TradeReport &report);

// The chart as a white picture of `size` pixels.
QImage tradeChartImage(const TradeReport &report, const QSize &size);

}  // namespace nippo
