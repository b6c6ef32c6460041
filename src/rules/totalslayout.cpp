/*
 * Maps the crew totals between the stored table order and the screen's two blocks of name, today,
 * overtime and cumulative columns. It also formats totals cells and their place names for display
 * and messages.
 */
#include "totalslayout.h"

#include "common/decimal.h"
#include "common/text.h"
#include "document/fieldschema.h"

#include <algorithm>

namespace nippo {

namespace {
constexpr int kStoredSlots = 2 * kTotalsLines;
}  // namespace

bool isTotalsFigureColumn(int column)
{
    // Columns 0 and 4 hold names; every other column holds figures.
    return column % 4 != 0;
}

QString totalsDisplayText(int column, const QString &text)
{
    if (isBlank(text))
        return {};
    // "0" is returned without parsing.
    if (!isTotalsFigureColumn(column) || text == QLatin1String("0"))
        return text;
    try {
        return Decimal::fromText(text).groupedText();
    } catch (const ConversionError &) {
        // A figure that does not parse shows as "0" instead of throwing.
        return QStringLiteral("0");
    }
}

QString totalsFigurePlace(const QString &no, int column, int line)
{
    const QStringList parts = captionParts(SheetField::Totals, CaptionPlace::Printed);
    return QStringLiteral("No.%1 の %2 %3 行目 %4")
        .arg(no.trimmed(), QString(parts.value(0)).remove(QChar(0x3000)))
        .arg(column / 4 * kTotalsLines + line + 1)
        .arg(parts.value(column % 4 + 1));
}

TotalsLayout TotalsLayout::fromStored(const TotalsTable &table)
{
    TotalsLayout layout;
    layout.cells.resize(kTotalsLines * kTotalsColumns);
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r)
            layout.cells[r * kTotalsColumns + c] = table[totalsIndex(c, r)];
    }
    return layout;
}

TotalsLayout TotalsLayout::fromLines(const QList<CrewLine> &lines)
{
    TotalsLayout layout;
    // The line count is rounded up to even and never drops below the stored slots. For example, 20
    // lines give 10 per block, and 21 lines give 22 slots, 11 per block.
    const int slotCount = std::max<int>(kStoredSlots, int(lines.size()) + int(lines.size()) % 2);
    layout.lines = slotCount / 2;
    layout.cells.resize(layout.lines * kTotalsColumns);
    for (int i = 0; i < lines.size(); ++i) {
        // The total line (the last) takes the last slot of the second block.
        const int slot = i == lines.size() - 1 ? slotCount - 1 : i;
        const int block = slot / layout.lines;
        const int line = slot % layout.lines;
        const QString cells[] = {lines[i].name, lines[i].today, lines[i].overtime, lines[i].cumulative};
        for (int field = 0; field < 4; ++field)
            layout.cells[line * kTotalsColumns + 4 * block + field] = cells[field];
    }
    return layout;
}

}  // namespace nippo
