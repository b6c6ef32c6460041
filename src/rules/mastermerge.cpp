/*
 * Merges three versions of the master data (base, ours and theirs) row by row for the worker and
 * content lists, and field by field for the basic settings and the seal. mergeRows decides each
 * row and sets aside the rows of theirs that collide with ours. mergeMasterData then puts those
 * rows into the first empty worker row or after the last content, renumbers the contents and
 * counts every move in MasterMerge. The second group builds the question asked before a data
 * file's master data replaces the settings files' data. keepSettingsFilesData gives the data kept
 * when the answer is no.
 */
#include "mastermerge.h"

#include "document/settingfields.h"

#include "common/text.h"
#include "document/fieldschema.h"
#include "document/settingsfiles.h"

#include <array>

namespace nippo {

namespace {

using Rows = QList<QList<QString>>;

QList<QString> rowAt(const Rows &rows, qsizetype r, qsizetype columns)
{
    // A row past the end reads as empty; every row is padded to `columns` so comparisons see equal
    // lengths.
    QList<QString> row = r < rows.size() ? rows[r] : QList<QString>();
    row.resize(columns);
    return row;
}

// Equal as the user sees them: a blank cell equals an empty one; the row
// number (column 0) does not count.
bool sameEntry(const QList<QString> &a, const QList<QString> &b)
{
    // Column 0 is skipped, so renumbering alone never makes two rows differ.
    for (qsizetype c = 1; c < std::max(a.size(), b.size()); ++c) {
        if (!sameCellText(a.value(c), b.value(c)))
            return false;
    }
    return true;
}

bool isEmptyEntry(const QList<QString> &row)
{
    return sameEntry(row, {});
}

qsizetype columnCount(const Rows &a, const Rows &b, const Rows &c)
{
    qsizetype columns = 0;
    for (const Rows *rows : {&a, &b, &c}) {
        for (const QList<QString> &row : *rows)
            columns = std::max(columns, row.size());
    }
    return columns;
}

// The three-way merge of one list; the rows of theirs that collided with
// ours are returned in `displaced`.
Rows mergeRows(const Rows &base, const Rows &ours, const Rows &theirs, Rows &displaced)
{
    const qsizetype columns = columnCount(base, ours, theirs);
    const qsizetype count = std::max({base.size(), ours.size(), theirs.size()});
    Rows merged;
    merged.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        const QList<QString> baseRow = rowAt(base, r, columns);
        const QList<QString> ourRow = rowAt(ours, r, columns);
        const QList<QString> theirRow = rowAt(theirs, r, columns);
        const bool oursHas = r < ours.size();
        const bool theirsHas = r < theirs.size();
        // Theirs either kept the base row or matches ours, so ours is kept. A row only theirs has
        // is added when it is non-empty and differs from base. Row 0 always takes this branch.
        // Example: base A, ours B, theirs A gives B.
        if (r == 0 || sameEntry(theirRow, baseRow) || sameEntry(theirRow, ourRow)) {
            // Theirs kept the row, or made it what ours holds.
            if (oursHas)
                merged.append(ourRow);
            else if (!isEmptyEntry(theirRow) && !sameEntry(theirRow, baseRow))
                merged.append(theirRow);
        } else if (sameEntry(ourRow, baseRow) || isEmptyEntry(ourRow)) {
            // Only theirs changed the row, or ours emptied a row theirs changed.
            if (theirsHas || oursHas)
                merged.append(theirRow);
        } else {
            // Both sides changed the row differently and ours is not empty: base A, ours B, theirs
            // C keeps B here and sets C aside.
            merged.append(ourRow);
            // An emptied row of theirs is not set aside, so ours wins over that deletion.
            if (!isEmptyEntry(theirRow))
                displaced.append(theirRow);
        }
    }
    return merged;
}

void numberRows(Rows &rows)
{
    for (qsizetype r = 1; r < rows.size(); ++r) {
        // Rows with no cells at all are left unnumbered.
        if (!rows[r].isEmpty())
            rows[r][0] = QString::number(r);
    }
}

}  // namespace

namespace {

void mergeSettings(const MasterData &base, const MasterData &ours, const MasterData &theirs, MasterData &merged,
                   MasterMerge &result)
{
    // Starting from ours keeps every field that only ours changed or that neither side changed.
    merged.basic = ours.basic;
    merged.seal = ours.seal;
    for (const SettingField &field : settingFields()) {
        const QString before = field.valueIn(base.basic, base.seal);
        const QString own = field.valueIn(ours.basic, ours.seal);
        const QString other = field.valueIn(theirs.basic, theirs.seal);
        // Nothing to take when theirs kept the base value or already agrees with ours.
        if (other == before || other == own)
            continue;
        if (own == before) {
            field.setIn(merged.basic, merged.seal, other);
            result.settingsTaken << field.caption;
        } else {
            // Changed differently on both sides: ours stays and only the caption is reported.
            result.settingsChangedInBoth << field.caption;
        }
    }
}

}  // namespace

MasterMerge mergeMasterData(const MasterData &base, const MasterData &ours, const MasterData &theirs)
{
    MasterMerge result;
    MasterData &merged = result.merged;

    Rows displacedWorkers;
    merged.workers = mergeRows(base.workers, ours.workers, theirs.workers, displacedWorkers);
    // The worker list has a fixed number of rows: a displaced row takes the first empty one.
    qsizetype freeRow = 1;
    // Each row is a copy, so its No. can be replaced by that of the row it moves into.
    for (QList<QString> row : std::as_const(displacedWorkers)) {
        while (freeRow < merged.workers.size() && !isEmptyEntry(merged.workers[freeRow]))
            ++freeRow;
        // With no empty row left, the row is dropped and only counted.
        if (freeRow >= merged.workers.size()) {
            ++result.workerRowsLeftOut;
            continue;
        }
        row[0] = merged.workers[freeRow][0];
        merged.workers[freeRow] = row;
        ++result.workerRowsMoved;
    }

    Rows displacedContents;
    merged.contents = mergeRows(base.contents, ours.contents, theirs.contents, displacedContents);
    // The content list grows: a displaced content follows the last entry.
    qsizetype end = merged.contents.size();
    // `end` is just past the last non-empty content, at least 1. With ten rows and rows 7 to 9
    // empty, end is 7, and displaced rows fill rows 7 to 9 before any is appended.
    while (end > 1 && isEmptyEntry(merged.contents[end - 1]))
        --end;
    for (const QList<QString> &row : std::as_const(displacedContents)) {
        if (end < merged.contents.size())
            merged.contents[end] = row;
        else
            merged.contents.append(row);
        ++end;
        ++result.contentRowsMoved;
    }
    // Displaced rows keep theirs' numbers until this renumbering.
    numberRows(merged.contents);

    mergeSettings(base, ours, theirs, merged, result);
    return result;
}

}  // namespace nippo

namespace nippo {

namespace {

// The texts of the basic settings a data file carries, named as the form names them.
std::vector<const SettingField *> carriedTexts()
{
    std::vector<const SettingField *> texts;
    for (const SettingField &field : settingFields()) {
        // Only text fields count, minus the spare text.
        if (field.text && field.text != &BasicSettings::spareText)
            texts.push_back(&field);
    }
    return texts;
}

// The basic settings a data file carries: all but the spare text.
BasicSettings carriedPart(BasicSettings basic)
{
    basic.spareText.clear();
    return basic;
}

QStringList changedSettings(const BasicSettings &before, const BasicSettings &after)
{
    QStringList changes;
    const std::vector<const SettingField *> texts = carriedTexts();
    for (const SettingField *text : texts) {
        // Each text field is compared through its member pointer, and a difference is named with
        // both values.
        if (before.*text->text != after.*text->text)
            changes << QStringLiteral("%1「%2」→「%3」").arg(text->caption, before.*text->text, after.*text->text);
    }
    BasicSettings flagsBefore = carriedPart(before);
    BasicSettings flagsAfter = carriedPart(after);
    // Copying the texts across leaves only the other fields to differ; any such difference is
    // reported once as チェック項目.
    for (const SettingField *text : texts)
        flagsAfter.*text->text = flagsBefore.*text->text;
    if (flagsBefore != flagsAfter)
        changes << QStringLiteral("チェック項目");
    return changes;
}

}  // namespace

QString masterReplacementQuestion(const MasterData &settingsFiles, const MasterData &dataFile)
{
    const bool contentsDiffer = !sameRows(settingsFiles.contents, dataFile.contents);
    const QStringList settings = changedSettings(settingsFiles.basic, dataFile.basic);
    // An empty string means there is nothing to ask.
    if (!contentsDiffer && settings.isEmpty())
        return {};
    QString text;
    if (contentsDiffer) {
        text = QStringLiteral("設定ファイルの作業内容 %1 件を、この現場データの %2 件に置き換えますか？")
                   .arg(contentEntryCount(settingsFiles.contents))
                   .arg(contentEntryCount(dataFile.contents));
        if (!settings.isEmpty())
            text += QStringLiteral("\n基本情報も置き換わります: ") + settings.join(QStringLiteral("、"));
    } else {
        text = QStringLiteral("設定ファイルの基本情報を、この現場データの値に置き換えますか？\n")
            + settings.join(QStringLiteral("、"));
    }
    return text + QStringLiteral("\n（いいえ: 設定ファイルの一覧と基本情報をそのまま使います）");
}

MasterData keepSettingsFilesData(const MasterData &settingsFiles, const MasterData &site)
{
    // Everything but the contents and the basic settings comes from `site`; the spare text is also
    // carried over from it.
    MasterData kept = site;
    kept.contents = settingsFiles.contents;
    const QString spareText = site.basic.spareText;
    kept.basic = settingsFiles.basic;
    kept.basic.spareText = spareText;
    return kept;
}

}  // namespace nippo
