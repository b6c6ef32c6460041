#pragma once

#include "output/pagecanvas.h"
#include "output/textfit.h"

#include <QLine>
#include <QList>
#include <QRect>
#include <QStringList>

#include <algorithm>

namespace nippo::test {

// Whether a ruled line's centre passes through the inside of a box.
inline bool crosses(const DrawCall &line, const QRect &box)
{
    const auto through = [](int a, int b, int low, int high) { return std::max(a, b) > low && std::min(a, b) < high; };
    const int right = box.x() + box.width();
    const int lower = box.y() + box.height();
    if (line.x == line.x2)
        return line.x > box.x() && line.x < right && through(line.y, line.y2, box.y(), lower);
    return line.y > box.y() && line.y < lower && through(line.x, line.x2, box.x(), right);
}

// The frame's four sides and every ruled line.
inline QList<DrawCall> ruledLines(const QList<DrawCall> &calls)
{
    QList<DrawCall> lines;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Line) {
            lines.append(call);
        } else if (call.kind == DrawCall::Rect) {
            const QList<QLine> sides = {{call.x, call.y, call.x2, call.y},
                                        {call.x2, call.y, call.x2, call.y2},
                                        {call.x, call.y2, call.x2, call.y2},
                                        {call.x, call.y, call.x, call.y2}};
            for (const QLine &side : sides) {
                DrawCall edge = call;
                edge.kind = DrawCall::Line;
                edge.x = side.x1();
                edge.y = side.y1();
                edge.x2 = side.x2();
                edge.y2 = side.y2();
                lines.append(edge);
            }
        }
    }
    return lines;
}

// What breaks the fitting rule among the texts of a page: a text below
// 6 pt, one drawn under a clip, two whose boxes overlap. Empty when none.
// `layered` texts are drawn on purpose in the blanks of another (a caption
// inside the parentheses of the caption around it) and are not compared.
inline QStringList illegibleTexts(const RecordingCanvas &canvas, const QList<DrawCall> &calls,
                                  const QStringList &layered = {})
{
    QStringList wrong;
    QList<DrawCall> texts;
    QList<QRect> boxes;
    for (const DrawCall &call : calls) {
        if (call.kind != DrawCall::Text)
            continue;
        if (call.size * call.scale < kSmallestTextPoints - 1e-9)
            wrong << QStringLiteral("%1 at %2 pt").arg(call.text).arg(call.size * call.scale);
        if (!call.clip.isNull())
            wrong << QStringLiteral("%1 under a clip").arg(call.text);
        if (layered.contains(call.text))
            continue;
        texts << call;
        boxes << canvas.textBox(call);
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        for (qsizetype j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].intersects(boxes[j]))
                wrong << QStringLiteral("%1 over %2").arg(texts[i].text, texts[j].text);
        }
    }
    return wrong;
}

}  // namespace nippo::test
