/*
 * Tests SealMaker's seal drawing and its settings rules, treating the preview as a 60 by 60 image
 * centred on (30, 30) and judging it only by where its red pixels lie. Helpers build SealSettings
 * from plain strings and measure a character cell in the seal font, so expected bounds can be
 * computed from the same numbers the settings carry. The tests cover glyph and ring placement, the
 * mapping between stored and installed font names, and the averaging half-size copy. They also
 * cover the presets applied when a name is confirmed, the two-character size-to-spacing table, and
 * how steppers change the preview but leave the half-size copy alone until update() runs.
 */
#include "rules/sealmaker.h"
#include "document/site.h"
#include "support/testregistry.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

using namespace nippo;

namespace {

// Only strongly red pixels with little green or blue count as ink, so pale anti-aliased edges are
// ignored; for example qRgb(255, 191, 191) has too much green to count.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

// The bounding box of the red pixels (invalid when there are none).
QRect redBounds(const QImage &image)
{
    // Starts as a null QRect; united() with a null rectangle returns the other one, so the first
    // red pixel sets the box and each later one grows it.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(image.pixel(x, y)))
                bounds = bounds.united(QRect(x, y, 1, 1));
        }
    }
    return bounds;
}

// Every field is given as a string, as SealSettings stores them; the ring width defaults to "0",
// which ringPlacement reads as no horizontal offset.
SealSettings sealWith(const QString &name, const QString &size, const QString &spacing, const QString &circle,
                      const QString &width = QStringLiteral("0"))
{
    SealSettings seal;
    seal.name = name;
    seal.size = size;
    seal.spacing = spacing;
    seal.circleSize = circle;
    seal.circleWidth = width;
    return seal;
}

// Height of a character cell in the seal font.
int cellHeight(int points)
{
    // Points become pixels at 96 dpi in bold: 24 points gives 32 pixels and 16 gives qRound(21.33)
    // = 21; the bounds in the tests below assume this font.
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setPixelSize(qRound(points * 96 / 72.0));
    font.setBold(true);
    return QFontMetrics(font).height();
}

}  // namespace

// Checks SealMaker's static drawing and font helpers and the rules a SealMaker applies while it
// edits a SealSettings.
class SealDrawing : public QObject
{
    Q_OBJECT
private slots:
    void measuringGivesTheHalfWidth()
    {
        // A full-width character at 24 points is 32 pixels wide: d = 16 + 1.
        QCOMPARE(SealMaker::characterHalfWidth(QStringLiteral("山"), 24), 17);
        // At 16 points (21 pixels) the half of 21 rounds to the even 10.
        QCOMPARE(SealMaker::characterHalfWidth(QStringLiteral("山"), 16), 11);
    }

    void oneCharacterStandsInTheMiddle()
    {
        // Radius 200 puts the ring outside the image (see ringPlacement), so every red pixel here
        // belongs to the glyph.
        const QImage image = SealMaker::drawPreview(
            sealWith(QStringLiteral("山"), QStringLiteral("24"), QStringLiteral("15"), QStringLiteral("200")));
        const QRect red = redBounds(image);
        QVERIFY(red.isValid());
        // The cell starts at (13, 13); the glyph lies inside it.
        QVERIFY(red.left() >= 13 && red.top() >= 13);
        QVERIFY(red.right() < 13 + 32 && red.bottom() < 13 + cellHeight(24));
        // The glyph must also begin near the cell's corner, within 8 pixels across and 10 down,
        // not merely somewhere inside the cell.
        QVERIFY(red.left() < 13 + 8 && red.top() < 13 + 10);
    }

    void twoCharactersStandAboveAndBelow()
    {
        const QImage image = SealMaker::drawPreview(
            sealWith(QStringLiteral("山田"), QStringLiteral("16"), QStringLiteral("11"), QStringLiteral("200")));
        // d = 11: the cells start at y = 30 - 11 - 10 = 9 and 30 - 11 + 10 = 29.
        const QRect red = redBounds(image);
        QVERIFY(red.top() >= 9 && red.top() < 9 + 8);
        QVERIFY(red.bottom() >= 29 && red.bottom() < 29 + cellHeight(16));
        // Across, both cells start at 30 - d = 19 and span 2d = 22 pixels.
        QVERIFY(red.left() >= 30 - 11 && red.right() < 30 - 11 + 22);
        // Both characters are drawn: red above and below the middle line.
        QVERIFY(redBounds(image.copy(0, 0, 60, 28)).isValid());
        QVERIFY(redBounds(image.copy(0, 32, 60, 28)).isValid());
    }

    void fourCharactersDrawOnlyTheRing()
    {
        // The ring alone, with an empty name, is the reference image.
        const QImage ring = SealMaker::drawPreview(
            sealWith(QString(), QStringLiteral("16"), QStringLiteral("11"), QStringLiteral("20")));
        const QImage four = SealMaker::drawPreview(
            sealWith(QStringLiteral("山田太郎"), QStringLiteral("16"), QStringLiteral("11"), QStringLiteral("20")));
        // Pixel equality shows that a four-character name adds no ink.
        QCOMPARE(four, ring);
        QVERIFY(redBounds(ring).isValid());
    }

    void ringPlacement_data()
    {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("visible");
        // Radius 200 draws nothing inside the image, so no red is found; a negative offset widens
        // the ring sideways.
        QTest::newRow("200 lies outside") << "200"
                                          << "0" << false;
        QTest::newRow("default fits whole") << SealSettings().circleSize << SealSettings().circleWidth << true;
        QTest::newRow("28 fits whole") << "28"
                                       << "0" << true;
        QTest::newRow("20") << "20"
                            << "0" << true;
        QTest::newRow("wider by two") << "20"
                                      << "-1" << true;
    }
    void ringPlacement()
    {
        QFETCH(QString, radius);
        QFETCH(QString, offset);
        QFETCH(bool, visible);
        const QImage image =
            SealMaker::drawPreview(sealWith(QString(), QStringLiteral("16"), QStringLiteral("11"), radius, offset));
        const QRect red = redBounds(image);
        QCOMPARE(red.isValid(), visible);
        if (!visible)
            return;
        // For example, r = 20 and o = -1 put the left edge near 9 and the top near 10, and the box
        // is 2 pixels wider than it is tall.
        const int r = radius.toInt();
        const int o = offset.toInt();
        // The ring's outer edge: the rectangle (30 - r + o, 30 - r)..(30 + r - o, 30 + r) and the pen around it.
        QVERIFY(qAbs(red.left() - (30 - r + o)) <= 2);
        QVERIFY(qAbs(red.top() - (30 - r)) <= 2);
        QCOMPARE(red.width() - red.height(), -2 * o);
        // Every visible case, the defaults included, must keep the whole ring within the 60 by 60
        // image.
        QVERIFY(red.left() >= 0 && red.right() <= 59 && red.top() >= 0 && red.bottom() <= 59);
    }

    void sizeThatIsNotANumberStillDrawsTheRing()
    {
        // A size of "大" is not a number, so the result must match the ring drawn with no name at
        // all: no glyph, and nothing else changes.
        const QImage image = SealMaker::drawPreview(
            sealWith(QStringLiteral("山"), QStringLiteral("大"), QStringLiteral("15"), QStringLiteral("20")));
        const QImage ring = SealMaker::drawPreview(
            sealWith(QString(), QStringLiteral("16"), QStringLiteral("15"), QStringLiteral("20")));
        QCOMPARE(image, ring);
        // Negative and huge values draw as computed.
        SealMaker::drawPreview(sealWith(QStringLiteral("山"), QStringLiteral("-5"), QStringLiteral("-100"),
                                        QStringLiteral("-30"), QStringLiteral("99999")));
        SealMaker::drawPreview(sealWith(QStringLiteral("山"), QStringLiteral("2000"), QStringLiteral("3"),
                                        QStringLiteral("2000000"), QStringLiteral("-99999")));
    }

    void defaultSealLiesInsideItsRing()
    {
        const SealSettings defaults;
        const QRect seal = redBounds(SealMaker::drawPreview(defaults));
        SealSettings ringOnly = defaults;
        ringOnly.name.clear();
        const QRect ring = redBounds(SealMaker::drawPreview(ringOnly));
        QVERIFY(ring.isValid());
        QVERIFY(QRect(0, 0, 60, 60).contains(ring));
        // Equal boxes mean the default name's glyphs add no red outside the ring's box.
        QCOMPARE(seal, ring);
    }

    void fontStandIn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("other");
        QTest::newRow("ＭＳ 明朝") << "ＭＳ 明朝"
                                   << "IPAGothic";
        QTest::newRow("ＭＳ ゴシック") << "ＭＳ ゴシック"
                                       << "IPAMincho";
        QTest::newRow("an installed face") << "IPAPMincho"
                                           << "IPAGothic";
    }

    void fontStandIn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, other);
        // Stored name → the face the dialog opens on → the stored name again.
        const QString face = SealMaker::installedFace(stored);
        // QVERIFY2 prints the resolved face when it is not installed.
        QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face));
        // The installed face is the one Qt's font matching picks for the stored name.
        QCOMPARE(QFontInfo(QFont(stored)).family(), face);
        // Handing back the face the dialog opened on returns the stored name unchanged, so a
        // dialog that only changed the size keeps the name.
        QCOMPARE(SealMaker::nameToStore(stored, face), stored);
        // Another face is stored as itself.
        QCOMPARE(SealMaker::nameToStore(stored, other), other);
    }

    void halfSizeCopyAverages()
    {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(2, 0, qRgb(0, 0, 0));
        image.setPixel(3, 1, qRgb(0, 0, 0));
        // Each output pixel averages a 2 by 2 block: red with three whites gives green (0 + 3 ×
        // 255) / 4 = 191.25, shown as 191, and two blacks with two whites give 127.5, shown as
        // 128, so the average is rounded rather than truncated.
        const QImage half = SealMaker::halveByAveraging(image);
        QCOMPARE(half.size(), QSize(2, 1));
        QCOMPARE(half.pixel(0, 0), qRgb(255, 191, 191));
        QCOMPARE(half.pixel(1, 0), qRgb(128, 128, 128));
    }

    void namePresets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("values");  // x, y, spacing, size
        QTest::newRow("one") << "山" << QStringList{"13", "12", "15", "24"};
        QTest::newRow("two: the two-character rule follows") << "山田" << QStringList{"19", "8", "11", "16"};
        QTest::newRow("three") << "山田太" << QStringList{"22", "6", "17", "14"};
        QTest::newRow("four keeps the values") << "山田太郎" << QStringList{"19", "6", "11", "16"};
        // U+20BB7 takes two UTF-16 units in a QString, yet it gets the one-character preset, so
        // the count is of characters, not units.
        QTest::newRow("a character outside the code page counts as one")
            << "\U00020BB7" << QStringList{"13", "12", "15", "24"};
    }
    void namePresets()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        SealSettings seal;
        // The tests read seal after calling the maker, so its changes land in the caller's
        // settings.
        SealMaker maker(seal);
        maker.confirmName(name);
        QCOMPARE((QStringList{seal.x, seal.y, seal.spacing, seal.size}), values);
    }

    void twoCharacterRule_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("spacing");
        // Each row pairs a size with the spacing the two-character rule gives it; the step between
        // spacings is sometimes 1 and sometimes 2.
        const char *const table[][2] = {{"12", "9"},  {"14", "10"}, {"16", "11"}, {"18", "13"}, {"20", "14"},
                                        {"22", "15"}, {"24", "17"}, {"26", "18"}, {"28", "19"}, {"30", "20"}};
        for (const auto &row : table)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void twoCharacterRule()
    {
        QFETCH(QString, size);
        QFETCH(QString, spacing);
        SealSettings seal;
        seal.name = QStringLiteral("山田");
        SealMaker maker(seal);
        QVERIFY(maker.chooseSize(size));
        QCOMPARE(seal.spacing, spacing);
    }

    void twoCharacterRuleRejectsText()
    {
        SealSettings seal;
        seal.name = QStringLiteral("山田");
        SealMaker maker(seal);
        const QImage before = maker.preview();
        // A rejected size returns false, names the bad text in lastError(), and leaves the preview
        // as it was.
        QVERIFY(!maker.chooseSize(QStringLiteral("大")));
        QVERIFY(maker.lastError().contains(QStringLiteral("大")));
        QCOMPARE(maker.preview(), before);
    }

    void steppersChangeOnlyThePreview()
    {
        SealSettings seal;
        seal.circleSize = QStringLiteral("200");
        SealMaker maker(seal);
        maker.update();
        const QImage sheetSeal = maker.halfSize();
        // 172 steps of -1 take the radius from 200 to 28, so each step moves it by exactly one.
        for (int i = 0; i < 172; ++i)
            maker.stepCircleSize(-1);
        QCOMPARE(seal.circleSize, QStringLiteral("28"));
        maker.stepCircleWidth(-1);
        QCOMPARE(seal.circleWidth, QStringLiteral("-1"));
        maker.stepSpacing(1);
        QCOMPARE(seal.spacing, QStringLiteral("12"));
        // The steppers redraw the preview, but halfSize() keeps the copy made at the last
        // update().
        QVERIFY(maker.preview() != SealMaker::drawPreview(SealSettings()));
        QCOMPARE(maker.halfSize(), sheetSeal);
        maker.update();
        // After update(), the half-size copy is the averaged preview again.
        QCOMPARE(maker.halfSize(), SealMaker::halveByAveraging(maker.preview()));
    }

    void fontDialogSetsTheSize()
    {
        SealSettings seal;
        seal.name = QStringLiteral("山田");
        SealMaker maker(seal);
        // setFont stores the size and the face, but spacing is left for the size box or the name
        // to change.
        maker.setFont(QStringLiteral("IPAPMincho"), 20);
        QCOMPARE(seal.size, QStringLiteral("20"));
        QCOMPARE(seal.fontName, QStringLiteral("IPAPMincho"));
        QCOMPARE(seal.spacing, QStringLiteral("11"));  // unchanged until the size box or the name is confirmed
    }
};

NIPPO_TEST(SealDrawing)
#include "test_sealmaker.moc"
