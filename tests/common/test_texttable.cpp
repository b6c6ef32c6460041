/*
 * Tests TextTable::shiftCells, which moves the cells of one column between two rows by a signed
 * number of rows, and the dataChanged signal it sends. fill builds a six-row table of numbers and
 * letters, and texts reads the text column back as one string, so each row's result is a single
 * compare.
 */
#include "common/texttable.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace nippo;

namespace {

// A table of No. and one text column: the header row, then "1 a" .. "5 e".
void fill(TextTable &table)
{
    table.setRow(0, {QStringLiteral("No."), QStringLiteral("名")});
    const QString letters = QStringLiteral("abcde");
    // Rows 1 to 5 get their own number and the letters a to e.
    for (int row = 1; row < table.rows(); ++row)
        table.setRow(row, {QString::number(row), letters.at(row - 1)});
}

// The text column top to bottom, "." for an empty cell.
QString texts(const TextTable &table)
{
    QString column;
    for (int row = 0; row < table.rows(); ++row)
        column += table.cell(row, 1).isEmpty() ? QStringLiteral(".") : table.cell(row, 1);
    return column;
}

}  // namespace

class TextTableShifts : public QObject
{
    Q_OBJECT
private slots:
    void shiftCells_data()
    {
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        // Rows 2 to 5 move down one: row 2 empties, rows 3 to 5 get b, c and d, and e falls off
        // the end of the range.
        QTest::newRow("down one, the last drops") << 2 << 5 << 1 << QStringLiteral("名a.bcd");
        QTest::newRow("down one inside") << 2 << 4 << 1 << QStringLiteral("名a.bce");
        // Moving up one, row 2 gets c, and row 5 empties because nothing moves into it.
        QTest::newRow("up one, the last empties") << 2 << 5 << -1 << QStringLiteral("名acde.");
        QTest::newRow("up two") << 1 << 5 << -2 << QStringLiteral("名cde..");
        // A shift as large as the range, or larger, moves every cell out and leaves the range
        // empty.
        QTest::newRow("up by the whole range") << 2 << 5 << -4 << QStringLiteral("名a....");
        QTest::newRow("up past the range") << 2 << 5 << -9 << QStringLiteral("名a....");
        QTest::newRow("down past the range") << 1 << 5 << 7 << QStringLiteral("名.....");
        QTest::newRow("one row") << 3 << 3 << 1 << QStringLiteral("名ab.de");
        // A last row past the table is treated as row 5: d is replaced by e, and row 5 empties.
        QTest::newRow("last row past the table") << 4 << 99 << -1 << QStringLiteral("名abce.");
        // The header row moves like any other row.
        QTest::newRow("from the header row") << 0 << 2 << 1 << QStringLiteral(".名acde");
        QTest::newRow("no move") << 1 << 5 << 0 << QStringLiteral("名abcde");
        // A first row after the last row is an empty range, so nothing moves.
        QTest::newRow("empty range") << 4 << 3 << 1 << QStringLiteral("名abcde");
    }
    void shiftCells()
    {
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        TextTable table(2, 6);
        fill(table);
        // The last argument chooses the text column; column 0 must keep its numbers, as the loop
        // below checks.
        table.shiftCells(firstRow, lastRow, delta, 1);
        QCOMPARE(texts(table), expected);
        // The numbers stay where they are.
        for (int row = 1; row < table.rows(); ++row)
            QCOMPARE(table.cell(row, 0), QString::number(row));
    }

    void viewsHearTheShiftedRows()
    {
        TextTable table(2, 6);
        fill(table);
        QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
        table.shiftCells(2, 5, -1, 1);
        QCOMPARE(reset.count(), 0);
        // The whole shift is reported as one dataChanged and no reset.
        QCOMPARE(changed.count(), 1);
        // Model rows are table rows from 1 on.
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 4);
    }
};

NIPPO_TEST(TextTableShifts)
#include "test_texttable.moc"
