#pragma once

#include "document/site.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace nippo {

// A recovery copy: the site's data file as it stood, unsaved, written aside
// while the site differs from its file. The file is the data file's lines in
// its own encoding, after four lines of its own: a mark, the data file's
// path (empty for a site never saved), the time and the site's name.
struct RecoveryCopy {
    QString path;  // the copy itself
    QString dataFile;  // the file the site was opened from or saved as
    QDateTime written;
    QString siteName;
    QStringList lines;  // the data file's lines
    QString problem;  // why the copy cannot be used; empty when it can
    bool dataFileSavedLater = false;  // the data file was saved after the copy was written

    // The line that names the copy for the user.
    QString description() const;
};

// The data file's name as a copy records it: absolute and canonical, so
// that a restore started from another folder finds the same file.
QString recordedDataFile(const QString &dataFile);
// Why a restored copy must not be saved over the data file it names: the
// file is missing, its place unknown, or it holds another site now. Empty
// when the file holds the copy's site (or the copy names no file).
QString recoveryOriginProblem(const RecoveryCopy &copy);

// The folder recovery copies are written to: the user's data folder.
QString defaultRecoveryFolder();

// The bytes of a recovery copy of `content`.
QByteArray recoveryBytes(const SiteContent &content, const QString &dataFile, const QDateTime &written);
// Reads a recovery copy; `problem` tells why it cannot be used.
RecoveryCopy readRecoveryCopy(const QString &path);
// The copies in `folder` that no running window writes any more, oldest first.
QList<RecoveryCopy> orphanedRecoveryCopies(const QString &folder);
// Removes a copy and its lock file.
void removeRecoveryCopy(const QString &path);

// Dated backups: each save also keeps a copy in a folder "バックアップ" beside
// the data file, named after the site and the time (現場名_20261213-0915.poo).
// A site's backups are those whose name is exactly its own, an underscore
// and a time. Of each hour at most two stay: the state the first save of
// the hour replaced, and the last state saved in it; the newest `keep` in all.
struct DatedBackup {
    QString path;
    QDateTime time;
    int sheetCount = 0;
    QString lastWorkDate;
};
QString datedBackupFolder(const QString &dataFile);
constexpr int kDefaultBackupsKept = 30;
struct DatedBackupRequest {
    QString dataFile;
    QString siteName;
    QByteArray bytes;  // what the save wrote
    QByteArray previousBytes;  // what the data file held before it; empty for a new file
    QDateTime previousSaved;  // when that was written
    int keep = kDefaultBackupsKept;  // 0 keeps none and writes none
    QDateTime now;
};
// Keeps the dated backups of one save; false with `error`.
bool keepDatedBackup(const DatedBackupRequest &request, QString *error);
// The dated backups beside a data file, newest first, with their sheets.
QList<DatedBackup> datedBackups(const QString &dataFile);

// Writes a recovery copy of `content` to `path` through a temporary file.
bool writeRecoveryFile(const QString &path, const SiteContent &content, const QString &dataFile,
                       const QDateTime &written, QString *error);
// A name of its own for each writer: the time it started, the process and a counter.
QString newRecoveryCopyName();
// The lock file that tells a running window's copy from an orphaned one.
QString recoveryLockPath(const QString &copy);

}  // namespace nippo
