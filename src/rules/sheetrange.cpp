/*
 * Clamps a sheet range the user typed to the sheets that exist, and builds the messages that
 * report an empty or narrowed range. The requested ends stay 64-bit for the messages. first and
 * last lie within 1..sheetCount or are the empty pair 1, 0.
 */
#include "sheetrange.h"

#include <algorithm>

namespace nippo {

namespace {

QString existingSheets(int sheetCount)
{
    return sheetCount > 0 ? QStringLiteral("作業指示書は No.1～%1 です").arg(sheetCount)
                          : QStringLiteral("作業指示書がありません");
}

}  // namespace

bool SheetRange::isClamped() const
{
    const qint64 low = std::min(requestedFirst, requestedLast);
    const qint64 high = std::max(requestedFirst, requestedLast);
    // An empty range counts as clamped too, since none of its numbers exist.
    return isEmpty() || low != first || high != last;
}

QString SheetRange::text() const
{
    const qint64 low = std::min(requestedFirst, requestedLast);
    const qint64 high = std::max(requestedFirst, requestedLast);
    if (isEmpty())
        return QStringLiteral("No.%1～%2").arg(low).arg(high);
    QString text = QStringLiteral("No.%1～%2").arg(first).arg(last);
    if (isClamped())
        text += QStringLiteral("（指定 %1～%2）").arg(low).arg(high);
    return text;
}

QList<int> SheetRange::rows() const
{
    QList<int> rows;
    if (isEmpty())
        return rows;
    rows.reserve(last - first + 1);
    for (int row = first; row <= last; ++row)
        rows.append(row);
    return rows;
}

SheetRange clampSheetRange(int sheetCount, qint64 a, qint64 b)
{
    SheetRange range;
    range.requestedFirst = a;
    range.requestedLast = b;
    const qint64 low = std::min(a, b);
    const qint64 high = std::max(a, b);
    // For example, with 10 sheets a request of 0..99 gives 1..10. A request of 12..15 gives first
    // 12 > last 10, which becomes the empty pair 1, 0. A negative sheetCount counts as 0.
    range.first = int(std::max<qint64>(1, low));
    range.last = int(std::min<qint64>(std::max(0, sheetCount), high));
    if (range.first > range.last) {
        range.first = 1;
        range.last = 0;
    }
    return range;
}

QString emptySheetRangeText(const SheetRange &range, int sheetCount)
{
    return QStringLiteral("%1 に作業指示書はありません（%2）。").arg(range.text(), existingSheets(sheetCount));
}

QString clampedSheetRangeText(const SheetRange &range)
{
    return QStringLiteral("%1 の作業指示書を対象にします（ない番号は除きました）。").arg(range.text());
}

QString missingSheetText(qint64 no, int sheetCount)
{
    return QStringLiteral("No.%1 の作業指示書はありません（%2）。").arg(no).arg(existingSheets(sheetCount));
}

}  // namespace nippo
