/*
 * Checks Decimal, the exact fixed-point figure read from cells. read_data lists the accepted and
 * refused spellings of a figure and the shown text, rounding flag or ConversionError kind for
 * each; read calls Decimal::fromText once per row and follows either the value path or the
 * exception path. significantDigits pins the digit count, and sumsAreExact checks addition,
 * comparison and fromInteger.
 */
#include "common/decimal.h"
#include "common/text.h"
#include "support/testregistry.h"

#include <QTest>

using nippo::ConversionError;
using nippo::Decimal;

class DecimalTests : public QObject
{
    Q_OBJECT
private slots:
    // The accepted forms of a figure (README, 数値として読む形): every
    // command reads a figure cell through this one reader.
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // empty: refused
        QTest::addColumn<int>("kind");  // the refusal's ConversionError::Kind
        QTest::addColumn<bool>("rounded");  // read rounded to nine decimals
        // The kind column is read only on the refusal path, so -1 marks rows that must read.
        const int none = -1;
        const int notANumber = int(ConversionError::Kind::Float);
        const int tooLarge = int(ConversionError::Kind::TooLarge);
        const auto row = [&](const char *name, const QString &text, const QString &shown, int kind, bool rounded) {
            QTest::newRow(name) << text << shown << kind << rounded;
        };
        // A blank or empty cell reads as zero, not as a refusal.
        row("blank", " ", "0", none, false);
        row("empty", "", "0", none, false);
        row("tenth", "0.1", "0.1", none, false);
        row("spaces and sign", " +12 ", "12", none, false);
        row("spaces around", " 3 ", "3", none, false);
        row("negative", "-2.5", "-2.5", none, false);
        row("trailing zeros", "3.500", "3.5", none, false);
        row("trailing zeros past the ninth decimal", "3.50000000000", "3.5", none, false);
        row("point first", ".5", "0.5", none, false);
        row("exponent", "1.5e3", "1500", none, false);
        row("exponent 1e5", "1e5", "100000", none, false);
        row("negative exponent", "15E-4", "0.0015", none, false);
        row("a billionth", "0.000000001", "0.000000001", none, false);
        // Only nine decimals are kept: the tenth is rounded off and the rounded flag is set.
        row("ten decimals", "0.1234567891", "0.123456789", none, true);
        // The tenth decimal here is 5, so the value rounds up to 0.000000001; the negative twin
        // rounds away from zero to -0.000000001.
        row("half a billionth rounds up", "0.0000000005", "0.000000001", none, true);
        row("less rounds down", "0.0000000004999", "0", none, true);
        row("a twentieth of a billionth rounds down", "5e-11", "0", none, true);
        row("negative half rounds away", "-0.0000000005", "-0.000000001", none, true);
        // An exponent far too small for any figure still reads, as a rounded zero, rather than
        // being refused.
        row("far below a billionth", "1e-999999999999", "0", none, true);
        // Twenty integer digits and nine decimals, the widest figure below 10^20 that reads
        // without rounding.
        row("the largest", "99999999999999999999.999999999", "99999999999999999999.999999999", none, false);
        row("the largest, negative", "-99999999999999999999.999999999", "-99999999999999999999.999999999", none, false);
        row("the most digits", "12345678901234567890.123456789", "12345678901234567890.123456789", none, false);
        row("one digit more rounds", "12345678901234567890.1234567891", "12345678901234567890.123456789", none, true);
        row("10^20", "100000000000000000000", "", tooLarge, false);
        // Rounding the tenth decimal carries up to 10^20, so the limit is checked after rounding
        // and the figure is refused as too large.
        row("rounds up to 10^20", "99999999999999999999.9999999995", "", tooLarge, false);
        row("10^20 as exponent", "1e20", "", tooLarge, false);
        row("far too large", "1e999999999999", "", tooLarge, false);
        row("40 digits", "1234567890123456789012345678901234567890", "", tooLarge, false);
        row("a word", "3人", "", notANumber, false);
        // Only ASCII digits are figures; full-width digits are refused as not a number.
        row("full-width digit", "３", "", notANumber, false);
        row("full-width digits", "１２", "", notANumber, false);
        row("grouping comma", "1,000", "", notANumber, false);
        row("space in the exponent", "1e 5", "", notANumber, false);
        // Only ASCII spaces are trimmed: an ideographic space or a tab, alone or around digits,
        // makes the cell not a number.
        row("ideographic space", "\u3000", "", notANumber, false);
        row("ideographic space around", "\u30003", "", notANumber, false);
        row("tab", "\t", "", notANumber, false);
        row("tab around", "3\t", "", notANumber, false);
        row("inf", "inf", "", notANumber, false);
        row("nan", "nan", "", notANumber, false);
        row("hexadecimal", "0x10", "", notANumber, false);
        row("lone exponent", "1e", "", notANumber, false);
        row("exponent without digits", "1e+", "", notANumber, false);
        row("two points", "1.2.3", "", notANumber, false);
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, kind);
        QFETCH(bool, rounded);
        try {
            // The flag starts as the opposite of the expected value, so the comparison passes only
            // if fromText writes it.
            bool wasRounded = !rounded;
            const Decimal value = Decimal::fromText(text, &wasRounded);
            // When a refused text reads after all, the failure message shows what it was read as.
            QVERIFY2(!shown.isEmpty(), qPrintable(QStringLiteral("read as %1").arg(value.text())));
            QCOMPARE(value.text(), shown);
            QCOMPARE(wasRounded, rounded);
        } catch (const ConversionError &error) {
            QVERIFY2(shown.isEmpty(), qPrintable(error.message()));
            QCOMPARE(int(error.kind()), kind);
            // The error carries the cell's text exactly as given, spaces included.
            QCOMPARE(error.text(), text);
        }
    }

    // A number cell of a workbook holds 15 significant digits: the count
    // decides whether a figure is written as a number.
    void significantDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digits");
        // Zero counts as one digit, though it has no nonzero digit.
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("trailing zeros do not count") << "1200" << 2;
        QTest::newRow("leading zeros do not count") << "0.0123" << 3;
        QTest::newRow("fifteen") << "123456789012345" << 15;
        QTest::newRow("sixteen") << "1234567890123456" << 16;
        QTest::newRow("decimals count") << "1234567890.12345" << 15;
        QTest::newRow("negative") << "-12.5" << 3;
        // The largest figure's 29 digits (20 integer and 9 decimal) are the most a Decimal holds.
        QTest::newRow("the most") << "99999999999999999999.999999999" << Decimal::kMostDigits;
    }
    void significantDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, digits);
        QCOMPARE(Decimal::fromText(text).significantDigits(), digits);
    }

    void sumsAreExact()
    {
        // 0.1 + 0.2 is exactly 0.3 here, where binary floating point would be off in the last
        // place.
        QCOMPARE((Decimal::fromText(QStringLiteral("0.1")) + Decimal::fromText(QStringLiteral("0.2"))).text(),
                 QStringLiteral("0.3"));
        // A default Decimal is zero: the sum below comes out as exactly 1000 times the largest.
        Decimal sum;
        for (int i = 0; i < 1000; ++i)
            sum += Decimal::largest();
        // 99999999999999999999.999999999 × 1000 = 99999999999999999999999.999999, with the
        // trailing zeros dropped; sums pass the 10^20 limit that only reading applies.
        QCOMPARE(sum.text(), QStringLiteral("99999999999999999999999.999999"));
        QVERIFY(Decimal::fromText(QStringLiteral("2")) > Decimal::fromText(QStringLiteral("1.999999999")));
        QCOMPARE(Decimal::fromInteger(-3).text(), QStringLiteral("-3"));
    }
};

NIPPO_TEST(DecimalTests)
#include "test_decimal.moc"
