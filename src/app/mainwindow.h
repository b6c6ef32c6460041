#pragma once

#include "editing/sitechange.h"

#include "app/messagedialogs.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class QKeyEvent;
class QMenu;

namespace nippo {

class CalendarForm;
class InputDialog;
class ListView;
class Printing;
class SettingsForm;
class SheetCommands;
class RecoveryWriter;
class RecentFiles;
class SheetEditor;
class SheetView;
class Site;
class TotalsModel;

// The main window: the sheet view and the list view over one Site.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Site &site, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Hands over the forms created after the main window.
    void attachForms(InputDialog *input, CalendarForm *calendar, SettingsForm *settings);

    // The data file named on the command line, read when the window first shows.
    void setStartupFile(const QString &path) { m_startupFile = path; }

    SheetCommands &commands() { return *m_commands; }
    RecoveryWriter &recovery() { return *m_recovery; }
    SheetEditor &editor();
    Dialogs &dialogs();
    ListView *listView() const { return m_listView; }

    static QString versionText();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildEditMenu();
    void bindSheetFields();
    void bindSheetButtons();
    void activate();
    void editWorkLine(int k, const QString &typed = {});  // typed: the key that opened it
    int workLineOf(QObject *watched) const;
    void redrawSheet();
    void showSettingsOnSheet();
    void showChange(const SiteChange &change);
    void showCaption();
    void buildHelpMenu();
    void showRecentFiles();
    void rememberOpenFile();
    RecentFiles recentFiles() const;
    void showInstructionDate();
    void showView();

    Site &m_site;
    std::unique_ptr<MessageDialogs> m_dialogs;
    std::unique_ptr<SheetCommands> m_commands;
    std::unique_ptr<RecoveryWriter> m_recovery;
    SheetEditor *m_editor = nullptr;
    SheetView *m_sheetView = nullptr;
    ListView *m_listView = nullptr;
    TotalsModel *m_totalsModel = nullptr;
    Printing *m_printing = nullptr;
    InputDialog *m_input = nullptr;
    CalendarForm *m_calendar = nullptr;
    SettingsForm *m_settings = nullptr;
    bool m_activated = false;
    bool m_closing = false;
    bool m_tearingDown = false;
    QString m_startupFile;
    QMenu *m_recentMenu = nullptr;
    // Whether the site differs from its file takes a look at every sheet:
    // after an edit it is worked out once the user pauses, not on each key.
    QTimer m_captionTimer;
};

}  // namespace nippo
