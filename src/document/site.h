#pragma once

#include "common/texttable.h"
#include "document/datafileguard.h"
#include "document/recordlist.h"

#include <QByteArray>
#include <QList>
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

    bool operator==(const SealSettings &) const = default;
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

    bool operator==(const BasicSettings &) const = default;
};

// The six print and export options of the list view.
struct PrintOptions {
    bool hideConfirmation = false;
    bool hideInspection = false;
    bool hideSiteAgent = false;
    bool hideChiefEngineer = false;
    bool hideSiteStaff = false;
    bool oldestAtBottom = true;

    bool operator==(const PrintOptions &) const = default;

    // The six flags in the order the list view shows them and the data file keeps them.
    std::array<bool *, 6> flags()
    {
        return {&hideConfirmation,  &hideInspection, &hideSiteAgent,
                &hideChiefEngineer, &hideSiteStaff,  &oldestAtBottom};
    }
    std::array<bool, 6> values() const
    {
        return {hideConfirmation, hideInspection, hideSiteAgent, hideChiefEngineer, hideSiteStaff, oldestAtBottom};
    }
};

// The ordered lists of earlier entries of the input dialog's eleven fields.
struct PickLists {
    enum List {
        Trade,
        Responsible,
        Confirmation,
        Content1,
        Content2,
        Safety1,
        Safety2,
        Planned,
        Actual,
        Overtime,
        Inspection,
        Count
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
constexpr int instructionSlotColumn(int slot)
{
    return slot + 4;
}  // slot 1..25

// What the data file holds of a site, taken at one moment. The rows share
// their cells with the site's, so taking it costs next to nothing and it
// stays as it was while the site goes on changing (a save on another thread
// writes it).
struct SiteContent {
    QList<Row> rows;
    int sheetCount = 1;
    PickLists pickLists;
    PrintOptions printOptions;
    QList<QList<QString>> contentList;
    BasicSettings basic;
};

// A fingerprint of what a data file holds of a site, to tell later whether
// the site still holds the same: a hash per sheet row, as the user sees it
// (a blank cell equals an empty one; the totals, counted from the sheets,
// left out), and the settings the file carries. Holds no rows, so that the
// site's rows stay unshared and cheap to change.
struct SavedState {
    QList<quint64> rowHashes;  // rows 1.. (row 0, the captions, not counted)
    int sheetCount = 1;
    PrintOptions printOptions;
    QList<QList<QString>> contentList;
    BasicSettings basic;

    // Taken from a content; safe on any thread.
    static SavedState of(const SiteContent &content);
    bool operator==(const SavedState &other) const;
};

// What a site holds beside its sheets that the user changes in the settings
// form and the list view, as values: a step of the history keeps the state
// before and after it. The tables' rows are shared, so a copy costs next to
// nothing.
struct SettingsState {
    BasicSettings basic;
    SealSettings seal;
    PrintOptions printOptions;
    QList<QList<QString>> contentList;
    QList<QList<QString>> basicWorkers;
    QList<QList<QString>> loadedWorkers;

    bool operator==(const SettingsState &) const = default;
};

// What the settings files hold, as plain rows (row 0 the captions): the
// work-content list with its instructions, the basic worker list, the basic
// settings and the seal.
struct MasterData {
    QList<QList<QString>> contents;
    QList<QList<QString>> workers;
    BasicSettings basic;
    SealSettings seal;
};

// What the two files held, by a hash of their bytes (empty for a missing
// file), to tell later whether another window wrote them since.
struct SettingsFileHashes {
    QByteArray contents;
    QByteArray workers;
    bool operator==(const SettingsFileHashes &) const = default;
};

// What the settings files held when this window last read or wrote them.
struct SettingsOnDisk {
    SettingsFileHashes hashes;
    MasterData data;
};

// Everything the data file and the settings files carry for one open site.
// What it saves is read-only here: the sheets change through the command
// layer (SheetCommands), or all at once when a file is read
// (replaceRecords); the settings and lists through the command layer too,
// or when a file fills them (writable()).
class Site
{
public:
    Site();
    Site(const Site &) = delete;
    Site &operator=(const Site &) = delete;

    // The settings and lists open for change: to the readers of files that
    // fill a site, to fixtures, and to the command layer, which records each
    // change the user makes as a step of the history. Everything else reads
    // them through the const members below.
    struct Writable {
        PickLists &pickLists;
        PrintOptions &printOptions;
        TextTable &contentList;
        TextTable &basicWorkers;
        TextTable &loadedWorkers;
        BasicSettings &basic;
        SealSettings &seal;

        // Switches the seal use of the settings; turning it on also hides the
        // site agent's name on pages and in the workbook, where the seal goes.
        void setSealUse(bool on);
        // Puts the settings and lists back as `state` holds them.
        void restore(const SettingsState &state);
    };
    Writable writable();
    // The settings and lists as they are now.
    SettingsState settingsState() const;

    // Replaces every sheet, as reading a data file does; what referred to
    // the old rows (the history of changes) starts anew.
    void replaceRecords(QList<Row> rows, int sheetCount);

    // Whether the site differs from what it was when last saved or opened:
    // its sheets as the user sees them (a blank cell equals an empty one, the
    // totals counted from them left out), the print options, the
    // work-content list and the basic settings. The pick lists, which only
    // remember entries, do not count.
    bool isModified() const;
    // The site as it is now is what its data file holds.
    void markSaved() { markSaved(SavedState::of(content())); }
    // `saved` is what the data file holds now.
    void markSaved(SavedState saved) { m_saved = std::move(saved); }
    // What the data file holds of the site as it is now.
    SiteContent content() const;
    // The folder files of this site are proposed in (workbooks, PDFs): the
    // data file's, for a site without one the user's documents, ending in '/'.
    QString proposedFolder() const;
    // The user's documents folder, or the home folder where there is none.
    static QString userDocumentsFolder();
    // What the data file held when last saved or opened.
    const SavedState &savedState() const { return m_saved; }

    const RecordList &records = m_records;
    // The sheets as a model for views; its interface offers no changes.
    QAbstractItemModel *listModel() { return &m_records; }
    const PickLists &pickLists = m_pickLists;
    const PrintOptions &printOptions = m_printOptions;
    const TextTable &contentList = m_contentList;
    const TextTable &basicWorkers = m_basicWorkers;
    const TextTable &loadedWorkers = m_loadedWorkers;
    const BasicSettings &basic = m_basic;
    const SealSettings &seal = m_seal;
    // A master list as a model for views; its interface offers no changes.
    QAbstractItemModel *tableModel(const TextTable &table) { return const_cast<TextTable *>(&table); }
    QString fileName;  // the current data file, as chosen or given
    QString filePath;  // working folder, ending in the separator
    QString settingsFolder;  // where setutei.inn and setutei2.inn live
    QString settingsReadFolder;  // where they are read from, when not settingsFolder
    bool printSealAsImage = false;  // 画像印刷 instead of 直接印刷; not saved
    DataFileGuard fileGuard;  // the lock and the read state of the open data file; not saved
    // What the settings files held when last read or written: what a save
    // checks the files against before it writes them.
    SettingsOnDisk settingsOnDisk;
    // A data file brought a work-content list or basic settings that differ
    // from the settings files; the next settings save asks before it
    // replaces theirs.
    bool masterDataFromDataFile = false;
    // A data file that was read only up to an error. Saving over it asks
    // first and leaves its .bak alone, which keeps the last whole copy.
    struct PartialRead {
        QString dataFile;  // empty when the open file was read whole
        int sheetsRead = 0;
        bool savedOver = false;  // the user agreed to save the sheets read over it
    };
    PartialRead partialRead;
    // What was damaged in the settings files when they were read; the next
    // settings save asks before it writes over them, and keeps their .bak.
    QString settingsReadDamage;
    // How many dated backups a save keeps beside the data file (0: none);
    // kept in the settings folder's nippo.ini, not in the data file.
    int backupsKept = 30;
    bool settingsBackupsKept = false;  // the .bak copies hold the damaged files; not replaced again

private:
    friend class CommandCore;

    RecordList m_records;
    PickLists m_pickLists;
    PrintOptions m_printOptions;
    TextTable m_contentList{kContentListColumns, kContentListRows};
    TextTable m_basicWorkers{kWorkerListColumns, kWorkerListRows};
    TextTable m_loadedWorkers{kWorkerListColumns, kWorkerListRows};
    BasicSettings m_basic;
    SealSettings m_seal;
    SavedState m_saved;  // what the data file held when last saved or opened
};

}  // namespace nippo
