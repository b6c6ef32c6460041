// The carry-forward commands: a new day from the day before.
#include "carryforward.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "sheeteditor.h"
#include "site.h"

namespace nippo {

namespace {

// Takes count cells in a row starting at firstColumn; the caller keeps that range inside the row.
QStringList copyLines(const Row &sheet, int firstColumn, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << sheet[firstColumn + i];
    return lines;
}

// An empty list also counts as all blank, so pasting before any copy does nothing.
bool allBlank(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!isBlank(line))
            return false;
    }
    return true;
}

} // namespace

CarryForward::CarryForward(SheetEditor &editor) : m_editor(editor)
{
}

bool CarryForward::mayReplaceWorkLines()
{
    if (!m_editor.hasWorkLineContent())
        return true;
    return m_editor.dialogs().ask(
        QStringLiteral("No.%1 の作業内容は前の日の内容で置き換えられます。よろしいですか？").arg(m_editor.currentNo()));
}

// At most one reminder is shown, and missing work content is reported before a missing weather
// entry.
void CarryForward::checkCarriedContent()
{
    if (!m_editor.hasWorkContentInFirstTenRows())
        m_editor.dialogs().inform(QStringLiteral("作業内容を入力してください。"));
    else if (isBlank(m_editor.field(kWeatherColumn)))
        m_editor.dialogs().inform(QStringLiteral("天候を入力してください。"));
}

// 昨日と同じ
void CarryForward::copyPreviousSheet()
{
    const int previousRow = m_editor.previousSheetRow();
    // A previous row of 0 means there is no earlier sheet; the command ends before asking or
    // changing anything.
    if (previousRow == 0 || !mayReplaceWorkLines())
        return;
    SheetEditor::Change change(m_editor, QStringLiteral("昨日と同じ"));
    const bool ok = m_editor.guarded([this, previousRow] {
        m_editor.takeNextDayDates(previousRow);
        const Row &previous = m_editor.site().records.row(previousRow);
        Row &sheet = m_editor.buffer();
        // Every column from the first work row's trade through the last notes line is copied as
        // one block.
        for (int column = workRowColumn(1, WorkField::Trade); column <= notesColumn(kNotesLineCount); ++column)
            sheet[column] = previous[column];
        m_editor.site().modified = true;
    });
    // Staff are copied only when the sheet copy succeeded, and the reminder comes only when the
    // staff copy succeeded too; copyStaff also saves the chain.
    if (ok && copyStaff(previousRow))
        checkCarriedContent();
}

// 職種のみ複製
void CarryForward::copyTradesOnly()
{
    const int previousRow = m_editor.previousSheetRow();
    if (previousRow == 0 || !mayReplaceWorkLines())
        return;
    SheetEditor::Change change(m_editor, QStringLiteral("職種のみ複製"));
    const bool ok = m_editor.guarded([this, previousRow] {
        m_editor.takeNextDayDates(previousRow);
        const Row &previous = m_editor.site().records.row(previousRow);
        Row &sheet = m_editor.buffer();
        // Each work row keeps trade, responsible and confirmation and loses its content, safety,
        // planned, actual and inspection text.
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (WorkField field : {WorkField::Trade, WorkField::Responsible, WorkField::Confirmation})
                sheet[workRowColumn(k, field)] = previous[workRowColumn(k, field)];
            for (WorkField field : {WorkField::Content1, WorkField::Content2, WorkField::Safety1,
                                    WorkField::Safety2, WorkField::Planned, WorkField::Actual, WorkField::Inspection})
                sheet[workRowColumn(k, field)].clear();
        }
        m_editor.site().modified = true;
        m_editor.markEdited();
    });
    if (ok)
        checkCarriedContent();
}

// 昨日と同じ (現場担当者)
bool CarryForward::copyStaffFromPreviousSheet()
{
    const int previousRow = m_editor.previousSheetRow();
    SheetEditor::Change change(m_editor, QStringLiteral("担当者の複写"));
    // previousRow is not checked here: copyStaff copies nothing when it is 0.
    return copyStaff(previousRow);
}

bool CarryForward::copyStaff(int previousRow)
{
    return m_editor.guarded([this, previousRow] {
        if (previousRow == 0)
            return;
        const Row &previous = m_editor.site().records.row(previousRow);
        Row &sheet = m_editor.buffer();
        // The chain is saved with the unguarded call because this body already runs inside
        // guarded.
        sheet[kSiteAgentColumn] = previous[kSiteAgentColumn];
        sheet[kChiefEngineerColumn] = previous[kChiefEngineerColumn];
        for (int i = 1; i <= kSiteStaffCount; ++i)
            sheet[siteStaffColumn(i)] = previous[siteStaffColumn(i)];
        m_editor.saveChainUnguarded();
    });
}

void CarryForward::copyPatrolLines()
{
    // The buffer stays until the next copy, so it can be pasted into any later sheet.
    m_patrolBuffer = copyLines(m_editor.sheet(), patrolColumn(1), kPatrolLineCount);
}

void CarryForward::pastePatrolLines()
{
    pasteLines(m_patrolBuffer, patrolColumn(1));
}

void CarryForward::copyNotesLines()
{
    m_notesBuffer = copyLines(m_editor.sheet(), notesColumn(1), kNotesLineCount);
}

void CarryForward::pasteNotesLines()
{
    pasteLines(m_notesBuffer, notesColumn(1));
}

// Paste with nothing copied changes nothing.
void CarryForward::pasteLines(const QStringList &buffer, int firstColumn)
{
    if (allBlank(buffer))
        return;
    SheetEditor::Change change(m_editor, QStringLiteral("貼り付け"));
    // Every buffered line is written over its column, blank lines included.
    for (int i = 0; i < buffer.size(); ++i)
        m_editor.buffer()[firstColumn + i] = buffer[i];
    m_editor.site().modified = true;
    m_editor.saveChain();
}

} // namespace nippo
