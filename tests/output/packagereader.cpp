/*
 * Reads an .xlsx package through an outside program: `unzip` when it is on the PATH, otherwise a
 * `python3` one-liner using `zipfile`. `packageMember` and `packageIsSound` both start their
 * process through `startReader` and wait up to a minute for it to finish. Any failure to start, a
 * timeout, a crash or a nonzero exit comes back as an empty array or `false`. `worksheetCells`
 * reads `xl/sharedStrings.xml` first, so that string-typed cells met later in
 * `xl/worksheets/sheet1.xml` can be resolved by their index.
 */
#include "packagereader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

namespace nippo::test {

namespace {

// unzip when it is installed, Python's zipfile otherwise.
bool startReader(QProcess &process, const QStringList &unzipArguments, const QString &python,
                 const QStringList &pythonArguments)
{
    // `findExecutable` searches the PATH. Only `python3` is tried as the fallback; the script goes
    // after `-c`, and the package and member become `sys.argv[1]` and `sys.argv[2]`.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        process.start(QStringLiteral("unzip"), unzipArguments);
    else
        process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), python} + pythonArguments);
    // False when the chosen program cannot be started, for example when `python3` is missing as
    // well.
    return process.waitForStarted();
}

}  // namespace

QByteArray packageMember(const QString &package, const QString &member)
{
    QProcess unzip;
    // `unzip -p` writes the member's bytes to standard output, which is what the Python script
    // does too.
    if (!startReader(unzip, {QStringLiteral("-p"), package, member},
                     QStringLiteral(
                         "import sys,zipfile;sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                     {package, member}))
        return {};
    // A missing member and an empty member both end up as an empty array here, so callers cannot
    // tell them apart.
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

bool packageIsSound(const QString &package)
{
    QProcess check;
    // `unzip -tqq` tests every member quietly. The script exits with 1 when `testzip` names a bad
    // member and with 0 when it returns None.
    if (!startReader(check, {QStringLiteral("-tqq"), package},
                     QStringLiteral("import sys,zipfile;sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)"),
                     {package}))
        return false;
    return check.waitForFinished(60000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

QHash<QString, QString> worksheetCells(const QString &package)
{
    QStringList strings;
    // If the package or member cannot be read, the reader gets empty data and stops at once,
    // leaving `strings` empty.
    QXmlStreamReader shared(packageMember(package, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == QLatin1String("t"))
            strings << shared.readElementText();
    }
    QHash<QString, QString> cells;
    QXmlStreamReader sheet(packageMember(package, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString reference;
    bool isString = false;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        // `reference` and `isString` carry over from a `<c>` element to the `<v>` inside it. A
        // cell with no `<v>` adds nothing.
        if (sheet.name() == QLatin1String("c")) {
            reference = sheet.attributes().value(QLatin1String("r")).toString();
            isString = sheet.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (sheet.name() == QLatin1String("v")) {
            const QString value = sheet.readElementText();
            // For `t="s"` the value is an index into the shared strings; `<v>3</v>` gives the
            // fourth entry. An index out of range gives an empty string.
            cells.insert(reference, isString ? strings.value(value.toInt()) : value);
        }
    }
    return cells;
}

}  // namespace nippo::test
