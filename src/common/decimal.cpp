#include "decimal.h"

#include "common/text.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace nippo {

namespace {

using Units = __int128;
using Magnitude = unsigned __int128;

constexpr Units kUnit = 1'000'000'000;  // 10^kDecimals
static_assert(Decimal::kDecimals == 9);

constexpr Magnitude power10(int exponent)
{
    Magnitude value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Figures read are below 10^20, that is 10^29 billionths.
constexpr Magnitude kReadLimit = power10(20 + Decimal::kDecimals);
constexpr int kMostKeptDigits = 38;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

enum class Parse { Exact, Inexact, TooLarge, NotANumber };

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ');
}

// The text without the ASCII spaces around it; tabs, ideographic spaces and
// other blanks stay and make it no number.
QStringView withoutSpaces(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// Reads [+-]digits[.digits][e[+-]digits] into billionths: Exact when the
// value is a whole number of billionths, Inexact when it needs more
// decimals, TooLarge from 10^20 on.
Parse parseUnits(QStringView text, Units &units)
{
    text = withoutSpaces(text);
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    Magnitude mantissa = 0;
    int significant = 0;
    int decimals = 0;
    int droppedDigits = 0;  // whole-number digits beyond the ones kept
    bool droppedNonZero = false;
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digits = true;
            if (mantissa == 0 && c == QLatin1Char('0')) {
                if (point)
                    ++decimals;
                continue;  // a leading zero
            }
            if (significant >= kMostKeptDigits) {
                // More digits than 128 bits keep: a fraction digit is beyond
                // the billionths, a whole-number one makes it too large.
                if (point)
                    droppedNonZero = droppedNonZero || c != QLatin1Char('0');
                else
                    ++droppedDigits;
                continue;
            }
            ++significant;
            if (point)
                ++decimals;
            mantissa = mantissa * 10 + (c.unicode() - u'0');
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return Parse::NotANumber;
    // The exponent follows the digits at once: e, an optional sign, digits.
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            negativeExponent = text[i++] == QLatin1Char('-');
        const qsizetype firstDigit = i;
        constexpr long long kFarEnough = 1'000'000'000'000LL;  // beyond any shift that matters
        for (; i < n && isDigit(text[i]); ++i)
            exponent = std::min(kFarEnough, exponent * 10 + (text[i].unicode() - u'0'));
        if (i == firstDigit)
            return Parse::NotANumber;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return Parse::NotANumber;
    if (mantissa == 0) {
        units = 0;
        return droppedNonZero ? Parse::Inexact : Parse::Exact;
    }
    // value = mantissa × 10^(exponent + droppedDigits − decimals), in billionths.
    long long shift = (long long)Decimal::kDecimals + exponent + droppedDigits - decimals;
    bool exact = !droppedNonZero;
    int lastDropped = 0;  // the digit after the billionths: rounds half away from zero
    while (shift < 0 && mantissa != 0) {
        exact = exact && lastDropped == 0;
        lastDropped = int(mantissa % 10);
        mantissa /= 10;
        ++shift;
    }
    if (shift < 0 && lastDropped != 0) {
        // Every digit went and more places were to go: the digit after the
        // billionths is a leading zero.
        exact = false;
        lastDropped = 0;
    }
    exact = exact && lastDropped == 0;
    if (lastDropped >= 5)
        ++mantissa;
    for (; shift > 0 && mantissa != 0; --shift) {
        if (mantissa >= kReadLimit)
            return Parse::TooLarge;
        mantissa *= 10;
    }
    if (mantissa >= kReadLimit)
        return Parse::TooLarge;
    units = negative ? -Units(mantissa) : Units(mantissa);
    return exact ? Parse::Exact : Parse::Inexact;
}

QString digitsOf(Magnitude value)
{
    if (value == 0)
        return QStringLiteral("0");
    char16_t buffer[48];
    int n = 0;
    while (value > 0) {
        buffer[n++] = char16_t(u'0' + int(value % 10));
        value /= 10;
    }
    QString text(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        text[i] = QChar(buffer[n - 1 - i]);
    return text;
}

}  // namespace

Decimal Decimal::fromInteger(qint64 value)
{
    return Decimal(Units(value) * kUnit);
}

Decimal Decimal::fromText(const QString &text, bool *rounded)
{
    if (rounded)
        *rounded = false;
    if (isBlank(text))
        return {};
    Units units = 0;
    switch (parseUnits(text, units)) {
    case Parse::Exact: return Decimal(units);
    case Parse::Inexact:
        if (rounded)
            *rounded = true;
        return Decimal(units);
    case Parse::TooLarge: throw ConversionError(ConversionError::Kind::TooLarge, text);
    case Parse::NotANumber: break;
    }
    throw ConversionError(ConversionError::Kind::Float, text);
}

int Decimal::significantDigits() const
{
    Magnitude magnitude = m_units < 0 ? Magnitude(-(m_units + 1)) + 1 : Magnitude(m_units);
    if (magnitude == 0)
        return 1;
    while (magnitude % 10 == 0)
        magnitude /= 10;
    int digits = 0;
    for (; magnitude > 0; magnitude /= 10)
        ++digits;
    return digits;
}

Decimal Decimal::largest()
{
    return Decimal(Units(kReadLimit - 1));
}

Decimal &Decimal::operator+=(Decimal other)
{
    Units sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        throw ConversionError(ConversionError::Kind::TooLarge, text());
    m_units = sum;
    return *this;
}

QString Decimal::groupedText() const
{
    const bool negative = m_units < 0;
    const Magnitude magnitude = negative ? Magnitude(-(m_units + 1)) + 1 : Magnitude(m_units);
    constexpr Magnitude kHundredth = Magnitude(kUnit) / 100;
    const Magnitude hundredths = (magnitude + kHundredth / 2) / kHundredth;
    QString text = groupThousands(digitsOf(hundredths / 100));
    const int fraction = int(hundredths % 100);
    if (fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return negative && hundredths != 0 ? QLatin1Char('-') + text : text;
}

double Decimal::toDouble() const
{
    return double(m_units / kUnit) + double(m_units % kUnit) / double(kUnit);
}

QString Decimal::text() const
{
    return digits().view().toString();
}

namespace {

// Writes the digits of `value` backwards, ending before `start`; 64-bit
// division once the value fits, which is nearly always.
int writeWholeBackwards(Magnitude value, char16_t *buffer, int start)
{
    while (value > std::numeric_limits<quint64>::max()) {
        buffer[--start] = char16_t(u'0' + int(value % 10));
        value /= 10;
    }
    quint64 small = quint64(value);
    do {
        buffer[--start] = char16_t(u'0' + int(small % 10));
        small /= 10;
    } while (small > 0);
    return start;
}

}  // namespace

Decimal::Digits Decimal::digits() const
{
    // Written backwards: the decimals without trailing zeros, the point,
    // the whole number, the sign.
    Digits digits;
    char16_t *buffer = digits.m_buffer;
    int start = Digits::kCapacity;
    const bool negative = m_units < 0;
    const Magnitude magnitude = negative ? Magnitude(-(m_units + 1)) + 1 : Magnitude(m_units);
    const bool fitsWord = magnitude <= std::numeric_limits<quint64>::max();
    const Magnitude whole = fitsWord ? Magnitude(quint64(magnitude) / quint64(kUnit)) : magnitude / Magnitude(kUnit);
    quint64 fraction = fitsWord ? quint64(magnitude) % quint64(kUnit) : quint64(magnitude % Magnitude(kUnit));
    if (fraction != 0) {
        int decimals = kDecimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        for (int i = 0; i < decimals; ++i) {
            buffer[--start] = char16_t(u'0' + fraction % 10);
            fraction /= 10;
        }
        buffer[--start] = u'.';
    }
    start = writeWholeBackwards(whole, buffer, start);
    if (negative)
        buffer[--start] = u'-';
    digits.m_start = start;
    return digits;
}

}  // namespace nippo
