/*
 * Drives the daily-sheet form: m_sheet holds the fields on screen and m_currentNo names their row
 * in the site's record list. Writes, loads, sorts, deletes and date picks move data between the
 * two. Each command runs its work through guarded(), which wraps it in one RecordList change group
 * and turns a ConversionError into a warning. It then emits sheetChanged and shows the warnings
 * deferred during the work. Commands that alter the list also open a Change: from the outermost
 * beginChange to endChange, list edits go into a journal, which becomes one undo step with the
 * sheet position before and after. The save chain writes the sheet, sorts, recounts and recomputes
 * totals, then finds the written sheet in its new row.
 */
#include "sheeteditor.h"

#include "carryforward.h"
#include "common/dialogs.h"
#include "common/text.h"
#include "crew/crewtotals.h"
#include "crew/numbercheck.h"
#include "dates.h"
#include "fileoperations.h"
#include "listoperations.h"
#include "sheetorder.h"
#include "site.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace nippo {

namespace {

// The most undo steps the history keeps.
constexpr int kHistorySteps = 200;

QString calculationFailedText()
{
    return QStringLiteral("情報不足で計算出来ませんでした。");
}

bool isTotalsColumn(int column)
{
    // Both ends are included.
    return column >= kFirstTotalsColumn && column <= kLastTotalsColumn;
}

} // namespace

SheetEditor::SheetEditor(Site &site, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_sheet(RecordList::emptyRow()),
      m_list(std::make_unique<ListOperations>(*this)), m_files(std::make_unique<FileOperations>(*this)),
      m_carryForward(std::make_unique<CarryForward>(*this))
{
    // Older undo steps beyond the limit are dropped by the undo stack.
    m_history.setUndoLimit(kHistorySteps);
}

SheetEditor::~SheetEditor() = default;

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
    // Column 0 (No.) and columns out of range are ignored. Setting a field to its own text changes
    // no flag, so the site is not marked modified.
    if (column > kNoColumn && column < kColumnCount && m_sheet[column] != text) {
        m_sheet[column] = text;
        m_site.modified = true;
        m_typedEdits = true;
    }
}

int SheetEditor::listRowOnScreen() const
{
    bool ok = false;
    const int row = m_currentNo.toInt(&ok);
    // Returns 0 when the sheet is in no stored row: No. not an integer, below 1, or past the list.
    // For example "5" with 4 rows gives 0.
    return ok && row >= 1 && row < m_site.records.rows() ? row : 0;
}

bool SheetEditor::currentSheetIsUndated() const
{
    const int row = listRowOnScreen();
    // Only a stored sheet whose date field is blank and whose row isUndatedSheet accepts counts as
    // undated.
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
    // The header cells are rewritten only on the switch to the list view.
    if (view == View::List)
        m_site.records.setListViewHeader();
    emit viewChanged(view);
}

QDate SheetEditor::dateToPickFrom(bool instruction) const
{
    const QString &text = m_sheet[instruction ? kInstructionDateColumn : kWorkDateColumn];
    // A blank or unreadable date gives an invalid QDate.
    if (isBlank(text))
        return {};
    try {
        return readDate(text);
    } catch (const ConversionError &) {
        return {};
    }
}

// --- history ---------------------------------------------------------------

SheetEditor::Change::Change(SheetEditor &editor, const QString &name) : m_editor(editor)
{
    m_editor.beginChange(name);
}

SheetEditor::Change::~Change()
{
    m_editor.endChange();
}

void SheetEditor::beginChange(const QString &name)
{
    // In nested Changes only the outermost records the name and the position and installs a fresh
    // journal.
    if (m_changeDepth++ > 0)
        return;
    m_changeName = name;
    m_positionBefore = SheetPosition{m_site.nipoCount, m_currentNo};
    m_journal = ListJournal();
    m_site.records.setJournal(&m_journal);
}

void SheetEditor::endChange()
{
    if (--m_changeDepth > 0)
        return;
    // The journal is detached first, so later list edits are no longer recorded into it.
    m_site.records.setJournal(nullptr);
    ListJournal journal = std::exchange(m_journal, {});
    SheetPosition before = std::exchange(m_positionBefore, {});
    // No undo step is pushed when neither the sheets nor the sheet count changed.
    if (!journal.changedSheets(m_site.records) && before.nipoCount == m_site.nipoCount)
        return;
    m_history.push(new ChangeSheets(m_changeName, m_site.records, std::move(journal), std::move(before),
                                    SheetPosition{m_site.nipoCount, m_currentNo},
                                    [this](const std::function<void()> &replay, const SheetPosition &position) {
                                        restoreState(replay, position);
                                    }));
}

void SheetEditor::restoreState(const std::function<void()> &replay, const SheetPosition &position)
{
    // A replay runs in one change group like any command. It marks the site modified and reloads
    // the sheet at the stored No.
    guarded([&] {
        replay();
        m_site.nipoCount = position.nipoCount;
        m_site.modified = true;
        m_currentNo = position.currentNo;
        loadSheetUnguarded();
    });
}

// --- sheet operations --------------------------------------------------------

bool SheetEditor::guarded(const std::function<void()> &operation, const QString &failureMessage)
{
    QString message;
    {
        // Only ConversionError is caught here; other exceptions leave this function.
        auto change = m_site.records.change();
        try {
            operation();
        } catch (const ConversionError &error) {
            // A failureMessage, when given, replaces the error's own text.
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
    // True when the operation raised no conversion error.
    return message.isEmpty();
}

int SheetEditor::currentNumber() const
{
    return readInteger(m_currentNo);
}

// 保存(書込み)
void SheetEditor::writeSheet()
{
    // Changed work lines change the totals, which the save chain computes.
    if (workLinesDifferFromList()) {
        saveChain();
        return;
    }
    Change change(*this, QStringLiteral("書込み"));
    guarded([this] { writeSheetUnguarded(); }, calculationFailedText());
}

bool SheetEditor::workLinesDifferFromList() const
{
    const int n = listRowOnScreen();
    if (n == 0)
        return false;
    const Row &row = m_site.records.row(n);
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (int column : {workRowColumn(k, WorkField::Trade), workRowColumn(k, WorkField::Actual), overtimeColumn(k)}) {
            // Two cells that isBlank both accepts count as the same whatever their text, so only
            // real differences in trade, actual or overtime lead to the save chain.
            if (!(isBlank(row[column]) && isBlank(m_sheet[column])) && row[column] != m_sheet[column])
                return true;
        }
    }
    return false;
}

void SheetEditor::writeSheetUnguarded()
{
    // With a blank No. nothing is written and no error is raised.
    if (isBlank(m_currentNo))
        return;
    RecordList &list = m_site.records;
    const int n = currentNumber();
    // A No. below 1 becomes an integer conversion error, which the caller's guarded turns into a
    // warning.
    if (n < 1)
        throw ConversionError(ConversionError::Kind::Integer, m_currentNo);
    // A No. past the end of the list creates its row.
    list.ensureRow(n);
    if (list.cell(n, kNoColumn) != m_currentNo)
        list.setCell(n, kNoColumn, m_currentNo);
    // Only sheet fields and totals are copied from m_sheet, and a cell is written only when its
    // text differs.
    for (int column = 1; column < kColumnCount; ++column) {
        if (!isSheetFieldColumn(column) && !isTotalsColumn(column))
            continue;
        // A field shown empty over a loaded blank cell keeps the file's blank.
        if (m_sheet[column].isEmpty() && list.cell(n, column) == blankCell())
            continue;
        if (list.cell(n, column) != m_sheet[column])
            list.setCell(n, column, m_sheet[column]);
    }
    for (int i = 0; i < kSealValueCount; ++i) {
        const QString value = m_site.seal.value(i);
        if (list.cell(n, sealColumn(i)) != value)
            list.setCell(n, sealColumn(i), value);
    }
    // The key of the written row is taken here, and the loop below sets m_currentNo to the No. of
    // the last row that holds it.
    const QString key = recordKey(list, n);
    m_site.modified = true;
    m_typedEdits = false;
    // The count grows by one only for a write past it: with 7 sheets, writing No. 8 makes it 8.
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
    cleanUpPasses();
    // A new sheet written before it has content or dates stays the new
    // sheet: falling back to the last sheet's No. would let its next write
    // overwrite that sheet.
    if (isBlank(m_currentNo))
        m_currentNo = QString::number(n > m_site.nipoCount ? n : m_site.nipoCount);
    // The fields are reloaded from the row, so the screen shows what was stored.
    loadSheetUnguarded();
}

// StringGrid2の読込
void SheetEditor::loadSheet()
{
    guarded([this] { loadSheetUnguarded(); });
}

void SheetEditor::loadSheetUnguarded()
{
    // A blank No. or No. 0 leaves the fields as they are.
    if (isBlank(m_currentNo))
        return;
    const RecordList &list = m_site.records;
    const int n = currentNumber();
    if (n == 0)
        return;
    m_typedEdits = false;
    // p is the previous sheet, or sheet 1 itself when n is 1.
    const int p = n > 1 ? n - 1 : 1;
    // Rows past the end read as the shared empty row, so a new sheet loads empty fields.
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
    // The focus lines and the site name take the previous sheet's text when empty: sheet 5 without
    // a site name shows sheet 4's.
    for (int column : {kFocusLine1Column, kFocusLine2Column, kSiteNameColumn}) {
        if (isBlank(m_sheet[column]))
            m_sheet[column] = isBlank(previous[column]) ? QString() : previous[column];
    }
    // For a stored row, empty seal cells take the site's seal values and filled cells become the
    // site's seal, so the seal carries into later sheets.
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
    // The range offered runs from sheet 1 to the current count.
    m_rangeLast = QString::number(m_site.nipoCount);
    if (dateError) {
        // Without era dates the sheet is not written back until a date is picked.
        m_instructionEra.clear();
        m_workEra.clear();
        emit sealRefreshRequested();
        // The whole sheet is already loaded; the first date error is rethrown for guarded to
        // report.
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
    // The blank marker of a loaded cell is cleared to an empty field.
    if (instruction == blankCell())
        instruction.clear();
    if (work == blankCell())
        work.clear();
    if (instruction.isEmpty())
        m_instructionEra.clear();
    if (work.isEmpty())
        m_workEra.clear();
    // Both era labels are set only when both dates are present; readDate throws on unreadable
    // text.
    if (!instruction.isEmpty() && !work.isEmpty()) {
        m_instructionEra = eraDateText(readDate(instruction));
        m_workEra = eraDateText(readDate(work));
    }
}

// 保存
void SheetEditor::saveChain()
{
    Change change(*this, QStringLiteral("保存"));
    guarded([this] { saveChainUnguarded(); });
}

void SheetEditor::saveChainUnguarded()
{
    // A failed write is reported and the chain goes on, so that the list
    // stays sorted and its totals current.
    int writtenRow = 0;
    try {
        writeSheetUnguarded();
        // The No. just written, as a row number before sorting; 0 when nothing was written.
        writtenRow = isBlank(m_currentNo) ? 0 : currentNumber();
    } catch (const ConversionError &) {
        m_deferredWarnings << calculationFailedText();
    }
    const QList<int> order = sortSheets(m_site.records);
    m_site.nipoCount = countSheets(m_site.records, m_site.nipoCount);
    // The written row's position in the order sortSheets returns is taken as its row after
    // sorting. A row not found gives -1, which findSheetAfterSortUnguarded ignores as it does 0.
    const int writtenRowAfterSort = writtenRow > 0 ? int(order.indexOf(writtenRow)) : 0;
    const QString shownNo = m_currentNo;
    recomputeAllTotals();
    if (findSheetAfterSortUnguarded(writtenRowAfterSort))
        return;
    // A sheet on screen that no row holds keeps its own No.: with the last
    // sheet's No. its next write would overwrite that sheet.
    m_currentNo = shownNo;
    TotalsTable table;
    try {
        // When no row holds the sheet, only its own totals are computed into the fields; a failure
        // leaves the table as built.
        computeCrewTotals(m_site.records, isBlank(m_currentNo) ? 0 : currentNumber(), table);
    } catch (const ConversionError &) {
    }
    for (int i = 0; i < int(table.size()); ++i)
        m_sheet[kFirstTotalsColumn + i] = table[i];
}

int SheetEditor::recomputeAllTotals()
{
    TotalsTable table;
    try {
        // On failure the warning names the unreadable number when unreadableNumberMessage finds
        // one, and 0 is returned.
        return recalculateAllTotals(m_site.records, table);
    } catch (const ConversionError &error) {
        const QString named = unreadableNumberMessage(m_site.records, m_site.records.rows() - 1);
        m_deferredWarnings << (named.isEmpty() ? error.message() : named);
        return 0;
    }
}

// 並び替え後の行を検出: the row the sheet was written to, moved by the sort;
// for a sheet that was not written, the row that holds its dates (the last
// of several). Sheets of the same dates stay apart so.
bool SheetEditor::findSheetAfterSortUnguarded(int writtenRowAfterSort)
{
    const RecordList &list = m_site.records;
    QString found;
    // The written row is the first choice.
    if (writtenRowAfterSort > 0 && writtenRowAfterSort < list.rows())
        found = list.cell(writtenRowAfterSort, kNoColumn);
    if (isBlank(found) && !isBlank(m_sheet[kInstructionDateColumn])) {
        const QString key = m_sheet[kInstructionDateColumn] + m_sheet[kWorkDateColumn];
        const QStringView keyView(key);
        for (int r = 1; r < list.rows(); ++r) {
            const QString &a = list.cell(r, kInstructionDateColumn);
            const QString &b = list.cell(r, kWorkDateColumn);
            // The key is split at a's length, so each date must match on its own and not just the
            // joined text. The loop keeps going, so the last matching row wins.
            if (a.size() + b.size() == key.size() && keyView.first(a.size()) == a && keyView.sliced(a.size()) == b)
                found = list.cell(r, kNoColumn);
        }
    }
    // The header's "No." cell never counts as a found sheet.
    if (isBlank(found) || found == QLatin1String("No."))
        return false;
    m_currentNo = found;
    loadSheetUnguarded();
    refreshEraLabels();
    setView(View::Sheet);
    return true;
}

// The orphan-number and recount passes after writes and moves.
void SheetEditor::cleanUpPasses()
{
    clearOrphanNumbers(m_site.records);
    m_site.nipoCount = countSheets(m_site.records, m_site.nipoCount);
}

bool SheetEditor::hasWorkContentInFirstTenRows() const
{
    // Only work rows 1 to 10 are checked.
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

void SheetEditor::commitTypedEdits()
{
    // A new sheet without dates is stored only when the edits are content
    // (then it waits for its date, marked 日付なし); the write decides.
    if (m_typedEdits)
        saveChain();
}

bool SheetEditor::isStoredSheet() const
{
    const int n = listRowOnScreen();
    // A row counts as stored when its No. cell is not blank.
    return n > 0 && !isBlank(m_site.records.cell(n, kNoColumn));
}

// ◀
void SheetEditor::previousSheet()
{
    commitTypedEdits();
    guarded([this] {
        if (isBlank(m_currentNo))
            return;
        // Sheet 1 stays where it is; a negative result goes to sheet 1.
        int n = currentNumber() - 1;
        if (n == 0)
            return;
        if (n < 0)
            n = 1;
        m_currentNo = QString::number(n);
        loadSheetUnguarded();
        cleanUpPasses();
        emit focusCarryForwardRequested();
    });
}

// ▶
void SheetEditor::nextSheet()
{
    emit focusCarryForwardRequested();
    commitTypedEdits();
    bool carryTrades = false;
    guarded([this, &carryTrades] {
        if (isBlank(m_currentNo))
            return;
        // The next sheet opens only when one of the first ten work rows has content.
        if (!hasWorkContentInFirstTenRows())
            return;
        // This is capped one past the count: with 7 sheets, sheet 7 goes to 8 (a new sheet), and
        // sheet 9 also goes to 8.
        const int n = std::min(currentNumber() + 1, m_site.nipoCount + 1);
        m_currentNo = QString::number(n);
        loadSheetUnguarded();
        cleanUpPasses();
        bool noTrades = true;
        for (int k = 1; k <= kWorkRowCount; ++k)
            noTrades = noTrades && isBlank(m_sheet[workRowColumn(k, WorkField::Trade)]);
        // Trades are carried only when the setting is on and the sheet now shown has no trade.
        if (m_site.basic.carryTradesForward && noTrades)
            carryTrades = true;
    });
    // The copy runs after guarded has finished, outside its change group.
    if (carryTrades)
        m_carryForward->copyTradesOnly();
}

// 削除
void SheetEditor::deleteSheet()
{
    // Confirmation is asked before the No. is checked, so a blank No. is asked about as "No.".
    if (!m_dialogs.ask(QStringLiteral("No.") + m_currentNo + QStringLiteral("を削除しますか？")))
        return;
    if (isBlank(m_currentNo))
        return;
    // The new sheet after the last one is in no row: its fields are emptied.
    if (!isStoredSheet()) {
        loadSheet();
        return;
    }
    Change change(*this, QStringLiteral("削除"));
    const bool deleted = guarded([this] {
        RecordList &list = m_site.records;
        const int n = currentNumber();
        // The cleared row is sorted to the end and removed there when it is last. Then the count
        // is recomputed from zero and every total again.
        list.clearRow(n);
        m_site.modified = true;
        sortSheets(list);
        list.removeEmptyLastRow();
        m_site.nipoCount = countSheets(list, 0);
        recomputeAllTotals();
        loadSheetUnguarded();
    });
    if (!deleted)
        return;
    // The sheet is reloaded through one step forward and one back, running their passes, before
    // the message.
    nextSheet();
    previousSheet();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

// --- dates --------------------------------------------------------------------

bool SheetEditor::bothEraLabelsSet() const
{
    return !m_instructionEra.isEmpty() && !m_workEra.isEmpty();
}

bool SheetEditor::takeCalendarPick(const DatePick &pick, QString &eraLabel, int dateColumn, QString &weekdayLabel)
{
    // A cancelled pick or an empty date changes nothing.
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

    const DatePick pick = m_dialogs.pickDate(dateToPickFrom(instruction));
    Change change(*this, instruction ? QStringLiteral("指示日") : QStringLiteral("作業日"));
    QString discarded;
    guarded([&] {
        // The old date, era and weekday are kept so a pick that puts the work date before the
        // instruction date can be undone.
        const QString keptDate = m_sheet[ownColumn];
        const QString keptEra = ownEra;
        const QString keptWeekday = ownWeekday;
        if (!takeCalendarPick(pick, ownEra, ownColumn, ownWeekday))
            return;
        // The other date is filled when its era is empty. Picking instruction date 2021/06/09 sets
        // work date 2021/06/10; picking a work date sets the instruction date one day earlier.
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
            discarded = QStringLiteral("作業日 %1 が指示日 %2 より前になるため、この日付は選べません。%3は元のままです。")
                            .arg(workText, instructionText,
                                 instruction ? QStringLiteral("指示日") : QStringLiteral("作業日"));
            m_sheet[ownColumn] = keptDate;
            ownEra = keptEra;
            ownWeekday = keptWeekday;
            return;
        }
        // The save chain is skipped while an input dialog is showing.
        if (!m_inputDialogShowing)
            saveChainUnguarded();
    });
    if (!discarded.isEmpty())
        m_dialogs.warn(discarded);
}

void SheetEditor::pickInstructionDate()
{
    pickDate(true);
}

void SheetEditor::pickWorkDate()
{
    pickDate(false);
}

// --- field events ---------------------------------------------------------------

// A sheet in the list is written also while it waits for its dates, so that
// nothing typed into it is lost; a new sheet waits for its dates.
void SheetEditor::fieldLeft(int column)
{
    // A new sheet is written only once both era labels are set; a stored one always is.
    if (!bothEraLabelsSet() && !isStoredSheet())
        return;
    // Leaving the chief engineer field runs the whole save chain.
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

void SheetEditor::weatherChosen(const QString &text)
{
    // The field is set directly and written. setField below then finds the same text and sets no
    // flag, and may ask for the instruction date.
    m_sheet[kWeatherColumn] = text;
    writeSheet();
    weatherEdited(text);
}

void SheetEditor::weatherEdited(const QString &text)
{
    setField(kWeatherColumn, text);
    if (m_instructionEra.isEmpty())
        pickInstructionDate();
}

// Leaving the weather box stores what was typed in it.
void SheetEditor::weatherLeft()
{
    if (m_instructionEra.isEmpty())
        pickInstructionDate();
    // The era labels are refreshed under guarded, so an unreadable date becomes a warning.
    guarded([this] { refreshEraLabels(); });
    commitTypedEdits();
}

// --- for the carry-forward commands ------------------------------------------------

int SheetEditor::previousSheetRow() const
{
    bool ok = false;
    const int n = m_currentNo.trimmed().toInt(&ok);
    // There is no previous row for sheet 1, a No. that is not a number, or a row past the list.
    if (!ok || n <= 1 || n - 1 >= m_site.records.rows())
        return 0;
    return n - 1;
}

void SheetEditor::takeNextDayDates(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    // Each date is filled only when its era is empty, one day after the previous sheet's:
    // 2021/06/09 becomes 2021/06/10.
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

} // namespace nippo
