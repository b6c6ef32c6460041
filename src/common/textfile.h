#pragma once

#include <QString>
#include <QStringList>

namespace nippo {

// Reads a text file into lines. A UTF-8 or UTF-16 byte-order mark selects
// that encoding, otherwise code page 932; lines end at CR LF, CR or LF.
// On failure returns false and sets `error` to a sentence naming the file.
bool readTextLines(const QString &path, QStringList &lines, QString *error = nullptr);

// Decodes file content by the same rules.
QString decodeText(const QByteArray &bytes);
QStringList splitLines(const QString &text);

// Encodes lines as code page 932 with CR LF after every line and no mark;
// when a character cannot be represented there, as UTF-8 with a mark, so
// that no text is lost. A CR or LF inside a line is written as a space; the
// JIS forms of 〜 − ‖ — ¢ £ ¬ are written as their code page 932 look-alikes.
QByteArray encodeLines(const QStringList &lines);

// Writes the lines through a temporary file that replaces the old one only
// when everything was written. Returns false with `error` set on failure.
bool writeTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// Writes bytes the same way.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace nippo
