#include "rules/calendarstate.h"
#include "ui/calendarform.h"
#include "support/testregistry.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace nippo;

class Calendar : public QObject
{
    Q_OBJECT
private slots:
    void pickGivesEraAndDateText_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("平成31") << QDate(2019, 4, 30) << "平成31年4月30日" << "2019/04/30";
        QTest::newRow("令和元") << QDate(2019, 5, 1) << "令和元年5月1日" << "2019/05/01";
        QTest::newRow("令和3") << QDate(2021, 8, 26) << "令和3年8月26日" << "2021/08/26";
    }
    void pickGivesEraAndDateText()
    {
        QFETCH(QDate, day);
        QFETCH(QString, heading);
        QFETCH(QString, dateText);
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
        forward ? state.nextMonth() : state.previousMonth();
        QCOMPARE(state.shownDate(), shown);
        // Navigation shows the new date but is not a pick.
        QCOMPARE(state.dateLabel(), start.toString(QStringLiteral("yyyy/MM/dd")));
    }

    void todayShowsToday()
    {
        CalendarState state(QDate(2021, 1, 31));
        state.open();
        state.goToday(QDate(2021, 2, 14));
        QCOMPARE(state.shownDate(), QDate(2021, 2, 14));
        QCOMPARE(state.heading(), QStringLiteral("令和3年2月14日"));
        QCOMPARE(state.dateLabel(), QStringLiteral("2021/02/14"));
    }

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
};

NIPPO_TEST(Calendar)
#include "test_calendar.moc"
