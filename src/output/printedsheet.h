#pragma once

#include <QString>

namespace nippo {

class PageCanvas;
class Site;

// Draws the sheet stored in list row `row` of the site onto one page:
// frame, ruling, captions, fields, work lines, crew totals, patrol and notes
// lines and the site agent's seal, honouring the print options. In direct
// seal mode blank seal columns of the row are filled from the seal settings;
// in image mode the row's seal values are copied into the seal settings.
// Throws ConversionError when a cell that must be a number or date is not one.
void drawPrintedSheet(PageCanvas &canvas, Site &site, int row);

// Length of a text in code page 932; a character it cannot hold counts 1.
int codePageLength(const QString &text);

// A personnel or overtime figure as the page prints it: the screen's
// "#,##0.##" (0.5 prints 0.5, 1234 prints 1,234); empty when it shows as 0.
QString printedNumberText(double value);

} // namespace nippo
