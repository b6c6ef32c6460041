#pragma once

#include "common/decimal.h"
#include "common/text.h"

#include <QString>

namespace nippo {

class RecordList;

// The man-day figures of a work line.
enum class Figure { Actual, Overtime };

// Figure of work line `line` (1..14) of list row `row`, exactly. A text that
// is not a number throws ConversionError naming the sheet, the line and the text.
Decimal figureAt(const RecordList &list, int row, int line, Figure figure);

// 「No.3 の 2 行目 実施人員」: where a figure stands, for messages.
QString figurePlace(const RecordList &list, int row, int line, Figure figure);

// Runs `read` on the figure's text; a ConversionError it throws gets the place.
template<class Read>
auto readFigureAt(const RecordList &list, int row, int line, Figure figure, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (ConversionError &error) {
        error.setPlace(figurePlace(list, row, line, figure));
        throw;
    }
}

}  // namespace nippo
