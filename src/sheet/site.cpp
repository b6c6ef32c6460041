#include "site.h"

namespace nippo {

QString SealSettings::value(int index) const
{
    switch (index) {
    case 0: return name;
    case 1: return size;
    case 2: return x;
    case 3: return y;
    case 4: return spacing;
    case 5: return circleSize;
    case 6: return circleWidth;
    case 7: return fontName;
    }
    return {};
}

void SealSettings::setValue(int index, const QString &text)
{
    QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    if (index >= 0 && index < 8)
        *fields[index] = text;
}

} // namespace nippo
