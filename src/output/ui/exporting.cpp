/*
 * Connects an ExportRun to the main window. The callbacks show and advance the progress bar,
 * switch the editor to the sheet view when the run asks, and ask for the target file with a save
 * dialog. The range and the site name come from the editor, and a file that was saved is opened
 * afterwards.
 */
#include "exporting.h"

#include "common/savedfile.h"
#include "output/exportrun.h"
#include "sheet/recordlayout.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>

namespace nippo {

Exporting::Exporting(Site &site, SheetEditor &editor, Dialogs &dialogs, QProgressBar *progress, QWidget *window)
    : QObject(window), m_site(site), m_editor(editor), m_dialogs(dialogs), m_progress(progress), m_window(window)
{
}

void Exporting::exportRange()
{
    ExportRun::Callbacks callbacks;
    callbacks.progressStarted = [this](int maximum) {
        m_progress->setRange(0, maximum);
        m_progress->setValue(0);
        m_progress->show();
    };
    callbacks.progressed = [this](int position) {
        // Kept within the bar's maximum; events are processed without user input so the bar
        // repaints during the run while clicks and keys wait.
        m_progress->setValue(qMin(position, m_progress->maximum()));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    callbacks.progressEnded = [this] {
        m_progress->setValue(0);
        m_progress->hide();
    };
    callbacks.filled = [this] { m_editor.setView(SheetEditor::View::Sheet); };
    callbacks.chooseFile = [this](const QString &proposedPath, const QString &) {
        QFileDialog dialog(m_window);
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(ExportRun::kQtFileFilter);
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        dialog.selectFile(proposedPath);
        // A cancelled dialog, or one with no file chosen, gives an empty path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    ExportRun run(m_site, m_dialogs, callbacks);
    const ExportRun::Result result = run.run(m_editor.rangeFirst(), m_editor.rangeLast(), m_editor.field(kSiteNameColumn));
    if (result.outcome == ExportRun::Outcome::Saved)
        openSavedFile(result.path, m_dialogs);
}

} // namespace nippo
