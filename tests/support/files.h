#pragma once

#include "common/textfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace nippo::test {

// A fixture file of tests/data.
inline QString dataFile(const QString &name)
{
    return QStringLiteral(NIPPO_TEST_DATA "/") + name;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines of a text file as the program reads them.
inline QStringList linesOf(const QString &path)
{
    QStringList lines;
    readTextLines(path, lines);
    return lines;
}

}  // namespace nippo::test
