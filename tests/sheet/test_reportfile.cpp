/*
 * Checks the report data file from both ends: at the line and byte level through
 * ReportFile::buildLines, encodeLines and readLines, and at the user level through SheetFixture,
 * whose commands save, open and read files while fake dialogs supply chosen paths and answers and
 * record every message in dialogs.shown. fillFixtureSite rebuilds the site the stored fixture was
 * written from, and fillOtherSite gives a target different in every setting, so compareAsRead can
 * prove that a read replaced each part. The cases cover encodings and line ends, quoting, cut,
 * long and unreadable input, date forms, save names and backups, and the questions asked before
 * unsaved changes are left.
 */
#include "common/textfile.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "editing/fileoperations.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/files.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <QTest>

#include <sys/stat.h>

using namespace nippo;
using namespace nippo::test;

namespace {

// One list for each PickLists index, in index order; empty lists and a list holding one empty
// string are included so that a read must bring those back as well.
const QStringList kPickLists[PickLists::Count] = {
    {"鳶工", "電工"}, {"佐藤"}, {}, {"掘削"}, {""}, {"足元注意"}, {}, {"1", "2"}, {"1"}, {"0.5"}, {"良"},
};

// The site that report_written.poo was written from.
void fillFixtureSite(Site &site)
{
    SiteRows rows(site);
    RecordList &list = *rows;
    // Two sheets in three rows: row 0 for captions, rows 1 and 2 for the sheets.
    list.setSheetCount(2);
    list.resizeRows(3);
    // Takes UTF-8 byte literals, so every cell text below is written in the source as UTF-8.
    const auto set = [&](int row, int column, const char *text) { list.setCell(row, column, QString::fromUtf8(text)); };
    set(1, 0, "1");
    set(1, 1, "2021/08/02");
    set(1, 2, "2021/08/02");
    set(1, 3, "晴れ");
    set(1, 6, "〇〇新築工事");
    set(1, 10, "鳶工");
    set(1, 11, "佐藤");
    set(1, 13, "掘削, 床付け");
    set(1, 14, "型枠\"A\"");
    set(1, 20, "\u3000");
    set(1, 23, "ａ\u3000ｂ");
    set(1, 150, " ");
    set(1, 169, "山田太郎");
    set(2, 0, "2");
    set(2, 1, "2021/08/01");
    set(2, 2, "2021/08/01");
    set(2, 6, "〇〇新築工事");
    set(2, 13, "墨出し");
    // The values below are those the fixture file holds, so changing any of them breaks
    // writerMatchesFixture.
    for (int i = 0; i < PickLists::Count; ++i)
        site.writable().pickLists.lists[i] = kPickLists[i];
    site.writable().printOptions = PrintOptions{true, false, true, false, false, true};
    // Three content list rows, row 0 holding the captions; row 2 has only its number.
    site.writable().contentList.reset(3);
    site.writable().contentList.setCell(0, 0, QStringLiteral("No."));
    site.writable().contentList.setCell(0, 1, QStringLiteral("作 業 内 容"));
    site.writable().contentList.setCell(1, 0, QStringLiteral("1"));
    site.writable().contentList.setCell(1, 1, QStringLiteral("掘削範囲の墨出し作業"));
    site.writable().contentList.setCell(1, 4, QStringLiteral("レベル確認"));
    site.writable().contentList.setCell(2, 0, QStringLiteral("2"));
    site.writable().basic.inspector = QStringLiteral("鈴木");
    site.writable().basic.company = QStringLiteral("△△建設株式会社");
    site.writable().basic.title = QStringLiteral("作 業 指 示 書");
    site.writable().basic.subtitle = QStringLiteral("（安全衛生日誌）");
    site.writable().basic.defaultSiteAgent = QStringLiteral("鈴木一郎");
    site.writable().basic.carryTradesForward = true;
    site.writable().basic.noAutoSiteAgent = false;
    site.writable().basic.noAutoInspector = false;
    site.writable().basic.useSealImage = true;
    site.writable().basic.keepOwnContents = false;
}

// Settings and lists different from every fixture, to see what a read replaces.
void fillOtherSite(Site &site)
{
    // Every pick list gets the single entry 前, so a list that a read leaves alone still shows it.
    for (QStringList &list : site.writable().pickLists.lists)
        list = QStringList{QStringLiteral("前")};
    // Each print option is the opposite of the fixture's, so compareAsRead sees every one
    // replaced.
    site.writable().printOptions = PrintOptions{false, true, false, true, true, false};
    site.writable().contentList.setCell(1, 1, QStringLiteral("前の作業"));
    site.writable().basic.inspector = QStringLiteral("前の点検者");
    site.writable().basic.defaultSiteAgent = QStringLiteral("前の代理人");
    site.writable().basic.keepOwnContents = true;
}

// Empty cells of written rows come back from a read as one space; this maps a written cell to what
// the read returns.
QString blankIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// A table as a read gives it back: empty cells of the written rows hold one space.
void compareAsRead(const TextTable &written, const TextTable &read)
{
    // The read table must have the same row count; cells are compared over the written columns
    // only.
    QCOMPARE(read.rows(), written.rows());
    for (int r = 0; r < written.rows(); ++r)
        for (int c = 0; c < written.columns(); ++c)
            QCOMPARE(read.cell(r, c), blankIfEmpty(written.cell(r, c)));
}

void compareAsRead(const Site &written, const Site &read)
{
    QCOMPARE(read.records.sheetCount(), written.records.sheetCount());
    // A read pads the list to at least kInitialListRows rows, so the three written rows read back
    // as 28.
    QCOMPARE(read.records.rows(), std::max(written.records.rows(), kInitialListRows));
    for (int r = 0; r < read.records.rows(); ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            // Padded rows past the written ones hold empty cells, not a space, because the file
            // held nothing for them.
            const QString expected = r < written.records.rows() ? blankIfEmpty(written.records.cell(r, c)) : QString();
            QCOMPARE(read.records.cell(r, c), expected);
        }
    }
    for (int i = 0; i < PickLists::Count; ++i)
        QCOMPARE(read.pickLists.lists[i], written.pickLists.lists[i]);
    const PrintOptions &a = read.printOptions;
    const PrintOptions &b = written.printOptions;
    // The six flags go into one list each, so a failure shows all of them at once.
    QCOMPARE(QList<bool>({a.hideConfirmation, a.hideInspection, a.hideSiteAgent, a.hideChiefEngineer, a.hideSiteStaff,
                          a.oldestAtBottom}),
             QList<bool>({b.hideConfirmation, b.hideInspection, b.hideSiteAgent, b.hideChiefEngineer, b.hideSiteStaff,
                          b.oldestAtBottom}));
    compareAsRead(written.contentList, read.contentList);
    const BasicSettings &x = read.basic;
    const BasicSettings &y = written.basic;
    QCOMPARE(QStringList({x.inspector, x.company, x.title, x.subtitle, x.defaultSiteAgent}),
             QStringList({y.inspector, y.company, y.title, y.subtitle, y.defaultSiteAgent}));
    QCOMPARE(
        QList<bool>({x.carryTradesForward, x.noAutoSiteAgent, x.noAutoInspector, x.useSealImage, x.keepOwnContents}),
        QList<bool>({y.carryTradesForward, y.noAutoSiteAgent, y.noAutoInspector, y.useSealImage, y.keepOwnContents}));
}

// Writes the site as a save does: lines from buildLines, turned into bytes by encodeLines, which
// also picks the encoding.
QByteArray savedBytes(const Site &site)
{
    return encodeLines(ReportFile::buildLines(site));
}

bool readBytes(const QByteArray &bytes, Site &site, ReportFile *file = nullptr)
{
    // Uses the caller's reader when given, so a test can then look at errorString, errorLine and
    // firstLine; test.poo is the name that error messages carry.
    ReportFile local;
    ReportFile &reader = file ? *file : local;
    return reader.readLines(splitLines(decodeText(bytes)), site, QStringLiteral("test.poo"));
}

using Editor = SheetFixture;

// Writes sheet `no` through the editor as a user would.
void writeSheet(SheetCommands &commands, int no, const QString &date)
{
    // startSheet opens sheet no with the given dates, the fields are set, and writeSheet stores
    // them in the list; Content1 holds a comma and double quotes so the file's quoting is
    // exercised.
    SheetEditor &editor = commands.editor();
    startSheet(editor, no, date, date);
    editor.setField(kSiteNameColumn, QStringLiteral("〇〇新築工事"));
    editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("鳶工"));
    editor.setField(workRowColumn(1, WorkField::Responsible), QStringLiteral("佐藤"));
    editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("掘削, 床付け \"北側\""));
    editor.setField(workRowColumn(1, WorkField::Planned), QStringLiteral("3"));
    commands.fields().writeSheet();
}

}  // namespace

class ReportFiles : public QObject
{
    Q_OBJECT
private slots:
    // The writer must reproduce the stored fixture byte for byte, so any change to the line layout
    // or encoding shows here.
    void writerMatchesFixture()
    {
        Site site;
        fillFixtureSite(site);
        QCOMPARE(savedBytes(site), bytesOf(dataFile(QStringLiteral("report_written.poo"))));
    }

    // Every encoding and line end reads into the same site; after the first
    // save (empty cells become " ") saving again gives the same bytes.
    void readsAndSavesStably_data()
    {
        // Four copies of the fixture in different encodings and line ends; all must read to the
        // same site.
        QTest::addColumn<QString>("file");
        QTest::newRow("code page 932, CR LF") << QStringLiteral("report_written.poo");
        QTest::newRow("UTF-8 mark, CR") << QStringLiteral("report_utf8bom_cr.poo");
        QTest::newRow("UTF-16LE mark, LF") << QStringLiteral("report_utf16le_lf.poo");
        QTest::newRow("UTF-16BE mark, CR LF") << QStringLiteral("report_utf16be.poo");
    }
    void readsAndSavesStably()
    {
        QFETCH(QString, file);
        Site written;
        fillFixtureSite(written);
        Site read;
        // The target starts with other settings, so compareAsRead also proves that every part is
        // replaced.
        fillOtherSite(read);
        ReportFile reader;
        QVERIFY(readBytes(bytesOf(dataFile(file)), read, &reader));
        QCOMPARE(reader.errorString(), QString());
        // The first line holds the sheet count, two here.
        QCOMPARE(reader.firstLine(), QStringLiteral("2"));
        compareAsRead(written, read);
        // The comma and quotes come back without the file's quoting, and the ideographic space
        // stays as it is.
        QCOMPARE(read.records.cell(1, 13), QStringLiteral("掘削, 床付け"));
        QCOMPARE(read.records.cell(1, 14), QStringLiteral("型枠\"A\""));
        QCOMPARE(read.records.cell(1, 20), QStringLiteral("\u3000"));

        // The first save differs from the fixture because cells that were empty now hold one space
        // and are written quoted.
        const QByteArray first = savedBytes(read);
        QVERIFY(first != bytesOf(dataFile(QStringLiteral("report_written.poo"))));
        // All text fits code page 932, so no UTF-8 mark is written.
        QVERIFY(!first.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = splitLines(decodeText(first));
        QCOMPARE(lines.at(1), QStringLiteral("28"));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("No.,指示日,作業日,天候,\" \",\" \",")));
        QCOMPARE(lines.at(5), QStringList(kColumnCount - 1, QString()).join(QLatin1Char(',')) + QLatin1Char(','));

        Site again;
        QVERIFY(readBytes(first, again));
        // Only the rows that the file lacked (3..27) were still written empty.
        const QByteArray second = savedBytes(again);
        QStringList expected = lines;
        // One quoted space per column, what a padded row becomes once it has been read a second
        // time.
        const QString spaces = QStringList(kColumnCount, QStringLiteral("\" \"")).join(QLatin1Char(','));
        // Only rows 3 to 27 change between the first and second save.
        for (int r = 3; r < kInitialListRows; ++r)
            expected[2 + r] = spaces;
        QCOMPARE(splitLines(decodeText(second)), expected);
        Site third;
        // A third read and save must give the second bytes again: from here the file is stable.
        QVERIFY(readBytes(second, third));
        QCOMPARE(savedBytes(third), second);
    }

    void quotingInTheFile_data()
    {
        // A comma or double quote makes a quoted field with inner quotes doubled; one plain space
        // is quoted; an ideographic space, an empty cell and plain text are written bare.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        QTest::newRow("double quote") << QStringLiteral("a\"b") << QStringLiteral("\"a\"\"b\"");
        QTest::newRow("single space") << QStringLiteral(" ") << QStringLiteral("\" \"");
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << QStringLiteral("\u3000");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain") << QStringLiteral("墨出し") << QStringLiteral("墨出し");
    }
    void quotingInTheFile()
    {
        QFETCH(QString, cell);
        QFETCH(QString, field);
        Site site;
        setSiteCell(site, 1, 0, QStringLiteral("1"));
        setSiteCell(site, 1, 13, cell);
        const QStringList lines = ReportFile::buildLines(site);
        QCOMPARE(lines.at(3),
                 QStringLiteral("1") + QString(12, QLatin1Char(',')) + QLatin1Char(',') + field
                     + QString(kColumnCount - 14, QLatin1Char(',')));
        Site read;
        QVERIFY(readBytes(encodeLines(lines), read));
        // An empty cell reads back as one space, like every empty cell of a written row.
        QCOMPARE(read.records.cell(1, 13), blankIfEmpty(cell));
    }

    void shortRowsAndFewRows()
    {
        Site site;
        fillOtherSite(site);
        QVERIFY(readBytes(bytesOf(dataFile(QStringLiteral("report_shortrows.poo"))), site));
        // The file counts three sheets though its rows are short and few.
        QCOMPARE(site.records.sheetCount(), 3);
        // Only a handful of rows are present; the read pads them to kInitialListRows.
        QCOMPARE(site.records.rows(), kInitialListRows);
        // Fields missing past the end of a short line read as empty, while the empty field inside
        // it, column 2, reads as one space.
        Row first = RecordList::emptyRow();
        first[0] = QStringLiteral("1");
        first[1] = QStringLiteral("2021/08/02");
        first[2] = QStringLiteral(" ");
        first[3] = QStringLiteral("晴れ");
        QCOMPARE(site.records.row(1), first);
        // The caption row keeps its captions; its third cell reads empty rather than as a space.
        QCOMPARE(site.records.row(0).mid(0, 3), QList<QString>({"No.", "指示日", ""}));
        // Row 2 is empty altogether, not filled with spaces.
        QVERIFY(site.records.rowIsEmpty(2));
        QCOMPARE(site.records.cell(2, 0), QString());
        QCOMPARE(site.records.cell(4, 1), QStringLiteral("2021/08/03"));
        // Every padded row equals RecordList::emptyRow().
        for (int r = 5; r < kInitialListRows; ++r)
            QCOMPARE(site.records.row(r), RecordList::emptyRow());
        // The file's empty pick lists replace the 前 lists of fillOtherSite.
        for (const QStringList &list : site.pickLists.lists)
            QCOMPARE(list, QStringList());
        // The content list takes the file's two rows, and a cell its line lacks is empty.
        QCOMPARE(site.contentList.rows(), 2);
        QCOMPARE(site.contentList.cell(1, 1), QStringLiteral("墨出し"));
        QCOMPARE(site.contentList.cell(1, 2), QString());
        QCOMPARE(site.basic.inspector, QStringLiteral("a"));
        QCOMPARE(site.basic.defaultSiteAgent, QStringLiteral("e"));
    }

    // The file ends right after the list rows: the trade list is emptied, the
    // rest stays.
    void endsAfterTheRows()
    {
        Site site;
        fillOtherSite(site);
        ReportFile reader;
        // The read fails, but what was read before the failure is kept.
        QVERIFY(!readBytes(bytesOf(dataFile(QStringLiteral("report_truncated.poo"))), site, &reader));
        // errorLine counts from 1, as the 6 行目 of the editor warning in endsAfterTheRowsWarns
        // shows.
        QCOMPARE(reader.errorLine(), 6);
        QVERIFY(reader.errorString().contains(QStringLiteral("test.poo")));
        // The list is kept and padded even though the read failed.
        QCOMPARE(site.records.rows(), kInitialListRows);
        QCOMPARE(site.records.cell(1, 14), QStringLiteral("型枠\"A\""));
        // The trade list, the first after the rows, is emptied before the read stops; every later
        // list keeps 前.
        QCOMPARE(site.pickLists.lists[PickLists::Trade], QStringList());
        for (int i = 1; i < PickLists::Count; ++i)
            QCOMPARE(site.pickLists.lists[i], QStringList{QStringLiteral("前")});
        // Print options, content list and basic settings keep the values from fillOtherSite, since
        // the read never reached them.
        QCOMPARE(site.printOptions.hideInspection, true);
        QCOMPARE(site.printOptions.oldestAtBottom, false);
        QCOMPARE(site.contentList.cell(1, 1), QStringLiteral("前の作業"));
        QCOMPARE(site.basic.inspector, QStringLiteral("前の点検者"));
        QCOMPARE(site.basic.keepOwnContents, true);
    }

    void endsAfterTheRowsWarns()
    {
        Editor e;
        fillOtherSite(e.site);
        e.site.fileName = dataFile(QStringLiteral("report_truncated.poo"));
        QVERIFY(!e.commands.files().readDataFile());
        QCOMPARE(e.dialogs.shown.size(), 1);
        const QString warning = e.dialogs.shown.first();
        QVERIFY2(warning.startsWith(QStringLiteral("警告:")), qPrintable(warning));
        QVERIFY2(warning.contains(e.site.fileName), qPrintable(warning));
        QVERIFY2(warning.contains(QStringLiteral("6 行目")), qPrintable(warning));
        QCOMPARE(e.site.pickLists.lists[PickLists::Trade], QStringList());
        QCOMPARE(e.site.pickLists.lists[PickLists::Safety1], QStringList{QStringLiteral("前")});
        QCOMPARE(e.site.basic.inspector, QStringLiteral("前の点検者"));
    }

    // However a file is damaged, what was read stays usable: the list keeps its
    // header and spare rows, the sheet shown is a real one and can be written.
    void damagedFileStaysUsable_data()
    {
        // With -1 every line is written; otherwise only the first cutAfterLine lines.
        QTest::addColumn<int>("cutAfterLine");  // -1: whole file
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("readsWhole");
        QTest::addColumn<QString>("currentNo");
        // A count of zero still shows sheet 1.
        QTest::newRow("no sheets counted") << -1 << QStringLiteral("0") << true << QStringLiteral("1");
        // A count beyond the rows is held to the two sheets present, so sheet 2 is shown;
        // 2147483647 is the largest int.
        QTest::newRow("count far beyond the rows") << -1 << QStringLiteral("99999999") << true << QStringLiteral("2");
        QTest::newRow("largest integer") << -1 << QStringLiteral("2147483647") << true << QStringLiteral("2");
        // A file cut short counts only the sheets it still holds: none here.
        QTest::newRow("ends inside the rows") << 3 << QStringLiteral("2") << false << QStringLiteral("1");
        QTest::newRow("ends in the header row") << 2 << QStringLiteral("2") << false << QStringLiteral("1");
        // Five are counted but only the count lines remain, so no sheet is read and sheet 1 is
        // shown.
        QTest::newRow("five counted, ends after the counts")
            << 2 << QStringLiteral("5") << false << QStringLiteral("1");
        QTest::newRow("ends after the first sheet") << 4 << QStringLiteral("2") << false << QStringLiteral("1");
    }
    void damagedFileStaysUsable()
    {
        QFETCH(int, cutAfterLine);
        QFETCH(QString, firstLine);
        QFETCH(bool, readsWhole);
        QFETCH(QString, currentNo);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Editor a;
        writeSheet(a.commands, 1, QStringLiteral("2021/08/01"));
        writeSheet(a.commands, 2, QStringLiteral("2021/08/02"));
        QStringList lines = ReportFile::buildLines(a.site);
        lines[0] = firstLine;
        if (cutAfterLine >= 0)
            lines = lines.mid(0, cutAfterLine);
        const QString path = dir.filePath(QStringLiteral("damaged.poo"));
        QVERIFY(writeTextLines(path, lines));

        Editor b;
        b.site.fileName = path;
        QCOMPARE(b.commands.files().readDataFile(), readsWhole);
        // Whatever the damage, the list keeps its spare rows, the sheet count leaves room for the
        // caption row, and the content list keeps its caption row and one more.
        QVERIFY(b.site.records.rows() >= kInitialListRows);
        QVERIFY(b.site.records.sheetCount() >= 0 && b.site.records.sheetCount() < b.site.records.rows());
        QVERIFY(b.site.contentList.rows() >= 2);
        QCOMPARE(b.editor.currentNo(), currentNo);
        // Messages from the read are cleared, so any message from the save below fails the test.
        b.dialogs.shown.clear();
        startSheet(b.editor, 3, QStringLiteral("2021/08/03"), QStringLiteral("2021/08/03"));
        b.editor.setField(kSiteNameColumn, QStringLiteral("新しい日"));
        // saveChain must store the new sheet without showing any message.
        b.commands.fields().saveChain();
        QCOMPARE(b.dialogs.shown, QStringList());
        bool found = false;
        // The new sheet is looked for in every row, since its row depends on how many sheets the
        // damaged read kept.
        for (int r = 1; r < b.site.records.rows(); ++r)
            found = found || b.site.records.cell(r, kSiteNameColumn) == QStringLiteral("新しい日");
        QVERIFY(found);
    }

    // A line break pasted into a field is stored as a space; the sheets after
    // it and everything that follows the list read back unchanged.
    void lineBreakInAField()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Editor a;
        writeSheet(a.commands, 1, QStringLiteral("2021/08/01"));
        // The line break is typed into the notes of sheet 1 and stored by a second writeSheet.
        a.editor.setField(notesColumn(1), QStringLiteral("一行目\r\n二行目"));
        a.commands.fields().writeSheet();
        writeSheet(a.commands, 2, QStringLiteral("2021/08/02"));
        // Line breaks also go into a pick list and the company name, both written after the list
        // rows.
        a.site.writable().pickLists.lists[PickLists::Inspection] = QStringList{QStringLiteral("点検\n済")};
        a.site.writable().basic.company = QStringLiteral("株式会社\n髙木組");
        a.dialogs.files << dir.filePath(QStringLiteral("改行.poo"));
        // The path queued in dialogs.files answers the save dialog.
        QVERIFY(a.commands.storage().saveFile() && a.commands.storage().finishSaving());

        Editor b;
        b.site.fileName = dir.filePath(QStringLiteral("改行.poo"));
        QVERIFY(b.commands.files().readDataFile());
        QCOMPARE(b.site.records.sheetCount(), 2);
        // Each break character becomes one space, so CR LF gives two.
        QCOMPARE(b.site.records.cell(1, notesColumn(1)), QStringLiteral("一行目  二行目"));
        // Sheet 2 is still at row 2, so the break did not split sheet 1's line.
        QCOMPARE(b.site.records.cell(2, kInstructionDateColumn), QStringLiteral("2021/08/02"));
        QCOMPARE(b.site.pickLists.lists[PickLists::Inspection], QStringList{QStringLiteral("点検 済")});
        QCOMPARE(b.site.basic.company, QStringLiteral("株式会社 髙木組"));
        // The title, written after the company line, reads back unchanged.
        QCOMPARE(b.site.basic.title, a.site.basic.title);
    }

    void missingFileWarns()
    {
        Editor e;
        QTemporaryDir dir;
        e.site.fileName = dir.filePath(QStringLiteral("なし.poo"));
        // A missing file fails with one message naming it, and the list keeps its kInitialListRows
        // rows.
        QVERIFY(!e.commands.files().readDataFile());
        QCOMPARE(e.dialogs.shown.size(), 1);
        QVERIFY(e.dialogs.shown.first().contains(e.site.fileName));
        QCOMPARE(e.site.records.rows(), kInitialListRows);
    }

    void utf8Fallback_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("utf8");
        // Text that code page 932 holds is saved without a mark; the surrogate pair and emoji rows
        // expect a UTF-8 mark.
        QTest::newRow("code page 932") << QStringLiteral("作業〇～－①髙ｶﾅ") << false;
        QTest::newRow("surrogate pair") << QStringLiteral("𠮷野家") << true;
        QTest::newRow("emoji") << QStringLiteral("安全😀第一") << true;
    }
    void utf8Fallback()
    {
        QFETCH(QString, cell);
        QFETCH(bool, utf8);
        Site site;
        fillFixtureSite(site);
        setSiteCell(site, 2, 13, cell);
        site.writable().basic.company = cell;
        const QByteArray bytes = savedBytes(site);
        // The UTF-8 mark appears exactly when utf8 is set.
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
        // Without a mark the file starts with the two counts as plain bytes: 2 sheets, 3 rows,
        // each line ending in CR LF.
        if (!utf8)
            QVERIFY(bytes.startsWith("2\r\n3\r\n"));
        Site read;
        QVERIFY(readBytes(bytes, read));
        QCOMPARE(read.records.cell(2, 13), cell);
        QCOMPARE(read.basic.company, cell);
        // The cell and the company name round-trip, and the rest of the site reads as written.
        compareAsRead(site, read);
    }

    void saveNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("dataFile");
        QTest::addColumn<QString>("backupFile");
        QTest::addColumn<QString>("fileName");
        // A chosen name ending in .poo, in any letter case, is the data file as chosen; any other
        // name gets .poo added, and fileName is the data file without that ending.
        QTest::newRow("no extension") << "現場A"
                                      << "現場A.poo"
                                      << "現場A.bak"
                                      << "現場A";
        QTest::newRow("poo") << "現場A.poo"
                             << "現場A.poo"
                             << "現場A.bak"
                             << "現場A";
        // The backup always ends in lower-case .bak, put in place of the .poo ending whatever its
        // case.
        QTest::newRow("upper case POO") << "現場A.POO"
                                        << "現場A.POO"
                                        << "現場A.bak"
                                        << "現場A";
        QTest::newRow("x.POO") << "/d/x.POO"
                               << "/d/x.POO"
                               << "/d/x.bak"
                               << "/d/x";
        QTest::newRow("mixed case Poo") << "/d/x.Poo"
                                        << "/d/x.Poo"
                                        << "/d/x.bak"
                                        << "/d/x";
        // The ending is taken off once, so x.poo.poo keeps x.poo as its name.
        QTest::newRow("x.poo.poo") << "/d/x.poo.poo"
                                   << "/d/x.poo.poo"
                                   << "/d/x.poo.bak"
                                   << "/d/x.poo";
        // Another extension is kept as part of the name, and .poo is added after it.
        QTest::newRow("other extension") << "現場A.txt"
                                         << "現場A.txt.poo"
                                         << "現場A.txt.bak"
                                         << "現場A.txt";
        // shampoo ends in the letters poo with no dot before them, so .poo is added.
        QTest::newRow("shampoo") << "/d/shampoo"
                                 << "/d/shampoo.poo"
                                 << "/d/shampoo.bak"
                                 << "/d/shampoo";
        // A bare poo is a name, not an ending.
        QTest::newRow("poo") << "poo"
                             << "poo.poo"
                             << "poo.bak"
                             << "poo";
        QTest::newRow("poo in a folder") << "/d/dir/poo"
                                         << "/d/dir/poo.poo"
                                         << "/d/dir/poo.bak"
                                         << "/d/dir/poo";
        // A name that is only .poo keeps it as the name and gets .poo added.
        QTest::newRow("only the extension") << "/d/.poo"
                                            << "/d/.poo.poo"
                                            << "/d/.poo.bak"
                                            << "/d/.poo";
        // Only the last path part is looked at: a folder named x.poo changes nothing.
        QTest::newRow("folder named x.poo") << "/d/x.poo/site"
                                            << "/d/x.poo/site.poo"
                                            << "/d/x.poo/site.bak"
                                            << "/d/x.poo/site";
    }
    void saveNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, dataFile);
        QFETCH(QString, backupFile);
        QFETCH(QString, fileName);
        // All three names come from the chosen path alone; no file is touched.
        const SaveNames names = saveNamesFor(chosen);
        QCOMPARE(names.dataFile, dataFile);
        QCOMPARE(names.backupFile, backupFile);
        QCOMPARE(names.fileName, fileName);
    }
};

// Tests that go through the editor's commands and fake dialogs, as a user's save and open would.
class ReportFileEditor : public QObject
{
    Q_OBJECT
private slots:
    void saveWritesDataAndBackup_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("fileName");
        // files is sorted by name as entryList gives it, so upper-case POO comes before .bak.
        QTest::newRow("no extension") << "現場A" << QStringList{"現場A.bak", "現場A.poo"} << "現場A";
        QTest::newRow("poo") << "現場A.poo" << QStringList{"現場A.bak", "現場A.poo"} << "現場A";
        QTest::newRow("upper case POO") << "現場A.POO" << QStringList{"現場A.POO", "現場A.bak"} << "現場A";
        QTest::newRow("shampoo") << "shampoo" << QStringList{"shampoo.bak", "shampoo.poo"} << "shampoo";
    }
    void saveWritesDataAndBackup()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Editor e;
        writeSheet(e.commands, 1, QStringLiteral("2021/08/02"));
        e.dialogs.files << dir.filePath(chosen);
        QVERIFY(e.commands.storage().saveFile());
        QVERIFY(e.commands.storage().finishSaving());
        // Beside them only the lock of the open file.
        QCOMPARE(QDir(dir.path()).entryList({"*.poo", "*.bak"}, QDir::Files, QDir::Name), files);
        // Exactly one hidden lock file sits in the folder, named by lockPathFor for the data file.
        QCOMPARE(
            QDir(dir.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden),
            QStringList{QFileInfo(DataFileGuard::lockPathFor(saveNamesFor(dir.filePath(chosen)).dataFile)).fileName()});
        // files.at(1) is the data file in most rows and the backup in the POO row; either way data
        // and backup must hold the same bytes.
        const QByteArray data = bytesOf(dir.filePath(files.at(1)));
        QVERIFY(!data.isEmpty());
        QCOMPARE(bytesOf(dir.filePath(files.at(0))), data);
        // fileName is kept without its extension.
        QCOMPARE(e.site.fileName, dir.filePath(fileName));
        // A finished save clears the modified state.
        QVERIFY(!e.site.isModified());
        // Writing the sheet added a spare row to the 28.
        QVERIFY(data.startsWith("1\r\n29\r\n"));
        Site read;
        QVERIFY(readBytes(data, read));
        QCOMPARE(read.records.cell(1, kSiteNameColumn), QStringLiteral("〇〇新築工事"));
        // The last line ends in CR LF as well.
        QVERIFY(data.endsWith("\r\n"));
    }

    void saveThenOpen_data()
    {
        QTest::addColumn<bool>("keepOwnContents");
        QTest::newRow("content lists from the file") << true;
        QTest::newRow("content lists from the content list") << false;
    }
    void saveThenOpen()
    {
        QFETCH(bool, keepOwnContents);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Editor a;
        writeSheet(a.commands, 1, QStringLiteral("2021/08/01"));
        writeSheet(a.commands, 2, QStringLiteral("2021/08/02"));
        for (int i = 0; i < PickLists::Count; ++i)
            a.site.writable().pickLists.lists[i] = kPickLists[i];
        a.site.writable().printOptions = PrintOptions{true, true, false, false, true, false};
        a.site.writable().contentList.setCell(2, 1, QStringLiteral("型枠\"A\", 組立"));
        a.site.writable().contentList.setCell(2, 4, QStringLiteral("寸法確認"));
        a.site.writable().basic.inspector = QStringLiteral("高橋");
        a.site.writable().basic.company = QStringLiteral("株式会社 髙木組");
        a.site.writable().basic.title = QStringLiteral("作業指示書");
        a.site.writable().basic.subtitle = QStringLiteral("(安全)");
        a.site.writable().basic.defaultSiteAgent = QStringLiteral("高橋次郎");
        a.site.writable().basic.carryTradesForward = true;
        a.site.writable().basic.noAutoInspector = true;
        a.site.writable().basic.useSealImage = true;
        a.site.writable().basic.keepOwnContents = keepOwnContents;
        // Saved under 現場A, so the data file is 現場A.poo.
        a.dialogs.files << dir.filePath(QStringLiteral("現場A"));
        QVERIFY(a.commands.storage().saveFile());
        QVERIFY(a.commands.storage().finishSaving());
        // The empty site agent field took the default name.
        QCOMPARE(a.editor.field(kSiteAgentColumn), QStringLiteral("高橋次郎"));
        a.site.fileGuard.release();  // the first window closed the site

        Editor b;
        b.dialogs.files << dir.filePath(QStringLiteral("現場A.poo"));
        // The open dialog is answered with 現場A.poo.
        b.commands.storage().openFile();
        QCOMPARE(b.dialogs.shown.size(), 1);  // the open dialog, no message
        QCOMPARE(b.site.fileName, dir.filePath(QStringLiteral("現場A.poo")));
        QCOMPARE(b.site.records.sheetCount(), 2);
        // The last sheet, 2, is shown after opening.
        QCOMPARE(b.editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(b.editor.field(kInstructionDateColumn), QStringLiteral("2021/08/02"));
        // The comma and double quotes come back as typed.
        QCOMPARE(b.editor.field(workRowColumn(1, WorkField::Content1)), QStringLiteral("掘削, 床付け \"北側\""));
        QCOMPARE(b.site.records.rows(), a.site.records.rows());
        for (int r = 0; r < a.site.records.rows(); ++r) {
            for (int c = 0; c < kColumnCount; ++c) {
                const QString &cell = a.site.records.cell(r, c);
                // Sorting after the read empties the spare rows again.
                QCOMPARE(b.site.records.cell(r, c), r <= 2 ? blankIfEmpty(cell) : cell);
            }
        }
        // The trade list is rebuilt from the workers of the sheets.
        QCOMPARE(b.site.pickLists.lists[PickLists::Trade], QStringList{QStringLiteral("鳶工")});
        // loadedWorkers row 1 holds the trade and the responsible person of the written work row.
        QCOMPARE(b.site.loadedWorkers.cell(1, 1), QStringLiteral("鳶工"));
        QCOMPARE(b.site.loadedWorkers.cell(1, 2), QStringLiteral("佐藤"));
        // The other lists come from the file, except the content lists when keepOwnContents is
        // off.
        for (int i = PickLists::Responsible; i < PickLists::Count; ++i) {
            if (!keepOwnContents && (i == PickLists::Content1 || i == PickLists::Content2))
                continue;
            QCOMPARE(b.site.pickLists.lists[i], kPickLists[i]);
        }
        if (!keepOwnContents) {
            // With keepOwnContents off, both content lists are built from the second column of
            // content list rows 1 and 2.
            const QStringList contents{QStringLiteral("掘削範囲の墨出し作業"), QStringLiteral("型枠\"A\", 組立")};
            QCOMPARE(b.site.pickLists.lists[PickLists::Content1], contents);
            QCOMPARE(b.site.pickLists.lists[PickLists::Content2], contents);
        }
        // The seal use the file switches on hides the site agent's name, where the seal goes.
        const PrintOptions &o = b.site.printOptions;
        QCOMPARE(QList<bool>({o.hideConfirmation, o.hideInspection, o.hideSiteAgent, o.hideChiefEngineer,
                              o.hideSiteStaff, o.oldestAtBottom}),
                 QList<bool>({true, true, true, false, true, false}));
        // The content list reads as written, its empty cells as spaces.
        compareAsRead(a.site.contentList, b.site.contentList);
        const BasicSettings &s = b.site.basic;
        QCOMPARE(QStringList({s.inspector, s.company, s.title, s.subtitle, s.defaultSiteAgent}),
                 QStringList({"高橋", "株式会社 髙木組", "作業指示書", "(安全)", "高橋次郎"}));
        QCOMPARE(QList<bool>(
                     {s.carryTradesForward, s.noAutoSiteAgent, s.noAutoInspector, s.useSealImage, s.keepOwnContents}),
                 QList<bool>({true, false, true, true, keepOwnContents}));
        // The caption names the site of sheet one.
        QCOMPARE(b.commands.files().windowCaption(), QStringLiteral("newすいすい工事日報 【 〇〇新築工事 】"));
        // Opening leaves the site unmodified.
        QVERIFY(!b.site.isModified());
    }

    void saveFillsSiteAgent_data()
    {
        QTest::addColumn<bool>("noAutoSiteAgent");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // With the option off an empty site agent field is filled on save; with it on, or with a
        // name already there, the field stays as it was.
        QTest::newRow("empty, option off") << false << QString() << QStringLiteral("山田太郎");
        QTest::newRow("empty, option on") << true << QString() << QString();
        QTest::newRow("filled, option off") << false << QStringLiteral("佐藤") << QStringLiteral("佐藤");
    }
    void saveFillsSiteAgent()
    {
        QFETCH(bool, noAutoSiteAgent);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QTemporaryDir dir;
        Editor e;
        e.site.writable().basic.noAutoSiteAgent = noAutoSiteAgent;
        e.editor.setField(kSiteAgentColumn, before);
        writeSheet(e.commands, 1, QStringLiteral("2021/08/02"));
        e.dialogs.files << dir.filePath(QStringLiteral("a"));
        QVERIFY(e.commands.storage().saveFile() && e.commands.storage().finishSaving());
        QCOMPARE(e.editor.field(kSiteAgentColumn), after);
    }

    // Reading fills an empty site agent field with the default name just
    // read, unless the option stood on before the read.
    void readFillsSiteAgent_data()
    {
        QTest::addColumn<bool>("noAutoSiteAgent");
        QTest::addColumn<QString>("after");
        QTest::newRow("option off") << false << QStringLiteral("鈴木一郎");
        QTest::newRow("option on") << true << QString();
    }
    void readFillsSiteAgent()
    {
        QFETCH(bool, noAutoSiteAgent);
        QFETCH(QString, after);
        Editor e;
        // The option is on only before the read; the file sets its own value.
        e.site.writable().basic.noAutoSiteAgent = noAutoSiteAgent;
        e.site.fileName = dataFile(QStringLiteral("report_written.poo"));
        QVERIFY(e.commands.files().readDataFile());
        // Filled with 鈴木一郎, the default site agent the fixture was written with, only when the
        // option was off before the read.
        QCOMPARE(e.editor.field(kSiteAgentColumn), after);
        // The file's value, off, replaces the option.
        QCOMPARE(e.site.basic.noAutoSiteAgent, false);
        // Sheet 2, the last of the two, is shown.
        QCOMPARE(e.editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(e.commands.files().windowCaption(), QStringLiteral("newすいすい工事日報 【 〇〇新築工事 】"));
        // A clean file gives no message.
        QVERIFY(e.dialogs.shown.isEmpty());
        // The list is sorted by date after reading.
        QCOMPARE(e.site.records.cell(1, kInstructionDateColumn), QStringLiteral("2021/08/01"));
    }

    // Unreadable bytes inside cells become 〓 in their own cell: no column
    // moves, the user hears of it once, and a save keeps code page 932.
    void unreadableBytesStayInTheirCells()
    {
        Editor bad;
        bad.site.fileName = dataFile(QStringLiteral("report_badbytes.poo"));
        QVERIFY(bad.commands.files().readDataFile());
        // One notice names the first bad line, 4, and counts the one other line that had
        // unreadable bytes.
        QCOMPARE(
            bad.dialogs.shown,
            QStringList{QStringLiteral("情報:") + QDir::toNativeSeparators(bad.site.fileName)
                        + QStringLiteral(" の 4 行目に読み取れない文字があり、〓 に置き換えました。（ほかに 1 行）")});
        // The same site read from the clean fixture is the reference.
        Editor good;
        good.site.fileName = dataFile(QStringLiteral("report_written.poo"));
        QVERIFY(good.commands.files().readDataFile());
        // Sorted by date: the fixture's row 1 is list row 2.
        const QList<std::tuple<int, int, QString>> marked = {
            {2, kWeatherColumn, QStringLiteral("晴〓")}, {2, 13, QStringLiteral("配線〓〓工事")},
            {2, 14, QStringLiteral("型枠〓\"A\"")},      {2, 23, QStringLiteral("ａ〓〓ｂ")},
            {1, 13, QStringLiteral("墨出し〓")},
        };
        // No row appears or disappears.
        QCOMPARE(bad.site.records.rows(), good.site.records.rows());
        for (int r = 0; r < good.site.records.rows(); ++r) {
            for (int c = 0; c < kColumnCount; ++c) {
                QString expected = good.site.records.cell(r, c);
                // Five cells carry seven 〓 in all; every other cell must equal the clean read.
                for (const auto &[row, column, text] : marked) {
                    if (row == r && column == c)
                        expected = text;
                }
                QCOMPARE(bad.site.records.cell(r, c), expected);
            }
        }
        // The bad site saves in code page 932, with no UTF-8 mark.
        const QByteArray saved = savedBytes(bad.site);
        QVERIFY(!saved.startsWith("\xEF\xBB\xBF"));
        // The byte pair is counted over the whole saved file and must occur exactly seven times.
        QCOMPARE(saved.count("\x81\xAC"), 7);
    }

    // A file saved by an editor as UTF-8 without a mark is read as UTF-8,
    // said once, and saved back in code page 932.
    void utf8WithoutMarkIsRead()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("utf8.poo"));
        // Decodes the fixture and writes it back as UTF-8 without a mark.
        QVERIFY(writeBytes(path, decodeText(bytesOf(dataFile(QStringLiteral("report_written.poo")))).toUtf8()));
        Editor e;
        e.site.fileName = path;
        QVERIFY(e.commands.files().readDataFile());
        // One notice says the file was read as UTF-8.
        QCOMPARE(e.dialogs.shown,
                 QStringList{QStringLiteral("情報:") + QDir::toNativeSeparators(path)
                             + QStringLiteral(" を UTF-8 の文字として読み込みました。")});
        QCOMPARE(e.site.records.cell(1, kSiteNameColumn), QStringLiteral("〇〇新築工事"));
        Editor cp932;
        cp932.site.fileName = dataFile(QStringLiteral("report_written.poo"));
        QVERIFY(cp932.commands.files().readDataFile());
        // The save equals a save of the code page 932 read byte for byte, so it is written in code
        // page 932.
        QCOMPARE(savedBytes(e.site), savedBytes(cp932.site));
        QVERIFY(!savedBytes(e.site).startsWith("\xEF\xBB\xBF"));
    }

    // However long a line, the warning quotes its first 80 characters.
    void longLineIsQuotedShort_data()
    {
        QTest::addColumn<int>("line");  // 1-based
        QTest::newRow("first line") << 1;
        QTest::newRow("row count") << 2;
        QTest::newRow("pick list count") << 6;
    }
    void longLineIsQuotedShort()
    {
        QFETCH(int, line);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("long.poo"));
        // Split at LF only, so each piece but the last still ends in CR.
        QList<QByteArray> lines = bytesOf(dataFile(QStringLiteral("report_written.poo"))).split('\n');
        // 4 << 20 is 4194304 characters of x.
        const QByteArray longLine = QByteArray(4 << 20, 'x');
        // The CR is put back so the line ends stay CR LF.
        lines[line - 1] = longLine + '\r';
        QVERIFY(writeBytes(path, lines.join('\n')));
        Editor e;
        e.site.fileName = path;
        // The read fails at the long line with one warning.
        QVERIFY(!e.commands.files().readDataFile());
        QCOMPARE(e.dialogs.shown.size(), 1);
        const QString warning = e.dialogs.shown.first();
        // The warning quotes the first 80 characters in single quotes, followed by an ellipsis.
        QVERIFY2(warning.contains(QLatin1Char('\'') + QString(80, QLatin1Char('x')) + QStringLiteral("…'")),
                 qPrintable(warning));
        const QString firstLine = warning.section(QLatin1Char('\n'), 0, 0);
        // The warning's first line stays under the path length plus 160 characters.
        QVERIFY2(firstLine.size() < path.size() + 160, qPrintable(warning.left(300)));
        // The warning names the 1-based line number.
        QVERIFY(warning.contains(QStringLiteral(" の %1 行目").arg(line)));
    }

    // Dates written by hand: a four-digit year is kept in the stored form
    // so that the sheets sort by date; a shorter year is never taken for one.
    void handWrittenDates_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("stored form") << "2021/08/02"
                                     << "2021/08/02";
        // With a four-digit year, month and day are padded to two digits.
        QTest::newRow("one-digit month and day") << "2021/6/9"
                                                 << "2021/06/09";
        QTest::newRow("one-digit month") << "2021/6/19"
                                         << "2021/06/19";
        QTest::newRow("one-digit day") << "2021/11/9"
                                       << "2021/11/09";
        // A leading space is dropped.
        QTest::newRow("spaces around") << " 2021/6/9"
                                       << "2021/06/09";
        // A shorter year, or a date that is no day such as February 30, is kept as written.
        QTest::newRow("two-digit year") << "21/6/4"
                                        << "21/6/4";
        QTest::newRow("not a day") << "2021/2/30"
                                   << "2021/2/30";
        QTest::newRow("text") << "未定"
                              << "未定";
    }
    void handWrittenDates()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        // The file as UTF-8 with its mark, so that any written text fits.
        QByteArray bytes =
            "\xEF\xBB\xBF" + decodeText(bytesOf(dataFile(QStringLiteral("report_written.poo")))).toUtf8();
        // Both dates of sheet 1 are replaced by the written text.
        bytes.replace("1,2021/08/02,2021/08/02,", "1," + written.toUtf8() + ',' + written.toUtf8() + ',');
        // Sheet 2's dates become 2021/6/1, which must read as 2021/06/01.
        bytes.replace("2021/08/01", "2021/6/1");
        Site site;
        QVERIFY(readBytes(bytes, site));
        QCOMPARE(site.records.cell(1, kInstructionDateColumn), read);
        QCOMPARE(site.records.cell(1, kWorkDateColumn), read);
        // readBytes does not sort, so sheet 2 stays at row 2.
        QCOMPARE(site.records.cell(2, kWorkDateColumn), QStringLiteral("2021/06/01"));
    }

    // Opening such a file: the sheets come in date order, and a two-digit
    // year is refused with a message naming it.
    void handWrittenDatesSortAndRefuse()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes = bytesOf(dataFile(QStringLiteral("report_written.poo")));
        // As text 2021/8/12 would sort before 2021/8/9; once the read pads them, 08/09 comes
        // first.
        bytes.replace("2021/08/02", "2021/8/12");
        bytes.replace("2021/08/01", "2021/8/9");
        const QString path = dir.filePath(QStringLiteral("hand.poo"));
        QVERIFY(writeBytes(path, bytes));
        Editor e;
        e.site.fileName = path;
        QVERIFY(e.commands.files().readDataFile());
        QCOMPARE(e.site.records.cell(1, kWorkDateColumn), QStringLiteral("2021/08/09"));
        QCOMPARE(e.site.records.cell(2, kWorkDateColumn), QStringLiteral("2021/08/12"));

        // A two-digit year on sheet 1 makes the open refuse with a message naming it.
        bytes.replace("2021/8/12", "21/8/12");
        QVERIFY(writeBytes(path, bytes));
        Editor f;
        f.dialogs.files << path;
        f.commands.storage().openFile();
        QVERIFY2(f.dialogs.shown.join(QLatin1Char('\n')).contains(QStringLiteral("21/8/12")),
                 qPrintable(f.dialogs.shown.join(QLatin1Char('\n'))));
    }

    void captionNamesSheetOne_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        // The caption shows sheet one's site name, with empty brackets when it has none.
        QTest::newRow("site name") << QStringLiteral("report_written.poo")
                                   << QStringLiteral("newすいすい工事日報 【 〇〇新築工事 】");
        QTest::newRow("no site name") << QStringLiteral("report_shortrows.poo")
                                      << QStringLiteral("newすいすい工事日報 【  】");
    }
    void captionNamesSheetOne()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        Editor e;
        e.site.fileName = dataFile(file);
        QVERIFY(e.commands.files().readDataFile());
        QCOMPARE(e.commands.files().windowCaption(), caption);
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("saveProposal");
        QTest::addColumn<QString>("openProposal");
        const QString title = QStringLiteral("作 業 指 示 書");
        // A site without a file is proposed in the user's documents.
        const QString documents = Site::userDocumentsFolder() + QLatin1Char('/');
        // An open file is proposed under its own name.
        QTest::newRow("site name") << title << "〇〇新築工事"
                                   << "/data/現場A"
                                   << "保存:現場A|/data/"
                                   << "開く:〇〇新築工事|/data/";
        // Without a file, the save proposal is the title with the site name in 【】 in the documents
        // folder, and the open proposal is the site name.
        QTest::newRow("empty site name") << title << ""
                                         << ""
                                         << "保存:作 業 指 示 書【】|" + documents << "開く:|" + documents;
        // A blank site name proposes an empty name to open; the save proposal is still the file's
        // name, extension included.
        QTest::newRow("blank site name") << title << " "
                                         << "/data/現場A.poo"
                                         << "保存:現場A.poo|/data/"
                                         << "開く:|/data/";
        QTest::newRow("own title") << "日報"
                                   << "B棟"
                                   << ""
                                   << "保存:日報【B棟】|" + documents << "開く:B棟|" + documents;
        // A slash splits the proposal: only the part after it is kept as the name.
        QTest::newRow("slash keeps the name part") << title << "1/2期工事"
                                                   << ""
                                                   << "保存:2期工事】|" + documents << "開く:1/2期工事|" + documents;
    }
    void proposedNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, siteName);
        QFETCH(QString, fileName);
        QFETCH(QString, saveProposal);
        QFETCH(QString, openProposal);
        Editor e;
        e.site.writable().basic.title = title;
        e.site.fileName = fileName;
        writeSheet(e.commands, 1, QStringLiteral("2021/08/02"));
        e.editor.setField(kSiteNameColumn, siteName);
        // No path is queued in dialogs.files, so the save dialog is cancelled and saveFile returns
        // false.
        QVERIFY(!e.commands.storage().saveFile());  // cancelled
        // A cancelled save leaves the site agent as it was.
        QVERIFY(!e.site.basic.defaultSiteAgent.isEmpty());
        QCOMPARE(e.editor.field(kSiteAgentColumn), QString());
        // Marked saved, so the open below goes straight to its dialog without asking about
        // changes.
        e.site.markSaved();
        e.commands.storage().openFile();  // cancelled
        // Each dialog is recorded as its kind, the proposed name and, after |, the folder.
        QCOMPARE(e.dialogs.shown, QStringList({saveProposal, openProposal}));
        // Cancelled dialogs leave the file name as it was.
        QCOMPARE(e.site.fileName, fileName);
    }

    // Every way of leaving the site on screen asks first: 開く, 最近使ったファイル, 新規.
    void leavingTheSiteAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");  // Dialogs::SaveAnswer
        for (const char *command : {"open", "recent file", "new site"}) {
            QTest::addRow("%s, discard", command) << QString::fromLatin1(command) << int(Dialogs::SaveAnswer::Discard);
            QTest::addRow("%s, cancel", command) << QString::fromLatin1(command) << int(Dialogs::SaveAnswer::Cancel);
        }
    }
    void leavingTheSiteAsksAboutUnsavedChanges()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        // Discard lets the command go on; cancel keeps the site on screen.
        const bool left = answer == int(Dialogs::SaveAnswer::Discard);
        const QString file = dataFile(QStringLiteral("report_written.poo"));
        Editor e;
        writeSheet(e.commands, 1, QStringLiteral("2021/09/30"));
        writeSheet(e.commands, 2, QStringLiteral("2021/10/01"));
        QVERIFY(e.site.isModified());
        // Answers the save question.
        e.dialogs.saveAnswers << Dialogs::SaveAnswer(answer);
        if (command == QLatin1String("open")) {
            e.dialogs.files << file;
            e.commands.storage().openFile();
        } else if (command == QLatin1String("recent file")) {
            e.commands.storage().openNamedFile(file);
        } else {
            e.commands.storage().newSite();
        }
        QCOMPARE(e.dialogs.shown.value(0), QStringLiteral("変更内容を保存しますか？"));
        // Only 開く asks for a file after the question; nothing else is shown.
        QCOMPARE(e.dialogs.shown.size(), command == QLatin1String("open") && left ? 2 : 1);
        QCOMPARE(e.site.isModified(), !left);
        // Open and recent file take the fixture's path; a new site has none.
        QCOMPARE(e.site.fileName, left && command != QLatin1String("new site") ? file : QString());
        // Cancelled, the edited sheets stay as they were; left, none of them is there.
        QCOMPARE(e.site.records.sheetCount() == 2
                     && e.site.records.cell(2, kInstructionDateColumn) == QStringLiteral("2021/10/01"),
                 !left);
        // A new site has one empty sheet.
        if (command == QLatin1String("new site") && left) {
            QCOMPARE(e.site.records.sheetCount(), 1);
            QVERIFY(e.site.records.cell(1, kInstructionDateColumn).isEmpty());
        }
    }

    void unreadableFileKeepsUnsavedChanges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        // No file at all, or a first line that is not a number.
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("first line not a number") << QByteArray("x\r\n") << true;
    }
    void unreadableFileKeepsUnsavedChanges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.poo"));
        if (exists)
            QVERIFY(writeBytes(path, bytes));
        Editor e;
        writeSheet(e.commands, 1, QStringLiteral("2021/08/02"));
        writeSheet(e.commands, 2, QStringLiteral("2021/08/03"));
        // The changes are discarded, then the bad file is opened.
        e.dialogs.saveAnswers << Dialogs::SaveAnswer::Discard;
        e.dialogs.files << path;
        e.commands.storage().openFile();
        // The last message is the warning about the file.
        QVERIFY2(e.dialogs.shown.last().startsWith(QStringLiteral("警告:")), qPrintable(e.dialogs.shown.last()));
        // The sheets on screen are still those edited, and still unsaved.
        QCOMPARE(e.site.records.sheetCount(), 2);
        QCOMPARE(e.editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(e.site.records.cell(2, kInstructionDateColumn), QStringLiteral("2021/08/03"));
        QVERIFY(e.site.isModified());
    }

    void confirmUnsavedChanges_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // Dialogs::SaveAnswer
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("saved");
        const QString question = QStringLiteral("変更内容を保存しますか？");
        const QString dialog = QStringLiteral("保存:作 業 指 示 書【〇〇新築工事】|");
        const int save = int(Dialogs::SaveAnswer::Save);
        const int discard = int(Dialogs::SaveAnswer::Discard);
        const int cancel = int(Dialogs::SaveAnswer::Cancel);
        // Unmodified: nothing is asked and nothing is saved.
        QTest::newRow("unmodified") << false << save << true << true << QStringList() << false;
        QTest::newRow("discard") << true << discard << true << true << QStringList{question} << false;
        QTest::newRow("cancel") << true << cancel << true << false << QStringList{question} << false;
        QTest::newRow("save") << true << save << true << true << QStringList{question, dialog} << true;
        // The save dialog gets an empty path, so the save is cancelled and closing stops.
        QTest::newRow("save, dialog cancelled")
            << true << save << false << false << QStringList{question, dialog} << false;
    }
    void confirmUnsavedChanges()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, closes);
        QFETCH(QStringList, shown);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        Editor e;
        writeSheet(e.commands, 1, QStringLiteral("2021/08/02"));
        if (!modified)
            e.site.markSaved();
        e.dialogs.saveAnswers << Dialogs::SaveAnswer(answer);
        // An empty path cancels the save dialog.
        e.dialogs.files << (chooseFile ? dir.filePath(QStringLiteral("現場A")) : QString());
        QCOMPARE(e.commands.storage().confirmUnsavedChanges(), closes);
        QCOMPARE(e.dialogs.shown.size(), shown.size());
        // Messages are matched by their start, since the save dialog also carries the folder.
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(e.dialogs.shown.at(i).startsWith(shown.at(i)), qPrintable(e.dialogs.shown.at(i)));
        // A data file exists only when the save ran.
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("現場A.poo"))), saved);
        QCOMPARE(e.site.isModified(), modified && !saved);
    }

    // A save that cannot write warns and leaves earlier files as they were.
    void saveFailure_data()
    {
        QTest::addColumn<QString>("chosen");
        // A path under the file old.poo, a folder that does not exist, and a data file whose name
        // a folder already holds.
        QTest::newRow("parent is a file") << QStringLiteral("old.poo/現場B");
        QTest::newRow("missing folder") << QStringLiteral("なし/現場B");
        QTest::newRow("data file is a folder") << QStringLiteral("現場C");
    }
    void saveFailure()
    {
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Editor e;
        writeSheet(e.commands, 1, QStringLiteral("2021/08/02"));
        const QString oldData = dir.filePath(QStringLiteral("old.poo"));
        const QString oldBackup = dir.filePath(QStringLiteral("現場C.bak"));
        // Earlier files that a failed save must leave alone.
        QVERIFY(writeBytes(oldData, "1\r\n"));
        QVERIFY(writeBytes(oldBackup, "前\r\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("現場C.poo")));
        QVERIFY(e.site.isModified());

        e.dialogs.files << dir.filePath(chosen);
        // Answers yes if the save asks whether to replace what is there.
        e.dialogs.answers << true;  // replace what is there
        // The dialog is accepted, so saveFile succeeds; the writing fails in finishSaving.
        QVERIFY(e.commands.storage().saveFile());
        QVERIFY(!e.commands.storage().finishSaving());
        const QString warning = e.dialogs.shown.last();
        QVERIFY2(warning.startsWith(QStringLiteral("警告:")), qPrintable(warning));
        QVERIFY2(warning.contains(saveNamesFor(dir.filePath(chosen)).dataFile), qPrintable(warning));
        QCOMPARE(bytesOf(oldData), QByteArray("1\r\n"));
        QCOMPARE(bytesOf(oldBackup), QByteArray("前\r\n"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("現場C.poo"))).isDir());
        // No new file is left behind, only the two earlier ones.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"old.poo", "現場C.bak"}));
        QVERIFY(e.site.isModified());
    }

    // A NUL byte inside a cell is an unreadable character: 〓 in its cell,
    // the notice names the line, every other cell of the row is kept.
    void nulInACellKeepsTheRow()
    {
        QTemporaryDir dir;
        QByteArray bytes = bytesOf(dataFile(QStringLiteral("report_written.poo")));
        // The weather text as code page bytes, to find sheet 1's weather field in the fixture.
        const QByteArray weather = QStringEncoder("Shift_JIS").encode(QStringLiteral("晴れ"));
        const qsizetype at = bytes.indexOf(weather);
        QVERIFY(at > 0);
        // Inserted after the first two bytes, which hold 晴, so the NUL sits between 晴 and れ.
        bytes.insert(at + 2, QByteArray(1, '\0'));
        const QString path = dir.filePath(QStringLiteral("nul.poo"));
        QVERIFY(writeBytes(path, bytes));
        // The 1-based line of the field: the LF bytes before it, plus one.
        const int line = int(bytes.left(at).count('\n')) + 1;

        Editor b;
        b.site.fileName = path;
        QVERIFY(b.commands.files().readDataFile());
        // The sheet of 2021/08/02 is the second after sorting.
        const RecordList &list = b.site.records;
        // The NUL becomes 〓 in place, and the cells around it keep their columns.
        QCOMPARE(list.cell(2, kWeatherColumn), QStringLiteral("晴〓れ"));
        QCOMPARE(list.cell(2, kSiteNameColumn), QStringLiteral("〇〇新築工事"));
        QCOMPARE(list.cell(2, workRowColumn(1, WorkField::Trade)), QStringLiteral("鳶工"));
        QCOMPARE(list.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("掘削, 床付け"));
        QVERIFY2(b.dialogs.shown.join(u'|').contains(
                     QStringLiteral("の %1 行目に読み取れない文字があり、〓 に置き換えました。").arg(line)),
                 qPrintable(b.dialogs.shown.join(u'|')));
    }

    // A named pipe as data file is refused at once, never waited on; the site stays.
    void pipeAsDataFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pipe.poo"));
        // mkfifo makes a named pipe with owner read and write; opening it for reading would block
        // until a writer came.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Editor b;
        const int rowsBefore = b.site.records.rows();
        b.site.fileName = path;
        // readDataFile must return false rather than block on the pipe, and the list keeps its
        // rows.
        QVERIFY(!b.commands.files().readDataFile());
        QCOMPARE(b.site.records.rows(), rowsBefore);
        // The message says the file is not a regular file.
        QVERIFY2(b.dialogs.shown.join(u'|').contains(
                     QStringLiteral("は通常のファイルではない（名前付きパイプやデバイス）ため読めません。")),
                 qPrintable(b.dialogs.shown.join(u'|')));
    }
};

NIPPO_TEST(ReportFiles)
NIPPO_TEST(ReportFileEditor)
#include "test_reportfile.moc"
