#pragma once

#include "document/site.h"
#include "editing/recoverycopies.h"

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
class CommandCore;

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
    RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, Timing timing, const WaitTimers &timers,
                   QObject *parent = nullptr);
    RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, Timing timing, QObject *parent = nullptr)
        : RecoveryWriter(site, dialogs, folder, timing, makeEventLoopTimer, parent)
    {}
    RecoveryWriter(const Site &site, Dialogs &dialogs, const QString &folder, QObject *parent = nullptr)
        : RecoveryWriter(site, dialogs, folder, Timing{}, parent)
    {}
    ~RecoveryWriter() override;

    // Follows the window's commands: each change and each key typed makes a
    // copy due, a save that leaves nothing unsaved removes it, and a copy
    // restored by 復元 is removed once this writer has written its own.
    void follow(CommandCore &commands);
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
    CommandCore *m_commands = nullptr;
    QString m_restoredCopy;
    std::unique_ptr<QLockFile> m_lock;
    struct Writing;
    std::unique_ptr<Writing> m_writing;
    quint64 m_serial = 0;
    bool m_due = false;
    bool m_failureTold = false;
};

}  // namespace nippo
