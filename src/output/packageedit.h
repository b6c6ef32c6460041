#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace nippo {

// One change to a member of a zip package: its first occurrence of `from`
// becomes `to`.
struct PackageEdit {
    QByteArray member;  // "xl/worksheets/sheet1.xml"
    QByteArray from;
    QByteArray to;
};

// Copies the zip package `source` to `target` with the edits applied. An
// edited member is inflated and deflated again as it streams through, so
// memory stays small whatever its size; every other member is copied as it
// is. Returns false with `error` set when the package cannot be read or
// written or an edit finds nothing to change.
bool editPackage(const QString &source, const QString &target, const QList<PackageEdit> &edits, QString *error);

} // namespace nippo
