#pragma once

#include <QString>

namespace nippo {

class RecordList;
class TextTable;

// 読込ファイルデーターの取込: fills the loaded-data worker list with every
// distinct (trade, person responsible, confirmer) of the sheets' work rows,
// in the order of first occurrence, numbered 1.. in every entry row.
// Returns how many distinct workers found no free row and were left out.
int importWorkers(const RecordList &records, TextTable &loadedWorkers);

// The message after an import that left `leftOut` workers out of a list of `kept` rows.
QString workersLeftOutText(int kept, int leftOut);

}  // namespace nippo
