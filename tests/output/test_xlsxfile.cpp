/*
 * Tests that a workbook written as an xlsx package reads back as it was built, and that a span of
 * one package member can be replaced by streamed output. The tests never compare raw XML. The
 * helpers read a worksheet member back with QXmlStreamReader into plain structs keyed by cell
 * reference and row number, and they read the shared strings into an ordered list. A cell's value
 * indexes that list when its type is "s". The second test is data-driven and checks success, a
 * producer that stops, and an end marker that is missing.
 */
#include "output/packageedit.h"
#include "output/workbook.h"
#include "output/xlsxfile.h"
#include "packagereader.h"
#include "support/testregistry.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace nippo;

namespace {

// A cell of a worksheet member as written: its style, type and value.
struct WrittenCell {
    // Zero when the cell has no s attribute, because an empty value converts to 0; the tests read
    // 0 as unstyled.
    int style = 0;
    // The t attribute; "s" means the value is an index into the shared strings.
    QString type;
    // Text of the v element, left empty for blank cells that have none.
    QString value;
};

// One row element: its attributes as raw text (empty when absent) and the references of its cells.
struct WrittenRow {
    QString spans;
    QString height;
    QStringList cells;  // references, in the order written
};

// What a worksheet member holds, read back.
struct WrittenSheet {
    QString dimension;
    // Keyed by the one-based r attribute, so sheet row 0 is key 1.
    QMap<int, WrittenRow> rows;
    QMap<QString, WrittenCell> cells;
    QStringList merges;
    // Stays -1 when no mergeCells element appears, which a written count of 0 would not.
    int mergeCount = -1;
    // Every r in document order, repeats kept; the rows map alone would hide both a wrong order
    // and a duplicate row.
    QList<int> rowOrder;
    bool hasSheetData = false;
    bool wellFormed = false;
};

// Only start elements are handled; row and cell remember the latest row and c, so each nested c
// attaches to its row and each v to its cell. A c before any row would be filed under row 0.
WrittenSheet readSheet(const QByteArray &xml)
{
    WrittenSheet sheet;
    QXmlStreamReader reader(xml);
    int row = 0;
    QString cell;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        const QStringView name = reader.name();
        if (name == u"dimension") {
            sheet.dimension = a.value(QLatin1String("ref")).toString();
        } else if (name == u"sheetData") {
            sheet.hasSheetData = true;
        } else if (name == u"row") {
            row = a.value(QLatin1String("r")).toInt();
            sheet.rowOrder << row;
            // A second row with the same r replaces the entry and its cell list; rowOrder still
            // records the repeat.
            sheet.rows[row] =
                WrittenRow{a.value(QLatin1String("spans")).toString(), a.value(QLatin1String("ht")).toString(), {}};
        } else if (name == u"c") {
            cell = a.value(QLatin1String("r")).toString();
            sheet.rows[row].cells << cell;
            sheet.cells[cell] =
                WrittenCell{a.value(QLatin1String("s")).toInt(), a.value(QLatin1String("t")).toString(), {}};
        } else if (name == u"v") {
            // readElementText consumes through the closing v, so the loop resumes after it.
            sheet.cells[cell].value = reader.readElementText();
        } else if (name == u"mergeCells") {
            sheet.mergeCount = a.value(QLatin1String("count")).toInt();
        } else if (name == u"mergeCell") {
            sheet.merges << a.value(QLatin1String("ref")).toString();
        }
    }
    // On malformed XML the reader stops with an error, and atEnd ends the loop there.
    sheet.wellFormed = !reader.hasError();
    return sheet;
}

// The shared strings in their order.
QStringList readStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Every t element in document order, so list position matches the index stored in a cell
        // value.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"t")
            strings << reader.readElementText();
    }
    return strings;
}

QByteArray sheetMember(const QString &xlsx, int number)
{
    // The number is one-based: 1 names sheet1.xml, the first worksheet.
    return test::packageMember(xlsx, QStringLiteral("xl/worksheets/sheet%1.xml").arg(number));
}

}  // namespace

class XlsxFileTests : public QObject
{
    Q_OBJECT

private slots:
    // The cells are written row by row into the package: every kind of cell
    // reads back where it was put, with its value, style and row.
    void cellsReadBack()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Workbook book;
        Worksheet &first = book.sheet(0);
        first.setText(0, 0, QStringLiteral("見出し"));
        first.setBold(CellRange::parse(u"A1:C2"), true);
        first.merge(CellRange::parse(u"A1:C2"));
        // Zero-based row 4, column 1 is B5, the reference checked below.
        first.setNumber(4, 1, 1e20);
        first.setFontSize(CellRange::cell(4, 1), 9);
        first.setNumber(4, 2, 3.5);  // no style
        first.setText(4, 3, QStringLiteral("共有"));  // no style
        // Rows 10 to 12 get no other content, so only the merge can create their cells.
        first.merge(CellRange::parse(u"E10:F12"));  // over rows that hold no cell
        first.setFontSize(CellRange::parse(u"B40"), 10);
        first.setBorderWeight(CellRange::parse(u"B40"), Edge::Bottom, Line::Heavy);
        // Zero-based row 19 is r="20" in the member.
        first.setRowHeight(19, 30);  // a row with a height only
        first.setRowHeight(0, 15.75);
        Worksheet &second = book.addWorksheet();
        second.setText(0, 0, QStringLiteral("共有"));  // no row heights at all
        // The third worksheet has no content and must still be written as a sound member.
        book.addWorksheet();  // stays empty

        const QString path = folder.filePath(QStringLiteral("cells.xlsx"));
        QString error;
        QVERIFY2(writeXlsxFile(book, path, &error), qPrintable(error));
        QVERIFY(test::packageIsSound(path));

        const WrittenSheet sheet = readSheet(sheetMember(path, 1));
        QVERIFY(sheet.wellFormed);
        const QStringList strings = readStrings(test::packageMember(path, QStringLiteral("xl/sharedStrings.xml")));
        QCOMPARE(sheet.cells.value("A1").type, QStringLiteral("s"));
        QCOMPARE(strings.value(sheet.cells.value("A1").value.toInt()), QStringLiteral("見出し"));
        QVERIFY(sheet.cells.value("A1").style > 0);
        // The merged cells carry the bold format too.
        for (const char *merged : {"B1", "C1", "A2", "B2", "C2"}) {
            QVERIFY2(sheet.cells.contains(merged), merged);
            QCOMPARE(sheet.cells.value(merged).style, sheet.cells.value("A1").style);
        }
        // The large number must be written in exponent form, as 1E+20.
        QCOMPARE(sheet.cells.value("B5").value, QStringLiteral("1E+20"));
        QVERIFY(sheet.cells.value("B5").style > 0);
        QCOMPARE(sheet.cells.value("C5").value, QStringLiteral("3.5"));
        // The C5 cell was given no format, so it must carry no s attribute.
        QCOMPARE(sheet.cells.value("C5").style, 0);
        QCOMPARE(strings.value(sheet.cells.value("D5").value.toInt()), QStringLiteral("共有"));
        // A merged range over rows without cells: blank cells in new rows.
        for (const char *blank : {"E10", "F10", "E11", "F11", "E12", "F12"}) {
            QVERIFY2(sheet.cells.contains(blank), blank);
            QVERIFY(sheet.cells.value(blank).value.isEmpty());
        }
        QVERIFY(sheet.rows.contains(10) && sheet.rows.contains(12));
        // The line under B40 is written with B40; the plain cell below,
        // which only shares it, stays out.
        QVERIFY(sheet.cells.value("B40").style > 0);
        // B41 is not written, although it shares the line under B40.
        QVERIFY(!sheet.cells.contains("B41"));
        QCOMPARE(sheet.rows.value(20).height, QStringLiteral("30"));
        QVERIFY(sheet.rows.value(20).cells.isEmpty());
        QCOMPARE(sheet.rows.value(1).height, QStringLiteral("15.75"));
        QCOMPARE(sheet.merges, (QStringList{QStringLiteral("A1:C2"), QStringLiteral("E10:F12")}));
        QCOMPARE(sheet.mergeCount, 2);

        // Rows in order, each cell once, left to right, inside the
        // dimension, and every row's span that of its group of 16 rows.
        QVERIFY(std::is_sorted(sheet.rowOrder.begin(), sheet.rowOrder.end()));
        // If the set of rows is the same size as the list, no row was written twice.
        QCOMPARE(QSet<int>(sheet.rowOrder.begin(), sheet.rowOrder.end()).size(), sheet.rowOrder.size());
        const CellRange dimension = CellRange::parse(sheet.dimension);
        QMap<int, QPair<int, int>> groupSpans;
        // For each block of 16 rows (zero-based row / 16), collects the lowest and highest
        // one-based column that holds a cell.
        for (auto it = sheet.rows.begin(); it != sheet.rows.end(); ++it) {
            int previous = -1;
            for (const QString &reference : it.value().cells) {
                const CellRange c = CellRange::parse(reference);
                QCOMPARE(c.firstRow + 1, it.key());
                QVERIFY2(c.firstColumn > previous, qPrintable(reference));
                previous = c.firstColumn;
                QVERIFY2(dimension.contains(c.firstRow, c.firstColumn), qPrintable(reference));
                auto &span = groupSpans[c.firstRow / 16];
                // An empty pair marks a block not seen yet; one-based columns start at 1, so (0,0)
                // is never a real span.
                if (span == QPair<int, int>{})
                    span = {c.firstColumn + 1, c.firstColumn + 1};
                span = {std::min(span.first, c.firstColumn + 1), std::max(span.second, c.firstColumn + 1)};
            }
        }
        for (auto it = sheet.rows.begin(); it != sheet.rows.end(); ++it) {
            if (it.value().cells.isEmpty()) {
                // A row holding only a height, such as row 20, must have no spans attribute.
                QVERIFY(it.value().spans.isEmpty());
                continue;
            }
            // Keys are one-based, so 1 is subtracted first: r=16 falls in block 0 and r=17 in
            // block 1.
            const auto span = groupSpans.value((it.key() - 1) / 16);
            QCOMPARE(it.value().spans, QStringLiteral("%1:%2").arg(span.first).arg(span.second));
        }
        // Block 0 covers rows 1 to 16. The merge A1:C2 gives columns 1 to 3, row 5 gives 2 to 4
        // and E10:F12 gives 5 to 6, so the span is 1:6.
        QCOMPARE(groupSpans.value(0), (QPair<int, int>{1, 6}));

        // A text of another worksheet shares the string; a worksheet
        // without heights and an empty one read back as written.
        const WrittenSheet other = readSheet(sheetMember(path, 2));
        QVERIFY(other.wellFormed);
        // The same index in both sheets means the text is stored once for the whole workbook.
        QCOMPARE(other.cells.value("A1").value, sheet.cells.value("D5").value);
        QCOMPARE(other.mergeCount, -1);
        const WrittenSheet empty = readSheet(sheetMember(path, 3));
        // An empty worksheet still writes its sheetData element.
        QVERIFY(empty.wellFormed && empty.hasSheetData);
        QVERIFY(empty.cells.isEmpty());
        // Only the written file remains, so writing leaves no temporary files behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("cells.xlsx")});
    }

    // A span of a member replaced by what a producer writes in pieces; a
    // producer that stops leaves no error; a missing end is named.
    void packageSpanReplacedByProducer_data()
    {
        // The marker that ends the span; "no end" uses a tag that is absent from the member.
        QTest::addColumn<QByteArray>("until");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("span") << QByteArray("</Application>") << false << true << QString();
        QTest::newRow("stopped") << QByteArray("</Application>") << true << false << QString();
        QTest::newRow("no end") << QByteArray("</NoSuchTag>") << false << false << QStringLiteral("</NoSuchTag>");
    }
    void packageSpanReplacedByProducer()
    {
        QFETCH(QByteArray, until);
        QFETCH(bool, stops);
        QFETCH(bool, written);
        QFETCH(QString, errorPart);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString source = folder.filePath(QStringLiteral("source.xlsx"));
        // A default Workbook gives a source whose app.xml holds the Application element checked
        // next.
        QVERIFY(writeXlsxFile(Workbook(), source));
        const QByteArray before = test::packageMember(source, QStringLiteral("docProps/app.xml"));
        QVERIFY(before.contains("<Application>Microsoft Excel</Application>"));

        PackageEdit edit;
        edit.member = "docProps/app.xml";
        edit.from = "<Application>";
        edit.until = until;
        // Five pieces of 100000 bytes make 500000 bytes in all, written through the writer in
        // parts.
        const QByteArray piece(100000, 'x');
        edit.produce = [&](const PackageWriter &write) {
            write("<Application>");
            for (int i = 0; i < 5; ++i)
                write(piece);
            write("</Application>");
            // A false result is how a producer stops; in the "stopped" row editPackage must then
            // fail without an error message.
            return !stops;
        };
        const QString target = folder.filePath(QStringLiteral("target.xlsx"));
        // The error is preset so the check below proves that editPackage cleared it (stopped) or
        // replaced it with text naming the marker (no end).
        QString error = QStringLiteral("unchanged");
        QCOMPARE(editPackage(source, target, {edit}, &error), written);
        if (!written) {
            QCOMPARE(error.isEmpty(), errorPart.isEmpty());
            QVERIFY2(error.contains(errorPart), qPrintable(error));
            return;
        }
        QVERIFY(test::packageIsSound(target));
        // The span runs from the from marker through the until marker inclusive; everything
        // outside it must stay byte for byte.
        QByteArray expected = before;
        expected.replace("<Application>Microsoft Excel</Application>",
                         "<Application>" + piece.repeated(5) + "</Application>");
        QCOMPARE(test::packageMember(target, QStringLiteral("docProps/app.xml")), expected);
        // Members not named in the edit are carried over unchanged.
        QCOMPARE(test::packageMember(target, QStringLiteral("xl/workbook.xml")),
                 test::packageMember(source, QStringLiteral("xl/workbook.xml")));
    }
};

NIPPO_TEST(XlsxFileTests)
#include "test_xlsxfile.moc"
