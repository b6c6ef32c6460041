#include "standarddialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace nippo {

namespace {

constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
// Wide enough for the name column and a whole 「2026/12/13 16:29」.
constexpr int kLeastDialogWidth = 820;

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
                showDetailsWhole(dialog);
        }
        return false;
    }

private:
    // The Japanese details are longer than the defaults the columns were
    // sized for: the dialog widens, and the size, type and date columns fit
    // what each folder holds once it is read.
    static void showDetailsWhole(QFileDialog *dialog)
    {
        dialog->setProxyModel(new FileDetailsModel(dialog));
        if (dialog->width() < kLeastDialogWidth)
            dialog->resize(kLeastDialogWidth, dialog->height());
        auto *files = dialog->findChild<QFileSystemModel *>();
        auto *details = dialog->findChild<QTreeView *>();
        if (!files || !details)
            return;
        connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
            for (const int column : {kSizeColumn, kTypeColumn, kDateColumn}) {
                const int before = details->header()->sectionSize(column);
                details->resizeColumnToContents(column);
                if (details->header()->sectionSize(column) < before)
                    details->header()->resizeSection(column, before);  // widen only
            }
        });
    }
};

}  // namespace

void installJapaneseFileDetails(QApplication &app)
{
    static const QString watcherName = QStringLiteral("JapaneseFileDetails");
    if (app.findChild<QObject *>(watcherName, Qt::FindDirectChildrenOnly))
        return;
    auto *watcher = new FileDialogWatcher(&app);
    watcher->setObjectName(watcherName);
    app.installEventFilter(watcher);
}

}  // namespace nippo
