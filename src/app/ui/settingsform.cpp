/*
 * A fixed-size settings dialog with three pages (workers, contents with instructions, basic
 * settings with the seal) switched by a tab bar. The master lists live in MasterListEditor
 * m_lists: the form forwards grid mouse and key events and typed fields to it, and redraws
 * whenever it signals changed. Basic texts, flags and seal changes go through SettingsCommands.
 * Site changes return through showSettingsChange. Seal edits are made by SealMaker m_seal on the
 * copy m_sealDraft and are then handed to setSeal. openForEditing, openForPick and openSealEditor
 * each reshape the layout before exec and restore it afterwards. redraw writes only the widgets
 * whose values differ from the model.
 */
#include "settingsform.h"

#include "common/dialogs.h"
#include "editing/fileoperations.h"
#include "editing/settingscommands.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/fieldschema.h"
#include "document/settingsfiles.h"
#include "document/site.h"
#include "ui/fontchooser.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFocusEvent>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>

namespace nippo {

namespace {

using List = MasterListEditor::List;
using Field = MasterListEditor::Field;
using Mode = MasterListEditor::Mode;

// Shared by buildTabBar and setPickLayout, which puts this colour back when a pick ends.
const QColor kTabBarGreen(0, 128, 64);

// Header colours: green for the loaded-data list, light blue for the others.
QString headerStyle(List list)
{
    const QString colour =
        list == List::LoadedWorkers ? QStringLiteral("rgb(0, 128, 64)") : QStringLiteral("rgb(140, 140, 220)");
    return QStringLiteral("QHeaderView::section { background-color: %1; color: white; border: 1px solid gray; }")
        .arg(colour);
}

// Cells on one line, vertically centred: every column of the worker lists
// and the content list's No. centred, the rest left-aligned.
class ListCellDelegate : public QStyledItemDelegate
{
public:
    ListCellDelegate(List list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool workers = m_list == List::BasicWorkers || m_list == List::LoadedWorkers;
        // For example, in the content list column 0 (No.) is centred and column 1 is left-aligned,
        // while in both worker lists every column is centred whatever the index.
        const bool centred = workers || (m_list == List::Content && index.column() == 0);
        // AlignVCenter is always added, so the single line sits in the middle of the fixed
        // 20-pixel rows that addGrid sets.
        option->displayAlignment = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    }

private:
    List m_list;
};

}  // namespace

// m_seal is built on m_sealDraft, so m_sealDraft must be initialised first. m_openFolder returns
// whether the desktop could open the folder; the open-folder button warns when it returns false.
SettingsForm::SettingsForm(Site &site, SheetCommands &commands, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_site(site), m_commands(commands), m_sheet(commands.editor()), m_dialogs(dialogs),
      m_lists(site, commands, dialogs), m_sealDraft(site.seal), m_seal(m_sealDraft),
      m_openFolder([](const QString &folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); })
{
    setObjectName(QStringLiteral("set1"));
    setWindowTitle(QStringLiteral("設定フォーム"));
    setFixedSize(720, 560);
    setFont(formFont(13));

    m_tabBar = buildTabBar();
    m_workerPage = buildWorkerPage();
    m_contentPage = buildContentPage();
    m_basicPage = buildBasicPage();
    // Every page starts below the 40-pixel tab bar and the 4-pixel saved bar at y 40, and fills
    // the rest of the 560-pixel dialog (46 + 514 = 560).
    for (QWidget *page : {m_workerPage, m_contentPage, m_basicPage})
        page->setGeometry(0, 46, 720, 514);

    // redraw compares before it writes, so it is called on every list change rather than for parts
    // of the form.
    connect(&m_lists, &MasterListEditor::changed, this, &SettingsForm::redraw);
    // Changes made through the commands, from this form or elsewhere, arrive here with flags
    // saying which part of the site changed.
    connect(&m_commands, &CommandCore::changed, this, &SettingsForm::showSettingsChange);
    connect(&m_lists, &MasterListEditor::closeRequested, this, &QDialog::accept);
    connect(&m_commands.files(), &FileOperations::settingsSaved, this, &SettingsForm::flashSaved);
    connect(&m_commands.files(), &FileOperations::dataFileOpened, this, &SettingsForm::showLoadedWorkers);

    // Creation: the settings files, then the entry fields from the first rows.
    m_commands.files().loadSettings();
    // create fills the entry fields from the first rows, so it must run after loadSettings. redraw
    // then fills the widgets, and m_seal.update renders the seal from the draft.
    m_lists.create();
    showPage(Page::Workers);
    redraw();
    m_seal.update();
}

QWidget *SettingsForm::buildTabBar()
{
    // The bar keeps the three tabs. The close button, the seal header and the saved bar are
    // children of the dialog, so they stay when openSealEditor hides the bar.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel7"));
    bar->setGeometry(0, 0, 720, 40);
    paintBackground(bar, kTabBarGreen);
    m_workersTab = makeButton(bar, QStringLiteral("Button1"), QStringLiteral("作業員情報"), QRect(10, 6, 140, 28));
    connect(m_workersTab, &QPushButton::clicked, this, [this] { showPage(Page::Workers); });
    m_contentsTab = makeButton(bar, QStringLiteral("Button2"), QStringLiteral("作業内容情報 / 安全衛生指示事項情報"),
                               QRect(156, 6, 290, 28));
    connect(m_contentsTab, &QPushButton::clicked, this, [this] { showPage(Page::Contents); });
    m_basicTab = makeButton(bar, QStringLiteral("Button21"), QStringLiteral("基本情報"), QRect(452, 6, 110, 28));
    // Switching to the basic page also re-renders the seal, so its preview matches the current
    // settings.
    connect(m_basicTab, &QPushButton::clicked, this, [this] {
        showPage(Page::Basic);
        m_seal.update();
    });
    // In seal mode the raised red header, which has its own close button in the same place, covers
    // this one.
    connect(makeButton(this, QStringLiteral("Button4"), QStringLiteral("閉じる"), QRect(620, 6, 90, 28)),
            &QPushButton::clicked, this, &QDialog::reject);
    m_sealHeader = new QWidget(this);
    m_sealHeader->setObjectName(QStringLiteral("Panel12"));
    m_sealHeader->setGeometry(0, 0, 720, 40);
    paintBackground(m_sealHeader, QColor(160, 0, 0));
    QLabel *sealTitle =
        makeLabel(m_sealHeader, QStringLiteral("Label20"), QStringLiteral("印鑑画像の変更設定"), QRect(16, 6, 300, 28));
    QPalette white = sealTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    sealTitle->setPalette(white);
    connect(makeButton(m_sealHeader, QStringLiteral("Button28"), QStringLiteral("閉じる"), QRect(620, 6, 90, 28)),
            &QPushButton::clicked, this, [this] {
                // The seal header's close button closes the dialog only when saving the basic
                // settings succeeds; a failed save leaves the dialog open.
                if (m_lists.saveBasicSettings())
                    accept();
            });
    m_sealHeader->hide();
    m_savedBar = new QWidget(this);
    m_savedBar->setObjectName(QStringLiteral("Panel8"));
    m_savedBar->setGeometry(0, 40, 720, 4);
    paintBackground(m_savedBar, Qt::red);
    m_savedBar->hide();
    return bar;
}

QTableView *SettingsForm::addGrid(QWidget *page, List list, const QRect &geometry)
{
    // Indexed by int(list), so the List values must run from 0 to 3 in the order of these names.
    static const char *const names[] = {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"};
    auto *grid = new QTableView(page);
    grid->setObjectName(QString::fromLatin1(names[int(list)]));
    grid->setTabKeyNavigation(false);  // Tab leaves the grid; the arrows move in it
    grid->setGeometry(geometry);
    grid->setModel(m_lists.model(list));
    grid->setWordWrap(false);
    grid->setItemDelegate(new ListCellDelegate(list, grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The marked rows are the editor's, never the view's own: what is marked
    // is what the next menu item, copy or 選択決定 uses.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With NoSelection the view's own clicks never mark rows. markRows writes the editor's marked
    // rows straight into the selection model, and SelectRows keeps whole rows highlighted.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setSectionsClickable(false);
    // Only the instruction list stretches its last column to the grid's width.
    grid->horizontalHeader()->setStretchLastSection(list == List::Instruction);
    grid->horizontalHeader()->setStyleSheet(headerStyle(list));
    // These three filters route cell and header clicks and the grid's own key presses to
    // eventFilter, which passes them to m_lists.
    grid->viewport()->installEventFilter(this);
    grid->horizontalHeader()->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    // Keyed by int(list). grid() reads this map, and eventFilter walks it to find which list an
    // event belongs to.
    m_grids.insert(int(list), grid);
    return grid;
}

QLineEdit *SettingsForm::addEntry(QWidget *page, const QString &name, const QString &caption, const QRect &geometry,
                                  Field field)
{
    // The caption sits 18 pixels above its edit, the same layout buildBasicPage uses for its text
    // settings.
    makeLabel(page, name + QStringLiteral("Caption"), caption, QRect(geometry.x(), geometry.y() - 18, 200, 18));
    auto *edit = new SheetLineEdit(page);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    edit->installEventFilter(this);
    m_entries.insert(int(field), edit);
    // textEdited fires only for user typing, not for the setText calls in redraw, so syncing a
    // field never writes it back to m_lists.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_lists.setField(field, text); });
    // A double click empties both the edit and the list field at once.
    connect(edit, &SheetLineEdit::doubleClicked, this, [this, edit, field] {
        edit->clear();
        m_lists.setField(field, QString());
    });
    return edit;
}

QWidget *SettingsForm::buildWorkerPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Panel5"));
    m_basicWorkersButton =
        makeButton(page, QStringLiteral("Button17"), QStringLiteral("基本DATA"), QRect(10, 6, 100, 26));
    connect(m_basicWorkersButton, &QPushButton::clicked, &m_lists, &MasterListEditor::showBasicWorkers);
    m_loadedWorkersButton =
        makeButton(page, QStringLiteral("Button18"), QStringLiteral("読込DATA"), QRect(116, 6, 100, 26));
    // Hidden until a data file is opened. showLoadedWorkers then shows this button and the
    // indicator strip, and redraw moves the strip under whichever worker button is in use.
    m_loadedWorkersButton->hide();
    connect(m_loadedWorkersButton, &QPushButton::clicked, &m_lists, &MasterListEditor::showLoadedWorkers);
    m_indicator = new QWidget(page);
    m_indicator->setObjectName(QStringLiteral("Panel24"));
    m_indicator->setGeometry(10, 32, 100, 4);
    paintBackground(m_indicator, Qt::darkGreen);
    m_indicator->hide();

    m_workerFilter = addFilterBox(page, QRect(10, 40, 300, 24));
    // No. fits three digits: the lists hold up to 500 workers.
    const int widths[] = {40, 74, 70, 70, 0};
    for (List list : {List::BasicWorkers, List::LoadedWorkers}) {
        // Both worker grids share one rectangle. redraw shows one and hides the other, according
        // to loadedWorkersShown.
        QTableView *grid = addGrid(page, list, QRect(10, 68, 300, 432));
        for (int c = 0; c < kWorkerListColumns; ++c)
            grid->setColumnWidth(c, widths[c]);
        grid->setColumnHidden(4, true);
    }
    m_grids.value(int(List::LoadedWorkers))->hide();

    auto *group = new QGroupBox(QStringLiteral("入力欄"), page);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(325, 36, 385, 124);
    QLineEdit *no =
        addEntry(group, QStringLiteral("Edit186"), QStringLiteral("No."), QRect(10, 44, 50, 24), Field::WorkerNo);
    // The No. field only shows the number from the list; it takes no typing.
    no->setReadOnly(true);
    QLineEdit *trade =
        addEntry(group, QStringLiteral("Edit187"), captionOf(SheetField::Trade), QRect(66, 44, 110, 24), Field::Trade);
    QLineEdit *responsible = addEntry(group, QStringLiteral("Edit188"), captionOf(SheetField::Responsible),
                                      QRect(182, 44, 90, 24), Field::Responsible);
    QLineEdit *confirmer =
        addEntry(group, QStringLiteral("Edit189"), QStringLiteral("確認者"), QRect(278, 44, 90, 24), Field::Confirmer);
    // Enter walks the worker fields round.
    m_enterChain.insert(no, trade);
    m_enterChain.insert(trade, responsible);
    m_enterChain.insert(responsible, confirmer);
    m_enterChain.insert(confirmer, trade);
    makeLabel(group, QStringLiteral("Label2"), QStringLiteral("※苗字"), QRect(182, 72, 90, 18));
    connect(makeButton(group, QStringLiteral("Button20"), QStringLiteral("HELP"), QRect(10, 86, 60, 26)),
            &QPushButton::clicked, this, [this] { m_dialogs.inform(MasterListEditor::helpText()); });

    // openForEditing moves this panel and its button 45 pixels down (to 210 and 215) and puts them
    // back at 165 and 170 after exec.
    m_workerDecidePanel = new QWidget(page);
    m_workerDecidePanel->setObjectName(QStringLiteral("Panel19"));
    m_workerDecidePanel->setGeometry(325, 165, 385, 44);
    m_workerDecide = makeButton(page, QStringLiteral("Button23"), QStringLiteral("選択決定"), QRect(335, 170, 140, 34));
    connect(m_workerDecide, &QPushButton::clicked, &m_lists, &MasterListEditor::decideWorker);
    addCsvButtons(page, List::BasicWorkers, QPoint(325, 466));
    return page;
}

QWidget *SettingsForm::buildContentPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Panel9"));
    m_contentFilter = addFilterBox(page, QRect(10, 6, 300, 24));
    // The content grid is 412 pixels high here. showEvent sets it to 452 when not picking content,
    // because the floor strip below it is hidden then.
    QTableView *contents = addGrid(page, List::Content, QRect(10, 34, 300, 412));
    contents->setColumnWidth(0, 40);
    contents->setColumnWidth(1, 240);
    // Only No. and the content text are shown; the other columns stay in the model.
    for (int c = 2; c < kContentListColumns; ++c)
        contents->setColumnHidden(c, true);
    makeLabel(page, QStringLiteral("Label6"), QStringLiteral("↑ ［ダブルClickで選択決定］［右Clickでメニュー表示］"),
              QRect(10, 490, 320, 20));
    m_floorStrip = new QWidget(page);
    m_floorStrip->setObjectName(QStringLiteral("Panel11"));
    m_floorStrip->setGeometry(10, 450, 300, 36);
    static const char *const floors[] = {"１階", "２階", "３階", "４階", "５階", "６階", "７階"};
    // Each button i gets the name Button(6 + i) and the x position 42·i, and passes floor i + 1.
    // For example, i = 2 gives Button8 at x 84 and calls floorPrefix(3).
    for (int i = 0; i < 7; ++i) {
        QPushButton *floor = makeButton(m_floorStrip, QStringLiteral("Button%1").arg(6 + i),
                                        QString::fromUtf8(floors[i]), QRect(42 * i, 4, 40, 28));
        connect(floor, &QPushButton::clicked, this, [this, i] { m_lists.floorPrefix(i + 1); });
    }

    addEntry(page, QStringLiteral("Edit1"), QStringLiteral("No."), QRect(320, 24, 50, 24), Field::ContentNo);
    addEntry(page, QStringLiteral("Edit2"), captionOf(SheetField::Content1), QRect(376, 24, 334, 24), Field::Content);
    // Shows the HandedContent field in a framed label. openForEditing hides it for the editing
    // session.
    m_handedContent = makeLabel(page, QStringLiteral("Label5"), {}, QRect(320, 52, 390, 22));
    m_handedContent->setFrameShape(QFrame::Panel);
    QTableView *instructions = addGrid(page, List::Instruction, QRect(320, 78, 390, 300));
    instructions->setColumnWidth(0, 250);
    addEntry(page, QStringLiteral("Edit3"), QStringLiteral("安全衛生指示事項情報"), QRect(320, 402, 390, 24),
             Field::Instruction);
    // Where the typed instruction goes: the marked slot, or the next free one.
    m_slotHint = makeLabel(page, QStringLiteral("SlotHint"), {}, QRect(470, 384, 240, 18));
    m_slotHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_contentDecide = makeButton(page, QStringLiteral("Button3"), QStringLiteral("選択決定"), QRect(320, 434, 140, 34));
    connect(m_contentDecide, &QPushButton::clicked, &m_lists, &MasterListEditor::decideContent);
    addCsvButtons(page, List::Content, QPoint(470, 438));
    return page;
}

QWidget *SettingsForm::buildBasicPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Panel10"));
    // The value pointers below point into m_site.basic. redraw reads them to refresh the edits and
    // check boxes, so they stay valid only as long as the site does.
    const BasicSettings &basic = m_site.basic;
    using BasicText = SettingsCommands::BasicText;
    using BasicFlag = SettingsCommands::BasicFlag;
    auto *settingsGroup = new QGroupBox(QStringLiteral("設定関係"), page);
    settingsGroup->setObjectName(QStringLiteral("GroupBox2"));
    settingsGroup->setGeometry(10, 222, 420, 180);
    m_settingsGroup = settingsGroup;
    // Titles and options stand in the group "設定関係", the rest on the page.
    struct TextSetting {
        const char *name;
        BasicText field;
        const QString *value;
        QRect geometry;
        bool grouped;
        int enterTo;  // the text setting Enter moves to, -1 for the seal name
    };
    // The order matters: enterTo indexes this same array, and m_basicTexts.at(3) is taken as the
    // title. With this order, Enter goes company → inspector → site agent → seal name, and title →
    // subtitle → inspector.
    const TextSetting texts[] = {
        {"Edit5", BasicText::Company, &basic.company, QRect(20, 30, 260, 24), false, 1},
        {"Edit4", BasicText::Inspector, &basic.inspector, QRect(20, 80, 120, 24), false, 2},
        {"Edit9", BasicText::DefaultSiteAgent, &basic.defaultSiteAgent, QRect(20, 160, 160, 24), false, -1},
        {"Edit6", BasicText::Title, &basic.title, QRect(10, 40, 200, 24), true, 4},
        {"Edit7", BasicText::Subtitle, &basic.subtitle, QRect(220, 40, 190, 24), true, 1},
    };
    SettingsCommands &settings = m_commands.settings();
    for (const TextSetting &setting : texts) {
        // Grouped settings use coordinates inside the group box, the others page coordinates,
        // which is why Title has a smaller x than the others.
        QWidget *parent = setting.grouped ? settingsGroup : page;
        makeLabel(parent, QString::fromLatin1(setting.name) + QStringLiteral("Caption"),
                  SettingsCommands::caption(setting.field),
                  QRect(setting.geometry.x(), setting.geometry.y() - 18, 200, 18));
        auto *edit = new SheetLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(setting.name));
        edit->setGeometry(setting.geometry);
        edit->installEventFilter(this);
        const BasicText field = setting.field;
        // Each key is in the site at once (and so in the recovery copy); the
        // keys typed until the field is left are one step.
        connect(edit, &QLineEdit::textEdited, this,
                [&settings, field](const QString &text) { settings.typeBasicText(field, text); });
        connect(edit, &SheetLineEdit::left, this, [&settings] { settings.endTyping(); });
        // endTyping before and after the empty text makes the clearing its own step, apart from
        // any typing still open in the field.
        connect(edit, &SheetLineEdit::doubleClicked, this, [&settings, edit, field] {
            edit->clear();
            settings.endTyping();
            settings.typeBasicText(field, {});
            settings.endTyping();
        });
        m_basicTexts.append({edit, setting.value});
    }
    // Index 3 is Title in texts. The seal name's Enter handler in eventFilter moves the focus to
    // it.
    m_titleEdit = m_basicTexts.at(3).first;
    m_inspectorHint =
        makeLabel(page, QStringLiteral("Label3"), QStringLiteral("※自社の点検者名【苗字】"), QRect(146, 80, 200, 24));
    // The seal section creates m_sealName, so it has to be built before the Enter chain, where
    // enterTo −1 maps to it.
    buildSealSection(page);
    for (int i = 0; i < int(std::size(texts)); ++i) {
        const int next = texts[i].enterTo;
        m_enterChain.insert(m_basicTexts.at(i).first,
                            next < 0 ? static_cast<QWidget *>(m_sealName) : m_basicTexts.at(next).first);
    }
    struct FlagSetting {
        const char *name;
        BasicFlag flag;
        const bool *value;
        QRect geometry;
        bool grouped;
    };
    const FlagSetting flags[] = {
        {"CheckBox3", BasicFlag::NoAutoInspector, &basic.noAutoInspector, QRect(20, 108, 300, 22), false},
        {"CheckBox2", BasicFlag::NoAutoSiteAgent, &basic.noAutoSiteAgent, QRect(20, 188, 300, 22), false},
        {"CheckBox1", BasicFlag::CarryTradesForward, &basic.carryTradesForward, QRect(10, 80, 400, 22), true},
        {"CheckBox5", BasicFlag::KeepOwnContents, &basic.keepOwnContents, QRect(10, 108, 405, 22), true},
    };
    for (const FlagSetting &setting : flags) {
        QWidget *parent = setting.grouped ? settingsGroup : page;
        auto *box = new QCheckBox(SettingsCommands::caption(setting.flag), parent);
        box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 12px; }"));
        box->setObjectName(QString::fromLatin1(setting.name));
        box->setGeometry(setting.geometry);
        const BasicFlag flag = setting.flag;
        // redraw blocks this box's signals while it syncs the check state, so only user clicks
        // reach setBasicFlag.
        connect(box, &QCheckBox::toggled, this, [&settings, flag](bool on) { settings.setBasicFlag(flag, on); });
        m_basicFlags.append({box, setting.value});
    }
    connect(makeButton(page, QStringLiteral("Button5"), QStringLiteral("保存"), QRect(20, 420, 140, 36)),
            &QPushButton::clicked, &m_lists, &MasterListEditor::saveBasicSettings);
    // How many dated backups each save keeps beside the data file.
    makeLabel(page, QStringLiteral("BackupsKeptCaption"),
              QStringLiteral("日付付きバックアップの保存数（0 で作らない）"), QRect(180, 428, 270, 22));
    m_backupsKept = new QSpinBox(page);
    m_backupsKept->setObjectName(QStringLiteral("BackupsKept"));
    // The caption says 0 means no dated backups are made. The value goes straight into
    // m_site.backupsKept, not through SettingsCommands.
    m_backupsKept->setRange(0, 999);
    m_backupsKept->setGeometry(QRect(450, 426, 64, 26));
    connect(m_backupsKept, &QSpinBox::valueChanged, this, [this](int kept) { m_site.backupsKept = kept; });
    // Where the settings files live, with the backups of their last state.
    m_settingsFolder = makeLabel(page, QStringLiteral("SettingsFolder"), {}, QRect(10, 462, 570, 44));
    m_settingsFolder->setWordWrap(true);
    m_settingsFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_settingsFolder->setStyleSheet(QStringLiteral("QLabel { font-size: 11px; }"));
    connect(makeButton(page, QStringLiteral("OpenSettingsFolder"), QStringLiteral("フォルダを開く"),
                       QRect(590, 470, 120, 28)),
            &QPushButton::clicked, this, [this] {
                // The folder is looked up at click time. The warning shows it with the platform's
                // separators.
                const QString folder = SettingsFiles::folderOf(m_site);
                if (!m_openFolder(folder))
                    m_dialogs.warn(
                        QStringLiteral("フォルダを開けませんでした: %1").arg(QDir::toNativeSeparators(folder)));
            });
    return page;
}

QString SettingsForm::settingsFolderText() const
{
    // Refreshed on every redraw, so the label follows the site if its folder changes.
    return QStringLiteral(
               "設定ファイルの場所: %1\n（setutei.inn と setutei2.inn。保存のたびに前の内容を .bak に残します）")
        .arg(QDir::toNativeSeparators(SettingsFiles::folderOf(m_site)));
}

QLineEdit *SettingsForm::addFilterBox(QWidget *page, const QRect &geometry)
{
    auto *box = new QLineEdit(page);
    // The object name is picked by position: the content page passes y 6, giving ContentFilter,
    // and the worker page passes y 40, giving WorkerFilter.
    box->setObjectName(geometry.y() == 6 ? QStringLiteral("ContentFilter") : QStringLiteral("WorkerFilter"));
    box->setGeometry(geometry);
    box->setPlaceholderText(QStringLiteral("絞り込み（どの列の文字でも）"));
    box->setClearButtonEnabled(true);
    // Every change of the filter text redraws, and redraw re-applies the filters of all lists.
    connect(box, &QLineEdit::textChanged, this, &SettingsForm::redraw);
    return box;
}

QLineEdit *SettingsForm::filterBox(List list) const
{
    // The instruction list has no filter box, so applyFilter returns at once for it. Both worker
    // lists share one box.
    return list == List::Content ? m_contentFilter : list == List::Instruction ? nullptr : m_workerFilter;
}

void SettingsForm::applyFilter(List list)
{
    QLineEdit *box = filterBox(list);
    QTableView *view = grid(list);
    if (!box || !view)
        return;
    const QString text = box->text().trimmed();
    const TextTable &table = m_lists.table(list);
    // Row 0 of the table is the header, so table row r is view row r − 1. markRows and
    // handleGridKey use the same offset.
    for (int row = 1; row < table.rows(); ++row) {
        // An empty filter shows every row. Otherwise a row is shown as soon as any column contains
        // the text, ignoring case. For example, a filter of "田" shows a row whose third column is
        // "山田".
        bool shown = text.isEmpty();
        for (int column = 0; column < table.columns() && !shown; ++column)
            shown = table.cell(row, column).contains(text, Qt::CaseInsensitive);
        // setRowHidden is called only when the state changes, so redraws with an unchanged filter
        // leave the rows alone.
        if (view->isRowHidden(row - 1) == shown)
            view->setRowHidden(row - 1, !shown);
    }
}

QWidget *SettingsForm::addCsvButtons(QWidget *page, List list, const QPoint &at)
{
    // Every list other than Content counts as a worker list here.
    const bool workers = list != List::Content;
    QPushButton *exportButton =
        makeButton(page, workers ? QStringLiteral("WorkerExport") : QStringLiteral("ContentExport"),
                   QStringLiteral("エクスポート"), QRect(at, QSize(115, 28)));
    QPushButton *importButton =
        makeButton(page, workers ? QStringLiteral("WorkerImport") : QStringLiteral("ContentImport"),
                   QStringLiteral("インポート"), QRect(at + QPoint(121, 0), QSize(115, 28)));
    exportButton->setToolTip(workers ? QStringLiteral("表示中の作業員一覧を CSV ファイルに書き出します")
                                     : QStringLiteral("作業内容と安全衛生指示事項を CSV ファイルに書き出します"));
    importButton->setToolTip(workers ? QStringLiteral("CSV ファイルの作業員を基本DATAに取り込みます")
                                     : QStringLiteral("CSV ファイルの作業内容と指示事項を取り込みます"));
    connect(exportButton, &QPushButton::clicked, this,
            [this, workers] { m_lists.exportList(workers ? m_lists.shownWorkerList() : List::Content); });
    connect(importButton, &QPushButton::clicked, this,
            [this, workers] { m_lists.importList(workers ? List::BasicWorkers : List::Content); });
    return exportButton;
}

void SettingsForm::buildSealSection(QWidget *page)
{
    auto *group = new QGroupBox(QStringLiteral("印鑑"), page);
    group->setObjectName(QStringLiteral("GroupBox3"));
    group->setGeometry(440, 10, 270, 400);
    m_sealGroup = group;
    // In seal mode the group lies over the basic settings: it hides them.
    group->setAutoFillBackground(true);

    makeLabel(group, QStringLiteral("Label7"), QStringLiteral("印鑑名"), QRect(10, 20, 90, 18));
    auto *name = new SheetLineEdit(group);
    name->setObjectName(QStringLiteral("Edit8"));
    name->setGeometry(10, 38, 90, 24);
    name->installEventFilter(this);
    // The name is confirmed when the field is left. eventFilter also confirms it on Enter.
    connect(name, &SheetLineEdit::left, this, [this, name] { confirmSealName(name->text()); });
    m_sealName = name;
    makeLabel(group, QStringLiteral("Label8"), QStringLiteral("文字サイズ"), QRect(106, 20, 70, 18));
    auto *size = new QComboBox(group);
    size->setObjectName(QStringLiteral("ComboBox1"));
    size->setGeometry(106, 38, 64, 24);
    size->setEditable(true);
    // The size box accepts typed sizes, but with NoInsert they are not added to the list. A size
    // is applied on activation or, through eventFilter, when the box loses focus.
    size->setInsertPolicy(QComboBox::NoInsert);
    // Ten sizes, from 12 to 30 in steps of 2.
    for (int points = 12; points <= 30; points += 2)
        size->addItem(QString::number(points));
    size->installEventFilter(this);
    connect(size, &QComboBox::activated, this, [this, size](int index) { chooseSealSize(size->itemText(index)); });
    m_sealSize = size;

    m_sealPreview = new QLabel(group);
    m_sealPreview->setObjectName(QStringLiteral("Image1"));
    m_sealPreview->setGeometry(190, 24, SealMaker::kPreviewSize, SealMaker::kPreviewSize);
    m_sealHalfSize = new QLabel(group);
    m_sealHalfSize->setObjectName(QStringLiteral("Image2"));
    m_sealHalfSize->setGeometry(205, 92, 30, 30);

    struct Stepper {
        const char *caption;
        const char *valueName;
        const char *up;
        const char *upText;
        const char *down;
        const char *downText;
        int row;
        void (SealMaker::*step)(int);
        const char *stepName;
        int upDelta;
        QLabel **value;
    };
    // Row r is placed at y = 74 + 30·r, giving 74, 104 and 134. The first button passes upDelta
    // and the second −upDelta, so for circle width ◀ passes −1 and ▶ passes +1.
    const Stepper steppers[] = {
        {"円の大きさ", "Label9", "Button16", "▲", "Button19", "▼", 0, &SealMaker::stepCircleSize, "印鑑の円の大きさ", 1,
         &m_circleSizeValue},
        {"円の幅", "Label17", "Button35", "◀", "Button36", "▶", 1, &SealMaker::stepCircleWidth, "印鑑の円の幅", -1,
         &m_circleWidthValue},
        {"文字間隔", "Label14", "Button32", "+", "Button33", "-", 2, &SealMaker::stepSpacing, "印鑑の文字間隔", 1,
         &m_spacingValue},
    };
    for (const Stepper &stepper : steppers) {
        const int y = 74 + 30 * stepper.row;
        makeLabel(group, QString::fromLatin1(stepper.valueName) + QStringLiteral("Caption"),
                  QString::fromUtf8(stepper.caption), QRect(10, y, 70, 24));
        *stepper.value = makeLabel(group, QString::fromLatin1(stepper.valueName), {}, QRect(80, y, 40, 24));
        const auto step = stepper.step;
        const int delta = stepper.upDelta;
        const QString stepName = QString::fromUtf8(stepper.stepName);
        connect(makeButton(group, QString::fromLatin1(stepper.up), QString::fromUtf8(stepper.upText),
                           QRect(120, y, 30, 24)),
                &QPushButton::clicked, this,
                [this, step, delta, stepName] { changeSeal(stepName, [&](SealMaker &seal) { (seal.*step)(delta); }); });
        connect(makeButton(group, QString::fromLatin1(stepper.down), QString::fromUtf8(stepper.downText),
                           QRect(152, y, 30, 24)),
                &QPushButton::clicked, this, [this, step, delta, stepName] {
                    changeSeal(stepName, [&](SealMaker &seal) { (seal.*step)(-delta); });
                });
    }
    // The text position rows are kept with the settings but not shown.
    m_sealXValue = makeLabel(group, QStringLiteral("Label13"), {}, QRect(0, 0, 0, 0));
    m_sealXValue->hide();
    m_sealYValue = makeLabel(group, QStringLiteral("Label12"), {}, QRect(0, 0, 0, 0));
    m_sealYValue->hide();

    m_sealFontValue = makeLabel(group, QStringLiteral("Label18"), {}, QRect(10, 170, 150, 24));
    connect(makeButton(group, QStringLiteral("Button42"), QStringLiteral("フォント変更"), QRect(160, 170, 100, 24)),
            &QPushButton::clicked, this, [this] {
                const QString stored = m_site.seal.fontName;
                QFont current(SealMaker::installedFace(stored));
                // qMax keeps the point size at least 1, so an empty or non-numeric size ("" gives
                // 0) opens the chooser at 1 point.
                current.setPointSize(qMax(1, m_site.seal.size.toInt()));
                FontChooser chooser(current, this);
                if (chooser.exec() == QDialog::Accepted) {
                    const QFont chosen = chooser.chosenFont();
                    changeSeal(QStringLiteral("印鑑のフォント変更"), [&](SealMaker &seal) {
                        // nameToStore receives both the stored name and the chosen family, so it
                        // can decide which name to keep.
                        seal.setFont(SealMaker::nameToStore(stored, chosen.family()), chosen.pointSize());
                    });
                } else {
                    // On cancel nothing changes in the site; the seal is only re-rendered.
                    m_seal.update();
                }
            });
    connect(makeButton(group, QStringLiteral("Button37"), QStringLiteral("画像更新"), QRect(10, 204, 120, 28)),
            &QPushButton::clicked, &m_seal, &SealMaker::update);
    connect(
        makeButton(group, QStringLiteral("Button40"), QStringLiteral("Clipboard へ コピー"), QRect(136, 204, 124, 28)),
        &QPushButton::clicked, this, [this] { QApplication::clipboard()->setImage(m_seal.preview()); });

    auto *asImage = new QRadioButton(QStringLiteral("画像印刷"), group);
    asImage->setObjectName(QStringLiteral("RadioButton1"));
    asImage->setGeometry(10, 242, 100, 22);
    auto *direct = new QRadioButton(QStringLiteral("直接印刷"), group);
    direct->setObjectName(QStringLiteral("RadioButton2"));
    direct->setGeometry(120, 242, 100, 22);
    // Only asImage is connected: checking direct unchecks asImage, and its toggled(false) writes
    // false to the site.
    direct->setChecked(true);
    connect(asImage, &QRadioButton::toggled, this, [this](bool on) { m_site.printSealAsImage = on; });

    auto *use = new QCheckBox(QStringLiteral("現場代理人用の印鑑画像を登録して利用する。"), group);
    use->setObjectName(QStringLiteral("CheckBox4"));
    use->setGeometry(10, 272, 255, 40);
    use->setStyleSheet(QStringLiteral("QCheckBox { font-size: 11px; }"));
    // clicked, unlike toggled, is not emitted by the setChecked in redrawSeal, so only the user's
    // click becomes a setSealUse command.
    connect(use, &QCheckBox::clicked, this, [this](bool on) { m_commands.settings().setSealUse(on); });
    m_sealUse = use;

    connect(&m_seal, &SealMaker::previewChanged, this, &SettingsForm::redrawSeal);
    connect(&m_seal, &SealMaker::sealUpdated, this, &SettingsForm::redrawSeal);
    // A loaded sheet brings its own seal settings into use.
    connect(&m_sheet, &SheetEditor::sheetLoaded, this, [this] {
        m_sealDraft = m_site.seal;
        m_seal.update();
    });
}

void SettingsForm::changeSeal(const QString &name, const std::function<void(SealMaker &seal)> &change)
{
    // The draft is refilled from the site first, so the change applies to the current settings and
    // not to what an earlier change left in the draft. m_seal works on the draft, and setSeal then
    // stores the draft under the given name.
    m_sealDraft = m_site.seal;
    change(m_seal);
    m_commands.settings().setSeal(name, m_sealDraft);
}

void SettingsForm::confirmSealName(const QString &name)
{
    changeSeal(QStringLiteral("印鑑名"), [&name](SealMaker &seal) { seal.confirmName(name); });
}

void SettingsForm::chooseSealSize(const QString &size)
{
    bool chosen = true;
    // chosen is set inside the change. A refused size warns with SealMaker's own message after
    // setSeal has run.
    changeSeal(QStringLiteral("印鑑の文字サイズ"), [&](SealMaker &seal) { chosen = seal.chooseSize(size); });
    if (!chosen)
        m_dialogs.warn(m_seal.lastError());
}

void SettingsForm::showSettingsChange(const SiteChange &change)
{
    // A seal change refreshes the draft from the site and re-renders. The new image reaches the
    // labels through redrawSeal.
    if (change.has(SiteChange::Seal)) {
        m_sealDraft = m_site.seal;
        m_seal.update();
    }
    if (change.has(SiteChange::BasicSettings) || change.has(SiteChange::ContentList)
        || change.has(SiteChange::WorkerLists))
        redraw();
}

void SettingsForm::redrawSeal()
{
    const SealSettings &seal = m_site.seal;
    m_circleSizeValue->setText(seal.circleSize);
    m_circleWidthValue->setText(seal.circleWidth);
    m_spacingValue->setText(seal.spacing);
    m_sealXValue->setText(seal.x);
    m_sealYValue->setText(seal.y);
    m_sealFontValue->setText(seal.fontName);
    m_sealPreview->setPixmap(QPixmap::fromImage(m_seal.preview()));
    m_sealHalfSize->setPixmap(QPixmap::fromImage(m_seal.halfSize()));
    // The name and size are written only when they differ, so a value the user is editing is not
    // reset when the model already agrees.
    if (m_sealName->text() != seal.name)
        m_sealName->setText(seal.name);
    if (m_sealSize->currentText() != seal.size)
        m_sealSize->setEditText(seal.size);
    if (m_sealUse->isChecked() != m_site.basic.useSealImage)
        m_sealUse->setChecked(m_site.basic.useSealImage);
}

int SettingsForm::openSealEditor()
{
    // Seal mode shows only the seal group, on the basic page, under the red header. The group's
    // old place is saved and restored after exec, as are the hidden widgets.
    m_tabBar->hide();
    showPage(Page::Basic);
    m_seal.update();
    m_sealHeader->show();
    m_sealHeader->raise();
    const QPoint sealPlace = m_sealGroup->pos();
    // Moved to the page's top left and raised above the basic page's text fields. The settings
    // group and inspector hint are hidden separately.
    m_sealGroup->move(20, 10);
    m_sealGroup->raise();
    m_settingsGroup->hide();
    m_inspectorHint->hide();
    const int result = exec();
    m_sealHeader->hide();
    m_tabBar->show();
    m_sealGroup->move(sealPlace);
    m_settingsGroup->show();
    m_inspectorHint->show();
    return result;
}

void SettingsForm::showPage(Page page)
{
    m_workerPage->setVisible(page == Page::Workers);
    m_contentPage->setVisible(page == Page::Contents);
    m_basicPage->setVisible(page == Page::Basic);
    // The tab of the page on show is disabled, so it cannot be pressed again and stands out from
    // the other tabs.
    m_workersTab->setEnabled(page != Page::Workers);
    m_contentsTab->setEnabled(page != Page::Contents);
    m_basicTab->setEnabled(page != Page::Basic);
}

void SettingsForm::setPickLayout(bool picking)
{
    for (QPushButton *tab : {m_workersTab, m_contentsTab, m_basicTab})
        tab->setVisible(!picking);
    // While picking, the tabs are hidden and the bar takes the palette's highlight colour;
    // kTabBarGreen comes back when the pick ends.
    paintBackground(m_tabBar, picking ? palette().color(QPalette::Highlight) : kTabBarGreen);
}

int SettingsForm::openForEditing()
{
    showPage(Page::Workers);
    // In editing mode the decide buttons read 保存 and sit 45 pixels lower. The handed-content label
    // is hidden. All of this is undone after exec.
    m_workerDecide->move(m_workerDecide->x(), 215);
    m_workerDecidePanel->move(m_workerDecidePanel->x(), 210);
    m_lists.setMode(Mode::Editing);
    m_workerDecide->setText(QStringLiteral("保存"));
    m_contentDecide->setText(QStringLiteral("保存"));
    m_handedContent->hide();
    m_lists.showBasicWorkers();
    const int result = exec();
    m_handedContent->show();
    m_workerDecide->setText(QStringLiteral("選択決定"));
    m_contentDecide->setText(QStringLiteral("選択決定"));
    m_workerDecide->move(m_workerDecide->x(), 170);
    m_workerDecidePanel->move(m_workerDecidePanel->x(), 165);
    return result;
}

int SettingsForm::openForPick(Mode mode)
{
    // The mode is set before exec because showEvent reads it to lay out the content page and to
    // focus the pick list. Editing mode is restored afterwards.
    m_lists.setMode(mode);
    showPage(mode == Mode::PickWorker ? Page::Workers : Page::Contents);
    setPickLayout(true);
    const int result = exec();
    m_lists.setMode(Mode::Editing);
    setPickLayout(false);
    return result;
}

void SettingsForm::showLoadedWorkers()
{
    // Connected to dataFileOpened: once a data file is open, the loaded list and its button stay
    // available and that list is shown.
    m_loadedWorkersButton->show();
    m_indicator->show();
    m_lists.showLoadedWorkers();
}

void SettingsForm::showEvent(QShowEvent *event)
{
    const bool pickingContent = m_lists.mode() == Mode::PickUpperContent || m_lists.mode() == Mode::PickLowerContent;
    // In content picking the floor strip is shown and the grid is shortened to 412 pixels to make
    // room for it. In editing mode the grid takes the full 452. PickWorker leaves the content page
    // as it is.
    if (m_lists.mode() != Mode::PickWorker) {
        m_floorStrip->setVisible(pickingContent);
        grid(List::Content)->resize(300, pickingContent ? 412 : 452);
    }
    m_lists.activate();
    QDialog::showEvent(event);
    // Focus is moved after the base showEvent, when the list is visible and can take it.
    if (m_lists.mode() != Mode::Editing)
        focusPickList();
}

// Picking starts in the list, on its first row: ↓ and Enter work at once.
void SettingsForm::focusPickList()
{
    const List shown = m_lists.mode() != Mode::PickWorker ? List::Content
        : m_lists.loadedWorkersShown()                    ? List::LoadedWorkers
                                                          : List::BasicWorkers;
    QTableView *list = grid(shown);
    // The current column is kept when there is one, otherwise column 1. The row is always view row
    // 0, the first data row.
    const int column = list->currentIndex().isValid() ? list->currentIndex().column() : 1;
    list->setCurrentIndex(list->model()->index(0, column));
    list->setFocus(Qt::OtherFocusReason);
}

void SettingsForm::markRows(List list)
{
    QTableView *view = grid(list);
    QItemSelectionModel *selection = view->selectionModel();
    const MasterListEditor::Rows rows = m_lists.markedRows(list);
    QItemSelection marked;
    // Marked rows are table rows, so both ends move one up for the view. For example, rows 3 to 5
    // select view rows 2 to 4 across all columns.
    if (!rows.isEmpty())
        marked.select(view->model()->index(rows.first - 1, 0),
                      view->model()->index(rows.last - 1, view->model()->columnCount() - 1));
    // The selection is replaced only when it differs, so redraws that change nothing do not touch
    // it.
    if (selection->selection() != marked)
        selection->select(marked, QItemSelectionModel::ClearAndSelect);
    const int current = m_lists.currentRow(list);
    // The instruction list's current cell is in column 0, the other lists' in column 1. A current
    // row below 1 means none, and the view's current index is then left as it was.
    const QModelIndex index = view->model()->index(current - 1, list == List::Instruction ? 0 : 1);
    if (current >= 1 && selection->currentIndex() != index)
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void SettingsForm::redraw()
{
    for (List list : {List::Content, List::Instruction, List::BasicWorkers, List::LoadedWorkers}) {
        // Filtering comes before marking for each list, so the marks are applied to rows that are
        // already shown or hidden.
        applyFilter(list);
        markRows(list);
    }
    m_slotHint->setText(m_lists.slotHint());
    m_settingsFolder->setText(settingsFolderText());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const QString text = m_lists.field(Field(it.key()));
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
    m_handedContent->setText(m_lists.field(Field::HandedContent));
    const bool loaded = m_lists.loadedWorkersShown();
    grid(List::LoadedWorkers)->setVisible(loaded);
    grid(List::BasicWorkers)->setVisible(!loaded);
    QPushButton *pressed = loaded ? m_loadedWorkersButton : m_basicWorkersButton;
    m_indicator->move(pressed->x(), m_indicator->y());
    for (const auto &[edit, value] : m_basicTexts) {
        if (edit->text() != *value)
            edit->setText(*value);
    }
    for (const auto &[box, on] : m_basicFlags) {
        if (box->isChecked() != *on) {
            // The blocker keeps toggled from calling setBasicFlag with the value just read from
            // the site.
            const QSignalBlocker blocker(box);
            box->setChecked(*on);
        }
    }
    if (m_backupsKept->value() != m_site.backupsKept) {
        // Blocked for the same reason: writing the site's own value back would only repeat it.
        const QSignalBlocker blocker(m_backupsKept);
        m_backupsKept->setValue(m_site.backupsKept);
    }
}

void SettingsForm::flashSaved()
{
    m_savedBar->show();
    m_savedBar->raise();
    // The red strip under the tab bar shows for 100 ms after each settings save.
    QTimer::singleShot(100, m_savedBar, &QWidget::hide);
}

void SettingsForm::showListMenu(List list, const QPoint &globalPos)
{
    QMenu menu(this);
    const auto addItem = [&menu](const char *name, const char *text, auto slot) {
        QAction *action = menu.addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(name));
        // The menu is a local that exec blocks on, so these connections end with it when the
        // function returns.
        QObject::connect(action, &QAction::triggered, slot);
        return action;
    };
    const auto copy = [this, list] {
        // Copy takes the marked rows. Paste inserts the clipboard text at the current row.
        const MasterListEditor::Rows rows = m_lists.markedRows(list);
        QApplication::clipboard()->setText(m_lists.copyRows(list, rows.first, rows.last));
    };
    const auto paste = [this, list] {
        m_lists.pasteRows(list, QApplication::clipboard()->text(), m_lists.currentRow(list));
    };
    switch (list) {
    case List::Content:
        addItem("N1", "行追加", [this] { m_lists.insertContentRow(); });
        addItem("N2", "行削除", [this] { m_lists.removeContentRows(); });
        break;
    case List::Instruction:
        addItem("MenuItem1", "行追加 (割り込み)", [this] { m_lists.insertInstructionSlot(); });
        addItem("MenuItem2", "行消去 (繰り上げ)", [this] { m_lists.removeInstructionSlots(); });
        addItem("N4", "コピー", copy);
        addItem("N5", "貼付", paste);
        break;
    case List::BasicWorkers:
    case List::LoadedWorkers: {
        addItem("MenuItem6", "コピー", copy);
        const bool editable = list == List::BasicWorkers;
        // In the loaded-data list only copy works; paste and erase are disabled.
        addItem("MenuItem7", "貼付", paste)->setEnabled(editable);
        addItem("N6", "消去", [this] { m_lists.eraseWorkerRows(); })->setEnabled(editable);
        break;
    }
    }
    menu.exec(globalPos);
}

bool SettingsForm::handleGridKey(List list, QTableView *view, const QKeyEvent *key)
{
    const bool menuKey =
        key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        // The menu opens under the current row's first cell, or under row 1 when there is none. If
        // that cell is outside the view, it opens at the viewport's top left.
        const int current = std::max(1, m_lists.currentRow(list));
        const QRect cell = view->visualRect(view->model()->index(current - 1, 0));
        const QPoint place = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
        showListMenu(list, view->viewport()->mapToGlobal(place));
        return true;
    }
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        m_lists.doubleClicked(list);  // Enter on the marked row works as a double click on it
        return true;
    }
    // Keys other than plain Up and Down go back to the view unhandled.
    if (key->modifiers() != Qt::NoModifier || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
        return false;
    const int step = key->key() == Qt::Key_Up ? -1 : 1;
    const int rows = m_lists.table(list).rows();
    int row = m_lists.currentRow(list);
    // With no current row, Down starts before row 1 and Up starts after the last row. For example,
    // with 10 table rows (9 data rows), Up lands on row 9, or on the first row above it that the
    // filter shows.
    if (row < 1)
        row = step > 0 ? 0 : rows;
    do {
        row += step;
    } while (row >= 1 && row < rows && view->isRowHidden(row - 1));
    if (row >= 1 && row < rows) {
        m_lists.markRow(list, row);
        view->scrollTo(view->model()->index(row - 1, 0));
    }
    // The key is consumed even at either end, so the view never moves its own current index away
    // from the editor's.
    return true;
}

bool SettingsForm::eventFilter(QObject *watched, QEvent *event)
{
    for (auto it = m_grids.cbegin(); it != m_grids.cend(); ++it) {
        QTableView *view = it.value();
        if (watched == view && event->type() == QEvent::KeyPress) {
            // Key presses on a grid end here, handled or passed to the base class. They never
            // reach the Enter chain below.
            if (handleGridKey(List(it.key()), view, static_cast<QKeyEvent *>(event)))
                return true;
            return QDialog::eventFilter(watched, event);
        }
        const bool onCells = watched == view->viewport();
        const bool onHeader = watched == view->horizontalHeader()->viewport();
        if (!onCells && !onHeader)
            continue;
        const List list = List(it.key());
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick)
            return QDialog::eventFilter(watched, event);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = view->indexAt(pos);
        // A header click is reported as row 0, with the column under the pointer. A click below
        // the last row gives row −1, and table rows count from 1.
        const int row = onHeader ? 0 : (index.isValid() ? index.row() + 1 : -1);
        const int column = onHeader ? view->horizontalHeader()->logicalIndexAt(pos) : index.column();
        const bool right = mouse->button() == Qt::RightButton;
        if (type == QEvent::MouseButtonPress) {
            // A press is reported with whether it was the left button; right presses also go to
            // m_lists.
            m_lists.pressed(list, row, column, mouse->button() == Qt::LeftButton);
        } else if (type == QEvent::MouseButtonRelease && right) {
            // The right-click menu opens on any row or the header (row 0), but not on empty space
            // below the rows.
            if (row >= 0) {
                m_lists.rightClicked(list, row, column);
                showListMenu(list, mouse->globalPosition().toPoint());
            }
        } else if (type == QEvent::MouseButtonRelease) {
            m_lists.released(list, row, column);
        } else {
            m_lists.doubleClicked(list);
        }
        // Mouse events are always passed on after the list has been told, so the view still
        // handles them.
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_sealSize && event->type() == QEvent::FocusOut && leavesField(static_cast<QFocusEvent *>(event))) {
        // Leaving the size box applies whatever was typed, in the same way as picking from its
        // list.
        chooseSealSize(m_sealSize->currentText());
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == m_sealName) {
            confirmSealName(m_sealName->text());
            // In seal mode the settings group is hidden, so focus stays on the seal name.
            if (m_settingsGroup->isVisible())
                m_titleEdit->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Widgets outside the chain give nullptr and the key goes on. Enter on a chained field
        // only moves the focus; it does not commit anything itself.
        if (QWidget *next = enter ? m_enterChain.value(watched) : nullptr) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nippo
