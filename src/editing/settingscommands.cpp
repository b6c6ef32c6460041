#include "settingscommands.h"

#include "document/fieldschema.h"
#include "editing/sheetcommands.h"
#include "editing/sheethistory.h"

#include <QUndoStack>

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

} // namespace

SiteChange SiteChange::between(const SettingsState &before, const SettingsState &after)
{
    SiteChange change;
    if (!(before.basic == after.basic))
        change.parts |= BasicSettings;
    if (before.basic.title != after.basic.title || before.basic.subtitle != after.basic.subtitle)
        change.parts |= Titles;
    if (!(before.seal == after.seal) || before.basic.useSealImage != after.basic.useSealImage)
        change.parts |= Seal;
    if (!(before.printOptions == after.printOptions))
        change.parts |= PrintOptions;
    if (before.contentList != after.contentList)
        change.parts |= ContentList;
    if (before.basicWorkers != after.basicWorkers || before.loadedWorkers != after.loadedWorkers)
        change.parts |= WorkerLists;
    return change;
}

SettingsCommands::SettingsCommands(Site &site, SheetCommands &commands, QObject *parent)
    : QObject(parent), m_site(site), m_commands(commands)
{
    qRegisterMetaType<nippo::SiteChange>();
}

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

QString SettingsCommands::printOptionCaption(int index)
{
    static const SheetField hidden[] = {SheetField::Confirmation, SheetField::Inspection, SheetField::SiteAgent,
                                        SheetField::ChiefEngineer, SheetField::SiteStaff};
    if (index >= 0 && index < int(std::size(hidden)))
        return captionOf(hidden[index], CaptionPlace::PrintOption);
    return index == int(std::size(hidden)) ? QStringLiteral("【印刷】【Excel変換】とも日付が古いのを下にする") : QString();
}

void SettingsCommands::typeBasicText(BasicText field, const QString &text)
{
    const QString name = caption(field);
    if (m_typingField != name) {
        m_typingField = name;
        ++m_typingRun;
    }
    run(name, [&](Site::Writable &settings) { basicText(settings.basic, field) = text; },
        name + QLatin1Char('#') + QString::number(m_typingRun));
}

void SettingsCommands::endTyping()
{
    m_typingField.clear();
}

void SettingsCommands::setBasicFlag(BasicFlag flag, bool on)
{
    run(caption(flag), [&](Site::Writable &settings) { basicFlag(settings.basic, flag) = on; });
}

void SettingsCommands::setSealUse(bool on)
{
    run(QStringLiteral("印鑑画像の利用"), [on](Site::Writable &settings) { settings.setSealUse(on); });
}

void SettingsCommands::setSeal(const QString &name, const SealSettings &seal)
{
    run(name, [&seal](Site::Writable &settings) { settings.seal = seal; });
}

void SettingsCommands::setPrintOption(int index, bool on)
{
    run(printOptionCaption(index).trimmed(), [index, on](Site::Writable &settings) {
        const auto flags = settings.printOptions.flags();
        if (index >= 0 && index < int(flags.size()))
            *flags[index] = on;
    });
}

void SettingsCommands::changeLists(const QString &name, const std::function<void(Site::Writable &settings)> &change)
{
    run(name, change);
}

void SettingsCommands::run(const QString &name, const std::function<void(Site::Writable &settings)> &change,
                           const QString &typing)
{
    if (typing.isEmpty())
        endTyping();
    // Typing on the sheet not yet stored comes first, as a step of its own.
    m_commands.storeTyping();
    const SettingsState before = m_site.settingsState();
    Site::Writable settings = m_site.writable();
    change(settings);
    const SettingsState after = m_site.settingsState();
    const SiteChange parts = SiteChange::between(before, after);
    if (parts.isEmpty())
        return;
    m_commands.m_history.push(
        new ChangeSettings(name, before, after, typing, [this](const SettingsState &state) { apply(state); }));
    emit changed(parts);
}

void SettingsCommands::apply(const SettingsState &state)
{
    endTyping();
    const SiteChange change = SiteChange::between(m_site.settingsState(), state);
    m_site.writable().restore(state);
    emit changed(change);
}

} // namespace nippo
