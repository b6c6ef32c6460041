#include "output/textfit.h"
#include "support/testregistry.h"

#include <QTest>

using namespace nippo;

Q_DECLARE_METATYPE(TextFit)

namespace {

// A box from x 1000 to 1400 between line centres, its inner edges 3 pixels in.
const QRect kBox(QPoint(1000, 500), QPoint(1399, 699));
const QRect kInner(QPoint(1003, 503), QPoint(1396, 696));

} // namespace

class TextFitting : public QObject
{
    Q_OBJECT
private slots:
    void fitText_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<TextFit>("fit");

        // Inside the box between the line centres: exactly where it was.
        QTest::newRow("fits") << 1100 << 200.0 << TextFit{1100, 600, 1.0, false};
        QTest::newRow("fits from the line centre") << 1000 << 400.0 << TextFit{1000, 600, 1.0, false};
        // Not wider than the inner box: moved inside, same size.
        QTest::newRow("starts left of the box") << 950 << 200.0 << TextFit{1003, 600, 1.0, false};
        QTest::newRow("ends right of the box") << 1300 << 200.0 << TextFit{1197, 600, 1.0, false};
        QTest::newRow("as wide as the inner box") << 1300 << 394.0 << TextFit{1003, 600, 1.0, false};
        // Wider: smaller from the inner left edge, its middle kept; cut at the box.
        QTest::newRow("a little wider") << 1100 << 492.5 << TextFit{1003, 600 + 10, 0.8, true};
        QTest::newRow("60% is the least") << 1100 << 1000.0 << TextFit{1003, 600 + 20, 0.6, true};
        QTest::newRow("far too wide, starting left") << 100 << 5000.0 << TextFit{1003, 600 + 20, 0.6, true};
    }

    void fitText()
    {
        QFETCH(int, x);
        QFETCH(double, width);
        QFETCH(TextFit, fit);
        const TextFit got = nippo::fitText(x, 600, QSizeF(width, 100), kBox, kInner);
        QCOMPARE(got.x, fit.x);
        QCOMPARE(got.y, fit.y);
        QVERIFY2(qAbs(got.scale - fit.scale) < 1e-9, qPrintable(QString::number(got.scale)));
        QCOMPARE(got.clipped, fit.clipped);
        // What is drawn ends inside the box.
        QVERIFY(got.clipped || got.x + width * got.scale <= kBox.x() + kBox.width());
    }
};

NIPPO_TEST(TextFitting)
#include "test_textfit.moc"
