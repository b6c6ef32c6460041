/*
 * Builds and paints the stacked bar chart of a trade report. chartColumns groups the report's days
 * into bars by day, month or year, depending on how many days there are, and sums each line's
 * personnel and the day totals per bar. paintTradeChart divides the given area into a value axis,
 * a plot and a legend, then draws grid lines, bars, labels and totals from those columns.
 * tradeChartImage runs the same painting on a white image, and tradeColor gives each line one
 * colour for its bar segments and its legend swatch.
 */
#include "tradechart.h"

#include "rules/tradereport.h"
#include "common/text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nippo {

namespace {

// A round step for about five grid lines up to `top`.
double gridStep(double top)
{
    // An empty chart still gets a positive step: a top of 0 is taken as 1, giving rough 0.2,
    // magnitude 0.1 and a step of 0.2.
    const double rough = std::max(top, 1.0) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    // Takes the first of 1, 2 or 5 times the power of ten that reaches the rough step; e.g. top 73
    // gives rough 14.6, magnitude 10 and step 20, while rough 7.4 passes 5 and falls through to
    // 10.
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * magnitude >= rough)
            return factor * magnitude;
    }
    return 10 * magnitude;
}

double highestColumn(const QList<ChartColumn> &columns)
{
    double top = 0;
    for (const ChartColumn &column : columns)
        top = std::max(top, column.totalValue);
    return top;
}

enum class Period { Day, Month, Year };

Period barPeriod(const TradeReport &report)
{
    const qsizetype days = report.days().size();
    // Up to 62 report days gives one bar per day, up to 36 × 31 = 1116 days one per month, and
    // beyond that one per year; the count is of the report's days, not the calendar span.
    return days <= kMostChartDays ? Period::Day : days <= kMostChartMonths * 31 ? Period::Month : Period::Year;
}

// The bar a day belongs to: its day, month or year.
QString columnKey(const ReportDay &day, Period period)
{
    // A day without a valid date is keyed by its work date, so it joins the previous bar only when
    // that bar has the same label.
    if (!day.date.isValid())
        return day.workDate;
    switch (period) {
    case Period::Day: return QString::number(day.date.day());
    case Period::Month: return day.date.toString(QStringLiteral("yyyy/MM"));
    case Period::Year: return QStringLiteral("%1年").arg(day.date.year());
    }
    return {};
}

QString numberLabel(double value)
{
    return groupedNumberText(value);
}

void paintLegend(QPainter &painter, const QRectF &area, const TradeReport &report, double lineHeight)
{
    double y = area.top();
    for (int t = 0; t < report.lines().size() && y + lineHeight <= area.bottom(); ++t) {
        const QRectF swatch(area.left(), y + lineHeight * 0.2, lineHeight * 0.6, lineHeight * 0.6);
        painter.fillRect(swatch, tradeColor(t));
        painter.drawText(QRectF(swatch.right() + lineHeight * 0.3, y, area.right() - swatch.right(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, report.lines()[t].name);
        y += lineHeight;
    }
}

}  // namespace

QList<ChartColumn> chartColumns(const TradeReport &report)
{
    const Period period = barPeriod(report);
    const bool daily = period == Period::Day;
    const int lines = int(report.lines().size());
    QList<ChartColumn> columns;
    QList<ManDays> totals;
    QList<QList<ManDays>> sums;
    for (int d = 0; d < report.days().size(); ++d) {
        const ReportDay &day = report.days()[d];
        const QString key = columnKey(day, period);
        // A new bar starts whenever the key differs from the last bar's label, so only consecutive
        // days of one month or year share a bar; daily mode always starts one. Only daily bars can
        // be marked as Sundays.
        if (columns.isEmpty() || daily || columns.last().label != key) {
            columns.append({key, daily && day.isSunday(), {}, {}, 0});
            totals.append(ManDays());
            sums.append(QList<ManDays>(lines));
        }
        for (int t = 0; t < lines; ++t)
            sums.last()[t] += report.personnel(t, d);
        totals.last() += report.dayTotal(d);
    }
    // Sums stay as ManDays until every day is added; they are then turned into doubles for
    // drawing, and the total text takes ManDays' own grouped form.
    for (int c = 0; c < columns.size(); ++c) {
        for (const ManDays &value : std::as_const(sums[c]))
            columns[c].personnel.append(value.toDouble());
        columns[c].total = totals[c].groupedText();
        columns[c].totalValue = totals[c].toDouble();
    }
    return columns;
}

QString chartTitle(const TradeReport &report)
{
    switch (barPeriod(report)) {
    case Period::Day: return QStringLiteral("日別出面（人工）");
    case Period::Month: return QStringLiteral("月別出面（人工）");
    case Period::Year: return QStringLiteral("年別出面（人工）");
    }
    return {};
}

QColor tradeColor(int index)
{
    static const QColor colours[] = {
        QColor(0x4472C4), QColor(0xED7D31), QColor(0xA5A5A5), QColor(0xFFC000), QColor(0x70AD47), QColor(0x9E480E),
        QColor(0x7030A0), QColor(0x00B0F0), QColor(0xC00000), QColor(0x264478), QColor(0x43682B), QColor(0x997300),
    };
    const int count = int(std::size(colours));
    // Past the twelve base colours the palette repeats, lighter each round: index 12 is the first
    // colour at lighter(130), and index 25 the second at lighter(160).
    const QColor base = colours[index % count];
    return index < count ? base : base.lighter(100 + 30 * (index / count));
}

void paintTradeChart(QPainter &painter, const QRectF &area, const TradeReport &report)
{
    painter.save();
    // Treats the area as 28 text lines; all spacing scales from this unit, and the font is 80 % of
    // it.
    const double unit = std::max(1.0, area.height() / 28);  // one text line
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(unit * 0.8)));
    painter.setFont(font);
    painter.setPen(Qt::black);

    const QList<ChartColumn> columns = chartColumns(report);
    const double step = gridStep(highestColumn(columns));
    // The highest bar is rounded up to a whole step and kept at least one step, so an all-zero
    // chart still has a scale; e.g. highest 73 with step 20 gives a top of 80.
    const double top = std::max(step, std::ceil(highestColumn(columns) / step) * step);
    // The value axis as wide as its widest label, so that every label is whole.
    const QFontMetricsF metrics(font);
    const double axisWidth = metrics.horizontalAdvance(numberLabel(top)) + unit * 0.3;
    // The legend takes the right fifth of the area. The plot lies between the value axis and the
    // legend, with 1.5 units above it for the totals and room below for the bar labels.
    const QRectF legend(area.right() - area.width() * 0.2, area.top(), area.width() * 0.2, area.height());
    const QRectF plot(area.left() + axisWidth + unit * 0.3, area.top() + unit * 1.5,
                      legend.left() - area.left() - axisWidth - unit * 1.3, area.height() - unit * 4);
    const auto yOf = [&](double value) { return plot.bottom() - value / top * plot.height(); };

    painter.setPen(QPen(QColor(0xD9D9D9), 0));
    // The half-step slack keeps the top grid line when repeated additions drift. Grid lines use a
    // light grey cosmetic pen, which is switched to black for each label and back again.
    for (double value = 0; value <= top + step / 2; value += step) {
        painter.drawLine(QPointF(plot.left(), yOf(value)), QPointF(plot.right(), yOf(value)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), yOf(value) - unit / 2, axisWidth, unit), Qt::AlignRight | Qt::AlignVCenter,
                         numberLabel(value));
        painter.setPen(QPen(QColor(0xD9D9D9), 0));
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    const int count = int(columns.size());
    const double slot = count > 0 ? plot.width() / count : plot.width();
    const double labelWidth = unit * 0.6 * (columns.isEmpty() ? 2 : columns.first().label.size() + 1);
    // Where the bars are narrow, every n-th is named and the totals are
    // written smaller, or left off when they would not be legible.
    const int labelEvery = std::max(1, int(std::ceil(labelWidth / slot)));
    QFont totalsFont = font;
    // Totals are at most the normal size and at most slot / 2.2 pixels high; below 6 pixels no
    // total is written at all.
    totalsFont.setPixelSize(std::max(1, int(std::min(unit * 0.8, slot / 2.2))));
    const bool totalsFit = totalsFont.pixelSize() >= 6;
    for (int c = 0; c < count; ++c) {
        const ChartColumn &column = columns[c];
        // Each bar fills the middle 70 % of its slot, leaving 15 % free on each side.
        const double x = plot.left() + c * slot + slot * 0.15;
        double base = 0;
        // Segments stack in line order from the axis up; values of zero or less are skipped and
        // take no room. When the loop ends, base is the bar's height, where the total goes.
        for (int t = 0; t < column.personnel.size(); ++t) {
            const double value = column.personnel[t];
            if (value <= 0)
                continue;
            painter.fillRect(QRectF(QPointF(x, yOf(base + value)), QPointF(x + slot * 0.7, yOf(base))), tradeColor(t));
            base += value;
        }
        painter.setPen(column.sunday ? Qt::red : Qt::black);
        if (c % labelEvery == 0)
            painter.drawText(QRectF(plot.left() + (c + 0.5 - labelEvery / 2.0) * slot, plot.bottom() + unit * 0.2,
                                    slot * labelEvery, unit),
                             Qt::AlignCenter, column.label);
        painter.setPen(Qt::black);
        // A total wider than its bar's room is left to the table and the matrix.
        const bool totalFits = QFontMetricsF(totalsFont).horizontalAdvance(column.total) <= slot * 1.1;
        if (totalsFit && totalFits && column.totalValue != 0) {
            painter.setFont(totalsFont);
            // The total's box is three slots wide, centred on the bar, and its bottom sits just
            // above the bar's top.
            painter.drawText(QRectF(plot.left() + c * slot - slot, yOf(base) - unit * 1.1, slot * 3, unit),
                             Qt::AlignHCenter | Qt::AlignBottom, column.total);
            painter.setFont(font);
        }
    }
    paintLegend(painter, legend, report, unit * 1.2);
    painter.restore();
}

QImage tradeChartImage(const TradeReport &report, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the family is chosen here; paintTradeChart sets the pixel size from the image height.
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    painter.setFont(font);
    paintTradeChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), report);
    return image;
}

}  // namespace nippo
