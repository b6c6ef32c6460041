/*
 * Runs the workbook export of the view's range on a worker thread while the window thread shows a
 * progress dialog and the window's progress bar. The run talks to the window two ways: progress
 * updates are queued to the progress dialog and never waited for, while questions, the file
 * chooser and the view switch go through onThreadOf, which makes the worker wait for the window
 * thread's answer. exportRange spins a local event loop until the worker finishes, then reports
 * and opens a saved file.
 */
#include "exporting.h"

#include "common/dialogs.h"
#include "output/savedfile.h"
#include "output/exportrun.h"
#include "document/recordlayout.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/site.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QUrl>

#include <memory>

namespace nippo {

namespace {

// Runs `call` on the thread of `context` and waits for its answer.
template<typename Call> auto onThreadOf(QObject *context, Call call)
{
    using Answer = decltype(call());
    // On the context's own thread the call is made directly; a blocking queued call from that
    // thread would wait on itself.
    if (QThread::currentThread() == context->thread())
        return call();
    if constexpr (std::is_void_v<Answer>) {
        QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection);
    } else {
        // The answer is default-constructed and then filled through the return pointer once the
        // window thread has run the call.
        Answer answer{};
        QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection, &answer);
        return answer;
    }
}

// The window's dialogs for a run in another thread: every message is shown
// by the window's thread while the run waits.
class WindowThreadDialogs : public Dialogs
{
public:
    // Holds the window's dialogs by reference, so it must not outlive them; here it lives only for
    // one exportRange call.
    WindowThreadDialogs(Dialogs &dialogs, QObject *context) : m_dialogs(dialogs), m_context(context) {}

    void inform(const QString &text) override
    {
        // Capturing by reference works because the worker waits until the call on the window
        // thread is over.
        onThreadOf(m_context, [&] { m_dialogs.inform(text); });
    }
    void tell(const QString &text) override
    {
        onThreadOf(m_context, [&] { m_dialogs.tell(text); });
    }
    void warn(const QString &text) override
    {
        onThreadOf(m_context, [&] { m_dialogs.warn(text); });
    }
    bool ask(const QString &text) override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.ask(text); });
    }
    DatePick pickDate(const QDate &start) override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.pickDate(start); });
    }
    QString chooseSaveFile(const QString &proposedName, const QString &folder) override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.chooseSaveFile(proposedName, folder); });
    }
    QString chooseOpenFile(const QString &proposedName, const QString &folder) override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.chooseOpenFile(proposedName, folder); });
    }
    QString chooseCsvFile(bool saving, const QString &proposedName, const QString &folder) override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.chooseCsvFile(saving, proposedName, folder); });
    }
    SaveAnswer askSaveChanges() override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.askSaveChanges(); });
    }
    ListChoice chooseFromList(const QString &title, const QString &text, const QStringList &rows,
                              const QStringList &buttons) override
    {
        return onThreadOf(m_context, [&] { return m_dialogs.chooseFromList(title, text, rows, buttons); });
    }

private:
    Dialogs &m_dialogs;
    QObject *m_context;
};

}  // namespace

Exporting::Exporting(Site &site, const SheetEditor &editor, ViewState &viewState, Dialogs &dialogs,
                     QProgressBar *progress, QWidget *window)
    : QObject(window), m_site(site), m_editor(editor), m_viewState(viewState), m_dialogs(dialogs), m_progress(progress),
      m_window(window)
{}

void Exporting::exportRange()
{
    // A range of 0 to 0 shows a busy indicator until progressStarted sets the real maximum.
    QProgressDialog progress(QStringLiteral("エクセル変換中…"), QStringLiteral("キャンセル"), 0, 0, m_window);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(QStringLiteral("エクセル変換"));
    progress.setWindowModality(Qt::WindowModal);
    // Without these the dialog would reset or close when it reaches its maximum, before writing
    // starts; minimum duration 0 shows it at once.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);

    // Progress reaches the window without waiting; the progress dialog is
    // the context, so nothing arrives after it is gone.
    const auto later = [&progress](auto call) { QMetaObject::invokeMethod(&progress, call, Qt::QueuedConnection); };
    ExportRun::Callbacks callbacks;
    callbacks.progressStarted = [this, later, &progress](int maximum) {
        later([this, maximum, &progress] {
            m_progress->setRange(0, maximum);
            m_progress->setValue(0);
            m_progress->show();
            progress.setRange(0, maximum);
            progress.setValue(0);
        });
    };
    callbacks.progressed = [this, later, &progress](int position) {
        later([this, position, &progress] {
            // The position is clamped to the maximum: position 12 with maximum 10 shows 10.
            m_progress->setValue(qMin(position, m_progress->maximum()));
            progress.setValue(qMin(position, progress.maximum()));
        });
    };
    callbacks.progressEnded = [this, later] {
        later([this] {
            m_progress->setValue(0);
            m_progress->hide();
        });
    };
    callbacks.writing = [later, &progress](int done, int total) {
        later([done, total, &progress] {
            progress.setLabelText(QStringLiteral("ファイルに書き込み中…"));
            progress.setRange(0, total);
            progress.setValue(done);
        });
    };
    // Switching the view waits for the window thread, so the run continues only after the sheet
    // view is set.
    callbacks.filled = [this] { onThreadOf(this, [this] { m_viewState.setView(ViewState::View::Sheet); }); };
    // The progress dialog is hidden while the file dialog is open and shown again only if a file
    // was chosen; cancelling returns an empty string. The second argument is not used.
    callbacks.chooseFile = [this, &progress](const QString &proposedPath, const QString &) {
        return onThreadOf(this, [&] {
            progress.hide();
            QFileDialog dialog(m_window);
            dialog.setObjectName(QStringLiteral("SaveDialog1"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilter(ExportRun::kQtFileFilter);
            dialog.setDefaultSuffix(QStringLiteral("xlsx"));
            dialog.selectFile(proposedPath);
            const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
            if (chosen)
                progress.show();
            return chosen ? dialog.selectedFiles().first() : QString();
        });
    };

    // The wrapper's context is this object, which belongs to the window's thread, so every message
    // is shown there.
    WindowThreadDialogs dialogs(m_dialogs, this);
    ExportRun run(m_site, dialogs, callbacks);
    connect(&progress, &QProgressDialog::canceled, this, [&run] { run.cancel(); });
    // The range and site name are read on the window thread before the worker starts.
    const QString first = m_viewState.rangeFirst();
    const QString last = m_viewState.rangeLast();
    const QString siteName = m_editor.field(kSiteNameColumn);
    ExportRun::Result result;
    // The worker writes `result`; it is read only after wait() below.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = run.run(first, last, siteName); }));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    progress.show();
    worker->start();
    // The local loop keeps the window handling events, including the blocking calls the worker
    // sends; without it those calls would never be answered.
    loop.exec();
    // wait() makes sure the thread has fully ended before the unique_ptr deletes it.
    worker->wait();
    // What the run left on its way is shown before the dialog goes.
    QCoreApplication::sendPostedEvents(&progress);
    // The run is destroyed before the progress dialog, as it is declared after it, so the canceled
    // connection is cut first.
    progress.disconnect(this);
    // Only a saved run is reported and opened; a cancelled or failed run shows nothing here.
    if (result.outcome == ExportRun::Outcome::Saved) {
        m_dialogs.tell(savedToText(result.path));
        openSavedFile(result.path, m_dialogs);
    }
}

}  // namespace nippo
