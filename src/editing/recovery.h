#pragma once

#include "document/site.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;
class QThread;

namespace nippo {

class Dialogs;
class SheetCommands;

// A recovery copy: the site's data file as it stood, unsaved, written aside
// while the site differs from its file. The file is the data file's lines in
// its own encoding, after four lines of its own: a mark, the data file's
// path (empty for a site never saved), the time and the site's name.
struct RecoveryCopy {
    QString path;      // the copy itself
    QString dataFile;  // the file the site was opened from or saved as
    QDateTime written;
    QString siteName;
    QStringList lines;  // the data file's lines
    QString problem;    // why the copy cannot be used; empty when it can
    bool dataFileSavedLater = false;  // the data file was saved after the copy was written

    // The line that names the copy for the user.
    QString description() const;
};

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
// the data file, named after the site and the time (現場名_20261213-0915.poo),
// at most one per hour for the same site, the newest `keep` of them.
struct DatedBackup {
    QString path;
    QDateTime time;
    int sheetCount = 0;
    QString lastWorkDate;
};
QString datedBackupFolder(const QString &dataFile);
constexpr int kDefaultBackupsKept = 30;
// Keeps `bytes` of the data file as a dated copy, unless the same site has
// one from less than an hour before `now`; then removes the oldest of the
// site beyond `keep` (0 keeps none and writes none). False with `error`.
bool keepDatedBackup(const QString &dataFile, const QString &siteName, const QByteArray &bytes, int keep,
                     const QDateTime &now, QString *error);
// The dated backups beside a data file, newest first, with their sheets.
QList<DatedBackup> datedBackups(const QString &dataFile);

// A single-shot wait of the recovery writer. The window runs it on a
// QTimer; tests put a clock of their own in its place and move time by hand.
class WaitTimer
{
public:
    virtual ~WaitTimer() = default;
    // Calls the timeout once after `ms`, unless stopped; starting again restarts it.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void onTimeout(std::function<void()> timeout) { m_timeout = std::move(timeout); }

protected:
    void fire()
    {
        if (m_timeout)
            m_timeout();
    }

private:
    std::function<void()> m_timeout;
};
using WaitTimers = std::function<std::unique_ptr<WaitTimer>()>;
// Waits on QTimer, in the thread's event loop.
std::unique_ptr<WaitTimer> makeEventLoopTimer();

// Writes the recovery copy of one window, on a thread of its own from a
// snapshot of the rows (with what was typed and not yet stored), through a
// temporary file: `quietMs` after the last change, and never later than
// `longestMs` after the first change the copy does not hold yet, however
// steadily the user works. While the site equals its saved file there is
// no copy. A failed write is told once.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    struct Timing {
        int quietMs = 1500;
        int longestMs = 4000;
    };
    RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, Timing timing,
                   const WaitTimers &timers, QObject *parent = nullptr);
    RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, Timing timing, QObject *parent = nullptr)
        : RecoveryWriter(site, dialogs, folder, timing, makeEventLoopTimer, parent)
    {
    }
    RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, QObject *parent = nullptr)
        : RecoveryWriter(site, dialogs, folder, Timing{}, parent)
    {
    }
    ~RecoveryWriter() override;

    // Follows the window's commands: each change and each key typed makes a
    // copy due, a save that leaves nothing unsaved removes it, and a copy
    // restored by 復元 is removed once this writer has written its own.
    void follow(SheetCommands &commands);
    // The site changed: a copy is due.
    void siteChanged();
    // The site was saved or is closed: the copy goes.
    void discard();
    // Writes a due copy now and waits for it (for closing and tests).
    void flush();
    // Starts a copy at once, without waiting for it.
    void writeNow();
    bool isWriting() const { return m_writing != nullptr; }

    QString copyPath() const { return m_path; }
    bool hasCopy() const;
    // Whether a change waits for the next copy.
    bool isDue() const { return m_due; }

signals:
    // A copy was written (true) or could not be (false).
    void copyWritten(bool ok);

private:
    void writeDue();
    void removeCopy();
    // The restored copy goes once this window's own copy holds its work.
    void removeRestoredCopy();
    void startWriting();
    void takeOutcome();

    const Site &m_site;
    Dialogs &m_dialogs;
    QString m_folder;
    QString m_path;
    Timing m_timing;
    std::unique_ptr<WaitTimer> m_quiet;
    std::unique_ptr<WaitTimer> m_longest;
    SheetCommands *m_commands = nullptr;
    QString m_restoredCopy;
    std::unique_ptr<QLockFile> m_lock;
    struct Writing;
    std::unique_ptr<Writing> m_writing;
    quint64 m_serial = 0;
    bool m_due = false;
    bool m_failureTold = false;
};

} // namespace nippo
