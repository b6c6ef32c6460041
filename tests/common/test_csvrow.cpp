/*
 * Checks the CSV row writer and reader through data-driven Qt tests. write_data/write pin the
 * exact line writeCsvRow makes for each row, read_data/read pin the cells readCsvRow puts into a
 * list already sized to the column count, and roundTrip writes a row, reads it back and writes it
 * again. The tables fix the quoting rules: commas, double quotes, ASCII spaces, tabs and control
 * characters force quotes, while ideographic spaces and other characters above the space do not.
 */
#include "common/csvrow.h"
#include "support/testregistry.h"

#include <QTest>

using namespace nippo;

namespace {

// Builds a row from UTF-8 literals so that the Japanese cells of the tables compare as the texts
// they spell.
QList<QString> cells(std::initializer_list<const char *> texts)
{
    QList<QString> result;
    for (const char *text : texts)
        result << QString::fromUtf8(text);
    return result;
}

}  // namespace

class CsvRow : public QObject
{
    Q_OBJECT
private slots:
    void write_data()
    {
        QTest::addColumn<QList<QString>>("row");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << cells({"1", "2021/08/02", "晴れ"}) << QStringLiteral("1,2021/08/02,晴れ");
        QTest::newRow("comma") << cells({"a,b", "c"}) << QStringLiteral("\"a,b\",c");
        QTest::newRow("double quote") << cells({"型枠\"A\""}) << QStringLiteral("\"型枠\"\"A\"\"\"");
        // A lone ASCII space is quoted; unquoted, the reader would split on it or skip it.
        QTest::newRow("single space") << cells({" "}) << QStringLiteral("\" \"");
        QTest::newRow("inner space") << cells({"作 業 内 容"}) << QStringLiteral("\"作 業 内 容\"");
        // U+3000 and other characters above the space stay unquoted, unlike the ASCII space.
        QTest::newRow("ideographic space") << cells({"\u3000", "ａ\u3000ｂ"}) << QStringLiteral("\u3000,ａ\u3000ｂ");
        QTest::newRow("empty cells") << cells({"", "x", "", ""}) << QStringLiteral(",x,,");
        // Five empty cells give four commas and nothing else: an empty cell is written as no text
        // at all.
        QTest::newRow("all empty") << QList<QString>(5) << QStringLiteral(",,,,");
        QTest::newRow("tab") << cells({"a\tb"}) << QStringLiteral("\"a\tb\"");
        // A control character below the space forces quotes, as a tab does.
        QTest::newRow("control 1") << cells({"a\x01"}) << QStringLiteral("\"a\x01\"");
        QTest::newRow("latin-1 above space") << cells({"é", "\u00A0"}) << QStringLiteral("é,\u00A0");
        QTest::newRow("header row") << cells({"No.", "作 業 内 容", "", ""}) << QStringLiteral("No.,\"作 業 内 容\",,");
    }
    void write()
    {
        QFETCH(QList<QString>, row);
        QFETCH(QString, line);
        QCOMPARE(writeCsvRow(row), line);
    }

    // Each row gives the line, the column count the list is sized to, and every cell expected
    // afterwards, including cells the line never reached.
    void read_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QString>>("row");
        QTest::newRow("plain") << QStringLiteral("a,b,c") << 3 << cells({"a", "b", "c"});
        // Spaces, tabs and control characters before a field are skipped, so " \t\x01 a" reads as
        // "a".
        QTest::newRow("leading controls skipped") << QStringLiteral(" \t\x01 a,b") << 2 << cells({"a", "b"});
        QTest::newRow("quoted with doubled quotes")
            << QStringLiteral("\"型枠\"\"A\"\"\",x") << 2 << cells({"型枠\"A\"", "x"});
        QTest::newRow("quoted comma") << QStringLiteral("\"a,b\",c") << 2 << cells({"a,b", "c"});
        QTest::newRow("quoted space") << QStringLiteral("\" \",\" \"") << 2 << cells({" ", " "});
        // A quoted empty field reads as one space, not as an empty cell.
        QTest::newRow("quoted empty") << QStringLiteral("\"\",x") << 2 << cells({" ", "x"});
        // An unquoted space ends a field as a comma does: "a b" fills two cells, and the third is
        // emptied.
        QTest::newRow("unquoted space splits") << QStringLiteral("a b") << 3 << cells({"a", "b", ""});
        QTest::newRow("unquoted tab splits") << QStringLiteral("a\tb,c") << 3 << cells({"a", "b", "c"});
        // The space before the comma does not open an extra field, so "a ,b" still gives two
        // cells.
        QTest::newRow("space before comma") << QStringLiteral("a ,b") << 2 << cells({"a", "b"});
        // An empty field between two commas reads as one space; only the cells after the last
        // field read are left empty.
        QTest::newRow("empty fields") << QStringLiteral("a,,c") << 3 << cells({"a", " ", "c"});
        QTest::newRow("trailing comma") << QStringLiteral("a,b,") << 4 << cells({"a", "b", " ", ""});
        // "," with three columns: the empty field before the comma and the one after it both
        // become " ", and the third cell is emptied.
        QTest::newRow("comma only") << QStringLiteral(",") << 3 << cells({" ", " ", ""});
        QTest::newRow("commas of an empty row") << QStringLiteral(",,,,") << 5 << cells({" ", " ", " ", " ", " "});
        QTest::newRow("extra fields dropped") << QStringLiteral("a,b,c,d") << 2 << cells({"a", "b"});
        QTest::newRow("fewer fields") << QStringLiteral("a") << 3 << cells({"a", "", ""});
        QTest::newRow("empty line") << QString() << 2 << cells({"", ""});
        // The NUL ends the whole line, so the third cell is emptied rather than reading "c".
        QTest::newRow("NUL ends the line")
            << QStringLiteral("a,b") + QChar(0) + QStringLiteral(",c") << 3 << cells({"a", "b", ""});
        // The NUL ends the field as well: "ab" is kept and the second cell is emptied.
        QTest::newRow("NUL in a field") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") << 2
                                        << cells({"ab", ""});
        QTest::newRow("ideographic space kept")
            << QStringLiteral("\u3000,ａ\u3000ｂ") << 2 << cells({"\u3000", "ａ\u3000ｂ"});
        // An unclosed quote takes the rest of the line as the field.
        QTest::newRow("unclosed quote") << QStringLiteral("\"abc") << 2 << cells({"abc", ""});
    }
    void read()
    {
        QFETCH(QString, line);
        QFETCH(int, columns);
        QFETCH(QList<QString>, row);
        // Every cell starts as "old", so the comparison proves that readCsvRow overwrites each
        // cell, clearing those the line does not reach.
        QList<QString> read(columns, QStringLiteral("old"));
        readCsvRow(line, read);
        QCOMPARE(read, row);
    }

    // What is written reads back unchanged, except that empty cells come
    // back as one space.
    void roundTrip_data()
    {
        QTest::addColumn<QList<QString>>("row");
        QTest::newRow("mixed") << cells({"1", "", "a,b", "\"", " ", "\u3000", "x y", "", "ｶﾅ"});
        // Thirty empty cells are written as 29 commas and read back as thirty single spaces.
        QTest::newRow("empty") << QList<QString>(30);
        QTest::newRow("quotes only") << cells({"\"\"", "\",\""});
    }
    void roundTrip()
    {
        QFETCH(QList<QString>, row);
        const QString line = writeCsvRow(row);
        QList<QString> read(row.size());
        readCsvRow(line, read);
        QList<QString> expected = row;
        for (QString &cell : expected) {
            if (cell.isEmpty())
                cell = QStringLiteral(" ");
        }
        QCOMPARE(read, expected);
        // The second write is stable.
        QCOMPARE(writeCsvRow(read), writeCsvRow(expected));
        // Reading the second write gives the same cells again: " " is written quoted and reads
        // back as " ".
        QList<QString> again(row.size());
        readCsvRow(writeCsvRow(read), again);
        QCOMPARE(again, read);
    }
};

NIPPO_TEST(CsvRow)
#include "test_csvrow.moc"
