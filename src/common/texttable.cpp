/*
 * Keeps a grid of strings with a fixed column count, whose row 0 is the caption row, and serves it
 * as a Qt table model shifted by one. Table row r is model row r - 1, and row 0 feeds the
 * horizontal header. Cell and row edits report only what they touched; changes to the row count go
 * through a full model reset.
 */
#include "texttable.h"

#include <utility>

namespace nippo {

TextTable::TextTable(int columns, int rows, QObject *parent) : QAbstractTableModel(parent), m_columns(columns)
{
    m_rows.resize(rows, emptyRow());
}

void TextTable::setCell(int row, int column, const QString &text)
{
    m_rows[row][column] = text;
    // Row 0 is not a model row, so a change there is reported as a header change; table row 5 is
    // model row 4.
    if (row > 0)
        emit dataChanged(index(row - 1, column), index(row - 1, column));
    else
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void TextTable::setRow(int row, QList<QString> cells)
{
    // Pads a short list with empty strings or cuts a long one, so every row keeps m_columns cells.
    cells.resize(m_columns);
    m_rows[row] = std::move(cells);
    if (row > 0)
        emit dataChanged(index(row - 1, 0), index(row - 1, m_columns - 1));
    else
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void TextTable::reset(int count)
{
    beginResetModel();
    m_rows.clear();
    m_rows.resize(qMax(0, count), emptyRow());
    endResetModel();
}

void TextTable::resizeRows(int count)
{
    beginResetModel();
    // Unlike reset, existing rows keep their text; only added rows start empty.
    m_rows.resize(qMax(0, count), emptyRow());
    endResetModel();
}

void TextTable::shiftCells(int firstRow, int lastRow, int delta, int firstColumn)
{
    firstRow = qMax(0, firstRow);
    lastRow = qMin(lastRow, rows() - 1);
    if (firstRow > lastRow || delta == 0)
        return;
    const auto moveRow = [&](int row) {
        // With delta 2 over rows 1..4, row 4 takes row 2 and row 3 takes row 1. Rows 2 and 1 have
        // sources 0 and -1, outside the range, so they are emptied.
        const int source = row - delta;
        const bool inside = source >= firstRow && source <= lastRow;
        for (int column = firstColumn; column < m_columns; ++column)
            m_rows[row][column] = inside ? m_rows[source][column] : QString();
    };
    // Rows are filled from the side the cells move to, so that each source is read before it is written.
    if (delta > 0) {
        for (int row = lastRow; row >= firstRow; --row)
            moveRow(row);
    } else {
        for (int row = firstRow; row <= lastRow; ++row)
            moveRow(row);
    }
    if (lastRow > 0)
        emit dataChanged(index(qMax(firstRow, 1) - 1, firstColumn), index(lastRow - 1, m_columns - 1));
    if (firstRow == 0)
        emit headerDataChanged(Qt::Horizontal, firstColumn, m_columns - 1);
}

void TextTable::removeRowAt(int row)
{
    beginResetModel();
    m_rows.removeAt(row);
    endResetModel();
}

void TextTable::assignRows(const QList<QList<QString>> &rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    const QList<QList<QString>> old = std::exchange(m_rows, rows);
    for (int row = 0; row < m_rows.size(); ++row) {
        // Rows handed back from allRows() still share storage with the current ones, so equal data
        // pointers settle most rows without comparing cells.
        if (old[row].constData() == m_rows[row].constData() || old[row] == m_rows[row])
            continue;
        if (row > 0)
            emit dataChanged(index(row - 1, 0), index(row - 1, m_columns - 1));
        else
            emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    }
}

int TextTable::rowCount(const QModelIndex &parent) const
{
    // The caption row is not counted; an empty table still gives 0.
    return parent.isValid() ? 0 : qMax(0, rows() - 1);
}

int TextTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TextTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cell(index.row() + 1, index.column());
}

QVariant TextTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return rows() > 0 && section < m_columns ? QVariant(cell(0, section)) : QVariant();
    // The vertical header shows 1-based numbers, which equal the table row numbers.
    return section + 1;
}

}  // namespace nippo
