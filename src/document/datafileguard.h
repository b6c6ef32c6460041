#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace nippo {

class Dialogs;

// Keeps the open data file safe from a second running copy of the program:
// a lock file beside the file while it is open, and a record of what was
// read, so that saving over a file that changed on disk since asks first.
class DataFileGuard
{
public:
    DataFileGuard();
    ~DataFileGuard();
    DataFileGuard(const DataFileGuard &) = delete;
    DataFileGuard &operator=(const DataFileGuard &) = delete;
    DataFileGuard(DataFileGuard &&) noexcept;
    // Takes over another guard's file and lock; lets go of its own.
    DataFileGuard &operator=(DataFileGuard &&) noexcept;

    // Reads the data file `path` into lines for opening it: locks it (with a
    // warning naming host and user when another copy holds it), remembers
    // what was read and tells about unreadable bytes or the encoding.
    // Returns false with `error` set when the file cannot be read.
    bool read(const QString &path, QStringList &lines, QString &error, Dialogs &dialogs);

    // What this copy last read or wrote of the open data file.
    struct DiskState {
        QString path;  // absolute; empty before a file was opened or saved
        qint64 size = -1;
        QByteArray hash;
    };
    DiskState diskState() const { return {m_path, m_size, m_hash}; }
    // Whether `path` is the open data file.
    bool isOpenFile(const QString &path) const;
    // Whether the file no longer holds what `state` remembers: another
    // program wrote it since. Reads the file; safe on any thread.
    static bool changedOnDisk(const DiskState &state);
    // The SHA-256 of a regular file's current content; empty when it cannot be read.
    static QByteArray hashOfFile(const QString &path);
    // The question before a file another program changed is written over.
    static QString changedOnDiskQuestion(const QString &path);

    // After `bytes` were written to `path`: that file is the open one now.
    void written(const QString &path, const QByteArray &bytes);

    // Lets go of the open file and its lock, as closing the site does.
    void release();

    // Whether this copy holds the lock of the open file.
    bool holdsLock() const;

    // The lock file kept beside a data file.
    static QString lockPathFor(const QString &dataFile);
    // Takes the lock of `dataFile` (a dead owner's is taken over). None when
    // another running program holds it (`holder` names its computer and
    // user) or it cannot be made (`problem` says so).
    static std::unique_ptr<QLockFile> tryLock(const QString &dataFile, QString *holder, QString *problem);

    // Whether reading a file takes its lock (a tool that only reads does not).
    void setLocking(bool locking) { m_locking = locking; }
    bool isLocking() const { return m_locking; }

private:
    static QString holderOf(const QString &dataFile, QLockFile &lock);
    void lock(const QString &path, Dialogs *dialogs);
    void remember(const QString &path, const QByteArray &bytes);

    QString m_path;  // absolute path of the open file; empty before one
    qint64 m_size = -1;
    QByteArray m_hash;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locking = true;
};

}  // namespace nippo
