#pragma once

#include <QString>

namespace nippo {

class SheetEditor;

// The file commands: the data file (保存, 開く, the file named at start-up)
// and the settings files, and the question about unsaved changes.
class FileOperations
{
public:
    explicit FileOperations(SheetEditor &editor);

    bool saveFile();          // ファイル → 保存
    void openFile();          // ファイル → 開く
    bool readDataFile();      // ファイル読込: reads site().fileName
    void openFileFromCommandLine(const QString &path);
    void loadSettings();      // 基本データー読込, at start-up
    bool saveSettings();      // 基本データー保存
    // Asks about unsaved changes before the window closes or another file is
    // opened; false keeps what is open.
    bool confirmUnsavedChanges();
    QString windowCaption() const { return m_caption; }

private:
    void applySiteAgentDefault(bool fill);
    bool readDataFileQuietly(QString &error);
    void handOverMasterData();
    // The sheet and its totals written into the list before the file is built.
    bool prepareSheetForSaving();
    QString proposedSaveName() const;
    // Whether `chosen` may be written: it is the open file, new, or the user agrees.
    bool mayReplace(const QString &chosen);
    void reportUndatedSheets();

    SheetEditor &m_editor;
    QString m_caption;
};

} // namespace nippo
