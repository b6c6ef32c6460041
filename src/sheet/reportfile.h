#pragma once

#include <QString>
#include <QStringList>

namespace nippo {

class Site;

// The names a save writes, from the name chosen in the save dialog: the data
// file and its backup, and what FileName keeps.
struct SaveNames {
    QString dataFile;
    QString backupFile;
    QString fileName;
};
SaveNames saveNamesFor(const QString &chosen);

// The data file "*.poo": the list of sheets, the pick lists, the print
// options, the work-content list and the basic settings of one site.
class ReportFile
{
public:
    // What the sheet view needs to hear from a read or a build.
    struct SheetEffects {
        bool fillSiteAgent = false;   // the empty site agent field takes the default
        bool sealOptionSeen = false;  // the seal option line was reached
    };

    // The lines of the file, built from the site. `siteAgentEmpty` tells
    // whether the sheet's site agent field is empty.
    static QStringList buildLines(const Site &site, bool siteAgentEmpty, SheetEffects *effects = nullptr);

    // Reads the lines into the site, stopping at the first error and keeping
    // what was read. Returns false with errorString() naming the line.
    bool readLines(const QStringList &lines, Site &site, bool siteAgentEmpty, const QString &fileName = {});

    // The text of line 1 as read (the current No.).
    QString firstLine() const { return m_firstLine; }
    SheetEffects effects() const { return m_effects; }
    QString errorString() const { return m_error; }
    // Lines read before the stop (1-based line of the error).
    int errorLine() const { return m_errorLine; }
    // Whether reading got as far as replacing the site's sheets.
    bool listReplaced() const { return m_listReplaced; }

private:
    QString m_firstLine;
    SheetEffects m_effects;
    QString m_error;
    int m_errorLine = 0;
    bool m_listReplaced = false;
};

} // namespace nippo
