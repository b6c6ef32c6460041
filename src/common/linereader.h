#pragma once

#include <QString>
#include <QStringList>

namespace nippo {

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
            return QStringLiteral("%1 の %2 行目で読込を中止しました（%3）。").arg(fileName).arg(line).arg(reason);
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
            throw Stop{QStringLiteral("'%1' は件数ではありません").arg(line), int(m_next)};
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

} // namespace nippo
