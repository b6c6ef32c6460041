/*
 * Sets up the settings dialog's object name and window title.
 */
#include "settingsform.h"

namespace nippo {

SettingsForm::SettingsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("set1"));
    setWindowTitle(QStringLiteral("設定フォーム"));
}

} // namespace nippo
