/*
 * Exports a range of stored sheets to an .xlsx file. run turns the range texts into a clamped
 * sheet range and refuses ranges too large for one worksheet. build then formats a template block,
 * copies it for each further block and fills every block from its list row. After the user picks a
 * path the workbook is written, and cut cells, rounded figures and figures written as text are
 * reported. Cancelling sets a flag that advance and the write callback check, and run turns it
 * into a cancelled result without any warning; ProgressEnd hides the progress bar however run
 * ends.
 */
#include "exportrun.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "output/exportlayout.h"
#include "output/xlsxfile.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "rules/figures.h"
#include "rules/sheetrange.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <exception>

namespace nippo {

namespace {

const QString kSheetName = QStringLiteral("表紙");

// The row of the list, or an empty row outside it.
const Row &listRow(const Site &site, int row)
{
    // A row outside the list gives an empty row, so a file name or warning built from it gets an
    // empty work date.
    if (row < 0 || row >= site.records.rows())
        return RecordList::emptyRow();
    return site.records.row(row);
}

// Hides the progress bar however the run ends.
class ProgressEnd
{
public:
    // Holds a reference to the callback, which must outlive this object. The destructor runs on
    // every return from run and on any exception leaving it.
    explicit ProgressEnd(const std::function<void()> &end) : m_end(end) {}
    ~ProgressEnd()
    {
        if (m_end)
            m_end();
    }

private:
    const std::function<void()> &m_end;
};

}  // namespace

ExportRun::ExportRun(const Site &site, Dialogs &dialogs, Callbacks callbacks)
    : m_site(site), m_dialogs(dialogs), m_callbacks(std::move(callbacks)), m_workbook(std::make_unique<Workbook>())
{}

ExportRun::~ExportRun() = default;

int ExportRun::rangeNumber(const QString &text)
{
    // readInteger may throw ConversionError. run calls this inside its try, so a bad range text
    // ends as an error message.
    return isBlank(text) ? 1 : readInteger(text);
}

QString ExportRun::defaultFileName(int first, int last) const
{
    QString a = listRow(m_site, first).value(kWorkDateColumn);
    QString b = listRow(m_site, last).value(kWorkDateColumn);
    a.remove(QLatin1Char('/'));
    b.remove(QLatin1Char('/'));
    // Slashes are removed from both work dates. Equal dates appear once; otherwise the two are
    // joined by ～.
    const QString dates = a == b ? a : a + QStringLiteral("～") + b;
    return m_site.proposedFolder() + QStringLiteral("作業指示書【") + dates + QStringLiteral("】");
}

QString ExportRun::cutCellsWarning(const QList<CutCell> &cells, int first, int last) const
{
    constexpr int kNamed = 10;
    QStringList named;
    for (const CutCell &cell : cells.first(std::min<qsizetype>(cells.size(), kNamed))) {
        // Rows are 0-based and blocks are 42 rows tall, so cell row 85 is block 2. The list row
        // then follows build's mapping: first + 2, or last − 2 when the oldest sheet is at the
        // bottom.
        const int block = cell.row / kBlockRows;
        const int row = m_site.printOptions.oldestAtBottom ? last - block : first + block;
        named << QStringLiteral("No.%1（%2）のセル %3")
                     .arg(QString::number(row), listRow(m_site, row).value(kWorkDateColumn),
                          CellRange::cell(cell.row, cell.column).toString());
    }
    // Only the first ten cells are named; the rest are only counted.
    if (cells.size() > kNamed)
        named << QStringLiteral("ほか %1 か所").arg(cells.size() - kNamed);
    return QStringLiteral("%1 文字を超える欄は、先頭の %1 文字だけを書き込みました：%2")
        .arg(QLocale(QLocale::Japanese).toString(kMaxCellText), named.join(QStringLiteral("、")));
}

void ExportRun::advance()
{
    // The flag is checked before counting, so a cancel stops at the next stage, copy or block.
    // Cancelled then propagates out of build to run.
    if (m_cancelled)
        throw Cancelled{};
    ++m_position;
    if (m_callbacks.progressed)
        m_callbacks.progressed(m_position);
}

void ExportRun::build(int first, int last, const QString &currentSiteName)
{
    // Each build starts from a new workbook and position 0, so it never keeps an earlier build's
    // blocks.
    m_workbook = std::make_unique<Workbook>();
    m_position = 0;
    const int blocks = last - first + 1;
    while (m_workbook->count() <= last - first)
        m_workbook->addWorksheet();

    Worksheet &sheet = m_workbook->sheet(0);
    sheet.setName(kSheetName);
    const TemplateTexts texts{QString::number(first), spacedLetters(m_site.basic.company), currentSiteName};
    // Each template stage calls advance, so cancelling can stop the template partway through.
    buildTemplateBlock(sheet, texts, [this] { advance(); });

    // Further blocks are copies of the template; heights are set apart.
    for (int i = 1; i < blocks; ++i) {
        const int base = blockBase(i);
        // Heights are set before template rows 0–41 are copied to row base − 1. Blocks go in
        // order, so each block resets the three rows the previous block set past its end.
        setBlockRowHeights(sheet, base);
        sheet.copyRows(0, kBlockRows, base - 1);
        advance();
    }

    const PrintOptions &print = m_site.printOptions;
    SealPictures seals(m_site.seal);
    FillOptions options;
    options.hideConfirmation = print.hideConfirmation;
    options.hideInspection = print.hideInspection;
    options.hideSiteAgent = print.hideSiteAgent;
    options.hideChiefEngineer = print.hideChiefEngineer;
    options.hideSiteStaff = print.hideSiteStaff;
    // seals lives only for this build and is shared by every block, so equal seal values are drawn
    // once per run.
    options.seals = m_site.basic.useSealImage ? &seals : nullptr;
    for (int i = 0; i < blocks; ++i) {
        advance();
        // Block i shows list row first + i, or last − i when the oldest sheet is at the bottom.
        const int row = print.oldestAtBottom ? last - i : first + i;
        // Figures written as text collect across all blocks for the notice shown after saving.
        m_textFigures << fillBlock(sheet, blockBase(i), m_site.records, row, options);
    }
}

ExportRun::Result ExportRun::run(const QString &rangeFirst, const QString &rangeLast, const QString &currentSiteName)
{
    Result result;
    // Created before the try so that every return, the early ones included, hides the progress
    // bar.
    ProgressEnd progressEnd(m_callbacks.progressEnded);
    m_textFigures.clear();
    try {
        // The sheets of the range that exist, and a word when it named others.
        const int sheetCount = m_site.records.sheetCount();
        const SheetRange range = clampSheetRange(sheetCount, rangeNumber(rangeFirst), rangeNumber(rangeLast));
        // An empty range is warned about here and returns at once, so the general warning at the
        // end is not shown as well.
        if (range.isEmpty()) {
            result.error = emptySheetRangeText(range, sheetCount);
            m_dialogs.warn(result.error);
            return result;
        }
        if (range.isClamped())
            m_dialogs.inform(clampedSheetRangeText(range));
        const int first = range.first;
        const int last = range.last;
        // One worksheet holds 1,048,576 rows, that is 24,966 blocks; a larger
        // range is refused before anything is built.
        const qint64 blocks = qint64(last) - first + 1;
        // The count is computed in qint64, so a wide range cannot overflow int before this test.
        if (blocks > kMaxBlocks)
            throw TooLarge{QStringLiteral("No.%1～%2 は1枚のワークシートに入りません").arg(first).arg(last)};
        m_position = 0;
        if (m_callbacks.progressStarted)
            m_callbacks.progressStarted(int(std::clamp<qint64>(2 * (blocks - 1) + 10, 0, INT_MAX)));
        build(first, last, currentSiteName);
        // Checked again after build, so a cancel during its last step still ends the run before
        // the save dialog.
        if (m_cancelled)
            throw Cancelled{};
        if (m_callbacks.filled)
            m_callbacks.filled();

        const QString proposed = defaultFileName(first, last);
        QString path = m_callbacks.chooseFile ? m_callbacks.chooseFile(proposed, kFileFilter) : QString();
        // An empty path, or a missing chooseFile callback, ends the run as cancelled without
        // writing a file.
        if (path.isEmpty()) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
        // The check ignores case: "a.XLSX" is kept as it is, and "a" becomes "a.xlsx".
        if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        QString error;
        QList<CutCell> cutCells;
        const auto writing = [this](int done, int total) {
            if (m_callbacks.writing)
                m_callbacks.writing(done, total);
            // Returning false asks the writer to stop once the run is cancelled.
            return !m_cancelled;
        };
        if (!writeXlsxFile(*m_workbook, path, &error, &cutCells, writing)) {
            // A write that fails after a cancel counts as a cancellation, not as an error to warn
            // about.
            if (m_cancelled)
                throw Cancelled{};
            m_dialogs.warn(error);
            result.error = error;
            return result;
        }
        result.outcome = Outcome::Saved;
        result.path = path;
        if (!cutCells.isEmpty())
            m_dialogs.warn(cutCellsWarning(cutCells, first, last));
        // Rounded figures are looked up in the stored list over the range's rows, not in the built
        // workbook.
        const QString rounded = roundedFiguresNotice(roundedFigurePlaces(m_site.records, range.rows(), kAllFigures));
        if (!rounded.isEmpty())
            m_dialogs.inform(rounded);
        if (!m_textFigures.isEmpty())
            m_dialogs.inform(textFiguresNotice(m_textFigures));
    } catch (const Cancelled &) {
        result.outcome = Outcome::Cancelled;
        return result;
    } catch (const TooLarge &e) {
        // TooLarge, ConversionError and any other std::exception set the error and fall through to
        // the warning below, with the outcome left as Failed.
        result.error = e.message;
    } catch (const ConversionError &e) {
        result.error = e.message();
    } catch (const std::exception &e) {
        result.error = QString::fromLocal8Bit(e.what());
    }
    // A range or a cell that cannot be read is reported, not passed over.
    if (result.outcome == Outcome::Failed && !result.error.isEmpty())
        m_dialogs.warn(QStringLiteral("情報不足でエクセル変換出来ませんでした。（%1）").arg(result.error));
    return result;
}

}  // namespace nippo
