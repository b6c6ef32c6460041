#include "settingscommands.h"

#include "document/fieldschema.h"

namespace nippo {

namespace {

QString &basicText(BasicSettings &basic, SettingsCommands::BasicText field)
{
    switch (field) {
    case SettingsCommands::BasicText::Company: return basic.company;
    case SettingsCommands::BasicText::Inspector: return basic.inspector;
    case SettingsCommands::BasicText::DefaultSiteAgent: return basic.defaultSiteAgent;
    case SettingsCommands::BasicText::Title: return basic.title;
    case SettingsCommands::BasicText::Subtitle: break;
    }
    return basic.subtitle;
}

bool &basicFlag(BasicSettings &basic, SettingsCommands::BasicFlag flag)
{
    switch (flag) {
    case SettingsCommands::BasicFlag::NoAutoInspector: return basic.noAutoInspector;
    case SettingsCommands::BasicFlag::NoAutoSiteAgent: return basic.noAutoSiteAgent;
    case SettingsCommands::BasicFlag::CarryTradesForward: return basic.carryTradesForward;
    case SettingsCommands::BasicFlag::KeepOwnContents: break;
    }
    return basic.keepOwnContents;
}

}  // namespace

QString SettingsCommands::caption(BasicText field)
{
    switch (field) {
    case BasicText::Company: return QStringLiteral("会社名");
    case BasicText::Inspector: return captionOf(SheetField::Inspection);
    case BasicText::DefaultSiteAgent: return captionOf(SheetField::SiteAgent);
    case BasicText::Title: return QStringLiteral("表示名 1");
    case BasicText::Subtitle: break;
    }
    return QStringLiteral("表示名 2");
}

QString SettingsCommands::caption(BasicFlag flag)
{
    switch (flag) {
    case BasicFlag::NoAutoInspector: return QStringLiteral("点検者名を自動書き込みしない。");
    case BasicFlag::NoAutoSiteAgent: return QStringLiteral("現場代理人名を自動書き込みしない。");
    case BasicFlag::CarryTradesForward: return QStringLiteral("職種(社名)を自動的に次の日も引き継ぐ設定にする。");
    case BasicFlag::KeepOwnContents: break;
    }
    return QStringLiteral("自分で追記した作業内容も作業指示書と一緒に保存して次回に反映する。");
}

void SettingsCommands::typeBasicText(BasicText field, const QString &text)
{
    const QString name = caption(field);
    if (m_typingField != name) {
        m_typingField = name;
        ++m_typingRun;
    }
    m_core.runSettings(
        name, [&](Site::Writable &settings) { basicText(settings.basic, field) = text; },
        name + QLatin1Char('#') + QString::number(m_typingRun));
}

void SettingsCommands::endTyping()
{
    m_typingField.clear();
}

void SettingsCommands::setBasicFlag(BasicFlag flag, bool on)
{
    endTyping();
    m_core.runSettings(caption(flag), [&](Site::Writable &settings) { basicFlag(settings.basic, flag) = on; });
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
