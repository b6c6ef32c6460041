#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace nippo {

// Replaces a file whole or not at all, so that a crash or a power cut leaves
// either the old content or the new one under the name: the bytes go to a
// short temporary name in the same folder, are synced, take the old file's
// permissions and replace it by a rename, and the folder is synced after the
// rename. A file without write permission is refused, also for root. A
// symbolic link is followed: the file it leads to is replaced.
class DurableFile
{
public:
    explicit DurableFile(const QString &path);
    ~DurableFile();  // an uncommitted temporary file is removed
    DurableFile(const DurableFile &) = delete;
    DurableFile &operator=(const DurableFile &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Replaces the file with what was written.
    bool commit();
    // Drops what was written; the file stays as it was.
    void cancel();

    // The file that is replaced (a link's target).
    const QString &fileName() const { return m_target; }
    // Why the last step failed, in Japanese.
    const QString &errorText() const { return m_error; }
    qint64 bytesWritten() const { return m_written; }

    // For a file another writer makes (a library that writes its own file):
    // a short name beside `target` to write it under, and the durable
    // replacement of `target` by it, as commit() does; false with `reason`.
    static QString temporaryNameBeside(const QString &target);
    static bool replace(const QString &finished, const QString &target, QString *reason);

    // The step of a write the disk must see in order; tests record them.
    enum class Step { SyncFile, Rename, SyncFolder };
    using StepObserver = std::function<void(Step step, const QString &path)>;
    // Every DurableFile tells `observer` each step it took (none: no longer told).
    static void observeSteps(StepObserver observer);

private:
    // Refuses a target that is no regular file or has no write permission,
    // and keeps what the new file takes over from it.
    bool checkTarget();
    bool renameIntoPlace();
    bool fail(const QString &reason);
    bool failWithErrno(int error);

    struct Replaced {
        bool exists = false;
        unsigned mode = 0;
        unsigned owner = 0;
        unsigned group = 0;
    };
    QString m_target;
    Replaced m_replaced;  // the file the write replaces, as checkTarget() found it
    QString m_temporary;
    int m_descriptor = -1;
    qint64 m_written = 0;
    QString m_error;
};

// The text that tells a file is read-only, with its permission bits (444).
QString readOnlyFileText(unsigned mode);

}  // namespace nippo
