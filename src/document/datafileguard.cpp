#include "datafileguard.h"

#include "common/dialogs.h"
#include "common/textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace nippo {

namespace {

QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

QByteArray DataFileGuard::hashOfFile(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Only a regular file is read: a pipe put in its place would block.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

DataFileGuard::DataFileGuard() = default;
DataFileGuard::~DataFileGuard() = default;
DataFileGuard::DataFileGuard(DataFileGuard &&) noexcept = default;
DataFileGuard &DataFileGuard::operator=(DataFileGuard &&) noexcept = default;

QString DataFileGuard::lockPathFor(const QString &dataFile)
{
    const QFileInfo info(dataFile);
    const QString own = info.fileName() + QStringLiteral(".lock");
    // A name the file system takes may leave no room for ".lock": such a
    // file's lock has a short name of its own, made from the long one.
    constexpr int kLongestName = 255;
    if (QFile::encodeName(own).size() <= kLongestName)
        return info.absoluteDir().filePath(own);
    const QByteArray digest =
        QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return info.absoluteDir().filePath(QStringLiteral(".~nippo-") + QString::fromLatin1(digest)
                                       + QStringLiteral(".lock"));
}

bool DataFileGuard::read(const QString &path, QStringList &lines, QString &error, Dialogs &dialogs)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, &error))
        return false;
    lock(path, &dialogs);
    remember(path, bytes);
    TextNotes notes;
    // Each form of the content goes as soon as the next is made.
    QString text = decodeText(bytes, &notes);
    bytes = QByteArray();
    lines = splitLines(text);
    text = QString();
    const QString notice = textNotice(notes, path);
    if (!notice.isEmpty())
        dialogs.inform(notice);
    return true;
}

bool DataFileGuard::isOpenFile(const QString &path) const
{
    return !m_path.isEmpty() && absolute(path) == m_path;
}

bool DataFileGuard::changedOnDisk(const DiskState &state)
{
    if (state.path.isEmpty() || !QFileInfo::exists(state.path))
        return false;
    // The size tells most changes at once; the hash the rest, also where the
    // file system keeps times too coarsely to tell two saves apart.
    return QFileInfo(state.path).size() != state.size || hashOfFile(state.path) != state.hash;
}

QString DataFileGuard::changedOnDiskQuestion(const QString &path)
{
    return QStringLiteral("%1 は読み込んだ後に他で変更されています。上書きしますか？")
        .arg(QDir::toNativeSeparators(path));
}

void DataFileGuard::written(const QString &path, const QByteArray &bytes)
{
    if (absolute(path) != m_path || !holdsLock())
        lock(path, nullptr);
    remember(path, bytes);
}

void DataFileGuard::release()
{
    m_lock.reset();
    m_path.clear();
    m_size = -1;
    m_hash.clear();
}

bool DataFileGuard::holdsLock() const
{
    return m_lock && m_lock->isLocked();
}

void DataFileGuard::remember(const QString &path, const QByteArray &bytes)
{
    m_path = absolute(path);
    m_size = bytes.size();
    m_hash = hashOf(bytes);
}

QString DataFileGuard::holderOf(const QString &dataFile, QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    lock.getLockInfo(&pid, &host, &application);
    const QString user = QFileInfo(lockPathFor(dataFile)).owner();
    return QStringLiteral("%1 のユーザー %2")
        .arg(host.isEmpty() ? QStringLiteral("不明なコンピューター") : host,
             user.isEmpty() ? QStringLiteral("（不明）") : user);
}

std::unique_ptr<QLockFile> DataFileGuard::tryLock(const QString &dataFile, QString *holder, QString *problem)
{
    auto lock = std::make_unique<QLockFile>(lockPathFor(dataFile));
    // Only a dead owner makes a lock stale, never its age: a site stays
    // open for hours.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError) {
        if (holder)
            *holder = holderOf(dataFile, *lock);
    } else if (problem) {
        *problem = QStringLiteral("%1 のロックファイル %2 を作れません。")
                       .arg(QDir::toNativeSeparators(dataFile), QDir::toNativeSeparators(lockPathFor(dataFile)));
    }
    return nullptr;
}

// Takes the lock beside `path`, releasing the one of the file open before.
// A lock left by a copy that is no longer running is taken over; one held
// by a running copy is named in a warning, and the file opens all the same,
// as does one whose lock cannot be made, after a warning that says so.
void DataFileGuard::lock(const QString &path, Dialogs *dialogs)
{
    m_lock.reset();
    if (!m_locking)
        return;
    QString holder;
    QString problem;
    m_lock = tryLock(path, &holder, &problem);
    if (m_lock || !dialogs)
        return;
    if (!holder.isEmpty())
        dialogs->warn(QStringLiteral("%1 は %2 が開いています。このまま開きますが、両方で保存すると、後から保存する方で"
                                     "上書きしてよいか確認します。")
                          .arg(QDir::toNativeSeparators(path), holder));
    else
        dialogs->warn(problem
                      + QStringLiteral("このまま開きますが、別のウィンドウで同じファイルを開いても、"
                                       "開いていることを知らせられません。"));
}

}  // namespace nippo
