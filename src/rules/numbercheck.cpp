/*
 * Checks the personnel and overtime texts that the totals read. One function tests a single text.
 * The other reads each counted figure of the numbered sheets and returns the first conversion
 * error's message.
 */
#include "numbercheck.h"

#include "common/text.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "rules/figures.h"

#include <QRegularExpression>

#include <algorithm>

namespace nippo {

bool isCountableNumber(const QString &text)
{
    // Accepts digits with an optional fraction ("3", "3.", "3.25") or a bare fraction (".5").
    // There is no sign and no exponent.
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return isBlank(text) || decimal.match(text).hasMatch();
}

QString unreadableNumberMessage(const RecordList &list, int lastRow)
{
    // Caps the scan at the list's last row, so a lastRow past the end reads nothing extra.
    const int last = std::min(lastRow, list.rows() - 1);
    for (int row = 1; row <= last; ++row) {
        // A row without a No. is never read, so its figures cannot produce a message.
        if (isBlank(list.cell(row, kNoColumn)))
            continue;
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (Figure figure : kCountedFigures) {
                try {
                    figureAt(list, row, k, figure);
                } catch (const ConversionError &error) {
                    return error.message();
                }
            }
        }
    }
    return {};
}

}  // namespace nippo
