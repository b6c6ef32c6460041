#include "standarddialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace nippo {

namespace {

constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// The file system model's size and date columns written in Japanese forms
// (「4.9 KB」「2 バイト」「2026/12/13 9:05」) instead of the system locale's.
class FileDetailsModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        const bool detail = index.column() == kSizeColumn || index.column() == kDateColumn;
        if (role != Qt::DisplayRole || !files || !detail)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale japanese(QLocale::Japanese, QLocale::Japan);
        if (index.column() == kDateColumn)
            return japanese.toString(files->lastModified(source), QStringLiteral("yyyy/MM/dd H:mm"));
        if (files->isDir(source))
            return QString();
        return japanese.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
    }
};

class FileDialogWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QFileDialog *>(watched);
            if (dialog && !dialog->proxyModel())
                dialog->setProxyModel(new FileDetailsModel(dialog));
        }
        return false;
    }
};

} // namespace

void installJapaneseFileDetails(QApplication &app)
{
    static const QString watcherName = QStringLiteral("JapaneseFileDetails");
    if (app.findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly))
        return;
    auto *watcher = new FileDialogWatcher(&app);
    watcher->setObjectName(watcherName);
    app.installEventFilter(watcher);
}

} // namespace nippo
