// The master lists and settings files are never lost: a data file from
// another site, two windows on one settings folder, the backups kept before
// every write, and carrying the lists as CSV.
#include "document/recordlayout.h"
#include "document/settingsfiles.h"
#include "document/site.h"
#include "editing/fileoperations.h"
#include "editing/masterlisteditor.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "rules/masterlistcsv.h"
#include "rules/mastermerge.h"
#include "support/fakedialogs.h"
#include "support/files.h"
#include "support/testregistry.h"

#include <QDir>
#include <QLockFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

using namespace nippo;
using namespace nippo::test;
using List = MasterListEditor::List;
using Field = MasterListEditor::Field;

namespace {

// One window of the program on a settings folder: its site, the settings
// form's editor and scripted dialogs.
struct Window {
    // The members are built in the order they are declared, and each later one is handed the
    // earlier ones. The site and dialogs must therefore stay above commands, and commands above
    // lists, or the constructors would receive members that are not built yet.
    Site site;
    FakeDialogs dialogs;
    SheetCommands commands{site, dialogs};
    MasterListEditor lists{site, commands, dialogs};

    // The folder is set before loadSettings so that loading reads this folder rather than the
    // Site's default. The list editor is created only after loading, so it starts from the lists
    // just read. Two Windows on one path stand for two program windows sharing a settings folder.
    explicit Window(const QString &settingsFolder)
    {
        site.settingsFolder = settingsFolder;
        commands.files().loadSettings();
        lists.create();
    }
    // A press and release on column 1 of the same row act as one mouse click that selects the row.
    // Field edits and the decide calls then apply to that row.
    void click(List list, int row)
    {
        lists.pressed(list, row, 1);
        lists.released(list, row, 1);
    }
    // 選択決定 of a worker row with a new trade.
    void writeWorker(int row, const QString &trade)
    {
        click(List::BasicWorkers, row);
        lists.setField(Field::Trade, trade);
        lists.decideWorker();
    }
    // This is the content-list counterpart of writeWorker. A content decide writes the worker file
    // too, so its backup moves along with it.
    void writeContent(int row, const QString &content)
    {
        click(List::Content, row);
        lists.setField(Field::Content, content);
        lists.decideContent();
    }
};

// Only joins the name to the folder. It does not check that the file exists.
QString settingsFile(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

// The raw bytes of the two list files. The defaulted == lets a test assert that a folder did not
// change, byte for byte.
struct FolderBytes {
    QByteArray contents;
    QByteArray workers;
    bool operator==(const FolderBytes &) const = default;
};

// The content file comes first and the worker file second, the same order as the fields.
FolderBytes bytesOfFolder(const QString &folder)
{
    return {bytesOf(settingsFile(folder, SettingsFiles::contentFileName())),
            bytesOf(settingsFile(folder, SettingsFiles::workerFileName()))};
}

// Content rows 1..count named `name` 1.., the first with 25 instructions.
void fillContents(TextTable &contents, int count, const QString &name)
{
    // Row 0 is left alone as the header row, and rows start at 1.
    for (int r = 1; r <= count; ++r) {
        // rows() includes the header, so row r exists only while r < rows(). For example, with
        // rows() == 1 and r == 1, the table is grown to 2 rows so that index 1 is valid.
        if (r >= contents.rows())
            contents.resizeRows(r + 1);
        // The row is copied, edited and written back whole with setRow, so columns not touched
        // here keep their values.
        QList<QString> row = contents.row(r);
        row[0] = QString::number(r);
        row[1] = name + QString::number(r);
        // Row 1 fills every instruction slot. Other rows fill only slot 1. The foreign-file test
        // relies on this when it reads instruction 25 of the first content.
        for (int slot = 1; slot <= (r == 1 ? kInstructionSlots : 1); ++slot)
            row[instructionSlotColumn(slot)] = QStringLiteral("%1の指示%2").arg(row[1]).arg(slot);
        contents.setRow(r, row);
    }
}

// A settings folder as a site office has it: six contents, two workers, its company.
void writeOfficeSettings(const QString &folder)
{
    // The window only edits and saves. Its lists go through the same save path as the program's
    // form.
    Window office(folder);
    fillContents(office.site.writable().contentList, 6, QStringLiteral("自社作業"));
    // Worker rows hold No., trade, two names and an empty fifth cell. Rows 1 and 2 are used, so
    // row 3 is the first free row for later tests.
    office.site.writable().basicWorkers.setRow(
        1, {QStringLiteral("1"), QStringLiteral("W1"), QStringLiteral("甲"), QStringLiteral("乙"), {}});
    office.site.writable().basicWorkers.setRow(
        2, {QStringLiteral("2"), QStringLiteral("W2"), QStringLiteral("丙"), QStringLiteral("丁"), {}});
    office.site.writable().basic.company = QStringLiteral("自社電気");
    // The save must succeed, or every test built on this folder would start from the wrong files.
    QVERIFY(office.commands.files().saveSettings());
    // Saved once more after reading, as the files of an office in use are
    // (a read cell that was empty is written as a blank).
    Window again(folder);
    QVERIFY(again.commands.files().saveSettings());
}

// A data file made on another machine: one content, another company.
QString writeForeignDataFile(const QString &folder)
{
    // This folder and its settings vanish when the function returns. Only the data file, written
    // into the caller's folder, outlives it.
    QTemporaryDir otherSettings;
    Window other(otherSettings.path());
    fillContents(other.site.writable().contentList, 1, QStringLiteral("他社作業"));
    // Every content row after the first is blanked, so the file carries exactly one content. The
    // question text later counts this as 1.
    for (int r = 2; r < other.site.contentList.rows(); ++r)
        other.site.writable().contentList.setRow(r, QList<QString>(kContentListColumns));
    other.site.writable().basic.company = QStringLiteral("他社建設");
    // The path lies in the caller's folder, not the temporary settings folder, so it survives the
    // return.
    const QString path = QDir(folder).filePath(QStringLiteral("他現場.poo"));
    // The scripted file dialog answers the save dialog with this path.
    other.dialogs.files << path;
    // The save is started and then finished. The result of finishSaving is not checked here.
    other.commands.storage().saveFile();
    other.commands.storage().finishSaving();
    return path;
}

// Collects column 1 of each non-blank row after the header. The test for blankness trims the cell,
// but the value kept is untrimmed.
QStringList tradesOf(const TextTable &workers)
{
    QStringList trades;
    for (int r = 1; r < workers.rows(); ++r) {
        if (!workers.cell(r, 1).trimmed().isEmpty())
            trades << workers.cell(r, 1);
    }
    return trades;
}

// The same as tradesOf, for the content names in column 1.
QStringList contentNames(const TextTable &contents)
{
    QStringList names;
    for (int r = 1; r < contents.rows(); ++r) {
        if (!contents.cell(r, 1).trimmed().isEmpty())
            names << contents.cell(r, 1);
    }
    return names;
}

// What a settings folder holds, read by a fresh window.
struct FolderContent {
    QStringList trades;
    QStringList contents;
    QString company;
};

// A fresh Window reads the folder through the normal load path, so the result is what the next
// start of the program would see. Any dialogs it raises go to its own FakeDialogs, not the
// caller's.
FolderContent readFolder(const QString &folder)
{
    Window reader(folder);
    return {tradesOf(reader.site.basicWorkers), contentNames(reader.site.contentList), reader.site.basic.company};
}

}  // namespace

// The fixture has no members. Each test builds its own temporary folders and Windows, so no state
// carries between tests.
class SettingsSafety : public QObject
{
    Q_OBJECT
private slots:
    // Opening another site's data file, then each kind of settings save:
    // the files stay as they were unless the question is answered はい.
    void foreignDataFileAsksBeforeReplacing_data()
    {
        // Three kinds of save times two answers gives six rows.
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("yes");
        for (const char *save : {"worker", "content", "basic"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, いいえ").arg(QLatin1String(save))))
                << QString::fromLatin1(save) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, はい").arg(QLatin1String(save))))
                << QString::fromLatin1(save) << true;
        }
    }

    // The settings folder and the foreign data file live in separate temporary folders. The data
    // file therefore never sits among the settings files.
    void foreignDataFileAsksBeforeReplacing()
    {
        QFETCH(QString, save);
        QFETCH(bool, yes);
        QTemporaryDir settings;
        QTemporaryDir data;
        writeOfficeSettings(settings.path());
        const QString foreign = writeForeignDataFile(data.path());
        // The bytes are taken before the window opens, so any change seen later comes from the
        // save under test.
        const FolderBytes before = bytesOfFolder(settings.path());

        Window window(settings.path());
        // A freshly loaded window must start unmodified. Otherwise the open below might prompt
        // about unsaved changes and use up the scripted answer.
        QVERIFY(!window.site.isModified());
        window.dialogs.files << foreign;
        // openFile takes its path from the scripted file queue filled just above.
        window.commands.storage().openFile();
        // The site shows the file's list and company, as it always did.
        QCOMPARE(contentNames(window.site.contentList), QStringList{QStringLiteral("他社作業1")});
        QCOMPARE(window.site.basic.company, QStringLiteral("他社建設"));
        // The form is shown: its fields show the file's first content.
        window.lists.activate();
        QCOMPARE(window.lists.field(Field::Content), QStringLiteral("他社作業1"));
        // Earlier messages are cleared, so the question raised by the save is shown.value(0).
        window.dialogs.shown.clear();
        // The answer is queued before the save so the question finds it waiting.
        window.dialogs.answers << yes;
        // Each branch saves in a different way, and all three must ask the same question.
        if (save == QLatin1String("worker")) {
            window.click(List::BasicWorkers, 1);
            window.lists.decideWorker();
        } else if (save == QLatin1String("content")) {
            window.click(List::Content, 1);
            window.lists.decideContent();
        } else {
            window.lists.saveBasicSettings();
        }
        // value(0) gives an empty string when nothing was shown. startsWith then fails, and the
        // message printed is empty.
        const QString question = window.dialogs.shown.value(0);
        // The expected text carries the numbers from the setup: 6 contents in the office folder
        // against 1 in the data file, and both companies' names.
        QVERIFY2(question.startsWith(
                     QStringLiteral("質問:設定ファイルの作業内容 6 件を、この現場データの 1 件に置き換えますか？\n"
                                    "基本情報も置き換わります: 会社名「自社電気」→「他社建設」")),
                 qPrintable(question));
        // The folder is read back through a new window, so the check covers what a later start
        // would load.
        const FolderContent after = readFolder(settings.path());
        if (!yes) {
            // With いいえ, both files are byte-for-byte as before. The window's lists and form also
            // return to the folder's own data.
            QCOMPARE(bytesOfFolder(settings.path()), before);
            // The form shows the settings files' lists again.
            QCOMPARE(contentNames(window.site.contentList).size(), 6);
            QCOMPARE(window.site.basic.company, QStringLiteral("自社電気"));
            QCOMPARE(window.lists.field(Field::Content), QStringLiteral("自社作業1"));
            // Row 25 of the instruction table holds the last instruction of content 1, which
            // fillContents filled in every slot.
            QCOMPARE(window.lists.instructions().cell(25, 0), QStringLiteral("自社作業1の指示25"));
            QCOMPARE(after.contents.size(), 6);
        } else {
            QCOMPARE(after.contents, QStringList{QStringLiteral("他社作業1")});
            QCOMPARE(after.company, QStringLiteral("他社建設"));
            // With はい, the replaced content file is kept as the .bak beside it.
            const QString backup =
                settingsFile(settings.path(), SettingsFiles::contentFileName() + SettingsFiles::backupSuffix());
            QCOMPARE(bytesOf(backup), before.contents);
        }
        // Asked once: the next save goes without a question.
        window.dialogs.shown.clear();
        // Whatever was answered, a second save shows no question. The count read back matches the
        // answer: 1 content after はい, 6 after いいえ.
        window.lists.saveBasicSettings();
        QVERIFY(window.dialogs.shown.filter(QStringLiteral("質問")).isEmpty());
        QCOMPARE(readFolder(settings.path()).contents.size(), yes ? 1 : 6);
    }

    // A data file written with the settings files' own lists asks nothing.
    void ownDataFileAsksNothing()
    {
        QTemporaryDir settings;
        QTemporaryDir data;
        writeOfficeSettings(settings.path());
        const QString path = QDir(data.path()).filePath(QStringLiteral("自現場.poo"));
        {
            // The writer lives in its own block, so it is destroyed before the window that reads
            // the file is built.
            Window writer(settings.path());
            writer.dialogs.files << path;
            writer.commands.storage().saveFile();
            // The data file is saved from the folder's own lists, so its lists match the settings
            // files.
            QVERIFY(writer.commands.storage().finishSaving());
        }
        Window window(settings.path());
        window.dialogs.files << path;
        window.commands.storage().openFile();
        window.dialogs.shown.clear();
        // Row 3 is the first free worker row, so W3 becomes the third trade.
        window.writeWorker(3, QStringLiteral("W3"));
        // On failure, all shown messages are printed joined by newlines.
        QVERIFY2(window.dialogs.shown.isEmpty(), qPrintable(window.dialogs.shown.join(QLatin1Char('\n'))));
        QCOMPARE(readFolder(settings.path()).trades,
                 (QStringList{QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")}));
    }

    // Settings files read with damage: the user is told at start; a save
    // asks first (いいえ writes nothing) and leaves the .bak copies there.
    void damagedSettingsAreNotWrittenOverUnasked_data()
    {
        // The file column names which settings file is damaged.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");  // cut:N (lines kept), nul, fifo, folder
        QTest::addColumn<QString>("told");
        const QString cut = QStringLiteral("行目で読込を中止しました");
        const QString unreadable = QStringLiteral("に読み取れない文字があり、〓 に置き換えました。");
        const QString contents = SettingsFiles::contentFileName();
        const QString workers = SettingsFiles::workerFileName();
        // The cut lengths range from an empty first line up to files far longer than the kept
        // part.
        for (int kept : {0, 1, 4, 30, 60})
            QTest::addRow("%s cut after %d lines", qPrintable(contents), kept)
                << contents << QStringLiteral("cut:%1").arg(kept) << cut;
        QTest::addRow("%s cut after 2 lines", qPrintable(workers)) << workers << QStringLiteral("cut:2") << cut;
        QTest::addRow("%s with a NUL", qPrintable(contents)) << contents << QStringLiteral("nul") << unreadable;
        QTest::addRow("%s with a NUL", qPrintable(workers)) << workers << QStringLiteral("nul") << unreadable;
        QTest::addRow("%s as a pipe", qPrintable(contents))
            << contents << QStringLiteral("fifo") << QStringLiteral("は通常のファイルではない");
        QTest::addRow("%s as a folder", qPrintable(workers))
            << workers << QStringLiteral("folder") << QStringLiteral("はフォルダのため読めません。");
    }
    // Each row damages one settings file after a normal save. The test then checks three things:
    // the warning at start, the refused save, and the save after はい.
    void damagedSettingsAreNotWrittenOverUnasked()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, told);
        QTemporaryDir settings;
        writeOfficeSettings(settings.path());
        const QString path = settingsFile(settings.path(), file);
        const QString backup = path + SettingsFiles::backupSuffix();
        const QByteArray whole = bytesOf(path);
        // The number after "cut:" is how many whole lines stay.
        if (damage.startsWith(QStringLiteral("cut:"))) {
            const int kept = damage.mid(4).toInt();
            qsizetype at = 0;
            // The loop moves `at` just past the kept-th newline. left(at + 1) keeps one byte more,
            // so the file ends inside the next line. For example, with a first line of "abc\n" and
            // kept == 1, at is 4 and five bytes stay.
            for (int i = 0; i < kept; ++i)
                at = whole.indexOf('\n', at) + 1;
            QVERIFY(writeBytes(path, whole.left(at + 1)));
        } else if (damage == QStringLiteral("nul")) {
            // The NUL goes two bytes after the first newline, that is, after the first byte of
            // line two.
            QVERIFY(writeBytes(path, QByteArray(whole).insert(whole.indexOf('\n') + 2, '\0')));
        } else {
            // The file is removed and a FIFO or a folder of the same name takes its place, so the
            // path exists but is no regular file.
            QVERIFY(QFile::remove(path));
            // mkfifo returns 0 on success. 0600 gives read and write to the owner only.
            if (damage == QStringLiteral("fifo"))
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else
                QVERIFY(QDir().mkdir(path));
        }
        // For a FIFO or folder there are no bytes to compare, so `damaged` stays empty and the
        // byte checks below are skipped.
        const bool regular = QFileInfo(path).isFile();
        const QByteArray damaged = regular ? bytesOf(path) : QByteArray();
        // The backup's bytes before any save. Saves after damage must leave it untouched.
        const QByteArray backupBefore = bytesOf(backup);

        Window window(settings.path());
        QVERIFY(!window.site.settingsReadDamage.isEmpty());
        // All messages shown while loading are joined, so the warning may sit in any of them.
        const QString atStart = window.dialogs.shown.join(QLatin1Char('|'));
        QVERIFY2(atStart.startsWith(QStringLiteral("警告:")) && atStart.contains(told), qPrintable(atStart));
        // A NUL read from the file must not reach the text shown to the user.
        QVERIFY2(!atStart.contains(QChar(0)), qPrintable(atStart));
        // いいえ: nothing is written.
        window.dialogs.shown.clear();
        // saveSettings returns false when the answer is いいえ.
        window.dialogs.answers << false;
        QVERIFY(!window.commands.files().saveSettings());
        QVERIFY2(
            window.dialogs.shown.value(0).startsWith(QStringLiteral("質問:設定ファイルは読込に問題がありました。")),
            qPrintable(window.dialogs.shown.join(QLatin1Char('|'))));
        // The damaged file stays exactly as it was, so the user can still inspect it.
        if (regular)
            QCOMPARE(bytesOf(path), damaged);
        // The backup is not replaced by a copy of the damaged file.
        QCOMPARE(bytesOf(backup), backupBefore);
        // はい: written; the .bak copies as they were stay, now and at the next save.
        if (!regular)
            return;  // a pipe or folder in its place cannot be replaced by a file
        window.dialogs.answers << true;
        // With はい, the damaged file is written over from the window's lists. The backup still
        // holds the copy from before the damage.
        QVERIFY(window.commands.files().saveSettings());
        QVERIFY(bytesOf(path) != damaged);
        QCOMPARE(bytesOf(backup), backupBefore);
        // A second save asks nothing, so the question comes only once per load. The backup still
        // keeps its old copy.
        window.dialogs.shown.clear();
        QVERIFY(window.commands.files().saveSettings());
        QVERIFY(window.dialogs.shown.filter(QStringLiteral("質問:")).isEmpty());
        QCOMPARE(bytesOf(backup), backupBefore);
    }

    // The number of dated backups is kept in the settings folder: 30 at
    // first, then what was saved, from 0 (none) to 999.
    void backupsKeptIsKept()
    {
        QTemporaryDir settings;
        // Each pass opens a new window, which reads what the previous pass saved. Traced: 30 is
        // the default and 0 is saved; then 0 is read and 1 is saved; then 1 is read and 999 is
        // saved; then 999 is read and 5 is saved.
        for (int kept : {30, 0, 1, 999}) {
            Window window(settings.path());
            QCOMPARE(window.site.backupsKept, kept);
            window.site.backupsKept = kept == 999 ? 5 : (kept == 30 ? 0 : kept == 0 ? 1 : 999);
            QVERIFY(window.commands.files().saveSettings());
        }
        // The options file is written over whole with a negative count, which is then read as 0.
        QVERIFY(writeBytes(settingsFile(settings.path(), SettingsFiles::optionsFileName()), "[backup]\nkept=-4\n"));
        QCOMPARE(Window(settings.path()).site.backupsKept, 0);
    }

    // Files that are simply not there yet (a first start) are no damage.
    void missingSettingsAreNoDamage()
    {
        // The folder is empty, so no settings file exists yet.
        QTemporaryDir settings;
        Window window(settings.path());
        QVERIFY(window.site.settingsReadDamage.isEmpty());
        QVERIFY2(window.dialogs.shown.isEmpty(), qPrintable(window.dialogs.shown.join(QLatin1Char('|'))));
    }

    // Every write keeps the files as they were as .bak beside them.
    void everyWriteKeepsTheFilesBefore()
    {
        QTemporaryDir settings;
        Window window(settings.path());
        // The literal names pin the backup names on disk, not only the suffix the code builds.
        const QString contentBackup = settingsFile(settings.path(), QStringLiteral("setutei.inn.bak"));
        const QString workerBackup = settingsFile(settings.path(), QStringLiteral("setutei2.inn.bak"));
        // The first write into an empty folder creates both files.
        window.writeWorker(1, QStringLiteral("一回目"));
        // Nothing stood there before the first write: no backup.
        QVERIFY(!QFileInfo::exists(contentBackup));
        QVERIFY(!QFileInfo::exists(workerBackup));
        const FolderBytes first = bytesOfFolder(settings.path());
        window.writeWorker(2, QStringLiteral("二回目"));
        // The second worker save also refreshes the content backup, so each save backs up both
        // files.
        QCOMPARE(bytesOf(contentBackup), first.contents);
        QCOMPARE(bytesOf(workerBackup), first.workers);
        const FolderBytes second = bytesOfFolder(settings.path());
        QVERIFY(second.workers != first.workers);
        // A content save likewise refreshes the worker backup.
        window.writeContent(1, QStringLiteral("三回目"));
        QCOMPARE(bytesOf(workerBackup), second.workers);
    }

    // A backup that cannot be written stops the save: the files stay.
    void unwritableBackupStopsTheSave()
    {
        QTemporaryDir settings;
        Window window(settings.path());
        window.writeWorker(1, QStringLiteral("一回目"));
        const FolderBytes before = bytesOfFolder(settings.path());
        // A folder where the backup file must go makes the backup write fail.
        QVERIFY(QDir(settings.path()).mkdir(QStringLiteral("setutei.inn.bak")));
        window.dialogs.shown.clear();
        window.writeWorker(2, QStringLiteral("二回目"));
        // Neither file changed, so the save stopped before touching them.
        QCOMPARE(bytesOfFolder(settings.path()), before);
        // Exactly one warning tells the user the save failed.
        QCOMPARE(window.dialogs.shown.filter(QStringLiteral("警告:")).size(), 1);
    }

    // Two windows on one settings folder: every row either adds or keeps
    // survives, in either order of saving.
    void twoWindowsKeepEachOthersRows_data()
    {
        // Each action is parsed by the act lambda in the test body.
        QTest::addColumn<QString>("first");  // what window A does: "add X", "edit N X", "erase N"
        QTest::addColumn<QString>("second");  // what window B does
        QTest::addColumn<bool>("aSavesFirst");
        // Sorted, because which row a merged entry lands in is not checked.
        QTest::addColumn<QStringList>("trades");  // sorted
        const QStringList both{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("W1"), QStringLiteral("W2")};
        for (bool aFirst : {true, false}) {
            const QString order = aFirst ? QStringLiteral(" (A first)") : QStringLiteral(" (B first)");
            // Every case runs twice, once with A saving first and once with B.
            QTest::newRow(qPrintable(QStringLiteral("both add") + order)) << "add A"
                                                                          << "add B" << aFirst << both;
            QTest::newRow(qPrintable(QStringLiteral("edit and add") + order))
                << "edit 2 W2x"
                << "add B" << aFirst << QStringList{QStringLiteral("B"), QStringLiteral("W1"), QStringLiteral("W2x")};
            // Erasing row 1 drops W1. B's added row still lands in the result.
            QTest::newRow(qPrintable(QStringLiteral("erase and add") + order))
                << "erase 1"
                << "add B" << aFirst << QStringList{QStringLiteral("B"), QStringLiteral("W2")};
            // Both windows change row 2, and both texts survive while W2 is gone. One of the two
            // edits ends up in another row.
            QTest::newRow(qPrintable(QStringLiteral("both edit one row") + order))
                << "edit 2 Wa"
                << "edit 2 Wb" << aFirst
                << QStringList{QStringLiteral("W1"), QStringLiteral("Wa"), QStringLiteral("Wb")};
        }
    }

    // Both windows are built before either saves, so each starts from the same office folder. The
    // later saver finds the files changed on disk since it read them.
    void twoWindowsKeepEachOthersRows()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, aSavesFirst);
        QFETCH(QStringList, trades);
        QTemporaryDir settings;
        writeOfficeSettings(settings.path());
        Window a(settings.path());
        Window b(settings.path());
        // The first word picks the action: "add X", "edit N X" or "erase N".
        const auto act = [](Window &window, const QString &action) {
            const QStringList words = action.split(QLatin1Char(' '));
            if (words[0] == QLatin1String("add")) {
                // A content typed into row 7 and a worker into row 3, saved together.
                window.site.writable().contentList.setCell(7, 1, QStringLiteral("内容") + words[1]);
                // Row 3 is the first free worker row. The save here writes the content typed above
                // too.
                window.writeWorker(3, words[1]);
            } else if (words[0] == QLatin1String("edit")) {
                window.writeWorker(words[1].toInt(), words[2]);
            } else {
                // The row is selected, erased, and then decided, which saves the erasure.
                window.click(List::BasicWorkers, words[1].toInt());
                window.lists.eraseWorkerRows();
                window.lists.decideWorker();
            }
        };
        // The ternaries pick the window that saves first and its action, then the other.
        act(aSavesFirst ? a : b, aSavesFirst ? first : second);
        act(aSavesFirst ? b : a, aSavesFirst ? second : first);
        QStringList saved = readFolder(settings.path()).trades;
        saved.sort();
        QCOMPARE(saved, trades);
        // The later window took the other's rows in and said so.
        Window &later = aSavesFirst ? b : a;
        QCOMPARE(
            later.dialogs.shown.filter(QStringLiteral("別のウィンドウが設定ファイルに保存した内容を取り込んで")).size(),
            1);
        // The later window's own list shows the merged rows, not just the files on disk.
        QStringList shown = tradesOf(later.site.basicWorkers);
        shown.sort();
        QCOMPARE(shown, trades);
        // A later save of the first window keeps the second's rows too.
        Window &earlier = aSavesFirst ? a : b;
        // The earlier window has not reread the folder since its save. Its next save must still
        // keep the rows the later window added.
        earlier.lists.saveBasicSettings();
        saved = readFolder(settings.path()).trades;
        saved.sort();
        QCOMPARE(saved, trades);
        if (first.startsWith(QLatin1String("add")) && second.startsWith(QLatin1String("add"))) {
            // mid(6) skips the six office contents, leaving only the two rows added at row 7.
            QStringList contents = readFolder(settings.path()).contents.mid(6);
            contents.sort();
            QCOMPARE(contents, (QStringList{QStringLiteral("内容A"), QStringLiteral("内容B")}));
        }
    }

    // While another window holds the folder's lock, a save waits and then
    // says so; nothing is written.
    void lockedFolderIsNotWritten()
    {
        QTemporaryDir settings;
        writeOfficeSettings(settings.path());
        const FolderBytes before = bytesOfFolder(settings.path());
        Window window(settings.path());
        // The lock is taken on the same path the program uses for this folder. tryLock(0) succeeds
        // at once or fails at once, without waiting.
        QLockFile other(SettingsFiles::lockPath(SettingsFiles::folderOf(window.site)));
        QVERIFY(other.tryLock(0));
        window.dialogs.shown.clear();
        // The save meets the held lock. Both files stay as before, and the only message is the
        // warning.
        window.writeWorker(3, QStringLiteral("W3"));
        QCOMPARE(bytesOfFolder(settings.path()), before);
        QCOMPARE(
            window.dialogs.shown,
            QStringList{QStringLiteral(
                "警告:"
                "別のウィンドウが設定ファイルに書込み中のため、保存できませんでした。もう一度保存してください。")});
        other.unlock();
        // After unlock, decideWorker runs again on the still selected row with W3 still in its
        // field. W3 is saved as the third trade.
        window.lists.decideWorker();
        QCOMPARE(readFolder(settings.path()).trades.value(2), QStringLiteral("W3"));
    }

    // Files another program left unreadable are written over only after a question.
    void unreadableChangedFilesAsk_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("いいえ") << false;
        QTest::newRow("はい") << true;
    }

    void unreadableChangedFilesAsk()
    {
        QFETCH(bool, yes);
        QTemporaryDir settings;
        writeOfficeSettings(settings.path());
        Window window(settings.path());
        const QString contentFile = settingsFile(settings.path(), SettingsFiles::contentFileName());
        // The content file is cut to one short line after the window has read the folder. The
        // window's next save finds it changed and unreadable.
        const QByteArray cut("9\r\n");
        QVERIFY(writeBytes(contentFile, cut));
        // The answer is queued before the save that asks.
        window.dialogs.answers << yes;
        window.writeWorker(3, QStringLiteral("W3"));
        QVERIFY(window.dialogs.shown
                    .filter(QStringLiteral("質問:設定ファイルが別のウィンドウかプログラムに変更されていて、読めません"))
                    .size()
                == 1);
        if (yes) {
            // With はい, the unreadable file becomes the backup, and the window's six contents are
            // written back.
            QCOMPARE(bytesOf(contentFile + SettingsFiles::backupSuffix()), cut);
            QCOMPARE(readFolder(settings.path()).contents.size(), 6);
        } else {
            // With いいえ, the file is left as the other program wrote it.
            QCOMPARE(bytesOf(contentFile), cut);
        }
    }

    // Export, then import into an empty folder: the settings files come out
    // byte for byte the same, for full lists.
    void csvRoundTripIsByteEqual()
    {
        // The source folder is filled and saved, exported to CSV, and imported into the empty
        // target. The two folders are then compared byte for byte.
        QTemporaryDir source;
        QTemporaryDir target;
        QTemporaryDir csv;
        {
            Window office(source.path());
            TextTable &workers = office.site.writable().basicWorkers;
            // Texts CSV must quote, and texts a spreadsheet program would run as formulas.
            static const QStringList odd = {QStringLiteral("A,B組"),
                                            QStringLiteral("言う\"はい\""),
                                            QStringLiteral(" 前空き"),
                                            QStringLiteral("末空き "),
                                            QStringLiteral("タブ\tあり"),
                                            QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"),
                                            QStringLiteral("=cmd|' /C calc'!A0"),
                                            QStringLiteral("+81-3"),
                                            QStringLiteral("-2 階"),
                                            QStringLiteral("@SUM(A1)"),
                                            QStringLiteral("\tタブ始まり"),
                                            QStringLiteral("'=引用符つき"),
                                            QStringLiteral("''=二つ"),
                                            QStringLiteral("'普通の引用符"),
                                            QStringLiteral("'")};
            // Rows 1 to 500 are filled. Every 7th row takes an odd text at index r % 15: row 7
            // takes "+81-3" and row 35 takes the HYPERLINK formula.
            for (int r = 1; r < workers.rows(); ++r) {
                workers.setRow(r,
                               {QString::number(r),
                                QStringLiteral("職種%1").arg(r),
                                r % 7 == 0 ? odd[r % odd.size()] : QStringLiteral("責%1").arg(r),
                                QStringLiteral("確%1").arg(r),
                                {}});
            }
            TextTable &contents = office.site.writable().contentList;
            // Every 9th content row takes an odd text as its name. Every row fills all instruction
            // slots.
            for (int r = 1; r < contents.rows(); ++r) {
                QList<QString> row = contents.row(r);
                row[1] = r % 9 == 0 ? odd[r % odd.size()] : QStringLiteral("作業%1").arg(r);
                for (int slot = 1; slot <= kInstructionSlots; ++slot)
                    row[instructionSlotColumn(slot)] = QStringLiteral("指示%1-%2").arg(r).arg(slot);
                contents.setRow(r, row);
            }
            // 501 is the header plus 500 worker rows. 101 is the header plus 100 content rows. So
            // both lists are full.
            QCOMPARE(workers.rows(), 501);
            QCOMPARE(contents.rows(), 101);
            QVERIFY(office.commands.files().saveSettings());
        }
        const QString workerCsv = QDir(csv.path()).filePath(QStringLiteral("作業員一覧.csv"));
        const QString contentCsv = QDir(csv.path()).filePath(QStringLiteral("作業内容一覧.csv"));
        {
            Window office(source.path());
            // The two paths answer the two export dialogs in order.
            office.dialogs.files << workerCsv << contentCsv;
            office.lists.exportList(List::BasicWorkers);
            office.lists.exportList(List::Content);
            // The worker CSV starts with the UTF-8 byte order mark and then the header row.
            QVERIFY(bytesOf(workerCsv).startsWith("\xEF\xBB\xBFNo.,"));
            // No cell starts as a formula: each such text is written after a '.
            static const QRegularExpression formulaCell(QStringLiteral("(^|,)\"?[=+\\-@\t\r]"));
            for (const QString &csvFile : {workerCsv, contentCsv}) {
                const QString text = QString::fromUtf8(bytesOf(csvFile));
                // Lines are joined with commas, so each line start becomes a cell start that the
                // pattern checks.
                QVERIFY2(!formulaCell.match(text.split(QStringLiteral("\r\n")).join(QLatin1Char(','))).hasMatch(),
                         qPrintable(csvFile));
            }
            // A formula text is written quoted with a leading ', which the round trip must remove
            // again on import.
            QVERIFY(QString::fromUtf8(bytesOf(workerCsv)).contains(QStringLiteral("\"'=HYPERLINK(")));
            // Importing the lists back into themselves changes nothing.
            office.dialogs.files << workerCsv;
            office.dialogs.shown.clear();
            office.lists.importList(List::BasicWorkers);
            QCOMPARE(office.dialogs.shown.last(),
                     QStringLiteral("警告:作業員一覧に取り込む行はありません（変更なし 500 件）。"));
        }
        Window fresh(target.path());
        fresh.dialogs.files << workerCsv << contentCsv;
        // Two はい answers, one for each import question.
        fresh.dialogs.answers << true << true;
        fresh.lists.importList(List::BasicWorkers);
        fresh.lists.importList(List::Content);
        const QStringList questions = fresh.dialogs.shown.filter(QStringLiteral("質問:"));
        QCOMPARE(questions.size(), 2);
        // The target folder's worker list is empty, so all 500 rows are added.
        QVERIFY2(questions[0].startsWith(
                     QStringLiteral("質問:作業員一覧に取り込みます: 追加 500 件、変更 0 件（変更なし 0 件）。")),
                 qPrintable(questions[0]));
        // The new folder's list holds the sample content in row 1: changed, not added.
        QVERIFY2(questions[1].startsWith(
                     QStringLiteral("質問:作業内容一覧に取り込みます: 追加 99 件、変更 1 件（変更なし 0 件）。")),
                 qPrintable(questions[1]));
        // The equal bytes show that quoting, the ' prefix and the spaces all round-trip.
        QCOMPARE(bytesOfFolder(target.path()), bytesOfFolder(source.path()));
    }

    // Hostile files: refused whole, or row by row with the line and reason.
    void hostileCsv_data()
    {
        // list selects the table: 0 for workers, 1 for contents.
        QTest::addColumn<int>("list");  // 0 workers, 1 contents
        QTest::addColumn<QByteArray>("bytes");
        // entries is how many rows are taken. refusals lists the per-line reasons. fileError is
        // set only when the whole file is refused.
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<QString>("fileError");
        const QString header = QStringLiteral("No.,職種(社名),作業責任者,確認者\r\n");
        const auto utf8 = [](const QString &text) { return text.toUtf8(); };
        QTest::newRow("quotes and commas")
            << 0 << utf8(header + QStringLiteral(",\"A,B組\",\"言う\"\"はい\"\"\",x\r\n")) << 1 << QStringList{}
            << QString();
        // A line break inside quotes refuses the record. The next line is still taken.
        QTest::newRow("line break in a cell")
            << 0 << utf8(QStringLiteral(",\"A\nB\",c,d\n,ok,,\n")) << 1
            << QStringList{QStringLiteral("1 行目: セルの中に改行があります。一覧のセルは 1 行です。")} << QString();
        QTest::newRow("unclosed quote") << 0 << utf8(QStringLiteral(",ok\n,\"abc,d\n")) << 1
                                        << QStringList{QStringLiteral("2 行目: 引用符 \" が閉じていません。")}
                                        << QString();
        QTest::newRow("too many columns")
            << 0 << utf8(QStringLiteral("1,a,b,c,d\n2,a,b,c,,\n")) << 1
            << QStringList{QStringLiteral("1 行目: 列が多すぎます（No.、職種(社名)、作業責任者、確認者の 4 列です）。")}
            << QString();
        // abc, 0 and 501 are refused. 500 and 1 are taken, giving 2 entries.
        QTest::newRow("bad numbers") << 0 << utf8(QStringLiteral("abc,a\n0,b\n501,c\n500,d\n1,e\n")) << 2
                                     << QStringList{QStringLiteral("1 行目: No.「abc」は 1 以上の数字ではありません。"),
                                                    QStringLiteral("2 行目: No.「0」は 1 以上の数字ではありません。"),
                                                    QStringLiteral("3 行目: No.「501」は一覧にありません（1～500）。")}
                                     << QString();
        QTest::newRow("repeated number") << 0 << utf8(QStringLiteral("3,a\n3,b\n")) << 1
                                         << QStringList{QStringLiteral("2 行目: No.「3」は 1 行目と同じです。")}
                                         << QString();
        QString tooMany;
        for (int i = 1; i <= 502; ++i)
            tooMany += QStringLiteral(",人%1\n").arg(i);
        QTest::newRow("more rows than the list")
            << 0 << utf8(tooMany) << 500
            << QStringList{QStringLiteral("501 行目: 空いている行がありません（作業員は 500 人までです）。"),
                           QStringLiteral("502 行目: 空いている行がありません（作業員は 500 人までです）。")}
            << QString();
        // 1001 characters is refused. The next case shows that exactly 1000 is taken.
        QTest::newRow("over-long cell") << 0 << utf8(QStringLiteral(",%1\n,ok\n").arg(QString(1001, QLatin1Char('x'))))
                                        << 1 << QStringList{QStringLiteral("1 行目: 1000 文字を超えるセルがあります。")}
                                        << QString();
        QTest::newRow("exactly the longest cell")
            << 0 << utf8(QStringLiteral(",%1\n").arg(QString(1000, QLatin1Char('x')))) << 1 << QStringList{}
            << QString();
        // A file with no mark is also read as Shift_JIS. The cells are checked in the test body.
        QStringEncoder shiftJis("Shift_JIS");
        QTest::newRow("Shift_JIS") << 0 << QByteArray(shiftJis.encode(QStringLiteral(",鉄筋工,山田,佐藤\r\n"))) << 1
                                   << QStringList{} << QString();
        // UTF-16 little-endian with its byte order mark written first.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with a mark")
            << 0 << QByteArray(utf16.encode(QStringLiteral(",型枠工\r\n"))) << 1 << QStringList{} << QString();
        // Bad UTF-8 after a UTF-8 mark refuses the whole file: no entries, no refusals.
        QTest::newRow("invalid UTF-8 after a mark")
            << 0 << QByteArray("\xEF\xBB\xBF,a\xFF\xFE\n") << 0 << QStringList{}
            << QStringLiteral("UTF-8 として読めない文字があります。CSV を UTF-8 か Shift_JIS で保存し直してください。");
        // The length 8 keeps the embedded NULs, which would otherwise end the literal.
        QTest::newRow("binary") << 0 << QByteArray("PK\x03\x04\0\0\x14\0", 8) << 0 << QStringList{}
                                << QStringLiteral("CSV ファイルではありません（文字でない内容があります）。");
        // One byte over kMaxCsvBytes refuses the whole file before any row is read.
        QTest::newRow("too big") << 0 << QByteArray(kMaxCsvBytes + 1, 'a') << 0 << QStringList{}
                                 << QStringLiteral("ファイルが大きすぎます（8 MB まで）。");
        QStringList instructions;
        for (int i = 1; i <= 26; ++i)
            instructions << QStringLiteral("指示%1").arg(i);
        QTest::newRow("26 instructions")
            << 1
            << utf8(QStringLiteral(",作業,%1\n,作業2,%2\n")
                        .arg(instructions.join(QLatin1Char(',')), instructions.mid(0, 25).join(QLatin1Char(','))))
            << 1 << QStringList{QStringLiteral("1 行目: 列が多すぎます（指示事項は 25 件までです）。")} << QString();
        // No. 250 lies past the list's rows. It is still taken and placed after the last entry.
        QTest::newRow("content beyond the list")
            << 1 << utf8(QStringLiteral("250,遠い作業,指示\n")) << 1 << QStringList{} << QString();
        QString manyContents;
        for (int i = 1; i <= kMaxContentEntries + 1; ++i)
            manyContents += QStringLiteral(",作業%1\n").arg(i);
        QTest::newRow("more contents than allowed")
            << 1 << utf8(manyContents) << kMaxContentEntries
            << QStringList{QStringLiteral("1000 行目: 作業内容は 999 件までです。")} << QString();
    }

    void hostileCsv()
    {
        QFETCH(int, list);
        QFETCH(QByteArray, bytes);
        QFETCH(int, entries);
        QFETCH(QStringList, refusals);
        QFETCH(QString, fileError);
        // A bare Site with no settings folder loaded. Only the plan and apply functions are
        // exercised.
        Site site;
        const CsvList kind = list == 0 ? CsvList::Workers : CsvList::Contents;
        // The table is a reference, so applyCsvImport changes the Site's list in place.
        TextTable &table = kind == CsvList::Workers ? site.writable().basicWorkers : site.writable().contentList;
        // An empty list: the site's sample content is cleared.
        table.setRow(1, {QStringLiteral("1")});
        // The plan holds the entries, the refusals and any file error. Nothing is written until
        // applyCsvImport is called.
        const CsvImportPlan plan = planCsvImport(kind, bytes, table);
        QCOMPARE(plan.fileError, fileError);
        QCOMPARE(plan.refusals, refusals);
        QCOMPARE(int(plan.entries.size()), entries);
        applyCsvImport(kind, plan, table);
        // What was taken stands in the list, each cell on one line.
        for (const CsvImportPlan::Entry &entry : plan.entries) {
            for (int c = 1; c < table.columns(); ++c) {
                QCOMPARE(table.cell(entry.row, c), entry.cells.value(c));
                QVERIFY(!table.cell(entry.row, c).contains(QLatin1Char('\n')));
            }
        }
        if (QByteArray(QTest::currentDataTag()) == "quotes and commas") {
            QCOMPARE(table.cell(1, 1), QStringLiteral("A,B組"));
            QCOMPARE(table.cell(1, 2), QStringLiteral("言う\"はい\""));
        }
        if (QByteArray(QTest::currentDataTag()) == "Shift_JIS")
            QCOMPARE(table.row(1).mid(1, 3),
                     (QList<QString>{QStringLiteral("鉄筋工"), QStringLiteral("山田"), QStringLiteral("佐藤")}));
        if (QByteArray(QTest::currentDataTag()) == "content beyond the list") {
            // A No. past the list is added after the last entry.
            QCOMPARE(table.rows(), kContentListRows);
            QCOMPARE(table.cell(1, 1), QStringLiteral("遠い作業"));
        }
    }
    // The preview names each row added and what a changed row held before.
    void importQuestionNamesTheRows()
    {
        Site site;
        // Row 2 leaves the fourth cell blank, which matches the empty fourth cell of the CSV's
        // second data line.
        site.writable().basicWorkers.setRow(
            1, {QStringLiteral("1"), QStringLiteral("W1"), QStringLiteral("甲"), QStringLiteral("乙"), {}});
        site.writable().basicWorkers.setRow(2,
                                            {QStringLiteral("2"), QStringLiteral("W2"), QStringLiteral("丙"), {}, {}});
        const QByteArray csv =
            QStringLiteral("No.,職種(社名),作業責任者,確認者\n1,X組,甲,乙\n2,W2,丙,\n,Y組,,\nabc,Z\n").toUtf8();
        const CsvImportPlan plan = planCsvImport(CsvList::Workers, csv, site.basicWorkers);
        QCOMPARE(csvImportQuestion(CsvList::Workers, plan),
                 QStringLiteral("作業員一覧に取り込みます: 追加 1 件、変更 1 件（変更なし 1 件）。\n"
                                "　変更 No.1 W1 ／ 甲 ／ 乙 → X組 ／ 甲 ／ 乙\n"
                                "　追加 No.3 Y組\n"
                                "取り込めない行（1 行）:\n"
                                "　5 行目: No.「abc」は 1 以上の数字ではありません。\n\n"
                                "取り込んで設定ファイルに保存しますか？"));
    }
};

NIPPO_TEST(SettingsSafety)
#include "test_settingssafety.moc"
