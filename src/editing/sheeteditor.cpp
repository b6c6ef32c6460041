/*
 * Keeps the sheet on screen as a record-shaped buffer. A user edit changes a field and records its
 * column as typed, whereas shown or loaded texts are not recorded. Loading copies a list row into
 * the buffer, falls back to the sheet before for empty focus lines and site name, and brings the
 * row's seal values into use. Date picks update the date, its weekday and the era labels, and they
 * roll back a pick that would put the work date before the instruction date. Navigation only
 * computes a No. and loads it.
 */
#include "sheeteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "document/dates.h"
#include "document/fieldschema.h"
#include "document/sheetorder.h"
#include "document/site.h"

#include <algorithm>
#include <optional>

namespace nippo {

namespace {

// What the history calls the typing of a field: a work line by its number,
// any other field by its name.
QString fieldCaption(int column)
{
    const ColumnField at = fieldAt(column);
    // Columns that are not sheet fields, or have no field spec, share the generic caption.
    if (!isSheetFieldColumn(column) || !at.spec)
        return QStringLiteral("入力");
    if (isWorkLineField(at.field()))
        return QStringLiteral("作業行 %1").arg(at.line());
    return captionOf(at.field());
}

}  // namespace

SheetEditor::SheetEditor(Site &site, QObject *parent) : QObject(parent), m_site(site), m_sheet(RecordList::emptyRow())
{}

QStringList weatherChoices()
{
    return {QStringLiteral("晴れ"),     QStringLiteral("曇り"),       QStringLiteral("雨"),
            QStringLiteral("雪"),       QStringLiteral("晴れ／曇り"), QStringLiteral("晴れ／雨"),
            QStringLiteral("晴れ／雪"), QStringLiteral("曇り／晴れ"), QStringLiteral("曇り／雨"),
            QStringLiteral("曇り／雪"), QStringLiteral("雨／晴れ"),   QStringLiteral("雨／曇り"),
            QStringLiteral("雨／雪"),   QStringLiteral("雪／晴れ"),   QStringLiteral("雪／曇り"),
            QStringLiteral("雪／雨")};
}

// --- the texts on screen ----------------------------------------------------------

void SheetEditor::setField(int column, const QString &text)
{
    // Columns outside the record and unchanged texts do nothing, so no typing starts and no signal
    // is sent.
    if (column > kNoColumn && column < kColumnCount && m_sheet[column] != text) {
        m_sheet[column] = text;
        startTyping(column);
        emit fieldEdited();
    }
}

void SheetEditor::showField(int column, const QString &text)
{
    // Not recorded as typing and no signal sent; the caller redraws.
    if (column > kNoColumn && column < kColumnCount)
        m_sheet[column] = text;
}

void SheetEditor::clearField(int column)
{
    setField(column, QString());
    // Sent even when the field was already empty and setField did nothing.
    emit sheetChanged();
}

void SheetEditor::fillFromCaption(int column)
{
    // The site agent is filled only when blank. Either focus line fills both lines, and any other
    // column returns without a redraw.
    if (column == kSiteAgentColumn) {
        if (!isBlank(m_sheet[kSiteAgentColumn]))
            return;
        setField(kSiteAgentColumn, m_site.basic.defaultSiteAgent);
    } else if (column == kFocusLine1Column || column == kFocusLine2Column) {
        setField(kFocusLine1Column, QStringLiteral("墜落・転落災害防止の徹底"));
        setField(kFocusLine2Column, QStringLiteral("感電災害防止"));
    } else if (column == kSiteNameColumn) {
        setField(kSiteNameColumn, QStringLiteral("〇〇〇〇新築工事"));
    } else {
        return;
    }
    emit sheetChanged();
}

void SheetEditor::fillEmptySiteAgent()
{
    QString &siteAgent = m_sheet[kSiteAgentColumn];
    // Written straight into the buffer and not recorded as typing; only a text that is exactly
    // empty is replaced.
    if (siteAgent.isEmpty())
        siteAgent = m_site.basic.defaultSiteAgent;
}

void SheetEditor::setWorkLine(int k, const QStringList &texts)
{
    // Shorter lists set only their first fields. The element right after the work fields is the
    // overtime, and anything past it is ignored.
    for (int f = 0; f < kWorkFieldsPerRow && f < texts.size(); ++f)
        setField(workRowColumn(k, WorkField(f)), texts[f]);
    if (texts.size() > kWorkFieldsPerRow)
        setField(overtimeColumn(k), texts[kWorkFieldsPerRow]);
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

// --- typing ---------------------------------------------------------------------------

void SheetEditor::startTyping(int column)
{
    // typingChanged fires only when the list goes from empty to non-empty. A column already listed
    // keeps its first position.
    const bool first = m_typedColumns.isEmpty();
    if (!m_typedColumns.contains(column))
        m_typedColumns.append(column);
    if (first)
        emit typingChanged();
}

void SheetEditor::markStored()
{
    // The carried-trades flag is dropped even when nothing was typed.
    m_carriedTrades = false;
    if (m_typedColumns.isEmpty())
        return;
    m_typedColumns.clear();
    emit typingChanged();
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

// --- the dates --------------------------------------------------------------------------

void SheetEditor::setEraLabels(const QString &instruction, const QString &work)
{
    m_dateLabels.instructionEra = instruction;
    m_dateLabels.workEra = work;
}

void SheetEditor::setDate(bool instruction, const QDate &date)
{
    // Neither the date nor its weekday counts as typing. The era labels change only once both
    // dates are present.
    m_sheet[instruction ? kInstructionDateColumn : kWorkDateColumn] = dateText(date);
    (instruction ? m_dateLabels.instructionWeekday : m_dateLabels.workWeekday) = weekdayName(date);
    showEraDates();
}

QDate SheetEditor::dateToPickFrom(bool instruction) const
{
    const QString &text = m_sheet[instruction ? kInstructionDateColumn : kWorkDateColumn];
    // Blank or unreadable text yields an invalid date.
    if (isBlank(text))
        return {};
    try {
        return readDate(text);
    } catch (const ConversionError &) {
        return {};
    }
}

QString SheetEditor::takeDatePick(bool instruction, const DatePick &pick)
{
    // A cancelled or empty pick changes nothing.
    if (!pick.picked || pick.dateText.isEmpty())
        return {};
    QString &ownEra = instruction ? m_dateLabels.instructionEra : m_dateLabels.workEra;
    QString &ownWeekday = instruction ? m_dateLabels.instructionWeekday : m_dateLabels.workWeekday;
    const int ownColumn = instruction ? kInstructionDateColumn : kWorkDateColumn;
    const QString &otherEra = instruction ? m_dateLabels.workEra : m_dateLabels.instructionEra;

    // The old date, era and weekday are kept so that a rejected pick can be put back.
    const QString keptDate = m_sheet[ownColumn];
    const QString keptEra = ownEra;
    const QString keptWeekday = ownWeekday;
    ownWeekday = weekdayNameOf(pick.dateText);
    ownEra = pick.eraText;
    m_sheet[ownColumn] = pick.dateText;
    // When the other date has no era, it is set one day off. For example, instruction 5 sets work
    // 6, and work 6 sets instruction 5, so this case never trips the check below.
    if (otherEra.isEmpty())
        setDate(!instruction, readDate(m_sheet[ownColumn]).addDays(instruction ? 1 : -1));
    const QString &instructionText = m_sheet[kInstructionDateColumn];
    const QString &workText = m_sheet[kWorkDateColumn];
    // Only the picked date is restored, and the message names the field that kept its value.
    if (!isBlank(instructionText) && !isBlank(workText) && readDate(workText) < readDate(instructionText)) {
        const QString discarded =
            QStringLiteral("作業日 %1 が指示日 %2 より前になるため、この日付は選べません。%3は元のままです。")
                .arg(workText, instructionText,
                     captionOf(instruction ? SheetField::InstructionDate : SheetField::WorkDate));
        m_sheet[ownColumn] = keptDate;
        ownEra = keptEra;
        ownWeekday = keptWeekday;
        return discarded;
    }
    return {};
}

// 変換
void SheetEditor::showEraDates()
{
    // The file's blank-cell text counts as empty here. An empty date clears its own era label, and
    // era labels are recomputed only when both dates are present.
    QString &instruction = m_sheet[kInstructionDateColumn];
    QString &work = m_sheet[kWorkDateColumn];
    if (instruction == blankCell())
        instruction.clear();
    if (work == blankCell())
        work.clear();
    if (instruction.isEmpty())
        m_dateLabels.instructionEra.clear();
    if (work.isEmpty())
        m_dateLabels.workEra.clear();
    if (!instruction.isEmpty() && !work.isEmpty()) {
        m_dateLabels.instructionEra = eraDateText(readDate(instruction));
        m_dateLabels.workEra = eraDateText(readDate(work));
    }
}

// --- which sheet is on screen ----------------------------------------------------------

int SheetEditor::listRowOnScreen() const
{
    bool ok = false;
    const int row = m_currentNo.toInt(&ok);
    // For example, "5" with rows() of 10 gives 5. "0", a non-number, or a number of rows() or more
    // gives 0.
    return ok && row >= 1 && row < m_site.records.rows() ? row : 0;
}

bool SheetEditor::isStoredSheet() const
{
    // A row whose No. cell is blank is not a stored sheet.
    const int n = listRowOnScreen();
    return n > 0 && !isBlank(m_site.records.cell(n, kNoColumn));
}

bool SheetEditor::currentSheetIsUndated() const
{
    const int row = listRowOnScreen();
    return row > 0 && isBlank(field(kInstructionDateColumn)) && isUndatedSheet(m_site.records, row);
}

void SheetEditor::show(const QString &no)
{
    m_currentNo = no;
    reload();
}

// Loads the row the No. names; the focus lines and the site name come from the sheet before when empty.
void SheetEditor::reload()
{
    // A blank or zero No. loads nothing and leaves the typed columns as they are.
    if (isBlank(m_currentNo))
        return;
    const RecordList &list = m_site.records;
    const int n = readInteger(m_currentNo);
    if (n == 0)
        return;
    markStored();
    // Sheet 1 uses itself as the sheet before.
    const int p = n > 1 ? n - 1 : 1;
    // A No. past the last row, or a negative one, loads an empty row, which makes it a new sheet.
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
            // Only the first error is kept, and its weekday stays empty.
            if (!dateError)
                dateError = error;
            return QString();
        }
    };
    m_sheet[kInstructionDateColumn] = row[kInstructionDateColumn];
    m_dateLabels.instructionWeekday = weekdayOf(row[kInstructionDateColumn]);
    m_sheet[kWorkDateColumn] = row[kWorkDateColumn];
    m_dateLabels.workWeekday = weekdayOf(row[kWorkDateColumn]);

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
            m_site.writable().seal.setValue(i, cell);
    }
    emit sheetLoaded();
    if (dateError) {
        // Without era dates the sheet is not written back until a date is picked.
        m_dateLabels.instructionEra.clear();
        m_dateLabels.workEra.clear();
        // Thrown after sheetLoaded, so listeners have already seen the new sheet.
        throw *dateError;
    }
    showEraDates();
}

// ◀
bool SheetEditor::showPreviousSheet()
{
    if (isBlank(m_currentNo))
        return false;
    // On sheet 1 this gives 0 and nothing moves. A negative No. is clamped up to sheet 1.
    const int n = readInteger(m_currentNo) - 1;
    if (n == 0)
        return false;
    show(QString::number(std::max(n, 1)));
    return true;
}

// ▶
bool SheetEditor::showNextSheet()
{
    // Moving on needs work content in rows 1 to 10. A ConversionError from show passes to the
    // caller.
    if (isBlank(m_currentNo) || !hasWorkContentInFirstTenRows())
        return false;
    // The No. is capped at sheetCount()+1, the new sheet after the last.
    show(QString::number(std::min(readInteger(m_currentNo) + 1, m_site.records.sheetCount() + 1)));
    // Trades already on the loaded sheet mean nothing needs carrying; otherwise the settings'
    // carry option decides.
    for (int k = 1; k <= kWorkRowCount; ++k) {
        if (!isBlank(m_sheet[workRowColumn(k, WorkField::Trade)]))
            return false;
    }
    return m_site.basic.carryTradesForward;
}

}  // namespace nippo
