#include "numbercheck.h"

#include "common/text.h"
#include "document/fieldschema.h"
#include "document/recordlist.h"

#include <QRegularExpression>

#include <algorithm>

namespace nippo {

bool isCountableNumber(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return isBlank(text) || decimal.match(text).hasMatch();
}

QString unreadableNumberMessage(const RecordList &list, int lastRow)
{
    const int last = std::min(lastRow, list.rows() - 1);
    for (int row = 1; row <= last; ++row) {
        if (isBlank(list.cell(row, kNoColumn)))
            continue;
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (SheetField field : {SheetField::Actual, SheetField::Overtime}) {
                const QString &text = list.cell(row, fieldSpec(field).column(k - 1));
                try {
                    readNumber(text);
                } catch (const ConversionError &) {
                    return QStringLiteral("No.%1 の %2 行目の%3「%4」は数値ではないため、集計に入れられません。")
                        .arg(list.cell(row, kNoColumn))
                        .arg(k)
                        .arg(captionOf(field), text);
                }
            }
        }
    }
    return {};
}

}  // namespace nippo
