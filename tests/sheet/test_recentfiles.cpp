#include "editing/recentfiles.h"
#include "support/testregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace nippo;

namespace {

// Paths of numbered sites in `folder`: 現場1.poo, 現場2.poo, …
QStringList sitePaths(const QTemporaryDir &folder, int first, int last)
{
    QStringList paths;
    for (int i = first; i <= last; ++i)
        paths << folder.filePath(QStringLiteral("現場%1.poo").arg(i));
    return paths;
}

QStringList newestFirst(QStringList paths)
{
    std::reverse(paths.begin(), paths.end());
    return paths;
}

}  // namespace

class RecentFilesList : public QObject
{
    Q_OBJECT

private slots:
    // The list holds the newest kMost files: exactly the limit stays whole,
    // one more pushes out the oldest.
    void keepsTheNewestUpToTheLimit_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("oldestKept");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("one below the limit") << RecentFiles::kMost - 1 << 1;
        QTest::newRow("the limit") << RecentFiles::kMost << 1;
        QTest::newRow("one past the limit") << RecentFiles::kMost + 1 << 2;
        QTest::newRow("many past the limit") << RecentFiles::kMost + 5 << 6;
    }
    void keepsTheNewestUpToTheLimit()
    {
        QFETCH(int, added);
        QFETCH(int, oldestKept);
        QTemporaryDir folder;
        RecentFiles recent(folder.filePath(QStringLiteral("nippo.ini")));
        for (const QString &path : sitePaths(folder, 1, added))
            recent.add(path);
        QCOMPARE(recent.paths(), newestFirst(sitePaths(folder, oldestKept, added)));
        // Read again from the options file, as the next start does.
        QCOMPARE(RecentFiles(folder.filePath(QStringLiteral("nippo.ini"))).paths(),
                 newestFirst(sitePaths(folder, oldestKept, added)));
    }

    // A file opened again moves to the front instead of standing twice; a
    // name that goes round by ".." is the same file; remove takes out only that one.
    void reopenedAndRemovedFiles()
    {
        QTemporaryDir folder;
        RecentFiles recent(folder.filePath(QStringLiteral("nippo.ini")));
        const QStringList paths = sitePaths(folder, 1, 3);
        for (const QString &path : paths)
            recent.add(path);
        recent.add(QDir(folder.path()).filePath(QStringLiteral("sub/../現場1.poo")));
        QCOMPARE(recent.paths(), (QStringList{paths[0], paths[2], paths[1]}));
        recent.remove(paths[2]);
        QCOMPARE(recent.paths(), (QStringList{paths[0], paths[1]}));
        recent.remove(folder.filePath(QStringLiteral("なし.poo")));
        QCOMPARE(recent.paths(), (QStringList{paths[0], paths[1]}));
    }
};

NIPPO_TEST(RecentFilesList)
#include "test_recentfiles.moc"
