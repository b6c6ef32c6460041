/*
 * Keeps the recent data files as one string list in an INI options file. The file is read anew on
 * each call, so each change reads the list, edits it and writes it back whole.
 */
#include "recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace nippo {

namespace {

const QString kKey = QStringLiteral("recent/files");

}  // namespace

RecentFiles::RecentFiles(const QString &optionsFile) : m_optionsFile(optionsFile)
{}

QStringList RecentFiles::paths() const
{
    const QSettings options(m_optionsFile, QSettings::IniFormat);
    // The list is capped at kMost on reading even when the file holds more.
    return options.value(kKey).toStringList().mid(0, kMost);
}

void RecentFiles::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = paths();
    // Removing the absolute path first keeps each file once. With eight entries, adding a ninth
    // path keeps it and the seven newest.
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, kMost));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = paths();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    store(list);
}

void RecentFiles::store(const QStringList &paths)
{
    QSettings options(m_optionsFile, QSettings::IniFormat);
    options.setValue(kKey, paths);
}

}  // namespace nippo
