#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace nippo::test {

// Every text a user can read on `window`: its title, and on each child it
// shows the labels, buttons, group titles, tabs, every entry of a drop-down
// list, fields, spin boxes, the cells and headers of lists, and the menus.
inline QStringList readableTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    const auto plain = [](const QString &text) {
        return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    };
    const auto addMenu = [&texts](const QList<QAction *> &actions, auto &&self) -> void {
        for (QAction *action : actions) {
            if (!action->isVisible())
                continue;
            texts << action->text();
            if (QMenu *menu = action->menu())
                self(menu->actions(), self);
        }
    };
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(child))
            texts << plain(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(child))
            texts << group->title();
        else if (auto *tabs = qobject_cast<QTabBar *>(child))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto *combo = qobject_cast<QComboBox *>(child))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto *field = qobject_cast<QLineEdit *>(child))
            texts << field->text() << field->placeholderText();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(child))
            texts << spin->text();
        else if (auto *edit = qobject_cast<QTextEdit *>(child))
            texts << edit->toPlainText();
        else if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(child))
            texts << plainEdit->toPlainText();
        else if (auto *menuBar = qobject_cast<QMenuBar *>(child))
            addMenu(menuBar->actions(), addMenu);
        if (auto *view = qobject_cast<QAbstractItemView *>(child); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            const QModelIndex root = view->rootIndex();
            for (int column = 0; column < model->columnCount(root); ++column) {
                texts << model->headerData(column, Qt::Horizontal).toString();
                for (int row = 0; row < qMin(model->rowCount(root), 200); ++row)
                    texts << model->index(row, column, root).data().toString();
            }
        }
    }
    return texts;
}

// The Latin words of `texts` a Japanese user would not expect: words of two
// letters or more, outside the program's own captions (HELP, Click, Copy,
// Paste, Clear, Clipboard, Excel, DATA, No, new, Var, and the file type poo),
// key names, units,
// the designations of paper sizes (JIS B5, ANSI A, PRC 16K) and
// `alsoAllowed`. Paths and file names are names, not words.
inline QStringList foreignWords(const QStringList &texts, const QStringList &alsoAllowed = {})
{
    static const QStringList allowed{"HELP", "Click", "Copy",   "Paste", "Clear", "Clipboard", "Excel", "DATA", "No",
                                     "new",  "Var",   "poo",    "Ctrl",  "Shift", "Alt",       "Del",   "Esc",  "Enter",
                                     "Tab",  "PgUp",  "PgDown", "Home",  "End",   "Space",     "PDF",   "mm",   "cm",
                                     "pt",   "in",    "pc",     "DD",    "CC",    "KB",        "MB",    "GB",   "JIS",
                                     "ANSI", "ARCH",  "PRC",    "US",    "DL"};
    static const QRegularExpression fileName(QStringLiteral("[\\w*-]*\\.(poo|bak|inn|ini|lock|xlsx|pdf|csv|png)\\b"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList foreign;
    for (const QString &text : texts) {
        for (const QString &token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (token.contains(QLatin1Char('/')) || token.contains(QLatin1Char('\\')))
                continue;
            for (auto it = word.globalMatch(QString(token).remove(fileName)); it.hasNext();) {
                const QString latin = it.next().captured();
                if (!allowed.contains(latin) && !alsoAllowed.contains(latin) && !foreign.contains(latin))
                    foreign << latin;
            }
        }
    }
    return foreign;
}

}  // namespace nippo::test
