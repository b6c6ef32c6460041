#pragma once

#include <QList>
#include <QString>

namespace nippo {

// A range of sheets as the user names it, No. A to B in either order, and
// the sheets it covers: clamped to the sheets that exist (No. 1 to the last).
// Every command over a range (period totals, 出面集計, export, print) takes
// its sheets from here, so a range past the list never sums to a silent 0.
struct SheetRange {
    // As asked for, whatever their size: the note says the range asked for.
    qint64 requestedFirst = 0;
    qint64 requestedLast = 0;
    int first = 1;  // clamped, ascending
    int last = 0;  // first > last: no sheet

    bool isEmpty() const { return first > last; }
    // The range named sheets that do not exist.
    bool isClamped() const;
    // 「No.1～5」, with 「（指定 1～99）」 when it was clamped.
    QString text() const;
    // The list rows of its sheets, ascending.
    QList<int> rows() const;
};

// The range A..B of a site with `sheetCount` sheets (list rows 1 to sheetCount).
SheetRange clampSheetRange(int sheetCount, qint64 a, qint64 b);

// The one message that refuses a range without a sheet.
QString emptySheetRangeText(const SheetRange &range, int sheetCount);
// The note that a range was clamped, for the commands that go on.
QString clampedSheetRangeText(const SheetRange &range);
// The message that refuses a sheet number that does not exist.
QString missingSheetText(qint64 no, int sheetCount);

}  // namespace nippo
