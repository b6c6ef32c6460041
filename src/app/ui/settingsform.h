#pragma once

#include "document/site.h"
#include "editing/masterlisteditor.h"
#include "editing/sitechange.h"
#include "rules/sealmaker.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <utility>

class QCheckBox;
class QSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace nippo {

class Dialogs;
class SheetCommands;
class SheetEditor;
class Site;

// The settings form ("設定フォーム"): worker lists, work contents with
// their instructions, and the basic settings.
class SettingsForm : public QDialog
{
    Q_OBJECT
public:
    SettingsForm(Site &site, SheetCommands &commands, Dialogs &dialogs, QWidget *parent = nullptr);

    MasterListEditor &lists() { return m_lists; }
    SealMaker &sealMaker() { return m_seal; }
    QTableView *grid(MasterListEditor::List list) const { return m_grids.value(int(list)); }

    enum class Page { Workers, Contents, Basic };
    void showPage(Page page);
    // Shows the form modally in one of its modes.
    int openForEditing();  // 基本設定 of the main menu
    int openForPick(MasterListEditor::Mode mode);  // 設定呼出 of the input dialog
    int openSealEditor();  // 印鑑 of the main sheet
    // A data file was opened: its workers are shown.
    void showLoadedWorkers();
    // The filter box above a list: rows that hold `text` in no column are hidden.
    QLineEdit *filterBox(MasterListEditor::List list) const;
    // How フォルダを開く opens the settings folder; false when it could not.
    void setFolderOpener(std::function<bool(const QString &)> opener) { m_openFolder = std::move(opener); }
    QString settingsFolderText() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTabBar();
    QWidget *buildWorkerPage();
    QWidget *buildContentPage();
    QWidget *buildBasicPage();
    void buildSealSection(QWidget *page);
    void redrawSeal();
    void chooseSealSize(const QString &size);
    void confirmSealName(const QString &name);
    // Runs a seal operation on the seal in use as the step `name`.
    void changeSeal(const QString &name, const std::function<void(SealMaker &seal)> &change);
    // A step, its undo or redo changed the settings: show them as they are now.
    void showSettingsChange(const SiteChange &change);
    QTableView *addGrid(QWidget *page, MasterListEditor::List list, const QRect &geometry);
    QLineEdit *addEntry(QWidget *page, const QString &name, const QString &caption, const QRect &geometry,
                        MasterListEditor::Field field);
    void showListMenu(MasterListEditor::List list, const QPoint &globalPos);
    // The grid's own keys: ↑ and ↓ move the marked row over the shown rows,
    // Shift+F10 and the menu key open the row menu. True when handled.
    bool handleGridKey(MasterListEditor::List list, QTableView *view, const QKeyEvent *key);
    void applyFilter(MasterListEditor::List list);
    QWidget *addCsvButtons(QWidget *page, MasterListEditor::List list, const QPoint &at);
    QLineEdit *addFilterBox(QWidget *page, const QRect &geometry);
    void focusPickList();
    void redraw();
    // Marks the rows the editor names in the list's grid.
    void markRows(MasterListEditor::List list);
    void flashSaved();
    void setPickLayout(bool picking);

    Site &m_site;
    SheetCommands &m_commands;
    SheetEditor &m_sheet;
    Dialogs &m_dialogs;
    MasterListEditor m_lists;
    SealSettings m_sealDraft;  // what a seal step works on before it is a step
    SealMaker m_seal;
    QWidget *m_sealGroup = nullptr;
    QWidget *m_settingsGroup = nullptr;
    QWidget *m_sealHeader = nullptr;
    QHash<int, QTableView *> m_grids;
    QHash<int, QLineEdit *> m_entries;
    QWidget *m_tabBar = nullptr;
    QWidget *m_savedBar = nullptr;
    QWidget *m_workerPage = nullptr;
    QWidget *m_contentPage = nullptr;
    QWidget *m_basicPage = nullptr;
    QWidget *m_floorStrip = nullptr;
    QLabel *m_handedContent = nullptr;
    QWidget *m_indicator = nullptr;
    // Tab bar: one button per page.
    QPushButton *m_workersTab = nullptr;
    QPushButton *m_contentsTab = nullptr;
    QPushButton *m_basicTab = nullptr;
    // Worker page: which list is shown, and 選択決定 (保存 when editing).
    QPushButton *m_basicWorkersButton = nullptr;
    QPushButton *m_loadedWorkersButton = nullptr;
    QPushButton *m_workerDecide = nullptr;
    QWidget *m_workerDecidePanel = nullptr;
    QPushButton *m_contentDecide = nullptr;
    QLabel *m_inspectorHint = nullptr;
    // The seal group.
    QLineEdit *m_sealName = nullptr;
    QComboBox *m_sealSize = nullptr;
    QLabel *m_sealPreview = nullptr;
    QLabel *m_sealHalfSize = nullptr;
    QCheckBox *m_sealUse = nullptr;
    QLabel *m_circleSizeValue = nullptr;
    QLabel *m_circleWidthValue = nullptr;
    QLabel *m_spacingValue = nullptr;
    QLabel *m_sealXValue = nullptr;
    QLabel *m_sealYValue = nullptr;
    QLabel *m_sealFontValue = nullptr;
    // Basic settings and the values they edit.
    QList<std::pair<QLineEdit *, const QString *>> m_basicTexts;
    QList<std::pair<QCheckBox *, const bool *>> m_basicFlags;
    QSpinBox *m_backupsKept = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    // Where Enter moves from each entry field.
    QHash<QObject *, QWidget *> m_enterChain;
    QLineEdit *m_workerFilter = nullptr;
    QLineEdit *m_contentFilter = nullptr;
    QLabel *m_slotHint = nullptr;
    QLabel *m_settingsFolder = nullptr;
    std::function<bool(const QString &)> m_openFolder;
};

}  // namespace nippo
