/*
 * Implements the page canvases: PainterCanvas draws onto an active QPainter, and RecordingCanvas
 * keeps each call as a DrawCall for inspection. Both measure text through TextMeasure, which
 * caches font metrics and text widths per thread, keyed by font and device resolution; the
 * recording canvas measures against a 600 dpi image. Drawing honours CanvasFont's scale, which
 * shrinks the point size, and its widthScale, which narrows glyphs. Measuring applies widthScale
 * the same way, so widths match what is drawn.
 */
#include "pagecanvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QtMath>
#include <QPen>

#include <memory>
#include <vector>

namespace nippo {

// A text drawn smaller to fit its box keeps its face at a share of its size.
QFont canvasQFont(const CanvasFont &font)
{
    QFont qfont(font.face);
    // Sizes below 1 point are raised to 1 before the scale applies: size 8 at scale 0.75 gives 6
    // points.
    qfont.setPointSizeF(qMax(1, font.size) * font.scale);
    qfont.setBold(font.bold);
    return qfont;
}

namespace {

// A page at 600 dpi, for measuring without a printer.
const QPaintDevice &measuringPage()
{
    // Built once, on first use.
    static const QImage page = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // 600 dpi is about 23622 dots per meter; the image exists only to carry that resolution to
        // QFontMetricsF.
        const int dotsPerMeter = qRound(600 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return page;
}

}  // namespace

namespace {

// The texts measured in one font at one resolution.
struct MeasuredFont {
    CanvasFont font;
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

// Kept small: a page uses a handful of fonts; a font's texts are forgotten
// once there are very many of them.
constexpr qsizetype kMostTextsPerFont = 50000;

}  // namespace

QSizeF TextMeasure::size(const QString &text, const CanvasFont &font, const QPaintDevice &device)
{
    // One list per thread, searched linearly. An entry is created on the first request for a font
    // at a resolution and is kept for the life of the thread.
    thread_local std::vector<std::unique_ptr<MeasuredFont>> fonts;
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    MeasuredFont *measured = nullptr;
    for (const auto &entry : fonts) {
        if (entry->dotsPerInchX == dpiX && entry->dotsPerInchY == dpiY && entry->font == font) {
            measured = entry.get();
            break;
        }
    }
    if (!measured) {
        fonts.push_back(std::make_unique<MeasuredFont>(
            MeasuredFont{font, dpiX, dpiY, QFontMetricsF(canvasQFont(font), &device), {}}));
        measured = fonts.back().get();
    }
    auto found = measured->widths.constFind(text);
    if (found == measured->widths.constEnd()) {
        // At the limit the font's whole width table is emptied rather than trimmed.
        if (measured->widths.size() >= kMostTextsPerFont)
            measured->widths.clear();
        // The stored width already includes widthScale, matching PainterCanvas's horizontal
        // scaling.
        found = measured->widths.insert(text, measured->metrics.horizontalAdvance(text) * font.widthScale);
    }
    // The height comes from the font metrics alone, so every text in one font has the same cell
    // height.
    return QSizeF(*found, measured->metrics.height());
}

PainterCanvas::PainterCanvas(QPainter &painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{}


// Uncached: a new image and new metrics on each call.
double textWidthAt(const QString &text, const CanvasFont &font, int dotsPerInch)
{
    // An image of that resolution stands for the device.
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return QFontMetricsF(canvasQFont(font), &device).horizontalAdvance(text) * font.widthScale;
}

void PainterCanvas::drawText(int x, int y, const QString &text, const CanvasFont &font)
{
    // The font is set only when it changes. The ascent then moves the cell's top y down to the
    // baseline that QPainter draws on.
    if (!m_hasFont || !(font == m_font)) {
        m_painter.setFont(canvasQFont(font));
        m_ascent = m_painter.fontMetrics().ascent();
        m_font = font;
        m_hasFont = true;
    }
    // Set on each call because the shape methods leave a pen of their own width and colour.
    m_painter.setPen(font.color);
    if (font.widthScale == 1.0) {
        m_painter.drawText(QPoint(x, y + m_ascent), text);
        return;
    }
    // Narrower at the same height: the glyphs are drawn through a horizontal scale.
    m_painter.save();
    // Translating to the baseline first makes the scale narrow the glyphs around the text's start
    // instead of moving the text.
    m_painter.translate(x, y + m_ascent);
    m_painter.scale(font.widthScale, 1.0);
    m_painter.drawText(QPointF(0, 0), text);
    m_painter.restore();
}

void PainterCanvas::usePen(int penWidth, const QColor &color)
{
    QPen pen(color);
    pen.setWidth(penWidth);
    // Mitred joins keep rectangle corners square; no brush leaves shapes unfilled.
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterCanvas::drawLine(int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    usePen(penWidth, color);
    m_painter.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::drawRect(int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    usePen(penWidth, color);
    // Width and height are the corner differences, so (20, 400) to (6800, 4600) is 6780 by 4200,
    // with the pen centred on those points.
    m_painter.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
}

void PainterCanvas::drawEllipse(int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    usePen(penWidth, color);
    m_painter.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
}

void PainterCanvas::drawImage(int x1, int y1, int x2, int y2, const QImage &image)
{
    m_painter.drawImage(QRectF(x1, y1, x2 - x1, y2 - y1), image);
}

void PainterCanvas::setClip(const QRect &rect)
{
    m_painter.setClipRect(rect);
}

void PainterCanvas::clearClip()
{
    m_painter.setClipping(false);
}

QSizeF PainterCanvas::textSize(const QString &text, const CanvasFont &font) const
{
    return m_measure.size(text, font, *m_painter.device());
}

void RecordingCanvas::drawText(int x, int y, const QString &text, const CanvasFont &font)
{
    DrawCall call;
    call.kind = DrawCall::Text;
    call.text = text;
    call.x = x;
    call.y = y;
    call.size = font.size;
    call.color = font.color;
    call.face = font.face;
    call.bold = font.bold;
    call.scale = font.scale;
    call.widthScale = font.widthScale;
    // Each call carries the clip in force at the time; a null rect means none.
    call.clip = m_clip;
    calls.append(call);
}

void RecordingCanvas::shape(DrawCall::Kind kind, int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    DrawCall call;
    call.kind = kind;
    call.x = x1;
    call.y = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.penWidth = penWidth;
    call.color = color;
    call.clip = m_clip;
    calls.append(call);
}

void RecordingCanvas::drawLine(int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    shape(DrawCall::Line, x1, y1, x2, y2, penWidth, color);
}

void RecordingCanvas::drawRect(int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    shape(DrawCall::Rect, x1, y1, x2, y2, penWidth, color);
}

void RecordingCanvas::drawEllipse(int x1, int y1, int x2, int y2, int penWidth, const QColor &color)
{
    shape(DrawCall::Ellipse, x1, y1, x2, y2, penWidth, color);
}

void RecordingCanvas::drawImage(int x1, int y1, int x2, int y2, const QImage &image)
{
    shape(DrawCall::Image, x1, y1, x2, y2, 0, QColor());
    // Image calls reuse shape() with no pen; the image is attached afterwards.
    calls.last().image = image;
}

void RecordingCanvas::setClip(const QRect &rect)
{
    m_clip = rect;
}

void RecordingCanvas::clearClip()
{
    m_clip = QRect();
}

QSizeF RecordingCanvas::textSize(const QString &text, const CanvasFont &font) const
{
    return m_measure.size(text, font, measuringPage());
}

QRect RecordingCanvas::textBox(const DrawCall &call) const
{
    // Rebuilds the font from the recorded fields so the measure matches textSize().
    CanvasFont font{call.face, call.size, call.color, call.bold, call.scale, call.widthScale};
    const QSizeF size = textSize(call.text, font);
    // Sizes are rounded up: a text 123.4 wide and 66.5 high gives a 124 by 67 cell.
    const QRect cell(call.x, call.y, qCeil(size.width()), qCeil(size.height()));
    return call.clip.isNull() ? cell : cell.intersected(call.clip);
}

QList<DrawCall> RecordingCanvas::texts() const
{
    QList<DrawCall> result;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Text)
            result.append(call);
    }
    return result;
}

}  // namespace nippo
