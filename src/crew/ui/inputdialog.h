#pragma once

#include <QDialog>

namespace nippo {

// The work-line input dialog Tnipoinput ("日報入力フォーム").
class InputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InputDialog(QWidget *parent = nullptr);
};

} // namespace nippo
