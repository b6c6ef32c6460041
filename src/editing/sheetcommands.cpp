/*
 * Builds the command layer from its groups, passing each this core; groups that use another get
 * references to members declared, and so constructed, earlier.
 */
#include "sheetcommands.h"

namespace nippo {

SheetCommands::SheetCommands(Site &site, Dialogs &dialogs, QObject *parent)
    : CommandCore(site, dialogs, parent), m_fields(*this), m_workLines(*this), m_carryForward(*this),
      m_navigator(*this, m_carryForward), m_settings(*this), m_printOptions(*this),
      m_sheetList(*this, m_navigator, m_settings), m_storage(*this, m_navigator)
{}

}  // namespace nippo
