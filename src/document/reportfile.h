#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace nippo {

class Site;
struct SiteContent;

// The names a save writes, from the name chosen in the save dialog: the data
// file and its backup, and what FileName keeps.
struct SaveNames {
    QString dataFile;
    QString backupFile;
    QString fileName;
};
SaveNames saveNamesFor(const QString &chosen);

// Writes the data file and then the same bytes to its backup, each replaced
// whole or not at all; with `keepBackup` the backup is left as it is.
// Returns false with `error` naming the file and the cause; `bytes`
// receives what was written.
bool writeDataFile(const SiteContent &content, const SaveNames &names, QByteArray *bytes, QString *error,
                   bool keepBackup = false);

// The data file "*.poo": the list of sheets, the pick lists, the print
// options, the work-content list and the basic settings of one site.
class ReportFile
{
public:
    // The lines of the file, built from what a site holds.
    static QStringList buildLines(const SiteContent &content);
    // The same lines one after another, without keeping them.
    static void forEachLine(const SiteContent &content, const std::function<void(const QString &)> &take);
    static QStringList buildLines(const Site &site);

    // Reads the lines into the site, stopping at the first error and keeping
    // what was read. Returns false with errorString() naming the line.
    bool readLines(const QStringList &lines, Site &site, const QString &fileName = {});

    // The text of line 1 as read (the current No.).
    QString firstLine() const { return m_firstLine; }
    QString errorString() const { return m_error; }
    // Lines read before the stop (1-based line of the error).
    int errorLine() const { return m_errorLine; }
    // Whether reading got as far as replacing the site's sheets.
    bool listReplaced() const { return m_listReplaced; }
    // What was read but not as the file said: a row count larger than the
    // lines that follow it. Empty when nothing was corrected.
    QString correction() const { return m_correction; }

private:
    QString m_firstLine;
    QString m_error;
    QString m_correction;
    int m_errorLine = 0;
    bool m_listReplaced = false;
};

}  // namespace nippo
