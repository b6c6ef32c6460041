#pragma once

#include "common/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <vector>

namespace nippo {

class RecordList;

// A man-day figure, summed exactly.
using ManDays = Decimal;

// One line of the 出面集計 table.
struct TradeLine {
    QString name;
    int days = 0;  // sheets with actual personnel or overtime above 0
    ManDays personnel;
    ManDays overtime;

    ManDays sum() const { return personnel + overtime; }
};

// A column of the day-by-day matrix: one 作業日 of the range.
struct ReportDay {
    QString workDate;  // the 作業日 text as stored
    QDate date;  // invalid when the text is not a date

    bool isSunday() const { return date.isValid() && date.dayOfWeek() == Qt::Sunday; }
};

// Man-days per trade over a set of list rows: the table (日数, 人工, 残業,
// 計 per trade and 合計) and the actual personnel per trade and 作業日.
class TradeReport
{
public:
    // Sums the work lines of `rows` (list rows, ascending). Trades are matched
    // character for character, a one-space name counting as empty, and kept
    // in the order they first appear; lines without a trade but with figures
    // are gathered in a last line. Throws ConversionError on a figure that is
    // not a number.
    static TradeReport compute(const RecordList &list, const QList<int> &rows);
    // The report of no sheets: only the 合計 line, all 0.
    TradeReport();

    const QList<TradeLine> &lines() const { return m_lines; }
    const TradeLine &total() const { return m_total; }
    const QList<ReportDay> &days() const { return m_days; }
    bool isEmpty() const { return m_days.isEmpty(); }

    // Actual personnel of line `line` on day `day`.
    ManDays personnel(int line, int day) const { return m_cells[std::size_t(line) * m_days.size() + day]; }
    // Actual personnel of every line on day `day`.
    ManDays dayTotal(int day) const { return m_dayTotals[std::size_t(day)]; }

    // The first and the last valid 作業日 of the range (invalid when none).
    QDate firstDate() const;
    QDate lastDate() const;

private:
    QList<TradeLine> m_lines;
    TradeLine m_total;
    QList<ReportDay> m_days;
    std::vector<ManDays> m_cells;  // line by line, one cell per day
    std::vector<ManDays> m_dayTotals;
};

// The name of the line that gathers work lines without a trade.
QString untradedLineName();
// The name of the closing line.
QString tradeTotalName();

// List rows A to B in either direction, as the period totals take them:
// from max(1, min) to max; empty when either lies outside the list.
QList<int> rangeRows(const RecordList &list, int first, int last);

// The rows of the sheets whose 作業日 falls in the month of `month`.
QList<int> monthRows(const RecordList &list, const QDate &month);

// The texts the table, the matrix, the pages and the workbook share.
// Headings of the table: 職種, 日数, 人工, 残業, 計.
QStringList tradeTableHeadings();
// The five texts of a line of the table, figures in their short form (the CLI).
QStringList tradeTableRow(const TradeLine &line);
// The same as the window and the pages show them: figures as "#,##0.##".
QStringList groupedTradeTableRow(const TradeLine &line);
// Cell (row, column) of the matrix; the row after the lines is the 合計 row,
// the column after the days the 計 column.
ManDays matrixCell(const TradeReport &report, int row, int column);
// The heading of the matrix's total column.
QString matrixTotalHeading();
// Whether the days of the report fall in more than one year: their headings
// then carry the year wherever they name the month.
bool spansYears(const TradeReport &report);
// The month and day as the headings name them: 8/2, or 2021/8/2 with the year.
QString monthDayText(const QDate &date, bool withYear);
// 8/2(月), 2021/8/2(月) with the year; 日付なし for sheets without a 作業日,
// the stored text when it is not a date.
QString dayHeading(const ReportDay &day, bool withYear);
// The heading of the column of the sheets without a 作業日.
QString undatedDayHeading();
// 2021/08/02～2021/08/31; empty without a dated sheet.
QString tradePeriodText(const TradeReport &report);

}  // namespace nippo
