/*
 * Checks the undo journal of RecordList against plain copies of its rows. randomChange drives
 * every kind of edit the list offers, with the list attached to one ListJournal at a time through
 * setJournal. After each journal a deep copy of the rows is stored, and undo in reverse order and
 * redo in forward order must land on those copies exactly. Two fixed cases check that a
 * permutation is undone to the rows it moved, and that changedSheets reports a change only when
 * the outcome differs, whatever edits were recorded.
 */
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "support/testregistry.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace nippo;

namespace {

// A deep copy of every row: the plain model the journal is checked against.
QList<Row> copyOf(const RecordList &list)
{
    // Each cell is rebuilt from its characters, so the copy owns fresh string data and no later
    // edit of the list can show through a shared QString buffer.
    QList<Row> rows;
    for (int r = 0; r < list.rows(); ++r) {
        Row row;
        for (const QString &cell : list.row(r))
            row.append(QString(cell.constData(), cell.size()));
        rows.append(row);
    }
    return rows;
}

bool sameRows(const RecordList &list, const QList<Row> &rows)
{
    // A differing row count fails at once, so row(r) below is only read where both sides have that
    // row.
    if (list.rows() != rows.size())
        return false;
    for (int r = 0; r < list.rows(); ++r) {
        if (list.row(r) != rows[r])
            return false;
    }
    return true;
}

// A column outside the totals block, which the journal leaves to be counted again.
int journaledColumn(QRandomGenerator &random)
{
    // Draws from the columns left once the totals block is taken out, then moves draws at or past
    // the block's first column over it; with a block of columns 5 to 7, draws 0 to 4 stay and a
    // draw of 5 becomes 8.
    const int column = int(random.bounded(kColumnCount - (kLastTotalsColumn - kFirstTotalsColumn + 1)));
    return column < kFirstTotalsColumn ? column : column + (kLastTotalsColumn - kFirstTotalsColumn + 1);
}

// One change of any kind the list offers, chosen by `random`.
void randomChange(RecordList &list, QRandomGenerator &random)
{
    // Row 0 holds the captions and is never picked, so with fewer than two rows there is no row to
    // edit and anyRow would ask bounded for an empty range.
    if (list.rows() < 2) {
        list.appendEmptyRow();
        return;
    }
    const int rows = list.rows();
    // Picks a row from 1 to rows - 1, never the caption row.
    const auto anyRow = [&] { return 1 + int(random.bounded(quint32(rows - 1))); };
    // Cases 0 to 2 share the cell write, so three draws in eight edit a single cell.
    switch (random.bounded(8)) {
    case 0:
    case 1:
    // Values 0 to 3 repeat often, so writes that leave a cell as it was are journaled too.
    case 2: list.setCell(anyRow(), journaledColumn(random), QString::number(random.bounded(4))); break;
    case 3: {
        // A fresh row of empty cells with only a number and an instruction date; bounded(1, 29)
        // excludes 29, so the day runs from 1 to 28.
        Row cells(kColumnCount);
        cells[kNoColumn] = QString::number(random.bounded(100));
        cells[kInstructionDateColumn] = QStringLiteral("2024/01/%1").arg(random.bounded(1, 29));
        list.setRow(anyRow(), cells);
        break;
    }
    case 4: list.clearRow(anyRow()); break;
    // Grows or shrinks by up to two rows: bounded(5) - 2 gives -2 to +2.
    case 5: list.resizeRows(rows + int(random.bounded(5)) - 2); break;
    case 6: list.removeEmptyLastRow(); break;
    case 7: {
        // The order names rows 1 to rows - 1, shuffled, so the caption row is left out of the
        // permutation.
        QList<int> order(rows - 1);
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        list.permuteSheetRows(order);
        break;
    }
    }
}

}  // namespace

class RecordListJournal : public QObject
{
    Q_OBJECT
private slots:
    // Steps of random changes, each in its own journal, undone back to the
    // start and redone to the end: every list state is met again exactly.
    void stepsUndoAndRedoToEveryState()
    {
        // Fixed seeds make each run repeatable, and every failure message names its seed.
        for (quint32 seed = 1; seed <= 200; ++seed) {
            QRandomGenerator random(seed);
            RecordList list;
            // Six rows: captions in row 0, rows 1 to 3 numbered, rows 4 and 5 empty.
            list.resizeRows(6);
            for (int r = 1; r < 4; ++r)
                list.setCell(r, kNoColumn, QString::number(r));
            // states[k] is the list after k journals; states[0] is the start.
            QList<QList<Row>> states{copyOf(list)};
            // The vector is sized once and never grows, so the journal addresses handed to
            // setJournal stay valid.
            std::vector<ListJournal> journals(1 + random.bounded(6));
            for (ListJournal &journal : journals) {
                list.setJournal(&journal);
                const int changes = 1 + int(random.bounded(8));
                for (int i = 0; i < changes; ++i)
                    randomChange(list, random);
                // Detached before the copy, so each stored state is taken with no journal
                // attached.
                list.setJournal(nullptr);
                states.append(copyOf(list));
            }
            // Undo runs from the last journal back, each one restoring the state its journal began
            // from.
            for (int step = int(journals.size()) - 1; step >= 0; --step) {
                list.undo(journals[step]);
                QVERIFY2(sameRows(list, states[step]),
                         qPrintable(QStringLiteral("seed %1: undo to step %2").arg(seed).arg(step)));
            }
            for (int step = 0; step < int(journals.size()); ++step) {
                list.redo(journals[step]);
                QVERIFY2(sameRows(list, states[step + 1]),
                         qPrintable(QStringLiteral("seed %1: redo to step %2").arg(seed).arg(step + 1)));
            }
            // A second round trip starts from entries that were swapped twice.
            list.undo(journals.back());
            QVERIFY(sameRows(list, states[states.size() - 2]));
        }
    }

    void reordersUndoToTheRowsTheyMoved()
    {
        RecordList list;
        list.resizeRows(5);
        for (int r = 1; r < 5; ++r)
            list.setCell(r, kNoColumn, QString::number(r));
        ListJournal journal;
        list.setJournal(&journal);
        // For each sheet row from 1 the order names the row whose content moves there, so row 1
        // takes the old row 3 and row 4 the old row 2.
        list.permuteSheetRows({3, 1, 4, 2});
        list.setJournal(nullptr);
        QCOMPARE(list.cell(1, kNoColumn), QStringLiteral("3"));
        QCOMPARE(list.cell(4, kNoColumn), QStringLiteral("2"));
        list.undo(journal);
        for (int r = 1; r < 5; ++r)
            QCOMPARE(list.cell(r, kNoColumn), QString::number(r));
    }

    // Only what differs afterwards counts as a change of the sheets.
    void changedSheetsLooksAtTheOutcome_data()
    {
        // Each script number picks one case of the switch below; changed is what changedSheets
        // must report for that outcome.
        QTest::addColumn<int>("script");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("a cell written") << 1 << true;
        QTest::newRow("a cell written and put back") << 2 << false;
        QTest::newRow("the same text written again") << 3 << false;
        QTest::newRow("the captions only") << 4 << false;
        QTest::newRow("rows in another order") << 5 << true;
        QTest::newRow("rows in their own order") << 6 << false;
        QTest::newRow("an empty row added") << 7 << false;
        QTest::newRow("an empty row cleared") << 8 << false;
        QTest::newRow("a sheet removed from the end") << 9 << true;
        QTest::newRow("an empty row removed from the end") << 10 << false;
        QTest::newRow("the sheet count") << 11 << true;
        QTest::newRow("the sheet count changed and put back") << 12 << false;
        QTest::newRow("a totals cell") << 13 << false;
    }
    void changedSheetsLooksAtTheOutcome()
    {
        QFETCH(int, script);
        QFETCH(bool, changed);
        // Rows 1 and 2 are numbered and row 3 stays empty; case 12 puts the count back to 1 and
        // expects no change, so the list starts with one sheet.
        RecordList list;
        list.resizeRows(4);
        list.setCell(1, kNoColumn, QStringLiteral("1"));
        list.setCell(2, kNoColumn, QStringLiteral("2"));
        ListJournal journal;
        list.setJournal(&journal);
        switch (script) {
        case 1: list.setCell(1, kWeatherColumn, QStringLiteral("晴れ")); break;
        case 2:
            list.setCell(1, kWeatherColumn, QStringLiteral("晴れ"));
            list.setCell(1, kWeatherColumn, QString());
            break;
        case 3: list.setCell(2, kNoColumn, QStringLiteral("2")); break;
        case 4: list.setCell(0, kWeatherColumn, QStringLiteral("天気")); break;
        case 5: list.permuteSheetRows({2, 1, 3}); break;
        case 6: list.permuteSheetRows({1, 2, 3}); break;
        case 7: list.appendEmptyRow(); break;
        case 8: list.clearRow(3); break;
        // Cuts the list to rows 0 and 1, dropping the numbered row 2.
        case 9: list.resizeRows(2); break;
        case 10: list.removeEmptyLastRow(); break;
        case 11: list.setSheetCount(2); break;
        case 12:
            list.setSheetCount(2);
            list.setSheetCount(1);
            break;
        case 13:
            // Totals cells are left to be counted again, so writing one records nothing in the
            // journal.
            list.setCell(1, totalsColumn(1, 0), QStringLiteral("3"));
            QVERIFY(journal.isEmpty());
            break;
        }
        list.setJournal(nullptr);
        // changedSheets is given the list as it ends, so a journal holding entries can still
        // report no change when the cells end as they began.
        QCOMPARE(journal.changedSheets(list), changed);
    }
};

NIPPO_TEST(RecordListJournal)
#include "test_recordlist.moc"
