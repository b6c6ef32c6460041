#pragma once

#include <QString>
#include <QStringList>

namespace nippo {

// ファイル → 最近使ったファイル: the data files opened or saved last, newest
// first, kept in the program's options file of the settings folder.
class RecentFiles
{
public:
    static constexpr int kMost = 8;

    explicit RecentFiles(const QString &optionsFile);

    QStringList paths() const;
    // `path` goes to the front; the oldest beyond kMost drops out.
    void add(const QString &path);
    void remove(const QString &path);

private:
    void store(const QStringList &paths);

    QString m_optionsFile;
};

}  // namespace nippo
