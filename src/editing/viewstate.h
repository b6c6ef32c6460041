#pragma once

#include <QObject>
#include <QString>

namespace nippo {

// What the window shows around the sheet: the sheet or the list view, the
// list view's range fields, and where the list or the focus should go next.
class ViewState : public QObject
{
    Q_OBJECT
public:
    enum class View { Sheet, List };

    using QObject::QObject;

    View view() const { return m_view; }
    void setView(View view);
    // The range fields of the list view as typed: the first and last No.
    QString rangeFirst() const { return m_rangeFirst; }
    QString rangeLast() const { return m_rangeLast; }
    void setRangeFirst(const QString &text) { m_rangeFirst = text; }
    void setRangeLast(const QString &text) { m_rangeLast = text; }
    // The range from the first sheet to the last of `sheetCount`.
    void setWholeRange(int sheetCount);

signals:
    void viewChanged(nippo::ViewState::View view);
    // The list view should scroll to this list row and select it.
    void listRowShown(int row);
    // Focus should go to 昨日と同じ.
    void focusCarryForwardRequested();
    // The list view's range, preview, search or period totals changed.
    void listChanged();

private:
    View m_view = View::Sheet;
    QString m_rangeFirst;
    QString m_rangeLast;
};

}  // namespace nippo
