// The carry-forward commands: a new day from the day before.
#include "carryforward.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "editing/sheeteditor.h"
#include "document/site.h"

namespace nippo {

namespace {

QStringList copyLines(const Row &sheet, int firstColumn, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << sheet[firstColumn + i];
    return lines;
}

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

void CarryForward::checkCarriedContent()
{
    if (!m_editor.hasWorkContentInFirstTenRows())
        m_editor.dialogs().inform(QStringLiteral("作業内容を入力してください。"));
    else if (isBlank(m_editor.field(kWeatherColumn)))
        m_editor.dialogs().inform(QStringLiteral("天候を入力してください。"));
}

void CarryForward::copyPreviousSheet(int previousRow)
{
    m_editor.takeNextDayDates(previousRow);
    const Row &previous = m_editor.site().records.row(previousRow);
    for (int column = workRowColumn(1, WorkField::Trade); column <= notesColumn(kNotesLineCount); ++column)
        m_editor.setField(column, previous[column]);
}

void CarryForward::copyTradesOnly(int previousRow)
{
    m_editor.takeNextDayDates(previousRow);
    m_editor.copyTradesOf(previousRow);
}

void CarryForward::copyStaff(int previousRow)
{
    const Row &previous = m_editor.site().records.row(previousRow);
    for (int column : {kSiteAgentColumn, kChiefEngineerColumn})
        m_editor.setField(column, previous[column]);
    for (int i = 1; i <= kSiteStaffCount; ++i)
        m_editor.setField(siteStaffColumn(i), previous[siteStaffColumn(i)]);
}

void CarryForward::copyPatrolLines()
{
    m_patrolBuffer = copyLines(m_editor.sheet(), patrolColumn(1), kPatrolLineCount);
}

bool CarryForward::pastePatrolLines()
{
    return pasteLines(m_patrolBuffer, patrolColumn(1));
}

void CarryForward::copyNotesLines()
{
    m_notesBuffer = copyLines(m_editor.sheet(), notesColumn(1), kNotesLineCount);
}

bool CarryForward::pasteNotesLines()
{
    return pasteLines(m_notesBuffer, notesColumn(1));
}

// Paste with nothing copied changes nothing.
bool CarryForward::pasteLines(const QStringList &buffer, int firstColumn)
{
    if (allBlank(buffer))
        return false;
    for (int i = 0; i < buffer.size(); ++i)
        m_editor.setField(firstColumn + i, buffer[i]);
    return true;
}

} // namespace nippo
