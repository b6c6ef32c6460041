#include "dates.h"

#include "common/text.h"

#include <QRegularExpression>

namespace nippo {

namespace {

struct Era {
    QDate start;
    const char *name;
};

// Newest first: the first era whose start is not after the date.
const Era *eras()
{
    static const Era table[] = {
        {QDate(2019, 5, 1), "令和"},
        {QDate(1989, 1, 8), "平成"},
        {QDate(1926, 12, 25), "昭和"},
        {QDate(1912, 7, 30), "大正"},
        // 明治 began on the old calendar's 1868-09-08, which is 1868-10-23.
        {QDate(1868, 10, 23), "明治"},
        {QDate(), nullptr},
    };
    return table;
}

const Era *eraOf(const QDate &date)
{
    for (const Era *era = eras(); era->name; ++era) {
        if (date >= era->start)
            return era;
    }
    return nullptr;
}

}  // namespace

QDate readDate(const QString &text)
{
    // A year of fewer than four digits (21/6/4) is refused, not read as the year 21.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})/(\\d{1,2})/(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        if (date.isValid())
            return date;
    }
    throw ConversionError(ConversionError::Kind::Date, text);
}

QString dateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString weekdayName(const QDate &date)
{
    static const char *const weekName[7] = {"日", "月", "火", "水", "木", "金", "土"};
    // Qt counts Monday = 1 .. Sunday = 7; the table starts on Sunday.
    return QString::fromUtf8(weekName[date.dayOfWeek() % 7]);
}

QString weekdayNameOf(const QString &text)
{
    return weekdayName(readDate(text));
}

QString eraName(const QDate &date)
{
    const Era *era = eraOf(date);
    return era ? QString::fromUtf8(era->name) : QString();
}

QString eraDateText(const QDate &date)
{
    const QString monthDay = QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
    const Era *era = eraOf(date);
    if (!era)
        return QStringLiteral("%1年").arg(date.year()) + monthDay;
    const int year = date.year() - era->start.year() + 1;
    const QString yearText = year == 1 ? QStringLiteral("元") : QString::number(year);
    return QString::fromUtf8(era->name) + yearText + QStringLiteral("年") + monthDay;
}

}  // namespace nippo
