#pragma once

#include "document/recordlist.h"
#include "document/site.h"

namespace nippo::test {

// The sheets of a site built or changed for a test the way a file read does
// it: in a list of their own, handed to the site whole when this ends (which
// starts its history anew). Inside a scope: { SiteRows rows(site); rows->setCell(…); }
class SiteRows
{
public:
    explicit SiteRows(Site &site) : m_site(site) { m_list.assign(site.records.allRows(), site.records.sheetCount()); }
    ~SiteRows() { m_site.replaceRecords(m_list.allRows(), m_list.sheetCount()); }
    SiteRows(const SiteRows &) = delete;
    SiteRows &operator=(const SiteRows &) = delete;

    RecordList *operator->() { return &m_list; }
    RecordList &operator*() { return m_list; }

private:
    Site &m_site;
    RecordList m_list;
};

// One cell of a site's sheets changed as above.
inline void setSiteCell(Site &site, int row, int column, const QString &text)
{
    SiteRows rows(site);
    rows->ensureRow(row);
    rows->setCell(row, column, text);
}

// The sheet count of a site changed as above.
inline void setSiteSheetCount(Site &site, int count)
{
    SiteRows rows(site);
    rows->setSheetCount(count);
}

}  // namespace nippo::test
