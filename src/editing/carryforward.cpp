// The carry-forward commands: a new day from the day before.
#include "carryforward.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "editing/sheeteditor.h"
#include "document/dates.h"
#include "document/fieldschema.h"
#include "document/site.h"

namespace nippo {

namespace {

// The texts of every line of a field of several lines.
QStringList copyLines(const Row &sheet, SheetField field)
{
    // Lines are read in order from spec.column(0) to spec.column(count - 1), so index i of the
    // list is line i of the field. pasteLines relies on this when it writes the lines back.
    const FieldSpec &spec = fieldSpec(field);
    QStringList lines;
    for (int i = 0; i < spec.count; ++i)
        lines << sheet[spec.column(i)];
    return lines;
}

bool hasWorkLineContent(const Row &sheet)
{
    // Work rows are numbered from 1 and their fields from 0; one non-blank field in any row is
    // enough for the sheet to count as having content.
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (int f = 0; f < kWorkFieldsPerRow; ++f) {
            if (!isBlank(sheet[workRowColumn(k, WorkField(f))]))
                return true;
        }
    }
    return false;
}

bool allBlank(const QStringList &lines)
{
    // An empty list also counts as all blank, so a paste before any copy is reported as having
    // nothing to paste.
    for (const QString &line : lines) {
        if (!isBlank(line))
            return false;
    }
    return true;
}

}  // namespace

CarryForward::CarryForward(Site &site, SheetEditor &editor, Dialogs &dialogs)
    : m_site(site), m_editor(editor), m_dialogs(dialogs)
{}

int CarryForward::previousSheetRow() const
{
    bool ok = false;
    // The sheet number on screen is trimmed and parsed. " 7 " gives row 6, as long as the records
    // hold more than 6 rows. "1", text that is not a number, or a number past the end of the
    // records gives 0.
    const int n = m_editor.currentNo().trimmed().toInt(&ok);
    if (!ok || n <= 1 || n - 1 >= m_site.records.rows())
        return 0;
    return n - 1;
}

bool CarryForward::mayReplaceWorkLines()
{
    // Empty work lines need no question; otherwise the user's answer decides.
    if (!hasWorkLineContent(m_editor.sheet()))
        return true;
    return m_dialogs.ask(
        QStringLiteral("No.%1 の作業内容は前の日の内容で置き換えられます。よろしいですか？").arg(m_editor.currentNo()));
}

void CarryForward::checkCarriedContent()
{
    // Work content is checked before the weather, so at most one message is shown, about the first
    // thing missing.
    if (!m_editor.hasWorkContentInFirstTenRows())
        m_dialogs.tell(QStringLiteral("作業内容を入力してください。"));
    else if (isBlank(m_editor.field(kWeatherColumn)))
        m_dialogs.tell(QStringLiteral("天候を入力してください。"));
}

void CarryForward::copyPreviousSheet(int previousRow)
{
    // The dates are set first. The loop then copies every column from the first work row's trade
    // column up to the last notes line, inclusive, so every column in that span of the layout is
    // carried over.
    takeNextDayDates(previousRow);
    const Row &previous = m_site.records.row(previousRow);
    for (int column = workRowColumn(1, WorkField::Trade); column <= notesColumn(kNotesLineCount); ++column)
        m_editor.setField(column, previous[column]);
}

void CarryForward::copyTradesOnly(int previousRow)
{
    takeNextDayDates(previousRow);
    copyTradesOf(previousRow);
}

void CarryForward::copyStaff(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    // The two single fields first, then the staff lines numbered from 1 to kSiteStaffCount.
    for (int column : {kSiteAgentColumn, kChiefEngineerColumn})
        m_editor.setField(column, previous[column]);
    for (int i = 1; i <= kSiteStaffCount; ++i)
        m_editor.setField(siteStaffColumn(i), previous[siteStaffColumn(i)]);
}

void CarryForward::copyPatrolLines()
{
    m_patrolBuffer = copyLines(m_editor.sheet(), SheetField::Patrol);
}

bool CarryForward::pastePatrolLines()
{
    return pasteLines(m_patrolBuffer, SheetField::Patrol);
}

void CarryForward::copyNotesLines()
{
    m_notesBuffer = copyLines(m_editor.sheet(), SheetField::Notes);
}

bool CarryForward::pasteNotesLines()
{
    return pasteLines(m_notesBuffer, SheetField::Notes);
}

// Paste with nothing copied changes nothing.
bool CarryForward::pasteLines(const QStringList &buffer, SheetField field)
{
    // A buffer that was never filled, or that holds only blank lines, leaves the sheet as it is.
    // The false return tells the command not to store anything.
    if (allBlank(buffer))
        return false;
    // Line i of the buffer goes back to line i of the same field, as copyLines read it.
    for (int i = 0; i < buffer.size(); ++i)
        m_editor.setField(fieldSpec(field).column(i), buffer[i]);
    return true;
}

void CarryForward::showTradesOf(int previousRow)
{
    takeNextDayDates(previousRow);
    copyTradesOf(previousRow);
    // The carried trades are marked only after they have been shown.
    m_editor.markCarriedTrades();
}

void CarryForward::takeNextDayDates(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    const SheetDateLabels &labels = m_editor.dateLabels();
    // Only a date whose era label is empty is filled; each filled date is the matching date of the
    // previous sheet plus one day.
    if (labels.instructionEra.isEmpty())
        m_editor.setDate(true, readDate(previous[kInstructionDateColumn]).addDays(1));
    if (labels.workEra.isEmpty())
        m_editor.setDate(false, readDate(previous[kWorkDateColumn]).addDays(1));
}

void CarryForward::copyTradesOf(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    for (int k = 1; k <= kWorkRowCount; ++k) {
        // On each work row, the trade, the responsible person and the confirmation come from the
        // previous sheet; the other seven fields are shown empty, so none of the day's content
        // carries over.
        for (WorkField field : {WorkField::Trade, WorkField::Responsible, WorkField::Confirmation})
            m_editor.showField(workRowColumn(k, field), previous[workRowColumn(k, field)]);
        for (WorkField field : {WorkField::Content1, WorkField::Content2, WorkField::Safety1, WorkField::Safety2,
                                WorkField::Planned, WorkField::Actual, WorkField::Inspection})
            m_editor.showField(workRowColumn(k, field), QString());
    }
}

}  // namespace nippo
