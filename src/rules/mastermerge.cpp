#include "mastermerge.h"

#include "common/text.h"
#include "document/fieldschema.h"
#include "document/settingsfiles.h"

#include <array>

namespace nippo {

namespace {

using Rows = QList<QList<QString>>;

QList<QString> rowAt(const Rows &rows, qsizetype r, qsizetype columns)
{
    QList<QString> row = r < rows.size() ? rows[r] : QList<QString>();
    row.resize(columns);
    return row;
}

// Equal as the user sees them: a blank cell equals an empty one; the row
// number (column 0) does not count.
bool sameEntry(const QList<QString> &a, const QList<QString> &b)
{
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
            merged.append(ourRow);
            if (!isEmptyEntry(theirRow))
                displaced.append(theirRow);
        }
    }
    return merged;
}

void numberRows(Rows &rows)
{
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (!rows[r].isEmpty())
            rows[r][0] = QString::number(r);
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
    for (QList<QString> row : std::as_const(displacedWorkers)) {
        while (freeRow < merged.workers.size() && !isEmptyEntry(merged.workers[freeRow]))
            ++freeRow;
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
    numberRows(merged.contents);

    merged.basic = ours.basic == base.basic ? theirs.basic : ours.basic;
    merged.seal = ours.seal == base.seal ? theirs.seal : ours.seal;
    return result;
}

}  // namespace nippo

namespace nippo {

namespace {

// A text setting of the basic settings with its caption in the form.
// The inspector and the site agent are named as the sheet's fields they fill.
struct NamedText {
    QString caption;
    QString BasicSettings::*value;
};

const std::array<NamedText, 5> &namedTexts()
{
    static const std::array<NamedText, 5> texts = {{
        {QStringLiteral("会社名"), &BasicSettings::company},
        {captionOf(SheetField::Inspection), &BasicSettings::inspector},
        {captionOf(SheetField::SiteAgent), &BasicSettings::defaultSiteAgent},
        {QStringLiteral("表示名 1"), &BasicSettings::title},
        {QStringLiteral("表示名 2"), &BasicSettings::subtitle},
    }};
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
    for (const NamedText &text : namedTexts()) {
        if (before.*text.value != after.*text.value)
            changes << QStringLiteral("%1「%2」→「%3」").arg(text.caption, before.*text.value, after.*text.value);
    }
    BasicSettings flagsBefore = carriedPart(before);
    BasicSettings flagsAfter = carriedPart(after);
    for (const NamedText &text : namedTexts())
        flagsAfter.*text.value = flagsBefore.*text.value;
    if (flagsBefore != flagsAfter)
        changes << QStringLiteral("チェック項目");
    return changes;
}

}  // namespace

QString masterReplacementQuestion(const MasterData &settingsFiles, const MasterData &dataFile)
{
    const bool contentsDiffer = !sameRows(settingsFiles.contents, dataFile.contents);
    const QStringList settings = changedSettings(settingsFiles.basic, dataFile.basic);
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
    MasterData kept = site;
    kept.contents = settingsFiles.contents;
    const QString spareText = site.basic.spareText;
    kept.basic = settingsFiles.basic;
    kept.basic.spareText = spareText;
    return kept;
}

}  // namespace nippo
