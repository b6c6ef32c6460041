#pragma once

#include "editing/commandcore.h"

#include <QList>

namespace nippo {

class Navigator;
class SettingsCommands;

// Commands on the list of sheets: 削除 of the sheet on screen and of a
// range, what a print run leaves, and 集計の再計算.
class SheetListCommands : public CommandGroup
{
public:
    SheetListCommands(CommandCore &core, Navigator &navigator, SettingsCommands &settings)
        : CommandGroup(core), m_navigator(navigator), m_settings(settings)
    {}

    void deleteSheet();  // 削除
    void deleteRange();  // popup 削除
    // After sheets were printed: with the image seal the seal settings keep
    // the seal of the last sheet printed, as the settings form then shows
    // it; with the seal drawn directly, blank seal cells of the printed rows
    // keep the seal they were printed with.
    void sheetsPrinted(const QList<int> &rows);
    // Blank seal cells of the printed rows take the seal settings in use.
    void keepPrintedSeals(const QList<int> &rows);
    // 集計の再計算 of every sheet (nippo-cli recalc).
    bool recalculateAllTotals();

private:
    Navigator &m_navigator;
    SettingsCommands &m_settings;
};

}  // namespace nippo
