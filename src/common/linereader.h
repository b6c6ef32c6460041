#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace nippo {

// The first 80 characters of a line, followed by "…" when it goes on, for
// quoting a line in a message whatever its length.
inline QString lineExcerpt(QStringView line)
{
    constexpr qsizetype kQuoted = 80;
    if (line.size() <= kQuoted)
        return line.toString();
    const qsizetype cut = line[kQuoted - 1].isHighSurrogate() ? kQuoted - 1 : kQuoted;
    return line.first(cut).toString() + QStringLiteral("…");
}

// Reads the lines of a file one after another for the file readers; a
// missing line or a count that is not a number throws a Stop naming the line.
class LineReader
{
public:
    struct Stop {
        QString reason;
        int line;  // 1-based

        // The sentence that tells where reading of `fileName` stopped.
        QString message(const QString &fileName) const
        {
            return QStringLiteral("%1 の %2 行目で読込を中止しました（%3）。")
                .arg(fileName, QString::number(line), reason);
        }
    };

    explicit LineReader(const QStringList &lines) : m_lines(lines) {}

    const QString &next()
    {
        if (m_next >= m_lines.size())
            throw Stop{QStringLiteral("ファイルが途中で終わっています"), int(m_next) + 1};
        return m_lines[m_next++];
    }

    int nextCount()
    {
        const QString &line = next();
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        if (!ok || value < 0)
            throw Stop{QStringLiteral("'%1' は件数ではありません").arg(lineExcerpt(line)), int(m_next)};
        return value;
    }

    // "1" turns an option on, "0" off, anything else leaves it.
    void nextFlag(bool &option)
    {
        const QString &text = next();
        if (text == QLatin1String("1"))
            option = true;
        else if (text == QLatin1String("0"))
            option = false;
    }

private:
    const QStringList &m_lines;
    qsizetype m_next = 0;
};

inline QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace nippo
