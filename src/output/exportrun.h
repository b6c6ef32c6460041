#pragma once

#include "output/workbook.h"
#include "output/xlsxfile.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace nippo {

class Dialogs;
class Site;

// エクセル変換: writes a range of stored sheets into a workbook, one 42-row
// block per sheet on the worksheet "表紙", and saves it where the user chooses.
class ExportRun
{
public:
    // The save dialog's filter, and the same filter in Qt's form.
    static inline const QString kFileFilter = QStringLiteral("xlsx|*.xlsx");
    // Blocks of 42 rows that one worksheet of 1,048,576 rows holds.
    static constexpr qint64 kMaxBlocks = 1048576 / 42;
    static inline const QString kQtFileFilter = QStringLiteral("xlsx (*.xlsx)");

    struct Callbacks {
        // The export progress bar: show it with this maximum at position 0.
        std::function<void(int maximum)> progressStarted;
        std::function<void(int position)> progressed;
        // Position 0 and hidden; called once at the end of every run.
        std::function<void()> progressEnded;
        // The blocks are filled: back to the sheet view (戻る) before the save dialog.
        std::function<void()> filled;
        // The save dialog with the proposed path and kFileFilter; "" cancels.
        std::function<QString(const QString &proposedPath, const QString &filter)> chooseFile;
        // Writing the chosen file: `done` of `total` steps.
        std::function<void(int done, int total)> writing;
    };

    enum class Outcome { Saved, Cancelled, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString path;  // the saved file (open it with the desktop's application)
        QString error;  // what failed
    };

    ExportRun(const Site &site, Dialogs &dialogs, Callbacks callbacks);
    ~ExportRun();

    // Runs the export of the list rows numbered by the range texts (the list
    // view's first and last No.; blank counts as 1). `currentSiteName` is the site name the
    // sheet view shows; the template carries it. Cancelling saves nothing and
    // shows nothing; a file that cannot be written is named in a warning.
    Result run(const QString &rangeFirst, const QString &rangeLast, const QString &currentSiteName);

    // Asks a run going on in another thread to stop: it ends as cancelled
    // at the next block or row and leaves no file behind.
    void cancel() { m_cancelled = true; }

    // The workbook of the last run (empty before one).
    const Workbook &workbook() const { return *m_workbook; }

    // A range text as a row number: blank is 1. Throws ConversionError.
    static int rangeNumber(const QString &text);
    // strFilePath + "作業指示書【A】" or "作業指示書【A～B】" from the work dates of the two rows.
    QString defaultFileName(int first, int last) const;
    // Builds the workbook of rows first..last without saving it.
    void build(int first, int last, const QString &currentSiteName);

private:
    struct TooLarge {
        QString message;
    };
    struct Cancelled {};
    void advance();
    // The warning that names the sheets and cells whose text was cut.
    QString cutCellsWarning(const QList<CutCell> &cells, int first, int last) const;

    const Site &m_site;
    Dialogs &m_dialogs;
    Callbacks m_callbacks;
    std::unique_ptr<Workbook> m_workbook;
    int m_position = 0;
    QStringList m_textFigures;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace nippo
