#pragma once

#include "document/site.h"

namespace nippo {

#include <algorithm>
#include <climits>

// What one step, undo, redo, open or save changed of the site, so that each
// view redraws what it shows of that and nothing else.
struct SiteChange {
    enum Part : unsigned {
        BasicSettings = 1u << 0,  // company, inspector, titles, options
        Titles = 1u << 1,  // 表示名 1 and 2, which the sheet shows
        Seal = 1u << 2,
        PrintOptions = 1u << 3,
        ContentList = 1u << 4,
        WorkerLists = 1u << 5,
        Sheets = 1u << 6,  // rows of the list: firstRow..lastRow
        Totals = 1u << 7,  // the totals counted from the sheets
        CurrentSheet = 1u << 8,  // the sheet on screen: its No., fields or dates
        ListView = 1u << 9,  // the list view's range, preview, search and period totals
        FileState = 1u << 10,  // the file's name, saved or read
    };
    unsigned parts = 0;
    int firstRow = INT_MAX;  // with Sheets: the list rows that changed
    int lastRow = -1;

    bool has(Part part) const { return (parts & part) != 0; }
    bool isEmpty() const { return parts == 0; }
    // Everything: a file was opened or a new site started.
    static SiteChange all() { return SiteChange{~0u, 0, INT_MAX}; }
    static SiteChange of(unsigned parts) { return SiteChange{parts}; }
    // Rows first..last of the list changed, and so did the totals counted from them.
    static SiteChange rows(int first, int last) { return SiteChange{Sheets | Totals, first, last}; }
    void merge(const SiteChange &other)
    {
        parts |= other.parts;
        firstRow = std::min(firstRow, other.firstRow);
        lastRow = std::max(lastRow, other.lastRow);
    }

    // The parts in which two states of the settings and lists differ.
    static SiteChange between(const SettingsState &before, const SettingsState &after);
};

}  // namespace nippo

Q_DECLARE_METATYPE(nippo::SiteChange)
