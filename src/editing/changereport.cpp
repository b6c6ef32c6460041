/*
 * Redraws the sheet, then shows the deferred warnings in the order they were deferred, then the
 * given message. guarded catches only ConversionError.
 */
#include "changereport.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "editing/sheeteditor.h"

#include <utility>

namespace nippo {

void ChangeReport::show(const QString &message)
{
    m_editor.refreshView();
    // std::exchange empties the list before any dialog opens, so a warning deferred while one is
    // shown waits for the next show.
    const QStringList deferred = std::exchange(m_deferred, {});
    for (const QString &warning : deferred)
        m_dialogs.warn(warning);
    if (!message.isEmpty())
        m_dialogs.warn(message);
}

bool ChangeReport::guarded(const std::function<void()> &change, const QString &failureMessage)
{
    QString message;
    try {
        change();
    } catch (const ConversionError &error) {
        message = failureMessage.isEmpty() ? error.message() : failureMessage;
    }
    show(message);
    return message.isEmpty();
}

}  // namespace nippo
