#include "textfit.h"

#include <QtMath>

#include <algorithm>

namespace nippo {

namespace {

const QChar kEllipsis(0x2026);

// Whole points down to the smallest size at which `text` fits `room`; 0 when none does.
int largestFittingPoints(const QString &text, int points, double room, const SizedTextWidth &width)
{
    const int smallest = std::min(points, int(kSmallestTextPoints));
    for (int size = points; size >= smallest; --size) {
        if (width(text, size) <= room)
            return size;
    }
    return 0;
}

}  // namespace

double smallestScaleFor(double points)
{
    if (points <= kSmallestTextPoints)
        return 1.0;
    return std::max(kSmallestTextScale, kSmallestTextPoints / points);
}

TextFit fitText(int x, int y, const QSizeF &size, const QRect &box, const QRect &inner, double smallestScale)
{
    const double width = size.width();
    // QRect's right() is one short of the edge: the box ends at left + width.
    const double boxEnd = box.x() + box.width();
    if (x >= box.x() && x + width <= boxEnd)
        return {x, y, 1.0, false};

    const double innerWidth = inner.width();
    if (width <= innerWidth) {
        const int left = x < inner.x() ? inner.x() : qFloor(inner.x() + innerWidth - width);
        return {left, y, 1.0, false};
    }
    const double scale = std::min(1.0, std::max(smallestScale, innerWidth / width));
    const int lowered = qRound((1.0 - scale) * size.height() / 2);
    // Half a pixel over is measuring noise, not a text too wide.
    return {inner.x(), y + lowered, scale, width * scale > innerWidth + 0.5};
}

QString shortenedText(const QString &text, double room, const TextWidth &width)
{
    if (width(text) <= room)
        return text;
    // The longest start that fits, found by halving; a pair of surrogates stays whole.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (width(text.left(middle) + kEllipsis) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0 && text[low - 1].isHighSurrogate())
        --low;
    return text.left(low) + kEllipsis;
}

FigureFit fitFigure(const QString &grouped, int points, double room, const SizedTextWidth &width)
{
    const QString plain = QString(grouped).remove(QLatin1Char(','));
    for (const QString &text : {grouped, plain}) {
        if (const int size = largestFittingPoints(text, points, room, width))
            return {text, size, 1.0, true};
    }
    const int smallest = std::min(points, int(kSmallestTextPoints));
    const double plainWidth = width(plain, smallest);
    if (plainWidth > 0 && room / plainWidth >= kNarrowestFigure)
        return {plain, smallest, room / plainWidth, true};
    const QString hidden = hiddenFigureText();
    const int size = largestFittingPoints(hidden, points, room, width);
    return {hidden, size > 0 ? size : smallest, 1.0, false};
}

QString hiddenFigureText()
{
    return QStringLiteral("###");
}

}  // namespace nippo
