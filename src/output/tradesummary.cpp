/*
 * Keeps the 出面集計 state of the window: which sheets are counted, chosen either as a No. range or as
 * a calendar month, and the TradeReport computed from them. Every showRange or showMonth call
 * stores the choice, recomputes through compute and emits changed, so the window redraws from
 * report() and the range fields. refresh replays whichever choice was made last. Export and print
 * hand the same report and the site name to the workbook writer and the page printer, and turn
 * their failures into warnings through Dialogs.
 */
#include "tradesummary.h"

#include "rules/figures.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "output/printrun.h"
#include "output/tradepages.h"
#include "output/tradeworkbook.h"
#include "output/workbook.h"
#include "document/dates.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "rules/sheetrange.h"

#include <algorithm>

namespace nippo {

namespace {

// An invalid date gives an empty string, so a report without dated sheets proposes 出面集計【～】.xlsx.
QString compactDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace

TradeSummary::TradeSummary(Site &site, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_month(QDate::currentDate())
{}

QString TradeSummary::monthText() const
{
    return QStringLiteral("%1年%2月").arg(m_month.year()).arg(m_month.month());
}

QString TradeSummary::periodText() const
{
    const QString period = tradePeriodText(m_report);
    if (m_rangeNote.isEmpty())
        return period;
    return period.isEmpty() ? m_rangeNote : period + QStringLiteral("　") + m_rangeNote;
}

QString TradeSummary::siteName() const
{
    // The site name is read from the row whose index equals the sheet count, held between 0 and
    // the last row.
    const QString &name =
        m_site.records.cell(std::clamp(m_site.records.sheetCount(), 0, m_site.records.rows() - 1), kSiteNameColumn);
    return isBlank(name) ? QString() : name;
}

void TradeSummary::showRange(const QString &first, const QString &last)
{
    m_first = first;
    m_last = last;
    m_byMonth = false;
    m_rangeNote.clear();
    bool firstOk = false;
    bool lastOk = false;
    const qint64 a = first.trimmed().toLongLong(&firstOk);
    const qint64 b = last.trimmed().toLongLong(&lastOk);
    // Blank or non-numeric fields count no sheets and raise no warning, and the typed text stays
    // in the fields.
    if (!firstOk || !lastOk) {
        compute({});
        emit changed();
        return;
    }
    // The range is clamped to the sheets that exist, and the window says so.
    const int sheetCount = m_site.records.sheetCount();
    const SheetRange range = clampSheetRange(sheetCount, a, b);
    if (range.isEmpty()) {
        compute({});
        m_dialogs.warn(emptySheetRangeText(range, sheetCount));
        emit changed();
        return;
    }
    // For example, 1 to 99 over five sheets gives No.1 to No.5: the fields show 1 and 5, and
    // periodText appends the note.
    if (range.isClamped()) {
        m_first = QString::number(range.first);
        m_last = QString::number(range.last);
        m_rangeNote = range.text();
    }
    compute(range.rows());
    // Moving the month to the report's first date makes 前月 and 翌月 step from the range just shown.
    if (m_report.firstDate().isValid())
        m_month = m_report.firstDate();
    emit changed();
}

void TradeSummary::showMonth(const QDate &month)
{
    if (!month.isValid())
        return;
    // Held at day 1 of the month, so addMonths from it always stays on day 1.
    m_month = QDate(month.year(), month.month(), 1);
    m_byMonth = true;
    m_rangeNote.clear();
    const QList<int> rows = monthRows(m_site.records, m_month);
    m_first = rows.isEmpty() ? QString() : QString::number(rows.first());
    m_last = rows.isEmpty() ? QString() : QString::number(rows.last());
    compute(rows);
    emit changed();
}

void TradeSummary::showMonthOfSheet(const QString &workDate)
{
    QDate date = QDate::currentDate();
    // A work date that cannot be read falls back to this month instead of leaving the window as it
    // was.
    try {
        if (!isBlank(workDate))
            date = readDate(workDate);
    } catch (const ConversionError &) {
    }
    showMonth(date);
}

void TradeSummary::previousMonth()
{
    showMonth(m_month.addMonths(-1));
}

void TradeSummary::nextMonth()
{
    showMonth(m_month.addMonths(1));
}

void TradeSummary::refresh()
{
    // Replays the last choice, so a chosen month also takes in sheets that were added since.
    if (m_byMonth)
        showMonth(m_month);
    else
        showRange(m_first, m_last);
}

void TradeSummary::compute(const QList<int> &rows)
{
    try {
        m_report = TradeReport::compute(m_site.records, rows);
    } catch (const ConversionError &error) {
        // A conversion failure leaves an empty report and keeps the last rounding notice
        // unchanged.
        m_report = TradeReport();
        m_dialogs.warn(error.message());
        return;
    }
    // Figures read rounded are told once for the sheets they stand on, not
    // again on each redraw of the same range.
    const QString rounded = roundedFiguresNotice(roundedFigurePlaces(m_site.records, rows, kCountedFigures));
    if (!rounded.isEmpty() && rounded != m_roundedNotice)
        m_dialogs.inform(rounded);
    // Cleared when nothing is rounded, so the same notice is told again after a range without
    // rounding.
    m_roundedNotice = rounded;
}

QString TradeSummary::proposedWorkbookPath() const
{
    return m_site.proposedFolder()
        + QStringLiteral("出面集計【%1～%2】.xlsx")
              .arg(compactDate(m_report.firstDate()), compactDate(m_report.lastDate()));
}

bool TradeSummary::exportWorkbook(const QString &path)
{
    QString error;
    QStringList textCells;
    if (writeTradeWorkbook(m_report, siteName(), path, &error, &textCells)) {
        if (!textCells.isEmpty())
            m_dialogs.inform(textFiguresNotice(textCells));
        return true;
    }
    m_dialogs.warn(error);
    return false;
}

bool TradeSummary::printPages(PageDevice &device)
{
    if (printTradeReport(m_report, siteName(), device))
        return true;
    // A printer or file that failed says why; the report itself lacks nothing.
    m_dialogs.warn(device.errorString().isEmpty()
                       ? QStringLiteral("情報不足で印刷出来ませんでした。")
                       : deviceFailureText(device, QStringLiteral("印刷を終えられませんでした")));
    return false;
}

}  // namespace nippo
