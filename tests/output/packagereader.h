#pragma once

#include <QByteArray>
#include <QString>

namespace nippo::test {

// A member of a zip package (an .xlsx file) as it unpacks; empty when it
// cannot be read.
QByteArray packageMember(const QString &package, const QString &member);

// Whether every member of the package unpacks with its checksum.
bool packageIsSound(const QString &package);

}  // namespace nippo::test
