#pragma once

#include "document/site.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace nippo {

// Where the settings files are read from and written to; both end in '/'.
struct SettingsLocation {
    QString readFolder;
    QString writeFolder;
};

// What the choice of the settings folder depends on.
struct SettingsPlace {
    QString programFolder;
    QString configFolder;  // the user's configuration folder
    bool installed = false;  // the program runs from a system folder
    bool copyBesideProgram = false;  // a setutei.inn stands in the program folder
    bool programFolderWritable = false;
    bool copyInConfigFolder = false;  // a setutei.inn stands in the configuration folder
};

// Beside the program only for a portable copy (a setutei.inn already there,
// the folder writable, the program not installed); otherwise the user's
// configuration folder, which is read first once it holds a copy; a copy
// beside the program is read until then.
SettingsLocation chooseSettingsLocation(const SettingsPlace &place);

MasterData masterDataOf(const Site &site);
// Puts the data into the site's lists and settings.
void applyMasterData(const MasterData &data, Site &site);
// Whether two lists hold the same entries: a blank cell equals an empty one,
// and empty rows at the end do not count.
bool sameRows(const QList<QList<QString>> &a, const QList<QList<QString>> &b);
// The entries of a content list: rows with a content or an instruction.
int contentEntryCount(const QList<QList<QString>> &rows);

// The settings files "setutei.inn" (work-content list, basic settings, seal
// settings) and "setutei2.inn" (basic worker list) in the settings folder.
class SettingsFiles
{
public:
    static QString contentFileName() { return QStringLiteral("setutei.inn"); }
    static QString workerFileName() { return QStringLiteral("setutei2.inn"); }
    // The program's own options beside them (the number of dated backups).
    static QString optionsFileName() { return QStringLiteral("nippo.ini"); }

    // The settings location of this program run as chooseSettingsLocation
    // gives it; the configuration folder is created when it is written to.
    static SettingsLocation defaultLocation();
    // The folder the settings are written to.
    static QString defaultFolder() { return defaultLocation().writeFolder; }

    // Lines of setutei.inn.
    static QStringList buildContentLines(const Site &site);
    static QStringList buildWorkerLines(const Site &site);

    // Applies the lines of setutei.inn / setutei2.inn to the site, stopping at
    // the first failure and keeping what was applied.
    bool readContentLines(const QStringList &lines, Site &site);
    bool readWorkerLines(const QStringList &lines, Site &site);

    // Reads both files from site.settingsReadFolder, or site.settingsFolder
    // when that is empty. Returns true when both were read whole; what was
    // damaged (cut short, unreadable bytes, not a file) is kept in
    // site.settingsReadDamage, and damage() lists it.
    bool load(Site &site);
    // Writes both files into site.settingsFolder: setutei2.inn only when
    // setutei.inn was written. The files as they were are first kept as
    // setutei.inn.bak and setutei2.inn.bak (with `keepBackups`, only where
    // there is no copy yet); nothing is written when that fails.
    bool save(const Site &site, bool keepBackups = false);
    // Reads both files of `folder` as they are now, without touching a site.
    bool readFolder(const QString &folder, MasterData &data);

    // The folder a site's settings are written to, ending in '/'.
    static QString folderOf(const Site &site);
    static SettingsFileHashes hashesOf(const QString &folder);
    // The lock file that one window holds while it writes the folder's files.
    static QString lockPath(const QString &folder) { return folder + QStringLiteral("setutei.lock"); }
    static QString backupSuffix() { return QStringLiteral(".bak"); }

    // Whether the last read got as far as the default site agent's name.
    bool defaultSiteAgentRead() const { return m_defaultSiteAgentRead; }
    bool contentFileWritten() const { return m_contentFileWritten; }
    QString errorString() const { return m_error; }
    // What the last load found damaged, and what else it has to tell (an
    // encoding), one sentence each.
    QStringList damage() const { return m_damage; }
    QStringList notices() const { return m_notices; }

private:
    bool readSettingsFile(const QString &path, QStringList &lines);
    bool noteDamage(bool read);

    bool m_defaultSiteAgentRead = false;
    bool m_contentFileWritten = false;
    QString m_error;
    QStringList m_damage;
    QStringList m_notices;
};

// Rebuilds the input dialog's trade list from both worker lists and its two
// content lists from the work-content list (`contents` false leaves those).
void refreshPickLists(Site &site, bool contents = true);

// After the settings form stored an entry: every trade of the worker lists
// and every work content that the input dialog's lists lack is added to
// them, so they are offered at once; entries typed earlier stay.
void offerMasterEntries(Site &site);

}  // namespace nippo
