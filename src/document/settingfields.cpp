/*
 * Describes each basic and seal setting as one entry that reads or writes it as text, through a
 * member pointer or a seal index, so the settings can be compared and merged field by field.
 * settingFields builds the list once, on its first call, and the two settingCaption overloads
 * search it by member pointer.
 */
#include "settingfields.h"

#include "document/fieldschema.h"

namespace nippo {

QString SettingField::valueIn(const BasicSettings &basic, const SealSettings &seal) const
{
    // The helpers below set exactly one of text, flag and sealIndex, and the checks take them in
    // that order.
    if (text)
        return basic.*text;
    if (flag)
        return basic.*flag ? QStringLiteral("1") : QStringLiteral("0");
    return seal.value(sealIndex);
}

void SettingField::setIn(BasicSettings &basic, SealSettings &seal, const QString &value) const
{
    if (text)
        basic.*text = value;
    else if (flag)
        basic.*flag = value == QLatin1String("1");
    else
        seal.setValue(sealIndex, value);
}

const std::vector<SettingField> &settingFields()
{
    // Built once, on first use; the order is basic texts and options, then seal values 0 to 7.
    static const std::vector<SettingField> fields = [] {
        const auto text = [](const QString &caption, QString BasicSettings::*member) {
            return SettingField{caption, member, nullptr, -1};
        };
        const auto flag = [](const QString &caption, bool BasicSettings::*member) {
            return SettingField{caption, nullptr, member, -1};
        };
        const auto seal = [](const QString &caption, int index) {
            return SettingField{caption, nullptr, nullptr, index};
        };
        // The inspector and site agent captions come from the sheet's own field captions, so the
        // form names them as the sheet does.
        return std::vector<SettingField>{
            text(QStringLiteral("会社名"), &BasicSettings::company),
            text(captionOf(SheetField::Inspection), &BasicSettings::inspector),
            text(captionOf(SheetField::SiteAgent), &BasicSettings::defaultSiteAgent),
            text(QStringLiteral("表示名 1"), &BasicSettings::title),
            text(QStringLiteral("表示名 2"), &BasicSettings::subtitle),
            flag(QStringLiteral("点検者名を自動書き込みしない。"), &BasicSettings::noAutoInspector),
            flag(QStringLiteral("現場代理人名を自動書き込みしない。"), &BasicSettings::noAutoSiteAgent),
            flag(QStringLiteral("職種(社名)を自動的に次の日も引き継ぐ設定にする。"),
                 &BasicSettings::carryTradesForward),
            flag(QStringLiteral("自分で追記した作業内容も作業指示書と一緒に保存して次回に反映する。"),
                 &BasicSettings::keepOwnContents),
            flag(QStringLiteral("現場代理人用の印鑑画像を登録して利用する。"), &BasicSettings::useSealImage),
            text(QStringLiteral("予備の文字"), &BasicSettings::spareText),
            seal(QStringLiteral("印鑑名"), 0),
            seal(QStringLiteral("印鑑の文字の大きさ"), 1),
            seal(QStringLiteral("印鑑の文字の横位置"), 2),
            seal(QStringLiteral("印鑑の文字の縦位置"), 3),
            seal(QStringLiteral("印鑑の文字の間隔"), 4),
            seal(QStringLiteral("印鑑の円の大きさ"), 5),
            seal(QStringLiteral("印鑑の円の太さ"), 6),
            seal(QStringLiteral("印鑑のフォント"), 7),
        };
    }();
    return fields;
}

QString settingCaption(QString BasicSettings::*text)
{
    // A linear search comparing member pointers; a member not in the list gives an empty caption.
    for (const SettingField &field : settingFields()) {
        if (field.text == text)
            return field.caption;
    }
    return {};
}

QString settingCaption(bool BasicSettings::*flag)
{
    for (const SettingField &field : settingFields()) {
        if (field.flag == flag)
            return field.caption;
    }
    return {};
}

}  // namespace nippo
