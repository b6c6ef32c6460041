#include "packagereader.h"

#include <QProcess>
#include <QStandardPaths>

namespace nippo::test {

namespace {

// unzip when it is installed, Python's zipfile otherwise.
bool startReader(QProcess &process, const QStringList &unzipArguments, const QString &python,
                 const QStringList &pythonArguments)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        process.start(QStringLiteral("unzip"), unzipArguments);
    else
        process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), python} + pythonArguments);
    return process.waitForStarted();
}

}  // namespace

QByteArray packageMember(const QString &package, const QString &member)
{
    QProcess unzip;
    if (!startReader(unzip, {QStringLiteral("-p"), package, member},
                     QStringLiteral(
                         "import sys,zipfile;sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                     {package, member}))
        return {};
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

bool packageIsSound(const QString &package)
{
    QProcess check;
    if (!startReader(check, {QStringLiteral("-tqq"), package},
                     QStringLiteral("import sys,zipfile;sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)"),
                     {package}))
        return false;
    return check.waitForFinished(60000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

}  // namespace nippo::test
