#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;
class QRectF;

namespace nippo {

class TradeReport;

// The colour of line `index` of the table in every chart of it.
QColor tradeColor(int index);

// Paints the stacked bar chart of the daily actual personnel per trade, the
// day's total above each bar and a legend by trade, into `area`.
void paintTradeChart(QPainter &painter, const QRectF &area, const TradeReport &report);

// The chart as a white picture of `size` pixels.
QImage tradeChartImage(const TradeReport &report, const QSize &size);

} // namespace nippo
