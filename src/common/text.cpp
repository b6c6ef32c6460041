/*
 * Converts between cell texts and doubles. readNumber and readInteger parse text and throw
 * ConversionError, which carries a Japanese message. numberText writes a value with at most 15
 * significant digits and never with an exponent; groupedNumberText adds thousands commas and
 * rounds to two decimals. addAsText passes each running sum through its written form, so sums of
 * decimal texts stay exact in decimal. Parsing first tries an exact path for short decimals, then
 * a stricter general grammar whose accepted text is handed to strtod.
 */
#include "text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace nippo {

ConversionError::ConversionError(Kind kind, const QString &text)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text)
{}

QString ConversionError::message() const
{
    QString text;
    switch (m_kind) {
    case Kind::Float: text = QStringLiteral("'%1' は浮動小数点数ではありません").arg(m_text); break;
    case Kind::Integer: text = QStringLiteral("'%1' は整数ではありません").arg(m_text); break;
    case Kind::Date: text = QStringLiteral("'%1' は正しい日付ではありません").arg(m_text); break;
    case Kind::TooLarge:
        text = QStringLiteral("'%1' は大きすぎます（扱える数は 10の20乗 未満です）").arg(m_text);
        break;
    }
    // The place, when setPlace gave one, goes before the message, separated by ": ".
    return m_place.isEmpty() ? text : m_place + QStringLiteral(": ") + text;
}

const QString &blankCell()
{
    // A function-local static: it is built once on first use and shared by reference from then on.
    static const QString space(QStringLiteral(" "));
    return space;
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Plain decimals of up to 15 digits ("3", "2.5", "0.125") parse exactly as
// mantissa / 10^decimals: both are exact doubles, so the division rounds once.
bool parseShortDecimal(const QString &text, double &value)
{
    const qsizetype n = text.size();
    // More than 16 characters cannot be at most 15 digits plus one dot, so the fast path gives up
    // early.
    if (n == 0 || n > 16)
        return false;
    quint64 mantissa = 0;
    int digits = 0;
    // -1 means no dot has been seen yet; after the dot, each digit raises the count. For example,
    // "2.50" ends with mantissa 250 and decimals 2.
    int decimals = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            mantissa = mantissa * 10 + (c.unicode() - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else if (c == QLatin1Char('.') && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    // At most 15 digits keeps the mantissa below 10^15, which converts to double exactly. A lone
    // "." has no digits and is rejected.
    if (digits == 0 || digits > 15)
        return false;
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Example: "0.125" gives 125 / 1e3 = 0.125.
    value = double(mantissa) / powers[decimals < 0 ? 0 : decimals];
    return true;
}

// Accepts [+-]digits[.digits] (at least one digit) with an optional exponent;
// surrounding spaces are tolerated as the platform's conversion does.
bool parseDecimal(const QString &text, double &value)
{
    // Texts with signs, spaces, exponents or more than 15 digits fall through to the general check
    // below.
    if (parseShortDecimal(text, value))
        return true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    int i = 0;
    const int n = int(trimmed.size());
    if (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-'))
        ++i;
    int digits = 0;
    while (i < n && isAsciiDigit(trimmed[i])) {
        ++i;
        ++digits;
    }
    if (i < n && trimmed[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(trimmed[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or a lone "." has no digits and is refused, while ".5" and "5." pass.
    if (digits == 0)
        return false;
    if (i < n && (trimmed[i] == QLatin1Char('e') || trimmed[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (trimmed[j] == QLatin1Char('+') || trimmed[j] == QLatin1Char('-')))
            ++j;
        int expDigits = 0;
        while (j < n && isAsciiDigit(trimmed[j])) {
            ++j;
            ++expDigits;
        }
        // "1e" or "1e+" without exponent digits is refused rather than read as 1.
        if (expDigits == 0)
            return false;
        i = j;
    }
    // Any trailing character, such as a second dot or a comma, rejects the whole text.
    if (i != n)
        return false;
    value = std::strtod(trimmed.toLatin1().constData(), nullptr);
    // Overflowing texts such as "1e999" give infinity and are rejected here.
    return std::isfinite(value);
}

}  // namespace

double readNumber(const QString &text)
{
    // A blank cell (empty, or one space) reads as 0, so empty cells add nothing to a sum.
    if (isBlank(text))
        return 0.0;
    double value = 0.0;
    if (!parseDecimal(text, value))
        throw ConversionError(ConversionError::Kind::Float, text);
    return value;
}

int readInteger(const QString &text)
{
    bool ok = false;
    // toInt fails on empty text and on values beyond the int range; both cases are reported as
    // Integer errors.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ConversionError(ConversionError::Kind::Integer, text);
    return value;
}

QString numberText(double value)
{
    // This also catches -0.0, which would otherwise be written as "-0".
    if (value == 0.0)
        return QStringLiteral("0");
    // Whole values below 10^15 convert through qint64 exactly, e.g. 1234.0 gives "1234".
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    char buffer[400];
    // Fifteen significant digits hide the binary noise of sums; from 10^15 on
    // the digits the value holds are written out, never with an exponent.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // General form writes tiny values such as 1e-7 as "1e-07". Fixed form then writes their
    // shortest digits, "0.0000001".
    if (std::fabs(value) >= 1e15 || std::find(buffer, result.ptr, 'e') != result.ptr)
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    const qsizetype len = digits.size();
    grouped.reserve(len + len / 3);
    for (qsizetype i = 0; i < len; ++i) {
        // A comma goes before position i when the digits from i to the end form whole groups of
        // three. For example, "1234567" gets commas before i=1 and i=4.
        if (i > 0 && (len - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return grouped;
}

namespace {

// Rounds a plain decimal text ("2.675", "12") to two decimals, halves away
// from zero, on its digits; returns the whole part and the fraction without
// trailing zeros.
void roundToHundredths(const QString &plain, QString &whole, QString &fraction)
{
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    whole = dot < 0 ? plain : plain.left(dot);
    fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    // Only the third decimal digit decides the rounding: "2.675" rounds up, "2.6749" does not.
    const bool roundUp = fraction.size() > 2 && fraction[2] >= QLatin1Char('5');
    fraction.truncate(2);
    fraction = fraction.leftJustified(2, QLatin1Char('0'));
    if (roundUp) {
        // The carry runs across the whole part and the fraction together. For example, "9.995"
        // gives the digits "999", which become "1000", i.e. whole "10" with fraction "00", finally
        // written "10".
        QString digits = whole + fraction;
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
        whole = digits.left(digits.size() - 2);
        fraction = digits.right(2);
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
}

}  // namespace

bool isShortBinaryFraction(double value)
{
    // The negated test also rejects NaN.
    if (!(std::fabs(value) < 1e5))
        return false;
    const double scaled = value * 1024.0;
    // Exact only when value*1024 has no fractional part: 2.25*1024 = 2304 passes, while 0.1*1024 =
    // 102.4 does not.
    return scaled == double(qint64(scaled));
}

double addAsText(double sum, double value)
{
    const double exact = sum + value;
    // Such sums, and whole sums, are already exact. Adding 0.0 turns a -0.0 result into 0.0.
    if (isShortBinaryFraction(exact) || (std::fabs(exact) < 1e15 && exact == std::trunc(exact)))
        return exact + 0.0;
    // Any other sum is rounded to 15 significant digits by writing it as text and reading it back.
    return readNumber(numberText(exact));
}

QString groupedNumberText(double value)
{
    const bool negative = value < 0;
    // The magnitude is formatted and the sign added last, so rounding is symmetric about zero.
    QString plain = numberText(std::fabs(value));
    if (plain.contains(QLatin1Char('e'))) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.3f", std::fabs(value));
        plain = QString::fromLatin1(buffer);
    }
    QString whole;
    QString fraction;
    roundToHundredths(plain, whole, fraction);
    QString grouped = groupThousands(whole);
    if (!fraction.isEmpty())
        grouped += QLatin1Char('.') + fraction;
    // A negative value that rounds to zero prints as "0": -0.004 gives "0", not "-0".
    if (negative && grouped != QLatin1String("0"))
        grouped.prepend(QLatin1Char('-'));
    return grouped;
}

}  // namespace nippo
