#pragma once

#include "rules/totalslayout.h"

#include <QAbstractTableModel>
#include <QList>

namespace nippo {

class CommandCore;
class SheetEditor;
class Site;

// The crew totals table of the current sheet: the stored
// table of the sheet, or every trade by name when the stored table folds
// trades into its 「その他 N 職種」 line. One column more, hidden and never stored.
class TotalsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TotalsModel(CommandCore &commands, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void refresh();
    TotalsLayout currentLayout(const TotalsTable &stored) const;

    const Site &m_site;
    SheetEditor &m_editor;
    TotalsTable m_stored;
    QString m_storedNo;
    TotalsLayout m_layout;
};

}  // namespace nippo
