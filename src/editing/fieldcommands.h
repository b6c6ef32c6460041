#pragma once

#include "editing/commandcore.h"

#include <QString>

namespace nippo {

// Commands of the fields of the sheet on screen: storing what was typed,
// the weather and the two dates.
class FieldCommands : public CommandGroup
{
public:
    explicit FieldCommands(CommandCore &core) : CommandGroup(core) {}

    // A field was left (or Enter pressed): what was typed is stored; leaving
    // the chief engineer runs the save chain.
    void fieldLeft(int column);
    // 保存(書込み): stores the sheet on screen in its row (the save chain when
    // its work lines changed); `name` names the step as for saveChain().
    void writeSheet(const QString &name = {});
    // 保存 (the save chain): stores the sheet on screen, sorts the list and
    // counts every sheet's totals again; `name` names the step (by default
    // the caption of the field typed into).
    void saveChain(const QString &name = {});
    void weatherChosen(const QString &text);  // an entry of the weather list
    void weatherEdited(const QString &text);  // typed; without a date the calendar opens
    void weatherLeft();
    void pickInstructionDate();  // 指示日
    void pickWorkDate();  // 作業日
    // While the input dialog shows, a date picked in it waits for its 登録.
    void setInputDialogShowing(bool showing) { m_inputDialogShowing = showing; }

private:
    void pickDate(bool instruction);

    bool m_inputDialogShowing = false;
};

}  // namespace nippo
