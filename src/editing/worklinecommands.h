#pragma once

#include "editing/commandcore.h"

#include <QString>
#include <QStringList>

namespace nippo {

// The texts of one work line as the input dialog accepted them.
struct WorkLineEntry {
    // Trade .. Inspection, then the overtime (record order of a work row).
    QStringList fields;
    QString instructionEra;
    QString workEra;
    QString weather;
    // 登録 with the line's own fields empty: the line is cleared.
    bool clearsLine = false;
};

// Commands of the work lines: 登録 of the input dialog.
class WorkLineCommands : public CommandGroup
{
public:
    explicit WorkLineCommands(CommandCore &core) : CommandGroup(core) {}

    // 登録 of the input dialog for work line `line`.
    void registerLine(int line, const WorkLineEntry &entry);
};

}  // namespace nippo
