/*
 * Tests DataFileGuard, which reads a data file into lines and takes a lock file beside it. When
 * another copy already holds that lock, the guard warns through the dialogs object and still opens
 * the file. Afterwards the guard reports whether the file on disk differs from what it read or
 * last wrote. Each test builds a temporary folder holding one data file, reads it through a guard,
 * and records every message in FakeDialogs. It then checks the lock file, the recorded messages
 * and the disk state. The last test runs the same checks through two SheetFixture editors that
 * save one file in turn.
 */
#include "document/datafileguard.h"
#include "document/recordlayout.h"
#include "editing/fileoperations.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/files.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// Two CRLF-ended lines, which the tests expect read to return as "1" and "28" with the line ends
// removed.
const QByteArray kContent = "1\r\n28\r\n";

// A folder with one data file.
struct DataFolder {
    // Declared before path because members are initialised in declaration order, and path is built
    // from this directory.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("現場.poo"));
    // The file and its folder go away when the QTemporaryDir member is destroyed at the end of
    // each test.
    DataFolder() { writeBytes(path, kContent); }
};

// The id of a process that has ended.
qint64 endedProcessId()
{
    // The shell prints its own process id and exits, so once waitForFinished returns that id names
    // a process that is no longer running; if the shell never starts, the output is empty,
    // toLongLong gives 0 and the caller's pid > 0 check fails.
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    shell.waitForFinished();
    return shell.readAllStandardOutput().trimmed().toLongLong();
}

}  // namespace

class DataFileGuards : public QObject
{
    Q_OBJECT
private slots:
    // A lone reader gets the lines, holds the lock, shows no dialog, and release deletes the lock
    // file again.
    void readLocksTheFile()
    {
        DataFolder folder;
        DataFileGuard guard;
        FakeDialogs dialogs;
        QStringList lines;
        QString error;
        QVERIFY(guard.read(folder.path, lines, error, dialogs));
        QCOMPARE(lines, QStringList({"1", "28"}));
        QVERIFY(guard.holdsLock());
        QVERIFY(QFileInfo::exists(DataFileGuard::lockPathFor(folder.path)));
        QVERIFY(dialogs.shown.isEmpty());
        guard.release();
        QVERIFY(!QFileInfo::exists(DataFileGuard::lockPathFor(folder.path)));
    }

    // The second copy is told who holds the file, and opens it all the same.
    void secondCopyIsWarned()
    {
        DataFolder folder;
        DataFileGuard first;
        DataFileGuard second;
        FakeDialogs dialogs;
        QStringList lines;
        QString error;
        QVERIFY(first.read(folder.path, lines, error, dialogs));
        // The second guard finds the first one's lock file, so its read still succeeds but shows
        // one message and does not take the lock.
        QVERIFY(second.read(folder.path, lines, error, dialogs));
        QVERIFY(first.holdsLock());
        QVERIFY(!second.holdsLock());
        QCOMPARE(dialogs.shown.size(), 1);
        const QString warning = dialogs.shown.first();
        // Both guards run in this process on this machine, so the warning is checked for the
        // current host and for the owner of the lock file on disk.
        QVERIFY2(warning.startsWith(QStringLiteral("警告:") + folder.path), qPrintable(warning));
        QVERIFY2(warning.contains(QSysInfo::machineHostName()), qPrintable(warning));
        QVERIFY2(warning.contains(QFileInfo(DataFileGuard::lockPathFor(folder.path)).owner()), qPrintable(warning));
        QCOMPARE(lines, QStringList({"1", "28"}));
    }

    // A lock left by a copy that is no longer running is taken over quietly.
    void staleLockIsTakenOver()
    {
        DataFolder folder;
        const qint64 pid = endedProcessId();
        QVERIFY(pid > 0);
        // The lock is written by hand as three lines: process id, application name and host name.
        // Name and host match this run, so only the ended id can make the lock stale.
        QVERIFY(writeBytes(DataFileGuard::lockPathFor(folder.path),
                           QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                               + QSysInfo::machineHostName().toUtf8() + '\n'));
        DataFileGuard guard;
        FakeDialogs dialogs;
        QStringList lines;
        QString error;
        QVERIFY(guard.read(folder.path, lines, error, dialogs));
        QVERIFY(guard.holdsLock());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Each row gives the bytes left on disk after the read and whether changedOnDisk must report a
    // change. "same size" alters one byte without changing the length. "removed" expects no
    // change: a file that is gone does not count as changed.
    void changedOnDisk_data()
    {
        QTest::addColumn<QByteArray>("onDisk");  // empty: the file was removed
        QTest::addColumn<bool>("asked");
        QTest::newRow("unchanged") << kContent << false;
        QTest::newRow("longer") << kContent + "x\r\n" << true;
        QTest::newRow("same size") << QByteArray("2\r\n28\r\n") << true;
        QTest::newRow("removed") << QByteArray() << false;
    }
    void changedOnDisk()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, asked);
        {
            DataFolder folder;
            DataFileGuard guard;
            FakeDialogs dialogs;
            QStringList lines;
            QString error;
            QVERIFY(guard.read(folder.path, lines, error, dialogs));
            const QDateTime modified = QFileInfo(folder.path).lastModified();
            // An empty onDisk stands for the removed case, which is why no row writes an empty
            // file.
            if (onDisk.isEmpty()) {
                QVERIFY(QFile::remove(folder.path));
            } else {
                QVERIFY(writeBytes(folder.path, onDisk));
                // The same time too: only the content tells.
                QFile file(folder.path);
                // The file is opened because setFileTime works only on an open file; ReadWrite
                // keeps the bytes just written.
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
            }
            QCOMPARE(DataFileGuard::changedOnDisk(guard.diskState()), asked);
            // The question text depends only on the path, so it is the same for every row,
            // including the removed file.
            QCOMPARE(DataFileGuard::changedOnDiskQuestion(folder.path),
                     folder.path + QStringLiteral(" は読み込んだ後に他で変更されています。上書きしますか？"));
            // Another file is not the open one.
            QVERIFY(guard.isOpenFile(folder.path));
            // isOpenFile compares with the path that was read, so a sibling in the same folder is
            // not the open file.
            QVERIFY(!guard.isOpenFile(folder.dir.filePath(QStringLiteral("別.poo"))));
        }
    }

    // What this copy wrote is what it compares with next time.
    void ownSaveIsNotAChange()
    {
        DataFolder folder;
        DataFileGuard guard;
        FakeDialogs dialogs;
        QStringList lines;
        QString error;
        QVERIFY(guard.read(folder.path, lines, error, dialogs));
        const QByteArray saved = kContent + "more\r\n";
        QVERIFY(writeBytes(folder.path, saved));
        // written records the saved bytes, so the next changedOnDisk compares against them rather
        // than against kContent read at first.
        guard.written(folder.path, saved);
        QVERIFY(!DataFileGuard::changedOnDisk(guard.diskState()));
        // Saving under another name moves the lock there.
        const QString other = folder.dir.filePath(QStringLiteral("別.poo"));
        QVERIFY(writeBytes(other, saved));
        guard.written(other, saved);
        QVERIFY(guard.holdsLock());
        // The lock now exists for the new name, and the next line checks that the old name's lock
        // file has been deleted.
        QVERIFY(QFileInfo::exists(DataFileGuard::lockPathFor(other)));
        QVERIFY(!QFileInfo::exists(DataFileGuard::lockPathFor(folder.path)));
    }

    // Two windows on one file: the second is warned on opening, and the
    // first, saving after the second, is asked before replacing its work.
    void twoEditorsOnOneFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("現場A.poo"));
        SheetFixture a;
        // Editor a fills a sheet and saves it; each path appended to dialogs.files is what the
        // fake file dialog hands back on the next save or open.
        startSheet(a.editor, 1, QStringLiteral("2021/08/02"), QStringLiteral("2021/08/02"));
        a.editor.setField(kSiteNameColumn, QStringLiteral("A棟"));
        a.dialogs.files << path;
        QVERIFY(a.commands.storage().saveFile() && a.commands.storage().finishSaving());

        SheetFixture b;
        b.dialogs.files << path;
        b.commands.storage().openFile();
        // Opening shows two messages, and the second is the lock warning because a still holds the
        // file; the first message is not checked here.
        QCOMPARE(b.dialogs.shown.size(), 2);
        QVERIFY2(b.dialogs.shown.at(1).startsWith(QStringLiteral("警告:") + path), qPrintable(b.dialogs.shown.at(1)));
        b.editor.setField(kSiteNameColumn, QStringLiteral("B棟"));
        b.dialogs.files << path;
        QVERIFY(b.commands.storage().saveFile() && b.commands.storage().finishSaving());
        // Kept so the test can prove later that a's declined save left b's bytes untouched.
        const QByteArray bSaved = bytesOf(path);

        a.dialogs.shown.clear();
        a.dialogs.files << path;
        // The queued false answers the overwrite question. saveFile still succeeds, but
        // finishSaving then returns false and writes nothing.
        a.dialogs.answers << false;
        QVERIFY(a.commands.storage().saveFile());
        QVERIFY(!a.commands.storage().finishSaving());
        QCOMPARE(a.dialogs.shown.size(), 2);
        // The "質問:" prefix marks the question, which is asked because b wrote the file after a
        // last saved it.
        QVERIFY(a.dialogs.shown.at(1).startsWith(QStringLiteral("質問:") + path));
        QCOMPARE(bytesOf(path), bSaved);

        a.dialogs.files << path;
        // This time the answer is yes, so a's content replaces what b saved.
        a.dialogs.answers << true;
        QVERIFY(a.commands.storage().saveFile() && a.commands.storage().finishSaving());
        QVERIFY(bytesOf(path) != bSaved);
    }
};

NIPPO_TEST(DataFileGuards)
#include "test_datafileguard.moc"
