#pragma once

namespace nippo {

class RecordList;
class TextTable;

// 読込ファイルデーターの取込: fills the loaded-data worker list with every
// distinct (trade, person responsible, confirmer) of the sheets' work rows,
// in the order of first occurrence, numbered 1.. in every entry row.
void importWorkers(const RecordList &records, TextTable &loadedWorkers);

} // namespace nippo
