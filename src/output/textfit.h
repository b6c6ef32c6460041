#pragma once

#include <QRect>
#include <QSizeF>

namespace nippo {

// A long text is drawn no smaller than this share of its size.
constexpr double kSmallestTextScale = 0.6;

// Where a text goes on the page and how large.
struct TextFit {
    int x = 0;
    int y = 0;
    double scale = 1.0;
    bool clipped = false;  // cut at the box's inner edges

    bool operator==(const TextFit &) const = default;
};

// Keeps a text inside its box. `x`, `y` is where the layout puts the text's
// top-left corner and `size` its cell at full size; `box` runs between the
// centres of the ruled lines around it, `inner` between their inner edges.
// A text that lies within `box` stays exactly where it is. One that is not
// wider than `inner` is moved inside it; a wider one starts at the inner
// left edge, is drawn smaller down to kSmallestTextScale (keeping its middle
// on the same height) and is cut at `inner`.
TextFit fitText(int x, int y, const QSizeF &size, const QRect &box, const QRect &inner);

} // namespace nippo
