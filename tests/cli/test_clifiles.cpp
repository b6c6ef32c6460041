// What the tool and the saves do to files on disk: each written file
// replaced whole and synced with its folder, long names, read-only files,
// locks held by a window, and tab-separated cells that hold tabs.

#include "common/durablefile.h"
#include "common/textfile.h"
#include "document/datafileguard.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "document/site.h"
#include "support/clitool.h"
#include "support/files.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace nippo;
using namespace nippo::test;

namespace {

// A site of `count` sheets whose 天候 is `weather`.
QByteArray siteBytes(int count, const QString &weather)
{
    Site site;
    RecordList list;
    list.resizeRows(count + kInitialListRows);
    list.setStartupHeader();
    for (int row = 1; row <= count; ++row) {
        list.setCell(row, kNoColumn, QString::number(row));
        list.setCell(row, kInstructionDateColumn, QStringLiteral("2026/12/%1").arg(row, 2, 10, QLatin1Char('0')));
        list.setCell(row, kWorkDateColumn, QStringLiteral("2026/12/%1").arg(row, 2, 10, QLatin1Char('0')));
        list.setCell(row, kWeatherColumn, weather);
    }
    site.replaceRecords(list.allRows(), count);
    return encodeLines(ReportFile::buildLines(site));
}

// The steps of every durable write while it lives.
struct RecordedSteps {
    QList<std::pair<DurableFile::Step, QString>> steps;
    RecordedSteps()
    {
        DurableFile::observeSteps([this](DurableFile::Step step, const QString &path) { steps.append({step, path}); });
    }
    ~RecordedSteps() { DurableFile::observeSteps({}); }
};

// A file's permission bits as chmod writes them (0640); ~0 when it is missing.
unsigned permissionBits(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : ~0u;
}

QString longName(int bytes, const QString &extension)
{
    // Three bytes a character in UTF-8, then ASCII to the exact length.
    const int wide = (bytes - int(extension.size())) / 3;
    QString name(wide, QChar(0x5DE5));  // 工
    name += QString(bytes - int(extension.size()) - 3 * wide, QLatin1Char('a'));
    return name + extension;
}

}  // namespace

class DiskWrites : public QObject
{
    Q_OBJECT
private slots:
    // The file is synced under a short temporary name, renamed over the old
    // one, and the folder synced after the rename; the permissions stay.
    void writeSyncsTheFileThenRenamesThenSyncsTheFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("現場.poo"));
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        RecordedSteps recorded;
        QString error;
        QVERIFY2(writeFileAtomically(path, "new", &error), qPrintable(error));
        QCOMPARE(bytesOf(path), QByteArray("new"));
        QCOMPARE(recorded.steps.size(), 3);
        QCOMPARE(recorded.steps[0].first, DurableFile::Step::SyncFile);
        QCOMPARE(QFileInfo(recorded.steps[0].second).absolutePath(), QFileInfo(path).absolutePath());
        QVERIFY(QFileInfo(recorded.steps[0].second).fileName().size() < 40);
        QCOMPARE(recorded.steps[1], std::make_pair(DurableFile::Step::Rename, QFileInfo(path).absoluteFilePath()));
        QCOMPARE(recorded.steps[2], std::make_pair(DurableFile::Step::SyncFolder, QFileInfo(path).absolutePath()));
        QCOMPARE(permissionBits(path), 0640u);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("現場.poo")});
    }

    // A read-only file is refused, also for root, and stays as it was; a
    // link is followed and stays a link.
    void readOnlyFilesAreRefusedAndLinksFollowed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("読取専用.poo"));
        QVERIFY(writeBytes(path, "kept"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QString error;
        QVERIFY(!writeFileAtomically(path, "over", &error));
        QVERIFY2(error.contains(QStringLiteral("読み取り専用のファイルです（属性 444）")), qPrintable(error));
        QCOMPARE(bytesOf(path), QByteArray("kept"));
        QCOMPARE(permissionBits(path), 0444u);

        const QString target = dir.filePath(QStringLiteral("本体.poo"));
        const QString link = dir.filePath(QStringLiteral("リンク.poo"));
        QVERIFY(writeBytes(target, "target"));
        QVERIFY(QFile::link(target, link));
        QVERIFY2(writeFileAtomically(link, "through the link", &error), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(target), QByteArray("through the link"));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).isEmpty());
    }

    // The longest name the file system takes (255 bytes) saves and locks;
    // one byte more is told as too long.
    void longestNamesSaveAndLock_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("takes");
        QTest::newRow("250 bytes") << 250 << true;
        QTest::newRow("255 bytes") << 255 << true;
        QTest::newRow("256 bytes") << 256 << false;
    }
    void longestNamesSaveAndLock()
    {
        QFETCH(int, bytes);
        QFETCH(bool, takes);
        QTemporaryDir dir;
        const QString path = dir.filePath(longName(bytes, QStringLiteral(".poo")));
        QCOMPARE(QFile::encodeName(QFileInfo(path).fileName()).size(), bytes);
        QString error;
        QCOMPARE(writeFileAtomically(path, "site", &error), takes);
        if (!takes) {
            QVERIFY2(error.contains(QStringLiteral("ファイル名が長すぎます")), qPrintable(error));
            return;
        }
        QCOMPARE(bytesOf(path), QByteArray("site"));
        QString holder;
        QString problem;
        const std::unique_ptr<QLockFile> lock = DataFileGuard::tryLock(path, &holder, &problem);
        QVERIFY2(lock, qPrintable(problem));
        QVERIFY(QFileInfo::exists(DataFileGuard::lockPathFor(path)));
        // The lock is held: a second taker sees this program as its holder.
        QVERIFY(!DataFileGuard::tryLock(path, &holder, &problem));
        QVERIFY2(holder.contains(QStringLiteral("のユーザー")), qPrintable(holder));
    }
};

class ToolAndLocks : public QObject
{
    Q_OBJECT
private slots:
    // recalc writes no data file a window holds open (exit 1, the holder
    // named); reading commands take no lock and say nothing about saving.
    void toolWritesNoLockedFile()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("元.poo"));
        const QString output = dir.filePath(QStringLiteral("開いている.poo"));
        QVERIFY(writeBytes(source, siteBytes(3, QStringLiteral("晴れ"))));
        QVERIFY(writeBytes(output, "held by a window"));
        QString holder;
        const std::unique_ptr<QLockFile> windowLock = DataFileGuard::tryLock(output, &holder, nullptr);
        QVERIFY(windowLock);

        const Result refused = runTool({QStringLiteral("recalc"), source, QStringLiteral("-o"), output});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("開いているため、書き込みません")), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("のユーザー")), qPrintable(refused.err));
        QCOMPARE(bytesOf(output), QByteArray("held by a window"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("開いている.bak"))));

        QVERIFY(writeBytes(output, siteBytes(2, QStringLiteral("曇り"))));
        const Result read = runTool({QStringLiteral("list"), output});
        QCOMPARE(read.exitCode, 0);
        QVERIFY2(!read.err.contains(QStringLiteral("開いています")) && !read.err.contains(QStringLiteral("保存")),
                 qPrintable(read.err));
        QCOMPARE(read.out.count(QLatin1Char('\n')), 2);
        // Once the window lets go, recalc writes it.
        windowLock->unlock();
        const Result written = runTool({QStringLiteral("recalc"), source, QStringLiteral("-o"), output});
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(bytesOf(output), bytesOf(dir.filePath(QStringLiteral("開いている.bak"))));
    }

    // A tab or backslash in a cell is escaped, and every line keeps its cells.
    void tabSeparatedCellsAreEscaped_data()
    {
        QTest::addColumn<QString>("weather");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << QStringLiteral("晴れ") << QStringLiteral("晴れ");
        QTest::newRow("tab") << QStringLiteral("晴\tのち雨") << QStringLiteral("晴\\tのち雨");
        QTest::newRow("backslash") << QStringLiteral("C:\\雨") << QStringLiteral("C:\\\\雨");
        QTest::newRow("backslash then t") << QStringLiteral("\\t") << QStringLiteral("\\\\t");
        QTest::newRow("tabs only") << QStringLiteral("\t\t") << QStringLiteral("\\t\\t");
    }
    void tabSeparatedCellsAreEscaped()
    {
        QFETCH(QString, weather);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("タブ.poo"));
        QVERIFY(writeBytes(path, siteBytes(2, weather)));
        const Result result = runTool({QStringLiteral("list"), path});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 4);
            QCOMPARE(cells[3], printed);
        }
    }
};

NIPPO_TEST(DiskWrites)
NIPPO_TEST(ToolAndLocks)
#include "test_clifiles.moc"
