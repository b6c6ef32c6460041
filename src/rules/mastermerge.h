#pragma once

#include "document/site.h"

namespace nippo {

// Two windows that wrote the same settings files: what this window holds
// (ours) and what the files hold now (theirs), both changed from what this
// window last read (base).
struct MasterMerge {
    MasterData merged;
    int workerRowsMoved = 0;  // rows of theirs moved to a free row beside ours
    int contentRowsMoved = 0;  // rows of theirs added at the end of the list
    int workerRowsLeftOut = 0;  // rows of theirs with no free row left
    QStringList settingsTaken;  // captions of the settings only theirs changed
    QStringList settingsChangedInBoth;  // changed differently on both sides: ours kept
};

// Row by row: a row only one side changed takes that side's cells; a row
// both changed differently keeps ours in place and theirs moves to the first
// empty worker row, or after the last content. No row of either side is
// lost while the worker list has room. Each field of the basic settings and
// the seal takes the side that changed it; changed differently on both
// sides, ours (the later save) is kept and the field named.
MasterMerge mergeMasterData(const MasterData &base, const MasterData &ours, const MasterData &theirs);

}  // namespace nippo

namespace nippo {

// The question before a settings save writes master data that a data file
// brought over what the settings files hold, naming what changes; empty
// when the data file's lists and settings are the files' own.
QString masterReplacementQuestion(const MasterData &settingsFiles, const MasterData &dataFile);

// The settings files' lists and basic settings with what a data file does
// not carry (the worker list, the seal, the spare text) taken from `site`.
MasterData keepSettingsFilesData(const MasterData &settingsFiles, const MasterData &site);

}  // namespace nippo
