#include "decimal.h"

#include "common/text.h"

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
constexpr int kMostDigits = 38;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

enum class Parse { Exact, Inexact, TooLarge, NotANumber };

// Reads [+-]digits[.digits][e[+-]digits] into billionths: Exact when the
// value is a whole number of billionths, Inexact when it needs more
// decimals, TooLarge from 10^20 on.
Parse parseUnits(QStringView text, Units &units)
{
    text = text.trimmed();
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
            if (significant >= kMostDigits) {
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
    int exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        const QStringView digitsOfExponent = text.mid(i + 1);
        bool ok = false;
        exponent = digitsOfExponent.toInt(&ok);
        if (!ok) {
            // Digits too many for an int: far too large, or far below a billionth.
            bool isNumber = false;
            digitsOfExponent.toString().toDouble(&isNumber);
            if (!isNumber || digitsOfExponent.contains(QLatin1Char('.')))
                return Parse::NotANumber;
            if (digitsOfExponent.startsWith(QLatin1Char('-'))) {
                units = 0;
                return Parse::Inexact;
            }
            return mantissa == 0 ? Parse::Exact : Parse::TooLarge;
        }
        i = n;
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

Decimal Decimal::fromText(const QString &text)
{
    if (isBlank(text))
        return {};
    Units units = 0;
    switch (parseUnits(text, units)) {
    case Parse::Exact: return Decimal(units);
    case Parse::Inexact:
        // More decimals than billionths: the nearest billionth.
        return Decimal(units);
    case Parse::TooLarge: throw ConversionError(ConversionError::Kind::TooLarge, text);
    case Parse::NotANumber: break;
    }
    throw ConversionError(ConversionError::Kind::Float, text);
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
