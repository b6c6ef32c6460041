#include "workerimport.h"

#include "common/text.h"
#include "common/texttable.h"
#include "sheet/recordlist.h"

#include <QSet>

namespace nippo {

namespace {

struct Worker {
    QString trade;
    QString responsible;
    QString confirmer;
    QString key() const { return trade + responsible + confirmer; }
};

} // namespace

void importWorkers(const RecordList &records, TextTable &loadedWorkers)
{
    const int entryRows = loadedWorkers.rows() - 1;
    // Gather as the list fills: a key equal to the first or the last entry is
    // not appended again, and entries beyond the list's rows are dropped.
    QList<Worker> appended;
    for (int r = 1; r < records.rows(); ++r) {
        for (int k = 1; k <= kWorkRowCount; ++k) {
            const Worker worker{records.cell(r, workRowColumn(k, WorkField::Trade)),
                                records.cell(r, workRowColumn(k, WorkField::Responsible)),
                                records.cell(r, workRowColumn(k, WorkField::Confirmation))};
            const QString key = worker.key();
            if (isBlank(worker.trade) || isBlank(key))
                continue;
            if (!appended.isEmpty() && (key == appended.first().key() || key == appended.last().key()))
                continue;
            if (appended.size() < entryRows)
                appended.append(worker);
        }
    }
    // Later duplicates of a key are removed, the rows below moving up.
    QSet<QString> seen;
    QList<Worker> distinct;
    for (const Worker &worker : std::as_const(appended)) {
        if (!seen.contains(worker.key())) {
            seen.insert(worker.key());
            distinct.append(worker);
        }
    }
    for (int r = 1; r <= entryRows; ++r) {
        QList<QString> cells(loadedWorkers.columns());
        cells[0] = QString::number(r);
        if (r - 1 < distinct.size()) {
            const Worker &worker = distinct[r - 1];
            cells[1] = worker.trade;
            cells[2] = worker.responsible;
            cells[3] = worker.confirmer;
        }
        loadedWorkers.setRow(r, cells);
    }
}

} // namespace nippo
