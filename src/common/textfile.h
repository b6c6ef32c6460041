#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace nippo {

// What decoding a file noticed, for a one-line notice to the user.
struct TextNotes {
    bool utf8WithoutMark = false;  // valid UTF-8 with non-ASCII text but no mark
    int firstUnreadableLine = 0;  // 1-based line of the first unreadable byte; 0 when none
    int unreadableLines = 0;  // lines that held unreadable bytes
};

// The mark that stands for a byte code page 932 cannot read (〓, which the
// code page holds, so the file stays in it when saved).
constexpr char16_t kUnreadableMark = 0x3013;

// Reads a text file into lines. A UTF-8 or UTF-16 byte-order mark selects
// that encoding; without one, text that is valid UTF-8 and not plain ASCII
// is UTF-8, anything else code page 932; lines end at CR LF, CR or LF.
// On failure returns false and sets `error` to a sentence naming the file.
bool readTextLines(const QString &path, QStringList &lines, QString *error = nullptr, TextNotes *notes = nullptr);

// Reads a whole file. On failure returns false with `error` naming the file.
bool readFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);

// Decodes file content by the same rules. A byte that code page 932 cannot
// read becomes kUnreadableMark, an ordinary character of its line.
QString decodeText(const QByteArray &bytes, TextNotes *notes = nullptr);
QStringList splitLines(const QString &text);

// The notice that tells the user what decoding `fileName` noticed; empty
// when there is nothing to tell.
QString textNotice(const TextNotes &notes, const QString &fileName);

// Encodes lines as code page 932 with CR LF after every line and no mark;
// when a character cannot be represented there, as UTF-8 with a mark, so
// that no text is lost. A CR or LF inside a line is written as a space; the
// JIS forms of 〜 − ‖ — ¢ £ ¬ are written as their code page 932 look-alikes.
QByteArray encodeLines(const QStringList &lines);

// Writes lines one at a time through a temporary file, encoded as
// encodeLines does, so that memory holds one line at a time: code page 932,
// or UTF-8 with a mark when so asked. add() returns false once a character
// code page 932 cannot hold was met: the caller writes again as UTF-8.
class LineFileWriter
{
public:
    LineFileWriter(const QString &path, bool utf8);
    ~LineFileWriter();
    LineFileWriter(const LineFileWriter &) = delete;
    LineFileWriter &operator=(const LineFileWriter &) = delete;
    bool add(const QString &line);
    // Replaces the file with what was added; false with `error` set.
    bool commit(QString *error = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Writes the lines through a temporary file that replaces the old one only
// when everything was written. Returns false with `error` set on failure.
bool writeTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// Writes bytes the same way.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

}  // namespace nippo
