/*
 * Fills one sheet with texts longer than their boxes. fullWidth repeats あ count times.
 * fillOverlongSheet overwrites the company, title and subtitle, then writes each field of the
 * given row one cell at a time through setSiteCell. The totals columns are filled with text
 * directly rather than computed.
 */
#pragma once

#include "document/recordlayout.h"
#include "document/site.h"
#include "support/siterows.h"

#include <QString>

namespace nippo::test {

// A text of full-width characters (あ), two bytes each.
inline QString fullWidth(int count)
{
    return QString(count, QChar(0x3042));
}

// Fills list row `row` with a sheet whose every field holds a text far too
// long for its box, and makes the company and titles long as well.
inline void fillOverlongSheet(Site &site, int row)
{
    // These site-wide basic fields are overwritten on every call, whatever row is passed.
    site.writable().basic.company = QStringLiteral("〇〇電気工業株式会社東日本支社関東支店第一営業所工事部工事課");
    site.writable().basic.title = QStringLiteral("作 業 指 示 書 兼 打 合 せ 記 録");
    site.writable().basic.subtitle = QStringLiteral("（安全衛生日誌・工程打合せ簿・作業員名簿）");
    auto set = [&](int column, const QString &text) { setSiteCell(site, row, column, text); };
    set(kNoColumn, QString::number(row));
    set(kWeatherColumn, QStringLiteral("晴れのち曇り時々雨"));
    set(kFocusLine1Column, fullWidth(40));
    set(kFocusLine2Column, fullWidth(40));
    set(kSiteNameColumn, QStringLiteral("〇〇市立第一中学校校舎改築工事に伴う電気設備工事（第二期）"));
    set(kSiteAgentColumn, QStringLiteral("山田太郎左衛門"));
    set(kChiefEngineerColumn, QStringLiteral("佐藤次郎左衛門"));
    for (int i = 1; i <= kSiteStaffCount; ++i)
        set(siteStaffColumn(i), QStringLiteral("長谷川健一郎"));
    for (int k = 1; k <= kWorkRowCount; ++k) {
        set(workRowColumn(k, WorkField::Trade), QStringLiteral("山田電気工業株式会社"));
        set(workRowColumn(k, WorkField::Responsible), QStringLiteral("長谷川健一郎"));
        set(workRowColumn(k, WorkField::Confirmation), QStringLiteral("長谷川健一郎"));
        // Each work line's two content lines and two safety lines get 40 characters each.
        for (WorkField field : {WorkField::Content1, WorkField::Content2, WorkField::Safety1, WorkField::Safety2})
            set(workRowColumn(k, field), fullWidth(40));
        set(workRowColumn(k, WorkField::Planned), QStringLiteral("123456789"));
        set(workRowColumn(k, WorkField::Actual), QStringLiteral("123456789"));
        set(overtimeColumn(k), QStringLiteral("123456789"));
        set(workRowColumn(k, WorkField::Inspection), QStringLiteral("要再確認済み"));
    }
    for (int r = 0; r < kTotalsLines; ++r) {
        // Every fourth totals column (t = 0, 4, 8 and so on) gets a name; the others get a
        // comma-grouped figure.
        for (int t = 0; t < kTotalsColumns; ++t)
            set(totalsColumn(t, r), t % 4 == 0 ? QStringLiteral("山田電気工業所") : QStringLiteral("123,456,789"));
    }
    for (int i = 1; i <= kPatrolLineCount; ++i)
        set(patrolColumn(i), fullWidth(40));
    // Notes lines get 60 characters, half again the 40 used for the other long fields.
    for (int i = 1; i <= kNotesLineCount; ++i)
        set(notesColumn(i), fullWidth(60));
}

}  // namespace nippo::test
