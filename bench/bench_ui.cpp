// The sheet window of a ten-year site, driven through its real forms
// offscreen: how long 登録, ◀, ▶, 削除, 昨日と同じ and 元に戻す (of a 削除)
// take until the window is idle again. Each figure is the median of its runs.

#include "app/mainwindow.h"
#include "ui/inputdialog.h"
#include "ui/settingsform.h"
#include "ui/listview.h"
#include "ui/sheetview.h"
#include "document/recordlayout.h"
#include "editing/recovery.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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
std::vector<double> registerRuns(Window &w, const std::function<void()> &beforeClick = {}, bool *alongside = nullptr)
{
    std::vector<double> times;
    QComboBox *actual = w.input->box(WorkLineInput::Actual);
    QPushButton *registerButton = w.button(w.input.get(), "Button1");
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        QTimer::singleShot(0, w.input.get(), [&, run] {
            // The figure typed over the box's text, as a user does.
            QApplication::setActiveWindow(w.input.get());
            actual->setFocus();
            actual->lineEdit()->selectAll();
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::number(run % 7 + 1));
            QApplication::sendEvent(actual->lineEdit(), &key);
            if (beforeClick)
                beforeClick();
            clock.start();
            registerButton->click();
            // Whatever runs alongside must still run when 登録 is done.
            if (alongside)
                *alongside = *alongside && w.main->recovery().isWriting();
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
    // Times from now, as from an answer.
    void startClock()
    {
        m_answered.start();
        m_pending = true;
    }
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

// Accepts the save dialog with `path` as soon as it shows and times from
// that answer until the window is idle again.
class SaveDialogAnswerer : public QObject
{
public:
    explicit SaveDialogAnswerer(QString path) : m_path(std::move(path)) { qApp->installEventFilter(this); }
    ~SaveDialogAnswerer() override { qApp->removeEventFilter(this); }
    QElapsedTimer answered;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<QFileDialog *>(watched) : nullptr;
        if (dialog) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                dialog->selectFile(m_path);
                answered.start();
                QMetaObject::invokeMethod(dialog, "accept");
            });
        }
        return false;
    }

private:
    QString m_path;
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Recovery copies of this run in a folder of their own.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    QApplication app(argc, argv);
    Window w;
    if (!w.open()) {
        std::cerr << "the ten-year site did not open\n";
        return 1;
    }
    Window::settle();
    const long rssOpened = bench::currentRssKib();
    SheetCommands &commands = w.main->commands();
    SheetEditor &editor = commands.editor();

    const std::vector<double> registering = registerRuns(w);

    // The same while a recovery copy of the whole site is being written: the
    // write runs on its own thread and must not hold the window up.
    RecoveryWriter &recovery = w.main->recovery();
    // A change that makes a copy due, on the last sheet as 登録 is.
    editor.setCurrentNo(QString::number(w.site.records.sheetCount()));
    commands.navigator().loadSheet();
    editor.setField(notesColumn(1), QStringLiteral("復元用のコピーが要る変更"));
    commands.fields().fieldLeft(notesColumn(1));
    bool writingAlongside = true;
    const std::vector<double> registeringDuringRecovery = registerRuns(
        w,
        [&recovery] {
            recovery.flush();
            recovery.writeNow();
        },
        &writingAlongside);
    recovery.flush();
    // The copy alone: from the snapshot until the file is written.
    std::vector<double> recoveryWrites;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        recovery.writeNow();
        while (recovery.isWriting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        recoveryWrites.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const bool recoveryWritten = recovery.hasCopy() && writingAlongside;
    recovery.discard();
    const QString registered = w.site.records.cell(bench::kSheets, workRowColumn(1, WorkField::Actual));
    QPushButton *previous = w.button(w.main.get(), "Button3");
    QPushButton *next = w.button(w.main.get(), "Button4");
    const std::vector<double> stepping = timeRuns([previous, next](int run) { (run % 2 ? next : previous)->click(); });

    // One key typed into 記事 without leaving the field, the recovery writer
    // armed by it; one key in 会社名 of the settings form, a step of the
    // history; one print option of the list view, a step as well.
    const auto typeKey = [](QWidget *field, const QString &text) {
        field->setFocus();
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(field, &key);
    };
    auto *notes =
        w.main->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(SheetView::editNumberForColumn(notesColumn(2))));
    const std::vector<double> typingKeys = timeRuns([&](int run) { typeKey(notes, QString(QChar(u'あ' + run))); });
    const bool typedIsDue = recovery.isDue() && notes->text().size() >= kRuns;
    commands.fields().fieldLeft(notesColumn(2));
    auto *company = w.settings->findChild<QLineEdit *>(QStringLiteral("Edit5"));
    const int stepsBeforeSettings = commands.history().count();
    const std::vector<double> settingsKeys = timeRuns([&](int run) { typeKey(company, QString(QChar(u'ア' + run))); });
    const bool settingsTyped = commands.history().count() == stepsBeforeSettings + 1
        && w.site.basic.company.endsWith(QChar(u'ア' + kRuns - 1));
    auto *option = w.main->listView()->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    const std::vector<double> optionSteps = timeRuns([option](int) { option->click(); });
    const bool optionsStepped = commands.history().count() == stepsBeforeSettings + 1 + kRuns;
    // 削除 and 昨日と同じ ask first: their figures run from the answer until the
    // window waits for the user again (the notice after 削除, idle after 昨日と同じ).
    YesAnswerer yes;
    editor.setCurrentNo(QString::number(bench::kSheets / 2));
    commands.navigator().loadSheet();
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

    // 昨日と同じ, once on the new sheet after the last one and then again on
    // it, and 職種のみ複製 on a new sheet each time.
    const auto onNewSheet = [&editor, &commands, &w] {
        editor.setCurrentNo(QString::number(w.site.records.sheetCount() + 1));
        commands.navigator().loadSheet();
        Window::settle();
    };
    QPushButton *sameAsYesterday = w.button(w.main.get(), "Button26");
    onNewSheet();
    // The reminders are notes in the status bar: from the click until idle.
    const std::vector<double> carrying = timeRuns([sameAsYesterday](int) { sameAsYesterday->click(); });
    // 職種のみ複製 stores the new sheet and notes what it still lacks.
    QPushButton *tradesOnly = w.button(w.main.get(), "Button25");
    std::vector<double> tradesRuns;
    for (int run = 0; run < kRuns; ++run) {
        onNewSheet();
        QElapsedTimer clock;
        clock.start();
        tradesOnly->click();
        Window::settle();
        tradesRuns.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const int sheetsAfterCarrying = w.site.records.sheetCount();

    // ファイル → 保存: from the answer in the save dialog until the window is
    // idle; the file is written on a thread of its own meanwhile.
    std::vector<double> saving;
    {
        SaveDialogAnswerer answer(w.folder.filePath(QStringLiteral("saved")));
        QAction *save = w.main->findChild<QAction *>(QStringLiteral("N4"));
        for (int run = 0; run < kRuns; ++run) {
            commands.storage().finishSaving();
            save->trigger();
            Window::settle();
            saving.push_back(double(answer.answered.nsecsElapsed()) / 1e6);
        }
        commands.storage().finishSaving();
    }
    const bool saved = QFileInfo(w.folder.filePath(QStringLiteral("saved.poo"))).size() > 0 && !w.site.isModified();

    // The history filled to its 200 steps with commands of every kind: a
    // field typed, a line registered, a sheet deleted in the middle, a day
    // carried forward; its memory above the site as opened.
    int kind = 0;
    while (commands.history().count() < 200) {
        switch (kind++ % 4) {
        case 0:
            editor.setCurrentNo(QString::number(1 + (kind * 37) % w.site.records.sheetCount()));
            commands.navigator().loadSheet();
            editor.setField(notesColumn(1), QStringLiteral("記事 %1").arg(kind));
            commands.fields().fieldLeft(notesColumn(1));
            break;
        case 1:
            editor.setCurrentNo(QString::number(w.site.records.sheetCount()));
            commands.navigator().loadSheet();
            editor.setField(workRowColumn(2, WorkField::Actual), QString::number(kind % 9 + 1));
            commands.fields().saveChain();
            break;
        case 2:
            editor.setCurrentNo(QString::number(w.site.records.sheetCount() / 2));
            commands.navigator().loadSheet();
            remove->click();
            break;
        case 3:
            onNewSheet();
            sameAsYesterday->click();
            break;
        }
        Window::settle();
    }
    const double historyMb = double(bench::currentRssKib() - rssOpened) / 1024;

    if (registered != QString::number((kRuns - 1) % 7 + 1) || deleting.size() != kRuns || carrying.size() < kRuns - 1
        || sheetsAfterDeleting != bench::kSheets - kRuns || sheetsAfterUndoing != bench::kSheets
        || sheetsAfterCarrying != bench::kSheets + 1 + kRuns || tradesRuns.size() != kRuns || undoing.size() < kRuns
        || !saved || !recoveryWritten || !typedIsDue || !settingsTyped || !optionsStepped) {
        std::cerr << "an action did not do what it should: " << registering.size() << " registrations, "
                  << w.site.records.sheetCount() << " sheets, actual " << qPrintable(registered) << ", saved " << saved
                  << ", recovery written alongside " << recoveryWritten << ", typed key due " << typedIsDue
                  << ", settings typed " << settingsTyped << ", options stepped " << optionsStepped << "\n";
        return 1;
    }
    printRuns("register", registering);
    printRuns("register during a recovery write", registeringDuringRecovery);
    printRuns("recovery write", recoveryWrites);
    printRuns("next-sheet", stepping);
    printRuns("typed key (recovery armed)", typingKeys);
    printRuns("settings key", settingsKeys);
    printRuns("print option", optionSteps);
    printRuns("delete (answer to notice)", deleting);
    printRuns("delete (click to idle, boxes answered at once)", deletingWithBoxes);
    printRuns("same-as-yesterday (click to idle)", carrying);
    printRuns("trades-only (click to idle)", tradesRuns);
    printRuns("undo of delete", undoing);
    printRuns("save (answer to idle)", saving);
    bench::printFigure(bench::figureName("ui-register"), median(registering), 1, " ms");
    bench::printFigure(bench::figureName("ui-register", "-during-recovery"), median(registeringDuringRecovery), 1,
                       " ms");
    bench::printFigure(bench::figureName("recovery-write"), median(recoveryWrites), 1, " ms");
    bench::printFigure(bench::figureName("ui-next-sheet"), median(stepping), 1, " ms");
    bench::printFigure(bench::figureName("ui-typed-key"), median(typingKeys), 2, " ms");
    bench::printFigure(bench::figureName("ui-settings-key"), median(settingsKeys), 2, " ms");
    bench::printFigure(bench::figureName("ui-print-option"), median(optionSteps), 2, " ms");
    bench::printFigure(bench::figureName("ui-delete"), median(deleting), 1, " ms");
    bench::printFigure(bench::figureName("ui-same-as-yesterday"), median(carrying), 1, " ms");
    bench::printFigure(bench::figureName("ui-trades-only"), median(tradesRuns), 1, " ms");
    bench::printFigure(bench::figureName("ui-undo-delete"), median(undoing), 1, " ms");
    bench::printFigure(bench::figureName("ui-save"), median(saving), 1, " ms");
    bench::printFigure(bench::figureName("ui-history-200", "-rss"), historyMb, 0, " MB");
    // The window with every step above in its history.
    bench::printFigure(bench::figureName("ui-session", "-peak-rss"), double(bench::peakRssKib()) / 1024, 0, " MB");
    return 0;
}
