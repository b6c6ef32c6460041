/*
 * Runs the input dialog's 登録 as one named command that writes the line, era labels and weather
 * into the editor, then stores the sheet chain into the command's rows.
 */
#include "worklinecommands.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "document/site.h"
#include "editing/carryforward.h"
#include "editing/changereport.h"
#include "editing/fileoperations.h"
#include "editing/listoperations.h"
#include "editing/sheeteditor.h"
#include "editing/sheetstore.h"
#include "editing/viewstate.h"
#include "document/recordlayout.h"

namespace nippo {

void WorkLineCommands::registerLine(int line, const WorkLineEntry &entry)
{
    // A line outside 1..kWorkRowCount records no command.
    if (line < 1 || line > kWorkRowCount)
        return;
    // The command's name tells clearing a line apart from registering it.
    const QString name = entry.clearsLine ? QStringLiteral("作業行 %1 のクリア").arg(line)
                                          : QStringLiteral("作業行 %1 の登録").arg(line);
    m_core.run(name, [&](RecordList &rows) {
        m_editor->setWorkLine(line, entry.fields);
        m_editor->setEraLabels(entry.instructionEra, entry.workEra);
        m_editor->setField(kWeatherColumn, entry.weather);
        m_store->saveChain(rows);
    });
}

}  // namespace nippo
