/*
 * Table-driven tests of the number text rules: isBlank, readNumber and its ConversionError,
 * numberText, addAsText and groupedNumberText. Each _data slot adds rows, and the slot of the same
 * name without the suffix fetches them with QFETCH and compares one result per row. readNumber
 * takes blank text as zero and rejects anything that is not plain ASCII number text. numberText
 * writes decimals without an exponent, and groupedNumberText rounds to at most two decimals with
 * comma grouping.
 */
#include "common/text.h"
#include "support/testregistry.h"

#include <QTest>

using namespace nippo;

class TextRules : public QObject
{
    Q_OBJECT
private slots:
    void blank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        // Only the empty string and a single ASCII space count as blank; two spaces and the
        // ideographic space do not.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("one space") << QStringLiteral(" ") << true;
        QTest::newRow("two spaces") << QStringLiteral("  ") << false;
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << false;
        QTest::newRow("text") << QStringLiteral("A") << false;
    }
    void blank()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(isBlank(text), blank);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Blank text and a single space read as zero rather than throwing.
        QTest::newRow("blank") << QString() << 0.0;
        QTest::newRow("space") << QStringLiteral(" ") << 0.0;
        QTest::newRow("integer") << QStringLiteral("3") << 3.0;
        QTest::newRow("decimal") << QStringLiteral("2.5") << 2.5;
        QTest::newRow("tenth") << QStringLiteral("0.1") << 0.1;
        QTest::newRow("leading dot") << QStringLiteral(".5") << 0.5;
        QTest::newRow("negative") << QStringLiteral("-1.5") << -1.5;
        QTest::newRow("long") << QStringLiteral("1234567890.12345") << 1234567890.12345;
        // The exponent form is accepted on reading, even though numberText never writes one.
        QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(nippo::readNumber(text), value);
    }

    void readNumberRejects_data()
    {
        QTest::addColumn<QString>("text");
        // Each of these rows must throw ConversionError; full-width digits and the ideographic
        // space are refused like letters.
        QTest::newRow("full-width digits") << QStringLiteral("３");
        QTest::newRow("unit") << QStringLiteral("3人");
        QTest::newRow("comma decimal") << QStringLiteral("2,5");
        QTest::newRow("two dots") << QStringLiteral("1.2.3");
        QTest::newRow("dot only") << QStringLiteral(".");
        QTest::newRow("ideographic space") << QStringLiteral("\u3000");
    }
    void readNumberRejects()
    {
        QFETCH(QString, text);
        // If readNumber returns at all, QFAIL ends the row. The catch then checks that the error
        // keeps the exact input and that the message quotes it.
        try {
            nippo::readNumber(text);
            QFAIL("no error");
        } catch (const ConversionError &error) {
            QCOMPARE(error.text(), text);
            QCOMPARE(error.message(), QStringLiteral("'%1' は浮動小数点数ではありません").arg(text));
        }
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("integer") << 3.0 << QStringLiteral("3");
        QTest::newRow("half") << 2.5 << QStringLiteral("2.5");
        // The double sum here is 0.30000000000000004, which must be written as 0.3, while 1/3
        // keeps fifteen digits after the point.
        QTest::newRow("0.1+0.2") << (0.1 + 0.2) << QStringLiteral("0.3");
        QTest::newRow("large") << 1234.5 << QStringLiteral("1234.5");
        QTest::newRow("negative") << -0.5 << QStringLiteral("-0.5");
        QTest::newRow("fifteen digits") << (1.0 / 3.0) << QStringLiteral("0.333333333333333");
        // Never an exponent, however large or small.
        QTest::newRow("just below 10^15") << 999999999999999.0 << QStringLiteral("999999999999999");
        // From 10^15 upwards the integer digits are written out in full, with a fraction kept
        // where one exists.
        QTest::newRow("10^15") << 1e15 << QStringLiteral("1000000000000000");
        QTest::newRow("10^15 and a half") << 1e15 + 0.5 << QStringLiteral("1000000000000000.5");
        QTest::newRow("10^18") << 1e18 << QStringLiteral("1000000000000000000");
        QTest::newRow("10^20") << 1e20 << QStringLiteral("100000000000000000000");
        // Small values are written with leading zeros after the point, not in exponent form.
        QTest::newRow("a hundred-thousandth") << 0.00001 << QStringLiteral("0.00001");
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(nippo::numberText(value), text);
    }

    // Partial sums through text stay exact in decimal, however many are added.
    void addAsText_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("sum");
        // Each row adds the term count times, starting from zero. The expected sum is the decimal
        // product, for example 0.1 × 602 = 60.2 or 99.9 × 10000 = 999000.
        QTest::newRow("tenths") << QStringLiteral("0.1") << 602 << QStringLiteral("60.2");
        QTest::newRow("two tenths") << QStringLiteral("0.2") << 301 << QStringLiteral("60.2");
        QTest::newRow("three tenths") << QStringLiteral("0.3") << 1001 << QStringLiteral("300.3");
        QTest::newRow("halves") << QStringLiteral("0.5") << 2001 << QStringLiteral("1000.5");
        QTest::newRow("2.675") << QStringLiteral("2.675") << 1000 << QStringLiteral("2675");
        QTest::newRow("large tenths") << QStringLiteral("99.9") << 10000 << QStringLiteral("999000");
    }
    void addAsText()
    {
        QFETCH(QString, term);
        QFETCH(int, count);
        QFETCH(QString, sum);
        // Each step passes the running total and the freshly read term to addAsText, which returns
        // the next total.
        double total = 0;
        for (int i = 0; i < count; ++i)
            total = nippo::addAsText(total, nippo::readNumber(term));
        QCOMPARE(nippo::numberText(total), sum);
    }

    void groupedNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << 12.0 << QStringLiteral("12");
        QTest::newRow("thousands") << 1234.5 << QStringLiteral("1,234.5");
        QTest::newRow("millions") << 1234567.0 << QStringLiteral("1,234,567");
        // Two decimals at most, with a half rounded up: 0.125 becomes 0.13.
        QTest::newRow("two decimals") << 0.125 << QStringLiteral("0.13");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        // Rounded on the decimal digits, not on the nearest double below them.
        QTest::newRow("2.675") << 2.675 << QStringLiteral("2.68");
        QTest::newRow("1.005") << 1.005 << QStringLiteral("1.01");
        // 999.995 rounds to 1000.00; the trailing zeros are dropped and the grouping comma is
        // added.
        QTest::newRow("carry into the thousands") << 999.995 << QStringLiteral("1,000");
        QTest::newRow("half") << 0.5 << QStringLiteral("0.5");
        // -0.004 rounds to zero and is written without a minus sign.
        QTest::newRow("tiny negative") << -0.004 << QStringLiteral("0");
        QTest::newRow("negative") << -1234.25 << QStringLiteral("-1,234.25");
        // A single decimal digit is kept as it is, even next to grouping.
        QTest::newRow("999,999.5") << 999999.5 << QStringLiteral("999,999.5");
    }
    void groupedNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(nippo::groupedNumberText(value), text);
    }
};

NIPPO_TEST(TextRules)
#include "test_text.moc"
