#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

namespace nippo::test {

// The page sizes of a PDF file in points, from its /MediaBox entries.
inline QList<QSizeF> pdfPageSizes(const QString &path)
{
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    QList<QSizeF> sizes;
    for (auto it = mediaBox.globalMatch(QString::fromLatin1(pdf.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                            m.captured(4).toDouble() - m.captured(2).toDouble()));
    }
    return sizes;
}

// A4 landscape, 297 × 210 mm, in points.
inline bool isA4Landscape(const QSizeF &points)
{
    return qAbs(points.width() - 841.9) < 1.0 && qAbs(points.height() - 595.3) < 1.0;
}

}  // namespace nippo::test
