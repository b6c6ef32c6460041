#pragma once

#include "common/texttable.h"
#include "datafileguard.h"
#include "recordlist.h"

#include <QString>
#include <QStringList>

#include <array>

namespace nippo {

// The eight seal parameters, in record column order 270..277.
struct SealSettings {
    QString name = QStringLiteral("山田");
    QString size = QStringLiteral("16");
    QString x = QStringLiteral("19");
    QString y = QStringLiteral("6");
    QString spacing = QStringLiteral("11");  // the two-character rule's spacing for "山田" at 16
    QString circleSize = QStringLiteral("26");  // a whole ring in the 60-pixel preview
    QString circleWidth = QStringLiteral("0");
    QString fontName = QStringLiteral("ＭＳ 明朝");

    QString value(int index) const;
    void setValue(int index, const QString &text);
};

// The basic settings of the settings form.
struct BasicSettings {
    QString inspector = QStringLiteral("山田");
    QString company = QStringLiteral("〇〇電気株式会社");
    QString title = QStringLiteral("作 業 指 示 書");
    QString subtitle = QStringLiteral("（安全衛生日誌）");
    QString defaultSiteAgent = QStringLiteral("山田太郎");
    bool carryTradesForward = false;
    bool noAutoSiteAgent = false;
    bool noAutoInspector = false;
    bool useSealImage = false;
    bool keepOwnContents = false;
    QString spareText = QStringLiteral("Label10 ※今は使っていない");
};

// The six print and export options of the list view.
struct PrintOptions {
    bool hideConfirmation = false;
    bool hideInspection = false;
    bool hideSiteAgent = false;
    bool hideChiefEngineer = false;
    bool hideSiteStaff = false;
    bool oldestAtBottom = true;

    // The six flags in the order of CheckBox1 .. CheckBox6 (and of the data file).
    std::array<bool *, 6> flags()
    {
        return {&hideConfirmation, &hideInspection, &hideSiteAgent, &hideChiefEngineer, &hideSiteStaff, &oldestAtBottom};
    }
    std::array<bool, 6> values() const
    {
        return {hideConfirmation, hideInspection, hideSiteAgent, hideChiefEngineer, hideSiteStaff, oldestAtBottom};
    }
};

// The ordered lists of earlier entries of the input dialog's eleven fields.
struct PickLists {
    enum List {
        Trade, Responsible, Confirmation, Content1, Content2, Safety1, Safety2,
        Planned, Actual, Overtime, Inspection, Count
    };
    std::array<QStringList, Count> lists;

    PickLists();
};

// Columns and sizes of the master lists.
constexpr int kWorkerListColumns = 5;
constexpr int kWorkerListRows = 501;
constexpr int kContentListColumns = 30;
constexpr int kContentListRows = 101;
constexpr int kInstructionSlots = 25;
constexpr int instructionSlotColumn(int slot) { return slot + 4; }  // slot 1..25

// Everything the data file and the settings files carry for one open site.
class Site
{
public:
    Site();

    // Switches the seal use of the settings; turning it on also hides the
    // site agent's name on pages and in the workbook, where the seal goes.
    void setSealUse(bool on);

    RecordList records;
    int nipoCount = 1;
    PickLists pickLists;
    PrintOptions printOptions;
    TextTable contentList{kContentListColumns, kContentListRows};
    TextTable basicWorkers{kWorkerListColumns, kWorkerListRows};
    TextTable loadedWorkers{kWorkerListColumns, kWorkerListRows};
    BasicSettings basic;
    SealSettings seal;
    QString fileName;   // the current data file, as chosen or given
    QString filePath;   // working folder, ending in the separator
    QString settingsFolder;  // where setutei.inn and setutei2.inn live
    QString settingsReadFolder;  // where they are read from, when not settingsFolder
    bool modified = false;   // changed since the last open or save
    bool printSealAsImage = false;  // 画像印刷 instead of 直接印刷; not saved
    DataFileGuard fileGuard;  // the lock and the read state of the open data file; not saved
};

} // namespace nippo
