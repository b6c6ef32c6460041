#pragma once

#include "editing/commandcore.h"

#include <QString>

namespace nippo {

// The six print and export options of the list view, each check box one
// step of the history.
class PrintOptionCommands : public CommandGroup
{
public:
    explicit PrintOptionCommands(CommandCore &core) : CommandGroup(core) {}

    // Option `index` (in the order the list view shows them) on or off.
    void setPrintOption(int index, bool on);

    // The caption of option `index`, which names its step.
    static QString caption(int index);
};

}  // namespace nippo
