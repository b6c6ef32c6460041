/*
 * Sets XDG_RUNTIME_DIR to a per-user folder under the temporary folder, but only when the variable
 * is unset or empty.
 */
#include "runtimefolder.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace nippo {

void usePrivateRuntimeFolder(const QByteArray &program)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // The program name and the user id keep different programs and users apart, e.g.
    // <temp>/prog-runtime-1000.
    const QString runtime = QDir::tempPath() + QLatin1Char('/') + QString::fromLocal8Bit(program)
        + QStringLiteral("-runtime-") + QString::number(getuid());
    QDir().mkpath(runtime);
    // Owner-only access is applied even when the folder already existed.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

}  // namespace nippo
