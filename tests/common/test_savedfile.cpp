/*
 * Checks how a saved file is reported to the user. openSavedFile asks the given lookup for a
 * program to open the path, and when it gets an empty name it shows the path as information
 * through the dialogs. defaultApplicationFor finds no program when PATH holds no programs.
 */
#include "output/savedfile.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using nippo::test::FakeDialogs;

class SavedFiles : public QObject
{
    Q_OBJECT
private slots:
    // Without a registered program the user learns where the file is.
    void noProgramTellsWhereTheFileIs()
    {
        FakeDialogs dialogs;
        QString asked;
        const QString path = QStringLiteral("/tmp/作業指示書.xlsx");
        // The lookup records the path it was asked about and returns an empty name, so no program
        // is found.
        openSavedFile(path, dialogs, [&asked](const QString &file) {
            asked = file;
            return QString();
        });
        QCOMPARE(asked, path);
        // Exactly one dialog is shown: the information prefix followed by the same text that
        // savedFileText builds for the path.
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("情報:") + savedFileText(path)});
        QVERIFY(savedFileText(path).startsWith(QStringLiteral("/tmp/作業指示書.xlsx に保存しました。")));
    }

    // Without xdg-utils no program is known.
    void noXdgUtilsNoProgram()
    {
        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        // PATH points at an empty temporary folder, so no program can be found on it.
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        const QString program = defaultApplicationFor(QStringLiteral("/tmp/a.xlsx"));
        // PATH is restored before the compare, because a failing QCOMPARE returns at once and
        // would otherwise leave PATH changed for later tests.
        qputenv("PATH", path);
        QCOMPARE(program, QString());
    }
};

NIPPO_TEST(SavedFiles)
#include "test_savedfile.moc"
