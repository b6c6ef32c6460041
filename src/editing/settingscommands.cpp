/*
 * Turns each settings edit into one named history step through the core's runSettings. A text
 * field or flag is mapped to its member of the basic settings, and the member's form caption names
 * the step. Keys typed in one text field carry a shared key made of that caption and a run number,
 * while every other change first ends the typing run. As a result, a later key starts a new step
 * even in the same field.
 */
#include "settingscommands.h"

#include "document/settingfields.h"

namespace nippo {

namespace {

QString BasicSettings::*textMember(SettingsCommands::BasicText field)
{
    // Subtitle and any value outside the listed cases both fall through to the subtitle member.
    switch (field) {
    case SettingsCommands::BasicText::Company: return &BasicSettings::company;
    case SettingsCommands::BasicText::Inspector: return &BasicSettings::inspector;
    case SettingsCommands::BasicText::DefaultSiteAgent: return &BasicSettings::defaultSiteAgent;
    case SettingsCommands::BasicText::Title: return &BasicSettings::title;
    case SettingsCommands::BasicText::Subtitle: break;
    }
    return &BasicSettings::subtitle;
}

bool BasicSettings::*flagMember(SettingsCommands::BasicFlag flag)
{
    // KeepOwnContents and any value outside the listed cases both fall through to keepOwnContents.
    switch (flag) {
    case SettingsCommands::BasicFlag::NoAutoInspector: return &BasicSettings::noAutoInspector;
    case SettingsCommands::BasicFlag::NoAutoSiteAgent: return &BasicSettings::noAutoSiteAgent;
    case SettingsCommands::BasicFlag::CarryTradesForward: return &BasicSettings::carryTradesForward;
    case SettingsCommands::BasicFlag::KeepOwnContents: break;
    }
    return &BasicSettings::keepOwnContents;
}

}  // namespace

QString SettingsCommands::caption(BasicText field)
{
    // The caption comes from the member itself, so a step is named exactly as its field is
    // captioned on the form.
    return settingCaption(textMember(field));
}

QString SettingsCommands::caption(BasicFlag flag)
{
    return settingCaption(flagMember(flag));
}

void SettingsCommands::typeBasicText(BasicText field, const QString &text)
{
    const QString name = caption(field);
    // A new field bumps the run. For example, keys in 会社名 after run 2 all pass "会社名#3" until
    // endTyping or another field is typed.
    if (m_typingField != name) {
        m_typingField = name;
        ++m_typingRun;
    }
    m_core.runSettings(
        name, [&](Site::Writable &settings) { settings.basic.*textMember(field) = text; },
        name + QLatin1Char('#') + QString::number(m_typingRun));
}

void SettingsCommands::endTyping()
{
    // Only the field is cleared and the run is never reset, so the next key always gets a run
    // number not used before.
    m_typingField.clear();
}

void SettingsCommands::setBasicFlag(BasicFlag flag, bool on)
{
    // Ending typing first keeps a later key in the same text field out of the step made before
    // this change.
    endTyping();
    m_core.runSettings(caption(flag), [&](Site::Writable &settings) { settings.basic.*flagMember(flag) = on; });
}

void SettingsCommands::setSealUse(bool on)
{
    endTyping();
    m_core.runSettings(QStringLiteral("印鑑画像の利用"), [on](Site::Writable &settings) { settings.setSealUse(on); });
}

void SettingsCommands::setSeal(const QString &name, const SealSettings &seal)
{
    endTyping();
    m_core.runSettings(name, [&seal](Site::Writable &settings) { settings.seal = seal; });
}

void SettingsCommands::changeLists(const QString &name, const std::function<void(Site::Writable &settings)> &change)
{
    endTyping();
    m_core.runSettings(name, change);
}

}  // namespace nippo
