#pragma once

#include "document/recordlayout.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace nippo {

using Row = QList<QString>;

class RecordList;

// The changes made to a list while the journal was attached to it, each with
// what it replaced, so that the list can be put back and forth between the
// states before and after them. Holds only what changed: a step of the
// history costs the cells it wrote, not a copy of the site. The totals
// blocks are no part of it: they are counted from the sheets again after
// every undo and redo.
class ListJournal
{
public:
    bool isEmpty() const { return m_entries.empty(); }
    // Whether the changes changed a sheet: rows moved, replaced or removed,
    // the sheet count (a list without sheets counts 0 or 1 alike), or a cell
    // of a sheet row that now holds another text than before the first
    // change. Empty rows added or removed at the end and the captions in row
    // 0 change no sheet.
    bool changedSheets(const RecordList &list) const;

private:
    friend class RecordList;
    struct CellChange {
        int row;
        int column;
        QString text;
    };
    struct RowChange {
        int row;
        Row cells;
    };
    // The rows from `from` on: those removed, or none when rows were added.
    struct TailChange {
        int from;
        QList<Row> rows;
    };
    // The order that puts the rows back (as permuteSheetRows takes it).
    struct Reorder {
        QList<int> oldRowOfNewRow;
    };
    // The sheet count it replaced.
    struct CountChange {
        int count;
    };
    using Entry = std::variant<CellChange, RowChange, TailChange, Reorder, CountChange>;
    std::vector<Entry> m_entries;
};

// All sheets of the site: row 0 the header row, rows 1..sheetCount() the
// sheets in instruction-date order, then spare rows. Serves the list view as
// a model whose rows are the list rows from 1 on (row 0 is the model's header).
//
// A list of its own (a file being read, a scratch copy) changes freely. The
// list of an open site is read-only to everyone but the command layer: a
// change while no command holds it throws std::logic_error.
class RecordList : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordList(QObject *parent = nullptr);

    // A row of 280 empty cells; copies share one buffer until written.
    static const Row &emptyRow();

    int rows() const { return int(m_rows.size()); }
    const QString &cell(int row, int column) const { return m_rows[row][column]; }
    const Row &row(int row) const { return m_rows[row]; }
    bool rowIsEmpty(int row) const;
    // A sheet that waits for its instruction date: numbered, but undated.
    bool isUndatedRow(int row) const;
    // Every row, sharing their cells with the list: a snapshot that costs
    // nothing until either side is written.
    const QList<Row> &allRows() const { return m_rows; }
    // The number of sheets: rows 1..sheetCount() (a list without sheets counts 1).
    int sheetCount() const { return m_sheetCount; }

    // Replaces every row and the sheet count, as reading a file does.
    void assign(QList<Row> rows, int sheetCount);

    // The first row changed since the last call (any change, undo and redo
    // included); INT_MAX when none. What counts from the rows up to one, as
    // the totals do, stays valid before it.
    int takeChangedFrom() { return std::exchange(m_changedFrom, kNothingChanged); }

    void setCell(int row, int column, const QString &text);
    void setRow(int row, Row cells);
    void clearRow(int row);
    void setSheetCount(int count);

    void resizeRows(int count);
    void ensureRow(int row);
    void appendEmptyRow() { resizeRows(rows() + 1); }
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

    // Every change from now on is recorded in `journal` (none: no longer recorded).
    void setJournal(ListJournal *journal) { m_journal = journal; }
    ListJournal *journal() const { return m_journal; }
    // Puts the list back as it was before the journal's changes, and forth again.
    void undo(ListJournal &journal);
    void redo(ListJournal &journal);
    // Puts the list back as it was before the journal's changes, keeping only
    // what they wrote into the caption row: for changes that changed no sheet
    // and so are no step of the history, whose steps need the rows exactly
    // as they left them.
    void discard(ListJournal &journal);

    // Groups changes so that views hear once, when the outermost group ends,
    // which rows' cells changed (rows added or removed at the end they hear
    // as the list grows or shrinks).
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

signals:
    // assign() replaced the whole list: what referred to its rows is stale.
    void replaced();

private:
    friend class Site;
    friend class CommandCore;
    // The list of an open site: changed only while a command holds it.
    void guardAsDocument() { m_guarded = true; }
    void holdForCommand(bool held) { m_commandDepth += held ? 1 : -1; }
    void requireCommand() const;
    void record(ListJournal::Entry entry);
    // A row's cells changed: views hear of it, and counting starts there next time.
    void changed(int fromRow) { changed(fromRow, fromRow); }
    void changed(int first, int last);
    // Tells the views about the rows touched since they last heard.
    void announceChanges();
    // Resizes the rows, telling the views the rows added or removed at the end.
    void resizeTail(int count);
    // Undo and redo both swap an entry's contents with the list's.
    void swapIn(ListJournal::Entry &entry);

    static constexpr int kNothingChanged = std::numeric_limits<int>::max();
    QList<Row> m_rows;
    int m_sheetCount = 1;
    int m_changedFrom = 0;
    int m_touchedFirst = kNothingChanged;  // list rows whose cells changed, not yet announced
    int m_touchedLast = -1;
    bool m_guarded = false;
    int m_commandDepth = 0;
    int m_changeDepth = 0;
    ListJournal *m_journal = nullptr;
};

}  // namespace nippo
