#include "output/textfit.h"
#include "support/testregistry.h"

#include <QTest>

using namespace nippo;

Q_DECLARE_METATYPE(TextFit)

namespace {

// A box from x 1000 to 1400 between line centres, its inner edges 3 pixels in.
const QRect kBox(QPoint(1000, 500), QPoint(1399, 699));
const QRect kInner(QPoint(1003, 503), QPoint(1396, 696));

}  // namespace

class TextFitting : public QObject
{
    Q_OBJECT
private slots:
    void fitText_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<TextFit>("fit");
        QTest::addColumn<double>("least");  // the least scale allowed

        // Inside the box between the line centres: exactly where it was.
        QTest::newRow("fits") << 1100 << 200.0 << TextFit{1100, 600, 1.0, false} << 0.6;
        QTest::newRow("fits from the line centre") << 1000 << 400.0 << TextFit{1000, 600, 1.0, false} << 0.6;
        // Not wider than the inner box: moved inside, same size.
        QTest::newRow("starts left of the box") << 950 << 200.0 << TextFit{1003, 600, 1.0, false} << 0.6;
        QTest::newRow("ends right of the box") << 1300 << 200.0 << TextFit{1197, 600, 1.0, false} << 0.6;
        QTest::newRow("as wide as the inner box") << 1300 << 394.0 << TextFit{1003, 600, 1.0, false} << 0.6;
        // Wider: smaller from the inner left edge, its middle kept; too wide at the least scale: to be shortened.
        QTest::newRow("a little wider") << 1100 << 492.5 << TextFit{1003, 600 + 10, 0.8, false} << 0.6;
        QTest::newRow("60% is the least") << 1100 << 1000.0 << TextFit{1003, 600 + 20, 0.6, true} << 0.6;
        QTest::newRow("far too wide, starting left") << 100 << 5000.0 << TextFit{1003, 600 + 20, 0.6, true} << 0.6;
        // The 6 pt floor: an 8 pt text goes down to 75 %, a 6 pt one keeps its size.
        QTest::newRow("8 pt stops at 6 pt") << 1100 << 1000.0 << TextFit{1003, 600 + 13, 0.75, true} << 0.75;
        QTest::newRow("6 pt is shortened, not shrunk") << 1100 << 492.5 << TextFit{1003, 600, 1.0, true} << 1.0;
        QTest::newRow("exactly fits at the floor")
            << 1100 << 394.0 / 0.75 << TextFit{1003, 600 + 13, 0.75, false} << 0.75;
    }

    void fitText()
    {
        QFETCH(int, x);
        QFETCH(double, width);
        QFETCH(TextFit, fit);
        QFETCH(double, least);
        const TextFit got = nippo::fitText(x, 600, QSizeF(width, 100), kBox, kInner, least);
        QCOMPARE(got.x, fit.x);
        QCOMPARE(got.y, fit.y);
        QVERIFY2(qAbs(got.scale - fit.scale) < 1e-9, qPrintable(QString::number(got.scale)));
        QCOMPARE(got.tooWide, fit.tooWide);
        // What is drawn whole ends inside the box.
        QVERIFY(got.tooWide || got.x + width * got.scale <= kBox.x() + kBox.width());
    }

    // A text too wide at its least size keeps the start that fits, and 「…」.
    void shortenedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("shown");
        // Every character, 「…」 too, is 10 wide here.
        QTest::newRow("fits") << "abcdef" << 60.0 << "abcdef";
        QTest::newRow("one too many") << "abcdef" << 59.0 << "abcd…";
        QTest::newRow("exactly with the ellipsis") << "abcdef" << 50.0 << "abcd…";
        QTest::newRow("room for the ellipsis only") << "abcdef" << 10.0 << "…";
        QTest::newRow("a pair of surrogates stays whole") << "a\U0002000Bbc" << 35.0 << "a…";
    }
    void shortenedText()
    {
        QFETCH(QString, text);
        QFETCH(double, room);
        QFETCH(QString, shown);
        QCOMPARE(nippo::shortenedText(text, room, [](const QString &t) { return 10.0 * t.size(); }), shown);
    }

    // A figure: smaller by whole points down to 6 pt, then without its
    // commas, then narrower at 6 pt down to 60 % of its width, then 「###」;
    // never cut.
    void fitFigure_data()
    {
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("widthScale");
        QTest::addColumn<bool>("whole");
        // A character is as wide as its point size here.
        QTest::newRow("fits at its size") << "1,234" << 50.0 << "1,234" << 10 << 1.0 << true;
        QTest::newRow("smaller") << "1,234" << 40.0 << "1,234" << 8 << 1.0 << true;
        QTest::newRow("exactly at 6 pt") << "1,234" << 30.0 << "1,234" << 6 << 1.0 << true;
        QTest::newRow("without commas") << "1,234,567" << 50.0 << "1234567" << 7 << 1.0 << true;
        QTest::newRow("without commas, smaller") << "1,234,567" << 42.0 << "1234567" << 6 << 1.0 << true;
        QTest::newRow("narrower") << "1,234,567" << 41.0 << "1234567" << 6 << 41.0 / 42.0 << true;
        QTest::newRow("exactly the narrowest") << "1,234,567,890" << 36.0 << "1234567890" << 6 << 0.6 << true;
        QTest::newRow("hidden") << "1,234,567,890" << 35.5 << "###" << 10 << 1.0 << false;
    }
    void fitFigure()
    {
        QFETCH(QString, grouped);
        QFETCH(double, room);
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(double, widthScale);
        QFETCH(bool, whole);
        const FigureFit fit =
            nippo::fitFigure(grouped, 10, room, [](const QString &t, int size) { return double(t.size() * size); });
        QCOMPARE(fit.text, text);
        QCOMPARE(fit.points, points);
        QVERIFY2(qAbs(fit.widthScale - widthScale) < 1e-9, qPrintable(QString::number(fit.widthScale)));
        QCOMPARE(fit.whole, whole);
    }

    void smallestScale_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("scale");
        QTest::newRow("5 pt keeps its size") << 5.0 << 1.0;
        QTest::newRow("6 pt keeps its size") << 6.0 << 1.0;
        QTest::newRow("7 pt down to 6") << 7.0 << 6.0 / 7.0;
        QTest::newRow("10 pt down to 6") << 10.0 << 0.6;
        QTest::newRow("15 pt down to 60 %") << 15.0 << 0.6;
    }
    void smallestScale()
    {
        QFETCH(double, points);
        QFETCH(double, scale);
        QVERIFY(qAbs(nippo::smallestScaleFor(points) - scale) < 1e-12);
    }
};

NIPPO_TEST(TextFitting)
#include "test_textfit.moc"
