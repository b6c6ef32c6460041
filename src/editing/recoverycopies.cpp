/*
 * Names, writes, reads and lists the recovery copies, and keeps the dated backups of a data file.
 * A copy is a text file with four header lines followed by the report file's lines. Reading a copy
 * checks its mark and tries those lines as opening would. A copy counts as orphaned when no
 * running window holds its lock file. Dated backups lie in a folder beside the data file, named by
 * a site prefix and the minute, and each save trims them to `request.keep`.
 */
#include "recoverycopies.h"

#include "common/dialogs.h"
#include "common/textfile.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "document/sheetorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>

namespace nippo {

namespace {

// The first line of every copy; a file without it is refused on reading.
const QString kMark = QStringLiteral("NIPPO-RECOVERY 1");
// Mark, data file, time written and site name. headerLines writes them in this order and
// readRecoveryCopy reads them back in the same order.
constexpr int kHeaderLines = 4;

}  // namespace

QString recoveryLockPath(const QString &copy)
{
    // The writer holds this lock while its window runs, and the orphan scan tests it.
    return copy + QStringLiteral(".lock");
}

QString newRecoveryCopyName()
{
    // The process id separates windows of different processes. The counter separates copies made
    // by one process within the same second.
    static std::atomic<int> counter{0};
    return QStringLiteral("recovery-%1-%2-%3.poo")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

namespace {

QString siteNameOf(const SiteContent &content)
{
    // The name is read from row 1 only; with fewer than two rows it is empty.
    return content.rows.size() > 1 ? content.rows[1].value(kSiteNameColumn).trimmed() : QString();
}

}  // namespace

QString RecoveryCopy::description() const
{
    // One line for the restore choice: the name or a placeholder, the time or an unknown-time
    // text, the data file or a not-yet-saved text, then any warnings.
    QString text =
        QStringLiteral("現場 %1、%2")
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

QString recordedDataFile(const QString &dataFile)
{
    const QFileInfo info(dataFile);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist yet. The cleaned absolute path is
    // recorded then, so an unsaved target still gets a fixed path.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString recoveryOriginProblem(const RecoveryCopy &copy)
{
    // A copy of a site never saved has no origin to check.
    if (copy.dataFile.isEmpty())
        return {};
    const QString shown = QDir::toNativeSeparators(copy.dataFile);
    if (QFileInfo(copy.dataFile).isRelative())
        return QStringLiteral("元のファイルの場所が分かりません（%1）。").arg(shown);
    if (!QFileInfo(copy.dataFile).isFile())
        return QStringLiteral("元のファイルが見つかりません（%1）。").arg(shown);
    // An unreadable data file leaves the scratch site empty, so its site name compares as empty.
    Site scratch;
    QStringList lines;
    if (readTextLines(copy.dataFile, lines))
        ReportFile().readLines(lines, scratch);
    const QString siteName =
        scratch.records.rows() > 1 ? scratch.records.cell(1, kSiteNameColumn).trimmed() : QString();
    // Only the trimmed site names are compared. A copy without a name therefore matches a file
    // that cannot be read.
    if (siteName != copy.siteName.trimmed())
        return QStringLiteral("元のファイル %1 には別の現場（%2）が入っています。")
            .arg(shown, siteName.isEmpty() ? QStringLiteral("名前なし") : siteName);
    return {};
}

QString defaultRecoveryFolder()
{
    // The folder may not exist yet; the writer makes it before its first copy.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery");
}

namespace {

QStringList headerLines(const SiteContent &content, const QString &dataFile, const QDateTime &written)
{
    // The time carries milliseconds in ISO form, the same format readRecoveryCopy parses it with.
    return {kMark, dataFile, written.toString(Qt::ISODateWithMs), siteNameOf(content)};
}

}  // namespace

// Writes the copy line by line: the window's thread keeps its memory to
// itself while a large site is written.
bool writeRecoveryFile(const QString &path, const SiteContent &content, const QString &dataFile,
                       const QDateTime &written, QString *error)
{
    // The first pass writes with utf8 off. If any line cannot be added, `encodable` turns false
    // and the whole file is written again with utf8 on. A pass is committed only when every line
    // was taken.
    for (const bool utf8 : {false, true}) {
        LineFileWriter file(path, utf8);
        bool encodable = true;
        // file.add runs before the `&&`, so the lines after a failed one are still added in that
        // pass.
        const auto add = [&file, &encodable](const QString &line) { encodable = file.add(line) && encodable; };
        for (const QString &line : headerLines(content, dataFile, written))
            add(line);
        ReportFile::forEachLine(content, add);
        if (encodable)
            return file.commit(error);
    }
    return false;
}


QByteArray recoveryBytes(const SiteContent &content, const QString &dataFile, const QDateTime &written)
{
    // The same header and lines as writeRecoveryFile, encoded in memory in one piece.
    return encodeLines(headerLines(content, dataFile, written) + ReportFile::buildLines(content));
}

RecoveryCopy readRecoveryCopy(const QString &path)
{
    RecoveryCopy copy;
    copy.path = path;
    QStringList lines;
    QString error;
    // A file that cannot be read keeps the reader's error as its problem and holds no lines.
    if (!readTextLines(path, lines, &error)) {
        copy.problem = error;
        return copy;
    }
    // Fewer than four lines or a wrong first line: not a copy.
    if (lines.size() < kHeaderLines || lines[0] != kMark) {
        copy.problem = QStringLiteral("復元用のファイルではないか、壊れているため復元できません。");
        return copy;
    }
    copy.dataFile = lines[1];
    // A time that does not parse stays invalid. The description then shows the unknown-time text,
    // and dataFileSavedLater stays false.
    copy.written = QDateTime::fromString(lines[2], Qt::ISODateWithMs);
    copy.siteName = lines[3];
    copy.lines = lines.mid(kHeaderLines);
    // What the copy holds is tried as opening would read it.
    Site scratch;
    ReportFile file;
    // When the report replaced its list partway, the lines are kept and the problem tells how many
    // sheets were read. Otherwise the lines are cleared, so nothing can be restored.
    if (!file.readLines(copy.lines, scratch)) {
        const RecordList &rows = scratch.records;
        // The claimed sheet count is clamped to 0..rows()-1 before counting. For example, a count
        // of 40 with 11 rows read gives at most 10.
        const int sheetsRead = countSheets(rows, qBound(0, rows.sheetCount(), rows.rows() - 1));
        copy.problem = file.listReplaced()
            ? QStringLiteral("コピーは途中までしか読めません（%1 シート）。").arg(sheetsRead)
            : QStringLiteral("コピーが壊れているため復元できません。");
        if (!file.listReplaced())
            copy.lines.clear();
    }
    const QFileInfo data(copy.dataFile);
    copy.dataFileSavedLater =
        !copy.dataFile.isEmpty() && data.isFile() && copy.written.isValid() && data.lastModified() > copy.written;
    return copy;
}

QList<RecoveryCopy> orphanedRecoveryCopies(const QString &folder)
{
    QList<RecoveryCopy> copies;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("recovery-*.poo")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // A running window holds the lock of its copy; a crashed one left it stale.
        QLockFile lock(recoveryLockPath(file.filePath()));
        lock.setStaleLockTime(0);
        // A lock held by a running window fails tryLock(0) at once, so that window's copy is
        // skipped. The lock is taken only as a test and released again.
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        copies << readRecoveryCopy(file.filePath());
    }
    // Oldest first; copies with equal times keep the name order of the folder listing.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.written < b.written; });
    return copies;
}

void removeRecoveryCopy(const QString &path)
{
    QFile::remove(path);
    // The copy and its lock file go together.
    QFile::remove(recoveryLockPath(path));
}

namespace {

const QString kBackupTimeFormat = QStringLiteral("yyyyMMdd-hhmm");

// The part of a backup's name before the time: the site's name as a file
// name allows it, or the data file's own name.
QString backupPrefix(const QString &dataFile, const QString &siteName)
{
    QString name = siteName.trimmed();
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Characters a file name cannot hold, and control characters, become underscores, so
    // "North:Wing" gives "North_Wing".
    for (QChar &c : name) {
        if (forbidden.contains(c) || c < QLatin1Char(' '))
            c = QLatin1Char('_');
    }
    // A blank site name falls back to the data file's name without its last suffix. The prefix is
    // cut to 60 characters.
    if (name.isEmpty())
        name = QFileInfo(dataFile).completeBaseName();
    return name.left(60);
}

// The backups of one site, oldest first, with the time their names carry:
// exactly the prefix, an underscore and a time, nothing else (another site's
// name may hold this one's, or differ only in case).
QList<std::pair<QDateTime, QString>> backupsOf(const QString &folder, const QString &prefix)
{
    QList<std::pair<QDateTime, QString>> found;
    const QString start = prefix + QLatin1Char('_');
    const QString end = QStringLiteral(".poo");
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &name : names) {
        // Only an exact length passes. With the prefix "Tower", 6 + 13 + 4 = 23 characters, so
        // "Tower B_…" is rejected even though it starts with "Tower".
        if (name.size() != start.size() + kBackupTimeFormat.size() + end.size() || !name.startsWith(start)
            || !name.endsWith(end))
            continue;
        const QDateTime time =
            QDateTime::fromString(name.mid(start.size(), kBackupTimeFormat.size()), kBackupTimeFormat);
        // Names whose time part does not parse are skipped.
        if (time.isValid())
            found.append({time, QDir(folder).filePath(name)});
    }
    // The pairs sort by time first, so the last entry is the newest.
    std::sort(found.begin(), found.end());
    return found;
}

QString backupPath(const QString &folder, const QString &prefix, const QDateTime &time)
{
    // The name holds minutes only, so two saves in one minute share a path.
    return QDir(folder).filePath(prefix + QLatin1Char('_') + time.toString(kBackupTimeFormat) + QStringLiteral(".poo"));
}

bool sameBytesAs(const QString &path, const QByteArray &bytes)
{
    QByteArray held;
    // A file that cannot be read counts as different.
    return readFileBytes(path, held) && held == bytes;
}

}  // namespace

QString datedBackupFolder(const QString &dataFile)
{
    return QFileInfo(dataFile).absoluteDir().filePath(QStringLiteral("バックアップ"));
}

bool keepDatedBackup(const DatedBackupRequest &request, QString *error)
{
    // A keep of zero or less means no backups are kept, and that counts as success.
    if (request.keep <= 0)
        return true;
    const QString folder = datedBackupFolder(request.dataFile);
    const QString prefix = backupPrefix(request.dataFile, request.siteName);
    // The backups are listed before the folder is made; a missing folder simply yields none.
    QList<std::pair<QDateTime, QString>> backups = backupsOf(folder, prefix);
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("バックアップ用のフォルダー %1 を作れませんでした。")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QDateTime now = request.now;
    // For example, now 10:37:12 gives 10:00:00, and inThisHour covers 10:00 up to but not
    // including 11:00.
    const QDateTime hourStart(now.date(), QTime(now.time().hour(), 0));
    const auto inThisHour = [&hourStart](const std::pair<QDateTime, QString> &backup) {
        return backup.first >= hourStart && backup.first < hourStart.addSecs(3600);
    };
    // Saves at 10:05, 10:20 and 10:40 with no earlier backups and no earlier save time. At 10:05
    // the replaced state goes to 10:04 and the new one to 10:05. At 10:20 two backups fall in the
    // hour, so the 10:05 one is removed and 10:20 is written. At 10:40 the 10:20 one gives way the
    // same way.
    const qsizetype ofThisHour = std::count_if(backups.begin(), backups.end(), inThisHour);
    if (ofThisHour == 0) {
        // The first save of the hour keeps the state it replaces, unless the
        // newest backup holds it already.
        QDateTime before =
            request.previousSaved.isValid() && request.previousSaved < now ? request.previousSaved : now.addSecs(-60);
        // For example, a previous save at 10:05:10 and now at 10:05:50 would share the name -1005,
        // so the earlier one moves back to 10:04:50.
        if (before.toString(kBackupTimeFormat) == now.toString(kBackupTimeFormat))
            before = now.addSecs(-60);
        const QString path = backupPath(folder, prefix, before);
        // The replaced state is written only when there is one, its name is free, and the newest
        // backup does not already hold the same bytes.
        if (!request.previousBytes.isEmpty() && !QFileInfo::exists(path)
            && (backups.isEmpty() || !sameBytesAs(backups.last().second, request.previousBytes))) {
            if (!writeFileAtomically(path, request.previousBytes, error))
                return false;
            // The time is cut to the minute, as backupsOf would read it from the name, so the
            // order matches a later scan.
            backups.append({QDateTime::fromString(before.toString(kBackupTimeFormat), kBackupTimeFormat), path});
            std::sort(backups.begin(), backups.end());
        }
    } else if (ofThisHour >= 2 && backups.last().first < hourStart.addSecs(3600)) {
        // The last state of the hour takes the place of the one before it.
        const QString newest = backups.takeLast().second;
        // The newest is taken off the list whenever this branch runs, but its file is deleted only
        // when its path differs from the one about to be written. A newest backup named for a
        // later hour never enters this branch.
        if (newest != backupPath(folder, prefix, now))
            QFile::remove(newest);
    }
    const QString path = backupPath(folder, prefix, now);
    if (!writeFileAtomically(path, request.bytes, error))
        return false;
    // When the newest already had this minute's path, it is not listed twice.
    if (backups.isEmpty() || backups.last().second != path)
        backups.append({now, path});
    // With keep 3 and five backups, indexes 0 and 1 are removed, since 2 + 3 = 5 stops the loop.
    // Only the files go; the list is not used afterwards.
    for (qsizetype i = 0; i + request.keep < backups.size(); ++i)
        QFile::remove(backups[i].second);
    return true;
}

QList<DatedBackup> datedBackups(const QString &dataFile)
{
    QList<DatedBackup> backups;
    const QString folder = datedBackupFolder(dataFile);
    // Unlike backupsOf, this lists the backups of every prefix in the folder, taking the stamp
    // after the last underscore.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*_*.poo")}, QDir::Files);
    for (const QFileInfo &file : files) {
        const QString stamp = file.completeBaseName().section(QLatin1Char('_'), -1);
        DatedBackup backup;
        backup.path = file.filePath();
        backup.time = QDateTime::fromString(stamp, kBackupTimeFormat);
        // Names whose stamp does not parse are left out.
        if (!backup.time.isValid())
            continue;
        // The sheets as opening would read them: the count and the last work date.
        Site scratch;
        QStringList lines;
        if (readTextLines(backup.path, lines)) {
            ReportFile().readLines(lines, scratch);
            const RecordList &rows = scratch.records;
            backup.sheetCount = rows.sheetCount();
            // Rows 1 up to the sheet count are scanned, bounded by the rows actually read.
            for (int r = 1; r < rows.rows() && r <= rows.sheetCount(); ++r) {
                const QString workDate = rows.cell(r, kWorkDateColumn).trimmed();
                // The latest work date is the largest by text comparison.
                if (!workDate.isEmpty() && workDate > backup.lastWorkDate)
                    backup.lastWorkDate = workDate;
            }
        }
        backups << backup;
    }
    // Newest first.
    std::sort(backups.begin(), backups.end(),
              [](const DatedBackup &a, const DatedBackup &b) { return a.time > b.time; });
    return backups;
}

// One write under way: what is written where, and how it ended.

}  // namespace nippo
