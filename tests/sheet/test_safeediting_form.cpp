// The paths on which a sheet used to be lost or changed unasked, driven
// through the real window and its dialogs.
#include "ui/calendarform.h"
#include "common/text.h"
#include "app/mainwindow.h"
#include "ui/inputdialog.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/fileoperations.h"
#include "editing/sheeteditor.h"
#include "document/sheetorder.h"
#include "document/site.h"
#include "ui/sheetview.h"
#include "support/forms.h"
#include "support/modalscript.h"
#include "support/testregistry.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QStatusBar>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// Test window built on MainForms with a calendar form parented to the main window. The calendar
// member is constructed after the base, so `main` already exists when it takes it as parent.
struct Window : MainForms {
    CalendarForm calendar{&main};

    Window() : MainForms(true)
    {
        // A dynamic_cast to a reference throws std::bad_cast instead of yielding null, so the test
        // stops here if dialogs() is not a MessageDialogs.
        dynamic_cast<MessageDialogs &>(main.dialogs()).setCalendar(&calendar);
        main.show();
        // Waiting for exposure lets the QTest mouse events in the tests reach a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    // Sheets 1..count on consecutive days, each with a work line, saved.
    void addSheets(int count)
    {
        // Fills sheets 1..count in order. For example, no = 3 gives the day "2021/06/03", the
        // content "配線3" and an actual of "3", so the totals are sums of the sheet numbers.
        SheetCommands &commands = main.commands();
        SheetEditor &editor = commands.editor();
        for (int no = 1; no <= count; ++no) {
            const QString day = QStringLiteral("2021/06/%1").arg(no, 2, 10, QLatin1Char('0'));
            // The number is set before the fields so each group of setField calls goes to sheet
            // `no`.
            editor.setCurrentNo(QString::number(no));
            editor.setField(kInstructionDateColumn, day);
            editor.setField(kWorkDateColumn, day);
            editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
            editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
            editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("配線%1").arg(no));
            editor.setField(workRowColumn(1, WorkField::Actual), QString::number(no));
            editor.setField(kSiteAgentColumn, QStringLiteral("山田太郎"));
            // Each sheet is saved before the next number is set, which leaves the last sheet
            // (count) current.
            commands.fields().saveChain();
        }
    }
    template<typename T> T *find(const QString &name) const
    {
        // Looks in the main window first, then in the input dialog if there is one, and returns
        // null if neither has the name.
        T *widget = main.findChild<T *>(name);
        if (!widget && input)
            widget = input->findChild<T *>(name);
        return widget;
    }
    // Unlike find, this searches only the input dialog and dereferences `input` without a check,
    // so it needs the dialog to exist.
    QComboBox *box(int n) const { return input->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(n)); }
    // Rows are sheet numbers counted from 1, as in cell(2, …) for sheet 2.
    QString cell(int row, int column) const { return site.records.cell(row, column); }
};

// The calendar picks `day`.
ModalScript &pickDay(ModalScript &script, CalendarForm *calendar, const QDate &day)
{
    // Registers a step for when the calendar form is shown. The step emits clicked(day) from its
    // inner QCalendarWidget as a user's pick would. The script is returned so further steps such
    // as box() can be chained.
    return script.window(calendar,
                         [calendar, day](QWidget *) { emit calendar->findChild<QCalendarWidget *>()->clicked(day); });
}

// A click into a box, then keys as a user types them after it.
void clickAndType(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    // Events are processed between the click and the keys so focus and click handlers run before
    // the text arrives.
    QCoreApplication::processEvents();
    typeKeys(field, text);
}

QString fieldName(int column)
{
    // Maps a record column to the sheet's edit widget, which is named "Edit" plus the number
    // SheetView gives for that column.
    return QStringLiteral("Edit%1").arg(SheetView::editNumberForColumn(column));
}

void clickListRow(QTableView *list, int row, Qt::MouseButton button)
{
    // `row` counts from 1 while the model counts from 0. Row 7 uses index(6, 1), and the press and
    // release land on that cell's centre.
    const QPoint at = list->visualRect(list->model()->index(row - 1, 1)).center();
    QTest::mousePress(list->viewport(), button, {}, at);
    QTest::mouseRelease(list->viewport(), button, {}, at);
}

}  // namespace

class SafeEditingForm : public QObject
{
    Q_OBJECT
private slots:
    // Sheet 2 is current after addSheets(2), and its work date is 2021/06/02. Picking the 20th as
    // its instruction date is refused through a message box answered はい. The test checks that the
    // label, the stored cell and the later edits all still hold the 2nd, and that no third sheet
    // appears.
    void discardedDatePickKeepsTheSheet()
    {
        Window w;
        w.addSheets(2);
        // The last sheet that addSheets saved stays current.
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("2"));
        QString message;
        ModalScript script;
        // An instruction date after the work date.
        pickDay(script, &w.calendar, QDate(2021, 6, 20)).box(QStringLiteral("はい"), &message);
        // Clicking this label brings up the calendar that the script answers.
        QTest::mouseClick(w.find<QLabel>(QStringLiteral("Label3")), Qt::LeftButton);
        // done() is true only once every scripted step has run; report() says which did not.
        QVERIFY2(script.done(), qPrintable(script.report()));
        QVERIFY2(message.contains(QStringLiteral("2021/06/20")) && message.contains(QStringLiteral("2021/06/02")),
                 qPrintable(message));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label5"))->text(), QStringLiteral("令和3年6月2日"));
        QCOMPARE(w.cell(2, kInstructionDateColumn), QStringLiteral("2021/06/02"));
        // A weather chosen afterwards is written to sheet 2, which keeps its date.
        QComboBox *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"));
        // Emitting activated(1) acts as choosing the second entry without opening the popup.
        emit weather->activated(1);
        QCOMPARE(w.cell(2, kWeatherColumn), weather->itemText(1));
        QCOMPARE(w.cell(2, kWorkDateColumn), QStringLiteral("2021/06/02"));
        QCOMPARE(w.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線2"));
        QCOMPARE(w.site.records.sheetCount(), 2);
    }

    void rangeDeletionHighlightsAndAsks()
    {
        Window w;
        // Eight sheets with actuals 1..8 make the totals check at the end traceable.
        w.addSheets(8);
        w.main.commands().navigator().showListView();
        auto *list = w.find<QTableView>(QStringLiteral("StringGrid2"));
        QVERIFY(list && list->isVisible());
        // A drag over rows 4-5, then a right click on row 7.
        const QPoint row4 = list->visualRect(list->model()->index(3, 1)).center();
        const QPoint row5 = list->visualRect(list->model()->index(4, 1)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row4);
        QTest::mouseMove(list->viewport(), row5);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row5);
        auto *popup = w.main.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        // Queued before the right click, so that once the popup opens and the event loop runs, the
        // popup is closed again and the test carries on.
        QTimer::singleShot(0, popup, &QMenu::close);
        clickListRow(list, 7, Qt::RightButton);
        QList<int> highlighted;
        // selectedRows gives rows from 0, so 1 is added to get list row numbers. The rows are
        // sorted because the selection model does not return them in order.
        for (const QModelIndex &index : list->selectionModel()->selectedRows())
            highlighted << index.row() + 1;
        std::sort(highlighted.begin(), highlighted.end());
        QCOMPARE(highlighted, (QList<int>{4, 5, 6, 7}));

        // Enter answers いいえ: nothing is deleted.
        QString question;
        {
            ModalScript script;
            // Matches any message box, keeps its question and answers with Return, which the test
            // expects to take the default answer.
            script.then([](QWidget *modal) { return qobject_cast<QMessageBox *>(modal) != nullptr; },
                        [&question](QWidget *modal) {
                            question = static_cast<QMessageBox *>(modal)->text();
                            QTest::keyClick(modal, Qt::Key_Return);
                        });
            // The same N1 action of the popup is triggered again below with both confirmations
            // answered はい.
            popup->findChild<QAction *>(QStringLiteral("N1"))->trigger();
            QVERIFY2(script.done(), qPrintable(script.report()));
        }
        QCOMPARE(question, QStringLiteral("No.4～No.7 の 4 枚を削除しますか？"));
        QCOMPARE(w.site.records.sheetCount(), 8);

        ModalScript script;
        script.box(QStringLiteral("はい")).box(QStringLiteral("はい"));
        popup->findChild<QAction *>(QStringLiteral("N1"))->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        // Four of eight sheets go, so the former sheet 8 becomes row 4.
        QCOMPARE(w.site.records.sheetCount(), 4);
        QCOMPARE(w.cell(4, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線8"));
        // The totals of the sheets that stay were computed again: 1+2+3+8.
        QCOMPARE(w.cell(4, totalsColumn(3, 0)), QStringLiteral("14"));
    }

    void typedWeatherIsKeptWhenStepping()
    {
        Window w;
        w.addSheets(2);
        QComboBox *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"));
        // typeInto leaves the text in the weather edit without choosing an entry. Stepping with ◀
        // must still store it on sheet 2 before moving to sheet 1.
        typeInto(weather->lineEdit(), QStringLiteral("小雨"));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button3")), Qt::LeftButton);  // ◀
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("1"));
        QCOMPARE(w.cell(2, kWeatherColumn), QStringLiteral("小雨"));
        QCOMPARE(w.cell(1, kWeatherColumn), QStringLiteral("晴れ"));
    }

    // On the new sheet, with the date left unpicked: the typed weather is kept
    // as a sheet that waits for its date, marked in the sheet and the list.
    void typedWeatherOnTheNewSheetWaitsForItsDate()
    {
        Window w;
        w.addSheets(2);
        SheetCommands &commands = w.main.commands();
        SheetEditor &editor = commands.editor();
        // The calendar offered for the missing date is closed without a pick.
        ModalScript script;
        // Rejecting closes the calendar with no date picked, which is what leaves sheet 3 without
        // a date.
        const auto close = [](QWidget *calendar) { static_cast<QDialog *>(calendar)->reject(); };
        script.window(&w.calendar, close);
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button4")), Qt::LeftButton);  // ▶ to the new sheet
        QCOMPARE(editor.currentNo(), QStringLiteral("3"));
        // Typed as an input method commits it; the calendar offers itself on the edit.
        QLineEdit *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"))->lineEdit();
        weather->setFocus();
        // A key event with key code 0 and only text carries the characters the way an input method
        // commit does, without a key press for each character.
        QKeyEvent commit(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("曇り"));
        QApplication::sendEvent(weather, &commit);
        // Leaving sheet 3 with ◀ stores it even though it has no date, so the sheet count rises
        // from 2 to 3.
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button3")), Qt::LeftButton);  // ◀
        QCOMPARE(editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(w.site.records.sheetCount(), 3);
        QCOMPARE(w.cell(3, kWeatherColumn), QStringLiteral("曇り"));
        QVERIFY(isUndatedSheet(w.site.records, 3));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button4")), Qt::LeftButton);  // ▶
        QCOMPARE(editor.currentNo(), QStringLiteral("3"));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label5"))->text(), QStringLiteral("日付なし"));
        // The model index counts from 0, so index(2, …) is sheet 3, the one cell(3, …) reads.
        QCOMPARE(w.site.records.data(w.site.records.index(2, kInstructionDateColumn), Qt::DisplayRole).toString(),
                 QStringLiteral("日付なし"));
        // Checked last because the calendar can come up on ▶ or on the edit; the script only has
        // to have run by now.
        QVERIFY2(script.done(), qPrintable(script.report()));
    }

    // A work-line field takes no typing: a key opens the input dialog on its
    // line, and nothing reaches the sheet unless it is registered there.
    void typingIntoAWorkLineOpensTheInputDialog()
    {
        Window w;
        w.addSheets(1);
        auto *content = w.find<QLineEdit>(fieldName(workRowColumn(1, WorkField::Content1)));
        QVERIFY(content);
        bool opened = false;
        ModalScript script;
        script.window(w.input.get(), [&opened](QWidget *dialog) {
            opened = true;
            static_cast<QDialog *>(dialog)->reject();
        });
        content->setFocus();
        // Any printable key will do; the test only needs a key that is not let through as text.
        QTest::keyClick(content, Qt::Key_X);
        QVERIFY2(script.done(), qPrintable(script.report()));
        QVERIFY(opened);
        // The dialog was rejected, so the field and the stored cell both keep the content from
        // addSheets.
        QCOMPARE(content->text(), QStringLiteral("配線1"));
        QCOMPARE(w.cell(1, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線1"));
    }

    void personnelTypingReplacesAndIsChecked()
    {
        Window w;
        w.addSheets(1);
        InputDialog *dialog = w.input.get();
        QString planned;
        QString actual;
        QString warning;
        QString weatherAfterClear;
        ModalScript script;
        script.window(dialog, [&](QWidget *) {
            // The dialog is activated and waited for so that the clicks and keys below reach it
            // rather than the main window.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QComboBox *plannedBox = w.box(8);
            QComboBox *actualBox = w.box(9);
            // Boxes 8 and 9 of the input dialog take the planned and actual personnel. Clicking
            // first and then typing shows that the typing replaces what the box held.
            clickAndType(plannedBox->lineEdit(), QStringLiteral("5"));
            clickAndType(actualBox->lineEdit(), QStringLiteral("3"));
            planned = plannedBox->currentText();
            actual = actualBox->currentText();
            // A personnel text the totals cannot count is refused and named.
            clickAndType(actualBox->lineEdit(), QStringLiteral("3人"));
            // Registering with "3人" in the actual box brings up the warning that the script's box
            // step answers はい, keeping its text.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
            // Clear empties the line, not the weather.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
            weatherAfterClear = w.box(12)->currentText();
            dialog->reject();
        });
        script.box(QStringLiteral("はい"), &warning);
        QTest::mouseClick(w.find<QLineEdit>(fieldName(workRowColumn(2, WorkField::Trade))), Qt::LeftButton);
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(planned, QStringLiteral("5"));
        QCOMPARE(actual, QStringLiteral("3"));
        QVERIFY2(warning.contains(QStringLiteral("実施人員")) && warning.contains(QStringLiteral("3人")),
                 qPrintable(warning));
        QCOMPARE(weatherAfterClear, QStringLiteral("晴れ"));
        QCOMPARE(w.cell(1, workRowColumn(2, WorkField::Actual)), QString());
        QCOMPARE(w.cell(1, workRowColumn(2, WorkField::Planned)), QString());
        QCOMPARE(w.cell(1, kWeatherColumn), QStringLiteral("晴れ"));
    }

    void undoBringsADeletedSheetBack()
    {
        Window w;
        w.addSheets(3);
        // Whole rows are kept so that undo can be compared field by field, not only by count.
        QList<Row> before;
        for (int r = 1; r <= 3; ++r)
            before << w.site.records.row(r);
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button3")), Qt::LeftButton);  // ◀ to sheet 2
        {
            ModalScript script;
            script.box(QStringLiteral("はい")).box(QStringLiteral("はい"));
            // Deleting sheet 2 takes two はい answers.
            QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button9")), Qt::LeftButton);  // 削除
            QVERIFY2(script.done(), qPrintable(script.report()));
        }
        QCOMPARE(w.site.records.sheetCount(), 2);
        // Sheets 1 and 3 remain with actuals 1 and 3, so the recomputed total on the new sheet 2
        // is 4.
        QCOMPARE(w.cell(2, totalsColumn(3, 0)), QStringLiteral("4"));

        auto *undo = w.main.findChild<QAction *>(QStringLiteral("Undo"));
        auto *redo = w.main.findChild<QAction *>(QStringLiteral("Redo"));
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        // Redo is expected on Ctrl+Y rather than on the platform's standard redo key.
        QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        undo->trigger();  // 元に戻す
        QCOMPARE(w.site.records.sheetCount(), 3);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(w.site.records.row(r), before[r - 1]);
        // Undo also returns to the sheet that was deleted and shows its fields again.
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("2"));
        QCOMPARE(w.find<QLineEdit>(fieldName(workRowColumn(1, WorkField::Content1)))->text(), QStringLiteral("配線2"));

        redo->trigger();  // やり直し
        QCOMPARE(w.site.records.sheetCount(), 2);
        // After redo the former sheet 3 is again at position 2.
        QCOMPARE(w.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線3"));
    }
};

// The history through the window: what the keys and the menu take back.
class UndoForm : public QObject
{
    Q_OBJECT
private slots:
    // Ctrl+Z in the field typed into takes the typing back, and only that;
    // Ctrl+Y brings it back. The field's own undo does not get the keys.
    void undoKeysInAField()
    {
        Window w;
        w.addSheets(2);
        QLineEdit *notes = w.find<QLineEdit>(fieldName(notesColumn(1)));
        QLineEdit *patrol = w.find<QLineEdit>(fieldName(patrolColumn(1)));
        clickAndType(patrol, QStringLiteral("巡回"));
        // Tab leaves the field, which is what stores the patrol text in the cell, as the next
        // check shows.
        QTest::keyClick(patrol, Qt::Key_Tab);
        QCOMPARE(w.cell(2, patrolColumn(1)), QStringLiteral("巡回"));
        clickAndType(notes, QStringLiteral("搬入"));
        QVERIFY(notes->hasFocus());
        auto *undo = w.main.findChild<QAction *>(QStringLiteral("Undo"));
        // The undo action's text names the last step, here the notes typing that is still in the
        // focused field.
        QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U) 記事の入力"));

        // Ctrl+Z is sent to the field itself. The typing is removed from both the field and the
        // cell, so the window's history took the key and not the field's own undo.
        QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(notes->text(), QString());
        QCOMPARE(w.cell(2, notesColumn(1)), QString());
        // The patrol line typed before stays.
        QCOMPARE(patrol->text(), QStringLiteral("巡回"));
        QCOMPARE(w.cell(2, patrolColumn(1)), QStringLiteral("巡回"));
        QTest::keyClick(notes, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(notes->text(), QStringLiteral("搬入"));
        QCOMPARE(w.cell(2, notesColumn(1)), QStringLiteral("搬入"));
        // The next Ctrl+Z takes back the typing, the one after it the patrol line.
        QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
        // The first of these takes the notes typing back again after the redo, and the second
        // removes the patrol line.
        QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.cell(2, patrolColumn(1)), QString());
        QCOMPARE(patrol->text(), QString());
    }

    // 保存 is no step: 元に戻す right after it takes back the last change,
    // and closing then asks about the change it took back, not before.
    void undoAfterSaveTakesBackTheLastChange()
    {
        Window w;
        w.addSheets(2);
        QLineEdit *staff = w.find<QLineEdit>(fieldName(siteStaffColumn(2)));
        clickAndType(staff, QStringLiteral("中村"));
        // Tab stores the staff name so that it is a history step before the save.
        QTest::keyClick(staff, Qt::Key_Tab);
        // QTemporaryDir removes the folder and the saved file when the test ends.
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("現場"));
        ModalScript script;
        // Any file dialog is answered by choosing a name in the temporary folder and accepting.
        script.then([](QWidget *modal) { return qobject_cast<QFileDialog *>(modal) != nullptr; },
                    [&chosen](QWidget *modal) {
                        auto *dialog = static_cast<QFileDialog *>(modal);
                        dialog->selectFile(chosen);
                        QMetaObject::invokeMethod(dialog, "accept");
                    });
        // N4 starts the save that asks for a file name.
        w.main.findChild<QAction *>(QStringLiteral("N4"))->trigger();
        QVERIFY2(script.done(), qPrintable(script.report()));
        // The save is completed here before the modified flag is read.
        QVERIFY(w.main.commands().storage().finishSaving());
        QVERIFY(!w.site.isModified());
        auto *undo = w.main.findChild<QAction *>(QStringLiteral("Undo"));
        QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U) 現場担当者の入力"));
        undo->trigger();
        QCOMPARE(w.cell(2, siteStaffColumn(2)), QString());
        QCOMPARE(staff->text(), QString());
        // Undoing past the save makes the site differ from the file again.
        QVERIFY(w.site.isModified());
        w.main.findChild<QAction *>(QStringLiteral("Redo"))->trigger();
        QCOMPARE(w.cell(2, siteStaffColumn(2)), QStringLiteral("中村"));
        // Redo returns to exactly the saved contents, so the site counts as unmodified once more.
        QVERIFY(!w.site.isModified());
        QVERIFY(w.main.close());  // nothing differs from the file: no question
    }

    // With the trades carried to the next day, ▶ and ◀ leave no sheet behind.
    void stepsWithCarriedTradesStoreNothing()
    {
        Window w;
        w.addSheets(2);
        // Set directly on the site's settings, after the sheets exist, so only the steps below are
        // affected.
        w.site.writable().basic.carryTradesForward = true;
        // mid(1, 3) keeps the three rows from index 1, which are compared again after ▶ and ◀.
        const QList<Row> before = w.site.records.allRows().mid(1, 3);
        // The notice that the new sheet still needs its work content is a
        // note in the status bar: no box to answer.
        ModalScript script;
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button4")), Qt::LeftButton);  // ▶
        QVERIFY2(script.done(), qPrintable(script.report()));
        QCOMPARE(w.main.statusBar()->currentMessage(), QStringLiteral("作業内容を入力してください。"));
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("3"));
        // The trade of sheet 2 has been carried onto the new sheet 3.
        QCOMPARE(w.find<QLineEdit>(fieldName(workRowColumn(1, WorkField::Trade)))->text(), QStringLiteral("A電気"));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button3")), Qt::LeftButton);  // ◀
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("2"));
        QCOMPARE(w.site.records.sheetCount(), 2);
        QCOMPARE(w.site.records.allRows().mid(1, 3), before);
        // Passes if there is nothing to undo, or if the last step is not the trade-only copy.
        QVERIFY(!w.main.commands().canUndo() || w.main.commands().undoText() != QStringLiteral("職種のみ複製"));
    }

    // Clear, then 登録, clears the work line on the sheet and in the list.
    void clearThenRegisterClearsTheLine()
    {
        Window w;
        w.addSheets(2);
        ModalScript script;
        script.window(w.input.get(), [](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);  // Clear
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);  // 登録
        });
        QTest::mouseClick(w.find<QLineEdit>(fieldName(workRowColumn(1, WorkField::Content1))), Qt::LeftButton);
        QVERIFY2(script.done(), qPrintable(script.report()));
        for (int f = 0; f < kWorkFieldsPerRow; ++f)
            QVERIFY(isBlank(w.cell(2, workRowColumn(1, WorkField(f)))));
        QCOMPARE(w.find<QLineEdit>(fieldName(workRowColumn(1, WorkField::Content1)))->text(), QString());
        QCOMPARE(w.cell(2, kWeatherColumn), QStringLiteral("晴れ"));
        QCOMPARE(w.main.findChild<QAction *>(QStringLiteral("Undo"))->text(),
                 QStringLiteral("元に戻す(&U) 作業行 1 のクリア"));
    }
};

NIPPO_TEST(SafeEditingForm)
NIPPO_TEST(UndoForm)
#include "test_safeediting_form.moc"
