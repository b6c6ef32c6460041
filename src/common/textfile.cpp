#include "textfile.h"

#include "common/durablefile.h"
#include "common/errortext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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

// Text without a mark is UTF-8 when it holds non-ASCII bytes and all of them
// form valid UTF-8; Japanese text in code page 932 practically never does.
bool readAsUtf8(const QByteArray &bytes, QString &text)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) < 0x80; });
    if (ascii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder.decode(bytes);
    if (!decoder.hasError())
        return true;
    text.clear();
    return false;
}

// Decodes code page 932 byte by byte structure: a byte that is neither a
// character nor the lead of a complete pair, and a pair the code page does
// not define, become the unreadable mark, so no stray control character can
// split a cell. Counts the lines that held such bytes.
class CodePage932Reader
{
public:
    // Code page 932 never gives more characters than bytes.
    explicit CodePage932Reader(qsizetype size) { m_text.reserve(size); }

    QString read(const QByteArray &bytes)
    {
        const qsizetype n = bytes.size();
        qsizetype runStart = 0;
        qsizetype i = 0;
        while (i < n) {
            const uchar b = uchar(bytes[i]);
            qsizetype length = characterLength(b, i + 1 < n ? uchar(bytes[i + 1]) : 0, i + 1 < n);
            // A literal SUB byte stays itself; it is what the decoder
            // gives for an undefined pair, so it is kept out of the runs.
            if (length > 0 && b != kSubstitute) {
                i += length;
                // Long runs go in pieces: the decoder's own buffer is twice
                // the size of what it decodes.
                if (i - runStart >= kPiece) {
                    appendRun(QByteArrayView(bytes).sliced(runStart, i - runStart));
                    runStart = i;
                }
                continue;
            }
            appendRun(QByteArrayView(bytes).sliced(runStart, i - runStart));
            if (b == kSubstitute)
                m_text += QChar(kSubstitute);
            else
                appendUnreadable();
            ++i;
            runStart = i;
        }
        appendRun(QByteArrayView(bytes).sliced(runStart, n - runStart));
        return m_text;
    }

    int firstUnreadableLine() const { return m_firstLine; }
    int unreadableLines() const { return m_lines; }

private:
    static constexpr uchar kSubstitute = 0x1A;
    static constexpr qsizetype kPiece = 1 << 20;

    // 1 or 2 for a complete character starting with `b`, 0 for a byte that
    // cannot start one (0x80, 0xA0, 0xFD–0xFF, a lead byte without trail).
    static qsizetype characterLength(uchar b, uchar next, bool hasNext)
    {
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF))
            return 1;
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const bool trail = hasNext && next >= 0x40 && next <= 0xFC && next != 0x7F;
        return lead && trail ? 2 : 0;
    }

    static bool isSubstitution(QChar c) { return c.unicode() == kSubstitute || c == QChar::ReplacementCharacter; }

    void appendRun(QByteArrayView run)
    {
        if (run.isEmpty())
            return;
        const QString decoded = m_decoder.decode(run);
        if (std::none_of(decoded.begin(), decoded.end(), isSubstitution)) {
            m_text += decoded;
            return;
        }
        for (QChar c : decoded) {
            if (isSubstitution(c))
                appendUnreadable();
            else
                m_text += c;
        }
    }

    void appendUnreadable()
    {
        countLines();
        if (m_line != m_lastNotedLine) {
            if (m_firstLine == 0)
                m_firstLine = m_line;
            ++m_lines;
            m_lastNotedLine = m_line;
        }
        m_text += QChar(kUnreadableMark);
    }

    // Brings the line number up to the end of the text so far.
    void countLines()
    {
        for (; m_counted < m_text.size(); ++m_counted) {
            const QChar c = m_text[m_counted];
            if (c == QLatin1Char('\r') || (c == QLatin1Char('\n') && !m_afterCr))
                ++m_line;
            m_afterCr = c == QLatin1Char('\r');
        }
    }

    QStringDecoder m_decoder{kAnsiCodePage};
    QString m_text;
    qsizetype m_counted = 0;
    bool m_afterCr = false;
    int m_line = 1;
    int m_lastNotedLine = 0;
    int m_firstLine = 0;
    int m_lines = 0;
};

}  // namespace

namespace {

// Replaces every `bad` character (a NUL, or what a decoder could not read)
// by kUnreadableMark and adds its lines to the notes.
void markUnreadable(QString &text, char16_t bad, TextNotes *notes)
{
    if (!text.contains(QChar(bad)))
        return;
    int line = 1;
    int lastCounted = 0;
    QChar *c = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = c[i].unicode();
        if (unit == u'\n' || (unit == u'\r' && !(i + 1 < n && c[i + 1] == QLatin1Char('\n'))))
            ++line;
        if (unit != bad)
            continue;
        c[i] = QChar(kUnreadableMark);
        if (!notes || lastCounted == line)
            continue;
        lastCounted = line;
        if (notes->firstUnreadableLine == 0 || line < notes->firstUnreadableLine)
            notes->firstUnreadableLine = line;
        ++notes->unreadableLines;
    }
}

}  // namespace

QString decodeText(const QByteArray &bytes, TextNotes *notes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Bytes that are no UTF-8 become 〓 as in code page 932.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(QByteArrayView(bytes).sliced(3));
        if (decoder.hasError())
            markUnreadable(text, 0xFFFD, notes);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder.decode(QByteArrayView(bytes).sliced(2));
    } else if (readAsUtf8(bytes, text)) {
        if (notes)
            notes->utf8WithoutMark = true;
    } else {
        CodePage932Reader reader(bytes.size());
        text = reader.read(bytes);
        if (notes) {
            notes->firstUnreadableLine = reader.firstUnreadableLine();
            notes->unreadableLines = reader.unreadableLines();
        }
    }
    // A NUL ends no cell: it is an unreadable character like any other.
    markUnreadable(text, 0, notes);
    return text;
}

QString textNotice(const TextNotes &notes, const QString &fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    if (notes.utf8WithoutMark)
        return QStringLiteral("%1 を UTF-8 の文字として読み込みました。").arg(name);
    if (notes.firstUnreadableLine == 0)
        return {};
    QString notice = QStringLiteral("%1 の %2 行目に読み取れない文字があり、〓 に置き換えました。")
                         .arg(name, QString::number(notes.firstUnreadableLine));
    if (notes.unreadableLines > 1)
        notice += QStringLiteral("（ほかに %1 行）").arg(notes.unreadableLines - 1);
    return notice;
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

QString notARegularFileText(const QString &path)
{
    const QFileInfo info(path);
    const QString name = QDir::toNativeSeparators(path);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("%1 を開けませんでした。（リンクの先がないか、リンクが循環しています）").arg(name);
    if (info.isDir())
        return QStringLiteral("%1 はフォルダのため読めません。ファイルを選んでください。").arg(name);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 は通常のファイルではない（名前付きパイプやデバイス）ため読めません。").arg(name);
    return {};
}

bool readFileBytes(const QString &path, QByteArray &bytes, QString *error)
{
    // A pipe or a device would block the read for good: only regular files are opened.
    const QString notRegular = notARegularFileText(path);
    if (!notRegular.isEmpty()) {
        if (error)
            *error = notRegular;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 を開けませんでした。(%2)").arg(path, fileErrorText(file));
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool readTextLines(const QString &path, QStringList &lines, QString *error, TextNotes *notes)
{
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    lines = splitLines(decodeText(bytes, notes));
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

struct LineFileWriter::State {
    DurableFile file;
    QStringEncoder encoder;
    bool utf8;
    bool failed = false;
    State(const QString &path, bool asUtf8)
        : file(path), encoder(asUtf8 ? QStringEncoder(QStringConverter::Utf8) : QStringEncoder(kAnsiCodePage)),
          utf8(asUtf8)
    {}
};

LineFileWriter::LineFileWriter(const QString &path, bool utf8) : m_state(std::make_unique<State>(path, utf8))
{
    m_state->failed = !m_state->file.open();
    if (!m_state->failed && utf8)
        m_state->failed = !m_state->file.write("\xEF\xBB\xBF", 3);
}

LineFileWriter::~LineFileWriter() = default;

bool LineFileWriter::add(const QString &line)
{
    State &state = *m_state;
    if (state.failed)
        return !state.encoder.hasError();
    QString text = withoutLineBreaks(line);
    text += QLatin1String("\r\n");
    useCodePage932Forms(text);
    const QByteArray bytes = state.encoder.encode(text);
    if (state.encoder.hasError()) {
        state.failed = true;
        return false;
    }
    state.failed = !state.file.write(bytes);
    return true;
}

namespace {

QString notWrittenText(const DurableFile &file)
{
    return QStringLiteral("%1 に書き込めませんでした。(%2)").arg(file.fileName(), file.errorText());
}

}  // namespace

bool LineFileWriter::commit(QString *error)
{
    State &state = *m_state;
    if (!state.failed && state.file.commit())
        return true;
    if (error)
        *error = notWrittenText(state.file);
    state.file.cancel();
    return false;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    DurableFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        if (error)
            *error = notWrittenText(file);
        return false;
    }
    return true;
}

bool writeTextLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeFileAtomically(path, encodeLines(lines), error);
}

}  // namespace nippo
