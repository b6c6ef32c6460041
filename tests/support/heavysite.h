/*
 * Builds a large test site in one pass. fillHeavySite sets the company, then writes every field of
 * sheets 1 to 20 through a single SiteRows view of the site's record list. It then sets the sheet
 * count and runs recalculateAllTotals over that list. longTradeName supplies the trade column,
 * whose values cycle through 18 different names.
 */
#pragma once

#include "document/recordlayout.h"
#include "document/site.h"
#include "rules/crewtotals.h"
#include "support/siterows.h"

#include <QString>

namespace nippo::test {

// A 職種(社名) of 30 characters, different for each `n`.
inline QString longTradeName(int n)
{
    // n is zero-padded to two digits, so 1 gives 01 and 18 gives 18; left(30) caps the result at
    // 30 characters.
    return QStringLiteral("第%1東日本電気設備工業株式会社関東支店工事部工事課")
        .arg(n, 2, 10, QLatin1Char('0'))
        .left(30);
}

constexpr int kHeavySheets = 20;
constexpr int kHeavyTrades = 18;

// A site as heavy as a real one gets: 20 sheets of 14 full work lines over
// 18 trades of 30-character names, the figures whole numbers whose 累計 run
// into the millions, long names and notes; the totals counted as 保存 does.
inline void fillHeavySite(Site &site)
{
    site.writable().basic.company = QStringLiteral("〇〇電気工業株式会社東日本支社関東支店工事部");
    {
        // rows lives only inside these braces, so it is destroyed right after the totals are
        // recalculated and before the function returns.
        SiteRows rows(site);
        RecordList &list = *rows;
        list.ensureRow(kHeavySheets + 1);
        for (int row = 1; row <= kHeavySheets; ++row) {
            const auto set = [&](int column, const QString &text) { list.setCell(row, column, text); };
            set(kNoColumn, QString::number(row));
            // Row 1 gives 2021/12/12 and row 20 gives 2021/12/31; the same text serves as both the
            // instruction date and the work date.
            const QString date = QStringLiteral("2021/12/%1").arg(11 + row);  // up to 2021/12/31
            set(kInstructionDateColumn, date);
            set(kWorkDateColumn, date);
            set(kWeatherColumn, QStringLiteral("晴れのち曇り"));
            set(kFocusLine1Column, QStringLiteral("高所作業時の安全帯使用の徹底と足元の確認"));
            set(kFocusLine2Column, QStringLiteral("重機作業範囲への立入禁止措置の確認"));
            set(kSiteNameColumn, QStringLiteral("〇〇市立第一中学校校舎改築工事電気設備工事"));
            set(kSiteAgentColumn, QStringLiteral("山田太郎"));
            set(kChiefEngineerColumn, QStringLiteral("佐藤次郎"));
            for (int i = 1; i <= kSiteStaffCount; ++i)
                set(siteStaffColumn(i), QStringLiteral("長谷川健一"));
            // The trade index is (row × kWorkRowCount + k) mod 18 plus 1, which always lies in 1
            // to 18, so trade names repeat across rows and work lines.
            for (int k = 1; k <= kWorkRowCount; ++k) {
                set(workRowColumn(k, WorkField::Trade), longTradeName((row * kWorkRowCount + k) % kHeavyTrades + 1));
                set(workRowColumn(k, WorkField::Responsible), QStringLiteral("長谷川健一"));
                set(workRowColumn(k, WorkField::Confirmation), QStringLiteral("長谷川"));
                set(workRowColumn(k, WorkField::Content1),
                    QStringLiteral("１階から３階の幹線ケーブル敷設及び分電盤据付"));
                set(workRowColumn(k, WorkField::Content2), QStringLiteral("屋上キュービクル基礎アンカー打設"));
                set(workRowColumn(k, WorkField::Safety1), QStringLiteral("開口部養生の確認と墜落防止措置の徹底"));
                set(workRowColumn(k, WorkField::Safety2), QStringLiteral("脚立使用時は二人作業とすること"));
                set(workRowColumn(k, WorkField::Planned), QStringLiteral("9999"));
                set(workRowColumn(k, WorkField::Actual), QStringLiteral("99999"));
                set(overtimeColumn(k), QStringLiteral("999.5"));
                set(workRowColumn(k, WorkField::Inspection), QStringLiteral("要確認"));
            }
            for (int i = 1; i <= kPatrolLineCount; ++i)
                set(patrolColumn(i), QStringLiteral("足場の手摺一部外れあり是正指示済み"));
            for (int i = 1; i <= kNotesLineCount; ++i)
                set(notesColumn(i), QStringLiteral("資材搬入時は誘導員を配置し、歩行者通路を確保すること"));
        }
        list.setSheetCount(kHeavySheets);
        // The table is a local, so it is discarded when this block ends.
        TotalsTable table;
        recalculateAllTotals(list, table);
    }
}

}  // namespace nippo::test
