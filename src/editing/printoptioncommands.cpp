/*
 * Maps the list view's print options to their captions and sets one on or off as a step of the
 * settings history named after that caption.
 */
#include "printoptioncommands.h"

#include "document/fieldschema.h"

#include <iterator>

namespace nippo {

QString PrintOptionCommands::caption(int index)
{
    // Indexes 0 to 4 take their caption from a sheet field, index 5 gets the fixed date-order
    // text, and any other index gets an empty caption.
    static const SheetField hidden[] = {SheetField::Confirmation, SheetField::Inspection, SheetField::SiteAgent,
                                        SheetField::ChiefEngineer, SheetField::SiteStaff};
    if (index >= 0 && index < int(std::size(hidden)))
        return captionOf(hidden[index], CaptionPlace::PrintOption);
    return index == int(std::size(hidden)) ? QStringLiteral("【印刷】【Excel変換】とも日付が古いのを下にする")
                                           : QString();
}

void PrintOptionCommands::setPrintOption(int index, bool on)
{
    m_core.runSettings(caption(index).trimmed(), [index, on](Site::Writable &settings) {
        const auto flags = settings.printOptions.flags();
        // An index beyond the flags sets nothing, though the step still runs.
        if (index >= 0 && index < int(flags.size()))
            *flags[index] = on;
    });
}

}  // namespace nippo
