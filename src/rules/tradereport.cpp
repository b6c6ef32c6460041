/*
 * Builds the 出面集計 report from chosen list rows. It counts sheets, personnel and overtime per trade
 * and builds a trade-by-作業日 matrix of actual personnel. compute reads each work line once through
 * figureAt and adds it to a per-trade Accumulator and a grand-total Accumulator. It then sorts the
 * collected days by date and lays the per-day sums into a flat line-by-day array. The free
 * functions turn a finished report into row selections, headings, table rows and matrix cells.
 */
#include "tradereport.h"

#include "common/text.h"
#include "document/dates.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "rules/figures.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace nippo {

namespace {

// Running sums of one line while the rows are read.
struct Accumulator {
    TradeLine line;
    // The row that last added a day, so several work lines of one sheet count as one day.
    int lastCountedRow = -1;
    // Indexed in the order days were collected, not in calendar order; grown on demand and padded
    // later.
    std::vector<ManDays> perDay;

    // `day` is the matrix column of the row, -1 for a line without figures.
    void add(int row, int day, ManDays personnel, ManDays overtime)
    {
        line.personnel += personnel;
        line.overtime += overtime;
        // Only a figure above 0 counts a day; zero figures still add to the sums.
        if ((personnel.isPositive() || overtime.isPositive()) && lastCountedRow != row) {
            ++line.days;
            lastCountedRow = row;
        }
        if (day < 0)
            return;
        if (perDay.size() <= std::size_t(day))
            perDay.resize(std::size_t(day) + 1);
        perDay[std::size_t(day)] += personnel;
    }
};

ReportDay reportDay(const QString &workDate)
{
    // Every blank 作業日 becomes the empty string, so all blank forms share one day key.
    ReportDay day{isBlank(workDate) ? QString() : workDate, QDate()};
    if (!day.workDate.isEmpty()) {
        try {
            // A text that is not a date leaves date invalid; the day still gets its own column.
            day.date = readDate(workDate);
        } catch (const ConversionError &) {
        }
    }
    return day;
}

}  // namespace

QString untradedLineName()
{
    return QStringLiteral("（職種なし）");
}

QString tradeTotalName()
{
    return QStringLiteral("合計");
}

TradeReport::TradeReport()
{
    m_total.name = tradeTotalName();
}

TradeReport TradeReport::compute(const RecordList &list, const QList<int> &rows)
{
    TradeReport report;
    std::vector<Accumulator> trades;
    QHash<QString, int> tradeIndex;
    Accumulator untraded;
    Accumulator total;
    QHash<QString, int> dayIndex;
    for (int row : rows) {
        const QString &workDate = list.cell(row, kWorkDateColumn);
        // All undated sheets share one key and so one column.
        const QString dayKey = isBlank(workDate) ? QString() : workDate;
        int day = dayIndex.value(dayKey, -1);
        // Day columns are opened lazily, by a row with a No. or by a line with a nonzero figure.
        const auto dayOfRow = [&] {
            if (day < 0) {
                day = int(report.m_days.size());
                dayIndex.insert(dayKey, day);
                report.m_days.append(reportDay(workDate));
            }
            return day;
        };
        // A numbered sheet gets its column even when all its figures are 0.
        if (!isBlank(list.cell(row, kNoColumn)))
            dayOfRow();
        for (int k = 1; k <= kWorkRowCount; ++k) {
            const ManDays personnel = figureAt(list, row, k, Figure::Actual);
            const ManDays overtime = figureAt(list, row, k, Figure::Overtime);
            const QString &name = list.cell(row, workRowColumn(k, WorkField::Trade));
            Accumulator *line = &untraded;
            if (!isBlank(name)) {
                auto found = tradeIndex.constFind(name);
                if (found == tradeIndex.constEnd()) {
                    found = tradeIndex.insert(name, int(trades.size()));
                    trades.emplace_back();
                    trades.back().line.name = name;
                }
                line = &trades[std::size_t(*found)];
            } else if (personnel.isZero() && overtime.isZero()) {
                continue;
            }
            // Zero lines change no matrix cell and open no day column.
            const int column = (personnel.isZero() && overtime.isZero()) ? -1 : dayOfRow();
            line->add(row, column, personnel, overtime);
            total.add(row, column, personnel, overtime);
        }
    }
    // The untraded line is kept only when it gathered something, and it then follows every named
    // trade.
    if (untraded.line.days > 0 || !untraded.line.personnel.isZero() || !untraded.line.overtime.isZero()) {
        untraded.line.name = untradedLineName();
        trades.push_back(std::move(untraded));
    }
    // The days in calendar order of 作業日, whatever the list's order; days
    // that are no date follow in the order they came.
    const std::size_t dayCount = std::size_t(report.m_days.size());
    std::vector<std::size_t> order(dayCount);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A copy, because m_days is overwritten while order still indexes the collected positions.
    const QList<ReportDay> collected = report.m_days;
    // Valid dates come first, ascending, and invalid ones keep their arrival order. For example,
    // 8/3, 日付なし, 8/1 become 8/1, 8/3, 日付なし.
    std::stable_sort(order.begin(), order.end(), [&collected](std::size_t a, std::size_t b) {
        const QDate &x = collected[qsizetype(a)].date;
        const QDate &y = collected[qsizetype(b)].date;
        if (x.isValid() != y.isValid())
            return x.isValid();
        return x.isValid() && x < y;
    });
    for (std::size_t d = 0; d < dayCount; ++d)
        report.m_days[qsizetype(d)] = collected[qsizetype(order[d])];
    // Pads a sum vector to dayCount, so days a trade never reached stay 0, and permutes it so that
    // sorted[d] = perDay[order[d]].
    const auto inDayOrder = [&order, dayCount](std::vector<ManDays> perDay) {
        perDay.resize(dayCount);
        std::vector<ManDays> sorted(dayCount);
        for (std::size_t d = 0; d < dayCount; ++d)
            sorted[d] = perDay[order[d]];
        return sorted;
    };
    // Line t's cells start at t × dayCount, as personnel() reads them.
    report.m_cells.resize(trades.size() * dayCount);
    for (std::size_t t = 0; t < trades.size(); ++t) {
        report.m_lines.append(trades[t].line);
        const std::vector<ManDays> cells = inDayOrder(std::move(trades[t].perDay));
        std::copy(cells.begin(), cells.end(), report.m_cells.begin() + std::ptrdiff_t(t * dayCount));
    }
    report.m_dayTotals = inDayOrder(std::move(total.perDay));
    // The constructor has set the total's name; only its figures are copied.
    report.m_total.days = total.line.days;
    report.m_total.personnel = total.line.personnel;
    report.m_total.overtime = total.line.overtime;
    return report;
}

QDate TradeReport::firstDate() const
{
    // The days are already sorted, so the first valid one is the earliest and the last valid one,
    // below, the latest.
    for (const ReportDay &day : m_days) {
        if (day.date.isValid())
            return day.date;
    }
    return {};
}

QDate TradeReport::lastDate() const
{
    for (auto day = m_days.crbegin(); day != m_days.crend(); ++day) {
        if (day->date.isValid())
            return day->date;
    }
    return {};
}

QList<int> rangeRows(const RecordList &list, int first, int last)
{
    QList<int> rows;
    // The same range rule as computePeriodTotals, so both commands cover the same rows.
    if (first < 0 || last < 0 || first >= list.rows() || last >= list.rows())
        return rows;
    for (int r = std::max(1, std::min(first, last)); r <= std::max(first, last); ++r)
        rows.append(r);
    return rows;
}

QList<int> monthRows(const RecordList &list, const QDate &month)
{
    QList<int> rows;
    // Row 0 is skipped, and rows whose 作業日 does not parse never match.
    for (int r = 1; r < list.rows(); ++r) {
        const QDate date = reportDay(list.cell(r, kWorkDateColumn)).date;
        if (date.isValid() && date.year() == month.year() && date.month() == month.month())
            rows.append(r);
    }
    return rows;
}

QStringList tradeTableHeadings()
{
    return {QStringLiteral("職種"), QStringLiteral("日数"), QStringLiteral("人工"), QStringLiteral("残業"),
            QStringLiteral("計")};
}

QStringList tradeTableRow(const TradeLine &line)
{
    return {line.name, QString::number(line.days), line.personnel.text(), line.overtime.text(), line.sum().text()};
}

QStringList groupedTradeTableRow(const TradeLine &line)
{
    return {line.name, QString::number(line.days), line.personnel.groupedText(), line.overtime.groupedText(),
            line.sum().groupedText()};
}

ManDays matrixCell(const TradeReport &report, int row, int column)
{
    const int lines = int(report.lines().size());
    const int days = int(report.days().size());
    // A column at or past the day count is the 計 column, and a row at or past the line count is
    // the 合計 row. For example, with 3 lines and 4 days, cell (3, 4) is the grand personnel total.
    if (column < days)
        return row < lines ? report.personnel(row, column) : report.dayTotal(column);
    return row < lines ? report.lines()[row].personnel : report.total().personnel;
}

QString matrixTotalHeading()
{
    return QStringLiteral("計");
}

bool spansYears(const TradeReport &report)
{
    // Compares only the earliest and latest valid dates; with no valid date the answer is false.
    return report.firstDate().isValid() && report.firstDate().year() != report.lastDate().year();
}

QString monthDayText(const QDate &date, bool withYear)
{
    const QString monthDay = QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
    return withYear ? QString::number(date.year()) + QLatin1Char('/') + monthDay : monthDay;
}

QString dayHeading(const ReportDay &day, bool withYear)
{
    // An empty workDate is the undated column; an unparseable text is shown as stored.
    if (day.workDate.isEmpty())
        return undatedDayHeading();
    if (!day.date.isValid())
        return day.workDate;
    return QStringLiteral("%1(%2)").arg(monthDayText(day.date, withYear), weekdayName(day.date));
}

QString undatedDayHeading()
{
    return QStringLiteral("日付なし");
}

QString tradePeriodText(const TradeReport &report)
{
    if (!report.firstDate().isValid())
        return {};
    return dateText(report.firstDate()) + QStringLiteral("～") + dateText(report.lastDate());
}

}  // namespace nippo
