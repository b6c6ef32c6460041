// Saves pictures of the real forms on a small sample site, for the user guide.
// Usage: nippo-screenshots OUTPUT_FOLDER
#include "common/fonts.h"
#include "app/forms.h"
#include "document/recordlayout.h"
#include "editing/listoperations.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "output/printrun.h"
#include "ui/listview.h"
#include "ui/settingsform.h"
#include "ui/tradereportwindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace nippo;

// One work row of the sample sheets; the same rows also fill the master lists, so the pictures
// show matching names.
struct Line {
    const char *trade;
    const char *responsible;
    const char *content1;
    const char *content2;
    const char *safety1;
    const char *planned;
    const char *actual;
    const char *overtime;
};

// Four entries, read by index 0 to 3 in both fill functions below; adding a row here does not add
// a work row.
const Line kLines[] = {
    {"A電気", "田中", "2階 幹線ケーブル敷設", "分電盤据付", "脚立使用時は二人作業", "4", "4", "0.5"},
    {"B設備", "佐藤", "3階 給水配管", "スリーブ確認", "火気使用時は消火器を準備", "3", "3", ""},
    {"C内装", "鈴木", "1階 軽量鉄骨下地", "", "開口部の養生を確認", "5", "5", "1"},
    {"D塗装", "高橋", "外部 鉄骨錆止め塗装", "", "高所作業は安全帯使用", "2", "2", ""},
};

// Fills sheet numbers 1 to 5 through the editor, one pass per number, with the same site header
// and the same four work rows on each.
void fillSampleSite(SheetCommands &commands)
{
    SheetEditor &editor = commands.editor();
    for (int day = 1; day <= 5; ++day) {
        editor.setCurrentNo(QString::number(day));
        // day + 1 is padded to two digits with zeros, so day 1 gives 02 and day 5 gives 06 as the
        // day of the month.
        const QString date = QStringLiteral("2021/08/%1").arg(day + 1, 2, 10, QLatin1Char('0'));
        editor.setField(kInstructionDateColumn, date);
        editor.setField(kWorkDateColumn, date);
        // Odd days get the first weather text and even days the second, so days 1, 3 and 5 share
        // one weather.
        editor.setField(kWeatherColumn, day % 2 ? QStringLiteral("晴れ") : QStringLiteral("曇り／晴れ"));
        editor.setField(kFocusLine1Column, QStringLiteral("墜落・転落災害防止の徹底"));
        editor.setField(kFocusLine2Column, QStringLiteral("感電災害防止"));
        editor.setField(kSiteNameColumn, QStringLiteral("〇〇〇〇新築工事"));
        editor.setField(kSiteAgentColumn, QStringLiteral("山田太郎"));
        editor.setField(kChiefEngineerColumn, QStringLiteral("伊藤"));
        editor.setField(siteStaffColumn(1), QStringLiteral("小林"));
        editor.setField(siteStaffColumn(2), QStringLiteral("中村"));
        // Work rows k = 1 to 4 take kLines[k - 1]; the inspection name is the same on every row.
        for (int k = 1; k <= 4; ++k) {
            const Line &line = kLines[k - 1];
            editor.setField(workRowColumn(k, WorkField::Trade), QString::fromUtf8(line.trade));
            editor.setField(workRowColumn(k, WorkField::Responsible), QString::fromUtf8(line.responsible));
            editor.setField(workRowColumn(k, WorkField::Content1), QString::fromUtf8(line.content1));
            editor.setField(workRowColumn(k, WorkField::Content2), QString::fromUtf8(line.content2));
            editor.setField(workRowColumn(k, WorkField::Safety1), QString::fromUtf8(line.safety1));
            editor.setField(workRowColumn(k, WorkField::Planned), QString::fromUtf8(line.planned));
            editor.setField(workRowColumn(k, WorkField::Actual), QString::fromUtf8(line.actual));
            editor.setField(workRowColumn(k, WorkField::Inspection), QStringLiteral("山田"));
            editor.setField(overtimeColumn(k), QString::fromUtf8(line.overtime));
        }
        editor.setField(patrolColumn(1), QStringLiteral("10:00 巡視 開口部養生良好"));
        editor.setField(notesColumn(1), QStringLiteral("本日 14:00 元請パトロール予定"));
        // Saves once per number, after all of that day's fields are set and before the next pass
        // changes the current number.
        commands.fields().saveChain();
    }
}

// Master lists as an office keeps them: workers by trade, contents with instructions.
void fillSampleLists(Site &site)
{
    // The writable handle is taken once and used for both lists inside the loop.
    Site::Writable lists = site.writable();
    for (int i = 0; i < 4; ++i) {
        const Line &line = kLines[i];
        // A workers row holds the number, trade, responsible person, inspector and an empty last
        // cell.
        lists.basicWorkers.setRow(i + 1,
                                  {QString::number(i + 1),
                                   QString::fromUtf8(line.trade),
                                   QString::fromUtf8(line.responsible),
                                   QStringLiteral("山田"),
                                   {}});
        // The content row is read first, so the columns not set below keep what the list already
        // held.
        QList<QString> content = site.contentList.row(i + 1);
        content[1] = QString::fromUtf8(line.content1);
        content[instructionSlotColumn(1)] = QString::fromUtf8(line.safety1);
        content[instructionSlotColumn(2)] = QStringLiteral("作業前に KY 活動を行う");
        lists.contentList.setRow(i + 1, content);
    }
}

// Pending layout and paint events are run first, so the grab shows the widget's current state.
bool save(QWidget *widget, const QString &path)
{
    QApplication::processEvents();
    return widget->grab().save(path);
}

// The main window with one of its menus open, as one picture.
bool saveWithMenu(QMainWindow *window, const QString &title, const QString &path)
{
    // Keeps the last menu title that starts with `title`, not the first.
    QAction *opened = nullptr;
    for (QAction *action : window->menuBar()->actions()) {
        if (action->text().startsWith(title))
            opened = action;
    }
    // False when no title matches or the match has no menu, which also makes main exit with 1.
    if (!opened || !opened->menu())
        return false;
    // Makes the menu bar open that menu; processEvents lets it appear before the grab.
    window->menuBar()->setActiveAction(opened);
    QApplication::processEvents();
    QMenu *menu = opened->menu();
    // The open menu is a window of its own, so the window grab does not show it; it is painted on
    // at its offset from the window, both taken in global coordinates.
    QImage picture = window->grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(menu->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), menu->grab());
    painter.end();
    // The menu is closed and events run so the next picture does not show it.
    menu->close();
    QApplication::processEvents();
    return picture.save(path);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nippo::installFontSubstitutions();
    // Without an argument the pictures go to a folder named docs under the working directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(folder);
    // Settings live in a temporary folder that is removed when main returns, so the run does not
    // read or change the user's settings.
    QTemporaryDir settings;

    nippo::Forms forms({settings.path(), settings.path()});
    forms.mainWindow.show();
    nippo::SheetCommands &commands = forms.mainWindow.commands();
    nippo::SheetEditor &editor = commands.editor();
    fillSampleSite(commands);
    // After filling, number 5 is loaded, so the main window shows the last sample sheet.
    editor.setCurrentNo(QStringLiteral("5"));
    commands.navigator().loadSheet();
    bool ok = save(&forms.mainWindow, folder + QStringLiteral("/main-window.png"));
    // The save is written before `&& ok`, so it still runs after an earlier failure and every
    // picture is attempted.
    ok = saveWithMenu(&forms.mainWindow, QStringLiteral("編集"), folder + QStringLiteral("/menu-edit.png")) && ok;
    ok = saveWithMenu(&forms.mainWindow, QStringLiteral("集計"), folder + QStringLiteral("/menu-totals.png")) && ok;

    forms.inputDialog.input().openForLine(2);
    forms.inputDialog.show();
    ok = save(&forms.inputDialog, folder + QStringLiteral("/input-dialog.png")) && ok;
    forms.inputDialog.hide();

    // The settings form's two list pages, a filter typed on the workers'.
    fillSampleLists(forms.site);
    nippo::SettingsForm &settingsForm = *forms.settingsForm;
    settingsForm.show();
    settingsForm.lists().markRow(nippo::MasterListEditor::List::BasicWorkers, 1);
    settingsForm.filterBox(nippo::MasterListEditor::List::BasicWorkers)->setText(QStringLiteral("電"));
    ok = save(&settingsForm, folder + QStringLiteral("/settings-workers.png")) && ok;
    // The filter is cleared before the page changes, so the workers list is not left filtered.
    settingsForm.filterBox(nippo::MasterListEditor::List::BasicWorkers)->clear();
    settingsForm.showPage(nippo::SettingsForm::Page::Contents);
    settingsForm.lists().markRow(nippo::MasterListEditor::List::Content, 1);
    ok = save(&settingsForm, folder + QStringLiteral("/settings-contents.png")) && ok;
    settingsForm.showPage(nippo::SettingsForm::Page::Basic);
    ok = save(&settingsForm, folder + QStringLiteral("/settings-basic.png")) && ok;
    settingsForm.hide();

    // A press and a later release on the list, then row 1 of the grid selected, so the picture
    // shows a list with a marked range.
    commands.navigator().showListView();
    commands.list().listPressed(2, 1, true);
    commands.list().listReleased(4, 1, false);
    forms.mainWindow.listView()->listGrid()->selectRow(1);
    ok = save(&forms.mainWindow, folder + QStringLiteral("/list-view.png")) && ok;

    // 出面集計 of the sample's sheets.
    nippo::TradeReportWindow trades(forms.site, forms.mainWindow.dialogs());
    // A fixed size, so the picture has the same size on each run.
    trades.resize(1200, 760);
    // Numbers 1 to 5 are all the sample sheets filled above.
    trades.openRange(QStringLiteral("1"), QStringLiteral("5"));
    ok = save(&trades, folder + QStringLiteral("/trade-report.png")) && ok;
    trades.close();

    // A printed page, as PDF; the script turns it into a picture.
    forms.site.writable().seal.circleSize = QStringLiteral("26");
    nippo::PdfDevice pdf(folder + QStringLiteral("/printed-page.pdf"));
    // Prints only number 5 into the PDF; ok stays true only when the outcome is Printed.
    ok = nippo::runPrint(forms.site, nippo::PrintRequest::list(QStringLiteral("5"), QStringLiteral("5")),
                         forms.mainWindow.dialogs(), pdf)
            == nippo::PrintOutcome::Printed
        && ok;
    // Exits with 0 only when every picture and the PDF succeeded.
    return ok ? 0 : 1;
}
