/*
 * Qt Test cases for exporting daily work sheets into an .xlsx workbook. `Fixture` fills a `Site`
 * with a given number of sample sheets. It also builds an `ExportRun` whose callbacks record the
 * progress calls, the order of steps and every save-dialog proposal, and answer the dialog with a
 * preset path. Some tests call `build` and read the in-memory first `Worksheet` by cell reference,
 * where each sheet is one block of `kBlockRows` rows and references are written as for block 0.
 * Others call `run` to go through range parsing, notices, the save dialog and the writing. They
 * then read the saved package back with the `packagereader` helpers.
 */
#include "output/exportlayout.h"
#include "output/exportrun.h"
#include "output/workbook.h"
#include "output/xlsxfile.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "packagereader.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"
#include "support/siterows.h"
#include "support/tradesite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

// Expected header texts for sheet 1, whose instruction date is 2021/06/03 and work date
// 2021/06/04; `dateTexts` checks the same work-date text against `exportDateText`.
const QString kInstructionDateText = QStringLiteral("   令和 3 年  6 月  3 日      (  木曜日  ) ");
const QString kWorkDateText = QStringLiteral("   令和 3 年  6 月  4 日      (  金曜日  ) ");

// Sheet `no` of a small site: work date 2021/06/(3 + no).
Row sampleSheet(int no)
{
    // Starting from `emptyRow` gives every column a slot before the indices below are assigned.
    Row row = RecordList::emptyRow();
    // For `no` = 2 the work date is 2021/06/05 and the instruction date, one day earlier, is
    // 2021/06/04.
    const QDate work = QDate(2021, 6, 3).addDays(no);
    row[kNoColumn] = QString::number(no);
    row[kInstructionDateColumn] = work.addDays(-1).toString(QStringLiteral("yyyy/MM/dd"));
    row[kWorkDateColumn] = work.toString(QStringLiteral("yyyy/MM/dd"));
    row[kWeatherColumn] = QStringLiteral("晴れ");
    row[kFocusLine1Column] = QStringLiteral("整理整頓");
    row[kFocusLine2Column] = QStringLiteral("熱中症予防");
    row[kSiteNameColumn] = QStringLiteral("〇〇小学校改築工事");
    row[workRowColumn(1, WorkField::Trade)] = QStringLiteral("山田電気");
    row[workRowColumn(1, WorkField::Responsible)] = QStringLiteral("佐藤");
    row[workRowColumn(1, WorkField::Confirmation)] = QStringLiteral("済");
    row[workRowColumn(1, WorkField::Content1)] = QStringLiteral("配線");
    row[workRowColumn(1, WorkField::Content2)] = QStringLiteral("配管");
    row[workRowColumn(1, WorkField::Safety1)] = QStringLiteral("足元注意");
    row[workRowColumn(1, WorkField::Safety2)] = QStringLiteral("KY活動");
    row[workRowColumn(1, WorkField::Planned)] = QStringLiteral("4");
    row[workRowColumn(1, WorkField::Actual)] = QStringLiteral("3.5");
    row[workRowColumn(1, WorkField::Inspection)] = QStringLiteral("良");
    row[workRowColumn(14, WorkField::Trade)] = QStringLiteral("田中鉄筋");
    row[workRowColumn(14, WorkField::Actual)] = QStringLiteral("2");
    // The overtime and cumulative figures below are plain number texts, so
    // `numbersAreStoredAsNumbers` can expect numeric cells.
    row[overtimeColumn(1)] = QStringLiteral("0.5");
    row[patrolColumn(1)] = QStringLiteral("10:00 巡視");
    row[patrolColumn(4)] = QStringLiteral("異常なし");
    row[notesColumn(1)] = QStringLiteral("明日 打設");
    row[notesColumn(15)] = QStringLiteral("以上");
    row[kSiteAgentColumn] = QStringLiteral("山田太郎");
    row[kChiefEngineerColumn] = QStringLiteral("鈴木一郎");
    row[siteStaffColumn(1)] = QStringLiteral("高橋");
    row[siteStaffColumn(4)] = QStringLiteral("伊藤");
    // The `oneSheetCells` data expects the first totals row, fields 0 to 3, at M12, N12, O12 and
    // Q12. It expects fields 4 to 7 of totals row 8 at R20, S20, T20 and V20.
    row[totalsColumn(0, 0)] = QStringLiteral("山田電気");
    row[totalsColumn(1, 0)] = QStringLiteral("3.5");
    row[totalsColumn(2, 0)] = QStringLiteral("0.5");
    row[totalsColumn(3, 0)] = QStringLiteral("120");
    row[totalsColumn(4, 8)] = QStringLiteral("合 計");
    row[totalsColumn(5, 8)] = QStringLiteral("5.5");
    row[totalsColumn(6, 8)] = QStringLiteral("1");
    row[totalsColumn(7, 8)] = QStringLiteral("250.5");
    return row;
}

// Builds one site and records what an export run reports back, so each test can check callbacks
// and dialogs without a UI.
struct Fixture {
    Site site;
    test::FakeDialogs dialogs;
    // Stays -1 until `progressStarted` fires, which lets tests tell that the bar was never
    // started.
    int progressMaximum = -1;
    // Each `progressed` position in the order reported; `progressSteps` expects 1, 2, 3, … without
    // gaps.
    QList<int> positions;
    // Counts `progressEnded` calls; tests expect exactly one per `run`, whether it saves, fails or
    // is cancelled.
    int progressEnds = 0;
    QStringList proposed;  // "<path>|<filter>" of each save dialog
    QStringList steps;  // "filled" (back to the sheet view) and "dialog", in order
    // Empty by default, so a run that reaches the save dialog ends as `Cancelled` unless a test
    // sets a path.
    QString answer;  // the save dialog's answer

    explicit Fixture(int sheets)
    {
        {
            // The inner block ends `rows` before the site's settings are changed below.
            SiteRows rows(site);
            // One extra row for the header at row 0, plus the list's spare rows after the sheets.
            rows->resizeRows(sheets + 1 + kInitialListRows);
            rows->setStartupHeader();
            // Sheets occupy list rows 1..`sheets`, and sheet `no` gets the sample whose work date
            // is 2021/06/(3 + no).
            for (int no = 1; no <= sheets; ++no)
                rows->setRow(no, sampleSheet(no));
            rows->setSheetCount(sheets);
        }
        site.writable().basic.company = QStringLiteral("〇〇電気株式会社");
        // With the oldest sheet at the top, block k of a `build(first, …)` holds sheet first + k.
        site.writable().printOptions.oldestAtBottom = false;
        // The default file name is this prefix plus the name built from the dates, as in
        // "/sites/作業指示書【20210605】".
        site.filePath = QStringLiteral("/sites/");
    }

    // The lambdas capture `this`, so the fixture must outlive the run it makes and must not be
    // moved or copied while the run is in use.
    std::unique_ptr<ExportRun> makeRun()
    {
        ExportRun::Callbacks callbacks;
        callbacks.progressStarted = [this](int maximum) { progressMaximum = maximum; };
        callbacks.progressed = [this](int position) { positions << position; };
        callbacks.progressEnded = [this] { ++progressEnds; };
        callbacks.filled = [this] { steps << QStringLiteral("filled"); };
        // Records the proposal as "<path>|<filter>" and a "dialog" step, then gives back `answer`.
        // An empty answer is what the tests treat as the user cancelling the dialog.
        callbacks.chooseFile = [this](const QString &path, const QString &filter) {
            proposed << path + QLatin1Char('|') + filter;
            steps << QStringLiteral("dialog");
            return answer;
        };
        return std::make_unique<ExportRun>(site, dialogs, callbacks);
    }
};

// Row and column of a cell of block `block` (0-based), for example "D14".
CellRange cellOf(const QString &reference, int block = 0)
{
    // Adds `block * kBlockRows` to the row, so "A1" of block 2 is two blocks' rows below row 0.
    // Ranges such as "D14:H14" parse too.
    return CellRange::parse(reference, block * kBlockRows);
}

QString cellText(const Worksheet &sheet, const QString &reference, int block = 0)
{
    const CellRange c = cellOf(reference, block);
    // Rows and columns are 0-based: "A1" is (0, 0), and "J14" is row 13, column 9.
    return sheet.text(c.firstRow, c.firstColumn);
}

// A file of an .xlsx package as text.
QString packageFile(const QString &xlsx, const QString &member)
{
    // Empty when the member cannot be read, which several tests check before searching the text.
    return QString::fromUtf8(test::packageMember(xlsx, member));
}

using test::packageIsSound;

}  // namespace

// Each `_data` slot feeds rows to the slot of the same name without the suffix. QFETCH reads the
// columns in the order they were added.
class ExportTests : public QObject
{
    Q_OBJECT

private slots:
    // The workbook's seal takes the record's seal values but keeps the
    // settings' face, like the printed image seal.
    void sealPictureKeepsTheSettingsFace()
    {
        SealSettings gothic;
        gothic.fontName = QStringLiteral("IPAGothic");
        SealSettings mincho;
        mincho.fontName = QStringLiteral("IPAMincho");
        // A record carries the seal values it was written with.
        Row plain(kColumnCount);
        // Every seal value starts at the default settings' value, so only the fields changed below
        // differ between the rows.
        for (int i = 0; i < kSealValueCount; ++i)
            plain[sealColumn(i)] = SealSettings{}.value(i);
        plain[sealColumn(0)] = QStringLiteral("佐藤");
        plain[sealColumn(1)] = QStringLiteral("20");
        Row withFace = plain;
        // Column 7 holds the face the record was written with. `withFace` differs from `plain`
        // only there.
        withFace[sealColumn(7)] = QStringLiteral("IPAMincho");

        SealPictures pictures(gothic);
        const QByteArray face = pictures.picture(withFace);
        QVERIFY(!face.isEmpty());
        // Equal pictures show that the record's face is ignored and the `gothic` settings' face is
        // used for both.
        QCOMPARE(face, pictures.picture(plain));
        // The face does show in the picture, so the comparison above means something.
        QVERIFY(SealPictures(mincho).picture(plain) != face);
        // The record's name does count.
        Row otherName = plain;
        otherName[sealColumn(0)] = QStringLiteral("鈴木");
        QVERIFY(pictures.picture(otherName) != face);
        // Blank values are taken as they are, as printing takes them: the
        // settings' name does not stand in for a record without one.
        Row noName = plain;
        noName[sealColumn(0)] = QString();
        SealSettings yamada = gothic;
        yamada.name = QStringLiteral("山田");
        SealSettings suzuki = gothic;
        suzuki.name = QStringLiteral("鈴木");
        // Two settings with different names give the same picture for a nameless record, so
        // neither name was used for it.
        QCOMPARE(SealPictures(yamada).picture(noName), SealPictures(suzuki).picture(noName));
        // The blank name still changes the picture against the named record, so the blank is drawn
        // as blank.
        QVERIFY(pictures.picture(noName) != face);
    }

    void oneSheetCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("merge");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<int>("color");

        // Alignments go in as ints so plain QTest columns can carry them; `oneSheetCells` casts
        // the style's enums back to int to compare.
        const int gen = int(HAlign::General), ctr = int(HAlign::Center), rgt = int(HAlign::Right),
                  jus = int(HAlign::Justify);
        const int def = int(VAlign::Default), top = int(VAlign::Top), bot = int(VAlign::Bottom);
        // `color` defaults to 0, so only the rows that pass 3 (the inspection column) expect a
        // colour index.
        const auto row = [](const char *cell, const QString &text, const char *merge, double size, bool bold, int h,
                            int v, bool wrap, bool shrink, int color = 0) {
            QTest::newRow(cell) << QString::fromLatin1(cell) << text << QString::fromLatin1(merge) << size << bold << h
                                << v << wrap << shrink << color;
        };
        // header rows
        row("A1", "No.1", "A1:H1", 14, true, jus, bot, false, false);
        // The company name from the site settings, written with a space between characters and
        // right-aligned.
        row("I1", "〇 〇 電 気 株 式 会 社", "I1:V1", 14, true, rgt, bot, false, false);
        row("A2", "作 業 指 示 書　（安全衛生日誌）", "A2:G5", 20, false, ctr, def, false, false);
        row("H2", "指示日：", "H2:H3", 12, false, ctr, def, false, false);
        row("I2", kInstructionDateText, "I2:J3", 11, false, jus, def, false, false);
        row("H4", "作業日：", "H4:H5", 12, false, ctr, def, false, false);
        row("I4", kWorkDateText, "I4:J5", 11, false, jus, def, false, false);
        row("K2", "天　　候", "K2:L2", 10, false, ctr, def, false, false);
        row("M2", "現場代理人", "", 10, false, ctr, def, false, false);
        row("N2", "主任技術者", "N2:O2", 10, false, ctr, def, false, false);
        row("P2", "現　場　担　当　者", "P2:V2", 10, false, ctr, def, false, false);
        row("K3", "晴れ", "K3:L5", 11, false, ctr, def, false, false);
        // Person-name cells shrink to fit; the other header cells in this group do not.
        row("M3", "山田太郎", "M3:M5", 10, false, ctr, def, false, true);
        row("N3", "鈴木一郎", "N3:O5", 10, false, ctr, def, false, true);
        row("P3", "高橋", "P3:Q5", 10, false, ctr, def, false, true);
        // R3 is a staff slot with no name in the sample, and it keeps its merge and style while
        // empty.
        row("R3", "", "R3:R5", 10, false, ctr, def, false, true);
        row("U3", "伊藤", "U3:V5", 10, false, ctr, def, false, true);
        // focus items, site name, crew captions
        row("A6", "安全衛生管理", "A6:C8", 11, false, ctr, bot, false, false);
        row("A9", "重　点　対　策", "A9:C11", 11, false, ctr, top, false, false);
        row("D6", "整理整頓", "D6:H8", 11, false, jus, bot, false, false);
        row("D9", "熱中症予防", "D9:H11", 11, false, jus, top, false, false);
        row("I6", "  現場名 : 〇〇小学校改築工事", "I6:L11", 11, false, jus, def, false, false);
        row("M6", "稼　　動　　人　　員", "M6:V8", 10, false, ctr, def, false, false);
        row("M9", "職種(社名)", "M9:M11", 10, false, ctr, def, false, false);
        row("O9", "内残業分", "O9:P11", 10, false, ctr, def, false, false);
        row("T9", "内残業分", "T9:U11", 10, false, ctr, def, false, false);
        row("V9", "累計", "V9:V11", 10, false, ctr, def, false, false);
        // work-line captions
        row("A12", "職種 (社名)", "A12:A13", 10, false, ctr, def, true, false);
        row("B12", "作　業　責任者", "B12:B13", 10, false, ctr, def, true, false);
        row("C12", "確認   (サイン)", "C12:C13", 10, false, ctr, def, true, false);
        row("D12", "作　　　　業　　　　内　　　　容", "D12:H13", 10, false, ctr, def, true, false);
        row("I12", "安全衛生指示事項", "I12:I13", 10, false, ctr, def, false, false);
        row("L12", "点検　(朱書)", "L12:L13", 10, false, ctr, def, true, false);
        // work lines
        row("A14", "山田電気", "A14:A15", 11, false, ctr, def, false, true);
        row("B14", "佐藤", "B14:B15", 11, false, ctr, def, false, true);
        row("C14", "済", "C14:C15", 11, false, ctr, def, false, true);
        // The two content lines of a work line are separate one-row merges, D14:H14 and D15:H15.
        row("D14", "配線", "D14:H14", 11, false, jus, def, false, false);
        row("D15", "配管", "D15:H15", 11, false, jus, def, false, false);
        // The two safety notes are single unmerged cells in column I.
        row("I14", "足元注意", "", 11, false, jus, def, false, false);
        row("I15", "KY活動", "", 11, false, jus, def, false, false);
        row("J14", "4", "J14:J15", 11, false, ctr, def, false, false);
        row("K14", "3.5", "K14:K15", 11, false, ctr, def, false, false);
        // The inspection cell carries colour index 3 even when empty, as L40 shows.
        row("L14", "良", "L14:L15", 11, false, ctr, def, false, false, 3);
        row("A40", "田中鉄筋", "A40:A41", 11, false, ctr, def, false, true);
        row("K40", "2", "K40:K41", 11, false, ctr, def, false, false);
        row("L40", "", "L40:L41", 11, false, ctr, def, false, false, 3);
        // crew totals
        row("M12", "山田電気", "", 9, false, jus, def, false, false);
        // The daily and cumulative figures keep the general alignment, while the overtime and
        // total figures are right-aligned.
        row("N12", "3.5", "", 10, false, gen, def, false, false);
        row("O12", "0.5", "O12:P12", 10, false, rgt, def, false, false);
        row("Q12", "120", "", 10, false, gen, def, false, false);
        // R19 is styled as a totals name cell even with nothing in it.
        row("R19", "", "", 9, false, jus, def, false, false);
        row("R20", "合 計", "", 10, false, ctr, def, false, false);
        row("S20", "5.5", "", 10, false, rgt, def, false, false);
        row("T20", "1", "T20:U20", 10, false, rgt, def, false, false);
        row("V20", "250.5", "", 10, false, rgt, def, false, false);
        // patrol record and notes
        row("M21", "安全衛生責任者の　　　　　　　　巡　 査　 記　 録", "M21:P24", 10, false, ctr, def, true, false);
        row("Q21", "10:00 巡視", "Q21:V21", 10, false, jus, def, false, false);
        row("Q22", "", "Q22:V22", 10, false, jus, def, false, false);
        row("Q24", "異常なし", "Q24:V24", 10, false, jus, def, false, false);
        // The notes caption is split over three merges: M25:M26, N25:Q26 and R25:V26.
        row("M25", "記事  (", "M25:M26", 10, false, rgt, def, false, false);
        row("N25", "作業所外部パトロール　　指示事項補足等", "N25:Q26", 10, false, ctr, def, true, false);
        row("R25", ") 及び安全指示書貼付欄", "R25:V26", 10, false, jus, def, false, false);
        row("M27", "明日 打設", "M27:V27", 11, false, jus, def, false, false);
        row("M41", "以上", "M41:V41", 11, false, jus, def, false, false);
        // A42 is one merge across A:V below the frame and holds no text.
        row("A42", "", "A42:V42", 11, false, gen, def, false, false);
    }
    void oneSheetCells()
    {
        QFETCH(QString, cell);
        QFETCH(QString, text);
        QFETCH(QString, merge);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(bool, wrap);
        QFETCH(bool, shrink);
        QFETCH(int, color);

        Fixture f(1);
        auto run = f.makeRun();
        // A one-sheet workbook; every data row checks one cell of block 0.
        run->build(1, 1, QStringLiteral("表示中の現場"));
        const Worksheet &sheet = run->workbook().sheet(0);
        const CellRange c = cellOf(cell);
        QCOMPARE(sheet.text(c.firstRow, c.firstColumn), text);
        const CellRange *m = sheet.mergeAt(c.firstRow, c.firstColumn);
        // A cell outside any merge compares as an empty string, which is what the data's "" merge
        // means.
        QCOMPARE(m ? m->toString() : QString(), merge);
        const CellStyle &style = sheet.style(c.firstRow, c.firstColumn);
        // Every checked cell uses the same font face, so the face is not a column.
        QCOMPARE(style.fontFace, QStringLiteral("ＭＳ Ｐ明朝"));
        QCOMPARE(style.fontSize, size);
        QCOMPARE(style.bold, bold);
        QCOMPARE(int(style.horizontal), horizontal);
        QCOMPARE(int(style.vertical), vertical);
        QCOMPARE(style.wrap, wrap);
        QCOMPARE(style.shrink, shrink);
        QCOMPARE(style.colorIndex, color);
    }

    void oneSheetBorders_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("line");
        const auto row = [](const char *name, const char *cell, Edge edge, Line line) {
            QTest::newRow(name) << QString::fromLatin1(cell) << int(edge) << int(line);
        };
        // the heavy frame
        row("frame top left", "A2", Edge::Top, Line::Heavy);
        row("frame top middle", "H2", Edge::Top, Line::Heavy);
        row("frame left", "A30", Edge::Left, Line::Heavy);
        row("frame right", "V5", Edge::Right, Line::Heavy);
        row("frame right low", "V33", Edge::Right, Line::Heavy);
        row("frame bottom", "A41", Edge::Bottom, Line::Heavy);
        row("frame bottom right", "V41", Edge::Bottom, Line::Heavy);
        // Row 1 above the frame and row 42 below it have no line, so the frame spans rows 2 to 41.
        row("nothing above the frame", "A1", Edge::Top, Line::None);
        row("nothing below the block", "A42", Edge::Bottom, Line::None);
        // header grid
        row("header inner bottom", "H3", Edge::Bottom, Line::Thin);
        row("header inner left", "N4", Edge::Left, Line::Thin);
        row("focus divider", "D7", Edge::Left, Line::Thin);
        row("focus divider shared", "C10", Edge::Right, Line::Thin);
        row("site name box", "I8", Edge::Left, Line::Thin);
        row("crew caption grid", "P7", Edge::Top, Line::Thin);
        // work-line captions and lines
        row("caption top", "D12", Edge::Top, Line::Thin);
        row("caption bottom", "A13", Edge::Bottom, Line::Thin);
        row("line sides", "C20", Edge::Left, Line::Thin);
        row("line sides L", "L30", Edge::Right, Line::Thin);
        // Work lines are divided by hairlines at their bottom row, but there is no line between
        // the two rows of one line.
        row("work line bottom", "A15", Edge::Bottom, Line::Hairline);
        row("work line bottom L", "L17", Edge::Bottom, Line::Hairline);
        row("within a work line", "D14", Edge::Bottom, Line::None);
        // crew totals
        row("totals first top", "M12", Edge::Top, Line::Hairline);
        row("totals inner", "O15", Edge::Bottom, Line::Hairline);
        row("totals last row top", "R20", Edge::Top, Line::Hairline);
        row("totals sides", "N16", Edge::Left, Line::Thin);
        row("totals right block", "S12", Edge::Right, Line::Thin);
        row("totals caption top", "M11", Edge::Top, Line::Thin);
        row("below totals", "Q20", Edge::Bottom, Line::Thin);
        // patrol and notes
        row("patrol box", "M22", Edge::Left, Line::Thin);
        row("patrol first line", "Q21", Edge::Top, Line::Thin);
        // Only the first patrol line has a top border; the lines below it have none.
        row("patrol second line", "Q22", Edge::Top, Line::None);
        row("notes caption top", "S25", Edge::Top, Line::Thin);
        // Around the notes caption the lines on its left, on the shared edge with L and inside it
        // are removed.
        row("notes caption removed left", "M25", Edge::Left, Line::None);
        row("notes caption removed shared", "L26", Edge::Right, Line::None);
        row("notes caption removed inner", "N25", Edge::Left, Line::None);
        row("notes caption removed right", "R26", Edge::Right, Line::None);
        row("notes caption bottom", "U26", Edge::Bottom, Line::Thin);
        // The notes lines carry no bottom border.
        row("notes lines", "P30", Edge::Bottom, Line::None);
    }
    void oneSheetBorders()
    {
        QFETCH(QString, cell);
        QFETCH(int, edge);
        QFETCH(int, line);
        Fixture f(1);
        auto run = f.makeRun();
        run->build(1, 1, QString());
        const CellRange c = cellOf(cell);
        // The `Edge` and `Line` values go through ints for the data table and are cast back here.
        QCOMPARE(int(run->workbook().sheet(0).border(c.firstRow, c.firstColumn, Edge(edge))), line);
    }

    void oneSheetWorkbook()
    {
        Fixture f(1);
        auto run = f.makeRun();
        run->build(1, 1, QString());
        const Workbook &book = run->workbook();
        QCOMPARE(book.count(), 1);
        const Worksheet &sheet = book.sheet(0);
        QCOMPARE(sheet.name(), QStringLiteral("表紙"));
        // Widths for columns A to W; W (index 22) is wider than V and carries no cells in the
        // saved file.
        const double widths[] = {10, 6, 6, 4, 5, 9, 8, 11, 39, 4.5, 4.5, 5, 9, 5, 3, 3, 5, 9, 5, 3, 3, 5, 15};
        for (int c = 0; c < 23; ++c)
            QCOMPARE(sheet.columnWidth(c), widths[c]);
        // Row 1 is 66 high, rows 6–11 are 8, row 13 is 15.75 and the work rows are 19.
        QCOMPARE(sheet.rowHeight(0), 66.0);
        QCOMPARE(sheet.rowHeight(4), 16.0);
        QCOMPARE(sheet.rowHeight(5), 8.0);
        QCOMPARE(sheet.rowHeight(10), 8.0);
        QCOMPARE(sheet.rowHeight(12), 15.75);
        QCOMPARE(sheet.rowHeight(13), 19.0);
        // With one block, rows 42 to 44 (0-based) still get 19, and every row from 45 on, up to
        // 999, gets 21.
        QCOMPARE(sheet.rowHeight(44), 19.0);
        QCOMPARE(sheet.rowHeight(45), 21.0);
        QCOMPARE(sheet.rowHeight(999), 21.0);
        // The default font reaches column V (index 21) at the far end but not W (index 22).
        QCOMPARE(sheet.style(999, 21).fontFace, QStringLiteral("ＭＳ Ｐ明朝"));
        QCOMPARE(sheet.style(999, 22).fontFace, QString());
        const PageSetup &page = sheet.pageSetup();
        QCOMPARE(page.zoom, 75);
        QCOMPARE(page.fitPagesWide, 1);
        QVERIFY(page.centerHorizontally);
        QCOMPARE(page.paperSize, 9);
        QVERIFY(page.landscape);
        QCOMPARE(page.topMargin, 1.5);
        QCOMPARE(page.bottomMargin, 0.0);
        QCOMPARE(page.leftMargin, 0.0);
        QCOMPARE(page.rightMargin, 0.0);
        // 193 merges per block; `tenSheetsGiveTenBlocks` and `mergeCountAtEverySize` multiply this
        // count.
        QCOMPARE(int(sheet.merges().size()), 193);
        QVERIFY(sheet.pictures().empty());
        // Nothing is written on the row after A42 when there is only one sheet.
        QVERIFY(!sheet.hasValue(42, 0));
    }

    void numbersAreStoredAsNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("value");
        QTest::newRow("planned") << "J14" << 4.0;
        QTest::newRow("actual") << "K14" << 3.5;
        QTest::newRow("today") << "N12" << 3.5;
        QTest::newRow("overtime") << "O12" << 0.5;
        QTest::newRow("cumulative") << "Q12" << 120.0;
        QTest::newRow("total today") << "S20" << 5.5;
        QTest::newRow("total overtime") << "T20" << 1.0;
        QTest::newRow("total cumulative") << "V20" << 250.5;
    }
    void numbersAreStoredAsNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(double, value);
        Fixture f(1);
        auto run = f.makeRun();
        run->build(1, 1, QString());
        const Worksheet &sheet = run->workbook().sheet(0);
        const CellRange c = cellOf(cell);
        // The figures must be numeric cells, not texts that look like numbers.
        QVERIFY(sheet.isNumber(c.firstRow, c.firstColumn));
        QCOMPARE(sheet.number(c.firstRow, c.firstColumn), value);
        // Text cells such as "No.1" in A1 are not numbers.
        QVERIFY(!sheet.isNumber(0, 0));  // "No.1"
    }

    void hideFlagsLeaveCellsEmpty_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("kept");
        // Each row sets one flag and lists the cells it must empty and others it must leave
        // filled. The checks cover both blocks of a two-sheet export.
        QTest::newRow("CheckBox1 confirmation") << 1 << QStringList{"C14", "C40"} << QStringList{"L14", "M3", "N3"};
        QTest::newRow("CheckBox2 inspection") << 2 << QStringList{"L14"} << QStringList{"C14", "M3"};
        QTest::newRow("CheckBox3 site agent") << 3 << QStringList{"M3"} << QStringList{"N3", "P3"};
        QTest::newRow("CheckBox4 chief engineer") << 4 << QStringList{"N3"} << QStringList{"M3", "U3"};
        QTest::newRow("CheckBox5 site staff") << 5 << QStringList{"P3", "U3"} << QStringList{"M3", "N3"};
    }
    void hideFlagsLeaveCellsEmpty()
    {
        QFETCH(int, flag);
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, kept);
        Fixture f(2);
        PrintOptions &o = f.site.writable().printOptions;
        // Only the flag named by the row is on; the rest are cleared.
        o.hideConfirmation = flag == 1;
        o.hideInspection = flag == 2;
        o.hideSiteAgent = flag == 3;
        o.hideChiefEngineer = flag == 4;
        o.hideSiteStaff = flag == 5;
        auto run = f.makeRun();
        // Two blocks, so the hidden cells must also be empty in the second block.
        run->build(1, 2, QString());
        const Worksheet &sheet = run->workbook().sheet(0);
        for (int block = 0; block < 2; ++block) {
            for (const QString &cell : emptied)
                QVERIFY2(cellText(sheet, cell, block).isEmpty(), qPrintable(cell));
            for (const QString &cell : kept)
                QVERIFY2(!cellText(sheet, cell, block).isEmpty(), qPrintable(cell));
        }
    }

    void hiddenColumnsKeepCaptionsAndBorders()
    {
        Fixture f(1);
        f.site.writable().printOptions.hideConfirmation = true;
        f.site.writable().printOptions.hideInspection = true;
        auto run = f.makeRun();
        run->build(1, 1, QString());
        const Worksheet &sheet = run->workbook().sheet(0);
        // Hiding the confirmation and inspection columns keeps their captions.
        QCOMPARE(cellText(sheet, "C12"), QStringLiteral("確認   (サイン)"));
        QCOMPARE(cellText(sheet, "L12"), QStringLiteral("点検　(朱書)"));
        // Rows 13, 15, …, 39 are the first rows of the 14 work lines; columns 2 and 11 are C and
        // L.
        for (int row = 13; row <= 40; row += 2) {
            QVERIFY(!sheet.hasValue(row, 2));
            QVERIFY(!sheet.hasValue(row, 11));
            QCOMPARE(sheet.border(row, 2, Edge::Left), Line::Thin);
            QCOMPARE(sheet.border(row, 2, Edge::Right), Line::Thin);
            // rows 25–26: the notes caption removes the line on its left
            QCOMPARE(sheet.border(row, 11, Edge::Right), row == 25 ? Line::None : Line::Thin);
            // The bottom of the last work line is the heavy frame edge; every other line ends in a
            // hairline.
            QCOMPARE(sheet.border(row + 1, 11, Edge::Bottom), row + 1 == 40 ? Line::Heavy : Line::Hairline);
        }
        // The inspection colour stays on the emptied cell.
        QCOMPARE(sheet.style(13, 11).colorIndex, 3);
    }

    void blankDatesLeaveDateCellsEmpty_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::newRow("empty") << "";
        // A date of one space is treated like an empty one.
        QTest::newRow("one space") << " ";
    }
    void blankDatesLeaveDateCellsEmpty()
    {
        QFETCH(QString, blank);
        Fixture f(1);
        setSiteCell(f.site, 1, kInstructionDateColumn, blank);
        setSiteCell(f.site, 1, kWorkDateColumn, blank);
        auto run = f.makeRun();
        run->build(1, 1, QString());
        const Worksheet &sheet = run->workbook().sheet(0);
        QVERIFY(cellText(sheet, "I2").isEmpty());
        QVERIFY(cellText(sheet, "I4").isEmpty());
        // Only the date values go; their captions and the rest of the sheet are still filled.
        QCOMPARE(cellText(sheet, "H2"), QStringLiteral("指示日："));
        QCOMPARE(cellText(sheet, "A14"), QStringLiteral("山田電気"));
    }

    void dateTexts_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("reiwa") << QDate(2021, 6, 4) << kWorkDateText;
        // 2019/05/01 starts the Reiwa era, and its first year is written 元; the day before is
        // Heisei 31.
        QTest::newRow("first year") << QDate(2019, 5, 1) << "   令和 元 年  5 月  1 日      (  水曜日  ) ";
        QTest::newRow("heisei") << QDate(2019, 4, 30) << "   平成 31 年  4 月  30 日      (  火曜日  ) ";
        QTest::newRow("december") << QDate(2023, 12, 31) << "   令和 5 年  12 月  31 日      (  日曜日  ) ";
    }
    void dateTexts()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(exportDateText(date), text);
    }

    void badDateEndsTheRun()
    {
        Fixture f(1);
        // Month 13, day 40 cannot be parsed, so the run stops before any dialog.
        setSiteCell(f.site, 1, kWorkDateColumn, QStringLiteral("2021/13/40"));
        f.answer = QDir::tempPath() + QStringLiteral("/never-written.xlsx");
        const ExportRun::Result result = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("1"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Failed);
        // The sheet, the field and the text are named.
        QCOMPARE(result.error, QStringLiteral("No.1 の 作業日: '2021/13/40' は正しい日付ではありません"));
        // No save dialog was offered.
        QVERIFY(f.proposed.isEmpty());
        QVERIFY(f.steps.isEmpty());  // the list view stays where the run stopped
        // The user is told, naming the text.
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.dialogs.shown.first().startsWith(QStringLiteral("警告:情報不足でエクセル変換出来ませんでした。")));
        QVERIFY(f.dialogs.shown.first().contains(QStringLiteral("2021/13/40")));
        // The progress bar is ended even though the run failed.
        QCOMPARE(f.progressEnds, 1);
        // `answer` was set only to prove that nothing is written there.
        QVERIFY(!QFile::exists(f.answer));
    }

    // A range past the list takes the sheets that exist and says so; one
    // wholly past it is refused before anything is built.
    void rangePastTheList()
    {
        Fixture f(2);
        f.answer = QString();
        // 99999999 is clamped to the 2 sheets that exist, and a notice says so. The empty `answer`
        // then cancels at the save dialog.
        const ExportRun::Result clamped = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("99999999"), QString());
        QCOMPARE(clamped.outcome, ExportRun::Outcome::Cancelled);
        QCOMPARE(f.dialogs.shown,
                 QStringList{QStringLiteral(
                     "情報:No.1～2（指定 1～99999999） の作業指示書を対象にします（ない番号は除きました）。")});
        // The maximum follows the clamped range 1..2: 2 * (2 - 1) + 10 = 12.
        QCOMPARE(f.progressMaximum, 2 * (2 - 1) + 10);

        Fixture g(2);
        g.progressMaximum = -1;
        // A first number of 3 lies wholly past the 2 sheets, so the run is refused.
        const ExportRun::Result refused = g.makeRun()->run(QStringLiteral("3"), QStringLiteral("99999999"), QString());
        QCOMPARE(refused.outcome, ExportRun::Outcome::Failed);
        // The bar never started, yet `progressEnded` is still called once.
        QCOMPARE(g.progressMaximum, -1);
        QVERIFY(g.proposed.isEmpty());
        QCOMPARE(
            g.dialogs.shown,
            QStringList{QStringLiteral("警告:No.3～99999999 に作業指示書はありません（作業指示書は No.1～2 です）。")});
        QCOMPARE(g.progressEnds, 1);
    }

    void tenSheetsGiveTenBlocks()
    {
        Fixture f(12);
        auto run = f.makeRun();
        // Sheets 2 to 11 make ten blocks; block k holds sheet k + 2.
        run->build(2, 11, QString());
        const Workbook &book = run->workbook();
        // The workbook can hold more sheets than the first; the saved file also lists one named
        // "Sheet3".
        QVERIFY(book.count() >= 10);
        const Worksheet &sheet = book.sheet(0);
        QCOMPARE(sheet.name(), QStringLiteral("表紙"));
        for (int block = 0; block < 10; ++block) {
            QCOMPARE(cellText(sheet, "A1", block), QStringLiteral("No.%1").arg(block + 2));
            QCOMPARE(cellText(sheet, "H2", block), QStringLiteral("指示日："));
            QCOMPARE(cellText(sheet, "I1", block), QStringLiteral("〇 〇 電 気 株 式 会 社"));
            // Column 7 (H) lies inside D14:H14, so `mergeAt` returns the whole range, moved to the
            // block.
            QCOMPARE(*sheet.mergeAt(cellOf("D14", block).firstRow, 7), cellOf("D14:H14", block));
            QCOMPARE(sheet.border(cellOf("A41", block).firstRow, 0, Edge::Bottom), Line::Heavy);
            QCOMPARE(sheet.rowHeight(cellOf("A1", block).firstRow), 66.0);
            QCOMPARE(sheet.rowHeight(cellOf("A12", block).firstRow), 15.75);
            QCOMPARE(sheet.rowHeight(cellOf("A42", block).firstRow), 19.0);
            QVERIFY(sheet.isNumber(cellOf("J14", block).firstRow, 9));
        }
        // Ten blocks of 193 merges each.
        QCOMPARE(int(sheet.merges().size()), 193 * 10);
        // The row after the tenth block is empty; rows 420–422 and 423 repeat the one-sheet test's
        // heights for rows 42–44 and 45.
        QVERIFY(!sheet.hasValue(420, 0));
        QCOMPARE(sheet.rowHeight(422), 19.0);  // three rows after the last block
        QCOMPARE(sheet.rowHeight(423), 21.0);
        QCOMPARE(f.progressMaximum, -1);  // build alone does not start the bar
    }

    void orderOfBlocks_data()
    {
        QTest::addColumn<bool>("oldestAtBottom");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("oldest at the top") << false << QStringList{"No.3", "No.4", "No.5"};
        // With oldest at the bottom, sheets 3 to 5 come out as 5, 4, 3.
        QTest::newRow("CheckBox6: oldest at the bottom") << true << QStringList{"No.5", "No.4", "No.3"};
    }
    void orderOfBlocks()
    {
        QFETCH(bool, oldestAtBottom);
        QFETCH(QStringList, numbers);
        Fixture f(6);
        f.site.writable().printOptions.oldestAtBottom = oldestAtBottom;
        auto run = f.makeRun();
        run->build(3, 5, QString());
        const Worksheet &sheet = run->workbook().sheet(0);
        for (int block = 0; block < 3; ++block) {
            QCOMPARE(cellText(sheet, "A1", block), numbers[block]);
            // `mid(3)` drops "No.", so "No.4" gives 4 and a work date of 2021/06/07.
            const int no = numbers[block].mid(3).toInt();
            // The block's work date follows its number, so the whole sheet moved, not just A1.
            QCOMPARE(cellText(sheet, "I4", block), exportDateText(QDate(2021, 6, 3).addDays(no)));
        }
    }

    // A range named last to first is the same range.
    void lastBeforeFirstIsTheSameRange()
    {
        Fixture forward(6);
        Fixture backward(6);
        // Both runs cancel at the save dialog, after building, so their workbooks and proposals
        // can be compared.
        forward.answer = backward.answer = QString();
        auto a = forward.makeRun();
        auto b = backward.makeRun();
        QCOMPARE(a->run(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("表示中の現場")).outcome,
                 ExportRun::Outcome::Cancelled);
        QCOMPARE(b->run(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("表示中の現場")).outcome,
                 ExportRun::Outcome::Cancelled);
        QCOMPARE(b->workbook().count(), a->workbook().count());
        QCOMPARE(cellText(b->workbook().sheet(0), "A1"), cellText(a->workbook().sheet(0), "A1"));
        // Both runs propose the same default name, so the range was read as 3..5 both ways.
        QCOMPARE(backward.proposed, forward.proposed);
        // A reversed range gives no notice.
        QVERIFY(backward.dialogs.shown.isEmpty());
    }

    void progressSteps_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("one sheet") << 2 << 2;
        QTest::newRow("four sheets") << 1 << 4;
    }
    void progressSteps()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        Fixture f(5);
        f.makeRun()->run(QString::number(first), QString::number(last), QString());
        // The maximum is 2 * (last - first) + 10; four sheets from 1 to 4 give 16.
        QCOMPARE(f.progressMaximum, 2 * (last - first) + 10);
        const int blocks = last - first + 1;
        // The count is `kTemplateStages` + (blocks - 1) + blocks. For four sheets that is
        // `kTemplateStages` + 7, and for one sheet `kTemplateStages` + 1.
        QCOMPARE(f.positions.size(), kTemplateStages + (blocks - 1) + blocks);
        // Positions rise by one from 1 with no gaps or repeats.
        for (int i = 0; i < f.positions.size(); ++i)
            QCOMPARE(f.positions[i], i + 1);
        QCOMPARE(f.progressEnds, 1);
    }

    void defaultFileName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("workDateOfLast");
        QTest::addColumn<QString>("name");
        // The name is made from the work dates (yyyyMMdd) of the first and last sheets; sheet 2's
        // work date is 2021/06/05.
        QTest::newRow("one sheet") << "2"
                                   << "2"
                                   << ""
                                   << "/sites/作業指示書【20210605】";
        QTest::newRow("several days") << "1"
                                      << "3"
                                      << ""
                                      << "/sites/作業指示書【20210604～20210606】";
        // When the first and last sheets share a work date, only one date is shown.
        QTest::newRow("same work date") << "1"
                                        << "3"
                                        << "2021/06/04"
                                        << "/sites/作業指示書【20210604】";
        // A blank first number is read as 1, so the range is 1..2.
        QTest::newRow("blank first is 1") << ""
                                          << "2"
                                          << ""
                                          << "/sites/作業指示書【20210604～20210605】";
        // A blank last number is read as 1, and 3..1 is taken as 1..3, giving 20210604～20210606.
        QTest::newRow("blank last is 1") << "3"
                                         << " "
                                         << ""
                                         << "/sites/作業指示書【20210604～20210606】";
    }
    void defaultFileName()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, workDateOfLast);
        QFETCH(QString, name);
        Fixture f(3);
        if (!workDateOfLast.isEmpty())
            setSiteCell(f.site, 3, kWorkDateColumn, workDateOfLast);
        const ExportRun::Result result = f.makeRun()->run(first, last, QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Cancelled);
        // Exactly one dialog, offered with the filter text "xlsx|*.xlsx".
        QCOMPARE(f.proposed, QStringList{name + QStringLiteral("|xlsx|*.xlsx")});
    }

    void cancellingLeavesNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fixture f(2);
        // The default folder is the empty temporary folder, so any file left behind would show up.
        f.site.filePath = folder.path() + QLatin1Char('/');
        f.answer = QString();
        const ExportRun::Result result = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("2"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Cancelled);
        // A cancelled run reports no path.
        QVERIFY(result.path.isEmpty());
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.progressEnds, 1);
        QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    void rangeTextThatIsNotANumber()
    {
        Fixture f(2);
        // A range bound that is not a number fails the run, and both the error and the warning
        // quote it.
        const ExportRun::Result result = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("abc"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Failed);
        QVERIFY(result.error.contains(QStringLiteral("abc")));
        QVERIFY(f.proposed.isEmpty());
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.dialogs.shown.first().contains(QStringLiteral("abc")));
        QCOMPARE(f.progressEnds, 1);
    }

    void unwritableFileIsNamedInAWarning_data()
    {
        QTest::addColumn<QString>("target");
        // One target is in a folder that does not exist; the other is a name taken by a folder
        // made below.
        QTest::newRow("missing folder") << "no-such-folder/作業指示書.xlsx";
        QTest::newRow("a folder in the way") << "taken.xlsx";
    }
    void unwritableFileIsNamedInAWarning()
    {
        QFETCH(QString, target);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A folder named "taken.xlsx" is in the way of the second target.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("taken.xlsx")));
        Fixture f(1);
        f.answer = folder.filePath(target);
        const ExportRun::Result result = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("1"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Failed);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.dialogs.shown.first().startsWith(QStringLiteral("警告:")));
        // The warning names the path with the platform's separators.
        QVERIFY2(f.dialogs.shown.first().contains(QDir::toNativeSeparators(f.answer)),
                 qPrintable(f.dialogs.shown.first()));
        QCOMPARE(f.progressEnds, 1);
        // The folder holds only the folder made above: no partial or temporary file is left.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("taken.xlsx")});
        QVERIFY(QFileInfo(f.answer).isDir() || !QFileInfo::exists(f.answer));
    }

    void sealPictureInEveryBlock()
    {
        Fixture f(3);
        f.site.writable().basic.useSealImage = true;
        // Sheets 1 to 3 carry the default seal values, so only sheet 2's changed name sets its
        // picture apart.
        for (int row = 1; row <= 3; ++row) {
            for (int i = 0; i < kSealValueCount; ++i)
                setSiteCell(f.site, row, sealColumn(i), SealSettings{}.value(i));
        }
        setSiteCell(f.site, 2, sealColumn(0), QStringLiteral("佐藤"));
        auto run = f.makeRun();
        run->build(1, 3, QString());
        const Worksheet &sheet = run->workbook().sheet(0);
        QCOMPARE(int(sheet.pictures().size()), 3);
        for (int block = 0; block < 3; ++block) {
            const Picture &p = sheet.pictures()[block];
            // Each block's picture is anchored at M4 of that block, column 12 (M), and is 30
            // pixels wide.
            QCOMPARE(p.row, cellOf("M4", block).firstRow);
            QCOMPARE(p.column, 12);
            QCOMPARE(p.width, 30);
            QVERIFY(QImage::fromData(p.png, "PNG").size() == QSize(30, 30));
            // With the seal image on, the site agent's name cell M3 stays empty, while the chief
            // engineer's N3 keeps its text.
            QVERIFY(cellText(sheet, "M3", block).isEmpty());
            QCOMPARE(cellText(sheet, "N3", block), QStringLiteral("鈴木一郎"));
        }
        // sheet 2 carries its own seal name
        QCOMPARE(sheet.pictures()[0].png, sheet.pictures()[2].png);
        QVERIFY(sheet.pictures()[0].png != sheet.pictures()[1].png);
        // The export uses each record's seal values and leaves the site's own seal settings
        // unchanged.
        QCOMPARE(f.site.seal.name, SealSettings{}.name);
    }

    // A number cell holds 15 significant digits: a figure of more is
    // written as text with every digit, and the export says so; one of
    // exactly 15 stays a number.
    void figuresKeepEveryDigit_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<bool>("asText");
        // Fifteen digits stay a number; sixteen and more, with or without decimals, become text.
        QTest::newRow("15 digits") << "123456789012345" << false;
        QTest::newRow("16 digits") << "1234567890123456" << true;
        QTest::newRow("17 digits") << "12345678901234567" << true;
        QTest::newRow("17 digits with decimals") << "1234567890.1234567" << true;
    }
    void figuresKeepEveryDigit()
    {
        QFETCH(QString, actual);
        QFETCH(bool, asText);
        Site site;
        // A site holding a single sheet, whose first work line's actual count is the row's figure.
        test::fillTradeSite(site,
                            {{QStringLiteral("2021/06/04"), QStringLiteral("電気;") + actual + QLatin1Char(';')}});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("digits.xlsx"));
        FakeDialogs dialogs;
        ExportRun::Callbacks callbacks;
        // The dialog answers at once with a path in the temporary folder; no other callback is
        // set.
        callbacks.chooseFile = [&path](const QString &, const QString &) { return path; };
        ExportRun run(site, dialogs, callbacks);
        QCOMPARE(run.run(QStringLiteral("1"), QStringLiteral("1"), QString()).outcome, ExportRun::Outcome::Saved);
        const QHash<QString, QString> cells = worksheetCells(path);
        // K14 reads back as exactly the typed digits, whether it was stored as a number or as
        // text.
        QCOMPARE(cells.value(QStringLiteral("K14")), actual);
        const QString notice = QStringLiteral("情報:No.1 の 1 行目 実施人員「%1」 の数値は 15 桁を超えて").arg(actual);
        // One notice only when the figure became text.
        QCOMPARE(dialogs.shown.size(), asText ? 1 : 0);
        if (asText)
            QVERIFY2(dialogs.shown[0].startsWith(notice), qPrintable(dialogs.shown[0]));
    }

    void savedFileReadsBack()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fixture f(3);
        f.site.writable().basic.useSealImage = true;
        // The answer has no extension; `result.path` shows that ".xlsx" is added.
        f.answer = folder.filePath(QStringLiteral("作業指示書【テスト】"));
        const ExportRun::Result result = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("3"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Saved);
        QCOMPARE(result.path, f.answer + QStringLiteral(".xlsx"));
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("作業指示書【テスト】.xlsx")});

        const QString workbookXml = packageFile(result.path, QStringLiteral("xl/workbook.xml"));
        QVERIFY2(!workbookXml.isEmpty(), "the package could not be read");
        // The first sheet is named "表紙" and has sheet id 1.
        QVERIFY(workbookXml.contains(QStringLiteral("<sheet name=\"表紙\" sheetId=\"1\"")));
        QVERIFY(workbookXml.contains(QStringLiteral("<sheet name=\"Sheet3\"")));

        const QString sheetXml = packageFile(result.path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // A43:H43 and D98:H98 are the second and third blocks' copies of A1:H1 and D14:H14.
        for (const char *merge : {"A1:H1", "A2:G5", "M3:M5", "D14:H14", "L40:L41", "M41:V41", "A43:H43", "D98:H98"})
            QVERIFY2(sheetXml.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge))), merge);
        // column W only repeats the frame's right edge and stays unused
        QVERIFY(sheetXml.contains(QStringLiteral("<dimension ref=\"A1:V1000\"/>")));
        QVERIFY(!sheetXml.contains(QStringLiteral("<c r=\"W")));
        // Three blocks of 193 merges each.
        QVERIFY(sheetXml.contains(QStringLiteral("<mergeCells count=\"%1\">").arg(193 * 3)));

        // The backreference keeps only `<col>` entries that cover a single column, keyed by their
        // 1-based number.
        static const QRegularExpression column(QStringLiteral("<col min=\"(\\d+)\" max=\"\\1\" width=\"([0-9.]+)\""));
        QMap<int, double> widths;
        for (const auto &m : column.globalMatch(sheetXml))
            widths[m.captured(1).toInt()] = m.captured(2).toDouble();
        // One entry for each of the 23 columns A to W.
        QCOMPARE(widths.size(), 23);
        QVERIFY(qAbs(widths[9] - 39.71) < 0.01);  // I: 39 characters
        QVERIFY2(qAbs(widths[10] - 5.29) < 0.01, qPrintable(QString::number(widths[10])));  // J: 4.5, whole pixels
        QVERIFY(qAbs(widths[23] - 15.71) < 0.01);  // W: 15

        for (const auto &[row, height] :
             {std::pair{1, "66"}, {6, "8"}, {12, "15.75"}, {14, "19"}, {43, "66"}, {200, "21"}}) {
            const QRegularExpression pattern(
                QStringLiteral("<row r=\"%1\"[^>]* ht=\"%2\" customHeight=\"1\"").arg(row).arg(QLatin1String(height)));
            QVERIFY2(pattern.match(sheetXml).hasMatch(), qPrintable(QString::number(row)));
        }
        // Numeric cells have no `t` attribute and hold the bare value, while A1 is a shared string
        // (`t="s"`).
        QVERIFY(QRegularExpression(QStringLiteral("<c r=\"J14\" s=\"\\d+\"><v>4</v></c>")).match(sheetXml).hasMatch());
        QVERIFY(
            QRegularExpression(QStringLiteral("<c r=\"V20\" s=\"\\d+\"><v>250.5</v></c>")).match(sheetXml).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("<c r=\"A1\" s=\"\\d+\" t=\"s\">")).match(sheetXml).hasMatch());
        QVERIFY(sheetXml.contains(QStringLiteral("<printOptions horizontalCentered=\"1\"/>")));
        QVERIFY(QRegularExpression(QStringLiteral("<pageSetup paperSize=\"9\" scale=\"75\" orientation=\"landscape\""))
                    .match(sheetXml)
                    .hasMatch());
        // The sheet's page setup gives no `fitToPage` element.
        QVERIFY(!sheetXml.contains(QStringLiteral("fitToPage")));
        QVERIFY(QRegularExpression(QStringLiteral("<pageMargins left=\"0\" right=\"0\" top=\"0.0208"))
                    .match(sheetXml)
                    .hasMatch());

        const QString styles = packageFile(result.path, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains(QStringLiteral("<name val=\"ＭＳ Ｐ明朝\"/>")));
        QVERIFY(styles.contains(QStringLiteral("<color rgb=\"FFFF0000\"/>")));
        QVERIFY(styles.contains(QStringLiteral("style=\"medium\"")));
        QVERIFY(styles.contains(QStringLiteral("style=\"hair\"")));

        const QString drawing = packageFile(result.path, QStringLiteral("xl/drawings/drawing1.xml"));
        // One picture for each of the three blocks.
        QCOMPARE(drawing.count(QStringLiteral("<xdr:pic>")), 3);
        // Row 45 (0-based) is M4 of the second block.
        QVERIFY(drawing.contains(
            QStringLiteral("<xdr:from><xdr:col>12</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>45</xdr:row>")));
    }

    // libxlsxwriter counts merges in 16 bits; from 340 blocks on the count
    // it writes is mended in the saved package.
    void mergeCountAtEverySize_data()
    {
        QTest::addColumn<int>("blocks");
        // 339 × 193 = 65427 merges fit in 16 bits, while 340 × 193 = 65620 and 400 × 193 = 77200
        // do not.
        QTest::newRow("339") << 339;
        QTest::newRow("340") << 340;
        QTest::newRow("400") << 400;
    }
    void mergeCountAtEverySize()
    {
        QFETCH(int, blocks);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fixture f(blocks);
        f.answer = folder.filePath(QStringLiteral("large.xlsx"));
        auto run = f.makeRun();
        const ExportRun::Result result = run->run(QStringLiteral("1"), QString::number(blocks), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Saved);
        QVERIFY(f.dialogs.shown.isEmpty());
        // Every member of the mended package must still pass its checksum test.
        QVERIFY(packageIsSound(result.path));
        const qsizetype merges = qsizetype(run->workbook().sheet(0).merges().size());
        QCOMPARE(merges, qsizetype(193) * blocks);
        const QString sheetXml = packageFile(result.path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(!sheetXml.isEmpty(), "the package could not be read");
        // The package lists as many merges as the in-memory sheet holds.
        QCOMPARE(sheetXml.count(QStringLiteral("<mergeCell ref=")), merges);
        // A single `mergeCells` element, whose count is the full number.
        QCOMPARE(sheetXml.count(QStringLiteral("<mergeCells count=")), 1);
        QVERIFY(sheetXml.contains(QStringLiteral("<mergeCells count=\"%1\">").arg(merges)));
        // The sheet XML is complete up to its closing tag.
        QVERIFY(sheetXml.endsWith(QStringLiteral("</worksheet>")));
        // The last block's D14:H14 merge is present, so no merges were lost at the end.
        const QString lastBlockMerge =
            QStringLiteral("<mergeCell ref=\"%1\"/>").arg(cellOf("D14:H14", blocks - 1).toString());
        QVERIFY(sheetXml.contains(lastBlockMerge));
        // No temporary file is left beside the workbook.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("large.xlsx")});
    }

    // A text longer than a cell holds is cut, with a warning naming the
    // sheet and the cell, instead of failing the export.
    void overlongCellIsCut()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fixture f(2);
        // 32765 copies of one character plus three more make 32768, one over the 32767 the warning
        // names.
        const QString longText = QString(32768 - 3, QChar(0x914D)) + QStringLiteral("末尾X");
        setSiteCell(f.site, 2, notesColumn(1), longText);
        f.answer = folder.filePath(QStringLiteral("long.xlsx"));
        auto run = f.makeRun();
        const ExportRun::Result result = run->run(QStringLiteral("1"), QStringLiteral("2"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Saved);
        QCOMPARE(f.dialogs.shown.size(), 1);
        const QString warning = f.dialogs.shown.first();
        QVERIFY2(
            warning.startsWith(QStringLiteral(
                "警告:32,767 文字を超える欄は、先頭の 32,767 文字だけを書き込みました：No.2（2021/06/05）のセル ")),
            qPrintable(warning));
        const QString strings = packageFile(result.path, QStringLiteral("xl/sharedStrings.xml"));
        // Only the first 32767 characters are written, so the trailing "X" is dropped.
        QVERIFY(strings.contains(longText.left(32767) + QLatin1String("</t>")));
        QVERIFY(!strings.contains(longText));
        QVERIFY(packageIsSound(result.path));
        // The cell named is the one that held the text.
        const QString named = warning.section(QStringLiteral("のセル "), 1);
        const CellRange cell = CellRange::parse(named);
        // The in-memory sheet keeps the full text, and the named cell is the one that holds it.
        QCOMPARE(run->workbook().sheet(0).text(cell.firstRow, cell.firstColumn), longText);
    }

    // Text that looks like the format's escape of a character reads as typed.
    void escapeLikeTextReadsAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "配線_x"
                               << "配線_x";
        // "_xHHHH_" with four hex digits gets its underscore escaped as "_x005F_", so it reads
        // back as typed.
        QTest::newRow("escape") << "_x0041_"
                                << "_x005F_x0041_";
        // Lower-case hex digits count as an escape too.
        QTest::newRow("lower case") << "a_x00e9_b"
                                    << "a_x005F_x00e9_b";
        // Each occurrence is escaped on its own.
        QTest::newRow("two") << "_x0041__x0042_"
                             << "_x005F_x0041__x005F_x0042_";
        // Three digits, a non-hex digit or an upper-case X is not an escape and is left alone.
        QTest::newRow("not four digits") << "_x041_"
                                         << "_x041_";
        QTest::newRow("not hex") << "_x00G1_"
                                 << "_x00G1_";
        QTest::newRow("upper X is no escape") << "_X0041_"
                                              << "_X0041_";
    }
    void escapeLikeTextReadsAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(escapedCellText(typed), stored);
    }
    void escapeLikeTextInTheWorkbook()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fixture f(1);
        setSiteCell(f.site, 1, notesColumn(1), QStringLiteral("_x0041_"));
        f.answer = folder.filePath(QStringLiteral("escape.xlsx"));
        const ExportRun::Result result = f.makeRun()->run(QStringLiteral("1"), QStringLiteral("1"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Saved);
        const QString strings = packageFile(result.path, QStringLiteral("xl/sharedStrings.xml"));
        // The stored text in the shared strings is the escaped form; `strings.left(2000)` is shown
        // on failure.
        QVERIFY2(strings.contains(QStringLiteral("<t>_x005F_x0041_</t>")), qPrintable(strings.left(2000)));
    }

    // キャンセル while the blocks are filled or the file is written: the
    // run ends as cancelled, quietly, and leaves no file in the folder.
    void cancelLeavesNoFile_data()
    {
        QTest::addColumn<bool>("whileWriting");
        QTest::newRow("while filling") << false;
        QTest::newRow("while writing") << true;
    }
    void cancelLeavesNoFile()
    {
        QFETCH(bool, whileWriting);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Forty sheets make enough blocks and enough writing steps for both cancel points to be
        // reached.
        Fixture f(40);
        f.answer = folder.filePath(QStringLiteral("cancelled.xlsx"));
        // The callbacks are built before the run exists, so they reach it through this pointer,
        // set right after construction.
        ExportRun *running = nullptr;
        QList<int> written;
        ExportRun::Callbacks callbacks;
        callbacks.progressed = [&](int position) {
            // Cancelling at progress position 20 stops the run while blocks are still being
            // filled.
            if (!whileWriting && position == 20)
                running->cancel();
        };
        callbacks.chooseFile = [&](const QString &, const QString &) { return f.answer; };
        callbacks.writing = [&](int done, int total) {
            written << done;
            QVERIFY(done <= total);
            // Cancelling once 256 writing steps are reported stops the run in the middle of the
            // write.
            if (whileWriting && done >= 256)
                running->cancel();
        };
        ExportRun run(f.site, f.dialogs, callbacks);
        running = &run;
        const ExportRun::Result result = run.run(QStringLiteral("1"), QStringLiteral("40"), QString());
        QCOMPARE(result.outcome, ExportRun::Outcome::Cancelled);
        QVERIFY(f.dialogs.shown.isEmpty());
        // A run cancelled while filling never reaches the writing callback.
        QCOMPARE(written.isEmpty(), !whileWriting);
        // Neither the workbook nor any temporary file is left in the folder.
        QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // The writing reports its steps in order up to the total.
    void writingReportsProgress()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fixture f(30);
        f.answer = folder.filePath(QStringLiteral("progress.xlsx"));
        QList<int> written;
        int total = 0;
        ExportRun::Callbacks callbacks;
        callbacks.chooseFile = [&](const QString &, const QString &) { return f.answer; };
        callbacks.writing = [&](int done, int all) {
            written << done;
            total = all;
        };
        ExportRun run(f.site, f.dialogs, callbacks);
        QCOMPARE(run.run(QStringLiteral("1"), QStringLiteral("30"), QString()).outcome, ExportRun::Outcome::Saved);
        // Thirty sheets give at least four writing reports.
        QVERIFY(written.size() >= 4);
        QVERIFY(std::is_sorted(written.begin(), written.end()));
        // The reports never go backwards, and the last one reaches the total.
        QCOMPARE(written.last(), total);
    }
};

NIPPO_TEST(ExportTests)
#include "test_export.moc"
