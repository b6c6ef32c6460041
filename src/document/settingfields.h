#pragma once

#include "document/site.h"

#include <QString>

#include <vector>

namespace nippo {

// One field of the basic settings or the seal settings, with the caption
// the settings form shows for it: the list every comparison and merge of
// the settings walks, so that no field is forgotten.
struct SettingField {
    QString caption;
    QString BasicSettings::*text = nullptr;  // a text of the basic settings
    bool BasicSettings::*flag = nullptr;  // or an option of them
    int sealIndex = -1;  // or a value of the seal (SealSettings::value)

    // The field's value as text ("1" or "0" for an option).
    QString valueIn(const BasicSettings &basic, const SealSettings &seal) const;
    void setIn(BasicSettings &basic, SealSettings &seal, const QString &value) const;
};

// Every field of the basic settings, then every value of the seal.
const std::vector<SettingField> &settingFields();

// The caption of a text or an option of the basic settings.
QString settingCaption(QString BasicSettings::*text);
QString settingCaption(bool BasicSettings::*flag);

}  // namespace nippo
