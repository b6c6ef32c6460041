#pragma once

#include <QDate>
#include <QString>

namespace nippo {

// Reads a Gregorian date text (YYYY/MM/DD, four-digit year, leading zeros
// of month and day optional).
// Throws ConversionError naming the text when it is not a date.
QDate readDate(const QString &text);

// The stored form of a date: YYYY/MM/DD.
QString dateText(const QDate &date);

// The weekday name from WeekName: 日 月 火 水 木 金 土.
QString weekdayName(const QDate &date);

// Weekday name of a date text; throws ConversionError when it is not a date.
QString weekdayNameOf(const QString &text);

// Name of the Japanese era the date falls in (令和, 平成, 昭和, 大正, 明治);
// empty before 明治.
QString eraName(const QDate &date);

// Era date text such as 令和3年6月4日, the first year written 元年.
// Dates before 明治 are written in Gregorian years.
QString eraDateText(const QDate &date);

}  // namespace nippo
