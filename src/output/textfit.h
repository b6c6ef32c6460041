#pragma once

#include <QRect>
#include <QSizeF>

namespace nippo {

// A long text is drawn no smaller than this share of its size, and never
// below kSmallestTextPoints.
constexpr double kSmallestTextScale = 0.6;
constexpr double kSmallestTextPoints = 6.0;

// The least scale for a text of `points` size: 60 %, but not below 6 pt
// (a text of 6 pt or less keeps its size).
double smallestScaleFor(double points);

// Where a text goes on the page and how large.
struct TextFit {
    int x = 0;
    int y = 0;
    double scale = 1.0;
    bool clipped = false;  // drawn with a clip at the box's inner edges
    bool cut = false;  // even at the least scale part of it lies past them

    bool operator==(const TextFit &) const = default;
};

// Keeps a text inside its box. `x`, `y` is where the layout puts the text's
// top-left corner and `size` its cell at full size; `box` runs between the
// centres of the ruled lines around it, `inner` between their inner edges.
// A text that lies within `box` stays exactly where it is. One that is not
// wider than `inner` is moved inside it; a wider one starts at the inner
// left edge, is drawn smaller down to `smallestScale` (keeping its middle
// on the same height) and is cut at `inner`.
TextFit fitText(int x, int y, const QSizeF &size, const QRect &box, const QRect &inner,
                double smallestScale = kSmallestTextScale);

}  // namespace nippo
