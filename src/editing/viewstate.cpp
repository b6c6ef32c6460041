/*
 * Holds the shown view and the list range texts; setView emits viewChanged only on a real change.
 */
#include "viewstate.h"

namespace nippo {

void ViewState::setView(View view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged(view);
}

void ViewState::setWholeRange(int sheetCount)
{
    m_rangeFirst = QStringLiteral("1");
    m_rangeLast = QString::number(sheetCount);
}

}  // namespace nippo
