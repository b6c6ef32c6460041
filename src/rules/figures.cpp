#include "figures.h"

#include "common/text.h"
#include "document/fieldschema.h"
#include "document/recordlist.h"

namespace nippo {

namespace {

SheetField figureField(Figure figure)
{
    return figure == Figure::Actual ? SheetField::Actual : SheetField::Overtime;
}

int figureColumn(int line, Figure figure)
{
    return fieldSpec(figureField(figure)).column(line - 1);
}

}  // namespace

Decimal figureAt(const RecordList &list, int row, int line, Figure figure)
{
    const QString &text = list.cell(row, figureColumn(line, figure));
    return readFigureAt(list, row, line, figure, [&text] { return Decimal::fromText(text); });
}

QString figurePlace(const RecordList &list, int row, int line, Figure figure)
{
    const QString &no = list.cell(row, kNoColumn);
    return QStringLiteral("No.%1 の %2 行目 %3")
        .arg(isBlank(no) ? QString::number(row) : no.trimmed())
        .arg(line)
        .arg(captionOf(figureField(figure)));
}

}  // namespace nippo
