#include "sheeteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "crew/crewtotals.h"
#include "crew/periodtotals.h"
#include "dates.h"
#include "site.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace nippo {

namespace {

const int kRecordKeyColumns[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 20};

QString calculationFailedText()
{
    return QStringLiteral("情報不足で計算出来ませんでした。");
}

// Whether the record key of a row (its key cells one after another) is `key`,
// without building the row's key.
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

} // namespace

SheetEditor::SheetEditor(Site &site, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_sheet(RecordList::emptyRow()),
      m_periodTotal(initialPeriodText()), m_periodOvertime(initialPeriodText()), m_periodSum(initialPeriodText())
{
}

QStringList SheetEditor::weatherChoices()
{
    return {QStringLiteral("晴れ"), QStringLiteral("曇り"), QStringLiteral("雨"), QStringLiteral("雪"),
            QStringLiteral("晴れ／曇り"), QStringLiteral("晴れ／雨"), QStringLiteral("晴れ／雪"),
            QStringLiteral("曇り／晴れ"), QStringLiteral("曇り／雨"), QStringLiteral("曇り／雪"),
            QStringLiteral("雨／晴れ"), QStringLiteral("雨／曇り"), QStringLiteral("雨／雪"),
            QStringLiteral("雪／晴れ"), QStringLiteral("雪／曇り"), QStringLiteral("雪／雨")};
}

void SheetEditor::setField(int column, const QString &text)
{
    if (column > kNoColumn && column < kColumnCount && m_sheet[column] != text) {
        m_sheet[column] = text;
        m_site.modified = true;
    }
}

void SheetEditor::setCurrentNo(const QString &no)
{
    m_currentNo = no;
    emit sheetChanged();
}

void SheetEditor::setEraLabels(const QString &instruction, const QString &work)
{
    m_instructionEra = instruction;
    m_workEra = work;
}

void SheetEditor::setRangeFirst(const QString &text)
{
    m_rangeFirst = text;
}

void SheetEditor::setRangeLast(const QString &text)
{
    m_rangeLast = text;
}

void SheetEditor::setView(View view)
{
    if (m_view == view)
        return;
    m_view = view;
    if (view == View::List)
        m_site.records.setListViewHeader();
    emit viewChanged(view);
}

bool SheetEditor::guarded(const std::function<void()> &operation, const QString &failureMessage)
{
    QString message;
    {
        auto change = m_site.records.change();
        try {
            operation();
        } catch (const ConversionError &error) {
            message = failureMessage.isEmpty() ? error.message() : failureMessage;
        }
    }
    emit sheetChanged();
    // Messages wait until the list's views are consistent again.
    const QStringList deferred = std::exchange(m_deferredWarnings, {});
    for (const QString &warning : deferred)
        m_dialogs.warn(warning);
    if (!message.isEmpty())
        m_dialogs.warn(message);
    return message.isEmpty();
}

int SheetEditor::currentNumber() const
{
    return readInteger(m_currentNo);
}

QString SheetEditor::recordKey(int row) const
{
    QString key;
    for (int column : kRecordKeyColumns)
        key += m_site.records.cell(row, column);
    return key;
}

void SheetEditor::orphanNumberPass()
{
    RecordList &list = m_site.records;
    for (int r = 1; r < list.rows(); ++r) {
        if (!isBlank(list.cell(r, kNoColumn)) && isBlank(list.cell(r, kInstructionDateColumn)))
            list.setCell(r, kNoColumn, QString());
    }
}

void SheetEditor::recountPass()
{
    const RecordList &list = m_site.records;
    for (int r = list.rows() - 1; r >= 1; --r) {
        if (!isBlank(list.cell(r, kNoColumn))) {
            m_site.nipoCount = r;
            return;
        }
    }
}

// 保存(書込み)
void SheetEditor::writeSheet()
{
    guarded([this] { writeSheetUnguarded(); }, calculationFailedText());
}

void SheetEditor::writeSheetUnguarded()
{
    if (isBlank(m_currentNo))
        return;
    RecordList &list = m_site.records;
    const int n = currentNumber();
    if (n < 1)
        throw ConversionError(ConversionError::Kind::Integer, m_currentNo);
    list.ensureRow(n);
    list.setCell(n, kNoColumn, m_currentNo);
    for (int column = 1; column < kColumnCount; ++column) {
        if (isSheetFieldColumn(column)
            || (column >= kFirstTotalsColumn && column <= kLastTotalsColumn))
            list.setCell(n, column, m_sheet[column]);
    }
    for (int i = 0; i < kSealValueCount; ++i)
        list.setCell(n, sealColumn(i), m_site.seal.value(i));
    const QString key = recordKey(n);
    m_site.modified = true;
    if (m_site.nipoCount < n)
        ++m_site.nipoCount;
    // Keep a spare row after the sheets without growing the list on every write.
    if (list.rows() < m_site.nipoCount + kInitialListRows)
        list.appendEmptyRow();
    refreshEraLabels();
    for (int r = 1; r < list.rows(); ++r) {
        if (recordKeyIs(list, r, key))
            m_currentNo = list.cell(r, kNoColumn);
    }
    orphanNumberPass();
    recountPass();
    // A new sheet written before it has an instruction date stays the new
    // sheet: falling back to the last sheet's No. would let its next write
    // overwrite that sheet.
    if (isBlank(m_currentNo))
        m_currentNo = QString::number(n > m_site.nipoCount ? n : m_site.nipoCount);
    loadSheetUnguarded();
}

// StringGrid2の読込
void SheetEditor::loadSheet()
{
    guarded([this] { loadSheetUnguarded(); });
}

void SheetEditor::loadSheetUnguarded()
{
    if (isBlank(m_currentNo))
        return;
    const RecordList &list = m_site.records;
    const int n = currentNumber();
    if (n == 0)
        return;
    const int p = n > 1 ? n - 1 : 1;
    const Row &row = (n > 0 && n < list.rows()) ? list.row(n) : RecordList::emptyRow();
    const Row &previous = p < list.rows() ? list.row(p) : RecordList::emptyRow();

    // A date that cannot be read still loads the whole sheet, so that the
    // fields on screen are this sheet's own; the error is reported at the end.
    std::optional<ConversionError> dateError;
    const auto weekdayOf = [&dateError](const QString &date) {
        if (isBlank(date))
            return QString();
        try {
            return weekdayNameOf(date);
        } catch (const ConversionError &error) {
            if (!dateError)
                dateError = error;
            return QString();
        }
    };
    m_sheet[kInstructionDateColumn] = row[kInstructionDateColumn];
    m_instructionWeekday = weekdayOf(row[kInstructionDateColumn]);
    m_sheet[kWorkDateColumn] = row[kWorkDateColumn];
    m_workWeekday = weekdayOf(row[kWorkDateColumn]);

    for (int column = kWeatherColumn; column < kColumnCount; ++column) {
        if (isSheetFieldColumn(column) || (column >= kFirstTotalsColumn && column <= kLastTotalsColumn))
            m_sheet[column] = row[column];
    }
    for (int column : {kFocusLine1Column, kFocusLine2Column, kSiteNameColumn}) {
        if (isBlank(m_sheet[column]))
            m_sheet[column] = previous[column];
    }
    if (n > 0 && n < list.rows()) {
        for (int i = 0; i < kSealValueCount; ++i) {
            const QString &cell = row[sealColumn(i)];
            if (isBlank(cell))
                m_site.records.setCell(n, sealColumn(i), m_site.seal.value(i));
            else
                m_site.seal.setValue(i, cell);
        }
    }
    m_rangeFirst = QStringLiteral("1");
    m_rangeLast = QString::number(m_site.nipoCount);
    for (int line = 1; line <= kPatrolLineCount; ++line) {
        if (m_sheet[patrolColumn(line)] == blankCell())
            m_sheet[patrolColumn(line)].clear();
    }
    for (int line = 1; line <= kNotesLineCount; ++line) {
        if (m_sheet[notesColumn(line)] == blankCell())
            m_sheet[notesColumn(line)].clear();
    }
    if (dateError) {
        // Without era dates the sheet is not written back until a date is picked.
        m_instructionEra.clear();
        m_workEra.clear();
        emit sealRefreshRequested();
        throw *dateError;
    }
    refreshEraLabels();
    emit sealRefreshRequested();
}

// 変換
void SheetEditor::refreshEraLabels()
{
    QString &instruction = m_sheet[kInstructionDateColumn];
    QString &work = m_sheet[kWorkDateColumn];
    if (instruction == blankCell())
        instruction.clear();
    if (work == blankCell())
        work.clear();
    if (instruction.isEmpty())
        m_instructionEra.clear();
    if (work.isEmpty())
        m_workEra.clear();
    if (!instruction.isEmpty() && !work.isEmpty()) {
        m_instructionEra = eraDateText(readDate(instruction));
        m_workEra = eraDateText(readDate(work));
    }
}

// 保存
void SheetEditor::saveChain()
{
    guarded([this] { saveChainUnguarded(); });
}

void SheetEditor::saveChainUnguarded()
{
    // A failed write is reported and the chain goes on, so that the list
    // stays sorted and its totals current.
    try {
        writeSheetUnguarded();
    } catch (const ConversionError &) {
        m_deferredWarnings << calculationFailedText();
    }
    sortList();
    TotalsTable table;
    try {
        computeCrewTotals(m_site.records, isBlank(m_currentNo) ? 0 : currentNumber(), table);
    } catch (const ConversionError &) {
        for (int i = 0; i < int(table.size()); ++i)
            m_sheet[kFirstTotalsColumn + i] = table[i];
        throw;
    }
    if (isBlank(m_currentNo)) {
        table.fill(QString());
    }
    for (int i = 0; i < int(table.size()); ++i)
        m_sheet[kFirstTotalsColumn + i] = table[i];
    const QString shownNo = m_currentNo;
    const int lastSheet = recalculateAllTotals(m_site.records, table);
    if (lastSheet > 0) {
        m_currentNo = QString::number(lastSheet);
        for (int i = 0; i < int(table.size()); ++i)
            m_sheet[kFirstTotalsColumn + i] = table[i];
    }
    // A sheet on screen that no row holds (no instruction date yet) keeps its
    // own No.: with the last sheet's No. its next write would overwrite that sheet.
    if (!findSheetAfterSortUnguarded())
        m_currentNo = shownNo;
}

// 並び替え
void SheetEditor::sortList()
{
    RecordList &list = m_site.records;
    auto change = list.change();
    const QString undated = QStringLiteral("999999999");
    const int last = list.rows() - 1;
    QList<QString> keys(list.rows());
    QList<int> order;
    order.reserve(last);
    for (int r = 1; r <= last; ++r) {
        if (isBlank(list.cell(r, kInstructionDateColumn)))
            list.setCell(r, kInstructionDateColumn, undated);
        QString key = list.cell(r, kInstructionDateColumn);
        if (key.size() == 1 && key[0] >= QLatin1Char('1') && key[0] <= QLatin1Char('9'))
            key.prepend(QLatin1Char('0'));
        keys[r] = key;
        order.append(r);
    }
    const auto before = [&keys](int a, int b) {
        return QString::compare(keys[a], keys[b], Qt::CaseInsensitive) < 0;
    };
    // After a save the list is usually in order already, and a stable sort
    // of an ordered list leaves it as it is.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    list.permuteSheetRows(order);
    for (int r = 1; r <= last; ++r) {
        if (list.cell(r, kInstructionDateColumn) != undated) {
            const QString no = QString::number(r);
            if (list.cell(r, kNoColumn) != no)
                list.setCell(r, kNoColumn, no);
        } else {
            list.clearRow(r);
        }
    }
}

// 並び替え後の行を検出
void SheetEditor::findSheetAfterSort()
{
    guarded([this] { findSheetAfterSortUnguarded(); });
}

bool SheetEditor::findSheetAfterSortUnguarded()
{
    const RecordList &list = m_site.records;
    const QString key = m_sheet[kInstructionDateColumn] + m_sheet[kWorkDateColumn];
    const QStringView keyView(key);
    QString found;
    for (int r = 1; r < list.rows(); ++r) {
        const QString &a = list.cell(r, kInstructionDateColumn);
        const QString &b = list.cell(r, kWorkDateColumn);
        if (a.size() + b.size() == key.size() && keyView.first(a.size()) == a && keyView.sliced(a.size()) == b)
            found = list.cell(r, kNoColumn);
    }
    if (isBlank(found) || found == QLatin1String("No."))
        return false;
    m_currentNo = found;
    loadSheetUnguarded();
    refreshEraLabels();
    setView(View::Sheet);
    return true;
}

bool SheetEditor::hasWorkContentInFirstTenRows() const
{
    for (int k = 1; k <= 10; ++k) {
        if (!isBlank(m_sheet[workRowColumn(k, WorkField::Content1)])
            || !isBlank(m_sheet[workRowColumn(k, WorkField::Content2)]))
            return true;
    }
    return false;
}

// ◀
void SheetEditor::previousSheet()
{
    guarded([this] {
        if (isBlank(m_currentNo))
            return;
        int n = currentNumber() - 1;
        if (n == 0)
            return;
        if (n < 0)
            n = 1;
        m_currentNo = QString::number(n);
        loadSheetUnguarded();
        orphanNumberPass();
        recountPass();
        emit focusCarryForwardRequested();
    });
}

// ▶
void SheetEditor::nextSheet()
{
    emit focusCarryForwardRequested();
    bool carryTrades = false;
    guarded([this, &carryTrades] {
        if (isBlank(m_currentNo))
            return;
        if (!hasWorkContentInFirstTenRows())
            return;
        const int n = std::min(currentNumber() + 1, m_site.nipoCount + 1);
        m_currentNo = QString::number(n);
        loadSheetUnguarded();
        orphanNumberPass();
        recountPass();
        bool noTrades = true;
        for (int k = 1; k <= kWorkRowCount; ++k)
            noTrades = noTrades && isBlank(m_sheet[workRowColumn(k, WorkField::Trade)]);
        if (m_site.basic.carryTradesForward && noTrades)
            carryTrades = true;
    });
    if (carryTrades)
        copyTradesOnly();
}

// 削除
void SheetEditor::deleteSheet()
{
    if (!m_dialogs.ask(QStringLiteral("No.") + m_currentNo + QStringLiteral("を削除しますか？")))
        return;
    if (isBlank(m_currentNo))
        return;
    const bool deleted = guarded([this] {
        RecordList &list = m_site.records;
        const int n = currentNumber();
        if (n > 0 && n < list.rows())
            list.clearRow(n);
        m_site.modified = true;
        sortList();
        --m_site.nipoCount;
        list.removeEmptyLastRow();
        sortList();
        loadSheetUnguarded();
    }, QString());
    if (!deleted)
        return;
    nextSheet();
    previousSheet();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

bool SheetEditor::bothEraLabelsSet() const
{
    return !m_instructionEra.isEmpty() && !m_workEra.isEmpty();
}

bool SheetEditor::takeCalendarPick(const DatePick &pick, QString &eraLabel, int dateColumn, QString &weekdayLabel)
{
    if (!pick.picked || pick.dateText.isEmpty())
        return false;
    const QString weekday = weekdayNameOf(pick.dateText);
    eraLabel = pick.eraText;
    m_sheet[dateColumn] = pick.dateText;
    weekdayLabel = weekday;
    return true;
}

void SheetEditor::pickDate(bool instruction)
{
    QString &ownEra = instruction ? m_instructionEra : m_workEra;
    QString &ownWeekday = instruction ? m_instructionWeekday : m_workWeekday;
    const int ownColumn = instruction ? kInstructionDateColumn : kWorkDateColumn;
    QString &otherEra = instruction ? m_workEra : m_instructionEra;
    QString &otherWeekday = instruction ? m_workWeekday : m_instructionWeekday;
    const int otherColumn = instruction ? kWorkDateColumn : kInstructionDateColumn;

    const DatePick pick = m_dialogs.pickDate();
    guarded([&] {
        if (!takeCalendarPick(pick, ownEra, ownColumn, ownWeekday))
            return;
        if (otherEra.isEmpty()) {
            const QDate other = readDate(m_sheet[ownColumn]).addDays(instruction ? 1 : -1);
            m_sheet[otherColumn] = dateText(other);
            otherWeekday = weekdayName(other);
            refreshEraLabels();
        }
        const QString &instructionText = m_sheet[kInstructionDateColumn];
        const QString &workText = m_sheet[kWorkDateColumn];
        const bool outOfOrder = !isBlank(instructionText) && !isBlank(workText)
            && readDate(workText) < readDate(instructionText);
        if (outOfOrder) {
            m_sheet[ownColumn].clear();
            ownEra.clear();
            ownWeekday.clear();
            return;
        }
        if (!m_inputDialogShowing)
            saveChainUnguarded();
    });
}

void SheetEditor::pickInstructionDate()
{
    pickDate(true);
}

void SheetEditor::pickWorkDate()
{
    pickDate(false);
}

void SheetEditor::fieldLeft(int column)
{
    if (!bothEraLabelsSet())
        return;
    if (column == kChiefEngineerColumn)
        saveChain();
    else
        writeSheet();
}

void SheetEditor::clearField(int column)
{
    setField(column, QString());
    emit sheetChanged();
}

void SheetEditor::siteAgentCaptionDoubleClicked()
{
    if (isBlank(m_sheet[kSiteAgentColumn])) {
        m_sheet[kSiteAgentColumn] = m_site.basic.defaultSiteAgent;
        emit sheetChanged();
    }
}

void SheetEditor::focusCaptionDoubleClicked()
{
    m_sheet[kFocusLine1Column] = QStringLiteral("墜落・転落災害防止の徹底");
    m_sheet[kFocusLine2Column] = QStringLiteral("感電災害防止");
    emit sheetChanged();
}

void SheetEditor::siteNameCaptionDoubleClicked()
{
    m_sheet[kSiteNameColumn] = QStringLiteral("〇〇〇〇新築工事");
    emit sheetChanged();
}

void SheetEditor::weatherChosen(const QString &text)
{
    m_sheet[kWeatherColumn] = text;
    writeSheet();
    weatherEdited(text);
}

void SheetEditor::weatherEdited(const QString &text)
{
    m_sheet[kWeatherColumn] = text;
    if (m_instructionEra.isEmpty())
        pickInstructionDate();
}

void SheetEditor::weatherLeft()
{
    if (m_instructionEra.isEmpty())
        pickInstructionDate();
    guarded([this] { refreshEraLabels(); });
}

// 昨日と同じ (現場担当者)
bool SheetEditor::copyStaffFromPreviousSheet()
{
    return guarded([this] {
        const int previousRow = previousSheetRow();
        if (previousRow == 0)
            return;
        const Row &previous = m_site.records.row(previousRow);
        m_sheet[kSiteAgentColumn] = previous[kSiteAgentColumn];
        m_sheet[kChiefEngineerColumn] = previous[kChiefEngineerColumn];
        for (int i = 1; i <= kSiteStaffCount; ++i)
            m_sheet[siteStaffColumn(i)] = previous[siteStaffColumn(i)];
        saveChainUnguarded();
    });
}

} // namespace nippo

namespace nippo {

bool SheetEditor::isSheetRow(int row) const
{
    return row >= 0 && row < m_site.records.rows() && !isBlank(m_site.records.cell(row, kNoColumn));
}

void SheetEditor::listPressed(int row, int column, bool leftButton)
{
    Q_UNUSED(column);
    // Only the left button moves the range's start; any press shows it again.
    if (leftButton)
        m_pressedRow = row;
    if (isSheetRow(m_pressedRow))
        m_rangeFirst = QString::number(m_pressedRow);
    emit sheetChanged();
}

void SheetEditor::listReleased(int row, int column, bool rightButton)
{
    Q_UNUSED(column);
    m_releasedRow = row;
    if (isSheetRow(row)) {
        m_rangeLast = QString::number(row);
        m_previewRow = row;
    }
    if (rightButton)
        m_rightReleasedRow = row;
    computePeriodTotals();
}

// 範囲の人員計算
void SheetEditor::computePeriodTotals()
{
    try {
        const PeriodTotals totals = nippo::computePeriodTotals(m_site.records, m_pressedRow, m_releasedRow);
        m_periodTotal = totals.totalText();
        m_periodOvertime = totals.overtimeText();
        m_periodSum = totals.sumText();
    } catch (const ConversionError &error) {
        m_dialogs.warn(error.message());
    }
    emit sheetChanged();
}

void SheetEditor::openListRow()
{
    if (!isSheetRow(m_releasedRow) || m_site.records.cell(m_releasedRow, kNoColumn) == QLatin1String("No."))
        return;
    guarded([this] {
        m_currentNo = m_site.records.cell(m_releasedRow, kNoColumn);
        loadSheetUnguarded();
        refreshEraLabels();
        setView(View::Sheet);
    });
}

// 全て
void SheetEditor::selectAllSheets()
{
    m_rangeFirst = QStringLiteral("1");
    m_rangeLast = QString::number(m_site.nipoCount);
    emit sheetChanged();
}

// 日付検索
void SheetEditor::searchDate()
{
    // Closed with 閉じる, the calendar still names the date it showed.
    const DatePick pick = m_dialogs.pickDate();
    if (pick.dateText.isEmpty())
        return;
    m_searchedDate = pick.dateText;
    m_searchFailed = false;
    const RecordList &list = m_site.records;
    int found = 0;
    for (int r = 1; r < list.rows(); ++r) {
        const QString &date = list.cell(r, kInstructionDateColumn);
        if (!isBlank(date) && date == m_searchedDate)
            found = r;
    }
    const int shown = found > 0 ? found : 1;
    m_previewRow = shown;
    emit listRowShown(shown);
    if (found == 0)
        m_searchFailed = true;
    emit sheetChanged();
    if (found == 0)
        m_dialogs.inform(QStringLiteral("検索した日付のデーターはありませんでした。"));
}

// 削除 (popup of the list)
void SheetEditor::deleteRange()
{
    if (m_pressedRow <= 0 || m_releasedRow <= 0 || m_rightReleasedRow < 0)
        return;
    bool deleted = false;
    bool sorted = false;
    {
        RecordList &list = m_site.records;
        auto change = list.change();
        try {
            m_site.modified = true;
            const int first = std::min(m_pressedRow, m_rightReleasedRow);
            const int last = std::max(m_pressedRow, m_rightReleasedRow);
            for (int r = first; r <= last; ++r) {
                if (r < list.rows())
                    list.clearRow(r);
                --m_site.nipoCount;
            }
            if (m_site.nipoCount > 0) {
                sortList();
                sorted = true;
                for (int i = first; i <= last; ++i)
                    list.removeEmptyLastRow();
                if (m_site.nipoCount < list.rows())
                    m_currentNo = list.cell(m_site.nipoCount, kNoColumn);
                TotalsTable table;
                const int lastSheet = recalculateAllTotals(list, table);
                if (lastSheet > 0)
                    m_currentNo = QString::number(lastSheet);
                loadSheetUnguarded();
                deleted = true;
            }
        } catch (const ConversionError &) {
            // Errors end the deletion where they occur, without a message. The
            // screen still takes the sheet of the current No., so that its next
            // write cannot put a deleted sheet over one that stays.
            if (sorted) {
                try {
                    loadSheetUnguarded();
                } catch (const ConversionError &) {
                }
            }
        }
    }
    emit sheetChanged();
    if (!deleted)
        return;
    nextSheet();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

} // namespace nippo
