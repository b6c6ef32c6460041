#pragma once

#include "editing/commandcore.h"

#include <QString>

#include <functional>

namespace nippo {

// Commands that carry the day before forward: 昨日と同じ, 職種のみ複製, the
// staff copy, and the copy and paste of the patrol and notes lines.
class CarryForwardCommands : public CommandGroup
{
public:
    explicit CarryForwardCommands(CommandCore &core) : CommandGroup(core) {}

    void copyPreviousSheet();  // 昨日と同じ
    void copyTradesOnly();  // 職種のみ複製
    void copyStaff();  // 昨日と同じ (現場担当者)
    void copyPatrolLines();  // Copy (巡査記録): no change of the site
    void copyNotesLines();  // Copy (記事)
    void pastePatrolLines();  // Paste (巡査記録)
    void pasteNotesLines();  // Paste (記事)
    // The row of the sheet before the one on screen; 0 when there is none.
    int previousSheetRow() const;
    // The new sheet shows the trades of the sheet before; they are stored
    // only once the user writes something on it.
    void showCarriedTrades();

private:
    void carryPreviousDay(const QString &name, const std::function<void(int previousRow)> &copy);
};

}  // namespace nippo
