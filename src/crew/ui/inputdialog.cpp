/*
 * Gives the work-line input dialog a fixed 760 by 480 size and a blue, auto-filled background with
 * white text.
 */
#include "inputdialog.h"

namespace nippo {

InputDialog::InputDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("nipoinput"));
    setWindowTitle(QStringLiteral("日報入力フォーム"));
    setFixedSize(760, 480);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(16, 70, 180));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

} // namespace nippo
