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
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // empty: refused
        QTest::addColumn<int>("kind");  // the refusal's ConversionError::Kind
        const int none = -1;
        const int notANumber = int(ConversionError::Kind::Float);
        const int tooLarge = int(ConversionError::Kind::TooLarge);
        QTest::newRow("blank") << " "
                               << "0" << none;
        QTest::newRow("empty") << ""
                               << "0" << none;
        QTest::newRow("tenth") << "0.1"
                               << "0.1" << none;
        QTest::newRow("spaces and sign") << " +12 "
                                         << "12" << none;
        QTest::newRow("negative") << "-2.5"
                                  << "-2.5" << none;
        QTest::newRow("trailing zeros") << "3.500"
                                        << "3.5" << none;
        QTest::newRow("exponent") << "1.5e3"
                                  << "1500" << none;
        QTest::newRow("negative exponent") << "15E-4"
                                           << "0.0015" << none;
        QTest::newRow("a billionth") << "0.000000001"
                                     << "0.000000001" << none;
        QTest::newRow("half a billionth rounds up") << "0.0000000005"
                                                    << "0.000000001" << none;
        QTest::newRow("less rounds down") << "0.0000000004999"
                                          << "0" << none;
        QTest::newRow("negative half rounds away") << "-0.0000000005"
                                                   << "-0.000000001" << none;
        QTest::newRow("far below a billionth") << "1e-999999999999"
                                               << "0" << none;
        QTest::newRow("the largest") << "99999999999999999999.999999999"
                                     << "99999999999999999999.999999999" << none;
        QTest::newRow("the largest, negative") << "-99999999999999999999.999999999"
                                               << "-99999999999999999999.999999999" << none;
        QTest::newRow("10^20") << "100000000000000000000"
                               << "" << tooLarge;
        QTest::newRow("10^20 as exponent") << "1e20"
                                           << "" << tooLarge;
        QTest::newRow("far too large") << "1e999999999999"
                                       << "" << tooLarge;
        QTest::newRow("40 digits") << "1234567890123456789012345678901234567890"
                                   << "" << tooLarge;
        QTest::newRow("a word") << "3人"
                                << "" << notANumber;
        QTest::newRow("full-width digit") << "３"
                                          << "" << notANumber;
        QTest::newRow("lone exponent") << "1e"
                                       << "" << notANumber;
        QTest::newRow("two points") << "1.2.3"
                                    << "" << notANumber;
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, kind);
        try {
            const Decimal value = Decimal::fromText(text);
            QVERIFY2(!shown.isEmpty(), qPrintable(QStringLiteral("read as %1").arg(value.text())));
            QCOMPARE(value.text(), shown);
        } catch (const ConversionError &error) {
            QVERIFY2(shown.isEmpty(), qPrintable(error.message()));
            QCOMPARE(int(error.kind()), kind);
            QCOMPARE(error.text(), text);
        }
    }

    void sumsAreExact()
    {
        QCOMPARE((Decimal::fromText(QStringLiteral("0.1")) + Decimal::fromText(QStringLiteral("0.2"))).text(),
                 QStringLiteral("0.3"));
        Decimal sum;
        for (int i = 0; i < 1000; ++i)
            sum += Decimal::largest();
        QCOMPARE(sum.text(), QStringLiteral("99999999999999999999999.999999"));
        QVERIFY(Decimal::fromText(QStringLiteral("2")) > Decimal::fromText(QStringLiteral("1.999999999")));
        QCOMPARE(Decimal::fromInteger(-3).text(), QStringLiteral("-3"));
    }
};

NIPPO_TEST(DecimalTests)
#include "test_decimal.moc"
