/*
 * Writes a file so that a crash leaves either the old or the new content under its name. open()
 * checks the target and creates an exclusive temporary beside it, write() appends every byte, and
 * commit() syncs and closes it, renames it over the target and syncs the folder; replace() runs
 * the same check, sync and rename for a file another writer finished. Each failure stores a
 * Japanese reason and calls cancel(), which closes the descriptor and removes the temporary, as
 * the destructor also does. A process-wide observer, guarded by a mutex, hears each sync and
 * rename.
 */
#include "durablefile.h"

#include "common/errortext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nippo {

namespace {

// The observer is shared by every instance and may be set while another thread writes, so each use
// of it takes this mutex.
std::mutex g_observerMutex;
DurableFile::StepObserver g_observer;

void tell(DurableFile::Step step, const QString &path)
{
    const std::lock_guard<std::mutex> guard(g_observerMutex);
    if (g_observer)
        g_observer(step, path);
}

// The POSIX calls need the path in the file system's encoding, which QFile::encodeName gives.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The file a path leads to: a link's target, followed to its end.
QString targetOf(const QString &path)
{
    // A plain path becomes absolute; a link becomes its canonical target, and when that target
    // does not exist the canonical path is empty, so the link's own target is used and the new
    // file is created where the link points.
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

bool syncFolder(const QString &folder)
{
    // Only a synced folder keeps the rename itself on disk; false when the folder cannot be opened
    // or its fsync fails, though the step is told either way.
    const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    tell(DurableFile::Step::SyncFolder, folder);
    return synced;
}

}  // namespace

// A name as short as a folder allows, whatever the length of the file's own.
QString DurableFile::temporaryNameBeside(const QString &target)
{
    // The atomic counter keeps names of two writers in one process apart and the pid those of two
    // processes, while O_EXCL in open() refuses any clash left.
    static std::atomic<unsigned> counter{0};
    return QFileInfo(targetOf(target)).absolutePath()
        + QStringLiteral("/.~nippo-%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(++counter);
}

bool DurableFile::replace(const QString &finished, const QString &target, QString *reason)
{
    DurableFile file(target);
    if (!file.checkTarget()) {
        if (reason)
            *reason = file.errorText();
        return false;
    }
    const int descriptor = ::open(encoded(finished).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    // errno is taken before close() can change it; when open() failed it is open()'s own.
    const int error = errno;
    if (descriptor >= 0)
        ::close(descriptor);
    if (!synced) {
        if (reason)
            *reason = japaneseErrorText(QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    tell(Step::SyncFile, finished);
    // From here the finished file belongs to this object: a failed rename unlinks it through
    // fail() and cancel(), while a failed sync above leaves it in place.
    file.m_temporary = finished;
    if (!file.renameIntoPlace()) {
        if (reason)
            *reason = file.errorText();
        return false;
    }
    return true;
}

QString readOnlyFileText(unsigned mode)
{
    // Only the permission bits, as three octal digits padded with zeros: mode 0100444 gives 444.
    return QStringLiteral("読み取り専用のファイルです（属性 %1）。書き込むには属性を変えてください。")
        .arg(mode & 0777, 3, 8, QLatin1Char('0'));
}

void DurableFile::observeSteps(StepObserver observer)
{
    const std::lock_guard<std::mutex> guard(g_observerMutex);
    // An empty observer ends the telling, since tell() calls only a set one.
    g_observer = std::move(observer);
}

DurableFile::DurableFile(const QString &path) : m_target(targetOf(path))
{}

DurableFile::~DurableFile()
{
    cancel();
}

bool DurableFile::fail(const QString &reason)
{
    m_error = reason;
    cancel();
    return false;
}

bool DurableFile::failWithErrno(int error)
{
    return fail(japaneseErrorText(QString::fromLocal8Bit(std::strerror(error))));
}

bool DurableFile::checkTarget()
{
    struct stat existing {};
    // A target that stat() cannot find counts as a new file: m_replaced stays empty and nothing is
    // taken over.
    m_replaced = {};
    if (::stat(encoded(m_target).constData(), &existing) != 0)
        return true;
    if (!S_ISREG(existing.st_mode))
        return fail(QStringLiteral("通常のファイルではないため書き込めません。"));
    // Root may write anything: a file its owner made read-only stays so.
    if ((existing.st_mode & 0222) == 0 || ::access(encoded(m_target).constData(), W_OK) != 0)
        return fail(readOnlyFileText(existing.st_mode));
    // The mode keeps the setuid, setgid and sticky bits too.
    m_replaced = {true, unsigned(existing.st_mode & 07777), unsigned(existing.st_uid), unsigned(existing.st_gid)};
    return true;
}

bool DurableFile::open()
{
    if (!checkTarget())
        return false;
    m_temporary = temporaryNameBeside(m_target);
    // O_EXCL never opens an existing file; 0666 is narrowed by the umask unless fchmod() below
    // sets the old mode.
    m_descriptor = ::open(encoded(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_descriptor < 0) {
        const int error = errno;
        // Cleared so that cancel() does not unlink a file this call did not create.
        m_temporary.clear();
        return failWithErrno(error);
    }
    if (m_replaced.exists) {
        // The new file keeps the old one's permissions (and owner, where allowed).
        ::fchmod(m_descriptor, m_replaced.mode);
        // Changing the owner fails for an ordinary user; the result is ignored and the file keeps
        // the writer's owner.
        [[maybe_unused]] const int ownerKept = ::fchown(m_descriptor, m_replaced.owner, m_replaced.group);
    }
    m_written = 0;
    return true;
}

bool DurableFile::write(const char *data, qint64 size)
{
    if (m_descriptor < 0)
        return false;
    while (size > 0) {
        // write() may take fewer bytes than asked: 10000 bytes taken as 4096 then 5904 go on from
        // where the last call stopped.
        const ssize_t done = ::write(m_descriptor, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return failWithErrno(errno);
        }
        data += done;
        size -= done;
        m_written += done;
    }
    return true;
}

bool DurableFile::commit()
{
    if (m_descriptor < 0)
        return false;
    // Without this sync a crash after the rename could leave the name on a file whose bytes never
    // reached the disk.
    if (::fsync(m_descriptor) != 0)
        return failWithErrno(errno);
    tell(Step::SyncFile, m_temporary);
    const int closed = ::close(m_descriptor);
    // Reset before the check, so that cancel() in a failure closes nothing twice yet still unlinks
    // the temporary.
    m_descriptor = -1;
    if (closed != 0)
        return failWithErrno(errno);
    return renameIntoPlace();
}

bool DurableFile::renameIntoPlace()
{
    if (::rename(encoded(m_temporary).constData(), encoded(m_target).constData()) != 0)
        return failWithErrno(errno);
    tell(Step::Rename, m_target);
    // The temporary's name is now the target's, so it is cleared before the folder sync: a failure
    // there must not let cancel() unlink the saved file, although false is still returned.
    m_temporary.clear();
    if (!syncFolder(QFileInfo(m_target).absolutePath()))
        return fail(QStringLiteral("保存したフォルダーをディスクに書き出せませんでした。"));
    return true;
}

void DurableFile::cancel()
{
    // Safe to repeat: after a commit or an earlier cancel both are empty and nothing happens.
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(encoded(m_temporary).constData());
        m_temporary.clear();
    }
}

}  // namespace nippo
