#pragma once

#include <QString>

namespace nippo {

class RecordList;

// Whether a personnel or overtime text is one the totals can count: empty or
// a decimal number of at least 0 ("0.5" is, "3人" and "-1" are not).
bool isCountableNumber(const QString &text);

// The message naming the first sheet and work line among rows 1..lastRow
// whose actual personnel or overtime the totals cannot read; empty when there
// is none.
QString unreadableNumberMessage(const RecordList &list, int lastRow);

}  // namespace nippo
