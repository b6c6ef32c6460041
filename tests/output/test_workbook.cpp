/*
 * Checks the in-memory worksheet model that workbook output builds on. setValue decides per cell
 * whether a text is a number; CellRange parses and prints A1 references, shifting rows by an
 * offset; border setters keep each edge shared between neighbouring cells; equal styles share one
 * index; merges that overlap replace older ones; copyRows carries cells, styles, merges and
 * borders but not row heights. A new Workbook starts with one sheet, and added sheets are named by
 * the next number.
 */
#include "output/workbook.h"
#include "support/testregistry.h"

#include <QTest>

using namespace nippo;

class WorkbookModel : public QObject
{
    Q_OBJECT

private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        // A number may have a sign, a leading point, an exponent, blanks around it and thousands
        // groups of exactly three digits; anything else stays text.
        QTest::newRow("integer") << "4" << true << 4.0;
        QTest::newRow("decimal") << "2.5" << true << 2.5;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("plus") << "+7" << true << 7.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("thousands") << "1,234.5" << true << 1234.5;
        QTest::newRow("blanks around") << " 12 " << true << 12.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("one blank") << " " << false << 0.0;
        QTest::newRow("number with text") << "No.5" << false << 0.0;
        QTest::newRow("unit") << "4人" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        // Groups of two digits after the comma are not thousands, so the text is kept as it is.
        QTest::newRow("bad groups") << "12,34" << false << 0.0;
        QTest::newRow("total caption") << "合 計" << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        Worksheet sheet(QStringLiteral("s"));
        // Row 2, column 3, zero-based as elsewhere in this test.
        sheet.setValue(2, 3, text);
        QCOMPARE(sheet.isNumber(2, 3), isNumber);
        if (isNumber)
            QCOMPARE(sheet.number(2, 3), value);
        else
            QCOMPARE(sheet.text(2, 3), text);
        // A lone blank still counts as a value; only the empty text does not.
        QCOMPARE(sheet.hasValue(2, 3), !text.isEmpty());
    }

    void references_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        QTest::newRow("cell") << "A1" << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("range") << "A1:V42" << 0 << 0 << 0 << 41 << 21;
        // The offset is added to the rows only: M3:M5 is rows 2 to 4, plus 42 gives 44 to 46,
        // while column M stays 12.
        QTest::newRow("moved") << "M3:M5" << 42 << 44 << 12 << 46 << 12;
        QTest::newRow("two letters") << "AA10" << 0 << 9 << 26 << 9 << 26;
        // Swapped corners are normalized, so printing gives "A1:C5", not the input.
        QTest::newRow("corners swapped") << "C5:A1" << 0 << 0 << 0 << 4 << 2;
    }
    void references()
    {
        QFETCH(QString, reference);
        QFETCH(int, offset);
        QFETCH(int, firstRow);
        QFETCH(int, firstColumn);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        const CellRange range = CellRange::parse(reference, offset);
        QCOMPARE(range, (CellRange{firstRow, firstColumn, lastRow, lastColumn}));
        // Only unmoved references round-trip; the swapped-corner row is the one starting with C.
        if (offset == 0 && !reference.startsWith(u'C'))
            QCOMPARE(range.toString(), reference);
    }

    void badReferencesThrow_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::newRow("empty") << "";
        QTest::newRow("no row") << "A";
        QTest::newRow("no column") << "12";
        QTest::newRow("row zero") << "A0";
        QTest::newRow("half range") << "A1:";
    }
    void badReferencesThrow()
    {
        QFETCH(QString, reference);
        // Parsing reports a bad reference by throwing std::invalid_argument, not with an empty
        // range.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CellRange::parse(reference));
    }

    void sharedEdgesTakeTheLaterSetting()
    {
        Worksheet sheet(QStringLiteral("s"));
        sheet.setBorderLine(CellRange::parse(u"A1:B2"), Edge::Bottom, true);
        // The bottom of row 1 and the top of row 2 are one edge, so setting either shows on both.
        QCOMPARE(sheet.border(1, 0, Edge::Bottom), Line::Thin);
        QCOMPARE(sheet.border(2, 0, Edge::Top), Line::Thin);
        sheet.setBorderLine(CellRange::parse(u"A3"), Edge::Top, false);
        // Turning off A3's top clears A2's bottom, but B2 keeps its edge since only column A was
        // touched.
        QCOMPARE(sheet.border(1, 0, Edge::Bottom), Line::None);
        QCOMPARE(sheet.border(1, 1, Edge::Bottom), Line::Thin);

        sheet.setBorderLine(CellRange::parse(u"C5"), Edge::Right, true);
        QCOMPARE(sheet.border(4, 3, Edge::Left), Line::Thin);
        sheet.setBorderWeight(CellRange::parse(u"D5"), Edge::Left, Line::Heavy);
        // Setting the weight on D5's left shows as C5's right.
        QCOMPARE(sheet.border(4, 2, Edge::Right), Line::Heavy);
    }

    void lineStyleKeepsTheWeight()
    {
        Worksheet sheet(QStringLiteral("s"));
        const CellRange range = CellRange::parse(u"B2:C3");
        sheet.setBorderWeight(range, Edge::Top, Line::Hairline);
        sheet.setBorderLine(range, Edge::Top, true);
        // Switching a line on keeps a weight set before it.
        QCOMPARE(sheet.border(1, 1, Edge::Top), Line::Hairline);
        QCOMPARE(sheet.border(2, 2, Edge::Top), Line::Hairline);
        sheet.setBorderLine(range, Edge::Top, false);
        QCOMPARE(sheet.border(1, 1, Edge::Top), Line::None);
        sheet.setBorderLine(range, Edge::Top, true);
        // After switching off, the weight is gone and switching on again gives Thin.
        QCOMPARE(sheet.border(1, 1, Edge::Top), Line::Thin);
    }

    void equalStylesAreShared()
    {
        Worksheet sheet(QStringLiteral("s"));
        sheet.setFontSize(CellRange::parse(u"A1:B1"), 10);
        sheet.setFontSize(CellRange::parse(u"D4"), 10);
        sheet.setBold(CellRange::parse(u"B1"), true);
        QCOMPARE(sheet.styleIndex(0, 0), sheet.styleIndex(3, 3));
        QVERIFY(sheet.styleIndex(0, 1) != sheet.styleIndex(0, 0));
        // An untouched cell has style index 0, the default.
        QCOMPARE(sheet.styleIndex(9, 9), 0);
        QCOMPARE(sheet.style(0, 1).fontSize, 10.0);
        QVERIFY(sheet.style(0, 1).bold);
        // Three styles: the default, size 10, and size 10 bold.
        QCOMPARE(int(sheet.styles().size()), 3);
    }

    void mergingDissolvesOverlaps()
    {
        Worksheet sheet(QStringLiteral("s"));
        sheet.merge(CellRange::parse(u"A1:B2"));
        sheet.merge(CellRange::parse(u"D1:E1"));
        // B2:C3 overlaps A1:B2, which is dropped; D1:E1 does not overlap and stays.
        sheet.merge(CellRange::parse(u"B2:C3"));
        QCOMPARE(int(sheet.merges().size()), 2);
        QVERIFY(!sheet.mergeAt(0, 0));
        QCOMPARE(*sheet.mergeAt(2, 2), CellRange::parse(u"B2:C3"));
        QCOMPARE(*sheet.mergeAt(0, 4), CellRange::parse(u"D1:E1"));
    }

    void copyingRowsCarriesCellsNotHeights()
    {
        Worksheet sheet(QStringLiteral("s"));
        sheet.setValue(0, 0, QStringLiteral("No.1"));
        sheet.setValue(1, 2, QStringLiteral("3.5"));
        sheet.setFontSize(CellRange::parse(u"A1"), 14);
        sheet.merge(CellRange::parse(u"A1:H1"));
        sheet.merge(CellRange::parse(u"B3:C4"));  // reaches past the copied rows
        sheet.setBorderWeight(CellRange::parse(u"A2:V2"), Edge::Bottom, Line::Heavy);
        sheet.setBorderLine(CellRange::parse(u"V1"), Edge::Right, true);
        sheet.setRowHeight(0, 66);
        sheet.merge(CellRange::parse(u"A11:B11"));  // replaced by the copy

        // Copies rows 0 and 1 onto rows 10 and 11.
        sheet.copyRows(0, 2, 10);
        QCOMPARE(sheet.text(10, 0), QStringLiteral("No.1"));
        QVERIFY(sheet.isNumber(11, 2));
        QCOMPARE(sheet.style(10, 0).fontSize, 14.0);
        QCOMPARE(*sheet.mergeAt(10, 7), CellRange::parse(u"A11:H11"));
        // B3:C4 reaches past the copied rows, so it is not carried over.
        QVERIFY(!sheet.mergeAt(12, 1));
        // The heavy rule under A2:V2 is not carried to row 12 of the copy, while V1's right edge
        // is.
        QCOMPARE(sheet.border(11, 5, Edge::Bottom), Line::None);  // row 3's top is not part of rows 1–2
        QCOMPARE(sheet.border(11, 5, Edge::Top), Line::None);
        QCOMPARE(sheet.border(10, 21, Edge::Right), Line::Thin);
        // Row heights stay behind: the copy has none, the source keeps 66.
        QCOMPARE(sheet.rowHeight(10), 0.0);
        QCOMPARE(sheet.rowHeight(0), 66.0);
        // the source is unchanged
        QCOMPARE(*sheet.mergeAt(0, 0), CellRange::parse(u"A1:H1"));
        QCOMPARE(sheet.border(1, 5, Edge::Bottom), Line::Heavy);
    }

    void newWorkbookHasOneSheet()
    {
        Workbook book;
        QCOMPARE(book.count(), 1);
        QCOMPARE(book.sheet(0).name(), QStringLiteral("Sheet1"));
        book.addWorksheet();
        // Added sheets continue the numbering after Sheet1.
        QCOMPARE(book.sheet(1).name(), QStringLiteral("Sheet2"));
    }
};

NIPPO_TEST(WorkbookModel)
#include "test_workbook.moc"
