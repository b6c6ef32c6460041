#pragma once

#include <QString>
#include <stdexcept>

namespace nippo {

// A text that should have been a number (or a date) but is not. Carries the
// offending text so that the message can name it.
class ConversionError : public std::runtime_error
{
public:
    enum class Kind { Float, Integer, Date, TooLarge };
    ConversionError(Kind kind, const QString &text);
    Kind kind() const { return m_kind; }
    const QString &text() const { return m_text; }
    // The message box text naming the offending text, after its place when known.
    QString message() const;
    // Where the text stands, e.g. 「No.3 の 2 行目 実施人員」.
    void setPlace(const QString &place) { m_place = place; }
    const QString &place() const { return m_place; }

private:
    Kind m_kind;
    QString m_text;
    QString m_place;
};

// The one-space text that loaded cells hold where the saved cell was empty.
// Shared so that a large loaded list does not allocate one string per cell.
const QString &blankCell();

// Blank: empty, or exactly one ASCII space.
inline bool isBlank(const QString &text)
{
    return text.isEmpty() || (text.size() == 1 && text.at(0) == QLatin1Char(' '));
}

// The same text as the user sees it: a blank cell equals an empty one.
inline bool sameCellText(const QString &a, const QString &b)
{
    return a == b || (isBlank(a) && isBlank(b));
}

// Exactly one ASCII space: what a loaded empty cell holds.
inline bool isOneSpace(const QString &text)
{
    return text.size() == 1 && text.at(0) == QLatin1Char(' ');
}

// Reads a decimal number with "." as separator; blank reads as 0.
// Throws ConversionError naming the text for anything else.
double readNumber(const QString &text);

// Reads a decimal integer; blank is not allowed. Throws ConversionError.
int readInteger(const QString &text);

// Shortest decimal form with at most 15 significant digits: 3, 2.5, 0.3.
QString numberText(double value);

// Whether a value is a multiple of 1/1024 below 1e5 (halves, quarters, whole
// numbers): such values have an exact decimal form of at most 15 digits, so
// their short text reads back unchanged.
bool isShortBinaryFraction(double value);

// sum + value as the text of the sum reads back: every partial sum of
// decimal texts passes through its written form, so it stays exact in decimal
// (60.1 + 0.1 gives 60.2, not 60.2000000000001).
double addAsText(double sum, double value);

// "#,##0.##": thousands separated by ",", at most two decimals, no trailing zeros.
QString groupedNumberText(double value);
// Digits with a comma before every group of three from the right: "1234567" → "1,234,567".
QString groupThousands(const QString &digits);

}  // namespace nippo
