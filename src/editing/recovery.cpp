#include "recovery.h"

#include "common/dialogs.h"
#include "common/textfile.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "document/sheetorder.h"
#include "editing/fileoperations.h"
#include "editing/sheetcommands.h"
#include "editing/unstoredtyping.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace nippo {

namespace {

const QString kMark = QStringLiteral("NIPPO-RECOVERY 1");
constexpr int kHeaderLines = 4;

QString lockPathOf(const QString &copy)
{
    return copy + QStringLiteral(".lock");
}

// A name of its own for each writer: the time it started, the process and a
// counter for several windows of one process.
QString newCopyName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("recovery-%1-%2-%3.poo")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

QString siteNameOf(const SiteContent &content)
{
    return content.rows.size() > 1 ? content.rows[1].value(kSiteNameColumn).trimmed() : QString();
}

} // namespace

QString RecoveryCopy::description() const
{
    QString text = QStringLiteral("現場 %1、%2")
                       .arg(siteName.isEmpty() ? QStringLiteral("（名前なし）") : siteName,
                            written.isValid() ? written.toString(QStringLiteral("M月d日 H:mm")) : QStringLiteral("日時不明"));
    text += dataFile.isEmpty() ? QStringLiteral("（まだ保存されていない現場）")
                               : QStringLiteral("（%1）").arg(QDir::toNativeSeparators(dataFile));
    if (!dataFile.isEmpty() && !QFileInfo::exists(dataFile))
        text += QStringLiteral(" 元のファイルは見つかりません。");
    if (dataFileSavedLater)
        text += QStringLiteral(" このコピーより後にデータファイルが保存されています。");
    if (!problem.isEmpty())
        text += QStringLiteral(" ") + problem;
    return text;
}

QString defaultRecoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

namespace {

QStringList headerLines(const SiteContent &content, const QString &dataFile, const QDateTime &written)
{
    return {kMark, dataFile, written.toString(Qt::ISODateWithMs), siteNameOf(content)};
}

// Writes the copy line by line: the window's thread keeps its memory to
// itself while a large site is written.
bool writeRecoveryFile(const QString &path, const SiteContent &content, const QString &dataFile, const QDateTime &written,
                       QString *error)
{
    for (const bool utf8 : {false, true}) {
        LineFileWriter file(path, utf8);
        bool encodable = true;
        const auto add = [&file, &encodable](const QString &line) { encodable = file.add(line) && encodable; };
        for (const QString &line : headerLines(content, dataFile, written))
            add(line);
        ReportFile::forEachLine(content, add);
        if (encodable)
            return file.commit(error);
    }
    return false;
}

} // namespace

QByteArray recoveryBytes(const SiteContent &content, const QString &dataFile, const QDateTime &written)
{
    return encodeLines(headerLines(content, dataFile, written) + ReportFile::buildLines(content));
}

RecoveryCopy readRecoveryCopy(const QString &path)
{
    RecoveryCopy copy;
    copy.path = path;
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        copy.problem = error;
        return copy;
    }
    if (lines.size() < kHeaderLines || lines[0] != kMark) {
        copy.problem = QStringLiteral("復元用のファイルではないか、壊れているため復元できません。");
        return copy;
    }
    copy.dataFile = lines[1];
    copy.written = QDateTime::fromString(lines[2], Qt::ISODateWithMs);
    copy.siteName = lines[3];
    copy.lines = lines.mid(kHeaderLines);
    // What the copy holds is tried as opening would read it.
    Site scratch;
    ReportFile file;
    if (!file.readLines(copy.lines, scratch)) {
        const RecordList &rows = scratch.records;
        const int sheetsRead = countSheets(rows, qBound(0, rows.sheetCount(), rows.rows() - 1));
        copy.problem = file.listReplaced() ? QStringLiteral("コピーは途中までしか読めません（%1 シート）。").arg(sheetsRead)
                                           : QStringLiteral("コピーが壊れているため復元できません。");
        if (!file.listReplaced())
            copy.lines.clear();
    }
    const QFileInfo data(copy.dataFile);
    copy.dataFileSavedLater = !copy.dataFile.isEmpty() && data.isFile() && copy.written.isValid()
        && data.lastModified() > copy.written;
    return copy;
}

QList<RecoveryCopy> orphanedRecoveryCopies(const QString &folder)
{
    QList<RecoveryCopy> copies;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("recovery-*.poo")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // A running window holds the lock of its copy; a crashed one left it stale.
        QLockFile lock(lockPathOf(file.filePath()));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        copies << readRecoveryCopy(file.filePath());
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.written < b.written; });
    return copies;
}

void removeRecoveryCopy(const QString &path)
{
    QFile::remove(path);
    QFile::remove(lockPathOf(path));
}

namespace {

const QString kBackupTimeFormat = QStringLiteral("yyyyMMdd-hhmm");

// The part of a backup's name before the time: the site's name as a file
// name allows it, or the data file's own name.
QString backupPrefix(const QString &dataFile, const QString &siteName)
{
    QString name = siteName.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name) {
        if (forbidden.contains(c) || c < QLatin1Char(' '))
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QFileInfo(dataFile).completeBaseName();
    return name.left(60);
}

// The backups of one site, oldest first, with the time their names carry.
QList<std::pair<QDateTime, QString>> backupsOf(const QString &folder, const QString &prefix)
{
    QList<std::pair<QDateTime, QString>> found;
    const QStringList names = QDir(folder).entryList({prefix + QStringLiteral("_*.poo")}, QDir::Files);
    for (const QString &name : names) {
        const QString stamp = name.mid(prefix.size() + 1).chopped(4);
        const QDateTime time = QDateTime::fromString(stamp, kBackupTimeFormat);
        if (time.isValid())
            found.append({time, QDir(folder).filePath(name)});
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

QString datedBackupFolder(const QString &dataFile)
{
    return QFileInfo(dataFile).absoluteDir().filePath(QStringLiteral("バックアップ"));
}

bool keepDatedBackup(const QString &dataFile, const QString &siteName, const QByteArray &bytes, int keep,
                     const QDateTime &now, QString *error)
{
    if (keep <= 0)
        return true;
    const QString folder = datedBackupFolder(dataFile);
    const QString prefix = backupPrefix(dataFile, siteName);
    QList<std::pair<QDateTime, QString>> backups = backupsOf(folder, prefix);
    // At most one an hour: the newest stays until it is an hour old.
    if (!backups.isEmpty() && backups.last().first.secsTo(now) < 3600 && backups.last().first <= now)
        return true;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("バックアップ用のフォルダー %1 を作れませんでした。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString path = QDir(folder).filePath(prefix + QLatin1Char('_') + now.toString(kBackupTimeFormat) + QStringLiteral(".poo"));
    if (!writeFileAtomically(path, bytes, error))
        return false;
    backups.append({now, path});
    for (qsizetype i = 0; i + keep < backups.size(); ++i)
        QFile::remove(backups[i].second);
    return true;
}

QList<DatedBackup> datedBackups(const QString &dataFile)
{
    QList<DatedBackup> backups;
    const QString folder = datedBackupFolder(dataFile);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*_*.poo")}, QDir::Files);
    for (const QFileInfo &file : files) {
        const QString stamp = file.completeBaseName().section(QLatin1Char('_'), -1);
        DatedBackup backup;
        backup.path = file.filePath();
        backup.time = QDateTime::fromString(stamp, kBackupTimeFormat);
        if (!backup.time.isValid())
            continue;
        // The sheets as opening would read them: the count and the last work date.
        Site scratch;
        QStringList lines;
        if (readTextLines(backup.path, lines)) {
            ReportFile().readLines(lines, scratch);
            const RecordList &rows = scratch.records;
            backup.sheetCount = rows.sheetCount();
            for (int r = 1; r < rows.rows() && r <= rows.sheetCount(); ++r) {
                const QString workDate = rows.cell(r, kWorkDateColumn).trimmed();
                if (!workDate.isEmpty() && workDate > backup.lastWorkDate)
                    backup.lastWorkDate = workDate;
            }
        }
        backups << backup;
    }
    std::sort(backups.begin(), backups.end(), [](const DatedBackup &a, const DatedBackup &b) { return a.time > b.time; });
    return backups;
}

// One write under way: what is written where, and how it ended.
namespace {

class EventLoopTimer : public WaitTimer
{
public:
    EventLoopTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<WaitTimer> makeEventLoopTimer()
{
    return std::make_unique<EventLoopTimer>();
}

struct RecoveryWriter::Writing {
    quint64 serial = 0;  // tells this write from a later one at the same address
    SiteContent content;
    bool recount = false;  // typed work lines or a new sheet: the totals are counted again
    SavedState saved;  // what the data file holds: no copy of that is kept
    QString dataFile;
    QString path;
    QString error;
    bool ok = false;
    std::unique_ptr<QThread> thread;
};

RecoveryWriter::RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, Timing timing,
                               const WaitTimers &timers, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_folder(folder), m_timing(timing), m_quiet(timers()),
      m_longest(timers())
{
    m_path = QDir(folder).filePath(newCopyName());
    m_quiet->onTimeout([this] { writeDue(); });
    m_longest->onTimeout([this] { writeDue(); });
}

// A window that ends without a crash leaves no copy: the user was asked
// about unsaved changes before.
RecoveryWriter::~RecoveryWriter()
{
    discard();
}

void RecoveryWriter::follow(SheetCommands &commands)
{
    m_commands = &commands;
    commands.setRecoveryFollowed(true);
    connect(&commands, &SheetCommands::historyChanged, this, &RecoveryWriter::siteChanged);
    connect(&commands, &SheetCommands::typed, this, &RecoveryWriter::siteChanged);
    connect(&commands, &SheetCommands::recoveryCopyTaken, this, [this](const QString &path) {
        removeRestoredCopy();
        m_restoredCopy = path;
        writeNow();
    });
    // A save leaves the copy behind; changes made while it was written are
    // still due, and a copy of what equals the saved file is never written.
    connect(&commands.files(), &FileOperations::saveFinished, this, [this](bool ok) {
        if (ok)
            removeCopy();
        else
            siteChanged();
    });
}

void RecoveryWriter::siteChanged()
{
    m_due = true;
    m_quiet->start(m_timing.quietMs);
    // The first change the copy does not hold sets the latest time of the next copy.
    if (!m_longest->isActive())
        m_longest->start(m_timing.longestMs);
}

bool RecoveryWriter::hasCopy() const
{
    return QFileInfo::exists(m_path);
}

void RecoveryWriter::writeDue()
{
    if (!m_due) {
        m_quiet->stop();
        m_longest->stop();
        return;
    }
    if (m_writing)
        return;  // a write under way looks again when it ends
    m_quiet->stop();
    m_longest->stop();
    m_due = false;
    startWriting();
}

void RecoveryWriter::startWriting()
{
    if (!m_lock) {
        QDir().mkpath(m_folder);
        m_lock = std::make_unique<QLockFile>(lockPathOf(m_path));
        m_lock->setStaleLockTime(0);
        m_lock->tryLock(0);
    }
    m_writing = std::make_unique<Writing>();
    Writing *job = m_writing.get();
    job->serial = ++m_serial;
    // The rows are shared with the site: the snapshot copies no cell.
    job->content = m_commands ? m_commands->contentWithTyping(&job->recount) : m_site.content();
    job->saved = m_site.savedState();
    job->dataFile = m_site.fileName.isEmpty() ? QString() : saveNamesFor(m_site.fileName).dataFile;
    job->path = m_path;
    job->thread.reset(QThread::create([job] {
        if (job->recount)
            recountTotals(job->content);
        // Whether the site still differs from its file is told here, off the
        // window's thread: it looks at every row.
        if (SavedState::of(job->content) == job->saved) {
            QFile::remove(job->path);
            job->ok = true;
            return;
        }
        job->ok = writeRecoveryFile(job->path, job->content, job->dataFile, QDateTime::currentDateTime(), &job->error);
        job->content = SiteContent();
    }));
    // The end of a write already taken (by flush or discard) arrives later
    // as well: only the write under way is taken.
    connect(job->thread.get(), &QThread::finished, this, [this, serial = job->serial] {
        if (m_writing && m_writing->serial == serial)
            takeOutcome();
    });
    job->thread->start(QThread::LowPriority);
}

void RecoveryWriter::takeOutcome()
{
    std::unique_ptr<Writing> writing = std::move(m_writing);
    writing->thread->wait();
    if (!writing->ok && !m_failureTold) {
        m_failureTold = true;
        m_dialogs.warn(QStringLiteral("復元用のコピーを %1 に書けませんでした。作業は続けられますが、"
                                      "異常終了したときに保存していない変更は戻せません。\n%2")
                           .arg(QDir::toNativeSeparators(m_folder), writing->error));
    }
    if (writing->ok)
        removeRestoredCopy();
    emit copyWritten(writing->ok);
    // A wait that ended while this write was under way is taken up now.
    if (m_due && (!m_quiet->isActive() || !m_longest->isActive()))
        writeDue();
}

void RecoveryWriter::removeRestoredCopy()
{
    if (m_restoredCopy.isEmpty())
        return;
    removeRecoveryCopy(m_restoredCopy);
    m_restoredCopy.clear();
}

void RecoveryWriter::discard()
{
    m_quiet->stop();
    m_longest->stop();
    m_due = false;
    removeCopy();
    m_lock.reset();
}

void RecoveryWriter::removeCopy()
{
    if (m_writing) {
        const bool due = m_due;
        m_due = false;  // taken up again below, not from inside the outcome
        takeOutcome();
        m_due = due;
    }
    QFile::remove(m_path);
    // Saved or closed on purpose: the restored copy is no longer needed.
    removeRestoredCopy();
}

void RecoveryWriter::writeNow()
{
    m_due = true;
    writeDue();
}

void RecoveryWriter::flush()
{
    if (m_writing)
        takeOutcome();
    if (m_due)
        writeDue();
    if (m_writing)
        takeOutcome();
}

} // namespace nippo
