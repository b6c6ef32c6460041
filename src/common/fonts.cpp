/*
 * Registers, for each of the five font faces in the table, an ordered list of installed faces that
 * Qt tries in turn when the named face is missing.
 */
#include "fonts.h"

#include <QFont>
#include <QStringList>

namespace nippo {

void installFontSubstitutions()
{
    struct Substitution {
        const char *face;
        QStringList standIns;
    };
    const Substitution table[] = {
        {"ＭＳ Ｐ明朝", {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")}},
        {"ＭＳ 明朝", {QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")}},
        {"ＭＳ Ｐゴシック", {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}},
        {"ＭＳ ゴシック", {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")}},
        {"Tahoma", {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")}},
    };
    // The face names are UTF-8 byte strings, so they must go through fromUtf8 before Qt can match
    // them.
    for (const Substitution &s : table)
        QFont::insertSubstitutions(QString::fromUtf8(s.face), s.standIns);
}

}  // namespace nippo
