#pragma once

#include "document/site.h"

#include <QStringList>

namespace nippo {

class SheetEditor;

// The work line the input dialog edits, as typed so far and not yet taken
// in by 登録 (line 0: the dialog edits none).
struct LineDraft {
    int line = 0;
    // Trade .. Inspection, then the overtime (record order of a work row).
    QStringList fields;

    bool isEmpty() const;
};

// What the recovery copy keeps: the site's content with what was typed and
// not yet stored taken in, as leaving the field or 登録 would store it — the
// fields typed on the sheet on screen, and the input dialog's line. A new
// sheet after the last one becomes the next row. `recount` tells whether
// the totals must be counted again (a work line or a new row changed).
SiteContent contentWithTyping(const Site &site, const SheetEditor &editor, const LineDraft &draft, bool *recount);

// Counts the totals of every sheet of `content` again (off the window's
// thread); figures that cannot be read leave the totals as they were.
void recountTotals(SiteContent &content);

}  // namespace nippo
