/*
 * Tests the date helpers. readDate accepts only year/month/day text with a four-digit year and a
 * day that exists, and throws a ConversionError whose message contains the text for anything else.
 * eraDateText writes a date in the Japanese era of its day, using 元年 for an era's first year and a
 * plain Western year before 明治. weekdayName gives the one-character weekday, and dateText gives
 * back the zero-padded stored form. The data rows put dates on both sides of each era's first day.
 */
#include "common/text.h"
#include "document/dates.h"
#include "support/testregistry.h"

#include <QTest>

using namespace nippo;

class Dates : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds a date in stored form, its expected era text and its weekday character.
    void eraDateText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("era");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("last day of 平成") << "2019/04/30"
                                          << "平成31年4月30日"
                                          << "火";
        QTest::newRow("first day of 令和") << "2019/05/01"
                                           << "令和元年5月1日"
                                           << "水";
        // In the second year the number is written out, 令和2年, while the first year reads 令和元年.
        QTest::newRow("令和2") << "2020/01/01"
                               << "令和2年1月1日"
                               << "水";
        QTest::newRow("end of 平成30") << "2018/12/31"
                                       << "平成30年12月31日"
                                       << "月";
        QTest::newRow("1990") << "1990/01/01"
                              << "平成2年1月1日"
                              << "月";
        QTest::newRow("friday") << "2021/06/04"
                                << "令和3年6月4日"
                                << "金";
        QTest::newRow("saturday") << "2021/06/05"
                                  << "令和3年6月5日"
                                  << "土";
        QTest::newRow("sunday") << "2021/08/29"
                                << "令和3年8月29日"
                                << "日";
        QTest::newRow("calendar pick") << "2021/08/26"
                                       << "令和3年8月26日"
                                       << "木";
        QTest::newRow("first day of 平成") << "1989/01/08"
                                           << "平成元年1月8日"
                                           << "日";
        QTest::newRow("last days of 昭和") << "1989/01/07"
                                           << "昭和64年1月7日"
                                           << "土";
        QTest::newRow("昭和") << "1985/10/15"
                              << "昭和60年10月15日"
                              << "火";
        QTest::newRow("first day of 昭和") << "1926/12/25"
                                           << "昭和元年12月25日"
                                           << "土";
        QTest::newRow("大正") << "1920/05/01"
                              << "大正9年5月1日"
                              << "土";
        QTest::newRow("明治") << "1900/01/01"
                              << "明治33年1月1日"
                              << "月";
        QTest::newRow("leap day") << "2024/02/29"
                                  << "令和6年2月29日"
                                  << "木";
        // Every era's first day and the day before it, on the Gregorian calendar.
        QTest::newRow("last day of 大正") << "1926/12/24"
                                          << "大正15年12月24日"
                                          << "金";
        QTest::newRow("first day of 大正") << "1912/07/30"
                                           << "大正元年7月30日"
                                           << "火";
        QTest::newRow("last day of 明治") << "1912/07/29"
                                          << "明治45年7月29日"
                                          << "月";
        QTest::newRow("first day of 明治") << "1868/10/23"
                                           << "明治元年10月23日"
                                           << "金";
        // Dates before the first day of 明治 carry a Western year and no era name, as does the day
        // before it below.
        QTest::newRow("old-calendar first day is before 明治") << "1868/09/08"
                                                               << "1868年9月8日"
                                                               << "火";
        QTest::newRow("day before 明治") << "1868/10/22"
                                         << "1868年10月22日"
                                         << "木";
    }
    // Parse, render in era form, name the weekday and render back; dateText(parsed) == date holds
    // because every row is zero-padded.
    void eraDateText()
    {
        QFETCH(QString, date);
        QFETCH(QString, era);
        QFETCH(QString, weekday);
        const QDate parsed = nippo::readDate(date);
        QCOMPARE(nippo::eraDateText(parsed), era);
        QCOMPARE(weekdayName(parsed), weekday);
        QCOMPARE(dateText(parsed), date);
    }

    // Valid means a four-digit year, a month and day of one or two digits, and a day that exists
    // on the calendar.
    void readDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("stored form") << "2021/06/04" << true;
        QTest::newRow("no leading zeros") << "2021/6/4" << true;
        QTest::newRow("one leading zero") << "2021/6/09" << true;
        // Years of one, two, three or five digits are all refused, even when a leading zero keeps
        // the digit count up.
        QTest::newRow("two-digit year") << "21/6/4" << false;
        QTest::newRow("three-digit year") << "021/06/04" << false;
        QTest::newRow("one-digit year") << "1/6/4" << false;
        QTest::newRow("five-digit year") << "20210/6/4" << false;
        // The shape is right, but February has no 30th, so the day must exist as well.
        QTest::newRow("not a day") << "2021/02/30" << false;
        QTest::newRow("dashes") << "2021-06-04" << false;
        QTest::newRow("era text") << "令和3年6月4日" << false;
        // All digits and no slashes, so it is refused like any other text that is not a date.
        QTest::newRow("undated marker") << "999999999" << false;
    }
    void readDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // Valid rows must return normally, and invalid rows must throw a message that contains the
        // input. A throw on a valid row fails !valid, and a return on an invalid row fails
        // QVERIFY(valid).
        try {
            nippo::readDate(text);
            QVERIFY(valid);
        } catch (const ConversionError &error) {
            QVERIFY(!valid);
            QVERIFY(error.message().contains(text));
        }
    }
};

NIPPO_TEST(Dates)
#include "test_dates.moc"
