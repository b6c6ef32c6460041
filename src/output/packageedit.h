#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace nippo {

// Hands the replacement over piece by piece; answers false to stop the edit.
using PackageWriter = std::function<void(const QByteArray &piece)>;
using PackageProducer = std::function<bool(const PackageWriter &write)>;

// One change to a member of a zip package: its first occurrence of `from`
// becomes `to`. With `until` set, everything from `from` through the next
// `until` is replaced; with `produce` set, the replacement is what it writes.
struct PackageEdit {
    QByteArray member;  // "xl/worksheets/sheet1.xml"
    QByteArray from;
    QByteArray to;
    QByteArray until;
    PackageProducer produce;
};

// Copies the zip package `source` to `target` with the edits applied. An
// edited member is inflated and deflated again as it streams through, so
// memory stays small whatever its size; every other member is copied as it
// is. Returns false with `error` set when the package cannot be read or
// written or an edit finds nothing to change, and with `error` empty when a
// producer stopped the edit.
bool editPackage(const QString &source, const QString &target, const QList<PackageEdit> &edits, QString *error);

}  // namespace nippo
