/*
 * Compares two settings states field by field and sets a flag for each part that differs. Titles
 * and Seal also look at single fields of basic, so one basic change can set several flags.
 */
#include "sitechange.h"

namespace nippo {

SiteChange SiteChange::between(const SettingsState &before, const SettingsState &after)
{
    SiteChange change;
    if (!(before.basic == after.basic))
        change.parts |= BasicSettings;
    if (before.basic.title != after.basic.title || before.basic.subtitle != after.basic.subtitle)
        change.parts |= Titles;
    if (!(before.seal == after.seal) || before.basic.useSealImage != after.basic.useSealImage)
        change.parts |= Seal;
    if (!(before.printOptions == after.printOptions))
        change.parts |= PrintOptions;
    if (before.contentList != after.contentList)
        change.parts |= ContentList;
    if (before.basicWorkers != after.basicWorkers || before.loadedWorkers != after.loadedWorkers)
        change.parts |= WorkerLists;
    // Sheets, Totals and the row range are never set here; firstRow and lastRow keep their
    // defaults.
    return change;
}

}  // namespace nippo
