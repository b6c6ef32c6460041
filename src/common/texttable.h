#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace nippo {

// A table of text cells with a fixed number of columns, row 0 the header
// row: the master lists of the settings form. Serves views as a model whose
// rows are the table rows from 1 on (row 0 is the model's header).
class TextTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    TextTable(int columns, int rows, QObject *parent = nullptr);

    int columns() const { return m_columns; }
    int rows() const { return int(m_rows.size()); }
    const QString &cell(int row, int column) const { return m_rows[row][column]; }
    void setCell(int row, int column, const QString &text);
    const QList<QString> &row(int row) const { return m_rows[row]; }
    // Every row, the captions (row 0) first; shares the cells.
    const QList<QList<QString>> &allRows() const { return m_rows; }
    void setRow(int row, QList<QString> cells);
    // Replaces the table by `count` empty rows.
    void reset(int count);
    void resizeRows(int count);
    void removeRowAt(int row);
    // Puts back every row as `rows` holds them (as allRows() gave them):
    // views hear of the rows that differ, or of a reset when the count did.
    void assignRows(const QList<QList<QString>> &rows);
    // Moves the cells of columns firstColumn.. of rows firstRow..lastRow by
    // `delta` rows (down when positive), within those rows: cells moved past
    // them drop out, the places they leave are emptied. The other columns
    // (the row numbers) stay.
    void shiftCells(int firstRow, int lastRow, int delta, int firstColumn);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<QString> emptyRow() const { return QList<QString>(m_columns); }

    int m_columns;
    QList<QList<QString>> m_rows;
};

}  // namespace nippo
