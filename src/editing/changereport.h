#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace nippo {

class Dialogs;
class SheetEditor;

// The warnings of a change: collected while it runs and shown once the list
// and the sheet on screen are consistent again, after the sheet is redrawn.
class ChangeReport
{
public:
    ChangeReport(SheetEditor &editor, Dialogs &dialogs) : m_editor(editor), m_dialogs(dialogs) {}

    // A warning to show when the change under way has ended.
    void defer(const QString &text) { m_deferred << text; }
    // Redraws the sheet, then shows the deferred warnings and `message`.
    void show(const QString &message = {});
    // Runs a change of the sheet on screen; a conversion failure is shown
    // (as `failureMessage` when given). Returns whether it succeeded.
    bool guarded(const std::function<void()> &change, const QString &failureMessage = {});

private:
    SheetEditor &m_editor;
    Dialogs &m_dialogs;
    QStringList m_deferred;
};

}  // namespace nippo
