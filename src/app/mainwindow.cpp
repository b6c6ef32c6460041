/*
 * Builds the daily report's main window and ties its widgets to the SheetCommands layer. The
 * constructor creates the commands, the recovery writer and the two views, then the menus and the
 * field and button bindings. attachForms later adds the input dialog, calendar and settings form,
 * and activate runs once on the first show to open the startup file and offer recovery copies.
 * Edits flow from the fields to the SheetEditor or the field commands. Changes come back through
 * CommandCore::changed to showChange, which redraws only the parts the SiteChange names. The event
 * filter handles Enter, the undo keys and text typed on work lines.
 */
#include "mainwindow.h"

#include "document/settingsfiles.h"
#include "editing/recentfiles.h"
#include "editing/recovery.h"

#include "ui/calendarform.h"
#include "ui/totalsmodel.h"
#include "ui/inputdialog.h"
#include "ui/listview.h"
#include "ui/exporting.h"
#include "ui/focuskeeper.h"
#include "ui/tradereportwindow.h"
#include "ui/printing.h"
#include "ui/settingsform.h"
#include "document/fieldschema.h"
#include "editing/carryforward.h"
#include "editing/fileoperations.h"
#include "editing/settingscommands.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/site.h"
#include "ui/sheetview.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

#include <functional>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QProgressBar>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QWindow>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

namespace nippo {

namespace {

// How long the user pauses before the title's unsaved mark is worked out.
constexpr int kCaptionPauseMs = 250;

}  // namespace

namespace {
// The fixed client area. resizeEvent restores it whenever the central widget's size differs.
constexpr QSize kClientSize(1240, 708);

// False when focus goes to another window or to a popup, so only focus moves inside the window
// count as leaving a field.
bool leavesWithinWindow(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// The text a key or the input method typed; empty for keys that type nothing
// and for shortcuts.
QString typedText(const QEvent *event)
{
    // Input method text counts only through its commit string, so text still being composed opens
    // nothing.
    if (event->type() == QEvent::InputMethod)
        return static_cast<const QInputMethodEvent *>(event)->commitString();
    if (event->type() != QEvent::KeyPress)
        return {};
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Keys without printable text, such as arrows and Tab, give empty text, and so do Ctrl
    // combinations, which are shortcuts.
    if (key->text().isEmpty() || !key->text().at(0).isPrint() || key->modifiers() & Qt::ControlModifier)
        return {};
    return key->text();
}

bool isUndoOrRedo(const QKeyEvent *key)
{
    // Ctrl+Y counts as redo as well, because the Redo menu entry uses it as its shortcut.
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}
}  // namespace

QString MainWindow::versionText()
{
    return QStringLiteral("Var  2.01");
}

MainWindow::MainWindow(Site &site, QWidget *parent)
    : QMainWindow(parent), m_site(site), m_dialogs(std::make_unique<MessageDialogs>(this))
{
    setObjectName(QStringLiteral("nitupou"));
    // The commands are created before anything uses m_editor, which points into them.
    m_commands = std::make_unique<SheetCommands>(m_site, *m_dialogs);
    m_editor = &m_commands->editor();
    // The recovery writer follows the commands' changes, using the default recovery folder.
    m_recovery = std::make_unique<RecoveryWriter>(m_site, *m_dialogs, defaultRecoveryFolder());
    m_recovery->follow(*m_commands);

    new FocusKeeper(this);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The fixed client size, together with SetFixedSize on the window's layout, keeps the window
    // at the size of its content.
    client->setFixedSize(kClientSize);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Both views sit at 0,0 in the same client area, and showView shows one of them and hides the
    // other.
    m_sheetView = new SheetView(client);
    m_sheetView->move(0, 0);
    m_listView = new ListView(*m_commands, client);
    m_listView->move(0, 0);

    m_totalsModel = new TotalsModel(*m_commands, this);
    QTableView *totals = m_sheetView->totalsTable();
    totals->setModel(m_totalsModel);

    m_printing = new Printing(m_site, *m_commands, *m_dialogs, this);
    // After printing, the editor redraws the sheet view.
    connect(m_printing, &Printing::printed, m_editor, &SheetEditor::refreshView);
    buildMenus();
    statusBar()->setSizeGripEnabled(false);  // where saves and reminders are told
    // 集計 → 出面集計 with the month on screen; the list view's button with its range.
    auto *trades = new TradeReportWindow(m_site, *m_dialogs, this);
    // The trade report opens for the month of the current work date field.
    connect(menuBar()->addMenu(QStringLiteral("集計(&S)"))->addAction(QStringLiteral("出面集計(&T)...")),
            &QAction::triggered, trades, [this, trades] { trades->openMonth(m_editor->field(kWorkDateColumn)); });
    buildHelpMenu();
    // F10 reaches the menu bar from anywhere in the window, as Alt does.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The menu bar takes focus with its first menu active.
    connect(menuKey, &QShortcut::activated, this, [this] {
        menuBar()->setFocus(Qt::MenuBarFocusReason);
        menuBar()->setActiveAction(menuBar()->actions().value(0));
    });
    // Files opened and saved are offered again under 最近使ったファイル.
    connect(&m_commands->files(), &FileOperations::dataFileOpened, this, &MainWindow::rememberOpenFile);
    // Only a successful save adds the file to the recent list.
    connect(&m_commands->files(), &FileOperations::saveFinished, this, [this](bool ok) {
        if (ok)
            rememberOpenFile();
    });
    connect(m_listView, &ListView::tradeReportRequested, trades, &TradeReportWindow::openRange);
    bindSheetFields();
    bindSheetButtons();
    // Every change of the commands reaches showChange, which decides what to redraw.
    connect(m_commands.get(), &CommandCore::changed, this, &MainWindow::showChange);
    // The timer is single-shot and restarted on each change, so the caption waits for a pause of
    // kCaptionPauseMs. Typing one character every 100 ms puts the update 250 ms after the last
    // keystroke.
    m_captionTimer.setSingleShot(true);
    m_captionTimer.setInterval(kCaptionPauseMs);
    connect(&m_captionTimer, &QTimer::timeout, this, &MainWindow::showCaption);
    // The caption is shown once now, before any change arrives.
    showCaption();
    connect(&m_commands->viewState(), &ViewState::viewChanged, this, &MainWindow::showView);
    connect(&m_commands->files(), &FileOperations::progressChanged, this, [this](int value, int maximum, bool visible) {
        QProgressBar *bar = m_sheetView->progressBar();
        bar->setMaximum(maximum);
        bar->setValue(value);
        bar->setVisible(visible);
        if (visible)
            bar->repaint();
    });
    connect(&m_commands->viewState(), &ViewState::focusCarryForwardRequested, this,
            [this] { m_sheetView->controls().sameAsYesterday->setFocus(); });

    // The starting view and sheet contents are set before the window is shown. activate completes
    // them on the first show.
    showView();
    redrawSheet();
}

MainWindow::~MainWindow()
{
    // The views go before the editor they report to, and report nothing on the way.
    m_tearingDown = true;
    // Taking the central widget and deleting it here removes the views while the commands and
    // editor still exist. The flag makes eventFilter let every event through meanwhile.
    delete takeCentralWidget();
}

Dialogs &MainWindow::dialogs()
{
    return *m_dialogs;
}

SheetEditor &MainWindow::editor()
{
    return *m_editor;
}

void MainWindow::attachForms(InputDialog *input, CalendarForm *calendar, SettingsForm *settings)
{
    m_input = input;
    m_calendar = calendar;
    m_settings = settings;
    m_dialogs->setCalendar(calendar);
    // Without a settings form there is no seal, so the seal image and the seal editor buttons stay
    // unbound.
    if (m_settings) {
        SealMaker *seal = &m_settings->sealMaker();
        const SheetControls &controls = m_sheetView->controls();
        // Shows the half-size seal image. It runs once now and again on every seal update.
        const auto showSeal = [seal, &controls] {
            controls.sealImage->setPixmap(QPixmap::fromImage(seal->halfSize()));
        };
        connect(seal, &SealMaker::sealUpdated, this, showSeal);
        showSeal();
        // A double click copies the full seal preview to the clipboard.
        connect(controls.sealImage, &ClickLabel::doubleClicked, this,
                [seal] { QApplication::clipboard()->setImage(seal->preview()); });
        for (QPushButton *button : {controls.sealEditor, controls.sealEditorStrip})
            connect(button, &QPushButton::clicked, this, [this] { m_settings->openSealEditor(); });
    }
}

// A click on a field of work line k opens the input dialog for it.
void MainWindow::editWorkLine(int k, const QString &typed)
{
    // Does nothing when no input dialog was attached or it is already visible, so a second click
    // or key cannot open it again.
    if (!m_input || m_input->isVisible())
        return;
    // The row number strip is shown around the call to editLine and hidden once that returns.
    m_sheetView->rowNumberStrip()->show();
    m_input->editLine(k, typed);
    m_sheetView->rowNumberStrip()->hide();
}

void MainWindow::buildMenus()
{
    // Every menu and entry has its mnemonic, as office programs do.
    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // addEntry creates an action with a caption, an object name to look it up by, a shortcut and a
    // command, and returns the action.
    const auto addEntry = [this](QMenu *menu, const char *caption, const char *name, const QKeySequence &keys,
                                 const std::function<void()> &run) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    addEntry(file, "新規(&N)", "NewSite", QKeySequence::New, [this] { m_commands->storage().newSite(); });
    addEntry(file, "開く(&O)...", "N3", QKeySequence::Open, [this] { m_commands->storage().openFile(); });
    m_recentMenu = file->addMenu(QStringLiteral("最近使ったファイル(&R)"));
    m_recentMenu->setObjectName(QStringLiteral("RecentFiles"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::showRecentFiles);
    file->addSeparator();
    addEntry(file, "上書き保存(&S)", "Overwrite", QKeySequence::Save,
             [this] { m_commands->storage().overwriteFile(); });
    // Save As takes Ctrl+Shift+S, while the platform's Save keys are the overwrite entry's.
    addEntry(file, "保存(&A)...", "N4", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
             [this] { m_commands->storage().saveFile(); });
    // An empty key sequence gives this entry no shortcut.
    addEntry(file, "バックアップから復元(&B)...", "RestoreBackup", {},
             [this] { m_commands->storage().openDatedBackup(); });
    file->addSeparator();
    addEntry(file, "印刷(&P)...", "PrintAction", QKeySequence::Print, [this] { m_printing->print(); });
    addEntry(file, "印刷プレビュー(&V)", "N6", {}, [this] { m_printing->preview(); });
    file->addSeparator();
    // Exiting goes through close, so closeEvent's unsaved-changes check applies.
    addEntry(file, "終了(&X)", "N5", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    buildEditMenu();

    QMenu *settings = menuBar()->addMenu(QStringLiteral("設定(&O)"));
    QAction *basic = settings->addAction(QStringLiteral("基本設定(&B)..."));
    basic->setObjectName(QStringLiteral("N8"));
    // Basic settings does nothing until a settings form is attached.
    connect(basic, &QAction::triggered, this, [this] {
        if (m_settings)
            m_settings->openForEditing();
    });
}

// 編集: every command that changed sheets can be taken back and redone, also
// while typing in a field, whose typing is then the step taken back.
void MainWindow::buildEditMenu()
{
    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    QAction *undo = edit->addAction(QStringLiteral("元に戻す(&U)"));
    undo->setObjectName(QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    // Undo and redo act on the commands' history, not on the focused field's own text.
    connect(undo, &QAction::triggered, m_commands.get(), &SheetCommands::undo);
    QAction *redo = edit->addAction(QStringLiteral("やり直し(&R)"));
    redo->setObjectName(QStringLiteral("Redo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(redo, &QAction::triggered, m_commands.get(), &SheetCommands::redo);
    // Sets each action's enabled state and appends the step's text to its caption, such as
    // 元に戻す(&U) followed by the undo text. It runs on every history change and once now.
    const auto follow = [this, undo, redo] {
        const QString undoStep = m_commands->undoText();
        const QString redoStep = m_commands->redoText();
        undo->setEnabled(m_commands->canUndo());
        undo->setText(undoStep.isEmpty() ? QStringLiteral("元に戻す(&U)")
                                         : QStringLiteral("元に戻す(&U) %1").arg(undoStep));
        redo->setEnabled(m_commands->canRedo());
        redo->setText(redoStep.isEmpty() ? QStringLiteral("やり直し(&R)")
                                         : QStringLiteral("やり直し(&R) %1").arg(redoStep));
    };
    connect(m_commands.get(), &SheetCommands::historyChanged, this, follow);
    follow();
}

void MainWindow::bindSheetFields()
{
    // These nine columns are the site name, agent, chief engineer, two focus lines and four staff.
    // They are committed on leaving and cleared on a double click.
    const QList<int> writeOnLeave = {kSiteNameColumn,    kSiteAgentColumn,   kChiefEngineerColumn,
                                     kFocusLine1Column,  kFocusLine2Column,  siteStaffColumn(1),
                                     siteStaffColumn(2), siteStaffColumn(3), siteStaffColumn(4)};
    for (auto it = m_sheetView->fields().cbegin(); it != m_sheetView->fields().cend(); ++it) {
        const int column = it.key();
        SheetLineEdit *field = it.value();
        // The window filters every field, so Enter, the undo keys and text typed on work lines
        // reach eventFilter.
        field->installEventFilter(this);
        // Every edit goes to the editor at once. Header, patrol and notes fields also call
        // fieldLeft when they are left.
        connect(field, &QLineEdit::textEdited, this,
                [this, column](const QString &text) { m_editor->setField(column, text); });
        const bool headerField = writeOnLeave.contains(column);
        const SheetField ownField = fieldAt(column).field();
        const bool lineField = ownField == SheetField::Patrol || ownField == SheetField::Notes;
        if (headerField || lineField)
            connect(field, &SheetLineEdit::left, this, [this, column] { m_commands->fields().fieldLeft(column); });
        if (headerField)
            connect(field, &SheetLineEdit::doubleClicked, this, [this, column] { m_editor->clearField(column); });
        // Work lines are entered through the input dialog only: a click or
        // typed text opens it for the line, so that nothing typed is lost.
        if (const int line = SheetView::workLineOfColumn(column)) {
            // Only for work-line columns, where workLineOfColumn is not 0. Read-only keeps typing
            // out of the field, and eventFilter passes the text to the input dialog instead.
            field->setReadOnly(true);
            // The input method's text opens the dialog too (kana typed on the line).
            field->setAttribute(Qt::WA_InputMethodEnabled);
            connect(field, &SheetLineEdit::clicked, this, [this, line] { editWorkLine(line); });
        }
    }

    QComboBox *weather = m_sheetView->weatherBox();
    // The box is filtered for its focus-out, and its line edit for keys.
    weather->installEventFilter(this);
    weather->lineEdit()->installEventFilter(this);
    // A chosen item and typed text go to separate field commands.
    connect(weather, &QComboBox::activated, this,
            [this, weather](int index) { m_commands->fields().weatherChosen(weather->itemText(index)); });
    connect(weather->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_commands->fields().weatherEdited(text); });
    // The sheet keeps what the box shows, also what it completes.
    onShownText(weather, this, [this](const QString &text) { m_editor->setField(kWeatherColumn, text); });

    const SheetControls &c = m_sheetView->controls();
    for (ClickLabel *label : {c.instructionCaption, c.instructionEra})
        connect(label, &ClickLabel::clicked, this, [this] { m_commands->fields().pickInstructionDate(); });
    for (ClickLabel *label : {c.workCaption, c.workEra})
        connect(label, &ClickLabel::clicked, this, [this] { m_commands->fields().pickWorkDate(); });
    // Double clicks on these captions fill their fields with the usual text.
    const std::pair<ClickLabel *, int> captionFields[] = {{c.siteAgentCaption, kSiteAgentColumn},
                                                          {c.focusCaption, kFocusLine1Column},
                                                          {c.focusSubCaption, kFocusLine1Column},
                                                          {c.siteNameCaption, kSiteNameColumn}};
    // Each caption's double click sends its column to fillFromCaption. Both focus captions fill
    // the first focus line.
    for (const auto &[caption, column] : captionFields)
        connect(caption, &ClickLabel::doubleClicked, m_editor, [this, column] { m_editor->fillFromCaption(column); });
    // A double click on the chief engineer or staff caption copies the staff, as the staff button
    // does.
    for (ClickLabel *label : {c.chiefEngineerCaption, c.staffCaption})
        connect(label, &ClickLabel::doubleClicked, this, [this] { m_commands->carryForward().copyStaff(); });
}

void MainWindow::bindSheetButtons()
{
    const SheetControls &c = m_sheetView->controls();
    SheetCommands &commands = *m_commands;
    CarryForwardCommands &carry = commands.carryForward();
    Navigator &navigator = commands.navigator();
    // Pairs each button with its command. The lambdas hold references into m_commands, which is
    // destroyed together with the window that owns the buttons.
    const std::pair<QPushButton *, std::function<void()>> commandButtons[] = {
        {c.deleteSheet, [&commands] { commands.sheetList().deleteSheet(); }},
        {c.previous, [&navigator] { navigator.previousSheet(); }},
        {c.next, [&navigator] { navigator.nextSheet(); }},
        {c.listView, [&navigator] { navigator.showListView(); }},
        {c.sameAsYesterday, [&carry] { carry.copyPreviousSheet(); }},
        {c.tradesOnly, [&carry] { carry.copyTradesOnly(); }},
        {c.staffFromYesterday, [&carry] { carry.copyStaff(); }},
        {c.copyPatrol, [&carry] { carry.copyPatrolLines(); }},
        {c.copyNotes, [&carry] { carry.copyNotesLines(); }},
        {c.pastePatrol, [&carry] { carry.pastePatrolLines(); }},
        {c.pasteNotes, [&carry] { carry.pasteNotesLines(); }},
    };
    for (const auto &[button, command] : commandButtons)
        connect(button, &QPushButton::clicked, this, command);
    connect(c.print, &QPushButton::clicked, m_printing, &Printing::print);
    connect(m_listView, &ListView::printRequested, m_printing, &Printing::print);
    connect(m_listView, &ListView::previewRequested, m_printing, &Printing::preview);
    // Exporting is a child of the window and reports its progress in the list view's export bar.
    auto *exporting =
        new Exporting(m_site, *m_editor, m_commands->viewState(), *m_dialogs, m_listView->exportProgress(), this);
    connect(m_listView, &ListView::exportRequested, exporting, &Exporting::exportRange);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // During destruction every event passes through unhandled.
    if (m_tearingDown)
        return false;
    QComboBox *weather = m_sheetView->weatherBox();
    // A line edit that accepts the override runs its own undo. Ignoring the event and filtering it
    // out keeps it from the field and lets the window's shortcut fire.
    if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<QKeyEvent *>(event))) {
        // The window's 元に戻す / やり直し, not the field's own: the typing
        // becomes a step of the sheets' history and is taken back as one.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter moves focus along the sheet's Enter chain. Where the chain gives no next widget,
        // the key goes on as usual.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto *widget = qobject_cast<QWidget *>(watched)) {
                if (QWidget *next = m_sheetView->nextInEnterChain(widget)) {
                    next->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
    }
    if (const QString typed = typedText(event); !typed.isEmpty()) {
        // Keys for the input dialog that reach the window before the dialog
        // has the keyboard (the window is blocked by then) go on to it, in order.
        const bool dialogOpen = m_input && m_input->isVisible();
        // The window handle is filtered from the first show. Text arriving there while the dialog
        // is open is queued to the dialog in order.
        if (dialogOpen && watched == windowHandle()) {
            m_input->typeAhead(typed);
            return true;
        }
        // Text typed on a read-only work-line field opens the dialog for that line with the text,
        // or is added to the dialog when it is already open.
        if (const int line = workLineOf(watched)) {
            if (dialogOpen)
                m_input->typeAhead(typed);
            else
                editWorkLine(line, typed);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == weather) {
        // The box holds the focus for its line edit and passes the focus-out
        // on to it: one leave, handled once.
        const auto *focus = static_cast<QFocusEvent *>(event);
        QWidget *now = QApplication::focusWidget();
        // Focus moving between the box and its own line edit stays inside the box and does not
        // count as leaving.
        const bool stillInBox = now == weather || now == weather->lineEdit();
        if (leavesWithinWindow(focus) && !stillInBox)
            m_commands->fields().weatherLeft();
    } else if (event->type() == QEvent::FocusOut && watched == m_sheetView->totalsTable()) {
        QTableView *totals = m_sheetView->totalsTable();
        // Leaving the totals table moves its current index to row 0 of column kTotalsColumns,
        // which activate hides, so no visible cell stays current.
        totals->setCurrentIndex(m_totalsModel->index(0, kTotalsColumns));
    }
    // Events not handled above go on to the base class filter.
    return QMainWindow::eventFilter(watched, event);
}

// The work line whose field `watched` is, or 0.
int MainWindow::workLineOf(QObject *watched) const
{
    // Searches the column-to-field map linearly for the watched widget.
    for (auto it = m_sheetView->fields().cbegin(); it != m_sheetView->fields().cend(); ++it) {
        if (it.value() == watched)
            return SheetView::workLineOfColumn(it.key());
    }
    return 0;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only on the first show does the window handle get its filter and activate run.
    if (!m_activated) {
        m_activated = true;
        windowHandle()->installEventFilter(this);
        activate();
    }
}

RecentFiles MainWindow::recentFiles() const
{
    // The recent list is kept in the options file of the site's settings folder.
    return RecentFiles(SettingsFiles::folderOf(m_site) + SettingsFiles::optionsFileName());
}

void MainWindow::rememberOpenFile()
{
    // A site with no file name has never been saved and is not remembered. The data file name from
    // saveNamesFor is stored.
    if (!m_site.fileName.isEmpty())
        recentFiles().add(saveNamesFor(m_site.fileName).dataFile);
}

// The list as it stands when the menu opens; a file no longer there goes
// from it with a note when chosen.
void MainWindow::showRecentFiles()
{
    // The menu is rebuilt each time it opens, so paths added since the last opening appear.
    m_recentMenu->clear();
    const QStringList paths = recentFiles().paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction *entry =
            m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        // Whether the file exists is checked when the entry is chosen, not when it is listed.
        connect(entry, &QAction::triggered, this, [this, path] {
            if (!QFileInfo(path).isFile()) {
                recentFiles().remove(path);
                m_dialogs->inform(QStringLiteral("%1 が見つからないため、最近使ったファイルから外しました。")
                                      .arg(QDir::toNativeSeparators(path)));
                return;
            }
            m_commands->storage().openNamedFile(path);
        });
    }
    // An empty list shows one disabled （なし） entry.
    if (paths.isEmpty())
        m_recentMenu->addAction(QStringLiteral("（なし）"))->setEnabled(false);
}

// ヘルプ → バージョン情報: the version, where the data file and the settings
// are, and the libraries the program is built on.
void MainWindow::buildHelpMenu()
{
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    QAction *about = help->addAction(QStringLiteral("バージョン情報(&A)..."));
    about->setObjectName(QStringLiteral("About"));
    connect(about, &QAction::triggered, this, [this] {
        // A site not yet saved shows a placeholder text instead of a data file path.
        const QString folder = SettingsFiles::folderOf(m_site);
        const QString dataFile = m_site.fileName.isEmpty()
            ? QStringLiteral("（まだ保存されていません）")
            : QDir::toNativeSeparators(QFileInfo(saveNamesFor(m_site.fileName).dataFile).absoluteFilePath());
        QMessageBox box(QMessageBox::Information, QStringLiteral("バージョン情報"),
                        QStringLiteral("newすいすい工事日報 %1\n\nデータファイル: %2\n設定フォルダ: %3\n\n"
                                       "使用しているライブラリ: Qt %4（LGPL 3）、libxlsxwriter（BSD 2 条項）、"
                                       "zlib（zlib ライセンス）、CUPS（Apache 2.0）")
                            .arg(versionText().simplified(), dataFile,
                                 QDir::toNativeSeparators(QDir::cleanPath(folder)), QString::fromLatin1(qVersion())),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("AboutBox"));
        QPushButton *openFolder = box.addButton(QStringLiteral("設定フォルダを開く"), QMessageBox::ActionRole);
        box.addButton(QStringLiteral("閉じる"), QMessageBox::RejectRole);
        box.exec();
        // The folder is opened only when its button closed the box, and a failure to open it is
        // warned about.
        if (box.clickedButton() == openFolder && !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            m_dialogs->warn(QStringLiteral("フォルダを開けませんでした: %1").arg(QDir::toNativeSeparators(folder)));
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_closing lets a second close pass without asking again. A declined or cancelled
    // confirmation keeps the window open.
    if (!m_closing && !m_commands->storage().confirmUnsavedChanges()) {
        event->ignore();
        return;
    }
    // Closed as the user wanted: nothing is left to recover.
    m_recovery->discard();
    m_closing = true;
    QMainWindow::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // setFixedSize runs only when the size actually differs.
    if (centralWidget()->size() != kClientSize)
        centralWidget()->setFixedSize(kClientSize);
}

// The first activation, once every form exists.
void MainWindow::activate()
{
    QTableView *totals = m_sheetView->totalsTable();
    // The hidden last totals column serves as the resting place for the table's current index.
    totals->setColumnHidden(kTotalsColumns, true);
    totals->installEventFilter(this);
    m_commands->navigator().showSheetView();
    // A file named on the command line is opened first, and the recovery offer follows it.
    if (!m_startupFile.isEmpty())
        m_commands->storage().openFileFromCommandLine(m_startupFile);
    // Work a crash left unsaved is offered before anything else is done.
    m_commands->storage().offerRecoveryCopies(defaultRecoveryFolder());
    // If the site is already modified at this point, the recovery writer is told at once instead
    // of waiting for the next change.
    if (m_site.isModified())
        m_recovery->siteChanged();
    if (m_settings)
        m_settings->lists().setField(MasterListEditor::Field::WorkerNo, QStringLiteral("1"));
    // The last sheet becomes current: with 120 sheets, No. 120 is shown.
    m_editor->setCurrentNo(QString::number(m_site.records.sheetCount()));
    m_editor->refreshView();
    showCaption();
    totals->setCurrentIndex(m_totalsModel->index(0, kTotalsColumns));
    totals->scrollToTop();
    m_sheetView->controls().sameAsYesterday->setFocus();
}

void MainWindow::showView()
{
    // Only one of the two views is visible at a time.
    const bool list = m_commands->viewState().view() == ViewState::View::List;
    m_listView->setVisible(list);
    m_sheetView->setVisible(!list);
}

void MainWindow::showInstructionDate()
{
    QLabel *era = m_sheetView->controls().instructionEra;
    const bool undated = m_editor->currentSheetIsUndated();
    // An undated sheet shows the undated text in red, with a tooltip asking for the instruction
    // date. A dated sheet clears both the colour and the tooltip.
    era->setText(undated ? RecordList::undatedText() : m_editor->dateLabels().instructionEra);
    era->setStyleSheet(undated ? QStringLiteral("color: red;") : QString());
    era->setToolTip(undated ? QStringLiteral("指示日を選んでください。") : QString());
}

// Each part of the window follows only what changed of what it shows.
void MainWindow::showChange(const SiteChange &change)
{
    // CurrentSheet redraws the fields, and Titles or Seal update the settings shown on the sheet.
    // List view, sheets, print options or seal changes redraw the list view.
    if (change.has(SiteChange::CurrentSheet))
        redrawSheet();
    if (change.has(SiteChange::Titles) || change.has(SiteChange::Seal))
        showSettingsOnSheet();
    if (change.has(SiteChange::ListView) || change.has(SiteChange::Sheets) || change.has(SiteChange::PrintOptions)
        || change.has(SiteChange::Seal))
        m_listView->redraw();
    // Whatever the file carries may now differ from it: the title's mark
    // follows at once after a save or an open, after a pause otherwise.
    if (change.has(SiteChange::FileState)) {
        m_captionTimer.stop();
        showCaption();
    } else if (change.parts & ~unsigned(SiteChange::CurrentSheet | SiteChange::ListView)) {
        m_captionTimer.start();
    }
}

void MainWindow::redrawSheet()
{
    // setText runs only where the text differs, so unchanged fields keep their cursor and
    // selection.
    for (auto it = m_sheetView->fields().cbegin(); it != m_sheetView->fields().cend(); ++it) {
        const QString &text = m_editor->field(it.key());
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
    m_sheetView->numberField()->setText(m_editor->currentNo());
    QComboBox *weather = m_sheetView->weatherBox();
    // The weather box's edit text is likewise set only when it differs.
    if (weather->currentText() != m_editor->field(kWeatherColumn))
        weather->setEditText(m_editor->field(kWeatherColumn));
    showInstructionDate();
    const SheetControls &c = m_sheetView->controls();
    const SheetDateLabels &dates = m_editor->dateLabels();
    c.workEra->setText(dates.workEra);
    c.instructionWeekday->setText(dates.instructionWeekday);
    c.workWeekday->setText(dates.workWeekday);
}

// What the sheet shows of the settings: the titles and the seal in use.
void MainWindow::showSettingsOnSheet()
{
    const SheetControls &c = m_sheetView->controls();
    const bool sealInUse = m_site.basic.useSealImage;
    // With the seal in use, the agent field is hidden and the seal image and editor button are
    // shown. Otherwise the strip button is shown in their place.
    m_sheetView->fieldForColumn(kSiteAgentColumn)->setVisible(!sealInUse);
    c.sealImage->setVisible(sealInUse);
    c.sealEditor->setVisible(sealInUse);
    c.sealEditorStrip->setVisible(!sealInUse);
    c.title->setText(m_site.basic.title);
    c.subtitle->setText(m_site.basic.subtitle);
}

// The site and its file once it has one, and "*" while the site differs
// from what its file holds (the window's modified flag shows it at "[*]").
void MainWindow::showCaption()
{
    const QString caption = m_commands->files().windowCaption();
    // When the file operations give no caption, the program name and version form the title.
    QString title = caption.isEmpty() ? QStringLiteral("newすいすい工事日報  / ") + versionText() : caption;
    if (!caption.isEmpty() && !m_site.fileName.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(saveNamesFor(m_site.fileName).dataFile).fileName();
    // Qt puts the modified mark where [*] stands, and setWindowModified shows or hides it.
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(m_site.isModified());
}

}  // namespace nippo
