/*
 * Turns presses and releases on the sheet list into the range fields held by ViewState, and counts
 * the period's man-days from those fields. The totals therefore follow the fields, not the mouse.
 * The last left press, release and right release rows are kept for the preview, for the sheet a
 * double click opens and for the rows a popup deletion takes. Each mouse handler and
 * selectAllSheets ends in computePeriodTotals, which recounts and emits listChanged.
 */
#include "listoperations.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "rules/periodtotals.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/sheetorder.h"
#include "document/site.h"

#include <algorithm>

namespace nippo {

ListOperations::ListOperations(Site &site, SheetEditor &editor, ViewState &viewState, Dialogs &dialogs)
    : m_site(site), m_editor(editor), m_viewState(viewState), m_dialogs(dialogs), m_periodTotal(initialPeriodText()),
      m_periodOvertime(initialPeriodText()), m_periodSum(initialPeriodText())
{}

bool ListOperations::isSheetRow(int row) const
{
    const RecordList &list = m_site.records;
    // The header row passes this test while its No. cell holds text, so rowToOpen also rejects a
    // No. cell reading "No.".
    return row >= 0 && row < list.rows() && !isBlank(list.cell(row, kNoColumn));
}

void ListOperations::listPressed(int row, int column, bool leftButton)
{
    Q_UNUSED(column);
    // Only the left button moves the range's start; any press shows it again.
    if (leftButton)
        m_pressedRow = row;
    // Tests m_pressedRow rather than row, so a right press writes the earlier left press back into
    // the first field.
    if (isSheetRow(m_pressedRow))
        m_viewState.setRangeFirst(QString::number(m_pressedRow));
    computePeriodTotals();
}

void ListOperations::listReleased(int row, int column, bool rightButton)
{
    Q_UNUSED(column);
    m_releasedRow = row;
    if (isSheetRow(row)) {
        m_viewState.setRangeLast(QString::number(row));
        m_previewRow = row;
    }
    if (rightButton)
        m_rightReleasedRow = row;
    computePeriodTotals();
}

SheetRange ListOperations::shownRange() const
{
    bool firstOk = false;
    bool lastOk = false;
    const qint64 first = m_viewState.rangeFirst().trimmed().toLongLong(&firstOk);
    const qint64 last = m_viewState.rangeLast().trimmed().toLongLong(&lastOk);
    if (!firstOk || !lastOk)
        return SheetRange{};
    return clampSheetRange(m_site.records.sheetCount(), first, last);
}

// 範囲の人員計算
void ListOperations::computePeriodTotals()
{
    countPeriodTotals();
    emit m_viewState.listChanged();
}

// The totals always count the range the fields show, so that the two agree
// whatever filled the fields (a drag, the keys, 全て, a sheet loaded, typing).
void ListOperations::countPeriodTotals()
{
    const SheetRange range = shownRange();
    try {
        const PeriodTotals totals =
            range.isEmpty() ? PeriodTotals{} : nippo::computePeriodTotals(m_site.records, range.first, range.last);
        m_periodTotal = totals.totalText();
        m_periodOvertime = totals.overtimeText();
        m_periodSum = totals.sumText();
        m_totalsError.clear();
    } catch (const ConversionError &error) {
        // The same conversion error is warned about once while it persists. A later successful
        // count clears m_totalsError, so a returning error is told again. On failure the three
        // texts keep their earlier values.
        if (error.message() != m_totalsError)
            m_dialogs.warn(error.message());
        m_totalsError = error.message();
    }
}

int ListOperations::rowToOpen() const
{
    if (!isSheetRow(m_releasedRow) || m_site.records.cell(m_releasedRow, kNoColumn) == QLatin1String("No."))
        return 0;
    return m_releasedRow;
}

// 全て
void ListOperations::selectAllSheets()
{
    m_viewState.setRangeFirst(QStringLiteral("1"));
    m_viewState.setRangeLast(QString::number(m_site.records.sheetCount()));
    computePeriodTotals();
}

// 日付検索
void ListOperations::searchDate()
{
    // Closed with 閉じる, the calendar still names the date it showed.
    const DatePick pick = m_dialogs.pickDate();
    if (pick.dateText.isEmpty())
        return;
    m_searchedDate = pick.dateText;
    m_searchFailed = false;
    const RecordList &list = m_site.records;
    int found = 0;
    // Row 0 is the header and is skipped. A later match overwrites found, so among sheets of the
    // same date the last one is shown.
    for (int r = 1; r < list.rows(); ++r) {
        const QString &date = list.cell(r, kInstructionDateColumn);
        if (!isBlank(date) && date == m_searchedDate)
            found = r;
    }
    // With no match the list still moves to row 1. m_searchFailed is set before listChanged, so
    // the list is redrawn before the message box.
    const int shown = found > 0 ? found : 1;
    m_previewRow = shown;
    emit m_viewState.listRowShown(shown);
    if (found == 0)
        m_searchFailed = true;
    emit m_viewState.listChanged();
    if (found == 0)
        m_dialogs.inform(QStringLiteral("検索した日付のデーターはありませんでした。"));
}

int ListOperations::deletionFirst() const
{
    // Example: a left press on row 5 and a right release on row 2, with 4 sheets, give first 2 and
    // last 4. A press on row 0 raises first to 1.
    return std::max(1, std::min(m_pressedRow, m_rightReleasedRow));
}

int ListOperations::deletionLast() const
{
    return std::min(m_site.records.sheetCount(), std::max(m_pressedRow, m_rightReleasedRow));
}

bool ListOperations::hasDeletionRange() const
{
    return m_pressedRow > 0 && m_releasedRow > 0 && m_rightReleasedRow > 0 && deletionFirst() <= deletionLast();
}

void ListOperations::removeSheets(RecordList &rows, int first, int last)
{
    for (int r = first; r <= last; ++r)
        rows.clearRow(r);
    // The rows are sorted before the trailing rows are dropped, one empty last row per cleared
    // row. The sheet count is then recounted from the rows.
    sortSheets(rows);
    for (int r = first; r <= last; ++r)
        rows.removeEmptyLastRow();
    rows.setSheetCount(countSheets(rows, 0));
}

}  // namespace nippo
