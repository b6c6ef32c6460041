#pragma once

#include <QByteArray>

namespace nippo {

// Gives the process a private runtime folder (XDG_RUNTIME_DIR) under the
// temporary folder when the session has none, so that Qt has nothing to say
// about a missing one. Call before the application object is made.
void usePrivateRuntimeFolder(const QByteArray &program);

}  // namespace nippo
