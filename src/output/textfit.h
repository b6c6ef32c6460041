#pragma once

#include <QRect>
#include <QSizeF>
#include <QString>

#include <functional>

namespace nippo {

// The one fitting rule of every printed text: a text moves inside its box,
// then is drawn smaller, to no less than this share of its size and never
// below kSmallestTextPoints; what is still too wide is shortened to end in
// 「…」. A figure is never shortened: it loses its grouping commas, then is
// drawn narrower at 6 pt down to kNarrowestFigure of its width, and what
// still does not fit prints as 「###」.
constexpr double kSmallestTextScale = 0.6;
constexpr double kSmallestTextPoints = 6.0;
constexpr double kNarrowestFigure = 0.6;

// The least scale for a text of `points` size: 60 %, but not below 6 pt
// (a text of 6 pt or less keeps its size).
double smallestScaleFor(double points);

// Where a text goes on the page and how large.
struct TextFit {
    int x = 0;
    int y = 0;
    double scale = 1.0;
    bool tooWide = false;  // even at the least scale it is wider than the box: shorten it

    bool operator==(const TextFit &) const = default;
};

// Keeps a text inside its box. `x`, `y` is where the layout puts the text's
// top-left corner and `size` its cell at full size; `box` runs between the
// centres of the ruled lines around it, `inner` between their inner edges.
// A text that lies within `box` stays exactly where it is. One that is not
// wider than `inner` is moved inside it; a wider one starts at the inner
// left edge and is drawn smaller down to `smallestScale`, keeping its middle
// on the same height.
TextFit fitText(int x, int y, const QSizeF &size, const QRect &box, const QRect &inner,
                double smallestScale = kSmallestTextScale);

// Width of a text as it will be drawn.
using TextWidth = std::function<double(const QString &)>;

// The text's longest start that, with 「…」 after it, is at most `room`
// wide; just 「…」 when no character fits. A text that fits is returned whole.
QString shortenedText(const QString &text, double room, const TextWidth &width);

// Width of a text at a point size.
using SizedTextWidth = std::function<double(const QString &, int points)>;

// A figure as it fits `room`.
struct FigureFit {
    QString text;  // the figure, without its commas, or 「###」
    int points = 0;
    double widthScale = 1.0;  // below 1: drawn that much narrower at 6 pt
    bool whole = true;  // false: 「###」 stands for it
};

// Fits a figure shown as `grouped` (1,234.5) at `points` into `room`: drawn
// smaller by whole points down to 6 pt, then without its grouping commas
// from `points` down again, then narrower at 6 pt down to kNarrowestFigure
// of its width; a figure that still does not fit is 「###」.
FigureFit fitFigure(const QString &grouped, int points, double room, const SizedTextWidth &width);

// What a figure too wide for its box prints.
QString hiddenFigureText();

}  // namespace nippo
