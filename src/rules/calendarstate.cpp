#include "calendarstate.h"

#include "document/dates.h"

namespace nippo {

CalendarState::CalendarState(const QDate &startDate) : m_shown(startDate)
{
}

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
    if (!day.isValid())
        return false;
    m_shown = day;
    m_heading = eraDateText(day);
    m_dateLabel = dateText(day);
    return true;
}

void CalendarState::showDate(const QDate &date)
{
    m_shown = date;
    m_heading = eraDateText(date);
}

void CalendarState::previousMonth()
{
    showDate(m_shown.addMonths(-1));
}

void CalendarState::nextMonth()
{
    showDate(m_shown.addMonths(1));
}

void CalendarState::goToday(const QDate &today)
{
    showDate(today);
    m_dateLabel = dateText(today);
}

void CalendarState::close()
{
    m_heading = blankHeading();
}

} // namespace nippo
