#include "recovery.h"

#include "common/dialogs.h"
#include "document/reportfile.h"
#include "editing/commandcore.h"
#include "editing/fileoperations.h"
#include "editing/unstoredtyping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QTimer>

namespace nippo {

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

}  // namespace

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
    m_path = QDir(folder).filePath(newRecoveryCopyName());
    m_quiet->onTimeout([this] { writeDue(); });
    m_longest->onTimeout([this] { writeDue(); });
}

// A window that ends without a crash leaves no copy: the user was asked
// about unsaved changes before.
RecoveryWriter::~RecoveryWriter()
{
    discard();
}

void RecoveryWriter::follow(CommandCore &commands)
{
    m_commands = &commands;
    commands.setRecoveryFollowed(true);
    connect(&commands, &CommandCore::historyChanged, this, &RecoveryWriter::siteChanged);
    connect(&commands, &CommandCore::typed, this, &RecoveryWriter::siteChanged);
    connect(&commands, &CommandCore::recoveryCopyTaken, this, [this](const QString &path) {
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
        m_lock = std::make_unique<QLockFile>(recoveryLockPath(m_path));
        m_lock->setStaleLockTime(0);
        m_lock->tryLock(0);
    }
    m_writing = std::make_unique<Writing>();
    Writing *job = m_writing.get();
    job->serial = ++m_serial;
    // The rows are shared with the site: the snapshot copies no cell.
    job->content = m_commands ? m_commands->contentWithTyping(&job->recount) : m_site.content();
    job->saved = m_site.savedState();
    job->dataFile = m_site.fileName.isEmpty() ? QString() : recordedDataFile(saveNamesFor(m_site.fileName).dataFile);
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

}  // namespace nippo
