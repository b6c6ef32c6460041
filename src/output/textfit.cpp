#include "textfit.h"

#include <QtMath>

#include <algorithm>

namespace nippo {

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
    return {inner.x(), y + lowered, scale, true, width * scale > innerWidth + 0.5};
}

}  // namespace nippo
