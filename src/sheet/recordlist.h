#pragma once

#include "recordlayout.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace nippo {

using Row = QList<QString>;

// All sheets of the site: row 0 the header row, rows 1..nipo_count the sheets
// in instruction-date order, then spare rows. Serves the list view as a model
// whose rows are the list rows from 1 on (row 0 is the model's header).
class RecordList : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordList(QObject *parent = nullptr);

    // A row of 280 empty cells; copies share one buffer until written.
    static const Row &emptyRow();

    int rows() const { return int(m_rows.size()); }
    const QString &cell(int row, int column) const { return m_rows[row][column]; }
    void setCell(int row, int column, const QString &text) { m_rows[row][column] = text; }
    const Row &row(int row) const { return m_rows[row]; }
    void setRow(int row, Row cells);
    // Every row, for a history step; rows stay shared until either side changes.
    const QList<Row> &allRows() const { return m_rows; }
    // Puts back rows taken with allRows().
    void restoreRows(QList<Row> rows);
    void clearRow(int row) { m_rows[row] = emptyRow(); }
    bool rowIsEmpty(int row) const;

    void resizeRows(int count);
    void ensureRow(int row);
    void appendEmptyRow() { m_rows.append(emptyRow()); }
    // Removes the last row when it is empty: after a deletion and sort the
    // emptied rows stand at the end, and a list without spare rows ends in
    // a sheet, which stays.
    void removeEmptyLastRow();

    // The header cells the list grid is created with.
    void setStartupHeader();
    // The header cells written when the list view is opened.
    void setListViewHeader();

    // Reorders rows 1.. by a permutation of their indexes (perm[i] = old row of new row i+1).
    void permuteSheetRows(const QList<int> &oldRowOfNewRow);

    // Groups changes so that views refresh once when the outermost group ends.
    class ChangeGuard
    {
    public:
        explicit ChangeGuard(RecordList &list);
        ~ChangeGuard();
        ChangeGuard(const ChangeGuard &) = delete;
        ChangeGuard &operator=(const ChangeGuard &) = delete;

    private:
        RecordList &m_list;
    };
    ChangeGuard change() { return ChangeGuard(*this); }

    // What the list and the sheet show for a missing instruction date.
    static QString undatedText() { return QStringLiteral("日付なし"); }

    // Model interface (no widgets): view row v is list row v + 1; an undated
    // sheet shows undatedText() in red in its instruction-date column.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Row> m_rows;
    int m_changeDepth = 0;
};

} // namespace nippo
