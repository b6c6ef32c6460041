#include "testregistry.h"

#include "common/fonts.h"
#include "common/qttranslations.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace nippo::test {

std::vector<Factory> &registry()
{
    static std::vector<Factory> factories;
    return factories;
}

}  // namespace nippo::test

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Recovery copies and other user data of this run stay in a folder of its own.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    QApplication app(argc, argv);
    nippo::installFontSubstitutions();
    // Qt's standard dialogs in Japanese, as the program shows them.
    nippo::installQtTranslations(app);
    // "Class::function" arguments select test functions of that class only,
    // a bare "Class" the whole class; other arguments are Qt Test options.
    std::vector<std::unique_ptr<QObject>> tests;
    QStringList classNames;
    for (nippo::test::Factory factory : nippo::test::registry()) {
        tests.emplace_back(factory());
        classNames << QString::fromLatin1(tests.back()->metaObject()->className());
    }
    const QStringList arguments = QCoreApplication::arguments();
    int failures = 0;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const QString &className = classNames.at(int(i));
        const QString prefix = className + QStringLiteral("::");
        QStringList own{arguments.first()};
        bool selected = false;
        bool otherSelected = false;
        for (const QString &argument : arguments.mid(1)) {
            if (argument == className) {
                selected = true;
            } else if (argument.startsWith(prefix)) {
                own << argument.mid(prefix.size());
                selected = true;
            } else if (argument.contains(QStringLiteral("::")) || classNames.contains(argument)) {
                otherSelected = true;
            } else {
                own << argument;
            }
        }
        if (otherSelected && !selected)
            continue;
        failures += QTest::qExec(tests[i].get(), own);
    }
    return failures == 0 ? 0 : 1;
}
