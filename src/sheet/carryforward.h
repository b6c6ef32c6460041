#pragma once

#include <QStringList>

namespace nippo {

class SheetEditor;

// The carry-forward commands: a new day from the day before, and the copy
// and paste of the patrol and notes lines.
class CarryForward
{
public:
    explicit CarryForward(SheetEditor &editor);

    void copyPreviousSheet();                // 昨日と同じ
    void copyTradesOnly();                   // 職種のみ複製
    bool copyStaffFromPreviousSheet();       // 昨日と同じ (現場担当者); false when it failed
    void copyPatrolLines();                  // Copy (巡査記録)
    void pastePatrolLines();                 // Paste (巡査記録)
    void copyNotesLines();                   // Copy (記事)
    void pasteNotesLines();                  // Paste (記事)

private:
    // Whether the work lines may be replaced: they are empty, or the user agrees.
    bool mayReplaceWorkLines();
    void checkCarriedContent();
    bool copyStaff(int previousRow);
    void pasteLines(const QStringList &buffer, int firstColumn);

    SheetEditor &m_editor;
    QStringList m_patrolBuffer;  // ed1
    QStringList m_notesBuffer;   // ed2
};

} // namespace nippo
