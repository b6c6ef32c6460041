#pragma once

#include "recordlist.h"

#include <QString>

#include <array>

namespace nippo {

// The eight seal parameters, in record column order 270..277.
struct SealSettings {
    QString name = QStringLiteral("山田");
    QString size = QStringLiteral("16");
    QString x = QStringLiteral("19");
    QString y = QStringLiteral("6");
    QString spacing = QStringLiteral("22");
    QString circleSize = QStringLiteral("200");
    QString circleWidth = QStringLiteral("0");
    QString fontName = QStringLiteral("ＭＳ 明朝");

    QString value(int index) const;
    void setValue(int index, const QString &text);
};

// The basic settings of the settings form.
struct BasicSettings {
    QString inspector = QStringLiteral("山田");
    QString company = QStringLiteral("〇〇電気株式会社");
    QString title = QStringLiteral("作 業 指 示 書");
    QString subtitle = QStringLiteral("（安全衛生日誌）");
    QString defaultSiteAgent = QStringLiteral("山田太郎");
    bool carryTradesForward = false;
    bool noAutoSiteAgent = false;
    bool noAutoInspector = false;
    bool useSealImage = false;
    bool keepOwnContents = false;
    QString spareText = QStringLiteral("Label10 ※今は使っていない");
};

// The six print and export options of the list view.
struct PrintOptions {
    bool hideConfirmation = false;
    bool hideInspection = false;
    bool hideSiteAgent = false;
    bool hideChiefEngineer = false;
    bool hideSiteStaff = false;
    bool oldestAtBottom = true;
};

// Everything the data file and the settings files carry for one open site.
class Site
{
public:
    RecordList records;
    int nipoCount = 1;
    PrintOptions printOptions;
    BasicSettings basic;
    SealSettings seal;
    QString fileName;
    QString filePath;
};

} // namespace nippo
