// The program's folders are layers that build on one another one way only:
// every file includes from its own folder and the folders before it.
#include "support/testregistry.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <QMap>
#include <QSet>

#include <functional>
#include <map>

namespace {

// The layers in their order; editing and output stand side by side on rules
// (pages and workbooks are drawn from a const site and change nothing), cli
// beside ui on both.
const std::map<QString, int> kRank = {
    {QStringLiteral("common"), 0},  {QStringLiteral("document"), 1}, {QStringLiteral("rules"), 2},
    {QStringLiteral("editing"), 3}, {QStringLiteral("output"), 3},   {QStringLiteral("ui"), 5},
    {QStringLiteral("cli"), 5},     {QStringLiteral("app"), 6},
};

struct Include {
    QString file;  // below src/
    QString folder;
    QString target;  // the included folder
    QString path;  // the included file below src/
};

QList<Include> includesBelow(const QString &src)
{
    static const QRegularExpression line(QStringLiteral("^#include \"([^\"]+)\"$"),
                                         QRegularExpression::MultilineOption);
    QList<Include> includes;
    QDirIterator files(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = path.mid(src.size() + 1);
        // The ui layer stands in app/ui, so that every widget file is in a ui/ folder.
        const QString folder =
            file.startsWith(QLatin1String("app/ui/")) ? QStringLiteral("ui") : file.section(QLatin1Char('/'), 0, 0);
        QFile text(path);
        if (!text.open(QIODevice::ReadOnly))
            continue;
        auto found = line.globalMatch(QString::fromUtf8(text.readAll()));
        while (found.hasNext()) {
            const QString included = found.next().captured(1);
            const QString target =
                included.contains(QLatin1Char('/')) ? included.section(QLatin1Char('/'), 0, 0) : folder;
            const QString targetFolder = target == QLatin1String("ui") ? QStringLiteral("app/ui") : target;
            includes.append(
                {file, folder, target, targetFolder + QLatin1Char('/') + included.section(QLatin1Char('/'), -1)});
        }
    }
    return includes;
}

}  // namespace

class Layers : public QObject
{
    Q_OBJECT
private slots:
    void everyFolderIsALayer()
    {
        const QDir src(QStringLiteral(NIPPO_SOURCE_DIR "/src"));
        const QStringList folders = src.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QVERIFY2(kRank.count(folder) == 1, qPrintable(QStringLiteral("src/%1 is no layer").arg(folder)));
        // Files stand in the layers' own folders, none deeper, but for the ui
        // layer's app/ui.
        QDirIterator deeper(src.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (deeper.hasNext()) {
            const QString path = deeper.next().mid(src.path().size() + 1);
            QVERIFY2(!path.contains(QLatin1Char('/')) || path == QLatin1String("app/ui"),
                     qPrintable(QStringLiteral("src/%1 is below a layer").arg(path)));
        }
        QVERIFY(QDir(src.filePath(QStringLiteral("app/ui"))).exists());
    }

    void includesRunOneWay()
    {
        const QList<Include> includes = includesBelow(QStringLiteral(NIPPO_SOURCE_DIR "/src"));
        QVERIFY(includes.size() > 300);
        QStringList against;
        for (const Include &include : includes) {
            const auto from = kRank.find(include.folder);
            const auto to = kRank.find(include.target);
            if (from == kRank.end() || to == kRank.end()) {
                against << include.file + QStringLiteral(" -> ") + include.target;
                continue;
            }
            const bool sideways = include.folder != include.target && from->second == to->second;
            if (to->second > from->second || sideways)
                against << include.file + QStringLiteral(" -> ") + include.target;
        }
        QVERIFY2(against.isEmpty(), qPrintable(against.join(QLatin1Char('\n'))));
    }

    // What the site saves is opened for change only by the file readers
    // (document), the command layer (editing) and the sample site of the
    // guide's pictures: no form, output or tool writes it.
    void siteChangesOnlyInTheCommandLayer()
    {
        QStringList outside;
        int found = 0;
        QDirIterator files(QStringLiteral(NIPPO_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile text(path);
            if (!text.open(QIODevice::ReadOnly) || !text.readAll().contains("writable()"))
                continue;
            ++found;
            const QString file = path.mid(QStringLiteral(NIPPO_SOURCE_DIR "/src/").size());
            if (!file.startsWith(QLatin1String("document/")) && !file.startsWith(QLatin1String("editing/"))
                && file != QLatin1String("app/screenshots.cpp"))
                outside << file;
        }
        QVERIFY(found > 3);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
    }

    // Inside a folder, the files (a header with its source) include one
    // another one way only: no include cycle.
    void noIncludeCycleInsideAFolder()
    {
        const QList<Include> includes = includesBelow(QStringLiteral(NIPPO_SOURCE_DIR "/src"));
        const auto unitOf = [](const QString &file) { return file.section(QLatin1Char('.'), 0, 0); };
        QMap<QString, QSet<QString>> edges;
        for (const Include &include : includes) {
            if (include.folder != include.target)
                continue;
            const QString from = unitOf(include.file);
            const QString to = unitOf(include.path);
            if (from != to)
                edges[from].insert(to);
        }
        // Depth-first search; a unit met again on the path closes a cycle.
        QMap<QString, int> state;  // 1 on the path, 2 done
        QStringList path;
        QStringList cycles;
        std::function<void(const QString &)> visit = [&](const QString &unit) {
            state[unit] = 1;
            path << unit;
            for (const QString &next : edges.value(unit)) {
                if (state.value(next) == 1)
                    cycles << (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
                else if (state.value(next) == 0)
                    visit(next);
            }
            path.removeLast();
            state[unit] = 2;
        };
        for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
            if (state.value(it.key()) == 0)
                visit(it.key());
        }
        QVERIFY(edges.size() > 40);
        QVERIFY2(cycles.isEmpty(), qPrintable(cycles.join(QLatin1Char('\n'))));
    }
};

NIPPO_TEST(Layers)
#include "test_layers.moc"
