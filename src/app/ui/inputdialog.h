#pragma once

#include "editing/worklineinput.h"
#include "editing/masterlisteditor.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nippo {

class Dialogs;
class SheetCommands;
class Site;

// The work-line input dialog ("日報入力フォーム").
class InputDialog : public QDialog
{
    Q_OBJECT
public:
    InputDialog(Site &site, SheetCommands &commands, Dialogs &dialogs, QWidget *parent = nullptr);

    // The settings form, created after the dialog, for 設定呼出.
    // The master lists that 設定呼出 picks from, and how to open them for a pick.
    void setMasterListPicker(MasterListEditor *lists, std::function<void(MasterListEditor::Mode)> openForPick);
    WorkLineInput &input() { return m_input; }
    QComboBox *box(WorkLineInput::Box box) const;

    // Opens the dialog for work line k and applies it to the sheet when accepted;
    // `typed`, the keys typed on the sheet's line that opened it, goes into the
    // box that takes the focus.
    void editLine(int k, const QString &typed = {});
    // Text typed for the dialog before a box of it could take it (on the
    // sheet's line, or while the dialog was coming up): it goes, in order,
    // into the box that has the focus, replacing the box's text at opening.
    void typeAhead(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUpperPanel(QWidget *panel);
    void buildLowerPanel(QWidget *panel);
    QComboBox *addBox(QWidget *panel, WorkLineInput::Box box, const QRect &geometry);
    QLabel *addCaption(QWidget *panel, WorkLineInput::Box box, const QString &name, const QString &text,
                       const QRect &geometry);
    void redraw();
    void registerLine();
    void openSettings(MasterListEditor::Mode mode);
    void takeTypeAhead(QLineEdit *field);

    WorkLineInput m_input;
    MasterListEditor *m_lists = nullptr;
    std::function<void(MasterListEditor::Mode)> m_openForPick;
    QList<QComboBox *> m_boxes;
    QLineEdit *m_dates[2] = {};
    QLabel *m_weekdays[2] = {};
    QHash<int, QLabel *> m_captions;
    QLabel *m_line = nullptr;
    QPushButton *m_copyRow = nullptr;
    QPushButton *m_registerButton = nullptr;
    QWidget *m_rowChooser = nullptr;
    QWidget *m_errorBar = nullptr;
    bool m_redrawing = false;
    // The box being left, while its focus-out is handled, and its text when it took the focus.
    int m_leavingBox = -1;
    QString m_textAtFocus;
    QString m_typeAhead;
    bool m_opening = false;  // until a box first takes the focus
};

}  // namespace nippo
