/*
 * Copies a zip package from one open file to another, carrying each member's bytes across
 * unchanged unless an edit names it; a named member is inflated, searched, edited and deflated
 * again as it streams. PackageEditor first reads the end record and the central directory of the
 * input. It then walks the members in directory order, writing each one at the output's current
 * position and patching that position into the member's directory record, and finally writes out
 * the patched directory and end record. Failures travel as the Failure and Stopped exceptions,
 * which editPackage turns into its boolean result and error text.
 */
#include "packageedit.h"

#include "common/errortext.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace nippo {

namespace {

// Zip format values: the record signatures, the fixed sizes of the end, local and central records,
// the general-purpose flag bit announcing a trailing data descriptor, and method 8, deflate.
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr qint64 kEndSize = 22;
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kCentralHeaderSize = 46;
constexpr quint16 kDescriptorFlag = 0x0008;
constexpr quint16 kDeflated = 8;
// Read, copy and zlib buffers are all 262144 bytes.
constexpr qint64 kChunk = 1 << 18;

// Little-endian readers and writers, as zip stores its fields; the bytes 50 4B read as 0x4B50.
quint16 get16(const char *p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}
quint32 get32(const char *p)
{
    return get16(p) | quint32(get16(p + 2)) << 16;
}
void put16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
void put32(char *p, quint32 v)
{
    put16(p, quint16(v & 0xFFFF));
    put16(p + 2, quint16(v >> 16));
}

// A member as the central directory records it.
struct Member {
    // A copy owned by the member, so run() and rewrite() can patch offsets, sizes and flags in
    // place before writeDirectory() writes it out. The accessors read fixed offsets: flags at 8,
    // method at 10, compressed size at 20, name length at 28 and local-header offset at 42. The
    // name follows the 46-byte fixed part.
    QByteArray record;  // the whole central directory record
    QByteArray name() const { return record.mid(kCentralHeaderSize, get16(record.constData() + 28)); }
    quint16 flags() const { return get16(record.constData() + 8); }
    quint16 method() const { return get16(record.constData() + 10); }
    quint32 compressedSize() const { return get32(record.constData() + 20); }
    quint32 offset() const { return get32(record.constData() + 42); }
};

// Carries a message for the user; editPackage() hands it back through its error argument.
struct Failure {
    QString cause;
};
// A producer asked to stop.
struct Stopped {};

class PackageEditor
{
public:
    PackageEditor(QFile &in, QFile &out) : m_in(in), m_out(out) {}

    // The order is fixed: readDirectory() fills m_members and m_directoryOffset, then each member
    // is written in directory order, then writeDirectory() follows. The output's members therefore
    // sit in directory order, whatever their order in the input.
    void run(const QList<PackageEdit> &edits)
    {
        readDirectory();
        // A member's bytes run to the next member or to the directory.
        std::vector<quint32> starts;
        for (const Member &m : m_members)
            starts.push_back(m.offset());
        std::sort(starts.begin(), starts.end());
        for (Member &member : m_members) {
            // The member's end is the next larger start: with members at 0, 120 and 500 and the
            // directory at 900, the member at 120 runs to 500 and the one at 500 runs to 900.
            const auto next = std::upper_bound(starts.begin(), starts.end(), member.offset());
            const qint64 end = next == starts.end() ? m_directoryOffset : *next;
            // An edit is matched by exact member name; only the first edit naming a member is
            // applied.
            const auto edit = std::find_if(edits.begin(), edits.end(),
                                           [&](const PackageEdit &e) { return e.member == member.name(); });
            // Taken before the member is written, so this is where its local header lands in the
            // output.
            const quint32 offset = quint32(m_out.pos());
            if (edit == edits.end())
                copy(member.offset(), end - member.offset());
            else
                rewrite(member, *edit);
            // The record now points at the member's new local header.
            put32(member.record.data() + 42, offset);
        }
        writeDirectory();
    }

private:
    QByteArray readAt(qint64 position, qint64 size)
    {
        // Any short read, including a position past the end, counts as a damaged package.
        if (!m_in.seek(position))
            throw Failure{fileErrorText(m_in)};
        QByteArray bytes = m_in.read(size);
        if (bytes.size() != size)
            throw Failure{QStringLiteral("壊れたパッケージ")};
        return bytes;
    }

    void write(const char *data, qint64 size)
    {
        if (m_out.write(data, size) != size)
            throw Failure{fileErrorText(m_out, size)};
    }

    void readDirectory()
    {
        const qint64 size = m_in.size();
        // The end record is 22 bytes plus a comment of at most 65535 bytes, so its signature must
        // lie in this tail; a file shorter than that is read whole.
        const qint64 tail = std::min<qint64>(size, kEndSize + 0xFFFF);
        const QByteArray end = readAt(size - tail, tail);
        qsizetype at = end.size() - kEndSize;
        // Scans backwards from the last place a whole end record fits, so the signature nearest
        // the end of the file is the one taken.
        while (at >= 0 && get32(end.constData() + at) != kEndSignature)
            --at;
        if (at < 0)
            throw Failure{QStringLiteral("壊れたパッケージ")};
        // Kept with its comment so writeDirectory() can write it back with only the directory size
        // and offset changed.
        m_end = end.mid(at);
        // The end record holds the member count at 10, the directory size at 12 and the directory
        // offset at 16.
        const int count = get16(m_end.constData() + 10);
        const quint32 directorySize = get32(m_end.constData() + 12);
        m_directoryOffset = get32(m_end.constData() + 16);
        const QByteArray directory = readAt(m_directoryOffset, directorySize);
        qsizetype pos = 0;
        for (int i = 0; i < count; ++i) {
            // Each record must fit in what was read and start with the central signature. Its
            // length is the 46-byte fixed part plus the name, extra field and comment lengths
            // stored at 28, 30 and 32.
            if (pos + kCentralHeaderSize > directory.size() || get32(directory.constData() + pos) != kCentralSignature)
                throw Failure{QStringLiteral("壊れたパッケージ")};
            const char *p = directory.constData() + pos;
            const qsizetype length = kCentralHeaderSize + get16(p + 28) + get16(p + 30) + get16(p + 32);
            m_members.push_back(Member{directory.mid(pos, length)});
            pos += length;
        }
    }

    void copy(qint64 from, qint64 size)
    {
        if (!m_in.seek(from))
            throw Failure{fileErrorText(m_in)};
        // Reads until size bytes are copied; an empty read before that means the input ended
        // early.
        while (size > 0) {
            const QByteArray chunk = m_in.read(std::min(size, kChunk));
            if (chunk.isEmpty())
                throw Failure{QStringLiteral("壊れたパッケージ")};
            write(chunk.constData(), chunk.size());
            size -= chunk.size();
        }
    }

    // Writes the member with the edit applied: a new local header without
    // extra field or descriptor, the data deflated again, then the header's
    // checksum and sizes filled in.
    void rewrite(Member &member, const PackageEdit &edit)
    {
        // Only deflated members are rewritten; any other method fails the whole edit.
        if (member.method() != kDeflated)
            throw Failure{QStringLiteral("未対応の圧縮形式")};
        QByteArray header = readAt(member.offset(), kLocalHeaderSize);
        // The old data begins after the local header's own name and extra field, whose lengths at
        // 26 and 28 can differ from the central record's.
        const qint64 dataStart =
            member.offset() + kLocalHeaderSize + get16(header.constData() + 26) + get16(header.constData() + 28);
        // Clearing the descriptor bit lets the sizes live in the header alone; they are filled in
        // by seeking back below.
        const quint16 flags = member.flags() & ~kDescriptorFlag;
        put16(header.data() + 6, flags);
        put16(header.data() + 26, quint16(member.name().size()));
        put16(header.data() + 28, 0);
        // The header goes out first with stale checksum and sizes, because these are known only
        // after the data has streamed.
        const qint64 headerAt = m_out.pos();
        write(header.constData(), header.size());
        write(member.name().constData(), member.name().size());

        const qint64 dataAt = m_out.pos();
        const Streamed streamed = streamEdited(dataStart, member.compressedSize(), edit);
        // The compressed size is what deflate actually wrote, measured by how far the output
        // position moved.
        const quint32 compressed = quint32(m_out.pos() - dataAt);
        put32(header.data() + 14, streamed.crc);
        put32(header.data() + 18, compressed);
        put32(header.data() + 22, streamed.size);
        // Seeking back needs the output opened for reading and writing. The final seek returns to
        // the end so the next member follows this one.
        if (!m_out.seek(headerAt) || m_out.write(header) != header.size() || !m_out.seek(m_out.size()))
            throw Failure{fileErrorText(m_out)};

        // The central record takes the same flags, checksum and sizes, at 8, 16, 20 and 24, so
        // both copies agree.
        char *record = member.record.data();
        put16(record + 8, flags);
        put32(record + 16, streamed.crc);
        put32(record + 20, compressed);
        put32(record + 24, streamed.size);
    }

    struct Streamed {
        quint32 crc = 0;
        quint32 size = 0;
    };

    // Reads compressedSize bytes of raw deflate data from dataStart, inflates them in chunks and
    // feeds the text through pass(), which writes through deflateOut(). The returned checksum and
    // size are those of the edited, uncompressed text.
    Streamed streamEdited(qint64 dataStart, qint64 compressedSize, const PackageEdit &edit)
    {
        struct Streams {
            z_stream inflater{};
            z_stream deflater{};
            Streams()
            {
                // Negative window bits select raw deflate without a zlib header, the form zip
                // members store. The destructor ends both streams however the function leaves.
                inflateInit2(&inflater, -MAX_WBITS);
                deflateInit2(&deflater, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            }
            ~Streams()
            {
                inflateEnd(&inflater);
                deflateEnd(&deflater);
            }
        } z;
        Streamed streamed;
        uLong crc = crc32(0, nullptr, 0);
        quint64 size = 0;
        QByteArray pending;
        // deflateOut's output buffer, reused for every call.
        std::vector<char> output(kChunk);

        // Checksums and counts the uncompressed bytes, then deflates them. Called with Z_FINISH
        // and no input, it flushes the rest of the stream.
        const auto deflateOut = [&](const char *data, qsizetype length, int flush) {
            // A null buffer would restart the checksum.
            if (length > 0)
                crc = crc32(crc, reinterpret_cast<const Bytef *>(data), uInt(length));
            size += quint64(length);
            z.deflater.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
            z.deflater.avail_in = uInt(length);
            int status = Z_OK;
            // Loops while deflate fills the whole buffer, since more output may be waiting. When
            // finishing, it also loops until the stream reports its end.
            do {
                z.deflater.next_out = reinterpret_cast<Bytef *>(output.data());
                z.deflater.avail_out = uInt(output.size());
                status = deflate(&z.deflater, flush);
                if (status == Z_STREAM_ERROR)
                    throw Failure{QStringLiteral("圧縮の失敗")};
                write(output.data(), qint64(output.size()) - z.deflater.avail_out);
            } while (z.deflater.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        };
        // Writes the replacement: either the fixed `to` bytes or whatever the producer hands over.
        // A producer answering false stops the whole package edit.
        const auto replace = [&] {
            if (!edit.produce) {
                deflateOut(edit.to.constData(), edit.to.size(), Z_NO_FLUSH);
                return;
            }
            const PackageWriter write = [&](const QByteArray &piece) {
                deflateOut(piece.constData(), piece.size(), Z_NO_FLUSH);
            };
            if (!edit.produce(write))
                throw Stopped{};
        };
        // Passes on what can no longer hold the start of the text looked for;
        // drops what lies between `from` and `until`.
        enum class Stage { Seeking, Skipping, Done } stage = Stage::Seeking;
        // last is true once the input is exhausted, so no tail needs holding back.
        const auto pass = [&](bool last) {
            if (stage == Stage::Seeking) {
                const qsizetype at = pending.indexOf(edit.from);
                if (at >= 0) {
                    // The text before the match goes out unchanged, then the replacement; the
                    // match itself is dropped.
                    deflateOut(pending.constData(), at, Z_NO_FLUSH);
                    replace();
                    pending.remove(0, at + edit.from.size());
                    // With no `until`, only `from` is replaced and everything after passes
                    // through.
                    stage = edit.until.isEmpty() ? Stage::Done : Stage::Skipping;
                }
            }
            if (stage == Stage::Skipping) {
                const qsizetype at = pending.indexOf(edit.until);
                if (at < 0) {
                    // Until the end marker appears, all but its last size-1 bytes are dropped;
                    // those are kept in case the marker spans two chunks. With a 4-byte `until`
                    // and 10 pending bytes, 7 are dropped and 3 kept.
                    pending.remove(0, pending.size() - std::min<qsizetype>(pending.size(), edit.until.size() - 1));
                    return;
                }
                pending.remove(0, at + edit.until.size());
                stage = Stage::Done;
            }
            // While seeking, the last from.size()-1 bytes are held back so a `from` split across
            // two inflated chunks is still found. With from "abc" and pending "xxxxab", "xxxx"
            // goes out and "ab" waits.
            const qsizetype keep =
                stage == Stage::Done || last ? 0 : std::min<qsizetype>(pending.size(), edit.from.size() - 1);
            deflateOut(pending.constData(), pending.size() - keep, Z_NO_FLUSH);
            pending.remove(0, pending.size() - keep);
        };

        if (!m_in.seek(dataStart))
            throw Failure{fileErrorText(m_in)};
        std::vector<char> inflated(kChunk);
        int status = Z_OK;
        // The central record's compressed size caps the reading; running out before the stream
        // ends counts as a damaged package.
        qint64 left = compressedSize;
        while (status != Z_STREAM_END) {
            const QByteArray input = m_in.read(std::min(left, kChunk));
            if (input.isEmpty())
                throw Failure{QStringLiteral("壊れたパッケージ")};
            left -= input.size();
            z.inflater.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
            z.inflater.avail_in = uInt(input.size());
            // Inflates until the input chunk is used up or the stream ends. pass(false) runs after
            // every output buffer, so pending stays small.
            do {
                z.inflater.next_out = reinterpret_cast<Bytef *>(inflated.data());
                z.inflater.avail_out = uInt(inflated.size());
                status = inflate(&z.inflater, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END)
                    throw Failure{QStringLiteral("壊れたパッケージ")};
                pending.append(inflated.data(), qsizetype(inflated.size()) - z.inflater.avail_out);
                pass(false);
            } while (z.inflater.avail_out == 0 && status != Z_STREAM_END);
        }
        // Flushes whatever is still held, then finishes the deflate stream.
        pass(true);
        deflateOut(nullptr, 0, Z_FINISH);
        // Not reaching Done means `from`, or its `until`, never appeared; the message names the
        // member and the missing text.
        if (stage != Stage::Done) {
            const QByteArray missing = stage == Stage::Seeking ? edit.from : edit.until;
            throw Failure{QStringLiteral("%1 に %2 がありません")
                              .arg(QString::fromUtf8(edit.member), QString::fromUtf8(missing))};
        }
        // Sizes above 32 bits cannot be stored in these records.
        if (size > 0xFFFFFFFFu)
            throw Failure{QStringLiteral("パッケージが大きすぎます")};
        streamed.crc = quint32(crc);
        streamed.size = quint32(size);
        return streamed;
    }

    void writeDirectory()
    {
        const qint64 directoryAt = m_out.pos();
        for (const Member &member : m_members)
            write(member.record.constData(), member.record.size());
        // Only the directory's size and offset change in the end record; the member count stays as
        // read.
        put32(m_end.data() + 12, quint32(m_out.pos() - directoryAt));
        put32(m_end.data() + 16, quint32(directoryAt));
        write(m_end.constData(), m_end.size());
    }

    QFile &m_in;
    QFile &m_out;
    std::vector<Member> m_members;
    qint64 m_directoryOffset = 0;
    QByteArray m_end;
};

}  // namespace

bool editPackage(const QString &source, const QString &target, const QList<PackageEdit> &edits, QString *error)
{
    QFile in(source);
    QFile out(target);
    try {
        if (!in.open(QIODevice::ReadOnly))
            throw Failure{fileErrorText(in)};
        // ReadWrite lets rewrite() seek back to patch local headers; Truncate drops any earlier
        // content.
        if (!out.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw Failure{fileErrorText(out, 1)};
        PackageEditor(in, out).run(edits);
        if (!out.flush())
            throw Failure{fileErrorText(out, 1)};
    } catch (const Failure &failure) {
        if (error)
            *error = failure.cause;
        return false;
    } catch (const Stopped &) {
        if (error)
            error->clear();
        return false;
    }
    return true;
}

}  // namespace nippo
