#pragma once

#include "common/decimal.h"

#include <QString>
#include <QStringList>

namespace nippo {

class PageCanvas;
class Site;
struct SealSettings;

// Draws the sheet stored in list row `row` of the site onto one page:
// frame, ruling, captions, fields, work lines, crew totals, patrol and notes
// lines and the site agent's seal, honouring the print options. A sheet
// without seal values of its own is drawn with the seal settings in use.
// What the fitting (textfit.h) had to do on a page beyond drawing smaller.
struct SheetFitting {
    int shortened = 0;  // texts too wide at 6 pt, shortened to end in 「…」
    QStringList hiddenFigures;  // 「No.3 の 2 行目 実施人員「123,456,789」」: printed as 「###」

    bool isEmpty() const { return shortened == 0 && hiddenFigures.isEmpty(); }
};

// Changes nothing. Throws ConversionError when a cell that must be a number
// or date is not one, a figure naming its sheet and line.
SheetFitting drawPrintedSheet(PageCanvas &canvas, const Site &site, int row);


// Length of a text in code page 932; a character it cannot hold counts 1.
int codePageLength(const QString &text);

// A personnel or overtime figure as the page prints it: the screen's
// "#,##0.##" (0.5 prints 0.5, 1234 prints 1,234); empty when it shows as 0.
QString printedNumberText(const Decimal &value);

}  // namespace nippo
