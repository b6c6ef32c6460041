#pragma once

#include <QDialog>

namespace nippo {

// The settings form Tset1 ("設定フォーム").
class SettingsForm : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsForm(QWidget *parent = nullptr);
};

} // namespace nippo
