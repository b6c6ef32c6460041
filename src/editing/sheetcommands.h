#pragma once

#include "editing/carryforwardcommands.h"
#include "editing/commandcore.h"
#include "editing/fieldcommands.h"
#include "editing/navigator.h"
#include "editing/printoptioncommands.h"
#include "editing/settingscommands.h"
#include "editing/sheetlistcommands.h"
#include "editing/storageservice.h"
#include "editing/worklinecommands.h"

namespace nippo {

// The one way the open site changes: the command layer. Every user action
// that changes what the data file holds is one function of a group below,
// by subject; it lets the editing classes do the work and pushes exactly one
// named step on the history (元に戻す / やり直し), or none when nothing
// changed. Typing not yet stored is stored as a step of its own before any
// other command, so that undo takes back exactly what the user did last.
class SheetCommands : public CommandCore
{
    Q_OBJECT
public:
    SheetCommands(Site &site, Dialogs &dialogs, QObject *parent = nullptr);

    FieldCommands &fields() { return m_fields; }  // the fields of the sheet on screen
    WorkLineCommands &workLines() { return m_workLines; }  // 登録
    CarryForwardCommands &carryForward() { return m_carryForward; }  // the day before carried forward
    Navigator &navigator() { return m_navigator; }  // moving between sheets and views
    SheetListCommands &sheetList() { return m_sheetList; }  // 削除, what printing leaves, 再計算
    SettingsCommands &settings() { return m_settings; }  // basic settings, seal, master lists
    PrintOptionCommands &printOptions() { return m_printOptions; }  // the list view's print options
    StorageService &storage() { return m_storage; }  // open, save, recovery, backups

private:
    FieldCommands m_fields;
    WorkLineCommands m_workLines;
    CarryForwardCommands m_carryForward;
    Navigator m_navigator;
    SettingsCommands m_settings;
    PrintOptionCommands m_printOptions;
    SheetListCommands m_sheetList;
    StorageService m_storage;
};

}  // namespace nippo
