/*
 * Renders a red seal from the text values of SealSettings: a 60-pixel preview and a copy halved by
 * 2 × 2 averaging. It also edits those settings in answer to form actions. The maker holds a
 * reference to the caller's settings, so every step, preset and rule writes straight into them.
 * redrawPreview refreshes only the preview and emits previewChanged; update also rebuilds the
 * half-size copy and emits sealUpdated. Numeric texts are parsed when drawing, and a text that
 * does not parse drops just its part of the image. Action methods keep the parse message in
 * lastError.
 */
#include "sealmaker.h"

#include "common/text.h"
#include "document/site.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStringEncoder>

#include <cmath>

namespace nippo {

namespace {

const QColor kSealRed(255, 0, 0);
constexpr int kScreenDpi = 96;

// Points at 96 pixels per inch.
int pixelsForPoints(int points)
{
    // For example, 9 pt gives 12 px, and 10 pt gives 13.33, which rounds to 13 px.
    return int(std::lround(points * kScreenDpi / 72.0));
}

QFont sealFont(const QString &family, int points, bool bold)
{
    QFont font(family);
    // Sized in pixels at the fixed 96 dpi, and kept at least 1 so that a zero or negative point
    // size still yields a font.
    font.setPixelSize(std::max(1, pixelsForPoints(points)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString stepped(const QString &text, int delta)
{
    // readInteger throws ConversionError on a text that is not an integer, and the step callers
    // then leave the setting as it was.
    return QString::number(readInteger(text) + delta);
}

}  // namespace

SealMaker::SealMaker(SealSettings &seal, QObject *parent) : QObject(parent), m_seal(seal)
{
    redrawPreview();
    m_half = halveByAveraging(m_preview);
}

QString SealMaker::nameInCodePage(const QString &name)
{
    QString kept;
    // Tests each UTF-16 unit alone. A surrogate pair becomes one "?" (at its high half), and any
    // other character that windows-31j flags as an error becomes "?". The length therefore equals
    // the character count the placement uses.
    for (const QChar c : name) {
        if (c.isSurrogate()) {
            if (c.isHighSurrogate())
                kept += QLatin1Char('?');
            continue;
        }
        // A fresh encoder per character, so hasError reflects only this character.
        QStringEncoder one("windows-31j");
        one.encode(QString(c));
        kept += one.hasError() ? QString(QLatin1Char('?')) : QString(c);
    }
    return kept;
}

int SealMaker::characterHalfWidth(const QString &name, int pointSize)
{
    // An empty name gives 1, the same as a zero-width character.
    if (name.isEmpty())
        return 1;
    // Measured in ＭＳ 明朝 at regular weight, not in the seal's own bold font, so the placement
    // depends only on the first character and the size.
    const QFontMetrics metrics(sealFont(QStringLiteral("ＭＳ 明朝"), pointSize, false));
    // For example, an advance of 12 gives 6 + 1 = 7, and an advance of 13 gives 6.5 → 6, so also
    // 7.
    const int width = metrics.horizontalAdvance(name.left(1));
    // Halves round to the even neighbour.
    return int(std::nearbyint(width / 2.0)) + 1;
}

QImage SealMaker::drawPreview(const SealSettings &seal)
{
    QImage image(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int cx = kPreviewSize / 2;
    const int cy = kPreviewSize / 2;

    // Text: skipped when a value is not a number.
    try {
        // An empty size falls back to 9 points. Any text readInteger rejects ends the text part
        // before anything is drawn, leaving only the ring.
        const int size = seal.size.isEmpty() ? 9 : readInteger(seal.size);
        const int spacing = readInteger(seal.spacing);
        const QString name = nameInCodePage(seal.name);
        // The length after code-page replacement. Names of 0 or more than 3 characters get no
        // cells, so only the ring is drawn.
        const int n = int(name.size());
        const int d = characterHalfWidth(name, size);
        QList<QPoint> cells;
        // Each top-left sits d left of and above the centre. Two characters sit spacing − 1 above
        // and below; with three, the middle one is 1 lower. For example, cx = cy = 30, d = 7 and
        // spacing 15 put two characters at y 9 and 37.
        if (n == 1)
            cells = {QPoint(cx - d, cy - d)};
        else if (n == 2)
            cells = {QPoint(cx - d, cy - d - spacing + 1), QPoint(cx - d, cy - d + spacing - 1)};
        else if (n == 3)
            cells = {QPoint(cx - d, cy - d - spacing + 1), QPoint(cx - d, cy - d + 1),
                     QPoint(cx - d, cy - d + spacing + 1)};
        const QFont font = sealFont(seal.fontName, size, true);
        const QFontMetrics metrics(font);
        painter.setFont(font);
        for (int i = 0; i < cells.size(); ++i) {
            const QString character = name.mid(i, 1);
            // Each cell is the character's advance by the font height, and it is whitened before
            // drawing. A later cell therefore blanks any overlap with an earlier one, and the
            // ring, drawn afterwards, lies over every cell.
            const QRect cell(cells[i], QSize(metrics.horizontalAdvance(character), metrics.height()));
            painter.fillRect(cell, Qt::white);
            painter.setPen(kSealRed);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, character);
        }
    } catch (const ConversionError &) {
    }

    // Ring.
    try {
        // circleSize is the vertical radius, and circleWidth narrows the horizontal one. For
        // example, r 25 and o 3 give an ellipse 44 wide and 50 tall around (30, 30), drawn with
        // antialiasing off.
        const int r = readInteger(seal.circleSize);
        const int o = readInteger(seal.circleWidth);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kSealRed, 3, Qt::SolidLine));
        // The ellipse inscribed in (cx - r + o, cy - r)..(cx + r - o, cy + r).
        painter.drawEllipse(QRectF(cx - r + o, cy - r, 2.0 * (r - o), 2.0 * r));
    } catch (const ConversionError &) {
    }
    return image;
}

QImage SealMaker::halveByAveraging(const QImage &source)
{
    // Converted first so that pixel() yields plain RGB for any source format. An odd width or
    // height drops the last column or row.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QImage half(image.width() / 2, image.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int red = 0, green = 0, blue = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb pixel = image.pixel(2 * x + dx, 2 * y + dy);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                }
            }
            // The +2 rounds to the nearest value. For example, 255 + 255 + 0 + 0 = 510 gives 128,
            // not 127.
            half.setPixel(x, y, qRgb((red + 2) / 4, (green + 2) / 4, (blue + 2) / 4));
        }
    }
    return half;
}

QString SealMaker::installedFace(const QString &storedName)
{
    // QFontInfo reports the family that the font system actually resolved, which differs from the
    // stored name when that face is not installed.
    return QFontInfo(QFont(storedName)).family();
}

QString SealMaker::nameToStore(const QString &storedName, const QString &face)
{
    // Keeps the stored name when the dialog merely returned its substitute, so confirming without
    // a change does not replace it.
    return face == installedFace(storedName) ? storedName : face;
}

void SealMaker::redrawPreview()
{
    // Only the preview; m_half keeps the previous image until update().
    m_preview = drawPreview(m_seal);
    emit previewChanged();
}

void SealMaker::update()
{
    redrawPreview();
    // The half-size copy must be made after the redraw, from the new preview.
    m_half = halveByAveraging(m_preview);
    emit sealUpdated();
}

void SealMaker::applyNamePresets()
{
    struct Preset {
        const char *x;
        const char *y;
        const char *spacing;
        const char *size;
    };
    // One entry per name length 1, 2 and 3, giving x, y, spacing and size. Any other length leaves
    // all four settings unchanged.
    static const Preset presets[] = {{"13", "12", "15", "24"}, {"19", "8", "22", "16"}, {"22", "6", "17", "14"}};
    const qsizetype n = nameInCodePage(m_seal.name).size();
    if (n < 1 || n > 3)
        return;
    const Preset &preset = presets[n - 1];
    m_seal.x = QString::fromLatin1(preset.x);
    m_seal.y = QString::fromLatin1(preset.y);
    m_seal.spacing = QString::fromLatin1(preset.spacing);
    m_seal.size = QString::fromLatin1(preset.size);
}

bool SealMaker::applyTwoCharacterRule()
{
    // Names other than two characters pass untouched and count as success.
    if (nameInCodePage(m_seal.name).size() != 2)
        return true;
    try {
        const double size = readNumber(m_seal.size);
        // Rounds to the nearest value, ties to even. For example, size 16 gives 11.4 → 11, and
        // size 24 gives 16.6 → 17. After the presets, a two-character name therefore gets spacing
        // 11, not the preset 22.
        m_seal.spacing = QString::number(int(std::nearbyint(size * 0.65 + 1)));
    } catch (const ConversionError &error) {
        m_lastError = error.message();
        return false;
    }
    return true;
}

void SealMaker::confirmName(const QString &name)
{
    m_seal.name = name;
    applyNamePresets();
    // When the size does not parse, nothing is redrawn and the message stays in lastError.
    if (applyTwoCharacterRule())
        update();
}

bool SealMaker::chooseSize(const QString &size)
{
    m_seal.size = size;
    if (!applyTwoCharacterRule())
        return false;
    // Only the preview is redrawn; the half-size copy waits for update().
    redrawPreview();
    return true;
}

void SealMaker::stepCircleSize(int delta)
{
    try {
        // On a failed parse the old text and the recorded error remain, yet the preview is still
        // redrawn.
        m_seal.circleSize = stepped(m_seal.circleSize, delta);
    } catch (const ConversionError &error) {
        m_lastError = error.message();
    }
    redrawPreview();
}

void SealMaker::stepCircleWidth(int delta)
{
    try {
        m_seal.circleWidth = stepped(m_seal.circleWidth, delta);
    } catch (const ConversionError &error) {
        m_lastError = error.message();
    }
    redrawPreview();
}

void SealMaker::stepSpacing(int delta)
{
    try {
        m_seal.spacing = stepped(m_seal.spacing, delta);
    } catch (const ConversionError &error) {
        m_lastError = error.message();
    }
    redrawPreview();
}

void SealMaker::setFont(const QString &family, int pointSize)
{
    m_seal.fontName = family;
    // The dialog's point size replaces the size text, and update then rebuilds both images and
    // emits sealUpdated.
    m_seal.size = QString::number(pointSize);
    update();
}

SealSettings printedSealSettings(const Site &site, int row)
{
    SealSettings seal = site.seal;
    // The row's own column overrides each of the first kSealValueCount − 1 values when it is not
    // blank. The last value always comes from the site's settings.
    for (int i = 0; i < kSealValueCount - 1; ++i) {
        const QString &own = site.records.cell(row, sealColumn(i));
        if (!isBlank(own))
            seal.setValue(i, own);
    }
    return seal;
}

}  // namespace nippo
