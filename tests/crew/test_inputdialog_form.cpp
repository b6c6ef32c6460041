/*
 * Drives the work-line input dialog through a shown main window. A click on a sheet field opens
 * the dialog modally, and a script queued beforehand with whenModalIs or ModalScript runs while it
 * is open. When the dialog opens the settings form, a further nested script runs inside that form.
 * The scripts only store what they observe in locals, and those are checked after the click
 * returns, so a failed check never leaves a modal window open. Before any dialog opens, the Forms
 * fixture gives each test a worker row and, through saveDatedSheet, a dated and saved sheet.
 */
#include "ui/inputdialog.h"
#include "editing/worklineinput.h"
#include "ui/settingsform.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "ui/sheetview.h"
#include "app/mainwindow.h"
#include "support/forms.h"
#include "support/modalscript.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// Row 1 of the worker table holds the three texts a later pick from the settings grid is expected
// to put into the dialog's boxes 1 to 3. The window is shown so that simulated clicks reach its
// fields.
struct Forms : MainForms {
    Forms() : MainForms(true)
    {
        site.writable().basicWorkers.setRow(
            1, {QStringLiteral("1"), QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木"), {}});
        main.show();
    }
    // Sheet 1 dated 2021/06/04 with its weather, saved.
    void saveDatedSheet()
    {
        SheetCommands &commands = main.commands();
        SheetEditor &editor = commands.editor();
        editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(kWorkDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
        // saveChain stores the three edited fields for sheet 1. The dialog is later expected to
        // show this date in its era form.
        commands.fields().saveChain();
    }
};

}  // namespace

class InputDialogForm : public QObject
{
    Q_OBJECT
private slots:
    void fillAWorkLineThroughTheDialog()
    {
        Forms f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        f.saveDatedSheet();
        // Panel12 is expected to be hidden before the dialog opens, visible while it is open, and
        // hidden again after it closes.
        QWidget *strip = f.main.findChild<QWidget *>(QStringLiteral("Panel12"));
        QVERIFY(strip);
        QVERIFY(!strip->isVisible());

        InputDialog *dialog = f.input.get();
        SettingsForm *settings = f.settings.get();
        // Both lookups go by object name and return null when the name is missing, which crashes
        // at the call instead of failing a check.
        const auto combo = [dialog](int n) {
            return dialog->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(n));
        };
        const auto button = [](QWidget *form, const char *name) {
            return form->findChild<QPushButton *>(QString::fromLatin1(name));
        };
        bool dialogShown = false;
        bool stripShown = false;
        QString lineLabel;
        QString date;
        bool settingsShown = false;
        QStringList picked;
        QString planned;
        QString actual;
        bool closedByRegister = false;

        // The script must be queued before the click on Edit33 below, because that click only
        // returns once the dialog has closed.
        whenModalIs(dialog, [&] {
            dialogShown = true;
            stripShown = strip->isVisible();
            lineLabel = dialog->findChild<QLabel *>(QStringLiteral("Label21"))->text();
            date = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text();

            // 設定呼出 opens the settings form on top; a double click on the worker picks it.
            whenModalIs(settings, [&] {
                settingsShown = true;
                QTableView *grid = settings->findChild<QTableView *>(QStringLiteral("StringGrid3"));
                const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
                // If the pick did not close the form, rejecting it lets the Button9 click return
                // instead of blocking the test.
                if (settings->isVisible())
                    settings->reject();  // no pick: keep the test from hanging
            });
            QTest::mouseClick(button(dialog, "Button9"), Qt::LeftButton);
            // After the settings form closes, boxes 1 to 3 are expected to hold the three texts of
            // the worker row.
            picked = {combo(1)->currentText(), combo(2)->currentText(), combo(3)->currentText()};

            typeInto(combo(4)->lineEdit(), QStringLiteral("配線"));
            // After these two clicks of Button3, the test expects both box 8 and box 9 to read 2.
            QTest::mouseClick(button(dialog, "Button3"), Qt::LeftButton);
            QTest::mouseClick(button(dialog, "Button3"), Qt::LeftButton);
            planned = combo(8)->currentText();
            actual = combo(9)->currentText();
            // Button1 registers the line and is expected to close the dialog. If the dialog stays
            // open, rejecting it still ends the modal loop, so the failure is reported by the
            // checks below.
            QTest::mouseClick(button(dialog, "Button1"), Qt::LeftButton);
            closedByRegister = !dialog->isVisible();
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(f.main.findChild<QLineEdit *>(QStringLiteral("Edit33")), Qt::LeftButton);

        QVERIFY(dialogShown);
        QVERIFY(stripShown);
        QCOMPARE(lineLabel, QStringLiteral("3"));
        // The sheet date 2021/06/04 must appear in its era form, not as stored.
        QCOMPARE(date, QStringLiteral("令和3年6月4日"));
        QVERIFY(settingsShown);
        QCOMPARE(picked, (QStringList{QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木")}));
        QCOMPARE(planned, QStringLiteral("2"));
        QCOMPARE(actual, QStringLiteral("2"));
        QVERIFY(closedByRegister);

        QVERIFY(!dialog->isVisible());
        QVERIFY(!strip->isVisible());
        const auto sheetText = [&f](int n) {
            return f.main.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(n))->text();
        };
        // Edit30 to Edit32 take the picked worker texts, and Edit37 and Edit38 take the two
        // counts. The record of sheet 1 and the first row of the totals grid must follow them.
        QCOMPARE(sheetText(30), QStringLiteral("A電気"));
        QCOMPARE(sheetText(31), QStringLiteral("田中"));
        QCOMPARE(sheetText(32), QStringLiteral("鈴木"));
        QCOMPARE(sheetText(33), QStringLiteral("配線"));
        QCOMPARE(sheetText(37), QStringLiteral("2"));
        QCOMPARE(sheetText(38), QStringLiteral("2"));
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Trade)), QStringLiteral("A電気"));
        auto *totals = f.main.findChild<QTableView *>(QStringLiteral("StringGrid1"));
        QCOMPARE(totals->model()->index(0, 0).data().toString(), QStringLiteral("A電気"));
        QCOMPARE(totals->model()->index(0, 1).data().toString(), QStringLiteral("2"));
    }

    // Opening a line again, with the focus left in the trade box, shows and
    // registers its trade as stored, also a trade outside the worker list.
    void reopenedLineKeepsItsTrade()
    {
        Forms f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        SheetCommands &commands = f.main.commands();
        SheetEditor &editor = commands.editor();
        // B建設 is not in the worker table, so a trade shown after reopening can only come from the
        // stored line, not from the list.
        const QList<QPair<WorkField, QString>> line = {
            {WorkField::Trade, QStringLiteral("B建設")},       {WorkField::Responsible, QStringLiteral("佐藤")},
            {WorkField::Confirmation, QStringLiteral("山田")}, {WorkField::Content1, QStringLiteral("型枠")},
            {WorkField::Safety1, QStringLiteral("足元注意")},  {WorkField::Planned, QStringLiteral("4")},
            {WorkField::Actual, QStringLiteral("3")},          {WorkField::Inspection, QStringLiteral("良")},
        };
        for (const auto &[field, text] : line)
            editor.setField(workRowColumn(1, field), text);
        f.saveDatedSheet();
        commands.navigator().loadSheet();  // the dates' era texts, as after opening a file
        InputDialog *dialog = f.input.get();
        QStringList shownTrades;
        // The focus is put into the trade box, and processEvents runs the focus change before the
        // text is read and 登録 is clicked, so the text recorded is the one after focus handling.
        const auto registerWithFocusInTrade = [&](QWidget *) {
            QApplication::setActiveWindow(dialog);
            dialog->box(WorkLineInput::Box::Trade)->setFocus();
            QCoreApplication::processEvents();
            shownTrades << dialog->box(WorkLineInput::Box::Trade)->currentText();
            dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        };
        // The script expects the dialog twice, in order, once for each click on the trade field.
        // done tells whether both windows came, and report describes what went wrong otherwise.
        ModalScript script;
        script.window(dialog, registerWithFocusInTrade).window(dialog, registerWithFocusInTrade);
        auto *tradeField = f.main.findChild<QLineEdit *>(
            QStringLiteral("Edit%1").arg(SheetView::editNumberForColumn(workRowColumn(1, WorkField::Trade))));
        QTest::mouseClick(tradeField, Qt::LeftButton);
        QTest::mouseClick(tradeField, Qt::LeftButton);
        QCOMPARE(shownTrades, (QStringList{QStringLiteral("B建設"), QStringLiteral("B建設")}));
        QVERIFY2(script.done(), qPrintable(script.report()));
        for (const auto &[field, text] : line)
            QCOMPARE(f.site.records.cell(1, workRowColumn(1, field)), text);
    }

    // What a box completes from its list is what the line takes.
    void completedTextIsRegistered()
    {
        Forms f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        f.saveDatedSheet();
        InputDialog *dialog = f.input.get();
        QString shown;
        whenModalIs(dialog, [&] {
            auto *trade = dialog->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
            QApplication::setActiveWindow(dialog);
            // Typing A into the trade box is expected to complete to A電気 from the worker list.
            typeInto(trade->lineEdit(), QStringLiteral("A"));
            shown = trade->currentText();
            dialog->reject();
        });
        QTest::mouseClick(f.main.findChild<QLineEdit *>(QStringLiteral("Edit33")), Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("A電気"));
        // After the reject, the dialog's input still holds the completed text, not the typed A.
        QCOMPARE(dialog->input().text(WorkLineInput::Box::Trade), QStringLiteral("A電気"));
    }

    // Enter on 登録 registers (here: flags the missing fields), the kept pick
    // lists show in the personnel boxes, and Esc backs out without applying.
    void keyboardRegisterPickListsAndEsc()
    {
        Forms f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        f.saveDatedSheet();
        // A planned entry put first and an actual entry put last must show at those same ends of
        // boxes 8 and 9.
        f.site.writable().pickLists.lists[PickLists::Planned].prepend(QStringLiteral("250"));
        f.site.writable().pickLists.lists[PickLists::Actual].append(QStringLiteral("1.5"));

        InputDialog *dialog = f.input.get();
        const auto combo = [dialog](int n) {
            return dialog->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(n));
        };
        bool errorBarAfterEnter = false;
        QString firstPlanned;
        QString lastActual;
        bool closedByEsc = false;
        whenModalIs(dialog, [&] {
            typeInto(combo(4)->lineEdit(), QStringLiteral("配線"));
            auto *registerButton = dialog->findChild<QPushButton *>(QStringLiteral("Button1"));
            // Return on the focused Button1 registers. With only the content typed, the missing
            // fields are expected to show the Panel4 error bar while the dialog stays open.
            registerButton->setFocus(Qt::TabFocusReason);
            QTest::keyClick(registerButton, Qt::Key_Return);
            errorBarAfterEnter = dialog->findChild<QWidget *>(QStringLiteral("Panel4"))->isVisible();
            firstPlanned = combo(8)->itemText(0);
            lastActual = combo(9)->itemText(combo(9)->count() - 1);
            QTest::keyClick(combo(4)->lineEdit(), Qt::Key_Escape);
            closedByEsc = !dialog->isVisible();
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(f.main.findChild<QLineEdit *>(QStringLiteral("Edit33")), Qt::LeftButton);

        QVERIFY(errorBarAfterEnter);
        QCOMPARE(firstPlanned, QStringLiteral("250"));
        QCOMPARE(lastActual, QStringLiteral("1.5"));
        QVERIFY(closedByEsc);
        QCOMPARE(f.main.findChild<QLineEdit *>(QStringLiteral("Edit33"))->text(), QString());
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Content1)), QString());
    }
};

// NIPPO_TEST registers the class. The moc include is needed because the Q_OBJECT class is declared
// in this source file.
NIPPO_TEST(InputDialogForm)
#include "test_inputdialog_form.moc"
