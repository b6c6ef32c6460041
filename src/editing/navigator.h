#pragma once

#include "editing/commandcore.h"

namespace nippo {

class CarryForwardCommands;

// Moves between the sheets and the views: ◀ ▶, the sheet on screen loaded
// again, the list view and the sheet a list row opens. Moving stores what
// was typed first; it changes no sheet by itself.
class Navigator : public CommandGroup
{
public:
    Navigator(CommandCore &core, CarryForwardCommands &carry) : CommandGroup(core), m_carry(carry) {}

    void previousSheet();  // ◀
    void nextSheet();  // ▶
    // ▶ (and after a range deletion): the next sheet, the trades carried when the settings say so.
    void showNextSheet();
    // Loads the sheet on screen again from its row, dropping what was typed;
    // a date that cannot be read is shown.
    void loadSheet();
    void showListView();  // 一覧・連続印刷
    void showSheetView();
    void openListRow();  // double click on the list: its sheet on screen

private:
    CarryForwardCommands &m_carry;
};

}  // namespace nippo
