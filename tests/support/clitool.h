#pragma once

// Runs nippo-cli as a script would and keeps what it printed.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace nippo::test {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program's own lines of stderr: Qt's notes about the environment (a
// runtime folder's mode, a missing platform plugin) are not the program's.
inline QString programLines(const QString &err)
{
    QStringList own;
    for (const QString &line : err.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("QStandardPaths: ")) && !line.startsWith(QLatin1String("qt.")))
            own << line;
    }
    return own.join(QLatin1Char('\n'));
}

inline Result runTool(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(NIPPO_CLI_PATH));
    process.setArguments(arguments);
    process.start();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            programLines(QString::fromUtf8(process.readAllStandardError()))};
}

}  // namespace nippo::test
