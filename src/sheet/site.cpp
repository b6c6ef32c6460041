#include "site.h"

namespace nippo {

QString SealSettings::value(int index) const
{
    const QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    return index >= 0 && index < 8 ? *fields[index] : QString();
}

void SealSettings::setValue(int index, const QString &text)
{
    QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    if (index >= 0 && index < 8)
        *fields[index] = text;
}

} // namespace nippo

namespace nippo {

PickLists::PickLists()
{
    lists[Content2] = QStringList{QString()};
    for (int i = 1; i <= 200; ++i) {
        lists[Planned].append(QString::number(i));
        lists[Actual].append(QString::number(i));
    }
    for (int half = 1; half <= 24; ++half)
        lists[Overtime].append(half % 2 == 0 ? QString::number(half / 2) : QStringLiteral("%1.5").arg(half / 2));
}

Site::Site()
{
    const char *const workerHeader[] = {"No.", "職種(社名)", "作業責任者", "確認者", ""};
    for (int c = 0; c < kWorkerListColumns; ++c) {
        basicWorkers.setCell(0, c, QString::fromUtf8(workerHeader[c]));
        loadedWorkers.setCell(0, c, QString::fromUtf8(workerHeader[c]));
    }
    contentList.setCell(0, 0, QStringLiteral("No."));
    contentList.setCell(0, 1, QStringLiteral("作 業 内 容"));
    contentList.setCell(1, 1, QStringLiteral("掘削範囲の墨出し作業"));
}

void Site::setSealUse(bool on)
{
    if (on && !basic.useSealImage)
        printOptions.hideSiteAgent = true;
    basic.useSealImage = on;
}

} // namespace nippo
