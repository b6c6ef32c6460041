#pragma once

#include <QDate>
#include <QString>

namespace nippo {

// The calendar form's behaviour: the shown date, the heading (an era date
// text) and the date text that the caller reads after the form closed.
class CalendarState
{
public:
    explicit CalendarState(const QDate &startDate = QDate::currentDate());

    QDate shownDate() const { return m_shown; }
    // The heading above the calendar (the shown date in the era calendar)
    // and the date text under it.
    QString heading() const { return m_heading; }
    QString dateLabel() const { return m_dateLabel; }

    // The heading after 閉じる.
    static QString blankHeading();

    // Each showing of the form.
    void open();
    // A click on a day of the shown month: the pick. Returns true (close).
    bool pickDay(const QDate &day);
    void previousMonth();  // <
    void nextMonth();  // >
    void goToday(const QDate &today = QDate::currentDate());  // 今日
    void close();  // 閉じる
    // The keyboard: the cursor keys move the shown date as the month
    // buttons do (no pick); Enter picks the shown date.
    void moveDays(int days);
    void moveMonths(int months);
    void moveToMonthStart();
    void moveToMonthEnd();
    bool pickShown() { return pickDay(m_shown); }
    // The next showing opens on this date.
    void showAt(const QDate &date) { showDate(date); }

private:
    void showDate(const QDate &date);

    QDate m_shown;
    QString m_heading;
    QString m_dateLabel;
};

}  // namespace nippo
