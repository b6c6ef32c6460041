#pragma once

#include <QString>

namespace nippo {

struct BasicSettings;

// The sheet's site agent once the default site agent changed from
// `previousDefault` to `basic.defaultSiteAgent`: a field that still holds the
// previous default takes the new one; a name the user typed stays, and so
// does everything when automatic site-agent names are switched off.
QString siteAgentAfterDefaultChange(const QString &field, const QString &previousDefault, const BasicSettings &basic);

}  // namespace nippo
