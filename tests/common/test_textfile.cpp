/*
 * Tests the text file layer. decodeText and readTextLines honour UTF-8 and UTF-16 byte-order
 * marks, take unmarked valid UTF-8 as UTF-8, and otherwise read code page 932. splitLines cuts on
 * CR LF, CR or LF. encodeLines writes code page 932 with CR LF, or UTF-8 with a mark when a line
 * holds characters the code page lacks. Unreadable bytes become kUnreadableMark and are counted in
 * TextNotes, which textNotice turns into a message. writeTextLines and readTextLines report
 * failures with the path and leave existing data alone. Fixtures are located with dataFile and
 * read raw with bytesOf.
 */
#include "common/linereader.h"
#include "common/textfile.h"
#include "support/files.h"
#include "support/testregistry.h"

#include <QDir>
#include <QStringEncoder>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace nippo;
using namespace nippo::test;

namespace {

// The lines of every text_*.txt fixture.
QStringList fixtureLines()
{
    // Japanese text with a full-width tilde and minus, a circled digit and 髙, then an empty line,
    // then a line with a comma and quotes.
    return {QStringLiteral("作業〇～－①髙"), QString(), QStringLiteral("A,\"B\"")};
}

}  // namespace

class TextFiles : public QObject
{
    Q_OBJECT
private slots:
    void readFixture_data()
    {
        QTest::addColumn<QString>("file");
        // Six fixtures that differ in encoding or line ends must all read as the same
        // fixtureLines.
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
        // Reading the UTF-16LE fixture and encoding it again must match the code page 932 fixture
        // byte for byte, line ends included.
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
        // LF followed by CR is two line ends with an empty line between them, unlike CR LF.
        QTest::newRow("LF CR is two ends") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        // A final line end adds no trailing empty line, but empty lines between ends are kept,
        // giving four lines and not five.
        QTest::newRow("empty lines kept") << QStringLiteral("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
        QTest::newRow("no end at the end") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
        // Empty text gives no lines at all rather than one empty line.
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
        // The mark bytes are consumed and never appear in the text.
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xE4\xBD\x9C") << QStringLiteral("作");
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x5C\x4F", 4) << QStringLiteral("作");
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x4F\x5C", 4) << QStringLiteral("作");
        // Without a mark, bytes that are not UTF-8 are read as code page 932; the second pair
        // decodes to the full-width tilde.
        QTest::newRow("code page 932") << QByteArray("\x8D\xEC\x81\x60") << QStringLiteral("作～");
        // Single bytes in the half-width kana range decode to one character each.
        QTest::newRow("half-width kana") << QByteArray("\xB6\xC5") << QStringLiteral("ｶﾅ");
    }
    void decodeMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
    }

    // Bytes code page 932 cannot read become 〓 in place, never a character
    // that the row reader would take for a separator.
    void decodeUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("lines");
        // Columns: raw bytes, expected text, the 1-based line of the first unreadable character (0
        // when none) and how many lines hold one.
        QTest::newRow("0x80") << QByteArray("A\x80"
                                            "B")
                              << QStringLiteral("A〓B") << 1 << 1;
        QTest::newRow("0xA0") << QByteArray("A\xA0"
                                            "B")
                              << QStringLiteral("A〓B") << 1 << 1;
        QTest::newRow("0xFD-0xFF") << QByteArray("\xFD\xFE\xFF") << QStringLiteral("〓〓〓") << 1 << 1;
        // Two bad bytes between two valid words become two marks, and the words on both sides are
        // kept intact.
        QTest::newRow("cell of two bad bytes")
            << QByteArray("\x94\x7A\x90\xFC\xFF\xA0\x8D\x48\x8E\x96") << QStringLiteral("配線〓〓工事") << 1 << 1;
        // A lead byte that its next byte cannot complete is marked alone, so the following comma
        // survives.
        QTest::newRow("lone lead byte before a comma") << QByteArray("\x82,x") << QStringLiteral("〓,x") << 1 << 1;
        QTest::newRow("lone lead byte before a space") << QByteArray("\x9F x") << QStringLiteral("〓 x") << 1 << 1;
        QTest::newRow("lead byte at the end") << QByteArray("ab\x82") << QStringLiteral("ab〓") << 1 << 1;
        QTest::newRow("lead byte before CR LF") << QByteArray("\x82\r\nx\x80") << QStringLiteral("〓\r\nx〓") << 1 << 2;
        QTest::newRow("second line") << QByteArray("ok\r\n\xFF\xFF") << QStringLiteral("ok\r\n〓〓") << 2 << 1;
        QTest::newRow("CR alone ends lines") << QByteArray("a\rb\r\xFF") << QStringLiteral("a\rb\r〓") << 3 << 1;
        QTest::newRow("LF alone ends lines") << QByteArray("a\nb\n\n\xFF") << QStringLiteral("a\nb\n\n〓") << 4 << 1;
        // Valid text reports 0 and 0.
        QTest::newRow("valid text") << QByteArray("\x94\x7A\x90\xFC\x8D\x48\x8E\x96") << QStringLiteral("配線工事") << 0
                                    << 0;
        // The control byte 0x1A counts as readable and passes through unchanged.
        QTest::newRow("SUB byte kept") << QByteArray("a\x1A"
                                                     "b")
                                       << QStringLiteral("a\x1A"
                                                         "b")
                                       << 0 << 0;
        // Bytes that encode 〓 itself decode to it but are not counted as unreadable.
        QTest::newRow("the mark itself") << QByteArray("\x81\xAC") << QStringLiteral("〓") << 0 << 0;
        // A NUL is an unreadable character: the rest of its line stays.
        QTest::newRow("NUL in a cell") << QByteArray("AB\0CD,x", 7) << QStringLiteral("AB〓CD,x") << 1 << 1;
        QTest::newRow("NUL on the third line")
            << QByteArray("a\r\nb\r\n\0\0,c", 10) << QStringLiteral("a\r\nb\r\n〓〓,c") << 3 << 1;
        // Two lines that each hold one unreadable character are counted as 2.
        QTest::newRow("NUL and a bad byte, two lines")
            << QByteArray("\x80\r\n\0", 4) << QStringLiteral("〓\r\n〓") << 1 << 2;
        // After a UTF-8 mark, bytes that are no UTF-8 are marked the same way.
        QTest::newRow("invalid UTF-8 after the mark")
            << QByteArray("\xEF\xBB\xBFok\r\nA\xFF\xFE B") << QStringLiteral("ok\r\nA〓〓 B") << 2 << 1;
        // A NUL after valid UTF-8 behind the mark is marked as well.
        QTest::newRow("NUL after the mark")
            << QByteArray("\xEF\xBB\xBF\xE9\x85\x8D\0", 7) << QStringLiteral("配〓") << 1 << 1;
    }
    void decodeUnreadable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, firstLine);
        QFETCH(int, lines);
        // None of these rows is unmarked UTF-8 with non-ASCII text, so the flag checked below
        // stays off in every row.
        TextNotes notes;
        QCOMPARE(decodeText(bytes, &notes), text);
        QCOMPARE(notes.firstUnreadableLine, firstLine);
        QCOMPARE(notes.unreadableLines, lines);
        QVERIFY(!notes.utf8WithoutMark);
        // The mark is written back in code page 932.
        const QByteArray written = encodeLines(nippo::splitLines(text));
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(written.count("\x81\xAC"), qsizetype(text.count(QChar(kUnreadableMark))));
    }

    void unreadableNotice()
    {
        TextNotes notes;
        decodeText(QByteArray("a\r\nb\xFF\xFF\r\nc\r\n\x80\r\n"), &notes);
        QCOMPARE(textNotice(notes, QStringLiteral("/d/現場.poo")),
                 QStringLiteral("/d/現場.poo の 2 行目に読み取れない文字があり、〓 に置き換えました。（ほかに 1 行）"));
        // notes is reset before it is reused, so the counts from the first decode do not carry
        // over.
        decodeText(QByteArray("\x82"), &(notes = {}));
        QCOMPARE(textNotice(notes, QStringLiteral("a.poo")),
                 QStringLiteral("a.poo の 1 行目に読み取れない文字があり、〓 に置き換えました。"));
        // Notes with nothing to report give an empty notice.
        QCOMPARE(textNotice(TextNotes{}, QStringLiteral("a.poo")), QString());
    }

    // Text without a mark that is valid UTF-8 is UTF-8; Japanese text in
    // code page 932 must not be taken for it.
    void utf8WithoutMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("text");
        // Unmarked UTF-8 with non-ASCII text is flagged. Pure ASCII is not flagged, because it
        // reads the same in both encodings.
        QTest::newRow("UTF-8 kanji") << QStringLiteral("作業指示書\r\n配線工事").toUtf8() << true
                                     << QStringLiteral("作業指示書\r\n配線工事");
        QTest::newRow("UTF-8 half-width kana") << QStringLiteral("ｱｲｳ,〇").toUtf8() << true << QStringLiteral("ｱｲｳ,〇");
        QTest::newRow("ASCII only") << QByteArray("1\r\n2,a\r\n") << false << QStringLiteral("1\r\n2,a\r\n");
        const QStringList japanese{QStringLiteral("作業指示書"),   QStringLiteral("配線工事"),
                                   QStringLiteral("ｱｲｳｴｵ"),        QStringLiteral("掘削, 床付け"),
                                   QStringLiteral("〇〇新築工事"), QStringLiteral("現場代理人 山田太郎"),
                                   QStringLiteral("あいうえお")};
        // Each sample is encoded as code page 932, so every row checks that real code page 932
        // bytes are not taken for UTF-8.
        QStringEncoder encoder("windows-31j");
        for (const QString &text : japanese)
            QTest::newRow(qPrintable(QStringLiteral("code page 932 ") + text))
                << QByteArray(encoder.encode(text)) << false << text;
    }
    void utf8WithoutMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(QString, text);
        TextNotes notes;
        QCOMPARE(decodeText(bytes, &notes), text);
        QCOMPARE(notes.utf8WithoutMark, utf8);
        QCOMPARE(notes.firstUnreadableLine, 0);
        // A notice is produced exactly when the text was unmarked UTF-8.
        QCOMPARE(textNotice(notes, QStringLiteral("a.poo")).isEmpty(), !utf8);
        // Saved back in code page 932, as every character fits.
        QVERIFY(!encodeLines(nippo::splitLines(text)).startsWith("\xEF\xBB\xBF"));
    }

    // Whole code page 932 files of the test data stay code page 932.
    void codePage932FilesAreNotUtf8_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *name : {"text_cp932.txt", "report_written.poo", "report_shortrows.poo", "report_badbytes.poo"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void codePage932FilesAreNotUtf8()
    {
        QFETCH(QString, file);
        TextNotes notes;
        QStringList lines;
        // nullptr asks for no error text, while notes are still filled in.
        QVERIFY(readTextLines(dataFile(file), lines, nullptr, &notes));
        QVERIFY(!notes.utf8WithoutMark);
    }

    // A message quotes at most the first 80 characters of a line.
    void lineExcerpt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("quoted");
        // 79 ASCII letters plus one kanji make exactly 80 characters, the longest line quoted
        // without a cut.
        const QString eighty = QString(79, QLatin1Char('a')) + QStringLiteral("字");
        QTest::newRow("short") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("80") << eighty << eighty;
        // One more character cuts the line back to 80 and appends an ellipsis.
        QTest::newRow("81") << eighty + QLatin1Char('b') << eighty + QStringLiteral("…");
        // 3 << 20 gives 3,145,728 characters, yet only the first 80 are quoted.
        QTest::newRow("a few MB") << QString(3 << 20, QChar(0x4F5C))
                                  << QString(80, QChar(0x4F5C)) + QStringLiteral("…");
        // 𠮷 takes two UTF-16 units, so cutting at 80 units would split its pair. The cut falls at
        // 79 instead, followed by the ellipsis.
        QTest::newRow("no half surrogate pair") << QString(79, QLatin1Char('a')) + QStringLiteral("𠮷𠮷")
                                                << QString(79, QLatin1Char('a')) + QStringLiteral("…");
    }
    void lineExcerpt()
    {
        QFETCH(QString, line);
        QFETCH(QString, quoted);
        QCOMPARE(nippo::lineExcerpt(line), quoted);
    }

    void encoding_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("utf8");
        // Lines that fit code page 932, including the ideographic space, get no mark. A
        // supplementary character, an emoji or Hangul makes the whole output UTF-8 with a mark.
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
        // Every line, the last included, ends in CR LF, so the number of CR LF pairs equals the
        // number of lines.
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), lines.size());
        // Decoding and splitting the bytes must give the lines back unchanged.
        QCOMPARE(nippo::splitLines(decodeText(bytes)), lines);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        // writeTextLines must write exactly the bytes that encodeLines builds, and readTextLines
        // must read them back as the same lines.
        QVERIFY(writeTextLines(path, lines));
        QCOMPARE(bytesOf(path), bytes);
        QStringList read;
        QVERIFY(readTextLines(path, read));
        QCOMPARE(read, lines);
    }

    // A break inside a field must not split its line: every later line would shift.
    void lineBreaksInsideLines()
    {
        // On encoding, each CR and each LF inside a line becomes one space, so CR LF turns into
        // two spaces and the line count stays three.
        const QStringList lines{QStringLiteral("\"記事\r\n二行目\""), QStringLiteral("a\nb\rc"), QStringLiteral("次")};
        const QStringList read = nippo::splitLines(decodeText(encodeLines(lines)));
        QCOMPARE(read,
                 (QStringList{QStringLiteral("\"記事  二行目\""), QStringLiteral("a b c"), QStringLiteral("次")}));
    }

    // A wave dash typed on Linux stays in code page 932 as the full-width tilde.
    void jisFormsStayInCodePage932()
    {
        // The wave dash, minus sign, double bar, dashes, cent, pound, not sign, yen and overline
        // are written as their code page 932 counterparts, so no UTF-8 mark is needed.
        const QByteArray bytes = encodeLines(
            {QStringLiteral("8:00\u301C17:00 \u2212\u2016\u2014\u00A2\u00A3\u00AC \u00A51,000 \u203E\u2013")});
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // Decoding gives the full-width and code page forms back, and the CR LF added by
        // encodeLines stays in the text.
        QCOMPARE(decodeText(bytes),
                 QStringLiteral("8:00\uFF5E17:00 \uFF0D\u2225\u2015\uFFE0\uFFE1\uFFE2 \uFFE51,000 \uFFE3\u2010\r\n"));
    }

    void writeFailure_data()
    {
        QTest::addColumn<QString>("relativePath");
        // Each target cannot be written. The call must fail with the path in the message, and
        // leave old.txt and the folder as they were.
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

    // Only regular files are read: a pipe, a folder or a link that leads
    // nowhere is refused at once in Japanese, never waited on.
    void readsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Each kind must fail with the native path followed by exactly this message.
        QTest::newRow("named pipe") << "fifo"
                                    << QStringLiteral(
                                           " は通常のファイルではない（名前付きパイプやデバイス）ため読めません。");
        QTest::newRow("folder") << "folder"
                                << QStringLiteral(" はフォルダのため読めません。ファイルを選んでください。");
        QTest::newRow("link loop") << "loop"
                                   << QStringLiteral(
                                          " を開けませんでした。（リンクの先がないか、リンクが循環しています）");
        QTest::newRow("dangling link") << "dangling"
                                       << QStringLiteral(
                                              " を開けませんでした。（リンクの先がないか、リンクが循環しています）");
        QTest::newRow("device") << "device"
                                << QStringLiteral(
                                       " は通常のファイルではない（名前付きパイプやデバイス）ため読めません。");
    }

    void readsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("site.poo"));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("site.poo")));
        else if (kind == QLatin1String("loop"))
            QVERIFY(QFile::link(path, path));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.poo")), path));
        else
            path = QStringLiteral("/dev/zero");
        QStringList lines{QStringLiteral("kept")};
        QString error;
        QVERIFY(!readTextLines(path, lines, &error));
        QCOMPARE(error, QDir::toNativeSeparators(path) + message);
        // On failure, lines keeps what it held before the call.
        QCOMPARE(lines, QStringList{QStringLiteral("kept")});
    }

    void readMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.poo"));
        QStringList lines{QStringLiteral("kept")};
        QString error;
        QVERIFY(!readTextLines(path, lines, &error));
        // For a missing file only the path in the message is checked, not the exact wording.
        QVERIFY(error.contains(path));
    }
};

NIPPO_TEST(TextFiles)
#include "test_textfile.moc"
