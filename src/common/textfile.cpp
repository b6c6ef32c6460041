#include "textfile.h"

#include "errortext.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace nippo {

namespace {
const char *const kAnsiCodePage = "windows-31j";
// A line break pasted into a field would split its line and shift every
// line after it; it is stored as a space.
QString withoutLineBreaks(const QString &line)
{
    if (!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')))
        return line;
    QString flat = line;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat;
}

// Characters that Japanese input on other systems types (the JIS forms) and
// that code page 932 holds only as its own look-alikes; stored as those, so
// that a wave dash does not turn the whole file into UTF-8.
void useCodePage932Forms(QString &text)
{
    static const char16_t forms[][2] = {
        {0x301C, 0xFF5E},  // 〜 wave dash
        {0x2212, 0xFF0D},  // − minus
        {0x2016, 0x2225},  // ‖ double vertical line
        {0x2014, 0x2015},  // — em dash
        {0x00A2, 0xFFE0},  // ¢
        {0x00A3, 0xFFE1},  // £
        {0x00AC, 0xFFE2},  // ¬
        {0x00A5, 0xFFE5},  // ¥ yen sign
        {0x203E, 0xFFE3},  // ‾ overline
        {0x2013, 0x2010},  // – en dash
    };
    for (QChar &c : text) {
        for (const auto &form : forms) {
            if (c.unicode() == form[0]) {
                c = QChar(form[1]);
                break;
            }
        }
    }
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder decoder(kAnsiCodePage);
    return decoder.decode(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

bool readTextLines(const QString &path, QStringList &lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 を開けませんでした。(%2)").arg(path, fileErrorText(file));
        return false;
    }
    lines = splitLines(decodeText(file.readAll()));
    return true;
}

QByteArray encodeLines(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += withoutLineBreaks(line);
        text += QLatin1String("\r\n");
    }
    useCodePage932Forms(text);
    QStringEncoder encoder(kAnsiCodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1 に書き込めませんでした。(%2)").arg(path, fileErrorText(file, bytes.size()));
        return false;
    }
    return true;
}

bool writeTextLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeFileAtomically(path, encodeLines(lines), error);
}

} // namespace nippo
