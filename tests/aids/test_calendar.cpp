/*
 * Tests the date picker at two levels. The CalendarState checks drive open, pick, navigate,
 * goToday and close directly and read back the era heading and the yyyy/MM/dd date text. The
 * CalendarForm checks show the real dialog and use clicks and key presses on its calendar grid and
 * buttons, found by objectName. Throughout, only a pick changes the date text; moving around
 * changes the shown date and heading only, and closing without a pick restores the opening date
 * and blanks the heading.
 */
#include "rules/calendarstate.h"
#include "ui/calendarform.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace nippo;

class Calendar : public QObject
{
    Q_OBJECT
private slots:
    // The first two rows sit on either side of the era change: 2019-04-30 is Heisei 31, and
    // 2019-05-01 is the first Reiwa year, written 元 rather than 1.
    void pickGivesEraAndDateText_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("平成31") << QDate(2019, 4, 30) << "平成31年4月30日"
                                << "2019/04/30";
        QTest::newRow("令和元") << QDate(2019, 5, 1) << "令和元年5月1日"
                                << "2019/05/01";
        QTest::newRow("令和3") << QDate(2021, 8, 26) << "令和3年8月26日"
                               << "2021/08/26";
    }
    void pickGivesEraAndDateText()
    {
        QFETCH(QDate, day);
        QFETCH(QString, heading);
        QFETCH(QString, dateText);
        // The opening date differs from every picked day, so the date text can only come from the
        // pick.
        CalendarState state(QDate(2021, 1, 1));
        state.open();
        QVERIFY(state.pickDay(day));
        QCOMPARE(state.heading(), heading);
        QCOMPARE(state.dateLabel(), dateText);
    }

    void monthNavigationClampsTheDay_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDate>("shown");
        // Moving one month from the 31st clamps to the last day of the target month: 28 in 2021,
        // 29 in the leap year 2024. Going back from 2021-01-15 crosses into December 2020.
        QTest::newRow("> from January 31") << QDate(2021, 1, 31) << true << QDate(2021, 2, 28);
        QTest::newRow("> in a leap year") << QDate(2024, 1, 31) << true << QDate(2024, 2, 29);
        QTest::newRow("< from March 31") << QDate(2021, 3, 31) << false << QDate(2021, 2, 28);
        QTest::newRow("< across the year") << QDate(2021, 1, 15) << false << QDate(2020, 12, 15);
    }
    void monthNavigationClampsTheDay()
    {
        QFETCH(QDate, start);
        QFETCH(bool, forward);
        QFETCH(QDate, shown);
        CalendarState state(start);
        state.open();
        // Exactly one navigation step, chosen by the `forward` flag.
        forward ? state.nextMonth() : state.previousMonth();
        QCOMPARE(state.shownDate(), shown);
        // Navigation shows the new date but is not a pick.
        QCOMPARE(state.dateLabel(), start.toString(QStringLiteral("yyyy/MM/dd")));
    }

    void todayShowsToday()
    {
        CalendarState state(QDate(2021, 1, 31));
        state.open();
        // Today is passed in, so the test does not depend on the clock. The date text changes too,
        // so going to today counts as a pick.
        state.goToday(QDate(2021, 2, 14));
        QCOMPARE(state.shownDate(), QDate(2021, 2, 14));
        QCOMPARE(state.heading(), QStringLiteral("令和3年2月14日"));
        QCOMPARE(state.dateLabel(), QStringLiteral("2021/02/14"));
    }

    // Two months back from 2021-08-26 and then close: the heading becomes the blank template, and
    // the date text stays 2021/08/26.
    void closeKeepsTheOpeningDate()
    {
        CalendarState state(QDate(2021, 8, 26));
        state.open();
        state.previousMonth();
        state.previousMonth();
        state.close();
        QCOMPARE(state.heading(), QStringLiteral("        年    月     日"));
        QCOMPARE(state.dateLabel(), QStringLiteral("2021/08/26"));
    }

    // pickDay() before show() sets the day the form opens on, which is August 2021.
    void formPicksTheClickedDay()
    {
        CalendarForm form;
        form.state().pickDay(QDate(2021, 8, 1));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *calendar = form.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        QVERIFY(calendar);
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
        // A day of another month does nothing.
        emit calendar->clicked(QDate(2021, 9, 1));
        QVERIFY(form.isVisible());
        emit calendar->clicked(QDate(2021, 8, 26));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.heading(), QStringLiteral("令和3年8月26日"));
        QCOMPARE(form.dateLabel(), QStringLiteral("2021/08/26"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label80"))->text(), QStringLiteral("令和3年8月26日"));
    }

    // Button66 goes back one month and clamps 3/31 to 2/28. Button67 goes forward to 3/28, not
    // back to 3/31, because the clamped day is kept. Button78 closes without a pick, so the date
    // text returns to the opening 2021/03/31.
    void formButtonsNavigateAndClose()
    {
        CalendarForm form;
        form.state().pickDay(QDate(2021, 3, 31));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button66")), Qt::LeftButton);
        QCOMPARE(form.state().shownDate(), QDate(2021, 2, 28));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label80"))->text(), QStringLiteral("令和3年2月28日"));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button67")), Qt::LeftButton);
        QCOMPARE(form.state().shownDate(), QDate(2021, 3, 28));
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button78")), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(form.heading(), QStringLiteral("        年    月     日"));
        QCOMPARE(form.dateLabel(), QStringLiteral("2021/03/31"));
    }

    // Each key from 2021-03-31 (a Wednesday), on the focused grid.
    void keysMoveTheShownDate_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("heading");
        QTest::newRow("←") << int(Qt::Key_Left) << 0 << QDate(2021, 3, 30) << "令和3年3月30日";
        QTest::newRow("→ into the next month") << int(Qt::Key_Right) << 0 << QDate(2021, 4, 1) << "令和3年4月1日";
        QTest::newRow("↑") << int(Qt::Key_Up) << 0 << QDate(2021, 3, 24) << "令和3年3月24日";
        QTest::newRow("↓") << int(Qt::Key_Down) << 0 << QDate(2021, 4, 7) << "令和3年4月7日";
        QTest::newRow("PageUp clamps the day") << int(Qt::Key_PageUp) << 0 << QDate(2021, 2, 28) << "令和3年2月28日";
        QTest::newRow("PageDown clamps the day")
            << int(Qt::Key_PageDown) << 0 << QDate(2021, 4, 30) << "令和3年4月30日";
        QTest::newRow("Ctrl+PageUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << QDate(2020, 3, 31)
                                     << "令和2年3月31日";
        QTest::newRow("Ctrl+PageDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << QDate(2022, 3, 31)
                                       << "令和4年3月31日";
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << QDate(2021, 3, 1) << "令和3年3月1日";
        QTest::newRow("End") << int(Qt::Key_End) << 0 << QDate(2021, 3, 31) << "令和3年3月31日";
    }
    void keysMoveTheShownDate()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QDate, shown);
        QFETCH(QString, heading);
        CalendarForm form;
        form.state().pickDay(QDate(2021, 3, 31));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *calendar = form.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        // Focus may rest on an inner child of the calendar widget, so the key goes to whatever
        // widget holds focus.
        QWidget *grid = QApplication::focusWidget();
        QVERIFY(grid && (grid == calendar || calendar->isAncestorOf(grid)));
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(form.isVisible());
        QCOMPARE(form.state().shownDate(), shown);
        // The widget's own selection and shown month must follow the state as well, not just the
        // label.
        QCOMPARE(calendar->selectedDate(), shown);
        QCOMPARE(calendar->monthShown(), shown.month());
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label80"))->text(), heading);
        // Moving is no pick: the date text still holds the opening date.
        QCOMPARE(form.dateLabel(), QStringLiteral("2021/03/31"));
    }

    void enterPicksAndEscapeBacksOut_data()
    {
        QTest::addColumn<int>("closingKey");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true << "2021/09/08";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << "2021/09/08";
        QTest::newRow("Space") << int(Qt::Key_Space) << true << "2021/09/08";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false << "2021/08/31";
    }
    void enterPicksAndEscapeBacksOut()
    {
        QFETCH(int, closingKey);
        QFETCH(bool, picked);
        QFETCH(QString, dateText);
        CalendarForm form;
        form.state().pickDay(QDate(2021, 8, 31));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget *grid = QApplication::focusWidget();
        QVERIFY(grid);
        // From 2021-08-31, Right gives 9/1 and Down gives 9/8. Enter, keypad Enter and Space pick
        // 9/8, while Esc leaves the date text at the opening 8/31.
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key(closingKey));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(picked ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(form.dateLabel(), dateText);
        if (picked)
            QCOMPARE(form.heading(), QStringLiteral("令和3年9月8日"));
    }

    // Tab reaches every button; Space on it works as a click.
    void tabReachesTheButtons()
    {
        // Five Tabs are pressed, but only the first four stops are checked. Three Shift+Tabs from
        // the fifth stop land on the second, Button67, and Space on it moves 3/15 to 4/15 with the
        // form still open.
        CalendarForm form;
        form.state().pickDay(QDate(2021, 3, 15));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList reached;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached.mid(0, 4), (QStringList{"Button66", "Button67", "Button65", "Button78"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button67"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(form.state().shownDate(), QDate(2021, 4, 15));
        QVERIFY(form.isVisible());
    }
};

NIPPO_TEST(Calendar)
#include "test_calendar.moc"
