// The field schema against a plain description of the 280 columns written
// out by hand: every column's field, kind and line, each field's limits and
// every caption at every place, and the schema against the column helpers
// the code names fields by.
#include "support/testregistry.h"

#include "document/fieldschema.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <map>

using namespace nippo;

namespace {

// Counted from the last enumerator plus one. The loop in everyColumnIsDescribedOnce shows that the
// entries, by their field values, run 0, 1, 2 up to this count.
constexpr int kFieldCount = int(SheetField::ReservedAtEnd) + 1;
// Places are counted the same way, with PrintOption last, and everyCaptionAtEveryPlace visits each
// place from 0 to it.
constexpr int kPlaceCount = int(CaptionPlace::PrintOption) + 1;

// Columns first..last, every step-th, belong to the field.
struct Range {
    // first and last are both included, e.g. {10, 140, 10} covers 10, 20 … 140, which is (140 -
    // 10) / 10 + 1 = 14 columns.
    int first;
    int last;
    int step;
    SheetField field;
    FieldKind kind;
};

using F = SheetField;
using K = FieldKind;

// One entry per field, in field order. The ten work-line fields interleave with stride 10 over
// columns 10 to 149, so line k's Trade sits at column 10k and its Content1 at 10k + 3. Together
// the entries cover 0 to 279.
const Range kRanges[] = {
    {0, 0, 1, F::No, K::SheetNumber},
    {1, 1, 1, F::InstructionDate, K::Date},
    {2, 2, 1, F::WorkDate, K::Date},
    {3, 3, 1, F::Weather, K::Text},
    {4, 5, 1, F::FocusLines, K::Text},
    {6, 6, 1, F::SiteName, K::Text},
    {7, 9, 1, F::ReservedAfterSiteName, K::Reserved},
    {10, 140, 10, F::Trade, K::Text},
    {11, 141, 10, F::Responsible, K::Text},
    {12, 142, 10, F::Confirmation, K::Text},
    {13, 143, 10, F::Content1, K::Text},
    {14, 144, 10, F::Content2, K::Text},
    {15, 145, 10, F::Safety1, K::Text},
    {16, 146, 10, F::Safety2, K::Text},
    {17, 147, 10, F::Planned, K::Figure},
    {18, 148, 10, F::Actual, K::Figure},
    {19, 149, 10, F::Inspection, K::Text},
    {150, 153, 1, F::Patrol, K::Text},
    {154, 168, 1, F::Notes, K::Text},
    {169, 169, 1, F::SiteAgent, K::Text},
    {170, 170, 1, F::ChiefEngineer, K::Text},
    {171, 174, 1, F::SiteStaff, K::Text},
    {175, 179, 1, F::ReservedAfterStaff, K::Reserved},
    {180, 251, 1, F::Totals, K::Totals},
    {252, 265, 1, F::Overtime, K::Figure},
    {266, 269, 1, F::ReservedAfterOvertime, K::Reserved},
    {270, 277, 1, F::Seal, K::Seal},
    {278, 279, 1, F::ReservedAtEnd, K::Reserved},
};

// Every caption the program shows, by field and place, parts in the order drawn.
struct Expected {
    SheetField field;
    CaptionPlace place;
    QStringList parts;
};

using P = CaptionPlace;

// Only pairs that have a caption are listed; any field and place missing here must give an empty
// list from captionParts.
QList<Expected> expectedCaptions()
{
    // Turns each UTF-8 source literal into a QString.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    // Totals uses the same five parts at all three of its places and has no Name entry, so its
    // name caption is expected to be empty.
    const QStringList totals{s("稼　　動　　人　　員"), s("職種(社名)"), s("本日"), s("内残業分"), s("累計")};
    return {
        {F::No, P::Name, {s("No.")}},
        {F::No, P::Screen, {s("No.")}},
        {F::No, P::Printed, {s("No.")}},
        {F::No, P::Workbook, {s("No.")}},
        {F::No, P::ListHeader, {s("No.")}},

        {F::InstructionDate, P::Name, {s("指示日")}},
        {F::InstructionDate, P::Screen, {s("指示日：")}},
        {F::InstructionDate, P::Dialog, {s("指示日：")}},
        {F::InstructionDate, P::Printed, {s("指示日:")}},
        {F::InstructionDate, P::Workbook, {s("指示日：")}},
        {F::InstructionDate, P::ListHeader, {s("指示日")}},

        {F::WorkDate, P::Name, {s("作業日")}},
        {F::WorkDate, P::Screen, {s("作業日：")}},
        {F::WorkDate, P::Dialog, {s("作業日：")}},
        {F::WorkDate, P::Printed, {s("作業日:")}},
        {F::WorkDate, P::Workbook, {s("作業日：")}},
        {F::WorkDate, P::ListHeader, {s("作業日")}},

        {F::Weather, P::Name, {s("天候")}},
        {F::Weather, P::Screen, {s("天　候")}},
        {F::Weather, P::Dialog, {s("天　候：")}},
        {F::Weather, P::Printed, {s("天　候")}},
        {F::Weather, P::Workbook, {s("天　　候")}},
        {F::Weather, P::ListHeader, {s("天候")}},

        {F::FocusLines, P::Name, {s("重点対策")}},
        {F::FocusLines, P::Screen, {s("安全衛生管理"), s("重　点　対　策")}},
        {F::FocusLines, P::Printed, {s("安全衛生監理"), s("重　点　対　策")}},
        {F::FocusLines, P::Workbook, {s("安全衛生管理"), s("重　点　対　策")}},

        {F::SiteName, P::Name, {s("現場名")}},
        {F::SiteName, P::Screen, {s("現場名")}},
        {F::SiteName, P::Printed, {s("現場名  :  ")}},
        {F::SiteName, P::Workbook, {s("  現場名 : ")}},

        {F::Trade, P::Name, {s("職種(社名)")}},
        {F::Trade, P::Screen, {s("職　種\n(社名)")}},
        {F::Trade, P::Dialog, {s("職種(社名)")}},
        {F::Trade, P::Printed, {s("職種(社名)")}},
        {F::Trade, P::Workbook, {s("職種 (社名)")}},

        {F::Responsible, P::Name, {s("作業責任者")}},
        {F::Responsible, P::Screen, {s("作　業\n責任者")}},
        {F::Responsible, P::Dialog, {s("作業責任者")}},
        {F::Responsible, P::Printed, {s("作　業"), s("責任者")}},
        {F::Responsible, P::Workbook, {s("作　業　責任者")}},

        {F::Confirmation, P::Name, {s("確認(サイン)")}},
        {F::Confirmation, P::Screen, {s("確　認\n(サイン)")}},
        {F::Confirmation, P::Dialog, {s("確認(サイン)")}},
        {F::Confirmation, P::Printed, {s("確　認"), s("(サイン)")}},
        {F::Confirmation, P::Workbook, {s("確認   (サイン)")}},
        {F::Confirmation, P::PrintOption, {s("確認(ｻｲﾝ )")}},

        {F::Content1, P::Name, {s("作業内容")}},
        {F::Content1, P::Screen, {s("作　　　業　　　内　　　容")}},
        {F::Content1, P::Dialog, {s("作 業 内 容")}},
        {F::Content1, P::Printed, {s("作　　　業　　　内　　　容")}},
        {F::Content1, P::Workbook, {s("作　　　　業　　　　内　　　　容")}},
        {F::Content1, P::ListHeader, {s("主な作業内容1")}},
        {F::Content1, P::ListViewHeader, {s("主な作業内容 1")}},

        {F::Content2, P::Name, {s("作業内容")}},
        {F::Content2, P::Screen, {s("作　　　業　　　内　　　容")}},
        {F::Content2, P::Dialog, {s("作 業 内 容")}},
        {F::Content2, P::Printed, {s("作　　　業　　　内　　　容")}},
        {F::Content2, P::Workbook, {s("作　　　　業　　　　内　　　　容")}},
        {F::Content2, P::ListHeader, {s("主な作業内容2")}},
        {F::Content2, P::ListViewHeader, {s("主な作業内容 2")}},

        {F::Safety1, P::Name, {s("安全衛生指示事項")}},
        {F::Safety1, P::Screen, {s("安全衛生指示事項")}},
        {F::Safety1, P::Dialog, {s("安 全 衛 生\n指 示 事 項")}},
        {F::Safety1, P::Printed, {s("安全衛生指示事項")}},
        {F::Safety1, P::Workbook, {s("安全衛生指示事項")}},

        {F::Safety2, P::Name, {s("安全衛生指示事項")}},
        {F::Safety2, P::Screen, {s("安全衛生指示事項")}},
        {F::Safety2, P::Dialog, {s("安 全 衛 生\n指 示 事 項")}},
        {F::Safety2, P::Printed, {s("安全衛生指示事項")}},
        {F::Safety2, P::Workbook, {s("安全衛生指示事項")}},

        {F::Planned, P::Name, {s("予定人員")}},
        {F::Planned, P::Screen, {s("予定\n人員")}},
        {F::Planned, P::Dialog, {s("予 定 人 員")}},
        {F::Planned, P::Printed, {s("予定"), s("人員")}},
        {F::Planned, P::Workbook, {s("予定　人員")}},

        {F::Actual, P::Name, {s("実施人員")}},
        {F::Actual, P::Screen, {s("実施\n人員")}},
        {F::Actual, P::Dialog, {s("実 施 人 員")}},
        {F::Actual, P::Printed, {s("実施"), s("人員")}},
        {F::Actual, P::Workbook, {s("実施　人員")}},

        {F::Inspection, P::Name, {s("点検[朱書]")}},
        {F::Inspection, P::Screen, {s("点検\n[朱書]")}},
        {F::Inspection, P::Dialog, {s("点検[朱書]")}},
        {F::Inspection, P::Printed, {s("点検"), s("(朱書)")}},
        {F::Inspection, P::Workbook, {s("点検　(朱書)")}},
        {F::Inspection, P::PrintOption, {s("点検(朱書)")}},

        {F::Patrol, P::Name, {s("巡視記録")}},
        {F::Patrol, P::Screen, {s("安全衛生責任者の"), s("巡　 査　 記　 録")}},
        {F::Patrol, P::Printed, {s("安全衛生責任者の"), s("巡 　 査  　記  　録")}},
        {F::Patrol, P::Workbook, {s("安全衛生責任者の　　　　　　　　巡　 査　 記　 録")}},

        {F::Notes, P::Name, {s("記事")}},
        {F::Notes,
         P::Screen,
         {s("記事 【 "), s("作業所外部パトロール"), s("指 示 事 項 補 足 等"), s(" 】及び安全指示書貼付欄")}},
        {F::Notes,
         P::Printed,
         {s("記事（　   　         　　    　　　　　　）及び安全指示書貼付欄"), s("作業所外部パトロール"),
          s("作業事項補足等")}},
        {F::Notes,
         P::Workbook,
         {s("記事  ("), s("作業所外部パトロール　　指示事項補足等"), s(") 及び安全指示書貼付欄")}},

        {F::SiteAgent, P::Name, {s("現場代理人")}},
        {F::SiteAgent, P::Screen, {s("現場代理人")}},
        {F::SiteAgent, P::Printed, {s("現場代理人")}},
        {F::SiteAgent, P::Workbook, {s("現場代理人")}},
        {F::SiteAgent, P::PrintOption, {s("現場代理人")}},

        {F::ChiefEngineer, P::Name, {s("主任技術者")}},
        {F::ChiefEngineer, P::Screen, {s("主任技術者")}},
        {F::ChiefEngineer, P::Printed, {s("主任技術者")}},
        {F::ChiefEngineer, P::Workbook, {s("主任技術者")}},
        {F::ChiefEngineer, P::PrintOption, {s("主任技術者")}},

        {F::SiteStaff, P::Name, {s("現場担当者")}},
        {F::SiteStaff, P::Screen, {s("現 場 担 当 者")}},
        {F::SiteStaff, P::Printed, {s("現　場　担　当　者")}},
        {F::SiteStaff, P::Workbook, {s("現　場　担　当　者")}},
        {F::SiteStaff, P::PrintOption, {s("現場担当者")}},

        {F::Totals, P::Screen, totals},
        {F::Totals, P::Printed, totals},
        {F::Totals, P::Workbook, totals},

        {F::Overtime, P::Name, {s("内残業分")}},
        {F::Overtime, P::Screen, {s("内残\n業分")}},
        {F::Overtime, P::Dialog, {s("内 残 業 分")}},
        {F::Overtime, P::Printed, {s("内残"), s("業分")}},
    };
}

// Labels a field in failure messages by its enum value, e.g. "field 7" for the eighth enumerator.
QString fieldName(SheetField field)
{
    return QStringLiteral("field %1").arg(int(field));
}

}  // namespace

class FieldSchema : public QObject
{
    Q_OBJECT
private slots:
    // Each column is described by one entry of the schema, none twice and
    // none left out, and the entries come in the order of their fields.
    void everyColumnIsDescribedOnce()
    {
        // Zero-initialised tally of how many entries claim each column; a count of 0 means a gap
        // and 2 or more an overlap.
        std::array<int, kColumnCount> described{};
        int entry = 0;
        for (const FieldSpec &spec : fieldSchema()) {
            // The n-th entry must describe field n, which lets the schema be indexed by field.
            QCOMPARE(int(spec.field), entry++);
            QVERIFY(spec.count > 0);
            for (int i = 0; i < spec.count; ++i) {
                const int column = spec.column(i);
                // Checked before indexing described, which holds only kColumnCount counters.
                QVERIFY2(column >= 0 && column < kColumnCount, qPrintable(fieldName(spec.field)));
                ++described[column];
            }
        }
        QCOMPARE(entry, kFieldCount);
        for (int column = 0; column < kColumnCount; ++column)
            QVERIFY2(described[column] == 1,
                     qPrintable(QStringLiteral("column %1 described %2 times").arg(column).arg(described[column])));
    }

    // The whole table: every entry's columns and kind as written out above.
    void tableMatchesTheHandWrittenLayout()
    {
        const auto schema = fieldSchema();
        // One entry per row of kRanges, in the same order.
        QCOMPARE(int(schema.size()), int(std::size(kRanges)));
        for (int e = 0; e < int(std::size(kRanges)); ++e) {
            const Range &range = kRanges[e];
            const FieldSpec &spec = schema[e];
            const QByteArray name = fieldName(range.field).toUtf8();
            QVERIFY2(spec.field == range.field, name);
            QVERIFY2(spec.kind == range.kind, name);
            QCOMPARE(spec.firstColumn, range.first);
            QCOMPARE(spec.lastColumn(), range.last);
            // Derived as in the Range example, e.g. Totals 180..251 step 1 gives 72 columns and
            // Trade gives 14.
            QCOMPARE(spec.count, (range.last - range.first) / range.step + 1);
            QCOMPARE(spec.stride, range.step);
            // Compared by address: fieldSpec must return the entry held in the table itself.
            QVERIFY(&fieldSpec(range.field) == &spec);
        }
    }

    // Every column, looked up, names its field, kind and line.
    void everyColumnFindsItsField()
    {
        // Maps each column to its range and line index. For example, column 43 falls in Content1's
        // range, which starts at 13 with step 10, so its index is (43 - 13) / 10 = 3.
        std::map<int, std::pair<const Range *, int>> expected;
        for (const Range &range : kRanges) {
            for (int column = range.first; column <= range.last; column += range.step)
                expected[column] = {&range, (column - range.first) / range.step};
        }
        // Overlapping ranges would overwrite map entries rather than add to them, so 280 entries
        // show that the hand-written table reaches every column.
        QCOMPARE(int(expected.size()), kColumnCount);
        for (int column = 0; column < kColumnCount; ++column) {
            const ColumnField at = fieldAt(column);
            const QByteArray where = QByteArray::number(column);
            QVERIFY2(at.spec, where);
            QVERIFY2(at.field() == expected[column].first->field, where);
            QVERIFY2(at.kind() == expected[column].first->kind, where);
            QVERIFY2(at.index == expected[column].second, where);
            // The lookup round-trips: the found entry's column at the found index is the column
            // asked for.
            QCOMPARE(at.spec->column(at.index), column);
        }
    }

    // Just outside the record there is no field.
    void columnsOutsideTheRecordHaveNoField_data()
    {
        // The rows sit on both edges of the record: one before the first column, the first, the
        // last and one past it.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("inside");
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("279") << kColumnCount - 1 << true;
        QTest::newRow("280") << kColumnCount << false;
    }
    void columnsOutsideTheRecordHaveNoField()
    {
        QFETCH(int, column);
        QFETCH(bool, inside);
        // A column outside 0..279 must give a null spec, which is all that is checked here.
        QCOMPARE(fieldAt(column).spec != nullptr, inside);
    }

    // The schema and the helpers of recordlayout.h say the same of every column.
    void agreesWithTheColumnHelpers()
    {
        for (int column = 0; column < kColumnCount; ++column) {
            const FieldKind kind = fieldAt(column).kind();
            const QByteArray where = QByteArray::number(column);
            // Only date, text and figure columns count as sheet fields; sheet number, totals,
            // reserved and seal columns do not.
            QVERIFY2(isSheetFieldColumn(column) == (kind == K::Date || kind == K::Text || kind == K::Figure), where);
            QVERIFY2(isTotalsColumn(column) == (kind == K::Totals), where);
            QVERIFY2(isReservedColumn(column) == (kind == K::Reserved), where);
        }
        // The spec is tested first because field() is read through it and a column outside the
        // record has none.
        const auto is = [](int column, SheetField field, int index) {
            const ColumnField at = fieldAt(column);
            return at.spec && at.field() == field && at.index == index;
        };
        QVERIFY(is(kNoColumn, F::No, 0));
        QVERIFY(is(kInstructionDateColumn, F::InstructionDate, 0));
        QVERIFY(is(kWorkDateColumn, F::WorkDate, 0));
        QVERIFY(is(kWeatherColumn, F::Weather, 0));
        QVERIFY(is(kFocusLine1Column, F::FocusLines, 0));
        QVERIFY(is(kFocusLine2Column, F::FocusLines, 1));
        QVERIFY(is(kSiteNameColumn, F::SiteName, 0));
        QVERIFY(is(kSiteAgentColumn, F::SiteAgent, 0));
        QVERIFY(is(kChiefEngineerColumn, F::ChiefEngineer, 0));
        // Work rows, patrol lines, notes lines and staff are numbered from 1 by their helpers but
        // from 0 in the schema, hence k - 1, line - 1 and i - 1.
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (int f = 0; f < kWorkFieldsPerRow; ++f) {
                QVERIFY(is(workRowColumn(k, WorkField(f)), sheetField(WorkField(f)), k - 1));
                QVERIFY(isWorkLineField(sheetField(WorkField(f))));
            }
            QVERIFY(is(overtimeColumn(k), F::Overtime, k - 1));
        }
        for (int line = 1; line <= kPatrolLineCount; ++line)
            QVERIFY(is(patrolColumn(line), F::Patrol, line - 1));
        for (int line = 1; line <= kNotesLineCount; ++line)
            QVERIFY(is(notesColumn(line), F::Notes, line - 1));
        for (int i = 1; i <= kSiteStaffCount; ++i)
            QVERIFY(is(siteStaffColumn(i), F::SiteStaff, i - 1));
        for (int c = 0; c < kTotalsColumns; ++c) {
            // Totals number their columns with the kTotalsLines lines of column c together,
            // starting at kTotalsLines * c.
            for (int r = 0; r < kTotalsLines; ++r)
                QVERIFY(is(totalsColumn(c, r), F::Totals, kTotalsLines * c + r));
        }
        for (int i = 0; i < kSealValueCount; ++i)
            QVERIFY(is(sealColumn(i), F::Seal, i));
        // The work line fields are the ten of a line and the overtime, nothing else.
        int workLineFields = 0;
        for (int f = 0; f < kFieldCount; ++f)
            workLineFields += isWorkLineField(SheetField(f)) ? 1 : 0;
        // Exactly the per-row work fields plus one more, which the loop above shows must be
        // Overtime.
        QCOMPARE(workLineFields, kWorkFieldsPerRow + 1);
    }

    // The limits the program applies: dates in their stored length, figures
    // typed as digits and counted only when they are numbers; no other field
    // has a limit of its own.
    void limitsOfEveryField()
    {
        for (const FieldSpec &spec : fieldSchema()) {
            const QByteArray name = fieldName(spec.field).toUtf8();
            // Dates are stored in ten characters, as in "2021/06/04"; every other kind has 0 here.
            QCOMPARE(spec.limits.storedLength, spec.kind == K::Date ? 10 : 0);
            QVERIFY2(spec.limits.digitsOnly == (spec.kind == K::Figure), name);
            QVERIFY2(spec.limits.countable == (spec.kind == K::Figure), name);
        }
    }

    // Every caption at every place, the whole table; a place not listed shows none.
    void everyCaptionAtEveryPlace()
    {
        // Each field and place pair is compared with its listed parts, and an empty list stands
        // for a pair that is not listed.
        const QList<Expected> expected = expectedCaptions();
        int listed = 0;
        for (int f = 0; f < kFieldCount; ++f) {
            for (int p = 0; p < kPlaceCount; ++p) {
                QStringList parts;
                for (const Expected &e : expected) {
                    if (e.field == SheetField(f) && e.place == CaptionPlace(p)) {
                        parts = e.parts;
                        // listed ends equal to the list size only when every listed entry names a
                        // field and place inside the counted ranges.
                        ++listed;
                    }
                }
                QVERIFY2(captionParts(SheetField(f), CaptionPlace(p)) == parts,
                         qPrintable(QStringLiteral("field %1 place %2: %3")
                                        .arg(f)
                                        .arg(p)
                                        .arg(captionParts(SheetField(f), CaptionPlace(p)).join(QLatin1Char('|')))));
                // captionOf must give the first part, or an empty string when there are none;
                // QStringList::value(0) returns empty for an empty list.
                QCOMPARE(captionOf(SheetField(f), CaptionPlace(p)), parts.value(0));
            }
        }
        QCOMPARE(listed, int(expected.size()));
        // Each distinct text once in the list of all captions.
        QStringList distinct;
        for (const Expected &e : expected) {
            for (const QString &part : e.parts) {
                if (!distinct.contains(part))
                    distinct << part;
            }
        }
        // Both lists are sorted, so order does not matter but repeats do: allCaptions must hold
        // each distinct text exactly once.
        QStringList all = allCaptions();
        std::sort(all.begin(), all.end());
        std::sort(distinct.begin(), distinct.end());
        QCOMPARE(all, distinct);
    }
};

NIPPO_TEST(FieldSchema)
#include "test_fieldschema.moc"
