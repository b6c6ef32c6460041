/*
 * Keeps every sheet of the site as rows of text cells, with row 0 as the header, and serves rows 1
 * onward to views as a table model. Rows begin as copies of one shared empty row, so rowIsEmpty
 * can recognise an untouched row by its buffer before it scans cells. The setters write cells and
 * rows directly and emit no model signals. Views learn of changes only through the model reset
 * that a ChangeGuard begins and ends. Guards nest, and only the outermost one resets, so views
 * refresh once per batch.
 */
#include "recordlist.h"

#include "sheetorder.h"

#include <QColor>

namespace nippo {

// The list starts with its initial rows and the header cells, so even a fresh site has a header
// row and spare rows.
RecordList::RecordList(QObject *parent) : QAbstractTableModel(parent)
{
    resizeRows(kInitialListRows);
    setStartupHeader();
}

// A function-local static built on the first call; every row appended or cleared copies it, so
// those rows share its buffer until a cell is written.
const Row &RecordList::emptyRow()
{
    static const Row row(kColumnCount);
    return row;
}

void RecordList::setRow(int row, Row cells)
{
    // The row is padded or cut to kColumnCount cells, so cell(row, column) stays in range for
    // every column of every row.
    cells.resize(kColumnCount);
    m_rows[row] = std::move(cells);
}

bool RecordList::rowIsEmpty(int row) const
{
    const Row &cells = m_rows[row];
    // Reading constData through a const reference does not detach, so a row still on the shared
    // buffer was never written and skips the per-cell scan.
    if (cells.constData() == emptyRow().constData())
        return true;
    for (const QString &cell : cells) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}

void RecordList::resizeRows(int count)
{
    // Negative counts clamp to zero; shrinking drops rows from the end, growing appends shared
    // empty rows.
    if (count < 0)
        count = 0;
    if (count < rows())
        m_rows.resize(count);
    while (rows() < count)
        m_rows.append(emptyRow());
}

void RecordList::ensureRow(int row)
{
    // Only grows: with 5 rows, ensureRow(7) resizes to 8 so that index 7 exists.
    if (row >= rows())
        resizeRows(row + 1);
}

void RecordList::removeEmptyLastRow()
{
    // The size check keeps the header row even when it is empty.
    if (m_rows.size() > 1 && rowIsEmpty(rows() - 1))
        m_rows.removeLast();
}

void RecordList::setStartupHeader()
{
    // After resizeRows(0) the list has no row 0, so one is appended before the header cells are
    // written.
    if (m_rows.isEmpty())
        appendEmptyRow();
    setCell(0, 0, QStringLiteral("No."));
    setCell(0, 1, QStringLiteral("指示日"));
    setCell(0, 2, QStringLiteral("作業日"));
    setCell(0, 3, QStringLiteral("天候"));
    setCell(0, 13, QStringLiteral("主な作業内容1"));
    setCell(0, 14, QStringLiteral("主な作業内容2"));
}

void RecordList::setListViewHeader()
{
    ChangeGuard guard(*this);
    setStartupHeader();
    // These overwrite the two work-content headers written just above with their spaced forms.
    setCell(0, 13, QStringLiteral("主な作業内容 1"));
    setCell(0, 14, QStringLiteral("主な作業内容 2"));
}

void RecordList::restoreRows(QList<Row> rows)
{
    ChangeGuard guard(*this);
    m_rows = std::move(rows);
}

void RecordList::permuteSheetRows(const QList<int> &oldRowOfNewRow)
{
    QList<Row> reordered;
    reordered.reserve(oldRowOfNewRow.size());
    // All moved rows are taken out first, because writing in place would overwrite rows not yet
    // moved. For perm {3,1,2}, row 1 gets old row 3, row 2 gets old row 1 and row 3 gets old row
    // 2; rows past perm.size() stay.
    for (int oldRow : oldRowOfNewRow)
        reordered.append(std::move(m_rows[oldRow]));
    for (int i = 0; i < reordered.size(); ++i)
        m_rows[i + 1] = std::move(reordered[i]);
}

RecordList::ChangeGuard::ChangeGuard(RecordList &list) : m_list(list)
{
    // The depth counts nested guards; only the first one begins the reset.
    if (m_list.m_changeDepth++ == 0)
        m_list.beginResetModel();
}

RecordList::ChangeGuard::~ChangeGuard()
{
    if (--m_list.m_changeDepth == 0)
        m_list.endResetModel();
}

int RecordList::rowCount(const QModelIndex &parent) const
{
    // The header row is not a model row; qMax keeps an empty list at 0 rows.
    return parent.isValid() ? 0 : qMax(0, rows() - 1);
}

int RecordList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RecordList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // View row v shows list row v + 1.
    const int row = index.row() + 1;
    // A sheet that waits for its instruction date says so, in red.
    const bool undatedMark = index.column() == kInstructionDateColumn && isUndatedSheet(*this, row);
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
        if (section >= 0 && section < kColumnCount && rows() > 0)
            return cell(0, section);
        return {};
    }
    // Vertical headers number view rows from 1: section 0 shows 1, which is list row 1.
    return section + 1;
}

} // namespace nippo
