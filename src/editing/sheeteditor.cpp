#include "sheeteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "rules/crewtotals.h"
#include "rules/numbercheck.h"
#include "document/dates.h"
#include "document/sheetorder.h"
#include "document/site.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace nippo {

namespace {

QString calculationFailedText()
{
    return QStringLiteral("情報不足で計算出来ませんでした。");
}

// What the history calls the typing of a field.
QString fieldCaption(int column)
{
    if (column == kInstructionDateColumn)
        return QStringLiteral("指示日");
    if (column == kWorkDateColumn)
        return QStringLiteral("作業日");
    if (column == kWeatherColumn)
        return QStringLiteral("天候");
    if (column == kFocusLine1Column || column == kFocusLine2Column)
        return QStringLiteral("重点対策");
    if (column == kSiteNameColumn)
        return QStringLiteral("現場名");
    if (column >= workRowColumn(1, WorkField::Trade) && column <= workRowColumn(kWorkRowCount, WorkField::Inspection))
        return QStringLiteral("作業行 %1").arg(column / 10);
    if (column >= overtimeColumn(1) && column <= overtimeColumn(kWorkRowCount))
        return QStringLiteral("作業行 %1").arg(column - kFirstOvertimeColumn + 1);
    if (column >= patrolColumn(1) && column <= patrolColumn(kPatrolLineCount))
        return QStringLiteral("巡視記録");
    if (column >= notesColumn(1) && column <= notesColumn(kNotesLineCount))
        return QStringLiteral("記事");
    if (column == kSiteAgentColumn)
        return QStringLiteral("現場代理人");
    if (column == kChiefEngineerColumn)
        return QStringLiteral("主任技術者");
    if (column >= siteStaffColumn(1) && column <= siteStaffColumn(kSiteStaffCount))
        return QStringLiteral("現場担当者");
    return QStringLiteral("入力");
}

} // namespace

SheetEditor::SheetEditor(Site &site, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_sheet(RecordList::emptyRow())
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

void SheetEditor::setTyped(bool typed)
{
    if (!typed) {
        m_typedColumns.clear();
        m_carriedTrades = false;
    }
    if (m_typedEdits == typed)
        return;
    m_typedEdits = typed;
    emit typingChanged();
}

void SheetEditor::setField(int column, const QString &text)
{
    if (column > kNoColumn && column < kColumnCount && m_sheet[column] != text) {
        m_sheet[column] = text;
        if (!m_typedColumns.contains(column))
            m_typedColumns.append(column);
        setTyped(true);
    }
}

QString SheetEditor::typedFieldCaption() const
{
    QString caption;
    for (int column : m_typedColumns) {
        const QString own = fieldCaption(column);
        if (!caption.isEmpty() && own != caption)
            return QStringLiteral("入力");
        caption = own;
    }
    return caption.isEmpty() ? QStringLiteral("入力") : caption + QStringLiteral("の入力");
}

int SheetEditor::listRowOnScreen() const
{
    bool ok = false;
    const int row = m_currentNo.toInt(&ok);
    return ok && row >= 1 && row < m_site.records.rows() ? row : 0;
}

bool SheetEditor::currentSheetIsUndated() const
{
    const int row = listRowOnScreen();
    return row > 0 && isBlank(field(kInstructionDateColumn)) && isUndatedSheet(m_site.records, row);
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

void SheetEditor::setView(View view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged(view);
}

QDate SheetEditor::dateToPickFrom(bool instruction) const
{
    const QString &text = m_sheet[instruction ? kInstructionDateColumn : kWorkDateColumn];
    if (isBlank(text))
        return {};
    try {
        return readDate(text);
    } catch (const ConversionError &) {
        return {};
    }
}

// --- reporting ------------------------------------------------------------------

bool SheetEditor::guarded(const std::function<void()> &operation, const QString &failureMessage)
{
    QString message;
    try {
        operation();
    } catch (const ConversionError &error) {
        message = failureMessage.isEmpty() ? error.message() : failureMessage;
    }
    reportAfterChange(message);
    return message.isEmpty();
}

void SheetEditor::reportAfterChange(const QString &message)
{
    emit sheetChanged();
    // Messages wait until the list's views are consistent again.
    const QStringList deferred = std::exchange(m_deferredWarnings, {});
    for (const QString &warning : deferred)
        m_dialogs.warn(warning);
    if (!message.isEmpty())
        m_dialogs.warn(message);
}

int SheetEditor::currentNumber() const
{
    return readInteger(m_currentNo);
}

// Writes the sheet; changed work lines change the totals, which only the save chain computes.
void SheetEditor::storeSheet(RecordList &rows)
{
    if (workLinesDifferFromList()) {
        saveChain(rows);
        return;
    }
    try {
        writeSheet(rows);
    } catch (const ConversionError &) {
        m_deferredWarnings << calculationFailedText();
    }
}

bool SheetEditor::workLinesDifferFromList() const
{
    const int n = listRowOnScreen();
    if (n == 0)
        return false;
    const Row &row = m_site.records.row(n);
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (int column : {workRowColumn(k, WorkField::Trade), workRowColumn(k, WorkField::Actual), overtimeColumn(k)}) {
            if (!(isBlank(row[column]) && isBlank(m_sheet[column])) && row[column] != m_sheet[column])
                return true;
        }
    }
    return false;
}

// 保存(書込み)
void SheetEditor::writeSheet(RecordList &rows)
{
    if (isBlank(m_currentNo))
        return;
    const int n = currentNumber();
    if (n < 1)
        throw ConversionError(ConversionError::Kind::Integer, m_currentNo);
    // A new sheet with neither a date nor content would be no sheet: nothing
    // is stored, and the sheet on screen stays the new one.
    if (!isStoredSheet() && isBlank(m_sheet[kInstructionDateColumn]) && !hasContent(m_sheet)) {
        setTyped(false);
        return;
    }
    rows.ensureRow(n);
    Row written = rows.row(n);
    written[kNoColumn] = m_currentNo;
    for (int column = 1; column < kColumnCount; ++column) {
        if (!isSheetFieldColumn(column) && !isTotalsColumn(column))
            continue;
        // A field shown empty over a loaded blank cell keeps the file's blank.
        if (!(m_sheet[column].isEmpty() && written[column] == blankCell()))
            written[column] = m_sheet[column];
    }
    for (int i = 0; i < kSealValueCount; ++i)
        written[sealColumn(i)] = m_site.seal.value(i);
    // A sheet new in its row is written whole, so that the history puts the
    // empty row back whole too (its totals among it).
    if (rows.rowIsEmpty(n)) {
        rows.setRow(n, written);
    } else {
        for (int column = 0; column < kColumnCount; ++column)
            rows.setCell(n, column, written[column]);
    }
    const QString key = recordKey(rows, n);
    setTyped(false);
    if (rows.sheetCount() < n)
        rows.setSheetCount(rows.sheetCount() + 1);
    // Keep a spare row after the sheets without growing the list on every write.
    if (rows.rows() < rows.sheetCount() + kInitialListRows)
        rows.appendEmptyRow();
    refreshEraLabels();
    for (int r = 1; r < rows.rows(); ++r) {
        if (recordKeyIs(rows, r, key))
            m_currentNo = rows.cell(r, kNoColumn);
    }
    cleanUpPasses(rows);
    // A new sheet written before it has content or dates stays the new
    // sheet: falling back to the last sheet's No. would let its next write
    // overwrite that sheet.
    if (isBlank(m_currentNo))
        m_currentNo = QString::number(n > rows.sheetCount() ? n : rows.sheetCount());
    loadRow();
}

// StringGrid2の読込
void SheetEditor::loadSheet()
{
    guarded([this] { loadRow(); });
}

void SheetEditor::loadRow()
{
    if (isBlank(m_currentNo))
        return;
    const RecordList &list = m_site.records;
    const int n = currentNumber();
    if (n == 0)
        return;
    setTyped(false);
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

    // The blank a file leaves in an empty cell shows as an empty field.
    for (int column = kWeatherColumn; column < kColumnCount; ++column) {
        if (isSheetFieldColumn(column))
            m_sheet[column] = row[column] == blankCell() ? QString() : row[column];
        else if (isTotalsColumn(column))
            m_sheet[column] = row[column];
    }
    for (int column : {kFocusLine1Column, kFocusLine2Column, kSiteNameColumn}) {
        if (isBlank(m_sheet[column]))
            m_sheet[column] = isBlank(previous[column]) ? QString() : previous[column];
    }
    // A sheet's own seal settings come into use; a sheet written before it
    // had any takes the ones in use when it is written next.
    for (int i = 0; i < kSealValueCount; ++i) {
        const QString &cell = row[sealColumn(i)];
        if (!isBlank(cell))
            m_site.seal.setValue(i, cell);
    }
    m_rangeFirst = QStringLiteral("1");
    m_rangeLast = QString::number(list.sheetCount());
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

void SheetEditor::showEraDates()
{
    guarded([this] { refreshEraLabels(); });
}

// 保存
void SheetEditor::saveChain(RecordList &rows)
{
    // A failed write is reported and the chain goes on, so that the list
    // stays sorted and its totals current.
    int writtenRow = 0;
    try {
        writeSheet(rows);
        writtenRow = isBlank(m_currentNo) ? 0 : currentNumber();
    } catch (const ConversionError &) {
        m_deferredWarnings << calculationFailedText();
    }
    const QList<int> order = sortSheets(rows);
    rows.setSheetCount(countSheets(rows, rows.sheetCount()));
    const int writtenRowAfterSort = writtenRow > 0 ? int(order.indexOf(writtenRow)) : 0;
    const QString shownNo = m_currentNo;
    recomputeAllTotals(rows);
    if (findSheetAfterSort(writtenRowAfterSort))
        return;
    // A sheet on screen that no row holds keeps its own No.: with the last
    // sheet's No. its next write would overwrite that sheet.
    m_currentNo = shownNo;
    TotalsTable table;
    try {
        computeCrewTotals(rows, isBlank(m_currentNo) ? 0 : currentNumber(), table);
    } catch (const ConversionError &) {
    }
    for (int i = 0; i < int(table.size()); ++i)
        m_sheet[kFirstTotalsColumn + i] = table[i];
}

int SheetEditor::recomputeAllTotals(RecordList &rows)
{
    TotalsTable table;
    try {
        return recalculateAllTotals(rows, table, m_totalsCheckpoints);
    } catch (const ConversionError &error) {
        const QString named = unreadableNumberMessage(rows, rows.rows() - 1);
        m_deferredWarnings << (named.isEmpty() ? error.message() : named);
        return 0;
    }
}

// 並び替え後の行を検出: the row the sheet was written to, moved by the sort;
// for a sheet that was not written, the row that holds its dates (the last
// of several). Sheets of the same dates stay apart so.
bool SheetEditor::findSheetAfterSort(int writtenRowAfterSort)
{
    const RecordList &list = m_site.records;
    QString found;
    if (writtenRowAfterSort > 0 && writtenRowAfterSort < list.rows())
        found = list.cell(writtenRowAfterSort, kNoColumn);
    if (isBlank(found) && !isBlank(m_sheet[kInstructionDateColumn])) {
        const QString key = m_sheet[kInstructionDateColumn] + m_sheet[kWorkDateColumn];
        const QStringView keyView(key);
        for (int r = 1; r < list.rows(); ++r) {
            const QString &a = list.cell(r, kInstructionDateColumn);
            const QString &b = list.cell(r, kWorkDateColumn);
            if (a.size() + b.size() == key.size() && keyView.first(a.size()) == a && keyView.sliced(a.size()) == b)
                found = list.cell(r, kNoColumn);
        }
    }
    if (isBlank(found) || found == QLatin1String("No."))
        return false;
    m_currentNo = found;
    loadRow();
    refreshEraLabels();
    setView(View::Sheet);
    return true;
}

// The orphan-number and recount passes after writes.
void SheetEditor::cleanUpPasses(RecordList &rows)
{
    clearOrphanNumbers(rows);
    rows.setSheetCount(countSheets(rows, rows.sheetCount()));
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

bool SheetEditor::hasWorkLineContent() const
{
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (int f = 0; f < kWorkFieldsPerRow; ++f) {
            if (!isBlank(m_sheet[workRowColumn(k, WorkField(f))]))
                return true;
        }
    }
    return false;
}

bool SheetEditor::isStoredSheet() const
{
    const int n = listRowOnScreen();
    return n > 0 && !isBlank(m_site.records.cell(n, kNoColumn));
}

// ◀
void SheetEditor::showPreviousSheet()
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
        loadRow();
        emit focusCarryForwardRequested();
    });
}

// ▶
bool SheetEditor::showNextSheet()
{
    emit focusCarryForwardRequested();
    bool carryTrades = false;
    guarded([this, &carryTrades] {
        if (isBlank(m_currentNo))
            return;
        if (!hasWorkContentInFirstTenRows())
            return;
        const int n = std::min(currentNumber() + 1, m_site.records.sheetCount() + 1);
        m_currentNo = QString::number(n);
        loadRow();
        bool noTrades = true;
        for (int k = 1; k <= kWorkRowCount; ++k)
            noTrades = noTrades && isBlank(m_sheet[workRowColumn(k, WorkField::Trade)]);
        carryTrades = m_site.basic.carryTradesForward && noTrades;
    });
    return carryTrades;
}

void SheetEditor::showListRow(int row)
{
    guarded([this, row] {
        m_currentNo = m_site.records.cell(row, kNoColumn);
        loadRow();
        refreshEraLabels();
        setView(View::Sheet);
    });
}

void SheetEditor::restoreSheet(const QString &no)
{
    m_currentNo = no;
    loadRow();
}

// 削除: the emptied row sorts to the end and the sheets after it move up.
// The sheet on screen is then the one that moved into the row, when it has
// work content in its first ten lines (where ▶ then ◀ would leave it), and
// the sheet before it otherwise.
void SheetEditor::deleteCurrentSheet(RecordList &rows)
{
    const int n = currentNumber();
    rows.clearRow(n);
    sortSheets(rows);
    rows.removeEmptyLastRow();
    rows.setSheetCount(countSheets(rows, 0));
    recomputeAllTotals(rows);
    loadRow();
    if (!hasWorkContentInFirstTenRows() && n > 1) {
        m_currentNo = QString::number(n - 1);
        loadRow();
    }
}

// --- dates --------------------------------------------------------------------

bool SheetEditor::bothEraLabelsSet() const
{
    return !m_instructionEra.isEmpty() && !m_workEra.isEmpty();
}

QString SheetEditor::takeDatePick(bool instruction, const DatePick &pick, RecordList &rows)
{
    if (!pick.picked || pick.dateText.isEmpty())
        return {};
    QString &ownEra = instruction ? m_instructionEra : m_workEra;
    QString &ownWeekday = instruction ? m_instructionWeekday : m_workWeekday;
    const int ownColumn = instruction ? kInstructionDateColumn : kWorkDateColumn;
    QString &otherEra = instruction ? m_workEra : m_instructionEra;
    QString &otherWeekday = instruction ? m_workWeekday : m_instructionWeekday;
    const int otherColumn = instruction ? kWorkDateColumn : kInstructionDateColumn;

    const QString keptDate = m_sheet[ownColumn];
    const QString keptEra = ownEra;
    const QString keptWeekday = ownWeekday;
    ownWeekday = weekdayNameOf(pick.dateText);
    ownEra = pick.eraText;
    m_sheet[ownColumn] = pick.dateText;
    if (otherEra.isEmpty()) {
        const QDate other = readDate(m_sheet[ownColumn]).addDays(instruction ? 1 : -1);
        m_sheet[otherColumn] = dateText(other);
        otherWeekday = weekdayName(other);
        refreshEraLabels();
    }
    const QString &instructionText = m_sheet[kInstructionDateColumn];
    const QString &workText = m_sheet[kWorkDateColumn];
    if (!isBlank(instructionText) && !isBlank(workText) && readDate(workText) < readDate(instructionText)) {
        const QString discarded = QStringLiteral("作業日 %1 が指示日 %2 より前になるため、この日付は選べません。%3は元のままです。")
                                      .arg(workText, instructionText,
                                           instruction ? QStringLiteral("指示日") : QStringLiteral("作業日"));
        m_sheet[ownColumn] = keptDate;
        ownEra = keptEra;
        ownWeekday = keptWeekday;
        return discarded;
    }
    if (!m_inputDialogShowing)
        saveChain(rows);
    return {};
}

// --- changes of the buffer ------------------------------------------------------

void SheetEditor::clearField(int column)
{
    setField(column, QString());
    emit sheetChanged();
}

void SheetEditor::siteAgentCaptionDoubleClicked()
{
    if (isBlank(m_sheet[kSiteAgentColumn])) {
        setField(kSiteAgentColumn, m_site.basic.defaultSiteAgent);
        emit sheetChanged();
    }
}

void SheetEditor::focusCaptionDoubleClicked()
{
    setField(kFocusLine1Column, QStringLiteral("墜落・転落災害防止の徹底"));
    setField(kFocusLine2Column, QStringLiteral("感電災害防止"));
    emit sheetChanged();
}

void SheetEditor::siteNameCaptionDoubleClicked()
{
    setField(kSiteNameColumn, QStringLiteral("〇〇〇〇新築工事"));
    emit sheetChanged();
}

void SheetEditor::fillEmptySiteAgent()
{
    QString &siteAgent = m_sheet[kSiteAgentColumn];
    if (siteAgent.isEmpty())
        siteAgent = m_site.basic.defaultSiteAgent;
}

void SheetEditor::setWorkLine(int k, const QStringList &texts)
{
    for (int f = 0; f < kWorkFieldsPerRow && f < texts.size(); ++f)
        setField(workRowColumn(k, WorkField(f)), texts[f]);
    if (texts.size() > kWorkFieldsPerRow)
        setField(overtimeColumn(k), texts[kWorkFieldsPerRow]);
}

// --- for the carry-forward commands ------------------------------------------------

int SheetEditor::previousSheetRow() const
{
    bool ok = false;
    const int n = m_currentNo.trimmed().toInt(&ok);
    if (!ok || n <= 1 || n - 1 >= m_site.records.rows())
        return 0;
    return n - 1;
}

void SheetEditor::takeNextDayDates(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    if (m_instructionEra.isEmpty()) {
        const QDate next = readDate(previous[kInstructionDateColumn]).addDays(1);
        m_sheet[kInstructionDateColumn] = dateText(next);
        m_instructionWeekday = weekdayName(next);
        refreshEraLabels();
    }
    if (m_workEra.isEmpty()) {
        const QDate next = readDate(previous[kWorkDateColumn]).addDays(1);
        m_sheet[kWorkDateColumn] = dateText(next);
        m_workWeekday = weekdayName(next);
        refreshEraLabels();
    }
}

void SheetEditor::showTradesOf(int previousRow)
{
    takeNextDayDates(previousRow);
    copyTradesOf(previousRow);
    m_carriedTrades = true;
}

void SheetEditor::copyTradesOf(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (WorkField field : {WorkField::Trade, WorkField::Responsible, WorkField::Confirmation})
            m_sheet[workRowColumn(k, field)] = previous[workRowColumn(k, field)];
        for (WorkField field : {WorkField::Content1, WorkField::Content2, WorkField::Safety1, WorkField::Safety2,
                                WorkField::Planned, WorkField::Actual, WorkField::Inspection})
            m_sheet[workRowColumn(k, field)].clear();
    }
}

} // namespace nippo
