#pragma once

#include "output/printrun.h"

#include <QObject>

#include <memory>

class QPrinter;

class QWidget;

namespace nippo {

class Dialogs;
class SheetCommands;
class SheetEditor;
class Site;

// The window's printing: the print dialog (with printing to a PDF file) and
// the print preview, for the sheet on screen or the list view's range.
class Printing : public QObject
{
    Q_OBJECT
public:
    Printing(Site &site, SheetCommands &commands, Dialogs &dialogs, QWidget *window);
    ~Printing() override;

    // 印刷 / 連続印刷, by the view that is showing.
    void print();
    // 印刷プレビュー of the same pages.
    void preview();

signals:
    // Printing may change the seal settings and keep seal values with the
    // sheets printed.
    void printed();

private:
    PrintRequest request() const;
    // The printer chosen in the print dialog stays chosen until the program ends.
    QPrinter &printer();

    Site &m_site;
    SheetCommands &m_commands;
    SheetEditor &m_editor;
    Dialogs &m_dialogs;
    QWidget *m_window;
    std::unique_ptr<QPrinter> m_printer;
};

}  // namespace nippo
