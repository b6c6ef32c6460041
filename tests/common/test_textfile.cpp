#include "common/textfile.h"
#include "support/files.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// The lines of every text_*.txt fixture.
QStringList fixtureLines()
{
    return {QStringLiteral("作業〇～－①髙"), QString(), QStringLiteral("A,\"B\"")};
}

} // namespace

class TextFiles : public QObject
{
    Q_OBJECT
private slots:
    void readFixture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("code page 932") << QStringLiteral("text_cp932.txt");
        QTest::newRow("UTF-8 mark") << QStringLiteral("text_utf8bom.txt");
        QTest::newRow("UTF-16LE mark") << QStringLiteral("text_utf16le.txt");
        QTest::newRow("UTF-16BE mark") << QStringLiteral("text_utf16be.txt");
        QTest::newRow("CR only") << QStringLiteral("text_cr.txt");
        QTest::newRow("LF only") << QStringLiteral("text_lf.txt");
    }
    void readFixture()
    {
        QFETCH(QString, file);
        QStringList lines;
        QString error;
        QVERIFY(readTextLines(dataFile(file), lines, &error));
        QCOMPARE(lines, fixtureLines());
        // The wave dash of code page 932 is the full-width tilde.
        QCOMPARE(lines.first().at(3).unicode(), char16_t(0xFF5E));
        QCOMPARE(lines.first().at(4).unicode(), char16_t(0xFF0D));
    }

    // Whatever was read is written as code page 932 with CR LF, as Windows writes it.
    void writesCodePage932()
    {
        QStringList lines;
        QVERIFY(readTextLines(dataFile(QStringLiteral("text_utf16le.txt")), lines));
        QCOMPARE(encodeLines(lines), bytesOf(dataFile(QStringLiteral("text_cp932.txt"))));
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QStringLiteral("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("LF") << QStringLiteral("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("LF CR is two ends") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty lines kept") << QStringLiteral("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
        QTest::newRow("no end at the end") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("empty text") << QString() << QStringList{};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(nippo::splitLines(text), lines);
    }

    void decodeMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xE4\xBD\x9C") << QStringLiteral("作");
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x5C\x4F", 4) << QStringLiteral("作");
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x4F\x5C", 4) << QStringLiteral("作");
        QTest::newRow("code page 932") << QByteArray("\x8D\xEC\x81\x60") << QStringLiteral("作～");
        QTest::newRow("half-width kana") << QByteArray("\xB6\xC5") << QStringLiteral("ｶﾅ");
    }
    void decodeMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
    }

    void encoding_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("code page 932") << fixtureLines() << false;
        QTest::newRow("ideographic space") << QStringList{QStringLiteral("\u3000")} << false;
        QTest::newRow("surrogate pair") << QStringList{QStringLiteral("𠮷野家"), QStringLiteral("作業")} << true;
        QTest::newRow("emoji") << QStringList{QStringLiteral("安全第一😀")} << true;
        QTest::newRow("hangul") << QStringList{QStringLiteral("안전")} << true;
    }
    void encoding()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, utf8);
        const QByteArray bytes = encodeLines(lines);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), lines.size());
        QCOMPARE(nippo::splitLines(decodeText(bytes)), lines);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeTextLines(path, lines));
        QCOMPARE(bytesOf(path), bytes);
        QStringList read;
        QVERIFY(readTextLines(path, read));
        QCOMPARE(read, lines);
    }

    // A break inside a field must not split its line: every later line would shift.
    void lineBreaksInsideLines()
    {
        const QStringList lines{QStringLiteral("\"記事\r\n二行目\""), QStringLiteral("a\nb\rc"), QStringLiteral("次")};
        const QStringList read = nippo::splitLines(decodeText(encodeLines(lines)));
        QCOMPARE(read, (QStringList{QStringLiteral("\"記事  二行目\""), QStringLiteral("a b c"), QStringLiteral("次")}));
    }

    // A wave dash typed on Linux stays in code page 932 as the full-width tilde.
    void jisFormsStayInCodePage932()
    {
        const QByteArray bytes = encodeLines(
            {QStringLiteral("8:00\u301C17:00 \u2212\u2016\u2014\u00A2\u00A3\u00AC \u00A51,000 \u203E\u2013")});
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(decodeText(bytes),
                 QStringLiteral("8:00\uFF5E17:00 \uFF0D\u2225\u2015\uFFE0\uFFE1\uFFE2 \uFFE51,000 \uFFE3\u2010\r\n"));
    }

    void writeFailure_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("parent is a file") << QStringLiteral("old.txt/new.txt");
        QTest::newRow("missing folder") << QStringLiteral("missing/new.txt");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
    }
    void writeFailure()
    {
        QFETCH(QString, relativePath);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString old = dir.filePath(QStringLiteral("old.txt"));
        QVERIFY(writeTextLines(old, {QStringLiteral("前の内容")}));
        const QByteArray oldBytes = bytesOf(old);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

        const QString path = dir.filePath(relativePath);
        QString error;
        QVERIFY(!writeTextLines(path, {QStringLiteral("新しい内容")}, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(bytesOf(old), oldBytes);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
    }

    void readMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.poo"));
        QStringList lines{QStringLiteral("kept")};
        QString error;
        QVERIFY(!readTextLines(path, lines, &error));
        QVERIFY(error.contains(path));
    }
};

NIPPO_TEST(TextFiles)
#include "test_textfile.moc"
