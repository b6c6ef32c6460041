#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>


class QPaintDevice;
class QPainter;

namespace nippo {

// A text font as the page names it: face, size in points, colour and style.
struct CanvasFont {
    QString face;
    int size = 8;
    QColor color = Qt::black;
    bool bold = false;
    // A text fitted into its box is drawn at this share of its size.
    double scale = 1.0;
    // A figure fitted into its box at the least size is drawn this much narrower.
    double widthScale = 1.0;

    bool operator==(const CanvasFont &) const = default;
};

// The drawing operations of one printed page, in device pixels with the
// origin at the top left of the printable area. Rectangles run from
// (x1, y1) to (x2, y2) as corner points; pens are centred on them.
class PageCanvas
{
public:
    virtual ~PageCanvas() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Text whose cell has its top-left corner at (x, y); the background is not painted.
    virtual void drawText(int x, int y, const QString &text, const CanvasFont &font) = 0;
    // The advance width of a text in a font, in device pixels, as drawText draws it.
    double textWidth(const QString &text, const CanvasFont &font) const { return textSize(text, font).width(); }
    virtual void drawLine(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) = 0;
    // Outlines only (clear brush).
    virtual void drawRect(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) = 0;
    virtual void drawEllipse(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) = 0;
    // The image stretched to fill the rectangle.
    virtual void drawImage(int x1, int y1, int x2, int y2, const QImage &image) = 0;

    // Later drawing is cut at the rectangle until clearClip().
    virtual void setClip(const QRect &rect) = 0;
    virtual void clearClip() = 0;
    // The size of a text's cell as drawText() draws it, in device pixels.
    virtual QSizeF textSize(const QString &text, const CanvasFont &font) const = 0;
};

// Measures texts on a device. The metrics of each font and the sizes of the
// texts measured are kept per resolution for the whole thread, so that the
// texts a run of pages repeats (names, dates, figures) are measured once.
class TextMeasure
{
public:
    QSizeF size(const QString &text, const CanvasFont &font, const QPaintDevice &device);
};

// Paints with a QPainter that is already active on a printer, a PDF writer
// or an image. Point sizes follow the device's resolution.
class PainterCanvas : public PageCanvas
{
public:
    PainterCanvas(QPainter &painter, int width, int height);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void drawText(int x, int y, const QString &text, const CanvasFont &font) override;
    void drawLine(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) override;
    void drawRect(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) override;
    void drawEllipse(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) override;
    void drawImage(int x1, int y1, int x2, int y2, const QImage &image) override;
    void setClip(const QRect &rect) override;
    void clearClip() override;
    QSizeF textSize(const QString &text, const CanvasFont &font) const override;

private:
    void usePen(int penWidth, const QColor &color);

    QPainter &m_painter;
    int m_width;
    int m_height;
    bool m_hasFont = false;
    CanvasFont m_font;
    int m_ascent = 0;
    mutable TextMeasure m_measure;
};

// One recorded canvas call.
struct DrawCall {
    enum Kind { Text, Line, Rect, Ellipse, Image };
    Kind kind = Text;
    QString text;  // Text
    int x = 0;  // Text: the point; others: first corner
    int y = 0;
    int x2 = 0;  // Line, Rect, Ellipse, Image: second corner
    int y2 = 0;
    int size = 0;  // Text: point size
    QColor color;  // Text: font colour; others: pen colour
    QString face;  // Text
    bool bold = false;  // Text
    int penWidth = 0;  // Line, Rect, Ellipse
    QImage image;  // Image
    double scale = 1.0;  // Text: the share of its size it is drawn at
    double widthScale = 1.0;  // Text: the share of its width it is drawn at
    QRect clip;  // where the call is cut; null when it is not

    QRect rect() const { return QRect(QPoint(x, y), QPoint(x2, y2)); }
};

// The QFont a canvas font stands for.
QFont canvasQFont(const CanvasFont &font);

// The width of a text in a canvas font on a device of the given resolution.
double textWidthAt(const QString &text, const CanvasFont &font, int dotsPerInch);

// Records every call, for tests. Measures texts as a 600 dpi printer does.
class RecordingCanvas : public PageCanvas
{
public:
    explicit RecordingCanvas(int width = 6820, int height = 4800) : m_width(width), m_height(height) {}

    static constexpr int kDotsPerInch = 600;
    QList<DrawCall> calls;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void drawText(int x, int y, const QString &text, const CanvasFont &font) override;
    void drawLine(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) override;
    void drawRect(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) override;
    void drawEllipse(int x1, int y1, int x2, int y2, int penWidth, const QColor &color) override;
    void drawImage(int x1, int y1, int x2, int y2, const QImage &image) override;
    void setClip(const QRect &rect) override;
    void clearClip() override;
    // Measured as on a 600 dpi page.
    QSizeF textSize(const QString &text, const CanvasFont &font) const override;

    // The recorded texts, in drawing order.
    QList<DrawCall> texts() const;
    // The part of the page a recorded text covers: its cell, cut by its clip.
    QRect textBox(const DrawCall &call) const;

private:
    void shape(DrawCall::Kind kind, int x1, int y1, int x2, int y2, int penWidth, const QColor &color);

    int m_width;
    int m_height;
    QRect m_clip;
    mutable TextMeasure m_measure;
};

}  // namespace nippo
