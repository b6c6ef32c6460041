#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace nippo {

class Workbook;

// The most characters a workbook cell holds; a longer text is cut there.
constexpr qsizetype kMaxCellText = 32767;

// A cell whose text was cut to kMaxCellText.
struct CutCell {
    int sheet = 0;
    int row = 0;
    int column = 0;
    friend bool operator==(const CutCell &, const CutCell &) = default;
};

// Writes the workbook as an .xlsx file. The file is written under a
// temporary name in the same folder and renamed over `path` only when it is
// complete, so a failure leaves no half-written file. On failure returns
// false and sets `error` to a sentence naming the file and the cause.
// Texts longer than a cell holds are cut, and listed in `cutCells`.
// `progress` hears how far the writing is (done of total steps); when it
// answers false the writing stops, leaving no file, and `error` stays empty.
using WriteProgress = std::function<bool(int done, int total)>;
bool writeXlsxFile(const Workbook &workbook, const QString &path, QString *error = nullptr,
                   QList<CutCell> *cutCells = nullptr, const WriteProgress &progress = {});

// The text as a workbook stores it: a text that looks like the format's own
// escape of a character (_x0041_) gets its underscore escaped, so that it
// reads as typed.
QString escapedCellText(const QString &text);

}  // namespace nippo
