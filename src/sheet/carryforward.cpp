// The carry-forward commands of the sheet editor: a new day from the day before.
#include "sheeteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "dates.h"
#include "site.h"

namespace nippo {

int SheetEditor::previousSheetRow() const
{
    bool ok = false;
    const int n = m_currentNo.trimmed().toInt(&ok);
    if (!ok || n <= 1 || n - 1 >= m_site.records.rows())
        return 0;
    return n - 1;
}

// Empty dates take the day after the previous sheet's, each from its own column.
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

void SheetEditor::checkCarriedContent()
{
    if (!hasWorkContentInFirstTenRows())
        m_dialogs.inform(QStringLiteral("作業内容を入力してください。"));
    else if (isBlank(m_sheet[kWeatherColumn]))
        m_dialogs.inform(QStringLiteral("天候を入力してください。"));
}

// 昨日と同じ
void SheetEditor::copyPreviousSheet()
{
    const int previousRow = previousSheetRow();
    if (previousRow == 0)
        return;
    const bool ok = guarded([this, previousRow] {
        takeNextDayDates(previousRow);
        const Row &previous = m_site.records.row(previousRow);
        for (int column = workRowColumn(1, WorkField::Trade); column <= notesColumn(kNotesLineCount); ++column)
            m_sheet[column] = previous[column];
        m_site.modified = true;
    });
    if (ok && copyStaffFromPreviousSheet())
        checkCarriedContent();
}

void SheetEditor::copyTradesUnguarded(int previousRow)
{
    const Row &previous = m_site.records.row(previousRow);
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (WorkField field : {WorkField::Trade, WorkField::Responsible, WorkField::Confirmation})
            m_sheet[workRowColumn(k, field)] = previous[workRowColumn(k, field)];
        for (WorkField field : {WorkField::Content1, WorkField::Content2, WorkField::Safety1, WorkField::Safety2,
                                WorkField::Planned, WorkField::Actual, WorkField::Inspection})
            m_sheet[workRowColumn(k, field)].clear();
    }
    m_site.modified = true;
}

// 職種のみ複製
void SheetEditor::copyTradesOnly()
{
    const int previousRow = previousSheetRow();
    if (previousRow == 0)
        return;
    const bool ok = guarded([this, previousRow] {
        takeNextDayDates(previousRow);
        copyTradesUnguarded(previousRow);
    });
    if (ok)
        checkCarriedContent();
}

void SheetEditor::copyPatrolLines()
{
    for (int line = 1; line <= kPatrolLineCount; ++line)
        m_patrolBuffer[line - 1] = m_sheet[patrolColumn(line)];
}

void SheetEditor::pastePatrolLines()
{
    for (int line = 1; line <= kPatrolLineCount; ++line)
        m_sheet[patrolColumn(line)] = m_patrolBuffer[line - 1];
    m_site.modified = true;
    saveChain();
}

void SheetEditor::copyNotesLines()
{
    for (int line = 1; line <= kNotesLineCount; ++line)
        m_notesBuffer[line - 1] = m_sheet[notesColumn(line)];
}

void SheetEditor::pasteNotesLines()
{
    for (int line = 1; line <= kNotesLineCount; ++line)
        m_sheet[notesColumn(line)] = m_notesBuffer[line - 1];
    m_site.modified = true;
    saveChain();
}

} // namespace nippo
