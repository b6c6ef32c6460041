#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace nippo::test {

// A member of a zip package (an .xlsx file) as it unpacks; empty when it
// cannot be read.
QByteArray packageMember(const QString &package, const QString &member);

// The cells of the first worksheet by reference ("B5") as their texts:
// shared strings resolved, numbers as written.
QHash<QString, QString> worksheetCells(const QString &package);

// Whether every member of the package unpacks with its checksum.
bool packageIsSound(const QString &package);

}  // namespace nippo::test
