/*
 * These tests check how one record of a site is drawn onto a recording canvas: where each text,
 * rule, seal circle and seal image lands on the printed form. fixtureSite fills list row 1 with
 * values of many lengths. draw runs drawPrintedSheet into a RecordingCanvas and returns the
 * recorded calls in drawing order, and textsOf, allTexts, countOf and sealTexts filter those calls
 * by kind, text or boldness. Most tests compare the calls with hand-worked page coordinates for a
 * kWidth × kHeight page, or check that fitted texts stay clear of every ruled line. Others test
 * number formatting, code-page byte counts and how seal settings are stored with a sheet by a
 * print-run command. Each test builds its own site, so no state passes from one test to the next.
 */
#include "common/text.h"
#include "output/pagecanvas.h"
#include "output/printedsheet.h"
#include "output/printrun.h"
#include "rules/sealmaker.h"
#include "document/dates.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/overlongsheet.h"
#include "support/pagechecks.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QTest>

#include <memory>

using namespace nippo;
using namespace nippo::test;
using nippo::test::fullWidth;

namespace {

// The printable area of the PDF pages: px6 = 361.5, j = 234, j2 = 117.
constexpr int kWidth = 6817;
// The coordinates asserted below hold only for this page size. For example, work lines at 1400 +
// (k − 1)·234 follow from the 234 pitch, and workPitchIsRoundedOnce passes a height of 4808 to get
// a pitch that is not a whole number.
constexpr int kHeight = 4800;

// Every field text and caption is expected in this face, and none of them bold. Seal characters
// are drawn in a different face, which directSeal checks separately.
const QString kFace = QStringLiteral("ＭＳ Ｐ明朝");

// A sheet with a value in nearly every field, in list row 1.
std::unique_ptr<Site> fixtureSite()
{
    // Each test that calls this gets its own fresh site, owned by the returned pointer, so edits
    // in one test never reach another.
    auto site = std::make_unique<Site>();
    // The list edits go through SiteRows, which lives only until this function returns.
    // largeFiguresStayInTheirColumns likewise closes its own SiteRows in a block before drawing.
    SiteRows listRows(*site);
    RecordList &list = *listRows;
    // Every value goes into list row 1, the row draw() prints by default. Columns come from the
    // layout helpers, such as workRowColumn and totalsColumn, rather than from raw indexes.
    auto set = [&](int column, const QString &text) { list.setCell(1, column, text); };
    set(kNoColumn, QStringLiteral("7"));
    set(kInstructionDateColumn, QStringLiteral("2021/06/04"));
    set(kWorkDateColumn, QStringLiteral("2019/05/01"));
    set(kWeatherColumn, QStringLiteral("晴れ"));
    set(kFocusLine1Column, QStringLiteral("足元注意"));
    set(kFocusLine2Column, QStringLiteral("整理整頓"));
    set(kSiteNameColumn, QStringLiteral("〇〇ビル新築工事"));
    set(kSiteAgentColumn, QStringLiteral("山田太郎"));
    set(kChiefEngineerColumn, QStringLiteral("佐藤"));
    set(siteStaffColumn(1), QStringLiteral("鈴木一"));
    set(siteStaffColumn(2), QStringLiteral("高橋"));
    set(siteStaffColumn(3), QStringLiteral("田中"));
    set(siteStaffColumn(4), QStringLiteral("伊藤"));

    // The texts for one work-table line, one per field of work row k.
    struct Line {
        const char *trade, *responsible, *sign, *planned, *actual, *overtime, *inspection;
    };
    const Line lines[] = {
        {"電気", "佐", "〇", "1234", "2.5", "0.5", "良"},
        {"山田電気工", "佐藤", "確認", "0.4", "12", "0", "良好"},
        {"山田電気工業", "佐藤一郎", "山田様", "-1.5", "", " ", "要確認"},
        {"山田電気工業所", "", "", "", "", "", ""},
    };
    // k runs from 1 to 4 because the work rows are numbered from 1, while lines is indexed from 0,
    // hence k − 1.
    for (int k = 1; k <= 4; ++k) {
        const Line &l = lines[k - 1];
        set(workRowColumn(k, WorkField::Trade), QString::fromUtf8(l.trade));
        set(workRowColumn(k, WorkField::Responsible), QString::fromUtf8(l.responsible));
        set(workRowColumn(k, WorkField::Confirmation), QString::fromUtf8(l.sign));
        set(workRowColumn(k, WorkField::Planned), QString::fromUtf8(l.planned));
        set(workRowColumn(k, WorkField::Actual), QString::fromUtf8(l.actual));
        set(overtimeColumn(k), QString::fromUtf8(l.overtime));
        set(workRowColumn(k, WorkField::Inspection), QString::fromUtf8(l.inspection));
    }
    set(workRowColumn(1, WorkField::Content1), fullWidth(21));  // 42 bytes
    set(workRowColumn(1, WorkField::Content2), fullWidth(21) + QStringLiteral("a"));  // 43
    set(workRowColumn(1, WorkField::Safety1), fullWidth(23) + QStringLiteral("a"));  // 47
    set(workRowColumn(1, WorkField::Safety2), fullWidth(23));  // 46
    set(workRowColumn(2, WorkField::Content1), QStringLiteral("1階 幹線ケーブル敷設"));

    set(totalsColumn(0, 0), QStringLiteral("電気"));
    set(totalsColumn(1, 0), QStringLiteral("3"));
    set(totalsColumn(2, 0), QStringLiteral("1"));
    set(totalsColumn(3, 0), QStringLiteral("15"));
    set(totalsColumn(0, 1), QStringLiteral("山田電気工業所"));
    set(totalsColumn(3, 1), QStringLiteral("5"));
    set(totalsColumn(0, 2), QStringLiteral("山田電気工業所東"));
    set(totalsColumn(0, 3), QStringLiteral("山田電気工"));
    set(totalsColumn(0, 4), QStringLiteral("山田電気工業"));
    set(totalsColumn(4, 0), QStringLiteral("鳶"));
    set(totalsColumn(7, 0), QStringLiteral("7"));
    set(totalsColumn(4, 1), QStringLiteral("鈴木設備工業"));
    set(totalsColumn(4, 2), QStringLiteral("鈴木設備工業所"));
    set(totalsColumn(4, 8), QStringLiteral("合 計"));
    set(totalsColumn(5, 8), QStringLiteral("10"));
    set(totalsColumn(6, 8), QStringLiteral("2"));
    set(totalsColumn(7, 8), QStringLiteral("123"));

    set(patrolColumn(1), QStringLiteral("巡回異常なし"));
    set(notesColumn(1), QStringLiteral("資材搬入あり"));
    set(notesColumn(15), QStringLiteral("以上"));
    // The totals values above pair with rows in drawsFieldsInPlace_data and
    // figuresEndOnTheirAnchor_data. For example, totalsColumn(0, 2) holds an 8-character trade
    // that is expected shortened to 山田電気工業…, and totalsColumn(4, 8) holds the 合 計 line at 1120 +
    // 8·117 = 2056.
    return site;
}

// Draws one record row onto a fresh canvas of the given size and returns every recorded call in
// order. The page size is a parameter so that workPitchIsRoundedOnce can try another height.
QList<DrawCall> draw(Site &site, int row = 1, int width = kWidth, int height = kHeight)
{
    RecordingCanvas canvas(width, height);
    drawPrintedSheet(canvas, site, row);
    return canvas.calls;
}

// Matches the whole text exactly. A shortened text ending in 「…」 does not match its full value, so
// a test using this helper fails if the text was shortened.
QList<DrawCall> textsOf(const QList<DrawCall> &calls, const QString &text)
{
    QList<DrawCall> found;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Text && call.text == text)
            found.append(call);
    }
    return found;
}

// Keeps duplicates and drawing order, so emptyRecordDrawsOnlyTheForm can compare the sorted list
// with the expected captions entry by entry.
QStringList allTexts(const QList<DrawCall> &calls)
{
    QStringList texts;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Text)
            texts << call.text;
    }
    return texts;
}

// Used to count frame rectangles, rules, seal ellipses and seal images.
int countOf(const QList<DrawCall> &calls, DrawCall::Kind kind)
{
    return int(std::count_if(calls.begin(), calls.end(), [kind](const DrawCall &c) { return c.kind == kind; }));
}

// The captions the form draws whatever the record holds. Entries such as 職種(社名), 本日 and 人員 repeat
// once for each block that draws them, because emptyRecordDrawsOnlyTheForm compares sorted lists
// with duplicates. The list is built once, on first call.
const QStringList &fixedCaptions()
{
    static const QStringList captions = {
        "指示日:",
        "作業日:",
        "天　候",
        "現場代理人",
        "主任技術者",
        "現　場　担　当　者",
        "安全衛生監理",
        "重　点　対　策",
        "現場名  :  ",
        "稼　　動　　人　　員",
        "職種(社名)",
        "本日",
        "内残業分",
        "累計",
        "職種(社名)",
        "本日",
        "内残業分",
        "累計",
        "職種(社名)",
        "作　業",
        "責任者",
        "確　認",
        "(サイン)",
        "作　　　業　　　内　　　容",
        "安全衛生指示事項",
        "予定",
        "人員",
        "実施",
        "人員",
        "内残",
        "業分",
        "点検",
        "(朱書)",
        "安全衛生責任者の",
        "巡 　 査  　記  　録",
        "記事（　   　         　　    　　　　　　）及び安全指示書貼付欄",
        "作業所外部パトロール",
        "作業事項補足等",
    };
    return captions;
}

// Seal settings whose circle fits the site agent's box.
void useDirectSeal(Site &site, const QString &name, const QString &size = QStringLiteral("16"))
{
    // Turns on the seal as drawn characters and a circle, since printSealAsImage is false. It also
    // hides the agent's name so the seal takes the agent's box. The values stay strings, as the
    // settings hold them. With the default size "16", directSeal_data works out r = 40.
    site.writable().basic.useSealImage = true;
    site.writable().printOptions.hideSiteAgent = true;
    site.printSealAsImage = false;
    site.writable().seal.name = name;
    site.writable().seal.size = size;
    site.writable().seal.spacing = QStringLiteral("22");
    site.writable().seal.circleSize = QStringLiteral("25");
    site.writable().seal.circleWidth = QStringLiteral("2");
}

// Seal characters are the only bold texts these tests expect. drawsFieldsInPlace checks that field
// texts are not bold, so boldness alone picks out the seal.
QList<DrawCall> sealTexts(const QList<DrawCall> &calls)
{
    QList<DrawCall> found;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Text && call.bold)
            found.append(call);
    }
    return found;
}


// The field texts whose boxes cross a ruled line or leave the page, as
// "text @ box". The fixed captions stand where the layout puts them (the
// right block's "内残業分" starts on its line).
QStringList textsOutOfTheirBoxes(const RecordingCanvas &canvas)
{
    // crosses() tests a text's box, taken from canvas.textBox, against each ruled line returned by
    // ruledLines.
    const QList<DrawCall> lines = ruledLines(canvas.calls);
    // A field text is wrong if its box touches any rule or if it does not lie wholly on the page.
    const QRect page(0, 0, canvas.width(), canvas.height());
    QStringList wrong;
    for (const DrawCall &text : canvas.texts()) {
        if (fixedCaptions().contains(text.text))
            continue;
        const QRect box = canvas.textBox(text);
        const bool crossing =
            std::any_of(lines.begin(), lines.end(), [&](const DrawCall &l) { return crosses(l, box); });
        // Each offender is listed with its box's corner and size. Callers join the list into one
        // failure message, so every wrong text shows at once.
        if (crossing || !page.contains(box))
            wrong << QStringLiteral("%1 @ %2,%3 %4×%5")
                         .arg(text.text)
                         .arg(box.x())
                         .arg(box.y())
                         .arg(box.width())
                         .arg(box.height());
    }
    return wrong;
}

// The agent's box between the line centres.
const QRect kAgentBox(QPoint(4628, 500), QPoint(4989, 779));

}  // namespace

// The Qt Test slots. A slot with a _data twin runs once per row of that table and reads the row's
// columns by name with QFETCH.
class TestPrintedSheet : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a text and the anchor x, anchor y, point size and colour it must be drawn
    // with on the fixture sheet.
    void drawsFieldsInPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("color");

        // Colours are compared as QColor::name() strings, which take the lower-case #rrggbb form.
        const QString navy = QStringLiteral("#000080");
        const QString black = QStringLiteral("#000000");
        const QString red = QStringLiteral("#ff0000");
        // Header; px6 = 361.5 makes halves that go to the even neighbour.
        QTest::newRow("No.") << "No.7" << 40 << 300 << 10 << navy;
        // The expected x is written as 6797 − 640 − 100 = 6057, where 6797 is the frame's right
        // edge in ruling_data. The company is not set by the fixture, so this checks the site's
        // default.
        QTest::newRow("company, 16 bytes") << "〇〇電気株式会社" << 6797 - 640 - 100 << 300 << 10 << navy;
        QTest::newRow("title") << "作 業 指 示 書  （安全衛生日誌）" << 160 << 530 << 15 << navy;
        QTest::newRow("指示日") << "指示日:" << 2070 << 459 << 9 << black;
        QTest::newRow("作業日") << "作業日:" << 2070 << 648 << 9 << black;
        QTest::newRow("天候") << "天　候" << 4320 << 416 << 8 << black;
        QTest::newRow("weather") << "晴れ" << 4354 << 600 << 8 << black;
        QTest::newRow("現場代理人 caption, 4642.5") << "現場代理人" << 4642 << 416 << 8 << black;
        QTest::newRow("主任技術者 caption") << "主任技術者" << 5004 << 416 << 8 << black;
        QTest::newRow("現場担当者 caption") << "現　場　担　当　者" << 5821 << 416 << 8 << black;
        QTest::newRow("focus caption") << "安全衛生監理" << 278 << 845 << 8 << black;
        QTest::newRow("focus line 1") << "足元注意" << 970 << 845 << 9 << black;
        QTest::newRow("focus line 2") << "整理整頓" << 970 << 952 << 9 << black;
        QTest::newRow("site name") << "現場名  :  〇〇ビル新築工事" << 2410 << 900 << 9 << black;
        // The date 2021/06/04 prints as 令和 3 年 with its weekday, padded with spaces and ending in
        // one. The date 2019/05/01 prints 元 for the era's first year.
        QTest::newRow("instruction date") << "令和 3 年  6 月  4 日      (  金曜日  ) " << 2530 << 459 << 8 << black;
        QTest::newRow("work date, first year")
            << "令和 元 年  5 月  1 日      (  水曜日  ) " << 2530 << 648 << 8 << black;
        QTest::newRow("site agent") << "山田太郎" << 4670 << 600 << 8 << black;
        QTest::newRow("chief engineer, 5091.5") << "佐藤" << 5092 << 600 << 8 << black;
        QTest::newRow("staff 1") << "鈴木一" << 5423 << 600 << 8 << black;
        QTest::newRow("staff 2, 5814.5") << "高橋" << 5814 << 600 << 8 << black;
        QTest::newRow("staff 3") << "田中" << 6176 << 600 << 8 << black;
        QTest::newRow("staff 4, 6537.5") << "伊藤" << 6538 << 600 << 8 << black;
        QTest::newRow("caption 巡査記録") << "巡 　 査  　記  　録" << 4783 << 2356 << 8 << black;
        QTest::newRow("caption 記事") << "記事（　   　         　　    　　　　　　）及び安全指示書貼付欄" << 4780
                                      << 2668 << 8 << black;
        QTest::newRow("caption (朱書)") << "(朱書)" << 4433 << 1210 << 8 << black;

        // Work lines at 1400 + (k - 1) · 234.
        QTest::newRow("trade, 2 chars") << "電気" << 90 << 1400 << 8 << black;
        QTest::newRow("trade, 5 chars") << "山田電気工" << 54 << 1634 << 8 << black;
        QTest::newRow("trade, 6 chars") << "山田電気工業" << 48 << 1868 << 7 << black;
        QTest::newRow("trade, 7 chars") << "山田電気工業所" << 25 << 2102 << 6 << black;
        QTest::newRow("responsible, 1") << "佐" << 518 << 1400 << 8 << black;
        // Four names run over the line at 680: drawn smaller from the box's inner edge.
        QTest::newRow("responsible, 4, fitted") << "佐藤一郎" << 433 << 1871 << 8 << black;
        // Confirmation texts stay centred: each added character moves x left by 33, giving 770,
        // 737 and 704.
        QTest::newRow("sign, 1") << "〇" << 770 << 1400 << 8 << black;
        QTest::newRow("sign, 2") << "確認" << 737 << 1634 << 8 << black;
        QTest::newRow("sign, 3") << "山田様" << 704 << 1868 << 8 << black;
        // Row 1 has two content and two safety lines, at 1360 and 1440 around the work line's
        // 1400. Content of 42 bytes stays at 8 pt and 43 bytes drops to 7 pt. Safety text of 46
        // bytes is drawn at 7 pt and 47 bytes at 6 pt.
        QTest::newRow("content, 42 bytes") << fullWidth(21) << 970 << 1360 << 8 << black;
        QTest::newRow("content, 43 bytes") << fullWidth(21) + "a" << 970 << 1440 << 7 << black;
        QTest::newRow("safety, 47 bytes") << fullWidth(23) + "a" << 2410 << 1360 << 6 << black;
        QTest::newRow("safety, 46 bytes") << fullWidth(23) << 2410 << 1440 << 7 << black;
        QTest::newRow("content line 2, short") << "1階 幹線ケーブル敷設" << 970 << 1594 << 8 << black;
        // Inspection results are the only red field texts. Three characters drop to 7 pt.
        QTest::newRow("inspection, 1") << "良" << 4486 << 1400 << 8 << red;
        QTest::newRow("inspection, 2") << "良好" << 4459 << 1634 << 8 << red;
        QTest::newRow("inspection, 3") << "要確認" << 4436 << 1868 << 7 << red;

        // Crew totals rows at 1120 + r · 117.
        QTest::newRow("totals trade, 2") << "電気" << 4769 << 1120 << 6 << black;
        QTest::newRow("totals trade, 5") << "山田電気工" << 4845 - 165 << 1120 + 3 * 117 << 6 << black;
        QTest::newRow("totals trade, 6") << "山田電気工業" << 4853 - 198 << 1120 + 4 * 117 << 6 << black;
        QTest::newRow("totals trade, 7: one lower") << "山田電気工業所" << 4629 << 1238 << 6 << black;
        // Too wide at 6 pt: from the inner left edge, shortened to end in 「…」.
        QTest::newRow("totals trade, 8: shortened, three lower") << "山田電気工業…" << 4631 << 1357 << 6 << black;
        // The right block's trades come from totals columns 4 onward and are drawn at 8 pt while
        // they fit.
        QTest::newRow("right trade, 1") << "鳶" << 5847 << 1120 << 8 << black;
        // 5707 lies on the line at 5712: the text starts at the line's inner edge.
        QTest::newRow("right trade, 6, moved inside") << "鈴木設備工業" << 5715 << 1237 << 7 << black;
        // 合 計 is the text of totals row 8, at 1120 + 8·117 = 2056.
        QTest::newRow("total line") << "合 計" << 5781 << 2056 << 8 << black;
        // The figures are placed by their measured width (figuresEndOnTheirAnchor).
        QTest::newRow("patrol 1") << "巡回異常なし" << 5500 << 2173 << 8 << black;
        QTest::newRow("notes 1") << "資材搬入あり" << 4680 << 2865 << 8 << black;
        QTest::newRow("notes 15") << "以上" << 4680 << 4503 << 8 << black;
    }

    void drawsFieldsInPlace()
    {
        QFETCH(QString, text);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, size);
        QFETCH(QString, color);

        // Each data row draws a fresh fixture, so no earlier row's edits can move a text.
        auto site = fixtureSite();
        // textsOf matches exact text, so a text that was fitted into something else is not found
        // and the QVERIFY fails.
        QList<DrawCall> found = textsOf(draw(*site), text);
        QVERIFY(!found.isEmpty());
        // Some texts stand in more than one place; take the one nearest.
        std::sort(found.begin(), found.end(), [&](const DrawCall &a, const DrawCall &b) {
            return qAbs(a.x - x) + qAbs(a.y - y) < qAbs(b.x - x) + qAbs(b.y - y);
        });
        // Only the nearest call is checked: its place, size, colour, face, and that it is not
        // bold.
        QCOMPARE(found[0].x, x);
        QCOMPARE(found[0].y, y);
        QCOMPARE(found[0].size, size);
        QCOMPARE(found[0].color.name(), color);
        QCOMPARE(found[0].face, kFace);
        QVERIFY(!found[0].bold);
    }

    void overlongTextsStayInTheirBoxes()
    {
        auto site = std::make_unique<Site>();
        // fillOverlongSheet fills row 1 with values too long for their boxes, and that row is
        // drawn below.
        test::fillOverlongSheet(*site, 1);
        RecordingCanvas canvas(kWidth, kHeight);
        // The SheetFitting result counts the texts that had to be shortened. It is checked against
        // zero after the loop.
        const SheetFitting fitting = drawPrintedSheet(canvas, *site, 1);
        const QStringList wrong = textsOutOfTheirBoxes(canvas);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
        int fitted = 0;
        for (const DrawCall &text : canvas.texts()) {
            // scale multiplies the nominal size. No fitted text may go below 0.6 of it.
            QVERIFY(text.scale >= 0.6);
            // Never below 6 pt: a text of more is drawn at 6 pt at least, one of 6 pt or less at its size.
            QVERIFY2(text.scale == 1.0 || text.size * text.scale >= 6.0 - 1e-9,
                     qPrintable(QStringLiteral("%1 at %2 pt").arg(text.text).arg(text.size * text.scale)));
            // Fitting works by scaling and shortening, never by a clip rectangle, so every clip
            // stays null.
            QVERIFY2(text.clip.isNull(), qPrintable(text.text));
            // A text counts as fitted if it was scaled down or ends in U+2026, the ellipsis.
            if (text.scale < 1.0 || text.text.endsWith(QChar(0x2026)))
                ++fitted;
        }
        // Every work-line field was too long and was fitted into its box,
        // smaller where it may be, shortened to end in 「…」 where even that
        // was too wide; the totals' figures shrink by font size, which the
        // box check above covers.
        QVERIFY2(fitted > 14 * 8, qPrintable(QString::number(fitted)));
        QVERIFY(fitting.shortened > 0);
        // None is left off: a shortened text is a start of the whole.
        for (const QString &text :
             {QStringLiteral("山田太郎左衛門"), QStringLiteral("晴れのち曇り時々雨"), fullWidth(60)}) {
            // Each long value must appear either whole or as a start of it followed by 「…」.
            // chopped(1) drops the ellipsis before the prefix check.
            const QList<DrawCall> texts = canvas.texts();
            QVERIFY2(std::any_of(texts.begin(), texts.end(),
                                 [&](const DrawCall &call) {
                                     return call.text == text
                                         || (call.text.endsWith(QChar(0x2026))
                                             && text.startsWith(call.text.chopped(1)));
                                 }),
                     qPrintable(text));
        }
    }

    void shortTextsAreDrawnAsTheyWere()
    {
        // The fixture's texts fit their boxes, except three that touch a line.
        auto site = fixtureSite();
        RecordingCanvas canvas(kWidth, kHeight);
        drawPrintedSheet(canvas, *site, 1);
        // The number 1,234 is row 1's planned figure, which is drawn smaller (see
        // figuresEndOnTheirAnchor). The two names are fitted at their boxes' inner edges.
        const QStringList touching = {QStringLiteral("佐藤一郎"), QStringLiteral("1,234"),
                                      QStringLiteral("鈴木設備工業")};
        for (const DrawCall &text : canvas.texts()) {
            if (touching.contains(text.text))
                continue;
            // Every other text of the fixture is drawn at full size and without a clip.
            QVERIFY2(text.clip.isNull() && text.scale == 1.0, qPrintable(text.text));
        }
        const QStringList wrong = textsOutOfTheirBoxes(canvas);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
        // Without the fitting, the two names would cross their lines (figures
        // such as 1,234 are placed by their measured width instead).
        for (const QString &text : {touching[0], touching[2]}) {
            // Each name's call is rebuilt without its fitting and at the x it would otherwise have
            // had: 452 for 佐藤一郎 and 5707 for 鈴木設備工業. That box must then cross a rule, which shows
            // the fitting was needed.
            DrawCall unfitted = textsOf(canvas.calls, text).first();
            unfitted.clip = QRect();
            unfitted.scale = 1.0;
            unfitted.x = text == touching[0] ? 452 : 5707;
            const QList<DrawCall> lines = ruledLines(canvas.calls);
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const DrawCall &l) { return crosses(l, canvas.textBox(unfitted)); }),
                     qPrintable(text));
        }
    }

    void leavesOffWhatRoundsToNothing()
    {
        auto site = fixtureSite();
        const QStringList texts = allTexts(draw(*site));
        // The fixture's "0" and " " overtime values must print nothing at all, not 0 or -0.
        QVERIFY(!texts.contains(QStringLiteral("0")));
        QVERIFY(!texts.contains(QStringLiteral("-0")));
        QVERIFY(!texts.contains(QStringLiteral("-0")));
    }

    // A right-block trade of seven or more characters, such as the line of
    // the other trades, is drawn smaller inside its column.
    void longRightBlockTradeFitsItsColumn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("seven characters") << QStringLiteral("鈴木設備工業所");
        QTest::newRow("others line") << QStringLiteral("その他 14 職種");
        QTest::newRow("others line, three digits") << QStringLiteral("その他 123 職種");
    }
    void longRightBlockTradeFitsItsColumn()
    {
        QFETCH(QString, name);
        auto site = fixtureSite();
        // The name goes into totals row 7 of the right block, at y 1120 + 7·117 = 1939.
        setSiteCell(*site, 1, totalsColumn(4, 7), name);
        // The name whole, or a start of it ending in 「…」 where 6 pt is too wide.
        QList<DrawCall> found = draw(*site);
        // Only texts at or below row 7 that are the name, or a start of it ending in 「…」, are
        // kept. Exactly one must remain.
        found.removeIf([&name](const DrawCall &call) {
            return call.kind != DrawCall::Text || call.y < 1120 + 7 * 117
                || !(call.text == name || (call.text.endsWith(QChar(0x2026)) && name.startsWith(call.text.chopped(1))));
        });
        QCOMPARE(found.size(), 1);
        // (6817 − 20 − 4628) / 6 = 361.5, a sixth of the right block's width. The column runs from
        // 4628 + 3·361.5 = 5712.5 to 6074.
        const double px6 = (kWidth - 20 - 4628) / 6.0;
        // Between the centres of the column's rules, as every fitted text.
        const double columnLeft = 4628 + 3 * px6;
        const double columnRight = 4628 + 4 * px6;
        // The width is measured at the size and scale actually drawn, so the right end matches
        // what was printed.
        CanvasFont font{kFace, found[0].size, Qt::black, false, found[0].scale};
        QVERIFY(found[0].size * found[0].scale >= 6);
        QVERIFY2(found[0].x >= columnLeft, qPrintable(QString::number(found[0].x)));
        QVERIFY2(found[0].x + textWidthAt(found[0].text, font, 600) <= columnRight,
                 qPrintable(QString::number(found[0].x + textWidthAt(found[0].text, font, 600))));
    }

    // The printed form is the screen's "#,##0.##"; what shows as 0 is left off.
    void numberRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.5") << "0.5"
                             << "0.5";
        QTest::newRow("0.4") << "0.4"
                             << "0.4";
        QTest::newRow("1234") << "1234"
                              << "1,234";
        QTest::newRow("2.5") << "2.5"
                             << "2.5";
        QTest::newRow("1.5") << "1.5"
                             << "1.5";
        // A value of exactly 0 prints as an empty string rather than "0".
        QTest::newRow("0") << "0"
                           << "";
        // 0.004 shows to two decimals as 0, so it is left off too.
        QTest::newRow("rounds to 0") << "0.004"
                                     << "";
        // 2.675 rounds up at the second decimal to 2.68. Because the value is parsed from text as
        // a Decimal, the rounding applies to the digits as typed.
        QTest::newRow("2.675") << "2.675"
                               << "2.68";
        // Only the decimals the value needs are shown: 999.5 keeps one decimal and gets no
        // trailing zero.
        QTest::newRow("999.5") << "999.5"
                               << "999.5";
        QTest::newRow("1234567") << "1234567"
                                 << "1,234,567";
        QTest::newRow("-2.5") << "-2.5"
                              << "-2.5";
        QTest::newRow("999,999.5") << "999999.5"
                                   << "999,999.5";
    }

    void numberRule()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        // The value is parsed with Decimal::fromText, so each case enters exactly as written.
        QCOMPARE(printedNumberText(Decimal::fromText(value)), text);
    }

    // Figures end on their anchor by their width in the printing font.
    void figuresEndOnTheirAnchor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("right");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("size");
        // Just inside the right rules of the three columns (12 px).
        const double planned = 3986 - 12;
        const double actual = 4200 - 12;
        const double overtime = 4414 - 12;
        // Wider than its column at size 10: drawn smaller until it fits.
        QTest::newRow("planned 1234, smaller") << "1,234" << planned << 1400 << 8;
        QTest::newRow("actual 2.5") << "2.5" << actual << 1400 << 10;
        QTest::newRow("overtime 0.5") << "0.5" << overtime << 1400 << 10;
        QTest::newRow("planned 0.4") << "0.4" << planned << 1634 << 10;
        QTest::newRow("actual 12") << "12" << actual << 1634 << 10;
        QTest::newRow("planned -1.5") << "-1.5" << planned << 1868 << 10;
        // Totals figures are drawn at 8 pt. They end at 5175, 5475 and 5689 in the left block and
        // at 6255, 6555 and 6769 in the right block's total line.
        QTest::newRow("totals today") << "3" << 5175.0 << 1120 << 8;
        QTest::newRow("totals overtime") << "1" << 5475.0 << 1120 << 8;
        QTest::newRow("totals cumulative, 2") << "15" << 5689.0 << 1120 << 8;
        QTest::newRow("totals cumulative, 1") << "5" << 5689.0 << 1237 << 8;
        QTest::newRow("right cumulative") << "7" << 6769.0 << 1120 << 8;
        QTest::newRow("total today") << "10" << 6255.0 << 2056 << 8;
        QTest::newRow("total overtime") << "2" << 6555.0 << 2056 << 8;
        QTest::newRow("total cumulative") << "123" << 6769.0 << 2056 << 8;
    }
    void figuresEndOnTheirAnchor()
    {
        QFETCH(QString, text);
        QFETCH(double, right);
        QFETCH(int, y);
        QFETCH(int, size);
        auto site = fixtureSite();
        QList<DrawCall> found = textsOf(draw(*site), text);
        std::sort(found.begin(), found.end(), [&](const DrawCall &a, const DrawCall &b) {
            return qAbs(a.x - right) + qAbs(a.y - y) < qAbs(b.x - right) + qAbs(b.y - y);
        });
        QVERIFY(!found.isEmpty());
        // A figure drawn smaller moves down by half the height it gave up.
        const bool smaller = QByteArray(QTest::currentDataTag()).contains("smaller");
        // Unless the tag says "smaller", the figure's y must equal the row's y exactly.
        QVERIFY2(found[0].y >= y && found[0].y <= y + (smaller ? 20 : 0), qPrintable(QString::number(found[0].y)));
        QCOMPARE(found[0].size, size);
        // The width is measured at the expected size, and x plus that width must land within 1 of
        // the anchor. For example, "2.5" at 10 pt must end at 4188.
        const double width = textWidthAt(text, CanvasFont{kFace, size}, 600);
        QVERIFY(width > 0);
        QVERIFY2(qAbs(found[0].x + width - right) <= 1,
                 qPrintable(QStringLiteral("right edge %1, anchor %2").arg(found[0].x + width).arg(right)));
    }

    // The longest era dates of the next fifty years end before the weather box.
    void eraDatesStayInTheirBox()
    {
        auto site = fixtureSite();
        QDate longest;
        double widest = 0;
        // Every day from today to fifty years on is scanned, keeping the date whose era text is
        // widest at 8 pt. The date chosen therefore depends on the day the test runs.
        const QDate today = QDate::currentDate();
        for (QDate d = today; d <= today.addYears(50); d = d.addDays(1)) {
            const double width = textWidthAt(eraDateText(d), CanvasFont{kFace, 8}, 600);
            if (width > widest) {
                widest = width;
                longest = d;
            }
        }
        setSiteCell(*site, 1, kInstructionDateColumn, dateText(longest));
        setSiteCell(*site, 1, kWorkDateColumn, dateText(QDate(2028, 12, 28)));
        int dates = 0;
        for (const DrawCall &call : draw(*site)) {
            // Only the two date fields start with 令和. No caption does.
            if (call.kind != DrawCall::Text || !call.text.startsWith(QStringLiteral("令和")))
                continue;
            ++dates;
            // widthScale is passed through because a date may be drawn narrower. Its right end
            // must stay more than 3 clear of 4200, where the rule between the date rows ends in
            // ruling_data.
            const double right = call.x
                + textWidthAt(call.text, CanvasFont{kFace, call.size, Qt::black, false, 1.0, call.widthScale}, 600);
            QVERIFY2(right < 4200 - 3, qPrintable(call.text));
        }
        // Exactly two dates must be drawn.
        QCOMPARE(dates, 2);
    }

    // Large figures stay between the rules of their column, whole (with or
    // without their commas) or as 「###」, at 6 pt or more.
    void largeFiguresStayInTheirColumns_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("1,234") << QStringLiteral("1234");
        QTest::newRow("99,999.5") << QStringLiteral("99999.5");
        QTest::newRow("999,999.5") << QStringLiteral("999999.5");
    }
    void largeFiguresStayInTheirColumns()
    {
        QFETCH(QString, value);
        auto site = fixtureSite();
        {
            // The block closes this SiteRows before draw() runs.
            SiteRows list(*site);
            // Every planned, actual and overtime cell of each work row gets the value. So does
            // each figure column of the totals: columns 1–3 and 5–7, since columns 0 and 4 hold
            // trades.
            for (int k = 1; k <= kWorkRowCount; ++k) {
                for (int column :
                     {workRowColumn(k, WorkField::Planned), workRowColumn(k, WorkField::Actual), overtimeColumn(k)})
                    list->setCell(1, column, value);
            }
            for (int c : {1, 2, 3, 5, 6, 7}) {
                for (int r = 0; r < kTotalsLines; ++r)
                    list->setCell(1, totalsColumn(c, r), value);
            }
        }
        // A figure may print with its commas, without them, or as ###. All three forms are
        // counted.
        const QString shown = Decimal::fromText(value).groupedText();
        const QList<DrawCall> calls = draw(*site);
        const QList<DrawCall> found = textsOf(calls, shown) + textsOf(calls, QString(shown).remove(QLatin1Char(',')))
            + textsOf(calls, QStringLiteral("###"));
        // Every filled cell must produce one call: three per work row and six per totals line.
        QCOMPARE(found.size(), 3 * kWorkRowCount + 6 * kTotalsLines);

        // The vertical rules of the work table and the totals table, with
        // half of their pen (6) on each side.
        QList<double> rules = {3772, 3986, 4200, 4414};
        const double px6 = 361.5;
        // The totals rules lie at 4628 + m·px6. For example, m = 1.6 gives 5206.4, which
        // ruling_data expects at 5206.
        for (double m : {1.0, 1.6, 2.4, 3.0, 4.0, 4.6, 5.4})
            rules << 4628 + m * px6;
        rules << kWidth - 20;
        for (const DrawCall &call : found) {
            const double left = call.x;
            const double right = call.x
                + textWidthAt(call.text, CanvasFont{kFace, call.size, Qt::black, false, 1.0, call.widthScale}, 600);
            for (double rule : rules) {
                // A figure counts as crossing when its span comes within 3 of a rule, half of the
                // 6 pen.
                const bool crosses = left < rule + 3 && right > rule - 3;
                QVERIFY2(!crosses,
                         qPrintable(QStringLiteral("%1 at size %2 from %3 to %4 crosses the rule at %5")
                                        .arg(shown)
                                        .arg(call.size)
                                        .arg(left)
                                        .arg(right)
                                        .arg(rule)));
            }
            // Shrinking stops at 6 pt. Past that a figure has to drop its commas or become ###.
            QVERIFY(call.size >= 6);
        }
    }

    void byteLength_data()
    {
        // codePageLength counts bytes in a double-byte code page: ASCII and half-width kana take 1
        // byte and full-width characters take 2. In the data, 山😀 gives 3, so the emoji counts as
        // 1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ascii") << "abc" << 3;
        QTest::newRow("full width") << "山田" << 4;
        QTest::newRow("half-width kana") << "ｻｲﾝ" << 3;
        QTest::newRow("mixed") << "1階 幹線" << 8;
        QTest::newRow("not in the code page") << QString::fromUtf8("山😀") << 3;
        QTest::newRow("empty") << "" << 0;
    }

    void byteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(codePageLength(text), bytes);
    }

    void hideFlags_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("CheckBox1 確認") << "confirmation" << QStringList{"〇", "確認", "山田様"};
        QTest::newRow("CheckBox2 点検") << "inspection" << QStringList{"良", "良好", "要確認"};
        QTest::newRow("CheckBox3 現場代理人") << "siteAgent" << QStringList{"山田太郎"};
        QTest::newRow("CheckBox4 主任技術者") << "chiefEngineer" << QStringList{"佐藤"};
        QTest::newRow("CheckBox5 現場担当者") << "siteStaff" << QStringList{"鈴木一", "高橋", "田中", "伊藤"};
        // Turning the seal on also hides the agent's name, through useDirectSeal.
        QTest::newRow("seal use") << "seal" << QStringList{"山田太郎"};
    }

    void hideFlags()
    {
        QFETCH(QString, flag);
        QFETCH(QStringList, hidden);

        auto site = fixtureSite();
        const QList<DrawCall> shown = draw(*site);
        // Each text to be hidden must first appear on the unchanged sheet, or the later count
        // would prove nothing.
        for (const QString &text : hidden)
            QVERIFY2(!textsOf(shown, text).isEmpty(), qPrintable(text));

        PrintOptions &o = site->writable().printOptions;
        if (flag == "confirmation")
            o.hideConfirmation = true;
        else if (flag == "inspection")
            o.hideInspection = true;
        else if (flag == "siteAgent")
            o.hideSiteAgent = true;
        else if (flag == "chiefEngineer")
            o.hideChiefEngineer = true;
        else if (flag == "siteStaff")
            o.hideSiteStaff = true;
        else
            useDirectSeal(*site, QStringLiteral("山田"));
        // The sheet is redrawn with the one option set and compared with the first drawing.
        const QList<DrawCall> calls = draw(*site);
        // "佐藤" also stands as a responsible person in the work table.
        for (const QString &text : hidden)
            QCOMPARE(textsOf(calls, text).size(), textsOf(shown, text).size() - 1);
        // Everything else stays as it was, in size and place.
        int kept = 0;
        for (const DrawCall &call : shown) {
            if (call.kind != DrawCall::Text || hidden.contains(call.text))
                continue;
            const QList<DrawCall> again = textsOf(calls, call.text);
            QVERIFY2(
                std::any_of(again.begin(), again.end(),
                            [&](const DrawCall &c) { return c.x == call.x && c.y == call.y && c.size == call.size; }),
                qPrintable(call.text));
            ++kept;
        }
        QVERIFY(kept > 50);
        // An ellipse appears only when the seal is on, as the drawn seal's circle.
        QCOMPARE(countOf(calls, DrawCall::Ellipse), flag == "seal" ? 1 : 0);
    }

    void emptyRecordDrawsOnlyTheForm()
    {
        Site site;
        // Only the number is set. It is expected as the text "No.12".
        setSiteCell(site, 1, kNoColumn, QStringLiteral("12"));
        const QList<DrawCall> calls = draw(site);

        QStringList expected = fixedCaptions();
        // Besides the captions, the sheet prints the number, the site's default company, and its
        // title and subtitle joined by two spaces.
        expected << "No.12" << site.basic.company << site.basic.title + "  " + site.basic.subtitle;
        QStringList texts = allTexts(calls);
        texts.sort();
        expected.sort();
        QCOMPARE(texts, expected);
        // One frame rectangle and 53 rules. The total call count is the texts plus these 54, so
        // nothing else is drawn.
        QCOMPARE(countOf(calls, DrawCall::Rect), 1);
        QCOMPARE(countOf(calls, DrawCall::Line), 53);
        QCOMPARE(countOf(calls, DrawCall::Ellipse), 0);
        QCOMPARE(countOf(calls, DrawCall::Image), 0);
        QCOMPARE(calls.size(), texts.size() + 54);
        // Blank cells loaded from a file print nothing either.
        for (int c = 1; c < kColumnCount; ++c)
            setSiteCell(site, 1, c, blankCell());
        // Cells holding blankCell(), as loaded from a file, must add no texts either.
        QCOMPARE(allTexts(draw(site)).size(), texts.size());
    }

    void ruling_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("corners");
        QTest::addColumn<int>("pen");
        const auto corners = [](int xa, int ya, int xb, int yb) { return QRect(QPoint(xa, ya), QPoint(xb, yb)); };
        // The frame runs from (20, 400) to (6797, 4600) with pen 11. Rules between whole sections
        // use pen 6 and rules between rows use pen 2.
        QTest::newRow("frame") << int(DrawCall::Rect) << corners(20, 400, 6797, 4600) << 11;
        QTest::newRow("under name captions") << int(DrawCall::Line) << corners(4200, 500, 6797, 500) << 6;
        QTest::newRow("between date rows") << int(DrawCall::Line) << corners(2020, 590, 4200, 590) << 6;
        QTest::newRow("top of tables") << int(DrawCall::Line) << corners(20, 1090, 6797, 1090) << 6;
        // Totals rows step by 117 from the table top at 1090, so row 1's rule lies at 1207. The
        // totals end after nine rows, at 1090 + 9·117 = 2143.
        QTest::newRow("totals row 1") << int(DrawCall::Line) << corners(4628, 1207, 6797, 1207) << 2;
        QTest::newRow("end of totals") << int(DrawCall::Line) << corners(4628, 2143, 6797, 2143) << 6;
        QTest::newRow("end of 記事 band") << int(DrawCall::Line) << corners(4628, 2845, 6797, 2845) << 6;
        // Work rows step by 234, so row 14's rule lies at 1090 + 14·234 = 4366.
        QTest::newRow("work row 14") << int(DrawCall::Line) << corners(20, 4366, 4628, 4366) << 2;
        QTest::newRow("3772") << int(DrawCall::Line) << corners(3772, 1090, 3772, 4600) << 6;
        // The name columns lie at 4628 + n·361.5. For n = 1 that is 4989.5, drawn at 4990, and for
        // n = 3 it is 5712.5, drawn at 5712.
        QTest::newRow("name column 1, 4989.5") << int(DrawCall::Line) << corners(4990, 400, 4990, 780) << 6;
        QTest::newRow("name column 3, 5712.5") << int(DrawCall::Line) << corners(5712, 500, 5712, 780) << 6;
        QTest::newRow("totals 1.6") << int(DrawCall::Line) << corners(5206, 945, 5206, 2143) << 6;
        QTest::newRow("totals 2.4") << int(DrawCall::Line) << corners(5496, 945, 5496, 2611) << 6;
        QTest::newRow("930") << int(DrawCall::Line) << corners(930, 780, 930, 4600) << 6;
    }

    void ruling()
    {
        QFETCH(int, kind);
        QFETCH(QRect, corners);
        QFETCH(int, pen);
        auto site = fixtureSite();
        const QList<DrawCall> calls = draw(*site);
        // Takes the first call of the given kind whose rectangle equals the corners, then checks
        // its pen and that it is black.
        const auto match = std::find_if(calls.begin(), calls.end(),
                                        [&](const DrawCall &c) { return c.kind == kind && c.rect() == corners; });
        QVERIFY(match != calls.end());
        QCOMPARE(match->penWidth, pen);
        QCOMPARE(match->color, QColor(Qt::black));
    }

    void workPitchIsRoundedOnce()
    {
        // j = 234.533…: the lines step by 235, the ruling by the real pitch.
        auto site = fixtureSite();
        // A page height of 4808 gives the pitch that is not a whole number.
        const QList<DrawCall> calls = draw(*site, 1, kWidth, 4808);
        QCOMPARE(textsOf(calls, QStringLiteral("山田電気工業所")).first().y, 1400 + 3 * 235);
        const auto ruledAt = [&](int y) {
            return std::any_of(calls.begin(), calls.end(), [&](const DrawCall &c) {
                return c.kind == DrawCall::Line && c.x == 20 && c.y == y && c.y2 == y && c.penWidth == 2;
            });
        };
        // The rules follow the real pitch: 1090 + 234.533 rounds to 1325, and 1090 + 14 × 234.533
        // = 4373.47 rounds to 4373.
        QVERIFY(ruledAt(1325));
        QVERIFY(ruledAt(4373));
    }

    void notANumberPropagates_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // Row 5's cells are empty in the fixture and get a kanji numeral and a comma decimal here.
        // The date gets month 13.
        QTest::newRow("planned") << workRowColumn(5, WorkField::Planned) << "三";
        QTest::newRow("actual") << workRowColumn(5, WorkField::Actual) << "1,5";
        QTest::newRow("date") << kWorkDateColumn << "2021/13/01";
    }

    void notANumberPropagates()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        auto site = fixtureSite();
        setSiteCell(*site, 1, column, text);
        RecordingCanvas canvas(kWidth, kHeight);
        // Drawing throws ConversionError instead of printing anything.
        QVERIFY_THROWS_EXCEPTION(ConversionError, drawPrintedSheet(canvas, *site, 1));
    }

    void directSeal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<QPoint>>("points");

        // V = 16: r = 54 - 14 = 40; spacing 22.
        QTest::newRow("2 bytes") << "山"
                                 << "16" << 10 << QStringList{"山"} << QList<QPoint>{{4770, 601}};
        QTest::newRow("4 bytes") << "山田"
                                 << "16" << 10 << QStringList{"山", "田"} << QList<QPoint>{{4770, 513}, {4770, 697}};
        // V = 14: r = 47 - 16 = 31.
        QTest::newRow("4 bytes, size 14")
            << "山田"
            << "14" << 8 << QStringList{"山", "田"} << QList<QPoint>{{4779, 522}, {4779, 706}};
        QTest::newRow("6 bytes") << "山田太"
                                 << "16" << 12 << QStringList{"山", "田", "太"}
                                 << QList<QPoint>{{4757, 494}, {4757, 594}, {4757, 694}};
        // V = 12: r = round(40.5) - 18 = 22, the half going to 40.
        QTest::newRow("6 bytes, size 12")
            << "山田太"
            << "12" << 8 << QStringList{"山", "田", "太"} << QList<QPoint>{{4775, 512}, {4775, 612}, {4775, 712}};
        // V = 10 is raised to 12 after the font size was taken.
        QTest::newRow("6 bytes, size 10")
            << "山田太"
            << "10" << 6 << QStringList{"山", "田", "太"} << QList<QPoint>{{4775, 512}, {4775, 612}, {4775, 712}};
        // A name with an odd byte count, or of 8 bytes, is drawn as the circle alone, with no
        // characters.
        QTest::newRow("odd bytes: circle only") << "山a"
                                                << "16" << 0 << QStringList{} << QList<QPoint>{};
        QTest::newRow("8 bytes: circle only") << "山田太郎"
                                              << "16" << 0 << QStringList{} << QList<QPoint>{};
    }

    void directSeal()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(int, fontSize);
        QFETCH(QStringList, texts);
        QFETCH(QList<QPoint>, points);

        auto site = fixtureSite();
        useDirectSeal(*site, name, size);
        const QList<DrawCall> calls = draw(*site);
        // The bold texts are exactly the seal's characters, in order.
        const QList<DrawCall> seal = sealTexts(calls);
        QCOMPARE(seal.size(), texts.size());
        for (int i = 0; i < seal.size(); ++i) {
            QCOMPARE(seal[i].text, texts[i]);
            QCOMPARE(QPoint(seal[i].x, seal[i].y), points[i]);
            QCOMPARE(seal[i].size, fontSize);
            // Seal characters use their own face and are drawn in red.
            QCOMPARE(seal[i].face, QStringLiteral("ＭＳ 明朝"));
            QCOMPARE(seal[i].color, QColor(0xFF, 0, 0));
        }
        // A = 100, F = 8.
        const auto ellipse =
            std::find_if(calls.begin(), calls.end(), [](const DrawCall &c) { return c.kind == DrawCall::Ellipse; });
        QVERIFY(ellipse != calls.end());
        QCOMPARE(ellipse->rect(), QRect(QPoint(4718, 545), QPoint(4902, 745)));
        // The circle's pen is 10 and its colour is red.
        QCOMPARE(ellipse->penWidth, 10);
        QCOMPARE(ellipse->color, QColor(0xFF, 0, 0));
        // Texts after the seal are regular and black again.
        const QList<DrawCall> chief = textsOf(calls, QStringLiteral("佐藤"));
        QVERIFY(!chief.isEmpty());
        QVERIFY(!chief.first().bold);
        QCOMPARE(chief.first().color, QColor(Qt::black));
        QCOMPARE(chief.first().face, kFace);
    }

    void sealStaysInTheAgentBox_data()
    {
        QTest::addColumn<QString>("circle");
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("whole");
        const SealSettings defaults;
        QTest::newRow("default settings") << defaults.circleSize << defaults.circleWidth << false << true;
        QTest::newRow("25, narrower by 8") << "25"
                                           << "2" << false << true;
        QTest::newRow("stored 200") << "200"
                                    << "0" << false << false;
        QTest::newRow("wider by 240") << "20"
                                      << "-30" << false << false;
        QTest::newRow("image of 200") << "200"
                                      << "0" << true << true;
    }

    void sealStaysInTheAgentBox()
    {
        QFETCH(QString, circle);
        QFETCH(QString, width);
        QFETCH(bool, image);
        QFETCH(bool, whole);
        auto site = fixtureSite();
        site->writable().basic.useSealImage = true;
        site->writable().printOptions.hideSiteAgent = true;
        site->printSealAsImage = image;
        site->writable().seal.circleSize = circle;
        site->writable().seal.circleWidth = width;
        const QList<DrawCall> calls = draw(*site);

        const auto seal = std::find_if(calls.begin(), calls.end(), [](const DrawCall &c) {
            return c.kind == DrawCall::Ellipse || c.kind == DrawCall::Image;
        });
        QVERIFY(seal != calls.end());
        // The drawn extent grows by half the pen on each side, so pen 10 adds 5.
        const int half = seal->penWidth / 2;
        const QRect drawn = seal->rect().adjusted(-half, -half, half, half);
        // The agent's box is the region between the centres of its rules. The drawn seal lies
        // wholly inside it only for the rows marked whole.
        QCOMPARE(kAgentBox.contains(drawn), whole);
        // Always cut at the agent's box; a seal that fits is not touched by it.
        QVERIFY(!seal->clip.isNull());
        QVERIFY(kAgentBox.contains(seal->clip));
        QCOMPARE(seal->clip.contains(drawn), whole);
        // The seal's characters share the seal's clip rectangle.
        for (const DrawCall &text : sealTexts(calls))
            QCOMPARE(text.clip, seal->clip);
        // What follows the seal is not cut.
        QVERIFY(textsOf(calls, QStringLiteral("佐藤")).first().clip.isNull());
    }

    // A sheet without seal values prints with the settings in use; the
    // print run then keeps them with the sheet, as a step of its own.
    void sealFillInIsStoredAndReused()
    {
        auto site = fixtureSite();
        useDirectSeal(*site, QStringLiteral("山田"));
        // The sheet's own value at seal index 4 is "20", while the settings in use have spacing
        // "22".
        setSiteCell(*site, 1, sealColumn(4), QStringLiteral("20"));  // kept, not overwritten
        // Marking the site as saved first lets isModified show whether drawing or the command
        // changed anything.
        site->markSaved();
        const QList<QPoint> first = [&] {
            QList<QPoint> points;
            for (const DrawCall &c : sealTexts(draw(*site)))
                points << QPoint(c.x, c.y);
            return points;
        }();
        // With the sheet's 20 in place of 22, the characters sit at 523 and 687, 164 apart,
        // instead of 513 and 697, 184 apart.
        QCOMPARE(first, (QList<QPoint>{{4770, 523}, {4770, 687}}));
        // Drawing changes nothing.
        QVERIFY(isBlank(site->records.cell(1, sealColumn(0))));
        QVERIFY(!site->isModified());

        FakeDialogs dialogs;
        SheetCommands commands(*site, dialogs);
        // keepPrintedSeals writes the seal values used for row 1 into its seal columns as one
        // undoable step.
        commands.sheetList().keepPrintedSeals({1});
        // The stored values are the name, the size, x 19 and y 6, the sheet's own 20, then the
        // circle, its width and the face.
        const QStringList stored = {"山田", "16", "19", "6", "20", "25", "2", "ＭＳ 明朝"};
        for (int i = 0; i < kSealValueCount; ++i)
            QCOMPARE(site->records.cell(1, sealColumn(i)), stored[i]);
        QVERIFY(site->isModified());
        QCOMPARE(commands.history().undoText(), QStringLiteral("印鑑の記録"));

        // After storing, the sheet's values win. Settings changed here do not alter the seal drawn
        // for row 1, and the stored cells stay as they were.
        site->writable().seal.name = QStringLiteral("佐藤太");
        site->writable().seal.size = QStringLiteral("12");
        site->writable().seal.spacing = QStringLiteral("30");
        site->writable().seal.circleSize = QStringLiteral("40");
        const QList<DrawCall> again = draw(*site);
        const QList<DrawCall> seal = sealTexts(again);
        QCOMPARE(seal.size(), 2);
        QCOMPARE(seal[0].text, QStringLiteral("山"));
        QCOMPARE(QPoint(seal[1].x, seal[1].y), first[1]);
        for (int i = 0; i < kSealValueCount; ++i)
            QCOMPARE(site->records.cell(1, sealColumn(i)), stored[i]);
    }

    void nonNumericSealValueThrows_data()
    {
        QTest::addColumn<int>("index");
        // Indexes 1 to 6 are the numeric seal values. Index 0, the name, and the last index, the
        // face, are text.
        QTest::newRow("size") << 1;
        QTest::newRow("x") << 2;
        QTest::newRow("y") << 3;
        QTest::newRow("spacing") << 4;
        QTest::newRow("circle") << 5;
        QTest::newRow("circle width") << 6;
    }

    void nonNumericSealValueThrows()
    {
        QFETCH(int, index);
        auto site = fixtureSite();
        useDirectSeal(*site, QStringLiteral("山田"));
        // 大 in any numeric seal column makes drawing throw ConversionError.
        setSiteCell(*site, 1, sealColumn(index), QStringLiteral("大"));
        RecordingCanvas canvas(kWidth, kHeight);
        QVERIFY_THROWS_EXCEPTION(ConversionError, drawPrintedSheet(canvas, *site, 1));
    }

    void imageSeal()
    {
        auto site = fixtureSite();
        useDirectSeal(*site, QStringLiteral("山田"));
        site->printSealAsImage = true;
        // A full set of seal values stored with the sheet, different from the settings in use.
        const QStringList stored = {"田中", "14", "3", "4", "9", "20", "1", "ＭＳ ゴシック"};
        for (int i = 0; i < kSealValueCount; ++i)
            setSiteCell(*site, 1, sealColumn(i), stored[i]);

        // The settings are copied before drawing, to show afterwards that drawing did not change
        // them.
        const SealSettings inUse = site->seal;
        const QList<DrawCall> calls = draw(*site);
        // The sheet's own seal is printed; the settings change only after a print run.
        const SealSettings printed = printedSealSettings(*site, 1);
        for (int i = 0; i < kSealValueCount; ++i) {
            QCOMPARE(site->seal.value(i), inUse.value(i));
            // Every value but the last comes from the sheet. The font name comes from the settings
            // in use, not from the sheet's stored face.
            QCOMPARE(printed.value(i), i < kSealValueCount - 1 ? stored[i] : inUse.fontName);
        }
        QVERIFY(sealTexts(calls).isEmpty());
        QCOMPARE(countOf(calls, DrawCall::Ellipse), 0);
        // As an image, the seal is drawn as exactly one image call, with no bold characters and no
        // ellipse.
        QCOMPARE(countOf(calls, DrawCall::Image), 1);
        const auto image =
            std::find_if(calls.begin(), calls.end(), [](const DrawCall &c) { return c.kind == DrawCall::Image; });
        // The image fills a 200 by 200 square at (4710, 540) in the agent's box.
        QCOMPARE(image->rect(), QRect(QPoint(4710, 540), QPoint(4910, 740)));
        // The image must equal SealMaker's preview of the same settings used for printing.
        QCOMPARE(image->image, SealMaker::drawPreview(printed));
        QVERIFY(textsOf(calls, QStringLiteral("山田太郎")).isEmpty());
    }
};

// Registers this class with the test registry. The .moc include that follows holds the Q_OBJECT
// code for the class.
NIPPO_TEST(TestPrintedSheet)
#include "test_printedsheet.moc"
