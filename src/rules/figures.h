#pragma once

#include "common/decimal.h"
#include "common/text.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nippo {

class RecordList;

// The man-day figures of a work line.
enum class Figure { Planned, Actual, Overtime };

// The figures the totals count; print and export show the planned one too.
inline const QList<Figure> kCountedFigures{Figure::Actual, Figure::Overtime};
inline const QList<Figure> kAllFigures{Figure::Planned, Figure::Actual, Figure::Overtime};

// Figure of work line `line` (1..14) of list row `row`, read by
// Decimal::fromText, the one reader of figures: every command that counts,
// prints or writes a figure takes it from here. A text that is not a number
// throws ConversionError naming the sheet, the line and the text; `rounded`
// tells that decimals past the ninth were rounded.
Decimal figureAt(const RecordList &list, int row, int line, Figure figure, bool *rounded = nullptr);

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

// The places among list rows `rows` where a figure of `figures` has more
// than nine decimals and is read rounded. Figures that cannot be read are
// left to the command that reads them.
QStringList roundedFigurePlaces(const RecordList &list, const QList<int> &rows, const QList<Figure> &figures);

// The one note that figures were read rounded, naming the places; empty
// when there are none.
QString roundedFiguresNotice(const QStringList &places);

}  // namespace nippo
