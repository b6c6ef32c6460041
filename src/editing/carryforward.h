#pragma once

#include <QStringList>

namespace nippo {

class Dialogs;
class SheetEditor;
class Site;
enum class SheetField;

// What the carry-forward commands copy into the sheet on screen: a new day
// from the day before, and the copy and paste of the patrol and notes lines.
// Only the buffer changes here; the command that runs them stores the sheet.
class CarryForward
{
public:
    CarryForward(Site &site, SheetEditor &editor, Dialogs &dialogs);

    // The row of the sheet before the one on screen; 0 when there is none.
    int previousSheetRow() const;

    // Whether the work lines may be replaced: they are empty, or the user agrees.
    bool mayReplaceWorkLines();
    // Tells what the carried sheet still lacks (work content, weather).
    void checkCarriedContent();
    // 昨日と同じ: the next day's dates, the work lines, the patrol record and the notes.
    void copyPreviousSheet(int previousRow);
    // 職種のみ複製: the next day's dates and who works on each line.
    void copyTradesOnly(int previousRow);
    // 昨日と同じ (現場担当者): the site agent, the chief engineer and the staff.
    void copyStaff(int previousRow);
    void copyPatrolLines();  // Copy (巡査記録)
    void copyNotesLines();  // Copy (記事)
    // Paste (巡査記録 / 記事); false when nothing was copied.
    bool pastePatrolLines();
    bool pasteNotesLines();
    // ▶ onto a new sheet: shows the next day's dates and the trades of the
    // sheet before, stored only once the user writes something on it.
    void showTradesOf(int previousRow);

private:
    bool pasteLines(const QStringList &buffer, SheetField field);
    // Empty dates take the day after the sheet in `previousRow`.
    void takeNextDayDates(int previousRow);
    // Who works on each line as on the sheet before; the other work fields emptied.
    void copyTradesOf(int previousRow);

    Site &m_site;
    SheetEditor &m_editor;
    Dialogs &m_dialogs;
    QStringList m_patrolBuffer;
    QStringList m_notesBuffer;
};

}  // namespace nippo
