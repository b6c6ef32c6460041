// Damaged data files through the reader and the window's open-then-save
// path: what is read, what the user is told, and that the .bak beside a
// file read only in part keeps the whole copy.

#include "document/reportfile.h"
#include "document/site.h"
#include "support/damagedfiles.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

QString pathOf(const QTemporaryDir &dir, const QString &name)
{
    return dir.filePath(name + QStringLiteral(".poo"));
}

QString shownText(const FakeDialogs &dialogs)
{
    return dialogs.shown.join(QLatin1Char('|'));
}

}  // namespace

class DamagedFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_files = writeDamagedFiles(m_dir.path());
        m_whole = wholeSiteBytes();
        QVERIFY(writeBytes(pathOf(m_dir, QStringLiteral("whole")), m_whole));
    }

    // The reader itself: a cut file keeps the sheets before the cut, and
    // never more rows than the file has lines.
    void readerKeepsWhatWasRead()
    {
        for (const DamagedFile &damaged : std::as_const(m_files)) {
            if (damaged.read == DamagedRead::Refused)
                continue;
            QStringList lines;
            QVERIFY(readTextLines(pathOf(m_dir, damaged.name), lines));
            Site site;
            ReportFile file;
            const bool whole = file.readLines(lines, site, damaged.name);
            QVERIFY2(whole == (damaged.read == DamagedRead::Whole), qPrintable(damaged.name + file.errorString()));
            QVERIFY2(site.records.rows() <= qMax(lines.size(), kInitialListRows), qPrintable(damaged.name));
            QVERIFY2(site.records.sheetCount() <= kWholeSheets, qPrintable(damaged.name));
            if (damaged.read == DamagedRead::Partial)
                QVERIFY2(file.listReplaced() || lines.size() < 3, qPrintable(damaged.name));
        }
    }

    // 開く then 保存 onto the same name, as a user would after the warning.
    void openThenSaveKeepsTheWholeCopy()
    {
        for (const DamagedFile &damaged : std::as_const(m_files)) {
            const QString path = pathOf(m_dir, damaged.name);
            const QString backup = m_dir.filePath(damaged.name + QStringLiteral(".bak"));
            // A pipe is never read here either.
            const bool regular = damaged.read != DamagedRead::Refused;
            const QByteArray before = regular ? bytesOf(path) : QByteArray();
            const QByteArray backupBefore = regular ? bytesOf(backup) : QByteArray();
            SheetFixture window;
            // The whole site is open first: a refused file must leave it so.
            window.dialogs.files << pathOf(m_dir, QStringLiteral("whole")) << path;
            window.commands.storage().openFile();
            QCOMPARE(window.site.records.sheetCount(), kWholeSheets);
            window.dialogs.shown.clear();
            window.commands.storage().openFile();
            const QString told = shownText(window.dialogs);
            QVERIFY2(told.contains(damaged.message), qPrintable(damaged.name + QStringLiteral(": ") + told.left(400)));
            QVERIFY2(!told.contains(QChar(0)), qPrintable(damaged.name));
            switch (damaged.read) {
            case DamagedRead::Refused:
                QCOMPARE(window.site.records.sheetCount(), kWholeSheets);
                QCOMPARE(saveNamesFor(window.site.fileName).dataFile, pathOf(m_dir, QStringLiteral("whole")));
                QCOMPARE(window.commands.files().proposedSaveName(), QStringLiteral("whole.poo"));
                break;
            case DamagedRead::Whole:
                QVERIFY2(window.site.partialRead.dataFile.isEmpty(), qPrintable(damaged.name));
                QVERIFY(!window.commands.files().windowCaption().contains(QStringLiteral("途中まで")));
                break;
            case DamagedRead::Partial: {
                QCOMPARE(window.site.partialRead.dataFile, path);
                const int sheetsRead = window.site.records.sheetCount();
                // A cut after `kept` lines keeps the sheets of lines 4 to kept + 1
                // (the last one in part); the count names no sheet beyond them.
                const int kept = damaged.name.startsWith(QStringLiteral("cut-")) ? damaged.name.mid(4).toInt() : 0;
                if (kept >= 3)
                    QCOMPARE(sheetsRead, qMin(kept - 2, kWholeSheets));
                QVERIFY(sheetsRead <= kWholeSheets);
                QVERIFY2(told.contains(QStringLiteral("読めたのは %1 シートです。").arg(sheetsRead)), qPrintable(told));
                QVERIFY(window.commands.files().windowCaption().contains(QStringLiteral("途中までしか読めていません")));
                QVERIFY(!window.site.isModified());
                // 保存 onto it asks; いいえ (the default) writes nothing.
                window.dialogs.shown.clear();
                window.dialogs.files << path;
                window.dialogs.answers << false;
                QVERIFY(!window.commands.storage().saveFile());
                QVERIFY2(shownText(window.dialogs)
                             .contains(QStringLiteral("は途中までしか読めませんでした（%1 シート）").arg(sheetsRead)),
                         qPrintable(shownText(window.dialogs)));
                QCOMPARE(bytesOf(path), before);
                QCOMPARE(bytesOf(backup), backupBefore);
                // はい writes the sheets read to the data file; the .bak keeps the whole copy.
                window.dialogs.files << path;
                window.dialogs.answers << true;
                QVERIFY(window.commands.storage().saveFile());
                QVERIFY(window.commands.storage().finishSaving());
                QVERIFY(bytesOf(path) != before);
                QCOMPARE(bytesOf(backup), m_whole);
                QVERIFY(!window.commands.files().windowCaption().contains(QStringLiteral("途中まで")));
                // A later save asks nothing more and still leaves the .bak.
                window.dialogs.shown.clear();
                window.dialogs.files << path;
                QVERIFY(window.commands.storage().saveFile());
                QVERIFY(window.commands.storage().finishSaving());
                QVERIFY2(!shownText(window.dialogs).contains(QStringLiteral("質問:")),
                         qPrintable(shownText(window.dialogs)));
                QCOMPARE(bytesOf(backup), m_whole);
                // Restore the damaged file for the other readers of the table.
                QVERIFY(writeBytes(path, before));
                break;
            }
            }
        }
    }

    // Saved under a new name, the site read in part is written whole there,
    // with its own .bak, and the damaged file and its .bak stay as they were.
    void partialReadSavedUnderANewName()
    {
        const QString path = pathOf(m_dir, QStringLiteral("cut-12"));
        const QByteArray before = bytesOf(path);
        SheetFixture window;
        window.dialogs.files << path;
        window.commands.storage().openFile();
        QVERIFY(!window.site.partialRead.dataFile.isEmpty());
        const QString other = m_dir.filePath(QStringLiteral("new-name.poo"));
        window.dialogs.shown.clear();
        window.dialogs.files << other;
        QVERIFY(window.commands.storage().saveFile());
        QVERIFY(window.commands.storage().finishSaving());
        QVERIFY2(!shownText(window.dialogs).contains(QStringLiteral("質問:")), qPrintable(shownText(window.dialogs)));
        QCOMPARE(bytesOf(m_dir.filePath(QStringLiteral("new-name.bak"))), bytesOf(other));
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(bytesOf(m_dir.filePath(QStringLiteral("cut-12.bak"))), m_whole);
    }

private:
    QTemporaryDir m_dir;
    QList<DamagedFile> m_files;
    QByteArray m_whole;
};

NIPPO_TEST(DamagedFiles)
#include "test_damagedfiles.moc"
