#pragma once

#include <QString>
#include <QStringView>

#include <compare>

namespace nippo {

// A figure summed exactly in decimal: a whole number of billionths in 128
// bits, read from and written as decimal text, so that 0.1 + 0.2 is 0.3 and
// no sum a data file can hold wraps. A figure read may be up to 10^20 in
// size; larger ones are refused.
class Decimal
{
public:
    static constexpr int kDecimals = 9;

    Decimal() = default;
    static Decimal fromInteger(qint64 value);
    // The one reader of a figure cell. Blank is 0. Taken are ASCII digits
    // with an optional sign, one "." and an exponent written at once after
    // them (1.5e3), with ASCII spaces around; nothing else (full-width
    // digits, grouping commas, tabs, inf, nan, 0x10). More than nine
    // decimals are rounded half away from zero to nine, and `rounded` tells
    // so. Throws ConversionError naming the text for anything else, and for
    // a value of 10^20 or more, also one that only rounding brings there.
    static Decimal fromText(const QString &text, bool *rounded = nullptr);
    // The most significant digits a figure holds: twenty whole and nine decimal.
    static constexpr int kMostDigits = 29;
    // The largest figure that is read: 10^20 less one billionth.
    static Decimal largest();

    // Throws ConversionError when the sum leaves the 128 bits.
    Decimal &operator+=(Decimal other);
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend bool operator==(const Decimal &a, const Decimal &b) { return a.m_units == b.m_units; }
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
    {
        return a.m_units < b.m_units ? std::strong_ordering::less
            : a.m_units > b.m_units  ? std::strong_ordering::greater
                                     : std::strong_ordering::equal;
    }

    bool isPositive() const { return m_units > 0; }
    bool isZero() const { return m_units == 0; }
    // Digits from the first to the last that is not 0: 2 for 1200, 3 for 0.0123.
    int significantDigits() const;
    double toDouble() const;
    // The short decimal form without exponent: 3, 2.5, 0.3, 1000000000000000.
    QString text() const;
    // The same form held on the stack, for comparing without an allocation.
    class Digits
    {
    public:
        QStringView view() const { return QStringView(m_buffer + m_start, kCapacity - m_start); }

    private:
        friend class Decimal;
        static constexpr int kCapacity = 64;
        char16_t m_buffer[kCapacity];
        int m_start = kCapacity;
    };
    Digits digits() const;
    // As "#,##0.##" shows it: thousands grouped, at most two decimals
    // (rounded half away from zero), none when they are 0: 1,234.5.
    QString groupedText() const;

private:
    explicit Decimal(__int128 units) : m_units(units) {}
    __int128 m_units = 0;
};

}  // namespace nippo
