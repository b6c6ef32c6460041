/*
 * Holds the sheet list as rows of kColumnCount strings and shows it to Qt views as a table model.
 * List row 0 serves as the horizontal header, and list row r is shown as view row r − 1. Edits go
 * through setCell, setRow, resizeRows, setSheetCount and permuteSheetRows, which check
 * requireCommand, log the previous state to the open ListJournal and mark the rows they touch. A
 * journal entry swaps its saved state with the list's, so the same entry serves for both undo and
 * redo. ChangeGuard collects the touched rows into one set of model signals, sent when the
 * outermost guard closes.
 */
#include "recordlist.h"

#include "common/text.h"
#include "document/fieldschema.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace nippo {

RecordList::RecordList(QObject *parent) : QAbstractTableModel(parent)
{
    // Starts with 28 rows, row 0 for the captions and 27 empty sheet rows, all sharing emptyRow's
    // data.
    resizeRows(kInitialListRows);
    setStartupHeader();
}

const Row &RecordList::emptyRow()
{
    // One row of kColumnCount empty strings. Rows copied from it share its storage until written,
    // which lets rowIsEmpty recognise them by pointer.
    static const Row row(kColumnCount);
    return row;
}

void RecordList::requireCommand() const
{
    // Enforced only while m_guarded is set; then any edit made with m_commandDepth at 0 throws
    // std::logic_error.
    if (m_guarded && m_commandDepth == 0)
        throw std::logic_error("the sheets of the open site change only through a command");
}

void RecordList::record(ListJournal::Entry entry)
{
    // With no journal open, the change is still made but nothing records how to undo it.
    if (m_journal)
        m_journal->m_entries.push_back(std::move(entry));
}

void RecordList::setCell(int row, int column, const QString &text)
{
    requireCommand();
    // Reading first keeps an unchanged row unshared and out of the journal.
    const QString &current = std::as_const(m_rows)[row][column];
    if (current == text)
        return;
    // Totals cells are written and announced but not journaled, so undo and redo leave them as
    // they are.
    if (!isTotalsColumn(column))
        record(ListJournal::CellChange{row, column, current});
    changed(row);
    m_rows[row][column] = text;
}

void RecordList::setRow(int row, Row cells)
{
    requireCommand();
    // Resizing a shared row to its own size would still copy it.
    if (cells.size() != kColumnCount)
        cells.resize(kColumnCount);
    // After the swap, `cells` holds the old row, which becomes the RowChange's saved state. Rows
    // are not compared, so setting an identical row still journals an entry, and changedSheets
    // counts that entry as a change.
    std::swap(m_rows[row], cells);
    record(ListJournal::RowChange{row, std::move(cells)});
    changed(row);
}

void RecordList::clearRow(int row)
{
    // Skipping a row that is already empty avoids a RowChange, which changedSheets would count.
    // The replacement shares emptyRow's storage.
    if (!rowIsEmpty(row))
        setRow(row, emptyRow());
}

bool RecordList::rowIsEmpty(int row) const
{
    const Row &cells = m_rows[row];
    // Fast path: a row still sharing emptyRow's storage is empty without a scan of its cells.
    if (cells.constData() == emptyRow().constData())
        return true;
    for (const QString &cell : cells) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}

void RecordList::setSheetCount(int count)
{
    requireCommand();
    if (count == m_sheetCount)
        return;
    // Journals the old count; setting the count it already has records nothing.
    record(ListJournal::CountChange{m_sheetCount});
    m_sheetCount = count;
}

void RecordList::assign(QList<Row> rows, int sheetCount)
{
    // Replaces the whole list without requireCommand or a journal entry, and lowers m_changedFrom
    // to row 0. The pending touched range is cleared, since the model reset already makes views
    // reread everything.
    beginResetModel();
    // Rows of the right width stay shared with the caller's.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (std::as_const(rows)[r].size() != kColumnCount)
            rows[r].resize(kColumnCount);
    }
    m_rows = std::move(rows);
    m_sheetCount = sheetCount;
    m_changedFrom = 0;
    m_touchedFirst = kNothingChanged;
    m_touchedLast = -1;
    endResetModel();
    emit replaced();
}

void RecordList::resizeRows(int count)
{
    requireCommand();
    // A negative count is clamped to 0.
    count = qMax(0, count);
    if (count == rows())
        return;
    // `from` is the first row added or removed. When shrinking, the rows from count on are saved
    // so undo can restore them; when growing nothing is saved, because the added rows are empty.
    // Example: 30 → 28 saves rows 28 and 29 with from 28, and 28 → 30 saves none, also with from
    // 28.
    ListJournal::TailChange tail{qMin(count, rows()), {}};
    if (count < rows())
        tail.rows = m_rows.mid(count);
    resizeTail(count);
    m_changedFrom = std::min(m_changedFrom, tail.from);
    record(std::move(tail));
}

// View row v is list row v + 1: the caption row is the model's header.
void RecordList::resizeTail(int count)
{
    // Example: going from 28 list rows to 30 inserts view rows 27..28. With 0 or 1 list rows the
    // view has no rows.
    const int viewRowsBefore = qMax(0, rows() - 1);
    const int viewRowsAfter = qMax(0, count - 1);
    if (viewRowsAfter > viewRowsBefore)
        beginInsertRows({}, viewRowsBefore, viewRowsAfter - 1);
    else if (viewRowsAfter < viewRowsBefore)
        beginRemoveRows({}, viewRowsAfter, viewRowsBefore - 1);
    if (count < rows())
        m_rows.resize(count);
    while (rows() < count)
        m_rows.append(emptyRow());
    if (viewRowsAfter > viewRowsBefore)
        endInsertRows();
    else if (viewRowsAfter < viewRowsBefore)
        endRemoveRows();
    // Keeps the pending touched range inside the list so announceChanges does not address removed
    // rows. With no rows left, the range is dropped.
    if (count > 0 && m_touchedLast >= count)
        m_touchedLast = count - 1;
    if (count == 0)
        m_touchedFirst = kNothingChanged, m_touchedLast = -1;
}

void RecordList::changed(int first, int last)
{
    // In the code shown, m_changedFrom only goes down; assign sets it back to 0.
    m_changedFrom = std::min(m_changedFrom, first);
    m_touchedFirst = std::min(m_touchedFirst, first);
    m_touchedLast = std::max(m_touchedLast, last);
    // Inside a ChangeGuard the range only accumulates, and it is announced once the last guard
    // closes.
    if (m_changeDepth == 0)
        announceChanges();
}

void RecordList::announceChanges()
{
    // Nothing pending: first is still kNothingChanged and last is −1.
    if (m_touchedFirst > m_touchedLast)
        return;
    const int first = m_touchedFirst;
    // Clamped to the current last row in case rows were removed after being touched.
    const int last = std::min(m_touchedLast, rows() - 1);
    m_touchedFirst = kNothingChanged;
    m_touchedLast = -1;
    // Row 0 feeds the horizontal header, so a change there is reported as headerDataChanged over
    // all columns.
    if (first == 0)
        emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    // List rows first..last become view rows first − 1..last − 1, with row 0 left out. Example:
    // touched rows 0..3 emit the header change plus dataChanged for view rows 0..2.
    if (last >= 1)
        emit dataChanged(index(std::max(first, 1) - 1, 0), index(last - 1, kColumnCount - 1));
}

void RecordList::ensureRow(int row)
{
    if (row >= rows())
        resizeRows(row + 1);
}

void RecordList::removeEmptyLastRow()
{
    // Row 0 stays: a row is removed only while more than one remains.
    if (m_rows.size() > 1 && rowIsEmpty(rows() - 1))
        resizeRows(rows() - 1);
}

void RecordList::setStartupHeader()
{
    // Row 0 must exist before captions can be written into it.
    if (m_rows.isEmpty())
        appendEmptyRow();
    for (const FieldSpec &spec : fieldSchema()) {
        // Each field's ListHeader caption goes into its first column only. Fields without one
        // leave their row-0 cell as it is.
        const QString caption = captionOf(spec.field, CaptionPlace::ListHeader);
        if (!caption.isEmpty())
            setCell(0, spec.firstColumn, caption);
    }
}

void RecordList::setListViewHeader()
{
    // The changes from both passes are announced together when the guard closes. The second pass
    // overwrites the startup caption wherever a field has a ListViewHeader spelling.
    ChangeGuard guard(*this);
    setStartupHeader();
    for (const FieldSpec &spec : fieldSchema()) {
        const QString caption = captionOf(spec.field, CaptionPlace::ListViewHeader);
        if (!caption.isEmpty())
            setCell(0, spec.firstColumn, caption);
    }
}

namespace {

// Row i + 1 of the result is row oldRowOfNewRow[i] of `rows`.
void reorder(QList<Row> &rows, const QList<int> &oldRowOfNewRow)
{
    // Moves the listed rows out first, so no row is overwritten before it is read; only rows 1..n
    // are written. oldRowOfNewRow must be a permutation of 1..n. Example: {3, 1, 2} makes new rows
    // 1..3 the old rows 3, 1, 2.
    QList<Row> reordered;
    reordered.reserve(oldRowOfNewRow.size());
    for (int oldRow : oldRowOfNewRow)
        reordered.append(std::move(rows[oldRow]));
    for (int i = 0; i < reordered.size(); ++i)
        rows[i + 1] = std::move(reordered[i]);
}

// The order that puts rows reordered by `oldRowOfNewRow` back.
QList<int> inverse(const QList<int> &oldRowOfNewRow)
{
    // Example: {3, 1, 2} sets back[2] = 1, back[0] = 2 and back[1] = 3, giving {2, 3, 1}, which
    // restores the original order.
    QList<int> back(oldRowOfNewRow.size());
    for (int i = 0; i < oldRowOfNewRow.size(); ++i)
        back[oldRowOfNewRow[i] - 1] = i + 1;
    return back;
}

// The first and the last row a reordering moves.
int firstMoved(const QList<int> &oldRowOfNewRow)
{
    for (int i = 0; i < oldRowOfNewRow.size(); ++i) {
        if (oldRowOfNewRow[i] != i + 1)
            return i + 1;
    }
    // No row moved: an empty range that changed() leaves as it is.
    return std::numeric_limits<int>::max();
}

int lastMoved(const QList<int> &oldRowOfNewRow)
{
    for (int i = int(oldRowOfNewRow.size()) - 1; i >= 0; --i) {
        if (oldRowOfNewRow[i] != i + 1)
            return i + 1;
    }
    return -1;
}

bool isIdentity(const QList<int> &oldRowOfNewRow)
{
    for (int i = 0; i < oldRowOfNewRow.size(); ++i) {
        if (oldRowOfNewRow[i] != i + 1)
            return false;
    }
    return true;
}

}  // namespace

void RecordList::permuteSheetRows(const QList<int> &oldRowOfNewRow)
{
    requireCommand();
    // An identity order changes nothing and records no entry.
    if (isIdentity(oldRowOfNewRow))
        return;
    changed(firstMoved(oldRowOfNewRow), lastMoved(oldRowOfNewRow));
    reorder(m_rows, oldRowOfNewRow);
    // The journal keeps the inverse. swapIn applies it to put the rows back, then stores the
    // inverse of that for redo.
    record(ListJournal::Reorder{inverse(oldRowOfNewRow)});
}

void RecordList::swapIn(ListJournal::Entry &entry)
{
    // Each branch exchanges the entry's saved state with the list's, so afterwards the entry holds
    // what the list just had and a second call reverses the first.
    if (auto *cell = std::get_if<ListJournal::CellChange>(&entry)) {
        std::swap(m_rows[cell->row][cell->column], cell->text);
        changed(cell->row);
    } else if (auto *row = std::get_if<ListJournal::RowChange>(&entry)) {
        std::swap(m_rows[row->row], row->cells);
        changed(row->row);
    } else if (auto *tail = std::get_if<ListJournal::TailChange>(&entry)) {
        // Saves the rows from `from` on, resizes the list to from plus the stored rows, then swaps
        // the stored rows in. Example: undoing a growth from 28 to 30 saves rows 28..29, resizes
        // to 28, and leaves the entry ready to grow the list back to 30.
        QList<Row> current = m_rows.mid(tail->from);
        QList<Row> back = std::move(tail->rows);
        resizeTail(tail->from + int(back.size()));
        for (qsizetype i = 0; i < back.size(); ++i)
            std::swap(m_rows[tail->from + i], back[i]);
        // When nothing was stored the range is from..from − 1, so only m_changedFrom is lowered;
        // resizeTail has already sent the row removal.
        changed(tail->from, tail->from + int(back.size()) - 1);
        tail->rows = std::move(current);
    } else if (auto *order = std::get_if<ListJournal::Reorder>(&entry)) {
        changed(firstMoved(order->oldRowOfNewRow), lastMoved(order->oldRowOfNewRow));
        reorder(m_rows, order->oldRowOfNewRow);
        order->oldRowOfNewRow = inverse(order->oldRowOfNewRow);
    } else if (auto *count = std::get_if<ListJournal::CountChange>(&entry)) {
        // The sheet count swaps without any model signal.
        std::swap(m_sheetCount, count->count);
    }
}

void RecordList::undo(ListJournal &journal)
{
    requireCommand();
    ChangeGuard guard(*this);
    // Entries are applied newest first, all inside one guard, so views get a single batch of
    // signals.
    for (auto entry = journal.m_entries.rbegin(); entry != journal.m_entries.rend(); ++entry)
        swapIn(*entry);
}

void RecordList::redo(ListJournal &journal)
{
    requireCommand();
    ChangeGuard guard(*this);
    // Redo applies entries oldest first.
    for (ListJournal::Entry &entry : journal.m_entries)
        swapIn(entry);
}

void RecordList::discard(ListJournal &journal)
{
    // After undo, each entry holds the state after the command. Swapping the row-0 cell entries
    // once more keeps the header as the command left it, while the sheet rows revert. These second
    // swaps run after undo's guard has closed, so each one is announced on its own.
    undo(journal);
    for (ListJournal::Entry &entry : journal.m_entries) {
        const auto *cell = std::get_if<ListJournal::CellChange>(&entry);
        if (cell && cell->row == 0)
            swapIn(entry);
    }
    // The journal is emptied, so the discarded command cannot be redone.
    journal.m_entries.clear();
}

// Tells whether the journaled changes leave the sheets different from before the command; cell
// changes in row 0 are ignored.
bool ListJournal::changedSheets(const RecordList &list) const
{
    QHash<std::pair<int, int>, QString> firstText;
    std::optional<int> firstCount;
    for (const Entry &entry : m_entries) {
        // The first CountChange holds the count from before the command.
        if (const auto *count = std::get_if<CountChange>(&entry)) {
            if (!firstCount)
                firstCount = count->count;
        } else if (const auto *cell = std::get_if<CellChange>(&entry)) {
            const std::pair<int, int> key{cell->row, cell->column};
            // Only a cell's first entry holds its original text, so later edits of the same cell
            // are judged by the cell's current text.
            if (cell->row > 0 && !firstText.contains(key))
                firstText.insert(key, cell->text);
        } else if (const auto *tail = std::get_if<TailChange>(&entry)) {
            const bool onlyEmpty = std::all_of(tail->rows.cbegin(), tail->rows.cend(), [](const Row &row) {
                return std::all_of(row.cbegin(), row.cend(), [](const QString &cell) { return cell.isEmpty(); });
            });
            // Growing saves no rows and removing empty rows saves only empty ones, so neither
            // counts; removing a row that holds any text does.
            if (!onlyEmpty)
                return true;
        } else {
            // RowChange and Reorder count as changes without their contents being compared.
            return true;
        }
    }
    // Counts below 1 compare as 1, so a change from 0 to 1 is not a change.
    if (firstCount && std::max(1, *firstCount) != std::max(1, list.sheetCount()))
        return true;
    for (auto it = firstText.cbegin(); it != firstText.cend(); ++it) {
        const int row = it.key().first;
        // A cell in a row that has since been removed counts as empty. Example: a cell edited from
        // a to b and back to a keeps a as its first text, compares equal and counts as unchanged.
        const QString &now = row < list.rows() ? list.cell(row, it.key().second) : QString();
        if (now != it.value())
            return true;
    }
    return false;
}

RecordList::ChangeGuard::ChangeGuard(RecordList &list) : m_list(list)
{
    // Guards nest; only the outermost guard's destructor announces.
    ++m_list.m_changeDepth;
}

RecordList::ChangeGuard::~ChangeGuard()
{
    if (--m_list.m_changeDepth == 0)
        m_list.announceChanges();
}

int RecordList::rowCount(const QModelIndex &parent) const
{
    // Row 0 is the header, so 28 list rows show as 27 view rows.
    return parent.isValid() ? 0 : qMax(0, rows() - 1);
}

int RecordList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

bool RecordList::isUndatedRow(int row) const
{
    // A sheet that has a No. but a blank instruction date.
    return isBlank(cell(row, kInstructionDateColumn)) && !isBlank(cell(row, kNoColumn));
}

QVariant RecordList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // View row to list row, past the header row.
    const int row = index.row() + 1;
    // A sheet that waits for its instruction date says so, in red.
    const bool undatedMark = index.column() == kInstructionDateColumn && isUndatedRow(row);
    if (role == Qt::DisplayRole)
        return undatedMark ? undatedText() : cell(row, index.column());
    if (role == Qt::ForegroundRole && undatedMark)
        return QColor(Qt::red);
    return {};
}

QVariant RecordList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        // The horizontal header texts are row 0's cells, so setCell(0, …) changes them. Vertical
        // headers number the view rows from 1.
        if (section >= 0 && section < kColumnCount && rows() > 0)
            return cell(0, section);
        return {};
    }
    return section + 1;
}

}  // namespace nippo
