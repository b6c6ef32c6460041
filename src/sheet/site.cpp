/*
 * Holds the seal, pick-list and site defaults and decides whether a site differs from its saved
 * state. SealSettings maps an index 0..7 onto its eight text fields. PickLists fills the fixed
 * choice lists. Site fills the captions of its master lists. isModified() compares the live
 * records, sheet count, print options, basic settings and content list against the snapshot kept
 * by markSaved(); content() builds that same kind of snapshot. Sheet rows are compared by what
 * they show, so blank and empty cells count as equal and a shorter row list counts as padded with
 * empty rows.
 */
#include "site.h"

#include "common/text.h"

#include <algorithm>

namespace nippo {

// The index follows the field order name, size, x, y, spacing, circleSize, circleWidth, fontName,
// so 0 gives name and 7 gives fontName; any other index, negative included, gives an empty string.
QString SealSettings::value(int index) const
{
    const QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    return index >= 0 && index < 8 ? *fields[index] : QString();
}

// Same index order as value(); an index outside 0..7 changes nothing.
void SealSettings::setValue(int index, const QString &text)
{
    QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    if (index >= 0 && index < 8)
        *fields[index] = text;
}

} // namespace nippo

namespace nippo {

// Content2 starts with one empty entry. Planned and Actual offer "1" to "200". Overtime steps in
// halves: half 1 gives "0.5", half 2 gives "1", half 3 gives "1.5", up to half 24 giving "12".
PickLists::PickLists()
{
    lists[Content2] = QStringList{QString()};
    for (int i = 1; i <= 200; ++i) {
        lists[Planned].append(QString::number(i));
        lists[Actual].append(QString::number(i));
    }
    for (int half = 1; half <= 24; ++half)
        lists[Overtime].append(half % 2 == 0 ? QString::number(half / 2) : QStringLiteral("%1.5").arg(half / 2));
}

// Row 0 of both worker lists and of the content list takes the column captions, and row 1 of the
// content list gets one sample work content. markSaved() runs only after all of these are set.
Site::Site()
{
    m_records.guardAsDocument();
    const char *const workerHeader[] = {"No.", "職種(社名)", "作業責任者", "確認者", ""};
    for (int c = 0; c < kWorkerListColumns; ++c) {
        basicWorkers.setCell(0, c, QString::fromUtf8(workerHeader[c]));
        loadedWorkers.setCell(0, c, QString::fromUtf8(workerHeader[c]));
    }
    contentList.setCell(0, 0, QStringLiteral("No."));
    contentList.setCell(0, 1, QStringLiteral("作 業 内 容"));
    contentList.setCell(1, 1, QStringLiteral("掘削範囲の墨出し作業"));
    markSaved();
}

namespace {

// Whether two sheet rows show the same: a blank cell equals an empty one.
bool sameSheet(const Row &a, const Row &b)
{
    // Rows that share the same storage are equal without checking each cell.
    if (a.constData() == b.constData())
        return true;
    for (int column = 0; column < kColumnCount; ++column) {
        const QString &x = a[column];
        const QString &y = b[column];
        // Two cells that differ in text still match when isBlank() holds for both, so a cell of
        // spaces equals an empty one.
        if (x != y && !(isBlank(x) && isBlank(y)))
            return false;
    }
    return true;
}

// The loop starts at 1, so caption changes never count. For example, with 3 rows in a and 5 in b,
// rows 3 and 4 of b are compared with RecordList::emptyRow() and match only if they show nothing.
bool sameSheets(const QList<Row> &a, const QList<Row> &b)
{
    // Row 0 holds the list's captions, and rows past the end count as empty.
    const qsizetype rows = std::max(a.size(), b.size());
    for (qsizetype r = 1; r < rows; ++r) {
        const Row &x = r < a.size() ? a[r] : RecordList::emptyRow();
        const Row &y = r < b.size() ? b[r] : RecordList::emptyRow();
        if (!sameSheet(x, y))
            return false;
    }
    return true;
}

// Copies each table row into a plain nested list, the form in which the saved content list is
// kept, so the two can be compared with !=.
QList<QList<QString>> rowsOf(const TextTable &table)
{
    QList<QList<QString>> rows;
    rows.reserve(table.rows());
    for (int r = 0; r < table.rows(); ++r)
        rows.append(table.row(r));
    return rows;
}

} // namespace

// The rows are moved in, so the caller's list is not copied.
void Site::replaceRecords(QList<Row> rows, int sheetCount)
{
    m_records.assign(std::move(rows), sheetCount);
}

// Each part is checked against the snapshot from markSaved(), and any single difference makes the
// site modified. Sheet rows use the blank-tolerant sameSheets(), while the content list must match
// text for text.
bool Site::isModified() const
{
    // A site without sheets counts 0 or 1 alike.
    return std::max(1, m_records.sheetCount()) != std::max(1, m_saved.sheetCount)
        || !(printOptions == m_saved.printOptions)
        || !(basic == m_saved.basic) || rowsOf(contentList) != m_saved.contentList
        || !sameSheets(m_records.allRows(), m_saved.rows);
}

// Gathers the same parts isModified() compares into one value; handing it to markSaved() makes the
// current state the saved one.
SiteContent Site::content() const
{
    return SiteContent{m_records.allRows(), m_records.sheetCount(), pickLists, printOptions, rowsOf(contentList), basic};
}

void Site::markSaved(SiteContent saved)
{
    m_saved = std::move(saved);
}

// Only a switch from off to on sets hideSiteAgent. Turning the seal off, or on again while already
// on, leaves that print option as it is.
void Site::setSealUse(bool on)
{
    if (on && !basic.useSealImage)
        printOptions.hideSiteAgent = true;
    basic.useSealImage = on;
}

} // namespace nippo
