#pragma once

#include "document/recordlist.h"

#include <QList>
#include <QString>

namespace nippo {

// Whether a list row holds anything the user entered: any sheet field other
// than the dates and the lines the program fills in (focus lines, site name,
// site agent).
bool rowHasContent(const RecordList &list, int row);
bool hasContent(const Row &row);

// Whether a row is a sheet that still waits for its instruction date.
bool isUndatedSheet(const RecordList &list, int row);

// 並び替え: orders rows 1.. by instruction date and renumbers them. Rows with
// content but no instruction date follow the dated sheets and keep their
// place among themselves; rows without content are emptied. Returns the old
// row of each new row (index 0 unused).
QList<int> sortSheets(RecordList &list);

// Empties the No. of rows that are no sheet: no instruction date and no content.
void clearOrphanNumbers(RecordList &list);

// The text of sheet number `no`, one shared instance per number, so that the
// numbers a sort writes and those the history keeps cost no memory of their own.
QString sheetNumberText(int no);

// The largest row with a No.; when no row has one, `current` but at most 1.
int countSheets(const RecordList &list, int current);

// The record key of a row: its key cells one after another.
QString recordKey(const RecordList &list, int row);

// Whether the record key of a row is `key`, without building the row's key.
bool recordKeyIs(const RecordList &list, int row, QStringView key);

}  // namespace nippo
