#pragma once

#include "document/recordlayout.h"
#include "editing/carryforward.h"
#include "editing/fileoperations.h"
#include "editing/listoperations.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/sheetorder.h"
#include "document/site.h"
#include "support/fakedialogs.h"

#include <QString>

namespace nippo::test {

// A site with its commands and the sheet on screen, the dialogs scripted.
struct SheetFixture {
    Site site;
    FakeDialogs dialogs;
    SheetCommands commands{site, dialogs};
    SheetEditor &editor = commands.editor();
};

// Moves to sheet `no` and types its dates and a sunny weather as a user would.
inline void startSheet(SheetEditor &editor, int no, const QString &instruction, const QString &work)
{
    editor.setCurrentNo(QString::number(no));
    editor.setField(kInstructionDateColumn, instruction);
    editor.setField(kWorkDateColumn, work);
    editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
}

} // namespace nippo::test
