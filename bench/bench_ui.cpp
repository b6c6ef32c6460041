// The sheet window of a ten-year site, driven through its real forms
// offscreen: how long 登録, ◀, ▶, 削除, 昨日と同じ and 元に戻す (of a 削除)
// take until the window is idle again. Each figure is the median of its runs.

#include "app/mainwindow.h"
#include "crew/ui/inputdialog.h"
#include "settings/ui/settingsform.h"
#include "sheet/recordlayout.h"
#include "sheet/sheetcommands.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "benchsupport.h"

using namespace nippo;

namespace {

constexpr int kRuns = 21;

// The program's window on the ten-year site's data file, opened as from the
// command line.
struct Window {
    QTemporaryDir folder;
    Site site;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<InputDialog> input;
    std::unique_ptr<SettingsForm> settings;

    bool open()
    {
        const QString path = folder.filePath(QStringLiteral("site.poo"));
        if (!bench::writeSite(bench::tenYearSite(), path))
            return false;
        site.settingsFolder = folder.path();
        main = std::make_unique<MainWindow>(site);
        input = std::make_unique<InputDialog>(site, main->commands(), main->dialogs(), main.get());
        settings = std::make_unique<SettingsForm>(site, main->commands(), main->dialogs(), main.get());
        main->attachForms(input.get(), nullptr, settings.get());
        main->setStartupFile(path);
        main->show();
        settle();
        return site.records.sheetCount() == bench::kSheets;
    }
    QPushButton *button(QWidget *form, const char *name) const
    {
        return form->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Lets the window finish what the last action queued: events, timers, paints.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

// Milliseconds from `action` until the window is idle, per run.
std::vector<double> timeRuns(const std::function<void(int)> &action)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        action(run);
        Window::settle();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void printRuns(const char *what, const std::vector<double> &times)
{
    std::cerr << what << ":";
    for (const double t : times)
        std::cerr << ' ' << t;
    std::cerr << '\n';
}

// 登録 in the input dialog on the last sheet, a personnel figure changed each
// time: from the click until the dialog is closed and the sheet stored.
std::vector<double> registerRuns(Window &w)
{
    std::vector<double> times;
    QComboBox *actual = w.input->box(WorkLineInput::Actual);
    QPushButton *registerButton = w.button(w.input.get(), "Button1");
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        QTimer::singleShot(0, w.input.get(), [&w, &clock, actual, registerButton, run] {
            // The figure typed over the box's text, as a user does.
            QApplication::setActiveWindow(w.input.get());
            actual->setFocus();
            actual->lineEdit()->selectAll();
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::number(run % 7 + 1));
            QApplication::sendEvent(actual->lineEdit(), &key);
            clock.start();
            registerButton->click();
        });
        w.input->editLine(1);
        Window::settle();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}

// Presses はい in every message box as soon as it shows, and times what the
// window does after each answer: until the next box shows (the notice after
// 削除) or until the caller finds it idle (takeAnswerToIdle).
class YesAnswerer : public QObject
{
public:
    YesAnswerer() { qApp->installEventFilter(this); }
    ~YesAnswerer() override { qApp->removeEventFilter(this); }

    // Milliseconds from an answer until a box with this text showed.
    std::vector<double> untilBox(const QString &text) const { return m_untilBox.value(text); }
    // Milliseconds since the last answer, when one is pending.
    void takeAnswerToIdle(std::vector<double> &times)
    {
        if (m_pending)
            times.push_back(double(m_answered.nsecsElapsed()) / 1e6);
        m_pending = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
        if (!box)
            return false;
        if (m_pending)
            m_untilBox[box->text()].push_back(double(m_answered.nsecsElapsed()) / 1e6);
        m_pending = false;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QStringLiteral("はい")) {
                QTimer::singleShot(0, button, [this, button] {
                    m_answered.start();
                    m_pending = true;
                    button->click();
                });
            }
        }
        return false;
    }

private:
    QElapsedTimer m_answered;
    bool m_pending = false;
    QHash<QString, std::vector<double>> m_untilBox;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Window w;
    if (!w.open()) {
        std::cerr << "the ten-year site did not open\n";
        return 1;
    }
    SheetCommands &commands = w.main->commands();
    SheetEditor &editor = commands.editor();

    const std::vector<double> registering = registerRuns(w);
    const QString registered = w.site.records.cell(bench::kSheets, workRowColumn(1, WorkField::Actual));
    QPushButton *previous = w.button(w.main.get(), "Button3");
    QPushButton *next = w.button(w.main.get(), "Button4");
    const std::vector<double> stepping = timeRuns([previous, next](int run) { (run % 2 ? next : previous)->click(); });
    // 削除 and 昨日と同じ ask first: their figures run from the answer until the
    // window waits for the user again (the notice after 削除, idle after 昨日と同じ).
    YesAnswerer yes;
    editor.setCurrentNo(QString::number(bench::kSheets / 2));
    editor.loadSheet();
    QPushButton *remove = w.button(w.main.get(), "Button9");
    const int historyBeforeDeleting = commands.history().index();
    const std::vector<double> deletingWithBoxes = timeRuns([remove](int) { remove->click(); });
    const std::vector<double> deleting = yes.untilBox(QStringLiteral("削除して並び替えしました。"));
    const int historyAfterDeleting = commands.history().index();
    const int sheetsAfterDeleting = w.site.records.sheetCount();
    // 元に戻す through the window's menu action, back over each 削除.
    QAction *undo = w.main->findChild<QAction *>(QStringLiteral("Undo"));
    std::vector<double> undoing;
    for (int index = historyAfterDeleting; index > historyBeforeDeleting; --index) {
        QElapsedTimer clock;
        clock.start();
        undo->trigger();
        Window::settle();
        undoing.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const int sheetsAfterUndoing = w.site.records.sheetCount();

    editor.setCurrentNo(QString::number(w.site.records.sheetCount() + 1));
    editor.loadSheet();
    Window::settle();
    QPushButton *sameAsYesterday = w.button(w.main.get(), "Button26");
    std::vector<double> carrying;
    const std::vector<double> carryingWithBoxes = timeRuns([&yes, &carrying, sameAsYesterday](int) {
        sameAsYesterday->click();
        Window::settle();
        yes.takeAnswerToIdle(carrying);
    });

    if (registered != QString::number((kRuns - 1) % 7 + 1) || deleting.size() != kRuns || carrying.size() < kRuns - 1
        || sheetsAfterDeleting != bench::kSheets - kRuns || sheetsAfterUndoing != bench::kSheets
        || w.site.records.sheetCount() != bench::kSheets + 1 || undoing.size() < kRuns) {
        std::cerr << "an action did not do what it should: " << registering.size() << " registrations, "
                  << w.site.records.sheetCount() << " sheets, actual " << qPrintable(registered) << "\n";
        return 1;
    }
    printRuns("register", registering);
    printRuns("next-sheet", stepping);
    printRuns("delete (answer to notice)", deleting);
    printRuns("delete (click to idle, boxes answered at once)", deletingWithBoxes);
    printRuns("same-as-yesterday (answer to idle)", carrying);
    printRuns("same-as-yesterday (click to idle)", carryingWithBoxes);
    printRuns("undo of delete", undoing);
    bench::printFigure(bench::figureName("ui-register"), median(registering), 1, " ms");
    bench::printFigure(bench::figureName("ui-next-sheet"), median(stepping), 1, " ms");
    bench::printFigure(bench::figureName("ui-delete"), median(deleting), 1, " ms");
    bench::printFigure(bench::figureName("ui-same-as-yesterday"), median(carrying), 1, " ms");
    bench::printFigure(bench::figureName("ui-undo-delete"), median(undoing), 1, " ms");
    // The window with every step above in its history.
    bench::printFigure(bench::figureName("ui-session", "-peak-rss"), double(bench::peakRssKib()) / 1024, 0, " MB");
    return 0;
}
