#include "sheetorder.h"

#include "common/text.h"

#include <algorithm>
#include <vector>

namespace nippo {

namespace {

// The fields that tell a sheet from another: the header and the first work
// line up to its content, and the second line's trade.
const int kRecordKeyColumns[] = {
    kInstructionDateColumn,
    kWorkDateColumn,
    kWeatherColumn,
    kFocusLine1Column,
    kFocusLine2Column,
    kSiteNameColumn,
    workRowColumn(1, WorkField::Trade),
    workRowColumn(1, WorkField::Responsible),
    workRowColumn(1, WorkField::Confirmation),
    workRowColumn(1, WorkField::Content1),
    workRowColumn(1, WorkField::Content2),
    workRowColumn(2, WorkField::Trade),
};

// Lines the program fills in by itself: a new sheet inherits the focus lines
// and the site name, and a save stamps the default site agent.
bool isFilledByProgram(int column)
{
    return column == kFocusLine1Column || column == kFocusLine2Column || column == kSiteNameColumn
        || column == kSiteAgentColumn;
}

}  // namespace

bool hasContent(const Row &row)
{
    for (int column = kWeatherColumn; column < kColumnCount; ++column) {
        if (isSheetFieldColumn(column) && !isFilledByProgram(column) && !isBlank(row[column]))
            return true;
    }
    return false;
}

bool rowHasContent(const RecordList &list, int row)
{
    return hasContent(list.row(row));
}

bool isUndatedSheet(const RecordList &list, int row)
{
    return list.isUndatedRow(row);
}

QList<int> sortSheets(RecordList &list)
{
    auto change = list.change();
    // Undated sheets sort after every date, empty rows after them.
    const QString undated = QStringLiteral("999999999");
    const QString empty = QStringLiteral("9999999999");
    const int last = list.rows() - 1;
    QList<QString> keys(list.rows());
    QList<int> order;
    order.reserve(last);
    for (int r = 1; r <= last; ++r) {
        QString key = list.cell(r, kInstructionDateColumn);
        if (isBlank(key))
            key = rowHasContent(list, r) ? undated : empty;
        if (key.size() == 1 && key[0] >= QLatin1Char('1') && key[0] <= QLatin1Char('9'))
            key.prepend(QLatin1Char('0'));
        // Folded once, the keys compare as the case-insensitive order does.
        keys[r] = key.toCaseFolded();
        order.append(r);
    }
    const auto before = [&keys](int a, int b) { return keys[a] < keys[b]; };
    // After a save the list is usually in order already, and a stable sort
    // of an ordered list leaves it as it is.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    list.permuteSheetRows(order);
    for (int r = 1; r <= last; ++r) {
        if (keys[order[r - 1]] != empty) {
            const QString no = sheetNumberText(r);
            if (list.cell(r, kNoColumn) != no)
                list.setCell(r, kNoColumn, no);
        } else if (!list.rowIsEmpty(r)) {
            list.clearRow(r);
        }
    }
    order.prepend(0);
    return order;
}

QString sheetNumberText(int no)
{
    static std::vector<QString> texts;
    if (no < 0)
        no = 0;
    while (int(texts.size()) <= no)
        texts.push_back(QString::number(int(texts.size())));
    return texts[no];
}

void clearOrphanNumbers(RecordList &list)
{
    for (int r = 1; r < list.rows(); ++r) {
        if (!isBlank(list.cell(r, kNoColumn)) && isBlank(list.cell(r, kInstructionDateColumn))
            && !rowHasContent(list, r))
            list.setCell(r, kNoColumn, QString());
    }
}

int countSheets(const RecordList &list, int current)
{
    for (int r = list.rows() - 1; r >= 1; --r) {
        if (!isBlank(list.cell(r, kNoColumn)))
            return r;
    }
    // Without sheets the new sheet is No. 1: a larger count would point the
    // screen at a row the next write does not keep.
    return std::min(current, 1);
}

QString recordKey(const RecordList &list, int row)
{
    QString key;
    for (int column : kRecordKeyColumns)
        key += list.cell(row, column);
    return key;
}

bool recordKeyIs(const RecordList &list, int row, QStringView key)
{
    qsizetype offset = 0;
    for (int column : kRecordKeyColumns) {
        const QString &cell = list.cell(row, column);
        if (offset + cell.size() > key.size() || key.sliced(offset, cell.size()) != cell)
            return false;
        offset += cell.size();
    }
    return offset == key.size();
}

}  // namespace nippo
