/*
 * Tracks the calendar form's shown date, its era-date heading and the picked date label. Moves
 * change only the shown date and heading, while a pick or 今日 also rewrites the label, which the
 * caller reads after the form closes.
 */
#include "calendarstate.h"

#include "document/dates.h"

namespace nippo {

CalendarState::CalendarState(const QDate &startDate) : m_shown(startDate)
{}

QString CalendarState::blankHeading()
{
    return QStringLiteral("        年    月     日");
}

void CalendarState::open()
{
    m_heading = eraDateText(m_shown);
    m_dateLabel = dateText(m_shown);
}

bool CalendarState::pickDay(const QDate &day)
{
    // An invalid day changes nothing and returns false.
    if (!day.isValid())
        return false;
    m_shown = day;
    m_heading = eraDateText(day);
    m_dateLabel = dateText(day);
    return true;
}

void CalendarState::showDate(const QDate &date)
{
    // The label is left alone, so moving never counts as a pick.
    m_shown = date;
    m_heading = eraDateText(date);
}

void CalendarState::previousMonth()
{
    moveMonths(-1);
}

void CalendarState::nextMonth()
{
    moveMonths(1);
}

void CalendarState::goToday(const QDate &today)
{
    showDate(today);
    m_dateLabel = dateText(today);
}

void CalendarState::moveDays(int days)
{
    showDate(m_shown.addDays(days));
}

void CalendarState::moveMonths(int months)
{
    // QDate clamps the day, so 31 January plus one month shows the last day of February.
    showDate(m_shown.addMonths(months));
}

void CalendarState::moveToMonthStart()
{
    showDate(QDate(m_shown.year(), m_shown.month(), 1));
}

void CalendarState::moveToMonthEnd()
{
    showDate(QDate(m_shown.year(), m_shown.month(), m_shown.daysInMonth()));
}

void CalendarState::close()
{
    // The shown date and label remain, so the next open starts there.
    m_heading = blankHeading();
}

}  // namespace nippo
