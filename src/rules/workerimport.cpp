#include "workerimport.h"

#include "common/text.h"
#include "common/texttable.h"
#include "document/recordlist.h"

#include <QSet>

namespace nippo {

namespace {

struct Worker {
    QString trade;
    QString responsible;
    QString confirmer;
    QString key() const { return trade + responsible + confirmer; }
};

}  // namespace

QString workersLeftOutText(int kept, int leftOut)
{
    return QStringLiteral(
               "作業員が%1件を超えたため、最初の%1件だけを読み込みました。残りの%2件は読み込まれていません。")
        .arg(kept)
        .arg(leftOut);
}

int importWorkers(const RecordList &records, TextTable &loadedWorkers)
{
    const int entryRows = loadedWorkers.rows() - 1;
    // Every distinct key once, in the order of first occurrence. The list's
    // rows limit the distinct entries, not the repeats, so a worker who first
    // comes on a late sheet of a long site is still offered.
    QSet<QString> seen;
    QList<Worker> distinct;
    int leftOut = 0;
    for (int r = 1; r < records.rows(); ++r) {
        for (int k = 1; k <= kWorkRowCount; ++k) {
            const Worker worker{records.cell(r, workRowColumn(k, WorkField::Trade)),
                                records.cell(r, workRowColumn(k, WorkField::Responsible)),
                                records.cell(r, workRowColumn(k, WorkField::Confirmation))};
            const QString key = worker.key();
            if (isBlank(worker.trade) || isBlank(key) || seen.contains(key))
                continue;
            seen.insert(key);
            if (distinct.size() < entryRows)
                distinct.append(worker);
            else
                ++leftOut;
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
    return leftOut;
}

}  // namespace nippo
