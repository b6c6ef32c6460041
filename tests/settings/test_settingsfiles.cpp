/*
 * Tests the two settings files: their exact bytes on a first save, how empty and quoted cells come
 * back, how damaged or missing files are handled, how save failures are reported, and how two
 * windows saving one after the other merge field by field. They also test how the loaded-worker
 * list and the pick lists are built from sheet rows and master lists, and which folders settings
 * are read from and written to. Most tests save through an Editor fixture with its own temporary
 * folder, then change the files with linesOf and writeTextLines. A fresh Site or Editor pointed at
 * the same folder then loads them and the results are compared.
 */
#include "common/textfile.h"
#include "document/settingfields.h"
#include "document/settingsfiles.h"
#include "rules/workerimport.h"
#include "document/recordlayout.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/siterows.h"
#include "support/files.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

QString commas(int count)
{
    // count commas give count + 1 empty cells; for example commas(29) is a content row of 30
    // cells.
    return QString(count, QLatin1Char(','));
}

// `count` cells of one space, as a row line.
QString spaces(int count)
{
    // For example spaces(2) is `" "," "`, two cells each holding one space in quotes.
    return QStringList(count, QStringLiteral("\" \"")).join(QLatin1Char(','));
}

// Fixture whose settings folder is its own temporary folder, removed with the fixture; the two
// helpers give the full paths of the content and worker files inside it.
struct Editor : SheetFixture {
    QTemporaryDir dir;

    Editor() { site.settingsFolder = dir.path(); }
    QString contentFile() const { return dir.filePath(SettingsFiles::contentFileName()); }
    QString workerFile() const { return dir.filePath(SettingsFiles::workerFileName()); }
    // Puts `text` in place of line `index` of the saved content file.
    bool replaceContentLine(int index, const QString &text) const
    {
        // index must be within the file's lines; the whole file is rewritten with only that line
        // replaced.
        QStringList lines = linesOf(contentFile());
        lines[index] = text;
        return writeTextLines(contentFile(), lines);
    }
};

// Settings that differ from every default.
void fillSettings(Site &site)
{
    // Row 1's number cell, row 2's second cell with quotes and a comma (to test quoting on save),
    // a later cell of row 2, and the first two worker rows are all set. Basic and seal fields are
    // set directly through writable(), bypassing the command layer.
    site.writable().contentList.setCell(1, 0, QStringLiteral("1"));
    site.writable().contentList.setCell(2, 1, QStringLiteral("型枠\"A\", 組立"));
    site.writable().contentList.setCell(2, 4, QStringLiteral("寸法確認"));
    site.writable().basicWorkers.setCell(1, 1, QStringLiteral("鳶工"));
    site.writable().basicWorkers.setCell(1, 2, QStringLiteral("佐藤"));
    site.writable().basicWorkers.setCell(2, 1, QStringLiteral("電工"));
    site.writable().basic.inspector = QStringLiteral("高橋");
    site.writable().basic.company = QStringLiteral("株式会社 髙木組");
    site.writable().basic.title = QStringLiteral("作業指示書");
    site.writable().basic.subtitle = QStringLiteral("(安全)");
    site.writable().basic.defaultSiteAgent = QStringLiteral("高橋次郎");
    site.writable().basic.carryTradesForward = true;
    site.writable().basic.noAutoInspector = true;
    site.writable().basic.keepOwnContents = true;
    site.writable().basic.spareText = QStringLiteral("予備");
    site.writable().seal.name = QStringLiteral("高橋");
    site.writable().seal.size = QStringLiteral("18");
    site.writable().seal.circleWidth = QStringLiteral("2");
}

}  // namespace

class SettingsFileTests : public QObject
{
    Q_OBJECT
private slots:
    // Saving right after a start-up without settings files.
    void defaultsAtStartUp()
    {
        // With no files present, loadSettings loads nothing, so the site agent field stays empty.
        // The save then writes the defaults without a warning, tells the user the folder once, and
        // puts the default site agent name in the field.
        Editor e;
        e.commands.files().loadSettings();
        QCOMPARE(e.editor.field(kSiteAgentColumn), QString());  // nothing was loaded
        QVERIFY(e.commands.files().saveSettings());
        QVERIFY(e.dialogs.shown.isEmpty());
        QCOMPARE(e.dialogs.told, QStringList{QStringLiteral("設定を %1 に保存しました。").arg(e.dir.path())});
        QCOMPARE(e.editor.field(kSiteAgentColumn), QStringLiteral("山田太郎"));

        // Expected content file: the row count 101, then 101 row lines of 30 cells each (header,
        // one default entry, and rows 2 to 100 all empty as 29 commas), then 19 lines of basic and
        // seal settings, which makes 121 lines.
        QStringList content{QStringLiteral("101"), QStringLiteral("No.,\"作 業 内 容\"") + commas(28),
                            QStringLiteral(",掘削範囲の墨出し作業") + commas(28)};
        for (int r = 2; r < 101; ++r)
            content << commas(29);
        content << QStringLiteral("山田") << QStringLiteral("〇〇電気株式会社") << QStringLiteral("0")
                << QStringLiteral("作 業 指 示 書") << QStringLiteral("（安全衛生日誌）") << QStringLiteral("山田太郎")
                << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0")
                << QStringLiteral("Label10 ※今は使っていない") << QString() << QStringLiteral("山田")
                << QStringLiteral("16") << QStringLiteral("19") << QStringLiteral("6") << QStringLiteral("11")
                << QStringLiteral("26") << QStringLiteral("0");
        QCOMPARE(content.size(), 101 + 20);
        const QByteArray contentBytes = bytesOf(e.contentFile());
        QCOMPARE(contentBytes, encodeLines(content));
        // No byte-order mark is written, and each of the 121 lines ends in CRLF, the last one too.
        QVERIFY(!contentBytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(contentBytes.endsWith("0\r\n"));
        QCOMPARE(contentBytes.count("\r\n"), 121);

        // Worker file: the count 501, a header of five cells whose last is empty, then 500 empty
        // rows of four commas, 502 lines in all.
        QStringList workers{QStringLiteral("501"), QStringLiteral("No.,職種(社名),作業責任者,確認者,")};
        for (int r = 1; r < 501; ++r)
            workers << commas(4);
        QCOMPARE(bytesOf(e.workerFile()), encodeLines(workers));
    }

    // After a load every empty item is saved as a quoted space, and from then
    // on the files stay the same.
    void loadAndSaveQuoteEmptyItems()
    {
        // A first save writes empty cells as nothing. Loading that file and saving again writes
        // every empty row cell as a quoted space, while the reserved line at index 113 stays
        // empty.
        Editor e;
        QVERIFY(e.commands.files().saveSettings());
        Editor second;
        second.site.settingsFolder = e.dir.path();
        second.commands.files().loadSettings();
        QVERIFY(second.commands.files().saveSettings());
        const QStringList content = linesOf(e.contentFile());
        QCOMPARE(content.size(), 121);
        // Header row: 30 cells, the number title, the quoted content title, and 28 quoted spaces.
        QCOMPARE(content.at(1), QStringLiteral("No.,\"作 業 内 容\",") + spaces(28));
        // The default entry's number cell was empty, so it now starts with a quoted space.
        QCOMPARE(content.at(2), QStringLiteral("\" \",掘削範囲の墨出し作業,") + spaces(28));
        QCOMPARE(content.at(3), spaces(30));
        QCOMPARE(content.at(101), spaces(30));
        QCOMPARE(content.at(102), QStringLiteral("山田"));
        QCOMPARE(content.at(113), QString());
        const QStringList workers = linesOf(e.workerFile());
        QCOMPARE(workers.size(), 502);
        QCOMPARE(workers.at(1), QStringLiteral("No.,職種(社名),作業責任者,確認者,\" \""));
        QCOMPARE(workers.at(2), spaces(5));
        QCOMPARE(workers.at(501), spaces(5));

        // A third load and save must give the same bytes, so the files reach a fixed form after
        // one round.
        const QByteArray contentBytes = bytesOf(e.contentFile());
        const QByteArray workerBytes = bytesOf(e.workerFile());
        Editor third;
        third.site.settingsFolder = e.dir.path();
        third.commands.files().loadSettings();
        QVERIFY(third.commands.files().saveSettings());
        QCOMPARE(bytesOf(e.contentFile()), contentBytes);
        QCOMPARE(bytesOf(e.workerFile()), workerBytes);
    }

    // Each text is written into one cell and read back. An empty cell comes back as one space,
    // matching the quoted-space rule; every other text comes back unchanged.
    void cellsSurvive_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("read");
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("a,b");
        QTest::newRow("double quote") << QStringLiteral("型枠\"A\"") << QStringLiteral("型枠\"A\"");
        QTest::newRow("space") << QStringLiteral(" ") << QStringLiteral(" ");
        QTest::newRow("inner space") << QStringLiteral("掘削 床付け") << QStringLiteral("掘削 床付け");
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << QStringLiteral("\u3000");
        QTest::newRow("empty") << QString() << QStringLiteral(" ");
        QTest::newRow("outside code page 932") << QStringLiteral("𠮷野") << QStringLiteral("𠮷野");
    }
    // The first save goes through the command layer, and the load through SettingsFiles directly
    // into a bare Site, so no sheet editor is involved in reading.
    void cellsSurvive()
    {
        QFETCH(QString, cell);
        QFETCH(QString, read);
        Editor e;
        e.site.writable().contentList.setCell(5, 1, cell);
        e.site.writable().basicWorkers.setCell(7, 3, cell);
        QVERIFY(e.commands.files().saveSettings());
        Site loaded;
        loaded.settingsFolder = e.dir.path();
        SettingsFiles files;
        QVERIFY(files.load(loaded));
        QCOMPARE(loaded.contentList.cell(5, 1), read);
        QCOMPARE(loaded.basicWorkers.cell(7, 3), read);
    }

    // An unquoted text with a space, as an editor may leave it, is two items.
    void unquotedSpaceSplits()
    {
        Editor e;
        QVERIFY(e.commands.files().saveSettings());
        QVERIFY(e.replaceContentLine(2, QStringLiteral("1,掘削 床付け,,,指示1")));
        Site loaded;
        loaded.settingsFolder = e.dir.path();
        QVERIFY(SettingsFiles().load(loaded));
        QCOMPARE(loaded.contentList.row(1).mid(0, 6), QList<QString>({"1", "掘削", "床付け", " ", " ", "指示1"}));
    }

    // A row count beyond the end of the file: the rows read stay, nothing
    // after them is loaded.
    void rowCountTooLarge()
    {
        // The count 200 is larger than the rows in the file, so the 101 real rows and the 19
        // settings lines after them are all read as rows. That gives 120 rows: row 101 holds the
        // inspector line and row 119 the last line, the circle width set by fillSettings.
        Editor e;
        fillSettings(e.site);
        QVERIFY(e.commands.files().saveSettings());
        QVERIFY(e.replaceContentLine(0, QStringLiteral("200")));

        Site loaded;
        loaded.settingsFolder = e.dir.path();
        // Marker values set before loading show what a failed content load leaves alone: basic
        // settings, seal, and pick lists.
        loaded.writable().basic.inspector = QStringLiteral("前");
        loaded.writable().basic.keepOwnContents = false;
        loaded.writable().seal.name = QStringLiteral("前");
        loaded.writable().pickLists.lists[PickLists::Trade] = QStringList{QStringLiteral("前")};
        loaded.writable().pickLists.lists[PickLists::Content1] = QStringList{QStringLiteral("前")};
        SettingsFiles files;
        // load returns false; its error text names the content file, and defaultSiteAgentRead()
        // reports that no site agent name was taken.
        QVERIFY(!files.load(loaded));
        QVERIFY(files.errorString().contains(SettingsFiles::contentFileName()));
        QVERIFY(!files.defaultSiteAgentRead());
        QCOMPARE(loaded.contentList.rows(), 120);
        QCOMPARE(loaded.contentList.cell(2, 1), QStringLiteral("型枠\"A\", 組立"));
        QCOMPARE(loaded.contentList.cell(101, 0), QStringLiteral("高橋"));
        QCOMPARE(loaded.contentList.cell(119, 0), QStringLiteral("2"));
        QCOMPARE(loaded.basic.inspector, QStringLiteral("前"));
        QCOMPARE(loaded.basic.keepOwnContents, false);
        QCOMPARE(loaded.seal.name, QStringLiteral("前"));
        // The worker file is read all the same, so that the next save keeps it.
        QCOMPARE(loaded.basicWorkers.cell(1, 1), QStringLiteral("鳶工"));
        QCOMPARE(loaded.pickLists.lists[PickLists::Trade], QStringList{QStringLiteral("前")});
        QCOMPARE(loaded.pickLists.lists[PickLists::Content1], QStringList{QStringLiteral("前")});
    }

    // Too few rows (a hand-edited or damaged file): the list still has a
    // header and one entry, which the settings form reads at start-up.
    void contentListKeepsTwoRows_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("none") << QStringLiteral("0");
        QTest::newRow("header only") << QStringLiteral("1");
    }
    // The saved file is cut down to count rows. The count line and the first count row lines are
    // kept, then everything after the original rows is joined on. With count "1": "1", the header,
    // then the settings lines from index 102 on.
    void contentListKeepsTwoRows()
    {
        QFETCH(QString, count);
        Editor e;
        fillSettings(e.site);
        QVERIFY(e.commands.files().saveSettings());
        QStringList lines = linesOf(e.contentFile());
        const int rows = lines.first().toInt();
        lines = QStringList{count} + lines.mid(1, count.toInt()) + lines.mid(1 + rows);
        QVERIFY(writeTextLines(e.contentFile(), lines));
        Site loaded;
        loaded.settingsFolder = e.dir.path();
        QVERIFY(SettingsFiles().load(loaded));
        // Whether no rows or only the header remain, the list loads with two rows, and the
        // settings lines after the rows are still read at their places.
        QCOMPARE(loaded.contentList.rows(), 2);
        QCOMPARE(loaded.basic.inspector, QStringLiteral("高橋"));
    }

    // Seal use switched on by the file hides the site agent's name; a file
    // that finds it already on leaves the option as it is.
    void sealUseHidesTheSiteAgent_data()
    {
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<bool>("hiddenBefore");
        QTest::addColumn<bool>("hiddenAfter");
        QTest::newRow("switched on") << false << false << true;
        QTest::newRow("already on") << true << false << false;
    }
    // The file holds seal use on. hideSiteAgent is set on load only when the loaded site had seal
    // use off; with it already on, hideSiteAgent keeps its value.
    void sealUseHidesTheSiteAgent()
    {
        QFETCH(bool, wasOn);
        QFETCH(bool, hiddenBefore);
        QFETCH(bool, hiddenAfter);
        Editor e;
        fillSettings(e.site);
        e.site.writable().basic.useSealImage = true;
        QVERIFY(e.commands.files().saveSettings());
        Site loaded;
        loaded.settingsFolder = e.dir.path();
        loaded.writable().basic.useSealImage = wasOn;
        loaded.writable().printOptions.hideSiteAgent = hiddenBefore;
        QVERIFY(SettingsFiles().load(loaded));
        QVERIFY(loaded.basic.useSealImage);
        QCOMPARE(loaded.printOptions.hideSiteAgent, hiddenAfter);
    }

    void reservedLineIgnored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("text") << QStringLiteral("何でも");
        QTest::newRow("row-like") << QStringLiteral("\"a, b\",1,0");
        QTest::newRow("number") << QStringLiteral("1");
    }
    // Index 101 + 12 is the reserved line, which a first save leaves empty. Any text written
    // there, even one that looks like a row or a number, must change nothing that is loaded.
    void reservedLineIgnored()
    {
        QFETCH(QString, text);
        Editor e;
        fillSettings(e.site);
        QVERIFY(e.commands.files().saveSettings());
        const QStringList reference = linesOf(e.contentFile());
        QCOMPARE(reference.at(101 + 12), QString());
        QVERIFY(e.replaceContentLine(101 + 12, text));
        Site loaded;
        loaded.settingsFolder = e.dir.path();
        QVERIFY(SettingsFiles().load(loaded));
        // What was loaded saves to the same lines as before the edit, but for
        // the empty cells that now hold a space.
        Site expected;
        expected.settingsFolder = e.dir.path();
        // The unedited lines are put back and loaded into a second site, so both sides of the
        // compare come from a load and both hold spaces in their empty cells.
        QVERIFY(writeTextLines(e.contentFile(), reference));
        QVERIFY(SettingsFiles().load(expected));
        QCOMPARE(SettingsFiles::buildContentLines(loaded), SettingsFiles::buildContentLines(expected));
        // Fields after the reserved line still read correctly, so the line is skipped without
        // shifting the ones after it.
        QCOMPARE(loaded.basic.spareText, QStringLiteral("予備"));
        QCOMPARE(loaded.seal.name, QStringLiteral("高橋"));
        QCOMPARE(loaded.seal.size, QStringLiteral("18"));
        QCOMPARE(loaded.seal.circleWidth, QStringLiteral("2"));
    }

    void missingFiles_data()
    {
        QTest::addColumn<bool>("contentFile");
        QTest::addColumn<bool>("workerFile");
        QTest::newRow("no setutei.inn") << false << true;
        QTest::newRow("no setutei2.inn") << true << false;
        QTest::newRow("neither") << false << false;
        QTest::newRow("both") << true << true;
    }
    // Each row removes none, one, or both files after a full save. A following loadSettings must
    // show no dialog in any case.
    void missingFiles()
    {
        QFETCH(bool, contentFile);
        QFETCH(bool, workerFile);
        Editor e;
        fillSettings(e.site);
        QVERIFY(e.commands.files().saveSettings());
        if (!contentFile)
            QVERIFY(QFile::remove(e.contentFile()));
        if (!workerFile)
            QVERIFY(QFile::remove(e.workerFile()));

        Editor l;
        l.site.settingsFolder = e.dir.path();
        // Marker pick lists show when loading leaves the pick lists as they were.
        l.site.writable().pickLists.lists[PickLists::Trade] = QStringList{QStringLiteral("前")};
        l.site.writable().pickLists.lists[PickLists::Content1] = QStringList{QStringLiteral("前")};
        l.commands.files().loadSettings();
        QVERIFY(l.dialogs.shown.isEmpty());
        // Without the content file the inspector and seal size keep their defaults, the default
        // content entry is there, and its number cell stays empty.
        QCOMPARE(l.site.basic.inspector, contentFile ? QStringLiteral("高橋") : QStringLiteral("山田"));
        QCOMPARE(l.site.seal.size, contentFile ? QStringLiteral("18") : QStringLiteral("16"));
        QCOMPARE(l.site.contentList.cell(1, 1), QStringLiteral("掘削範囲の墨出し作業"));
        QCOMPARE(l.site.contentList.cell(1, 0), contentFile ? QStringLiteral("1") : QString());
        // The site agent field takes the default name once setutei.inn was read.
        QCOMPARE(l.editor.field(kSiteAgentColumn), contentFile ? QStringLiteral("高橋次郎") : QString());
        // Pick lists are rebuilt only when both files were read; otherwise the markers stay and
        // Content2 keeps its default.
        const bool both = contentFile && workerFile;
        // The worker list always has kWorkerListRows rows and its header, whether or not its file
        // was read.
        QCOMPARE(l.site.basicWorkers.rows(), kWorkerListRows);
        // The workers are read whenever their file is there, so that the next
        // save does not empty it.
        QCOMPARE(l.site.basicWorkers.cell(1, 1), workerFile ? QStringLiteral("鳶工") : QString());
        QCOMPARE(l.site.basicWorkers.cell(0, 1), QStringLiteral("職種(社名)"));
        QCOMPARE(l.site.pickLists.lists[PickLists::Trade],
                 both ? QStringList({"鳶工", "電工"}) : QStringList{QStringLiteral("前")});
        QCOMPARE(l.site.pickLists.lists[PickLists::Content1],
                 both ? QStringList({"掘削範囲の墨出し作業", "型枠\"A\", 組立"}) : QStringList{QStringLiteral("前")});
        QCOMPARE(l.site.pickLists.lists[PickLists::Content2],
                 both ? l.site.pickLists.lists[PickLists::Content1] : PickLists().lists[PickLists::Content2]);
    }

    // Loading fills an empty site agent field whatever the option says.
    void loadFillsSiteAgent_data()
    {
        QTest::addColumn<bool>("noAutoSiteAgent");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("option off") << false << QString() << QStringLiteral("高橋次郎");
        QTest::newRow("option on") << true << QString() << QStringLiteral("高橋次郎");
        QTest::newRow("field filled") << false << QStringLiteral("佐藤") << QStringLiteral("佐藤");
    }
    // The first window's site agent field is filled before saving so that its own value does not
    // matter. The second window starts with before in the field. An empty field takes the saved
    // default name whichever way noAutoSiteAgent is set, and a filled field is kept.
    void loadFillsSiteAgent()
    {
        QFETCH(bool, noAutoSiteAgent);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Editor e;
        fillSettings(e.site);
        e.site.writable().basic.noAutoSiteAgent = noAutoSiteAgent;
        e.editor.setField(kSiteAgentColumn, QStringLiteral("x"));
        QVERIFY(e.commands.files().saveSettings());
        Editor l;
        l.site.settingsFolder = e.dir.path();
        l.editor.setField(kSiteAgentColumn, before);
        l.commands.files().loadSettings();
        QCOMPARE(l.editor.field(kSiteAgentColumn), after);
        QCOMPARE(l.site.basic.noAutoSiteAgent, noAutoSiteAgent);
    }

    void saveFailure_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("contentWritten");
        QTest::newRow("folder is a file") << QStringLiteral("file") << QString() << false;
        QTest::newRow("missing folder") << QStringLiteral("missing") << QString() << false;
        QTest::newRow("setutei.inn is a folder") << QString() << QStringLiteral("setutei.inn") << false;
        QTest::newRow("setutei2.inn is a folder") << QString() << QStringLiteral("setutei2.inn") << true;
    }
    // A plain file named "file" is made in the folder. The settings folder then points at that
    // file, at a missing folder, or at the folder where a directory blocks one target name.
    // saveSettings fails with one warning dialog that names the file that failed.
    void saveFailure()
    {
        QFETCH(QString, folder);
        QFETCH(QString, blocked);
        QFETCH(bool, contentWritten);
        Editor e;
        QFile file(e.dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (!blocked.isEmpty())
            QVERIFY(QDir(e.dir.path()).mkdir(blocked));
        e.site.settingsFolder = folder.isEmpty() ? e.dir.path() : e.dir.filePath(folder);
        QSignalSpy saved(&e.commands.files(), &FileOperations::settingsSaved);
        QVERIFY(!e.commands.files().saveSettings());
        QCOMPARE(e.dialogs.shown.size(), 1);
        QVERIFY2(e.dialogs.shown.first().startsWith(QStringLiteral("警告:")), qPrintable(e.dialogs.shown.first()));
        // The content file is written first, so only with the worker name blocked is the content
        // file on disk and settingsSaved emitted once, although saveSettings still returns false.
        const QString failed = contentWritten ? SettingsFiles::workerFileName() : SettingsFiles::contentFileName();
        QVERIFY2(e.dialogs.shown.first().contains(failed), qPrintable(e.dialogs.shown.first()));
        QCOMPARE(saved.count(), contentWritten ? 1 : 0);
        QCOMPARE(QFileInfo(e.contentFile()).isFile(), contentWritten);
        QVERIFY(!QFileInfo(e.workerFile()).isFile());
    }

    // Two windows save the settings files one after the other, each field of
    // the basic settings and the seal changed in the first only, the second
    // only, or both: a field one window changed is kept, the same field
    // changed in both keeps the later save's and the notice names it.
    void twoWindowsMergeEachField()
    {
        // Each setting field is run three times, changed in the first window, the second, or both.
        // Both windows load the same saved defaults, change, and save in order: first, then
        // second. A third window then reads the merged result.
        QStringList notHeldByTheFiles;
        for (const SettingField &field : settingFields()) {
            const auto changed = [&field](const Site &site, const QString &text) {
                const QString now = field.valueIn(site.basic, site.seal);
                // For a flag field, the changed value is the opposite of what is loaded ("1"
                // becomes "0" and any other value becomes "1"). A text field takes the given text,
                // so the two windows differ unless the field is a flag.
                return field.flag ? (now == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1")) : text;
            };
            const auto change = [&field](Site &site, const QString &value) {
                Site::Writable settings = site.writable();
                field.setIn(settings.basic, settings.seal, value);
            };
            for (const QString &who : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("both")}) {
                Editor first;
                QVERIFY(first.commands.files().saveSettings());
                Editor second;
                second.site.settingsFolder = first.dir.path();
                first.commands.files().loadSettings();
                second.commands.files().loadSettings();
                const QString firstValue = changed(first.site, QStringLiteral("一つ目の値"));
                const QString secondValue = changed(second.site, QStringLiteral("二つ目の値"));
                if (who != QLatin1String("second"))
                    change(first.site, firstValue);
                if (who != QLatin1String("first"))
                    change(second.site, secondValue);
                QVERIFY(first.commands.files().saveSettings());
                // Cleared so the notice comes only from the second window's save, which is the one
                // that merges.
                second.dialogs.shown.clear();
                QVERIFY(second.commands.files().saveSettings());
                Editor reader;
                reader.site.settingsFolder = first.dir.path();
                reader.commands.files().loadSettings();
                const QString kept = field.valueIn(reader.site.basic, reader.site.seal);
                const QString expected = who == QLatin1String("first") ? firstValue : secondValue;
                // A field the files do not hold is no matter of the merge.
                if (who == QLatin1String("first") && kept != expected) {
                    notHeldByTheFiles << field.caption;
                    break;
                }
                QVERIFY2(kept == expected, qPrintable(field.caption + QLatin1Char(' ') + who));
                const QString notice = second.dialogs.shown.join(QLatin1Char('|'));
                const bool named = notice.contains(QStringLiteral("両方のウィンドウで変更された設定"))
                    && notice.contains(field.caption);
                // An option both turned the same way is no conflict.
                QCOMPARE(named, who == QLatin1String("both") && firstValue != secondValue);
                // When only the first window changed the field, the second window's save reports
                // that it took that field in.
                QCOMPARE(notice.contains(QStringLiteral("取り込んだ設定: ") + field.caption),
                         who == QLatin1String("first"));
            }
        }
        QCOMPARE(notHeldByTheFiles, QStringList{QStringLiteral("印鑑のフォント")});
    }
};

namespace {

// One filled work row: its sheet number, work row number, and the three cells written to it.
struct Entry {
    int sheet;
    int workRow;
    QString trade;
    QString responsible;
    QString confirmer;
};

void fillWorkRows(Site &site, const QList<Entry> &entries)
{
    // SiteRows gives write access to site.records for the fill; ensureRow makes the sheet's row
    // exist before cells are set.
    test::SiteRows rows(site);
    RecordList &records = *rows;
    for (const Entry &entry : entries) {
        records.ensureRow(entry.sheet);
        records.setCell(entry.sheet, kNoColumn, QString::number(entry.sheet));
        records.setCell(entry.sheet, workRowColumn(entry.workRow, WorkField::Trade), entry.trade);
        records.setCell(entry.sheet, workRowColumn(entry.workRow, WorkField::Responsible), entry.responsible);
        records.setCell(entry.sheet, workRowColumn(entry.workRow, WorkField::Confirmation), entry.confirmer);
    }
}

// The entries of the loaded-data list as "t|p|c", after checking the numbering.
QStringList importedEntries(const TextTable &list)
{
    // A numbering error or a gap is returned in place of the entries, so a failed compare shows
    // the reason. For example, with rows 1 and 2 filled, row 3 empty, and row 4 filled, row 4
    // finds two entries where three are needed and returns "gap before row 4".
    QStringList entries;
    for (int r = 1; r < list.rows(); ++r) {
        if (list.cell(r, 0) != QString::number(r))
            return {QStringLiteral("row %1 numbered %2").arg(r).arg(list.cell(r, 0))};
        const QStringList cells{list.cell(r, 1), list.cell(r, 2), list.cell(r, 3)};
        if (cells.join(QString()).isEmpty())
            continue;
        if (entries.size() != r - 1)
            return {QStringLiteral("gap before row %1").arg(r)};
        entries << cells.join(QLatin1Char('|'));
    }
    return entries;
}

void setColumnOne(TextTable &table, const QStringList &values)
{
    // Values start at row 1, so row 0, the header, is left alone.
    for (int r = 0; r < values.size(); ++r)
        table.setCell(r + 1, 1, values[r]);
}

}  // namespace

Q_DECLARE_METATYPE(Entry)

class WorkerLists : public QObject
{
    Q_OBJECT
private slots:
    void import_data()
    {
        // An entry is kept only when its trade cell is neither empty nor a plain space; an
        // ideographic space counts as a trade. Entries whose three cells join into the same text
        // ("A"+"BC" and "AB"+"C") count as one, and the first is kept. Order is by sheet, then by
        // work row.
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QStringList>("imported");
        QTest::newRow("empty list") << QList<Entry>() << QStringList();
        QTest::newRow("no trade") << QList<Entry>{{1, 1, "", "佐藤", "鈴木"}} << QStringList();
        QTest::newRow("blank trade") << QList<Entry>{{1, 1, " ", "佐藤", ""}} << QStringList();
        QTest::newRow("trade only") << QList<Entry>{{1, 1, "鳶工", "", ""}} << QStringList{"鳶工||"};
        QTest::newRow("same key from split texts")
            << QList<Entry>{{1, 1, "A", "BC", ""}, {1, 2, "AB", "C", ""}} << QStringList{"A|BC|"};
        QTest::newRow("three sheets, same row 1") << QList<Entry>{{1, 1, "鳶工", "佐藤", "鈴木"},
                                                                  {2, 1, "鳶工", "佐藤", "鈴木"},
                                                                  {3, 1, "鳶工", "佐藤", "鈴木"}}
                                                  << QStringList{"鳶工|佐藤|鈴木"};
        QTest::newRow("first occurrence order")
            << QList<Entry>{{1, 1, "A", "", ""}, {1, 2, "B", "", ""}, {2, 1, "C", "", ""},
                            {2, 2, "A", "", ""}, {3, 1, "B", "", ""}, {3, 2, "D", "", ""}}
            << QStringList{"A||", "B||", "C||", "D||"};
        QTest::newRow("work rows in order")
            << QList<Entry>{{1, 14, "Z", "", ""}, {1, 1, "Y", "", ""}} << QStringList{"Y||", "Z||"};
        QTest::newRow("ideographic space trade") << QList<Entry>{{1, 1, "\u3000", "", ""}} << QStringList{"\u3000||"};
        QTest::newRow("loaded blanks kept") << QList<Entry>{{1, 1, "電工", " ", " "}} << QStringList{"電工| | "};
    }
    void import()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QStringList, imported);
        Site site;
        fillWorkRows(site, entries);
        // Whatever the list held before is replaced.
        site.writable().loadedWorkers.setCell(3, 1, QStringLiteral("前"));
        site.writable().loadedWorkers.setCell(500, 0, QStringLiteral("x"));
        importWorkers(site.records, site.writable().loadedWorkers);
        QCOMPARE(site.loadedWorkers.rows(), kWorkerListRows);
        QCOMPARE(site.loadedWorkers.cell(0, 1), QStringLiteral("職種(社名)"));
        QCOMPARE(importedEntries(site.loadedWorkers), imported);
    }

    void importKeepsFiveHundred()
    {
        Site site;
        QList<Entry> entries;
        for (int i = 0; i < 600; ++i)
            entries.append({1 + i / kWorkRowCount, 1 + i % kWorkRowCount, QStringLiteral("T%1").arg(i + 1), "", ""});
        fillWorkRows(site, entries);
        // The hundred left out are counted for the message.
        QCOMPARE(importWorkers(site.records, site.writable().loadedWorkers), 100);
        const QStringList imported = importedEntries(site.loadedWorkers);
        QCOMPARE(imported.size(), 500);
        QCOMPARE(imported.first(), QStringLiteral("T1||"));
        QCOMPARE(imported.last(), QStringLiteral("T500||"));
    }

    void importOfALongSiteKeepsLateWorkers()
    {
        // The same crew of three on 300 sheets gives 900 repeats; a worker
        // who first comes on the last sheet is still imported.
        Site site;
        QList<Entry> entries;
        // 300 sheets of three repeated entries and one new entry on the last sheet make 901 filled
        // rows but only four distinct keys. None is left out, so the return value is 0.
        for (int sheet = 1; sheet <= 300; ++sheet) {
            entries.append({sheet, 1, "鳶工", "佐藤", ""});
            entries.append({sheet, 2, "電工", "田中", ""});
            entries.append({sheet, 3, "塗装", "高橋", ""});
        }
        entries.append({300, 4, "左官", "中村", ""});
        fillWorkRows(site, entries);
        QCOMPARE(importWorkers(site.records, site.writable().loadedWorkers), 0);
        QCOMPARE(importedEntries(site.loadedWorkers),
                 (QStringList{"鳶工|佐藤|", "電工|田中|", "塗装|高橋|", "左官|中村|"}));
    }

    void tradePickList_data()
    {
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("basic");
        QTest::addColumn<QStringList>("trades");
        // Loaded trades come before basic trades. Only a repeat next to itself in one list is
        // dropped: "A","A","B","A" gives "A","B","A", and a "Y" ending one list and starting the
        // next is kept twice. Empty and plain-space cells are skipped, an ideographic space is
        // kept, and a row-1 text equal to the header is dropped.
        QTest::newRow("neighbour repeats")
            << QStringList() << QStringList{"A", "A", "B", "A"} << QStringList{"A", "B", "A"};
        QTest::newRow("loaded list first")
            << QStringList{"X", "Y"} << QStringList{"Y", "Z"} << QStringList{"X", "Y", "Y", "Z"};
        QTest::newRow("blank skipped") << QStringList() << QStringList{"A", " ", "A", ""} << QStringList{"A", "A"};
        QTest::newRow("ideographic space offered") << QStringList{"\u3000"} << QStringList() << QStringList{"\u3000"};
        QTest::newRow("header text under the header")
            << QStringList() << QStringList{"職種(社名)", "A"} << QStringList{"A"};
        QTest::newRow("empty lists") << QStringList() << QStringList() << QStringList();
    }
    void tradePickList()
    {
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, basic);
        QFETCH(QStringList, trades);
        Site site;
        setColumnOne(site.writable().loadedWorkers, loaded);
        setColumnOne(site.writable().basicWorkers, basic);
        site.writable().pickLists.lists[PickLists::Content1] = QStringList{QStringLiteral("前")};
        // With false the content pick lists are not rebuilt, as the Content1 marker shows.
        refreshPickLists(site, false);
        QCOMPARE(site.pickLists.lists[PickLists::Trade], trades);
        QCOMPARE(site.pickLists.lists[PickLists::Content1], QStringList{QStringLiteral("前")});
    }

    void contentPickLists()
    {
        Site site;
        setColumnOne(site.writable().contentList, {"掘削", "掘削", " ", "墨出し", "\u3000", "掘削"});
        site.writable().pickLists.lists[PickLists::Trade] = QStringList{QStringLiteral("前")};
        // With the default argument every pick list is rebuilt, so the trade marker is replaced by
        // an empty list when there are no workers.
        refreshPickLists(site);
        const QStringList expected{"掘削", "墨出し", "\u3000", "掘削"};
        QCOMPARE(site.pickLists.lists[PickLists::Content1], expected);
        QCOMPARE(site.pickLists.lists[PickLists::Content2], expected);
        QCOMPARE(site.pickLists.lists[PickLists::Trade], QStringList());
    }

    // Entries stored in the settings form join the pick lists; typed ones stay.
    void savedEntriesOffered()
    {
        Site site;
        site.writable().pickLists.lists[PickLists::Trade] = QStringList{QStringLiteral("手入力")};
        site.writable().pickLists.lists[PickLists::Content1] =
            QStringList{QStringLiteral("墨出し"), QStringLiteral("自分で")};
        site.writable().pickLists.lists[PickLists::Content2] = QStringList();
        setColumnOne(site.writable().basicWorkers, {"鳶工", "電工", "鳶工"});
        setColumnOne(site.writable().loadedWorkers, {"塗装"});
        setColumnOne(site.writable().contentList, {"墨出し", " ", "配管"});
        // Master entries are added after what the list already holds, and only if the list does
        // not hold them yet. For trades, the typed entry comes first, then the loaded worker, then
        // the basic workers with the second "鳶工" dropped. Plain-space cells are skipped.
        offerMasterEntries(site);
        QCOMPARE(site.pickLists.lists[PickLists::Trade], QStringList({"手入力", "塗装", "鳶工", "電工"}));
        QCOMPARE(site.pickLists.lists[PickLists::Content1], QStringList({"墨出し", "自分で", "配管"}));
        QCOMPARE(site.pickLists.lists[PickLists::Content2], QStringList({"墨出し", "配管"}));
    }

    // An ideographic space trade goes from a sheet to the trade pick list.
    void importedTradeOffered()
    {
        Site site;
        fillWorkRows(site, {{1, 1, "\u3000", "佐藤", ""}, {1, 2, "電工", "", ""}});
        site.writable().basicWorkers.setCell(1, 1, QStringLiteral("鳶工"));
        // Import first fills the loaded list from sheet 1; the refresh then puts its trades,
        // ideographic space included, ahead of the basic list's.
        importWorkers(site.records, site.writable().loadedWorkers);
        refreshPickLists(site);
        QCOMPARE(site.pickLists.lists[PickLists::Trade], QStringList({"\u3000", "電工", "鳶工"}));
    }
};


// Where the settings live: portable copy × writable folder × installed
// program × a copy already in the configuration folder.
class SettingsPlaces : public QObject
{
    Q_OBJECT
private slots:
    void location_data()
    {
        // The table gives the rule. Settings are read beside the program when a copy is there and
        // either no copy is in the configuration folder, or the program folder is writable and not
        // installed. They are written beside the program only when a copy is there, the folder is
        // writable, and the program is not installed.
        QTest::addColumn<bool>("copyBesideProgram");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("copyInConfig");
        QTest::addColumn<QString>("read");  // "program" or "config"
        QTest::addColumn<QString>("write");
        QTest::newRow("no copy beside, read-only, not installed, no copy in config")
            << false << false << false << false << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, read-only, not installed, no copy in config")
            << true << false << false << false << QStringLiteral("program") << QStringLiteral("config");
        QTest::newRow("no copy beside, writable, not installed, no copy in config")
            << false << true << false << false << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, writable, not installed, no copy in config")
            << true << true << false << false << QStringLiteral("program") << QStringLiteral("program");
        QTest::newRow("no copy beside, read-only, installed, no copy in config")
            << false << false << true << false << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, read-only, installed, no copy in config")
            << true << false << true << false << QStringLiteral("program") << QStringLiteral("config");
        QTest::newRow("no copy beside, writable, installed, no copy in config")
            << false << true << true << false << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, writable, installed, no copy in config")
            << true << true << true << false << QStringLiteral("program") << QStringLiteral("config");
        QTest::newRow("no copy beside, read-only, not installed, copy in config")
            << false << false << false << true << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, read-only, not installed, copy in config")
            << true << false << false << true << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("no copy beside, writable, not installed, copy in config")
            << false << true << false << true << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, writable, not installed, copy in config")
            << true << true << false << true << QStringLiteral("program") << QStringLiteral("program");
        QTest::newRow("no copy beside, read-only, installed, copy in config")
            << false << false << true << true << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, read-only, installed, copy in config")
            << true << false << true << true << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("no copy beside, writable, installed, copy in config")
            << false << true << true << true << QStringLiteral("config") << QStringLiteral("config");
        QTest::newRow("copy beside, writable, installed, copy in config")
            << true << true << true << true << QStringLiteral("config") << QStringLiteral("config");
    }
    void location()
    {
        QFETCH(bool, copyBesideProgram);
        QFETCH(bool, writable);
        QFETCH(bool, installed);
        QFETCH(bool, copyInConfig);
        QFETCH(QString, read);
        QFETCH(QString, write);
        SettingsPlace place;
        place.programFolder = QStringLiteral("/opt/nippo/bin");
        place.configFolder = QStringLiteral("/home/u/.config/newすいすい工事日報/");
        place.copyBesideProgram = copyBesideProgram;
        place.programFolderWritable = writable;
        place.installed = installed;
        place.copyInConfigFolder = copyInConfig;
        const SettingsLocation location = chooseSettingsLocation(place);
        // The program folder is expected back with a trailing slash added, and the configuration
        // folder as given, since it already ends with one.
        const auto folder = [&place](const QString &which) {
            return which == QLatin1String("program") ? QStringLiteral("/opt/nippo/bin/") : place.configFolder;
        };
        QCOMPARE(location.readFolder, folder(read));
        QCOMPARE(location.writeFolder, folder(write));
    }

    // A copy beside a read-only program is read; the save goes to the configuration folder.
    void readOnlyCopyIsReadAndSavedElsewhere()
    {
        // A Site can read from settingsReadFolder and write to settingsFolder. Here the first
        // holds the saved copy and the second starts empty, and both files must appear there after
        // the save.
        QTemporaryDir beside;
        QTemporaryDir config;
        Site original;
        original.settingsFolder = beside.path();
        original.writable().basic.company = QStringLiteral("持ち運び建設");
        QVERIFY(SettingsFiles().save(original));
        Site site;
        site.settingsReadFolder = beside.path();
        site.settingsFolder = config.path();
        QVERIFY(SettingsFiles().load(site));
        QCOMPARE(site.basic.company, QStringLiteral("持ち運び建設"));
        QVERIFY(SettingsFiles().save(site));
        QVERIFY(QFile::exists(config.filePath(QStringLiteral("setutei.inn"))));
        QVERIFY(QFile::exists(config.filePath(QStringLiteral("setutei2.inn"))));
    }
};

NIPPO_TEST(SettingsFileTests)
NIPPO_TEST(SettingsPlaces)
NIPPO_TEST(WorkerLists)
#include "test_settingsfiles.moc"
