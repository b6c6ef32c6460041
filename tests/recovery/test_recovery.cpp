// Nothing lost when the machine dies: the recovery copy written while a site
// is unsaved, offered at the next start, and the dated backups of each save.

#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "editing/recovery.h"
#include "support/damagedfiles.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace nippo;
using namespace nippo::test;

namespace {

// Milliseconds on the monotonic clock, the same in every process.
qint64 monotonicMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

// Short times, so that a test sees several writes in a second.
constexpr RecoveryWriter::Timing kFast{60, 400};

// A window on the whole 30-sheet site of `dir`, with its recovery writer.
struct Window : SheetFixture {
    RecoveryWriter recovery;
    Window(const QString &dataFile, const QString &folder, RecoveryWriter::Timing timing = kFast)
        : recovery(site, dialogs, folder, timing)
    {
        recovery.follow(commands);
        dialogs.files << dataFile;
        commands.storage().openFile();
    }
    // Changes the first notes line of sheet `no` as typing and leaving it does.
    void note(int no, const QString &text)
    {
        editor.setCurrentNo(QString::number(no));
        commands.navigator().loadSheet();
        editor.setField(notesColumn(1), text);
        commands.fields().writeSheet();
    }
};

DatedBackupRequest backupRequest(const QString &dataFile, const QString &siteName, const QByteArray &bytes,
                                 const QByteArray &previous, const QDateTime &now)
{
    DatedBackupRequest request;
    request.dataFile = dataFile;
    request.siteName = siteName;
    request.bytes = bytes;
    request.previousBytes = previous;
    request.now = now;
    return request;
}

QString notesOf(const Site &site, int no)
{
    return site.records.cell(no, notesColumn(1));
}

QString writeWholeSite(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("現場.poo"));
    writeBytes(path, wholeSiteBytes());
    return path;
}

// What a data file holds, read as opening reads it.
SiteContent contentOf(const QString &dataFile)
{
    Site site;
    QStringList lines;
    readTextLines(dataFile, lines);
    ReportFile().readLines(lines, site);
    return site.content();
}

// A copy as a window that crashed leaves it.
QString writeCopy(const QString &folder, const SiteContent &content, const QString &dataFile, const QDateTime &when)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("recovery-test-%1.poo").arg(when.toMSecsSinceEpoch()));
    writeBytes(path, recoveryBytes(content, dataFile, when));
    return path;
}

}  // namespace

class Recovery : public QObject
{
    Q_OBJECT
private:
    // Starts the crash helper (in `mode`) for a few seeds, kills it at a
    // random moment and checks what the next start restores.
    void checkKilledSites(const QString &mode)
    {
        constexpr int kSeeds = 6;
        constexpr qint64 kSettledMs = 900;  // the quiet wait, the write and some slack
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        int settledSeeds = 0;
        for (quint32 seed = 1; seed <= kSeeds; ++seed) {
            const QString folder = dir.filePath(QStringLiteral("recovery-%1").arg(seed));
            QProcess site;
            QStringList arguments{dataFile, folder, QString::number(seed), QStringLiteral("100"),
                                  QStringLiteral("600")};
            if (!mode.isEmpty())
                arguments << mode;
            site.start(QStringLiteral(NIPPO_CRASHSITE_PATH), arguments);
            QVERIFY(site.waitForStarted());
            QTest::qWait(int(QRandomGenerator(seed).bounded(600, 2500)));
            const qint64 killedAt = monotonicMs();
            ::kill(pid_t(site.processId()), SIGKILL);
            QVERIFY(site.waitForFinished());
            // What was changed, sheet by sheet: the edits in order with their times.
            QMap<int, QList<std::pair<QString, qint64>>> edits;
            for (const QByteArray &line : site.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> fields = line.split(' ');
                if (fields.size() == 4 && fields[0] == "EDIT")
                    edits[fields[2].toInt()].append(
                        {QStringLiteral("E") + QString::fromLatin1(fields[1]), fields[3].toLongLong()});
            }
            QVERIFY2(!edits.isEmpty(), qPrintable(QString::fromLocal8Bit(site.readAllStandardError())));

            SheetFixture next;
            next.dialogs.listChoices << Dialogs::ListChoice{0, 0};
            next.commands.storage().offerRecoveryCopies(folder);
            const bool settled = std::any_of(edits.cbegin(), edits.cend(), [&](const auto &sheet) {
                return sheet.first().second < killedAt - kSettledMs;
            });
            if (!settled)
                continue;  // killed before any change had time to be copied
            ++settledSeeds;
            QVERIFY2(next.site.isModified(), qPrintable(QStringLiteral("seed %1").arg(seed)));
            for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
                const QString restored = notesOf(next.site, it.key());
                // The value is one this sheet was given, no older than the
                // last one given before the copy had settled.
                int earliest = -1;
                int found = -1;
                for (int i = 0; i < it.value().size(); ++i) {
                    if (it.value()[i].second < killedAt - kSettledMs)
                        earliest = i;
                    if (it.value()[i].first == restored)
                        found = i;
                }
                const QString context = QStringLiteral("seed %1, sheet %2: %3").arg(seed).arg(it.key()).arg(restored);
                if (earliest >= 0)
                    QVERIFY2(found >= earliest, qPrintable(context));
                else
                    QVERIFY2(found >= 0 || restored == notesOf(Window(dataFile, folder).site, it.key()),
                             qPrintable(context));
            }
        }
        QVERIFY(settledSeeds >= kSeeds / 2);
    }

private slots:
    // A change is copied aside; the copy reads back as the site's data file;
    // undo back to the saved state and a save each remove it.
    void copyFollowsTheUnsavedState()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        Window window(dataFile, folder);
        QVERIFY(!window.site.isModified());
        QTest::qWait(kFast.quietMs * 3);
        QVERIFY(!window.recovery.hasCopy());

        window.note(5, QStringLiteral("一つ目"));
        QTRY_VERIFY(window.recovery.hasCopy());
        RecoveryCopy copy = readRecoveryCopy(window.recovery.copyPath());
        QVERIFY2(copy.problem.isEmpty(), qPrintable(copy.problem));
        QCOMPARE(copy.dataFile, dataFile);
        QCOMPARE(copy.lines, ReportFile::buildLines(window.site));
        QVERIFY(qAbs(copy.written.secsTo(QDateTime::currentDateTime())) < 60);
        // A running window's copy is never offered to another.
        QVERIFY(orphanedRecoveryCopies(folder).isEmpty());

        window.commands.undo();
        QVERIFY(!window.site.isModified());
        QTRY_VERIFY(!window.recovery.hasCopy());

        window.commands.redo();
        QTRY_VERIFY(window.recovery.hasCopy());
        window.dialogs.files << dataFile;
        QVERIFY(window.commands.storage().saveFile());
        QVERIFY(window.commands.storage().finishSaving());
        QCoreApplication::processEvents();
        QVERIFY(!window.recovery.hasCopy());
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.poo")}, QDir::Files), QStringList());
    }

    // A folder that cannot be written is told once, and work goes on.
    void failedWriteIsToldOnce()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        QVERIFY(writeBytes(blocked, "a file where the folder should be"));
        Window window(dataFile, blocked + QStringLiteral("/recovery"));
        window.dialogs.shown.clear();
        for (int i = 1; i <= 3; ++i) {
            QSignalSpy written(&window.recovery, &RecoveryWriter::copyWritten);
            window.note(i, QStringLiteral("変更%1").arg(i));
            QVERIFY(written.wait(3000));
            QCOMPARE(written.first().first().toBool(), false);
        }
        const QStringList warnings = window.dialogs.shown.filter(QStringLiteral("警告:"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(
            warnings.first().contains(
                QStringLiteral("復元用のコピーを %1 に書けませんでした。").arg(blocked + QStringLiteral("/recovery"))),
            qPrintable(warnings.first()));
        QCOMPARE(notesOf(window.site, 3), QStringLiteral("変更3"));
    }

    // A copy made in one folder from a relative name, restored from another
    // folder: the copy names the file by its absolute path; where that file
    // is gone or holds another site now, 復元 asks and opens the copy as a
    // new site, and no file of another site is written.
    void restoreNeverWritesAnotherSite_data()
    {
        QTest::addColumn<QString>("original");
        QTest::newRow("same site") << QStringLiteral("same");
        QTest::newRow("original missing") << QStringLiteral("missing");
        QTest::newRow("another site in its place") << QStringLiteral("other");
    }
    void restoreNeverWritesAnotherSite()
    {
        QFETCH(QString, original);
        QTemporaryDir first;
        QTemporaryDir second;
        const QString dataFile = writeWholeSite(first);
        SiteContent otherSite = contentOf(dataFile);
        otherSite.rows[1][kSiteNameColumn] = QStringLiteral("別の現場");
        const QByteArray otherBytes = encodeLines(ReportFile::buildLines(otherSite));
        const QString secondFile = second.filePath(QStringLiteral("現場.poo"));
        QVERIFY(writeBytes(secondFile, otherBytes));
        const QString folder = first.filePath(QStringLiteral("recovery"));
        const QString startFolder = QDir::currentPath();
        QByteArray crashedCopy;
        {
            QVERIFY(QDir::setCurrent(first.path()));
            Window crashed(QStringLiteral("現場.poo"), folder);
            crashed.note(7, QStringLiteral("落ちる前"));
            QTRY_VERIFY(crashed.recovery.hasCopy());
            QCOMPARE(readRecoveryCopy(crashed.recovery.copyPath()).dataFile, QFileInfo(dataFile).canonicalFilePath());
            crashedCopy = bytesOf(crashed.recovery.copyPath());
        }
        QVERIFY(writeBytes(QDir(folder).filePath(QStringLiteral("recovery-crashed.poo")), crashedCopy));
        if (original == QLatin1String("missing"))
            QVERIFY(QFile::remove(dataFile));
        if (original == QLatin1String("other"))
            QVERIFY(writeBytes(dataFile, otherBytes));

        QVERIFY(QDir::setCurrent(second.path()));
        SheetFixture next;
        next.dialogs.listChoices << Dialogs::ListChoice{0, 0};  // 復元
        next.commands.storage().offerRecoveryCopies(folder);
        QVERIFY(QDir::setCurrent(startFolder));
        QCOMPARE(notesOf(next.site, 7), QStringLiteral("落ちる前"));
        QVERIFY(next.site.isModified());
        const QStringList questions = next.dialogs.shown.filter(QStringLiteral("質問:"));
        if (original == QLatin1String("same")) {
            QCOMPARE(questions, QStringList());
            QCOMPARE(saveNamesFor(next.site.fileName).dataFile, QFileInfo(dataFile).canonicalFilePath());
            QVERIFY(next.commands.storage().overwriteFile());
            QVERIFY(next.commands.storage().finishSaving());
            QCOMPARE(contentOf(dataFile).rows[7][notesColumn(1)], QStringLiteral("落ちる前"));
        } else {
            QCOMPARE(questions.size(), 1);
            const QString expected = original == QLatin1String("missing")
                ? QStringLiteral("元のファイルが見つかりません")
                : QStringLiteral("には別の現場（別の現場）が入っています");
            QVERIFY2(questions.first().contains(expected), qPrintable(questions.first()));
            QVERIFY(questions.first().contains(QStringLiteral("名前を付けて保存しますか？")));
            QVERIFY(next.site.fileName.isEmpty());
            // 上書き保存 now asks for a name; cancelled, nothing is written.
            next.dialogs.shown.clear();
            QVERIFY(!next.commands.storage().overwriteFile());
            QVERIFY(next.dialogs.shown.value(0).startsWith(QStringLiteral("保存:")));
            if (original == QLatin1String("other"))
                QCOMPARE(bytesOf(dataFile), otherBytes);
        }
        QCOMPARE(bytesOf(secondFile), otherBytes);
        QVERIFY(!QFileInfo::exists(datedBackupFolder(secondFile)));
    }

    // 復元 opens the site as it was, unsaved, under its own file name, so
    // that a save writes it back; the copy goes, the data file waits for it.
    void restoreOpensTheSiteUnsaved()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QByteArray saved = bytesOf(dataFile);
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        SiteContent edited;
        {
            Window crashed(dataFile, folder);
            crashed.note(7, QStringLiteral("落ちる前"));
            edited = crashed.site.content();
        }
        const QString copy = writeCopy(folder, edited, dataFile, QDateTime::currentDateTime().addSecs(5));

        SheetFixture next;
        next.dialogs.listChoices << Dialogs::ListChoice{0, 0};  // 復元
        next.commands.storage().offerRecoveryCopies(folder);
        const QString offered = next.dialogs.shown.value(0);
        QVERIFY2(offered.startsWith(QStringLiteral("一覧:復元|前回保存されなかった変更があります（現場 ")),
                 qPrintable(offered));
        QVERIFY2(offered.endsWith(QStringLiteral("。復元しますか？|復元/破棄/後で")), qPrintable(offered));
        QCOMPARE(notesOf(next.site, 7), QStringLiteral("落ちる前"));
        QCOMPARE(saveNamesFor(next.site.fileName).dataFile, dataFile);
        QVERIFY(next.site.isModified());
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(bytesOf(dataFile), saved);
        next.dialogs.files << dataFile;
        QVERIFY(next.commands.storage().saveFile());
        QVERIFY(next.commands.storage().finishSaving());
        QVERIFY(!next.site.isModified());
        Window reopened(dataFile, folder);
        QCOMPARE(notesOf(reopened.site, 7), QStringLiteral("落ちる前"));
    }

    // 破棄 removes a copy, 後で keeps it for the next start; several copies
    // are listed oldest first.
    void discardAndLater()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        const SiteContent content = contentOf(dataFile);
        const QDateTime now = QDateTime::currentDateTime().addSecs(10);
        const QString older = writeCopy(folder, content, dataFile, now.addSecs(-60));
        const QString newer = writeCopy(folder, content, QString(), now);

        SheetFixture later;
        later.dialogs.listChoices << Dialogs::ListChoice{1, 2};  // 後で
        later.commands.storage().offerRecoveryCopies(folder);
        QCOMPARE(later.dialogs.listRows.size(), 1);
        QCOMPARE(later.dialogs.listRows.first().size(), 2);
        QVERIFY(later.dialogs.listRows.first().at(1).contains(QStringLiteral("（まだ保存されていない現場）")));
        QVERIFY(later.dialogs.shown.first().contains(QStringLiteral("前回保存されなかった変更があります（2 件）。")));
        QVERIFY(QFileInfo::exists(older) && QFileInfo::exists(newer));

        SheetFixture discarding;
        discarding.dialogs.listChoices << Dialogs::ListChoice{0, 1} << Dialogs::ListChoice{0, 2};  // 破棄, then 後で
        discarding.commands.storage().offerRecoveryCopies(folder);
        QVERIFY(!QFileInfo::exists(older));
        QVERIFY(QFileInfo::exists(newer));
        QCOMPARE(discarding.dialogs.listRows.last().size(), 1);
        QVERIFY(!discarding.site.isModified());
    }

    // Copies that are damaged or whose data file moved on: each is offered
    // with what is wrong, and nothing is overwritten.
    void damagedAndStaleCopies()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        const SiteContent content = contentOf(dataFile);
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray whole = recoveryBytes(content, dataFile, now.addSecs(5));

        struct Case {
            QString name;
            QByteArray bytes;
            QString told;  // in the row the list shows
            bool restorable;  // 復元 takes sheets in
        };
        const QString moved = dir.filePath(QStringLiteral("移動した.poo"));
        const QList<Case> cases = {
            {QStringLiteral("cut"), cutAfterLines(whole, 20, 9),
             QStringLiteral("コピーは途中までしか読めません（14 シート）。"), true},
            {QStringLiteral("corrupt"), QByteArray("garbage\r\n\x81\x82\r\n"),
             QStringLiteral("復元用のファイルではないか、壊れているため復元できません。"), false},
            {QStringLiteral("header only"), cutAfterLines(whole, 4, 0),
             QStringLiteral("コピーが壊れているため復元できません。"), false},
            {QStringLiteral("moved"), recoveryBytes(content, moved, now.addSecs(5)),
             QStringLiteral("元のファイルは見つかりません。"), true},
            {QStringLiteral("saved later"), recoveryBytes(content, dataFile, now.addSecs(-3600)),
             QStringLiteral("このコピーより後にデータファイルが保存されています。"), true},
        };
        const QByteArray dataBytes = bytesOf(dataFile);
        for (const Case &c : cases) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            const QString copy = QDir(folder).filePath(
                QStringLiteral("recovery-%1.poo").arg(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
            QVERIFY(writeBytes(copy, c.bytes));
            const QList<RecoveryCopy> found = orphanedRecoveryCopies(folder);
            QCOMPARE(found.size(), 1);
            QVERIFY2(found.first().description().contains(c.told),
                     qPrintable(c.name + QStringLiteral(": ") + found.first().description()));

            SheetFixture next;
            next.dialogs.listChoices << Dialogs::ListChoice{0, 0};
            next.commands.storage().offerRecoveryCopies(folder);
            QCOMPARE(bytesOf(dataFile), dataBytes);
            QCOMPARE(QFileInfo::exists(copy), !c.restorable);
            QCOMPARE(next.site.isModified(), c.restorable);
            if (!c.restorable)
                QVERIFY2(next.dialogs.shown.filter(QStringLiteral("警告:")).join(u'|').contains(c.told),
                         qPrintable(c.name));
            // A copy whose file is gone opens as a new site, after saying so.
            if (c.name == QStringLiteral("moved")) {
                QVERIFY(next.site.fileName.isEmpty());
                QCOMPARE(next.dialogs.shown.filter(QStringLiteral("質問:元のファイルが見つかりません")).size(), 1);
            }
        }
    }

    // The real program killed at random points: the next start restores
    // every change made a while before the kill, and only changes it made.
    void killedSiteIsRestored() { checkKilledSites(QString()); }

    // The same while the user types into one field without ever leaving it.
    void killedWhileTypingIsRestored() { checkKilledSites(QStringLiteral("type")); }

    // Dated backups of one site: the state the first save of an hour
    // replaced and the last state of the hour, the newest 30 kept, none at 0;
    // each listed with its sheets.
    void datedBackupsKeepTheFirstAndLastOfEachHour()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString folder = datedBackupFolder(dataFile);
        const QDateTime start(QDate(2026, 12, 13), QTime(9, 5));
        const QString name = QStringLiteral("〇〇新築/工事");
        QString error;
        // A week entered within one hour: seven saves, each replacing the last.
        QByteArray previous = bytesOf(dataFile);
        for (int day = 1; day <= 7; ++day) {
            const QByteArray saved = previous + QByteArray::number(day);
            QVERIFY(
                keepDatedBackup(backupRequest(dataFile, name, saved, previous, start.addSecs(60 * 7 * day)), &error));
            previous = saved;
        }
        QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(names,
                 (QStringList{QStringLiteral("〇〇新築_工事_20261213-0911.poo"),
                              QStringLiteral("〇〇新築_工事_20261213-0954.poo")}));
        QCOMPARE(bytesOf(QDir(folder).filePath(names.first())), bytesOf(dataFile));
        QCOMPARE(bytesOf(QDir(folder).filePath(names.last())), previous);
        // The next hour: its first save replaces what the newest backup holds, so only the new state is kept.
        const QDateTime nextHour(QDate(2026, 12, 13), QTime(10, 0));
        QVERIFY(keepDatedBackup(backupRequest(dataFile, name, previous + "x", previous, nextHour.addSecs(60 * 59)),
                                &error));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
        // Two saves in one minute leave one backup of that minute.
        QVERIFY(keepDatedBackup(
            backupRequest(dataFile, name, previous + "y", previous + "x", nextHour.addSecs(60 * 59 + 30)), &error));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
        QCOMPARE(bytesOf(QDir(folder).filePath(QStringLiteral("〇〇新築_工事_20261213-1059.poo"))), previous + "y");

        // The newest 30 stay: exactly 30 kept, the 31st removes the oldest.
        QByteArray state = previous + "y";
        for (int hour = 2; hour <= 28; ++hour) {
            const QByteArray next = state + "z";
            QVERIFY(keepDatedBackup(backupRequest(dataFile, name, next, state, start.addSecs(3600 * hour)), &error));
            state = next;
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 30);
        QVERIFY(keepDatedBackup(backupRequest(dataFile, name, state + "z", state, start.addSecs(3600 * 29)), &error));
        names = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 30);
        QCOMPARE(names.first(), QStringLiteral("〇〇新築_工事_20261213-0954.poo"));
        // 0 keeps none and writes none.
        DatedBackupRequest none = backupRequest(dataFile, QStringLiteral("三つ目"), state, state, start);
        none.keep = 0;
        QVERIFY(keepDatedBackup(none, &error));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("三つ目_*")}, QDir::Files), QStringList());

        const QList<DatedBackup> listed = datedBackups(dataFile);
        QCOMPARE(listed.size(), 30);
        QCOMPARE(listed.last().time, QDateTime(QDate(2026, 12, 13), QTime(9, 54)));
        QCOMPARE(listed.last().sheetCount, kWholeSheets);
        QVERIFY(!listed.last().lastWorkDate.isEmpty());
    }

    // Sites whose names a pattern would confuse: saving one never prunes,
    // replaces or skips for the other's backups.
    void datedBackupsTouchOnlyTheirOwnSite_data()
    {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("other");
        QTest::newRow("brackets") << QStringLiteral("[AB]") << QStringLiteral("A_xy");
        QTest::newRow("case") << QStringLiteral("abc") << QStringLiteral("ABC");
        QTest::newRow("case, other way") << QStringLiteral("ABC") << QStringLiteral("abc");
        QTest::newRow("star") << QStringLiteral("a*") << QStringLiteral("ab");
        QTest::newRow("star, longer other") << QStringLiteral("a*") << QStringLiteral("a__x");
        QTest::newRow("question mark") << QStringLiteral("?") << QStringLiteral("x");
        QTest::newRow("prefix of the other") << QStringLiteral("A") << QStringLiteral("A_1");
    }
    void datedBackupsTouchOnlyTheirOwnSite()
    {
        QFETCH(QString, mine);
        QFETCH(QString, other);
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString folder = datedBackupFolder(dataFile);
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        QString error;
        // Thirty hours of both sites; the other site's last one is in the hour of mine.
        for (int hour = 0; hour < 30; ++hour) {
            QVERIFY(
                keepDatedBackup(backupRequest(dataFile, other, "other", {}, start.addSecs(3600 * hour + 60)), &error));
            QVERIFY(keepDatedBackup(backupRequest(dataFile, mine, "mine", {}, start.addSecs(3600 * hour)), &error));
        }
        QVERIFY(keepDatedBackup(backupRequest(dataFile, other, "other", {}, start.addSecs(3600 * 30 + 60)), &error));
        QMap<QString, QByteArray> others;
        for (const QString &file : QDir(folder).entryList(QDir::Files)) {
            if (bytesOf(QDir(folder).filePath(file)) == "other")
                others.insert(file, "other");
        }
        QCOMPARE(others.size(), 30);
        QVERIFY(keepDatedBackup(backupRequest(dataFile, mine, "mine, later", {}, start.addSecs(3600 * 30)), &error));
        int mineKept = 0;
        bool laterKept = false;
        for (const QString &file : QDir(folder).entryList(QDir::Files)) {
            const QByteArray bytes = bytesOf(QDir(folder).filePath(file));
            mineKept += bytes.startsWith("mine") ? 1 : 0;
            laterKept = laterKept || bytes == "mine, later";
        }
        QCOMPARE(mineKept, 30);
        QVERIFY(laterKept);
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QCOMPARE(bytesOf(QDir(folder).filePath(it.key())), it.value());
    }

    // Each save keeps a dated backup; バックアップから復元 opens one as a new site.
    void saveKeepsABackupThatOpensAsANewSite()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        Window window(dataFile, dir.filePath(QStringLiteral("recovery")));
        window.note(3, QStringLiteral("保存した内容"));
        window.dialogs.files << dataFile;
        QVERIFY(window.commands.storage().saveFile());
        QVERIFY(window.commands.storage().finishSaving());
        // The first save keeps the state it replaced beside the one it wrote.
        const QList<DatedBackup> backups = datedBackups(dataFile);
        QCOMPARE(backups.size(), 2);
        QCOMPARE(bytesOf(backups.first().path), bytesOf(dataFile));
        QCOMPARE(bytesOf(backups.last().path), wholeSiteBytes());

        window.note(3, QStringLiteral("後で消した"));
        window.dialogs.listChoices << Dialogs::ListChoice{0, 0};
        window.dialogs.saveAnswers << Dialogs::SaveAnswer::Discard;
        window.commands.storage().openDatedBackup();
        QVERIFY2(window.dialogs.shown.join(u'|').contains(QStringLiteral("一覧:バックアップから復元|")),
                 qPrintable(window.dialogs.shown.join(u'|')));
        QVERIFY(window.dialogs.listRows.last().first().contains(QStringLiteral("%1 シート").arg(kWholeSheets)));
        QCOMPARE(notesOf(window.site, 3), QStringLiteral("保存した内容"));
        QVERIFY(window.site.fileName.isEmpty());
        QVERIFY(window.site.isModified());
        // The next save asks for a name: the data file is not written unasked.
        window.dialogs.shown.clear();
        QVERIFY(!window.commands.storage().saveFile());
        QVERIFY(window.dialogs.shown.first().startsWith(QStringLiteral("保存:")));
    }
};

NIPPO_TEST(Recovery)
#include "test_recovery.moc"
