#pragma once

#include "document/recordlist.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <functional>

namespace nippo {

class Worksheet;
struct PrintOptions;
struct SealSettings;

// The exported sheet: one 42-row block per sheet on the first worksheet.
constexpr int kBlockRows = 42;
// Rows whose heights a block sets; the last three belong to the next block.
constexpr int kBlockHeightRows = 45;
constexpr int kTemplateStages = 11;
constexpr int kSealPictureRow = 4;  // block row of the seal picture
constexpr int kSealPictureColumn = 12;  // column M

// The first worksheet row of the block at `index` (0-based).
constexpr int blockBase(int index)
{
    return 1 + kBlockRows * index;
}

// "   令和 3 年  6 月  4 日      (  金曜日  ) ".
QString exportDateText(const QDate &date);

// The letters of a text separated by single spaces: "〇 〇 電 気".
QString spacedLetters(const QString &text);

// What the template writes before any sheet is filled in.
struct TemplateTexts {
    QString number;  // after "No."
    QString company;  // I1, already spaced
    QString siteName;  // after "  現場名 : "
};

// Formats the template block at row 1 with the whole-sheet settings, calling
// `stageDone` after each of its kTemplateStages stages.
void buildTemplateBlock(Worksheet &sheet, const TemplateTexts &texts, const std::function<void()> &stageDone);

// Sets the row heights of the block whose first worksheet row is `base` (1-based).
void setBlockRowHeights(Worksheet &sheet, int base);

// Seal pictures of the sheets, drawn once per distinct set of seal values.
class SealPictures
{
public:
    // `settings` supplies what a record leaves blank.
    explicit SealPictures(const SealSettings &settings);
    // The half-size seal built from the record's seal columns, as PNG.
    QByteArray picture(const Row &record);
    static constexpr int kSize = 30;

private:
    const SealSettings &m_settings;
    QHash<QString, QByteArray> m_pictures;
};

// What a block shows of its record besides the fields.
struct FillOptions {
    bool hideConfirmation = false;
    bool hideInspection = false;
    bool hideSiteAgent = false;
    bool hideChiefEngineer = false;
    bool hideSiteStaff = false;
    SealPictures *seals = nullptr;  // set when the seal image is used
};

// Writes the sheet of list row `row` into the block at `base`; its figures
// are read by figureAt. Throws ConversionError for a date or figure cell that
// cannot be read. Returns the places of the figures that a number cell cannot
// hold exactly and that were written as text (Worksheet::setFigure).
QStringList fillBlock(Worksheet &sheet, int base, const RecordList &list, int row, const FillOptions &options);

}  // namespace nippo
