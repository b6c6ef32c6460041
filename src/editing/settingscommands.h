#pragma once

#include "editing/commandcore.h"

#include <QString>

#include <functional>

namespace nippo {

// The one way the settings and master lists of the site change: each user
// action is one named step of the site's history (元に戻す / やり直し), or
// none when nothing changed, and the recovery copy follows it. Typing into
// a settings field is one step that grows with each key until the field is
// left. Writing the settings files stays an explicit save (FileOperations).
class SettingsCommands : public CommandGroup
{
public:
    enum class BasicText { Company, Inspector, DefaultSiteAgent, Title, Subtitle };
    enum class BasicFlag { NoAutoInspector, NoAutoSiteAgent, CarryTradesForward, KeepOwnContents };

    explicit SettingsCommands(CommandCore &core) : CommandGroup(core) {}

    // A key in 会社名, 点検[朱書], 現場代理人, 表示名 1 or 表示名 2: the field
    // holds `text` now.
    void typeBasicText(BasicText field, const QString &text);
    // The field typed into was left: the next key starts a step of its own.
    void endTyping();
    void setBasicFlag(BasicFlag flag, bool on);
    // 現場代理人用の印鑑画像を登録して利用する; turning it on also hides the
    // site agent's name where the seal goes.
    void setSealUse(bool on);
    // A change of the seal (name, size, circle, spacing, font) as the step `name`.
    void setSeal(const QString &name, const SealSettings &seal);
    // A change of the master lists (rows added, removed, pasted, imported,
    // numbered, a pick decided) as the step `name`; `change` works on the
    // site's lists and settings.
    void changeLists(const QString &name, const std::function<void(Site::Writable &settings)> &change);

    // The caption a basic text or flag has on the form, which names its step.
    static QString caption(BasicText field);
    static QString caption(BasicFlag flag);

private:
    QString m_typingField;  // the field whose keys are one step now; empty when none
    int m_typingRun = 0;
};

}  // namespace nippo
