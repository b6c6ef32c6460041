// The captions of the sheet's fields are spelled once, in the field schema:
// no other file of the program writes one as a string literal.
#include "support/testregistry.h"

#include "document/fieldschema.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace {

struct Literal {
    int line;
    QString text;
};

// The string literals of a C++ source with their escapes read; comments and
// character literals are passed over.
QList<Literal> stringLiterals(const QString &source)
{
    QList<Literal> literals;
    const qsizetype n = source.size();
    int line = 1;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (source.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else if (source.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(source.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('\'') && (i == 0 || !source[i - 1].isDigit())) {
            // A character literal; a quote after a digit separates digits (1'000).
            qsizetype j = i + 1;
            while (j < n && source[j] != QLatin1Char('\''))
                j += source[j] == QLatin1Char('\\') ? 2 : 1;
            i = j + 1;
        } else if (c == QLatin1Char('"')) {
            QString text;
            qsizetype j = i + 1;
            while (j < n && source[j] != QLatin1Char('"')) {
                if (source[j] == QLatin1Char('\\') && j + 1 < n) {
                    const QChar escaped = source[j + 1];
                    text += escaped == QLatin1Char('n') ? QChar(u'\n')
                        : escaped == QLatin1Char('t')   ? QChar(u'\t')
                                                        : escaped;
                    j += 2;
                } else {
                    text += source[j++];
                }
            }
            literals.append({line, text});
            i = j + 1;
        } else {
            ++i;
        }
    }
    return literals;
}

QString readSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// "No." also begins every message that names a sheet and heads the master
// lists' own numbers, so it is not held to one spelling.
QStringList checkedCaptions()
{
    QStringList captions = nippo::allCaptions();
    captions.removeAll(QStringLiteral("No."));
    return captions;
}

}  // namespace

class CaptionSpelling : public QObject
{
    Q_OBJECT
private slots:
    // The reader sees the literals as the compiler does: escapes, comments,
    // character literals and digit separators.
    void literalsAreReadAsWritten()
    {
        const QString source =
            QStringLiteral("int a = 1'000; char q = '\"'; // \"comment\"\n"
                           "/* \"block\"\n */ auto s = QStringLiteral(\"予定\\n人員\"); auto t = u\"\\\"x\\\"\";\n");
        const QList<Literal> literals = stringLiterals(source);
        QCOMPARE(literals.size(), 2);
        QCOMPARE(literals[0].text, QStringLiteral("予定\n人員"));
        QCOMPARE(literals[0].line, 3);
        QCOMPARE(literals[1].text, QStringLiteral("\"x\""));
    }

    // The schema file itself spells every caption, so the reader finds them there.
    void theSchemaSpellsEveryCaption()
    {
        QStringList spelled;
        for (const Literal &literal :
             stringLiterals(readSource(QStringLiteral(NIPPO_SOURCE_DIR "/src/document/fieldschema.cpp"))))
            spelled << literal.text;
        const QStringList captions = checkedCaptions();
        QVERIFY(captions.size() > 50);
        for (const QString &caption : captions)
            QVERIFY2(spelled.contains(caption), qPrintable(caption));
    }

    // No other file of src/ writes a caption as a literal of its own.
    void noCaptionIsSpelledOutsideTheSchema()
    {
        const QString src = QStringLiteral(NIPPO_SOURCE_DIR "/src");
        const QStringList captions = checkedCaptions();
        QStringList found;
        int files = 0;
        QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = path.mid(src.size() + 1);
            if (file.startsWith(QLatin1String("document/fieldschema.")))
                continue;
            ++files;
            for (const Literal &literal : stringLiterals(readSource(path))) {
                if (captions.contains(literal.text))
                    found << QStringLiteral("src/%1:%2: \"%3\"").arg(file).arg(literal.line).arg(literal.text);
            }
        }
        QVERIFY(files > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

NIPPO_TEST(CaptionSpelling)
#include "test_captionspelling.moc"
