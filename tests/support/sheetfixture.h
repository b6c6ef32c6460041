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
#include "support/siterows.h"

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

// `count` sheets of consecutive days from 2021/06/01, each with work line 1
// (A電気, 配線N, N people on sheet N), stored through the commands.
inline void storeWorkDays(SheetFixture &f, int count)
{
    for (int no = 1; no <= count; ++no) {
        const QString day = QStringLiteral("2021/06/%1").arg(no, 2, 10, QLatin1Char('0'));
        startSheet(f.editor, no, day, day);
        f.editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
        f.editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("配線%1").arg(no));
        f.editor.setField(workRowColumn(1, WorkField::Actual), QString::number(no));
        f.commands.fields().saveChain();
    }
}

// Three saved sheets of 2021/08/01 to 2021/08/03 on one site, the second on screen.
inline void threeSavedSheets(SheetFixture &f)
{
    for (int row = 1; row <= 3; ++row) {
        setSiteCell(f.site, row, kNoColumn, QString::number(row));
        setSiteCell(f.site, row, kWorkDateColumn, QStringLiteral("2021/08/0%1").arg(row));
        setSiteCell(f.site, row, kSiteNameColumn, QStringLiteral("〇〇ビル新築工事"));
    }
    setSiteSheetCount(f.site, 3);
    f.editor.setCurrentNo(QStringLiteral("2"));
    f.editor.setField(kWorkDateColumn, QStringLiteral("2021/08/02"));
}

}  // namespace nippo::test
