// nippo-cli: the site's data file from the command line, on the same core as the application.
#include "common/dialogs.h"
#include "common/fonts.h"
#include "common/runtimefolder.h"
#include "common/text.h"
#include "common/textfile.h"
#include "rules/crewtotals.h"
#include "rules/figures.h"
#include "rules/periodtotals.h"
#include "rules/tradereport.h"
#include "output/exportrun.h"
#include "output/pagecanvas.h"
#include "output/printedsheet.h"
#include "output/printrun.h"
#include "rules/sheetrange.h"
#include "output/tradepages.h"
#include "output/tradeworkbook.h"
#include "output/workbook.h"
#include "document/settingsfiles.h"
#include "document/fieldschema.h"
#include "document/reportfile.h"
#include "editing/fileoperations.h"
#include "editing/settingscommands.h"
#include "editing/sheetcommands.h"
#include "document/sheetorder.h"
#include "document/site.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace nippo {
namespace {

// Usage (2) is for a command line that cannot be used, reported with the help text; Failure (1) is
// for a command that could not do its work.
enum ExitCode { Success = 0, Failure = 1, Usage = 2 };

// Dialogs of a tool without a window: warnings are collected, questions
// answered no; every notice the window would show is kept for stderr.
class CommandLineDialogs : public Dialogs
{
public:
    // Kept apart from notices so the opener and recalc can build their failure message from them;
    // they are cleared before each step whose warnings become that message.
    QStringList warnings;
    // Every message for the user, warnings included, in the order given; finish prints them to
    // stderr as 警告 lines after a command succeeds.
    QStringList notices;
    void inform(const QString &text) override { notices << text; }
    // The tool says itself what it wrote.
    void tell(const QString &) override {}
    void warn(const QString &text) override
    {
        warnings << text;
        notices << text;
    }
    bool ask(const QString &) override { return false; }
    DatePick pickDate(const QDate &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &) override { return {}; }
    QString chooseCsvFile(bool, const QString &, const QString &) override { return {}; }
    // A step that asks about unsaved changes gets Discard, so nothing is saved unless the command
    // writes it itself.
    SaveAnswer askSaveChanges() override { return SaveAnswer::Discard; }
    ListChoice chooseFromList(const QString &, const QString &, const QStringList &, const QStringList &) override
    {
        return {};
    }
};

// One UTF-8 stream on stdout shared by all commands; setting the encoding again on later calls
// changes nothing, and output is buffered, so each command flushes it at its end.
QTextStream &out()
{
    static QTextStream stream(stdout);
    stream.setEncoding(QStringConverter::Utf8);
    return stream;
}

// The same for stderr; fail, usage and the notices end their lines with Qt::endl, which also
// flushes.
QTextStream &err()
{
    static QTextStream stream(stderr);
    stream.setEncoding(QStringConverter::Utf8);
    return stream;
}

// The commands with their usage, as --help shows them.
struct CommandHelp {
    const char *name;
    const char *synopsis;
    const char *summary;
    const char *details;
};

// What print and export take beyond the range and the output file.
constexpr const char kOutputOptions[] =
    "Options: --newest-first | --oldest-first, --hide confirm,inspection,agent,engineer,staff\n"
    "(the file's own print options apply where none is given).";

// This table feeds --help, the per-command help and findCommand's check of the name; run handles
// print as the command left after all the others, so a new entry needs its own branch in run.
const CommandHelp kCommands[] = {
    {"list", "list FILE.poo", "one line per sheet: %1",
     "Reads and sorts the file, then prints one TAB-separated line per sheet."},
    {"totals", "totals FILE.poo --sheet N", "the crew totals table of sheet N",
     "Prints the 稼動人員 table that 集計の計算 gives for sheet N: 9 lines of 8 TAB-separated cells."},
    {"period", "period FILE.poo --from A --to B", "the man-days of sheets A to B",
     "Prints the three period labels: 期間合計工数, 期間残業工数 and 計."},
    {"recalc", "recalc FILE.poo -o OUT", "recalculate every sheet's totals and write OUT(.poo/.bak)",
     "Reads, sorts, recounts and recalculates every sheet, then writes OUT and its backup as 保存 does."},
    {"print", "print FILE.poo --from A --to B -o OUT.pdf", "the pages 連続印刷 prints, as a PDF file", kOutputOptions},
    {"export", "export FILE.poo --from A --to B -o OUT.xlsx", "the workbook エクセル変換 saves", kOutputOptions},
    {"trades", "trades FILE.poo --from A --to B | --month yyyy-mm", "man-days per trade (出面集計)",
     "Prints 職種, 日数, 人工, 残業 and 計 TAB-separated, one line per trade, then 合計.\n"
     "-o OUT.xlsx writes the workbook, -o OUT.pdf the pages, instead."},
};

// The fields `list` prints, as the list view shows them.
const SheetField kListedFields[] = {SheetField::No, SheetField::InstructionDate, SheetField::WorkDate,
                                    SheetField::Weather};

// A command's summary; `list` names the fields it prints.
QString summaryOf(const CommandHelp &command)
{
    // Only a summary holding %1 is filled in; in kCommands that is list's, which becomes the
    // captions of the four kListedFields joined by ", ".
    const QString summary = QString::fromUtf8(command.summary);
    if (!summary.contains(QLatin1String("%1")))
        return summary;
    QStringList names;
    for (SheetField field : kListedFields)
        names << captionOf(field);
    return summary.arg(names.join(QStringLiteral(", ")));
}

const CommandHelp *findCommand(const QString &name)
{
    for (const CommandHelp &command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString toolDescription()
{
    QString text = QStringLiteral("newすいすい工事日報 — the site's data file from the command line.\n\nCommands:");
    // Each synopsis is padded to 44 characters so the summaries line up in one column.
    for (const CommandHelp &command : kCommands)
        text +=
            QStringLiteral("\n  %1  %2").arg(QString::fromUtf8(command.synopsis).leftJustified(44), summaryOf(command));
    return text + QStringLiteral("\n\n'nippo-cli COMMAND --help' shows one command.");
}

QString commandHelpText(const CommandHelp &command)
{
    QString summary = summaryOf(command);
    // Capitalizes the first letter so the summary reads as a sentence; every summary in kCommands
    // is non-empty, so summary[0] exists.
    summary[0] = summary[0].toUpper();
    return QStringLiteral("Usage: nippo-cli %1\n%2.\n\n%3\n")
        .arg(QString::fromUtf8(command.synopsis), summary, QString::fromUtf8(command.details));
}

int fail(const QString &sentence)
{
    err() << "nippo-cli: " << sentence << Qt::endl;
    return Failure;
}

int usage(const QCommandLineParser &parser, const QString &problem)
{
    // Problem, a blank line, then the full help text, all on stderr.
    err() << "nippo-cli: " << problem << Qt::endl << Qt::endl << parser.helpText();
    return Usage;
}

// One line of tab-separated output: a tab, CR, LF or backslash inside a
// cell is written as \t, \r, \n or \\, so that every line has its cells.
QString tsvLine(const QStringList &cells)
{
    QStringList escaped;
    escaped.reserve(cells.size());
    for (const QString &cell : cells) {
        QString text;
        text.reserve(cell.size());
        for (const QChar c : cell) {
            // The backslash is escaped too, so a cell holding backslash then t comes out as \\t
            // and cannot be mistaken for a tab; e.g. the cells "a<TAB>b" and "c" give a\tb, a real
            // tab, then c.
            switch (c.unicode()) {
            case '\\': text += QLatin1String("\\\\"); break;
            case '\t': text += QLatin1String("\\t"); break;
            case '\r': text += QLatin1String("\\r"); break;
            case '\n': text += QLatin1String("\\n"); break;
            default: text += c;
            }
        }
        escaped << text;
    }
    return escaped.join(QLatin1Char('\t'));
}

QString cellText(const QString &cell)
{
    // Cells isBlank takes for blank are written as empty cells.
    return isBlank(cell) ? QString() : cell;
}

// The site as the application has it after opening the file.
struct OpenSite {
    Site site;
    CommandLineDialogs dialogs;
    // Declared after site and dialogs, so both exist when commands is built from references to
    // them.
    SheetCommands commands{site, dialogs};

    bool open(const QString &path, QString &error)
    {
        // A link that leads nowhere is told as such by the reader.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            error = QStringLiteral("%1 が見つかりません。").arg(path);
            return false;
        }
        const SettingsLocation settings = SettingsFiles::defaultLocation();
        site.settingsFolder = settings.writeFolder;
        site.settingsReadFolder = settings.readFolder;
        // What the settings files tell goes to stderr as warnings, as the
        // window shows it; only the data file's own failure fails the command.
        commands.files().loadSettings();
        // Settings warnings are dropped here so the error taken from warnings below names only the
        // data file; notices still hold them for stderr.
        dialogs.warnings.clear();
        // The tool only reads the file it opens: a window that has it open
        // is not told, nor is the tool told about that window.
        site.fileGuard.setLocking(false);
        site.fileName = path;
        if (!commands.files().readDataFile()) {
            // The reader's first warning becomes the error, or a plain cannot-read message when it
            // warned nothing.
            error = dialogs.warnings.value(0, QStringLiteral("%1 を読めませんでした。").arg(path));
            return false;
        }
        // The count names the last row with a No., as the list view counts.
        const int counted = countSheets(site.records, site.records.sheetCount());
        // When the count differs, the same rows are kept under the counted number, so every later
        // command sees that count.
        if (counted != site.records.sheetCount())
            site.replaceRecords(site.records.allRows(), counted);
        return true;
    }
};

int listSheets(const OpenSite &open)
{
    const RecordList &list = open.site.records;
    // Row 0 is not a sheet; rows with a blank No. cell are left out, and each listed field prints
    // its first column.
    for (int r = 1; r < list.rows(); ++r) {
        if (isBlank(list.cell(r, kNoColumn)))
            continue;
        QStringList cells;
        for (SheetField field : kListedFields)
            cells << cellText(list.cell(r, fieldSpec(field).firstColumn));
        out() << tsvLine(cells) << '\n';
    }
    out().flush();
    return Success;
}

int showTotals(OpenSite &open, const QString &path, int sheet)
{
    TotalsTable table;
    try {
        // run has already checked that sheet lies between 1 and the sheet count; a ConversionError
        // fails with the file and sheet named, before anything is printed.
        computeCrewTotals(open.site.records, sheet, table);
    } catch (const ConversionError &error) {
        return fail(QStringLiteral("%1: No.%2 まで: %3").arg(path).arg(sheet).arg(error.message()));
    }
    for (int r = 0; r < kTotalsLines; ++r) {
        QStringList cells;
        // Each of the kTotalsLines output lines takes one r across all kTotalsColumns columns c,
        // through totalsIndex(c, r).
        for (int c = 0; c < kTotalsColumns; ++c)
            cells << cellText(table[totalsIndex(c, r)]);
        out() << tsvLine(cells) << '\n';
    }
    out().flush();
    return Success;
}

int showPeriod(const OpenSite &open, const QString &path, int from, int to)
{
    try {
        // The computation can throw before anything is written, so a failing period prints only
        // the fail line.
        const PeriodTotals totals = computePeriodTotals(open.site.records, from, to);
        out() << totals.totalText() << '\n' << totals.overtimeText() << '\n' << totals.sumText() << '\n';
    } catch (const ConversionError &error) {
        return fail(QStringLiteral("%1: No.%2～%3: %4").arg(path).arg(from).arg(to).arg(error.message()));
    }
    out().flush();
    return Success;
}

int recalculate(OpenSite &open, const QString &path, const QString &output)
{
    // Cleared so the failure message holds only what recalculation warned.
    open.dialogs.warnings.clear();
    if (!open.commands.sheetList().recalculateAllTotals())
        return fail(QStringLiteral("%1: %2").arg(path, open.dialogs.warnings.join(QLatin1Char(' '))));
    // A data file another program has open is not written under it.
    const SaveNames names = saveNamesFor(output);
    QString holder;
    // A lock that fails with a named holder stops the write; one that fails without a holder does
    // not.
    const std::unique_ptr<QLockFile> lock = DataFileGuard::tryLock(names.dataFile, &holder, nullptr);
    if (!lock && !holder.isEmpty())
        return fail(QStringLiteral("%1 は %2 が開いているため、書き込みません。").arg(names.dataFile, holder));
    QString error;
    if (!writeDataFile(open.site.content(), names, nullptr, &error))
        return fail(error);
    return Success;
}

// Applies --newest-first / --oldest-first and --hide to the options the file gave.
bool applyOutputOptions(const QCommandLineParser &parser, OpenSite &open, QString &problem)
{
    // Starts from the file's own options, so any option not given on the command line keeps the
    // file's value.
    PrintOptions options = open.site.printOptions;
    if (parser.isSet(QStringLiteral("newest-first")) && parser.isSet(QStringLiteral("oldest-first"))) {
        problem = QStringLiteral("--newest-first and --oldest-first exclude each other.");
        return false;
    }
    // --newest-first sets oldestAtBottom, --oldest-first clears it; both together were refused
    // above.
    if (parser.isSet(QStringLiteral("newest-first")))
        options.oldestAtBottom = true;
    if (parser.isSet(QStringLiteral("oldest-first")))
        options.oldestAtBottom = false;
    const QList<std::pair<QString, bool *>> fields = {{QStringLiteral("confirm"), &options.hideConfirmation},
                                                      {QStringLiteral("inspection"), &options.hideInspection},
                                                      {QStringLiteral("agent"), &options.hideSiteAgent},
                                                      {QStringLiteral("engineer"), &options.hideChiefEngineer},
                                                      {QStringLiteral("staff"), &options.hideSiteStaff}};
    // --hide may repeat and each value may hold a comma list: --hide confirm,staff --hide agent
    // sets three flags; empty items are skipped, names are trimmed, and one unknown name refuses
    // the whole command.
    for (const QString &value : parser.values(QStringLiteral("hide"))) {
        for (const QString &name : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto field = std::find_if(fields.begin(), fields.end(),
                                            [&name](const auto &entry) { return entry.first == name.trimmed(); });
            if (field == fields.end()) {
                problem =
                    QStringLiteral("--hide takes confirm, inspection, agent, engineer and staff, not '%1'.").arg(name);
                return false;
            }
            *field->second = true;
        }
    }
    // Each value goes through setPrintOption by its index in values(), the order options.values()
    // gives.
    const auto values = options.values();
    for (int i = 0; i < int(values.size()); ++i)
        open.commands.printOptions().setPrintOption(i, values[i]);
    return true;
}

// Names the first sheet of the range whose page cannot be drawn, and why.
QString firstUnprintableSheet(Site &site, const QString &path, int from, int to)
{
    // Walks from the lower to the higher bound in whichever order they were given, starting no
    // lower than row 1 and stopping before the record count; e.g. from 5 to 3 with 10 rows checks
    // 3, 4 and 5.
    for (int row = std::max(1, std::min(from, to)); row <= std::max(from, to) && row < site.records.rows(); ++row) {
        // Each page is drawn onto a RecordingCanvas, which writes no file, to find the first
        // ConversionError before the PDF is created.
        RecordingCanvas canvas;
        try {
            drawPrintedSheet(canvas, site, row);
        } catch (const ConversionError &error) {
            return QStringLiteral("%1: No.%2: %3").arg(path).arg(row).arg(error.message());
        }
    }
    return {};
}

int printRange(OpenSite &open, const QString &path, int from, int to, const QString &output)
{
    const QString problem = firstUnprintableSheet(open.site, path, from, to);
    if (!problem.isEmpty())
        return fail(problem);
    PdfDevice pdf(output);
    // from and to are passed as text, the form PrintRequest::list takes.
    const PrintOutcome outcome =
        runPrint(open.site, PrintRequest::list(QString::number(from), QString::number(to)), open.dialogs, pdf);
    if (outcome == PrintOutcome::NoSheets)
        return fail(QStringLiteral("%1 に作業指示書がありません。").arg(path));
    // Printed alone is not enough: the output file must also exist afterwards.
    if (outcome != PrintOutcome::Printed || !QFileInfo::exists(output))
        return fail(
            QStringLiteral("%1 を書けませんでした: %2").arg(output, open.dialogs.warnings.join(QLatin1Char(' '))));
    return Success;
}

int exportRange(OpenSite &open, const QString &path, int from, int to, const QString &output)
{
    ExportRun::Callbacks callbacks;
    // Every file choice the export asks for is answered with the -o path.
    callbacks.chooseFile = [&output](const QString &, const QString &) { return output; };
    ExportRun run(open.site, open.dialogs, callbacks);
    const ExportRun::Result result = run.run(QString::number(from), QString::number(to),
                                             open.site.records.cell(open.site.records.sheetCount(), kSiteNameColumn));
    if (result.outcome == ExportRun::Outcome::Saved)
        return Success;
    // The export's own error wins; without one, the collected warnings are the reason.
    const QString reason = !result.error.isEmpty() ? result.error : open.dialogs.warnings.join(QLatin1Char(' '));
    return fail(QStringLiteral("%1: No.%2～%3: %4").arg(path).arg(from).arg(to).arg(reason));
}

// The sheets 出面集計 covers: a month, or list rows A to B.
struct TradeRange {
    // from and to are used only when month is invalid.
    QDate month;  // valid for --month
    int from = 0;
    int to = 0;

    QList<int> rows(const RecordList &list) const
    {
        return month.isValid() ? monthRows(list, month) : rangeRows(list, from, to);
    }
    QString text() const
    {
        return month.isValid() ? month.toString(QStringLiteral("yyyy-MM"))
                               : QStringLiteral("No.%1～%2").arg(from).arg(to);
    }
};

// The report on stdout, or written to a workbook or PDF file.
int showTrades(OpenSite &open, const QString &path, const TradeRange &range, const QString &output)
{
    TradeReport report;
    try {
        // The rows are fixed from the range first; a ConversionError fails naming the file and the
        // month or No. range.
        report = TradeReport::compute(open.site.records, range.rows(open.site.records));
    } catch (const ConversionError &error) {
        return fail(QStringLiteral("%1: %2: %3").arg(path, range.text(), error.message()));
    }
    const QString siteName = cellText(open.site.records.cell(open.site.records.sheetCount(), kSiteNameColumn));
    // The extension chooses the output: .pdf gives pages, any other non-empty -o a workbook (run
    // refused everything but .xlsx and .pdf), no -o the table on stdout.
    if (output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        PdfDevice pdf(output);
        if (!printTradeReport(report, siteName, pdf) || !QFileInfo::exists(output))
            return fail(QStringLiteral("%1 を書けませんでした。").arg(output));
        return Success;
    }
    if (!output.isEmpty()) {
        QString error;
        QStringList textCells;
        if (!writeTradeWorkbook(report, siteName, output, &error, &textCells))
            return fail(error);
        if (!textCells.isEmpty())
            open.dialogs.inform(textFiguresNotice(textCells));
        return Success;
    }
    // A heading line, one line per trade, then the total line.
    out() << tsvLine(tradeTableHeadings()) << '\n';
    for (const TradeLine &line : report.lines())
        out() << tsvLine(tradeTableRow(line)) << '\n';
    out() << tsvLine(tradeTableRow(report.total())) << '\n';
    out().flush();
    return Success;
}

bool readNumberOption(const QCommandLineParser &parser, const QString &name, int &value)
{
    bool ok = false;
    // toInt fails on an unset option's empty value as on a non-number, so false means either;
    // value is 0 then.
    value = parser.value(name).toInt(&ok);
    return ok;
}

// The years --month takes: those the era calendar names (明治 on).
constexpr int kFirstEraYear = 1868;
constexpr int kLastMonthYear = 9999;

// The first day of the month written exactly as yyyy-mm; invalid for anything else.
QDate monthOption(const QString &text)
{
    // Exactly four digits, a hyphen and two digits; a month outside 1 to 12 makes QDate invalid,
    // so 2024-13 or 2024-1 are refused.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const int year = match.captured(1).toInt();
    // Years 1868 to 9999 only; 1867-05 is refused.
    if (year < kFirstEraYear || year > kLastMonthYear)
        return {};
    return QDate(year, match.captured(2).toInt(), 1);
}

// --month yyyy-mm, or --from A --to B; false with the problem otherwise.
bool readTradeRange(const QCommandLineParser &parser, TradeRange &range, QString &problem)
{
    const bool byMonth = parser.isSet(QStringLiteral("month"));
    // Refused when both are given (--month with --from) and when neither is; --from without --to
    // passes here and fails at readNumberOption below.
    if (byMonth == (parser.isSet(QStringLiteral("from")) || parser.isSet(QStringLiteral("to")))) {
        problem = QStringLiteral("trades needs either --month yyyy-mm or --from A and --to B.");
        return false;
    }
    if (byMonth) {
        range.month = monthOption(parser.value(QStringLiteral("month")));
        if (!range.month.isValid())
            problem = QStringLiteral("--month takes a month as yyyy-mm with a year from %1 to %2, not '%3'.")
                          .arg(kFirstEraYear)
                          .arg(kLastMonthYear)
                          .arg(parser.value(QStringLiteral("month")));
        // problem is set only when the month is invalid; the result is that validity.
        return range.month.isValid();
    }
    if (readNumberOption(parser, QStringLiteral("from"), range.from)
        && readNumberOption(parser, QStringLiteral("to"), range.to))
        return true;
    problem = QStringLiteral("trades needs --from A and --to B with whole numbers.");
    return false;
}

// Checks run in this order: parse, help, argument count, known command, per-command options and
// output, and only then the file is opened and the command dispatched.
int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(toolDescription());
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("list, totals, period, recalc, print, export or trades"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the data file (.poo)"));
    parser.addOption({QStringLiteral("sheet"), QStringLiteral("Sheet number for totals."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("from"), QStringLiteral("First sheet of the range."), QStringLiteral("A")});
    parser.addOption({QStringLiteral("to"), QStringLiteral("Last sheet of the range."), QStringLiteral("B")});
    parser.addOption({QStringLiteral("month"), QStringLiteral("The month for trades."), QStringLiteral("yyyy-mm")});
    parser.addOption(
        {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Output file."), QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("newest-first"), QStringLiteral("Newest sheet first (print, export).")});
    parser.addOption({QStringLiteral("oldest-first"), QStringLiteral("Oldest sheet first (print, export).")});
    parser.addOption({QStringLiteral("hide"),
                      QStringLiteral("Fields left off (print, export): confirm, inspection, agent, engineer, staff."),
                      QStringLiteral("LIST")});
    if (!parser.parse(arguments))
        return usage(parser, parser.errorText());
    const QStringList positional = parser.positionalArguments();
    // Answered before the argument count is checked: nippo-cli trades --help shows trades' help
    // with no file needed, and an unknown or absent command shows the full help.
    if (parser.isSet(QStringLiteral("help"))) {
        const CommandHelp *help = positional.isEmpty() ? nullptr : findCommand(positional.first());
        out() << (help ? commandHelpText(*help) : parser.helpText());
        out().flush();
        return Success;
    }
    if (positional.size() != 2)
        return usage(parser, QStringLiteral("a command and one data file are needed."));
    const QString command = positional.at(0);
    const QString path = positional.at(1);
    // These three need --from and --to as numbers; trades is checked apart since it may take
    // --month instead.
    const bool ranged =
        command == QLatin1String("period") || command == QLatin1String("print") || command == QLatin1String("export");
    if (!findCommand(command))
        return usage(parser, QStringLiteral("unknown command '%1'.").arg(command));
    int sheet = 0, from = 0, to = 0;
    if (command == QLatin1String("totals") && !readNumberOption(parser, QStringLiteral("sheet"), sheet))
        return usage(parser, QStringLiteral("totals needs --sheet N with a whole number."));
    if (ranged
        && (!readNumberOption(parser, QStringLiteral("from"), from)
            || !readNumberOption(parser, QStringLiteral("to"), to)))
        return usage(parser, QStringLiteral("%1 needs --from A and --to B with whole numbers.").arg(command));
    TradeRange tradeRange;
    QString rangeProblem;
    if (command == QLatin1String("trades") && !readTradeRange(parser, tradeRange, rangeProblem))
        return usage(parser, rangeProblem);
    const QString tradeOutput = parser.value(QStringLiteral("output"));
    // A trades output file is checked by its extension before the data file is read.
    if (command == QLatin1String("trades") && !tradeOutput.isEmpty()
        && !tradeOutput.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        && !tradeOutput.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return usage(parser, QStringLiteral("trades writes OUT.xlsx or OUT.pdf."));
    const bool writes =
        command == QLatin1String("recalc") || command == QLatin1String("print") || command == QLatin1String("export");
    if (writes && parser.value(QStringLiteral("output")).isEmpty())
        return usage(parser, QStringLiteral("%1 needs -o OUT.").arg(command));

    // Built only once every argument has passed, so a usage error never touches the file or the
    // settings.
    OpenSite open;
    // A command that succeeds still tells on stderr what the window would have
    // shown (unreadable characters, cut cells, cut texts); the exit status stays 0.
    const auto tellNotices = [&open](const QString &except) {
        for (const QString &notice : std::as_const(open.dialogs.notices)) {
            if (notice != except)
                err() << "nippo-cli: 警告: " << QString(notice).replace(QLatin1Char('\n'), QLatin1Char(' '))
                      << Qt::endl;
        }
    };
    // Notices are told only on success; a failing command shows just its fail line.
    const auto finish = [&tellNotices](int code) {
        if (code == Success)
            tellNotices({});
        return code;
    };
    QString error;
    if (!open.open(path, error)) {
        tellNotices(error);
        return fail(error);
    }
    if (command == QLatin1String("list"))
        return finish(listSheets(open));
    // The count after open's recount.
    const int sheetCount = open.site.records.sheetCount();
    // Figures read rounded are told once, naming their places; print,
    // export and recalc tell it themselves, as in the window.
    const auto tellRounded = [&open](const QList<int> &rows) {
        // The notice covers only the given rows, checked for kCountedFigures, and goes into
        // notices, so finish prints it.
        const QString rounded = roundedFiguresNotice(roundedFigurePlaces(open.site.records, rows, kCountedFigures));
        if (!rounded.isEmpty())
            open.dialogs.inform(rounded);
    };
    if (command == QLatin1String("totals")) {
        // Rounding is checked over rows 1 to sheet, since the totals run through every sheet up to
        // N.
        if (sheet < 1 || sheet > sheetCount)
            return fail(QStringLiteral("%1: %2").arg(path, missingSheetText(sheet, sheetCount)));
        tellRounded(rangeRows(open.site.records, 1, sheet));
        return finish(showTotals(open, path, sheet));
    }
    // A range is clamped to the sheets that exist, and says so; without a sheet it is refused.
    if (ranged || (command == QLatin1String("trades") && !tradeRange.month.isValid())) {
        const SheetRange range = command == QLatin1String("trades")
            ? clampSheetRange(sheetCount, tradeRange.from, tradeRange.to)
            : clampSheetRange(sheetCount, from, to);
        if (range.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(path, emptySheetRangeText(range, sheetCount)));
        if (range.isClamped()) {
            err() << clampedSheetRangeText(range) << '\n';
            err().flush();
        }
        // Both from/to and tradeRange take the clamped bounds, so whichever the command reads sees
        // them.
        from = tradeRange.from = range.first;
        to = tradeRange.to = range.last;
    }
    if (command == QLatin1String("period")) {
        tellRounded(rangeRows(open.site.records, from, to));
        return finish(showPeriod(open, path, from, to));
    }
    if (command == QLatin1String("trades")) {
        tellRounded(tradeRange.rows(open.site.records));
        return finish(showTrades(open, path, tradeRange, tradeOutput));
    }
    // recalc gets no tellRounded; it tells rounding itself.
    if (command == QLatin1String("recalc"))
        return finish(recalculate(open, path, parser.value(QStringLiteral("output"))));
    QString problem;
    // Applied only for print and export, after opening, since they start from the file's options;
    // a bad --hide still exits with Usage.
    if (!applyOutputOptions(parser, open, problem))
        return usage(parser, problem);
    if (command == QLatin1String("export"))
        return finish(exportRange(open, path, from, to, parser.value(QStringLiteral("output"))));
    // Every other command in kCommands has returned by now, so what remains is print.
    return finish(printRange(open, path, from, to, parser.value(QStringLiteral("output"))));
}

}  // namespace
}  // namespace nippo

int main(int argc, char *argv[])
{
    // Pages and pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    nippo::usePrivateRuntimeFolder("nippo-cli");
    // The platform variable above is set before this object is built, the point at which it takes
    // effect.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("newすいすい工事日報"));
    nippo::installFontSubstitutions();
    return nippo::run(QGuiApplication::arguments());
}
