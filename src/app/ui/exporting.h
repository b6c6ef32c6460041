#pragma once

#include <QObject>

class QProgressBar;
class QWidget;

namespace nippo {

class Dialogs;
class SheetEditor;
class ViewState;
class Site;

// The window's エクセル変換: the list view's range as a workbook, saved where
// the user chooses and opened with the desktop's application. The workbook
// is built and written in a thread of its own, so the window stays alive,
// with a progress dialog whose キャンセル stops the run and leaves no file.
class Exporting : public QObject
{
    Q_OBJECT
public:
    Exporting(Site &site, const SheetEditor &editor, ViewState &viewState, Dialogs &dialogs, QProgressBar *progress,
              QWidget *window);

    void exportRange();

private:
    Site &m_site;
    const SheetEditor &m_editor;
    ViewState &m_viewState;
    Dialogs &m_dialogs;
    QProgressBar *m_progress;
    QWidget *m_window;
};

}  // namespace nippo
