/*
 * Carries a change of the default site agent into a sheet field only when the field still holds
 * the old default.
 */
#include "siteagentdefault.h"

#include "common/text.h"
#include "document/site.h"

namespace nippo {

QString siteAgentAfterDefaultChange(const QString &field, const QString &previousDefault, const BasicSettings &basic)
{
    // A blank previous default never matches, so an empty field is never filled.
    if (basic.noAutoSiteAgent || isBlank(previousDefault) || field != previousDefault)
        return field;
    return basic.defaultSiteAgent;
}

}  // namespace nippo
