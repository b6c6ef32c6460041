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

    // Reads the data file `path` into lines for opening it: locks it (with a
    // warning naming host and user when another copy holds it), remembers
    // what was read and tells about unreadable bytes or the encoding.
    // Returns false with `error` set when the file cannot be read.
    bool read(const QString &path, QStringList &lines, QString &error, Dialogs &dialogs);

    // Before the data file `path` is written: false when it changed on disk
    // since it was read here and the user does not want it replaced.
    bool mayReplace(const QString &path, Dialogs &dialogs) const;

    // After `bytes` were written to `path`: that file is the open one now.
    void written(const QString &path, const QByteArray &bytes);

    // Lets go of the open file and its lock, as closing the site does.
    void release();

    // Whether this copy holds the lock of the open file.
    bool holdsLock() const;

    // The lock file kept beside a data file.
    static QString lockPathFor(const QString &dataFile);

private:
    void lock(const QString &path, Dialogs *dialogs);
    void remember(const QString &path, const QByteArray &bytes);

    QString m_path;  // absolute path of the open file; empty before one
    qint64 m_size = -1;
    QByteArray m_hash;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace nippo
