#include "testregistry.h"

#include "common/fonts.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace nippo::test {

std::vector<Factory> &registry()
{
    static std::vector<Factory> factories;
    return factories;
}

} // namespace nippo::test

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nippo::installFontSubstitutions();
    int failures = 0;
    for (nippo::test::Factory factory : nippo::test::registry()) {
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
