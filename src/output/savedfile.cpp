/*
 * Opens a file that was just saved with the desktop's registered program for its MIME type, looked
 * up through xdg-mime. When the lookup finds nothing or the URL does not open, an information
 * dialog gives the saved path instead. The lookup is passed in and can be replaced.
 */
#include "savedfile.h"

#include "common/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace nippo {

QString defaultApplicationFor(const QString &path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    // Waits five seconds at most; a timeout, a crash or a nonzero exit is treated as no registered
    // program.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

QString savedFileText(const QString &path)
{
    return QStringLiteral("%1 に保存しました。\nこのファイルを開くプログラムが登録されていないため、表示できません。")
        .arg(QDir::toNativeSeparators(path));
}

void openSavedFile(const QString &path, Dialogs &dialogs, const std::function<QString(const QString &)> &findProgram)
{
    if (findProgram(path).isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        dialogs.inform(savedFileText(path));
}

}  // namespace nippo
