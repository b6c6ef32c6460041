/*
 * Qt Test cases that work the main window and its forms with keys only. One data-driven case opens
 * each named form over a loaded test file. The helper unreachedByTab then reports any control that
 * Tab never lands on, and the case checks that the walk left no undo step and no extra record row.
 * The other cases press arrows, Enter, F4 and typed text on the list view, the date captions and a
 * work line. They then check the view state, the picked date or the text now in the modal dialog.
 * Each modal form is answered by a whenModalIs callback registered before the key that opens it.
 */
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "editing/worklineinput.h"
#include "ui/calendarform.h"
#include "ui/listview.h"
#include "ui/tradereportwindow.h"
#include "support/forms.h"
#include "support/keyboardwalk.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

// Each form can be worked without a mouse: Tab reaches every control on it.
class KeyboardWalk : public QObject
{
    Q_OBJECT
private slots:
    // One row per form name. tabReachesEveryControl maps each name onto a window or a settings
    // page, so a name added here also needs a branch there.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *form :
             {"sheet", "list view", "input dialog", "workers", "contents", "basic", "calendar", "trade report"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, form);
        MainForms f(true);
        // The walk runs over a site loaded from the test file rather than over an empty site.
        QVERIFY(f.main.commands().storage().openNamedFile(QStringLiteral(NIPPO_TEST_DATA "/ten_sheets.poo")));
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QWidget *window = &f.main;
        // It is never attached to the main window in this case; it only serves as the window
        // walked for the "calendar" row.
        CalendarForm calendar;
        const std::pair<const char *, SettingsForm::Page> pages[] = {{"workers", SettingsForm::Page::Workers},
                                                                     {"contents", SettingsForm::Page::Contents},
                                                                     {"basic", SettingsForm::Page::Basic}};
        // "list view" stays in the main window but switches it to the list first. "sheet" falls
        // through to the page loop, matches no page, and leaves window on the main form.
        if (form == QLatin1String("list view")) {
            f.main.commands().navigator().showListView();
        } else if (form == QLatin1String("input dialog")) {
            window = f.input.get();
        } else if (form == QLatin1String("calendar")) {
            window = &calendar;
        } else if (form == QLatin1String("trade report")) {
            window = f.main.findChild<TradeReportWindow *>();
        } else {
            for (const auto &[name, page] : pages) {
                if (form == QLatin1String(name)) {
                    f.settings->showPage(page);
                    window = f.settings.get();
                }
            }
        }
        // The main window was already waited for. Any other window must be shown and become active
        // before focus can move among its controls.
        if (window != &f.main) {
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        // Taken before the walk, so the later comparison catches a record row added when a field
        // is left.
        const int rowsBefore = f.site.records.rows();
        // The names of unreached controls are joined with spaces, so a failure lists them and
        // success compares as an empty string.
        QCOMPARE(unreachedByTab(window).join(QLatin1Char(' ')), QString());
        // Walking through changes nothing, leaving 天候 included.
        QCOMPARE(f.main.commands().undoText(), QString());
        // Both the undo text and canUndo are checked, so neither a named nor an unnamed undo step
        // may have been pushed.
        QVERIFY(!f.main.commands().canUndo());
        QCOMPARE(f.site.records.rows(), rowsBefore);
        window->hide();
    }

    // In the list the arrows move the range and the preview as clicks do,
    // and Enter opens the sheet, as a double click does.
    void listOpensASheetFromTheKeyboard()
    {
        MainForms f(false);
        // Three sheets numbered 1 to 3, with work dates 2021/08/01 to 2021/08/03.
        for (int row = 1; row <= 3; ++row) {
            setSiteCell(f.site, row, kNoColumn, QString::number(row));
            setSiteCell(f.site, row, kWorkDateColumn, QStringLiteral("2021/08/0%1").arg(row));
        }
        setSiteSheetCount(f.site, 3);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        f.main.commands().navigator().showListView();
        // The list grid is found by its object name. Its current index is put on row 0, so the two
        // Down presses below land on the third row.
        auto *list = f.main.findChild<QTableView *>(QStringLiteral("StringGrid2"));
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        // Two Downs from row 0 reach the sheet numbered "3", so both range ends become "3". QTRY
        // polls until the view state catches up with the key.
        QTRY_COMPARE(f.main.commands().viewState().rangeLast(), QStringLiteral("3"));
        QCOMPARE(f.main.commands().viewState().rangeFirst(), QStringLiteral("3"));
        // Shift+Up extends the selection upward: the first end stays "3" and the last end moves to
        // "2".
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        QTRY_COMPARE(f.main.commands().viewState().rangeLast(), QStringLiteral("2"));
        QCOMPARE(f.main.commands().viewState().rangeFirst(), QStringLiteral("3"));
        // Return opens the row last moved to, so the sheet shown afterwards is No. "2".
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.main.commands().viewState().view(), ViewState::View::Sheet);
        QCOMPARE(f.main.commands().editor().currentNo(), QStringLiteral("2"));
    }

    // The sheet's 指示日 and the input dialog's 作業日 are picked with keys
    // only: Tab to the date, Enter or F4 opens the calendar, → and Enter pick.
    void datesArePickedFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("inInputDialog");
        QTest::newRow("sheet, Enter on 指示日") << false;
        QTest::newRow("input dialog, F4 on 作業日") << true;
    }
    void datesArePickedFromTheKeyboard()
    {
        QFETCH(bool, inInputDialog);
        MainForms f(true);
        CalendarForm calendar;
        // The calendar opens on 2021/08/05, so Right then Return in the callback picks the 6th,
        // which the final checks expect.
        calendar.state().showAt(QDate(2021, 8, 5));
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QWidget *window = &f.main;
        if (inInputDialog) {
            f.input->input().openForLine(1);
            f.input->show();
            QVERIFY(QTest::qWaitForWindowActive(f.input.get()));
            window = f.input.get();
        }
        // The date control is looked up in the Tab order itself, so QVERIFY2 fails and prints the
        // name if Tab cannot reach it.
        const QString target = inInputDialog ? QStringLiteral("Edit2") : QStringLiteral("Label5");
        const QList<QWidget *> walk = tabWalk(window);
        auto date =
            std::find_if(walk.cbegin(), walk.cend(), [&target](QWidget *w) { return w->objectName() == target; });
        QVERIFY2(date != walk.cend(), qPrintable(target));
        (*date)->setFocus(Qt::TabFocusReason);
        // The calendar comes in after the walk: leaving 天候 on a sheet
        // without a date opens it.
        f.main.attachForms(f.input.get(), &calendar, f.settings.get());
        // Registered before the key press, because the calendar runs modally and the key click
        // does not return until it closes.
        whenModalIs(&calendar, [&calendar] {
            QTest::keyClick(calendar.focusWidget(), Qt::Key_Right);
            QTest::keyClick(calendar.focusWidget(), Qt::Key_Return);
        });
        // F4 opens the calendar in the input dialog and Return opens it on the sheet, as the data
        // row chooses.
        QTest::keyClick(*date, inInputDialog ? Qt::Key_F4 : Qt::Key_Return);
        QCOMPARE(calendar.dateLabel(), QStringLiteral("2021/08/06"));
        // The dialog shows the date in era form, while the sheet field holds the slash form of the
        // same day.
        if (inInputDialog)
            QCOMPARE(f.input->input().text(WorkLineInput::Box::WorkDate), QStringLiteral("令和3年8月6日"));
        else
            QCOMPARE(f.main.commands().editor().field(kInstructionDateColumn), QStringLiteral("2021/08/06"));
    }

    // Typing on a work line of the sheet opens the input dialog, and what
    // was typed is not lost: it stands in the box that has the focus.
    void typingOnAWorkLineGoesIntoTheDialog()
    {
        MainForms f(true);
        // A loaded site is used, so that the line typed on belongs to a real sheet.
        QVERIFY(f.main.commands().storage().openNamedFile(QStringLiteral(NIPPO_TEST_DATA "/ten_sheets.poo")));
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QString typedThere;
        // Inside the modal dialog: wait until an editable combo box has the focus and already
        // shows the first typed "足". Type the rest, record the full text, then leave with Escape.
        whenModalIs(f.input.get(), [&f, &typedThere] {
            QTRY_VERIFY(qobject_cast<QComboBox *>(f.input->focusWidget()));
            auto *box = static_cast<QComboBox *>(f.input->focusWidget());
            QVERIFY(box->lineEdit());
            QLineEdit *field = box->lineEdit();
            QTRY_COMPARE(field->text(), QStringLiteral("足"));
            typeKeys(field, QStringLiteral("場工"));
            typedThere = field->text();
            QTest::keyClick(f.input.get(), Qt::Key_Escape);
        });
        // The sheet field named Edit13 is the work line typed on here.
        auto *lineOne = f.main.findChild<QLineEdit *>(QStringLiteral("Edit13"));
        QVERIFY(lineOne);
        lineOne->setFocus(Qt::TabFocusReason);
        // This call returns only after the modal dialog opened by the first key has closed, so
        // typedThere is already filled when it is compared.
        typeKeys(lineOne, QStringLiteral("足"));
        QCOMPARE(typedThere, QStringLiteral("足場工"));
        QVERIFY(!f.input->isVisible());
    }
};

NIPPO_TEST(KeyboardWalk)
#include "test_keyboardwalk.moc"
