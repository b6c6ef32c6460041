/*
 * Maps each man-day figure of a work line to its list cell and reads it through Decimal::fromText,
 * and collects where figures were read rounded into one notice. figureAt and roundedFigurePlaces
 * both find the cell through figureColumn, so they always read the same text. figurePlace builds
 * the place text used both in conversion errors and in the rounding notice.
 */
#include "figures.h"

#include "common/text.h"
#include "document/fieldschema.h"
#include "document/recordlist.h"

namespace nippo {

namespace {

// A note names this many places, then how many more there are.
constexpr int kPlacesNamed = 5;

SheetField figureField(Figure figure)
{
    // Planned and Actual map directly; Overtime breaks out to the final return, which also covers
    // any value outside the enumerators.
    switch (figure) {
    case Figure::Planned: return SheetField::Planned;
    case Figure::Actual: return SheetField::Actual;
    case Figure::Overtime: break;
    }
    return SheetField::Overtime;
}

int figureColumn(int line, Figure figure)
{
    return fieldSpec(figureField(figure)).column(line - 1);
}

}  // namespace

Decimal figureAt(const RecordList &list, int row, int line, Figure figure, bool *rounded)
{
    const QString &text = list.cell(row, figureColumn(line, figure));
    // The read runs inside readFigureAt, so a ConversionError from it leaves here with figurePlace
    // set on it.
    return readFigureAt(list, row, line, figure, [&text, rounded] { return Decimal::fromText(text, rounded); });
}

QString figurePlace(const RecordList &list, int row, int line, Figure figure)
{
    const QString &no = list.cell(row, kNoColumn);
    return QStringLiteral("No.%1 の %2 行目 %3")
        .arg(isBlank(no) ? QString::number(row) : no.trimmed())
        .arg(line)
        .arg(captionOf(figureField(figure)));
}

QStringList roundedFigurePlaces(const RecordList &list, const QList<int> &rows, const QList<Figure> &figures)
{
    QStringList places;
    for (int row : rows) {
        // Row 0 and rows past the end are skipped without a note.
        if (row < 1 || row >= list.rows())
            continue;
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (Figure figure : figures) {
                bool rounded = false;
                try {
                    Decimal::fromText(list.cell(row, figureColumn(k, figure)), &rounded);
                } catch (const ConversionError &) {
                    // An unreadable text is passed over here, so collecting places never throws;
                    // the command that reads the figure reports it.
                    continue;
                }
                if (rounded)
                    places << figurePlace(list, row, k, figure);
            }
        }
    }
    return places;
}

QString roundedFiguresNotice(const QStringList &places)
{
    if (places.isEmpty())
        return {};
    // Example: seven places give the first five joined by 、 followed by " ほか 2 か所".
    QString named = places.mid(0, kPlacesNamed).join(QStringLiteral("、"));
    if (places.size() > kPlacesNamed)
        named += QStringLiteral(" ほか %1 か所").arg(places.size() - kPlacesNamed);
    return QStringLiteral("%1 の数値は小数第10位以下の桁があるため、小数第9位に丸めて読みました。").arg(named);
}

}  // namespace nippo
