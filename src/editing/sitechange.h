#pragma once

#include "document/site.h"

namespace nippo {

// What one step, undo, redo or open changed of the site, so that each view
// redraws what it shows of that and nothing else.
struct SiteChange {
    enum Part : unsigned {
        BasicSettings = 1u << 0,  // company, inspector, titles, options
        Titles = 1u << 1,         // 表示名 1 and 2, which the sheet shows
        Seal = 1u << 2,
        PrintOptions = 1u << 3,
        ContentList = 1u << 4,
        WorkerLists = 1u << 5,
    };
    unsigned parts = 0;

    bool has(Part part) const { return (parts & part) != 0; }
    bool isEmpty() const { return parts == 0; }

    // The parts in which two states of the settings and lists differ.
    static SiteChange between(const SettingsState &before, const SettingsState &after);
};

} // namespace nippo

Q_DECLARE_METATYPE(nippo::SiteChange)
