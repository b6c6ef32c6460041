#include "figures.h"

#include "common/text.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"

namespace nippo {

namespace {

int figureColumn(int line, Figure figure)
{
    return figure == Figure::Actual ? workRowColumn(line, WorkField::Actual) : overtimeColumn(line);
}

} // namespace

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
        .arg(figure == Figure::Actual ? QStringLiteral("実施人員") : QStringLiteral("内残業分"));
}

} // namespace nippo
