/*
 * Gives each member of a ZIP archive by name. It scans back for the end-of-central-directory
 * record, then walks the central directory entries from the offset that record holds. Each entry
 * points to its local header, and the member's data starts right after it; stored members are
 * taken as they are, others are inflated as raw deflate. Reads past the end of the buffer yield 0
 * through the two helper lambdas, which ends the walk.
 */
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtEndian>

#include <zlib.h>

// The members of a ZIP file by name, inflated, read through its central directory: enough to see
// what a spreadsheet file holds. A file that is no ZIP gives no members.
namespace kb::testfiles {

// Inflates into a buffer of the uncompressed size the directory gives; negative window bits tell
// zlib the data has no header. Any result short of a complete stream, a too small buffer among
// them, gives an empty array.
inline QByteArray inflateRaw(const QByteArray &deflated, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

inline QMap<QString, QByteArray> zipMembers(const QByteArray &zip)
{
    const auto u16 = [&zip](qsizetype at) { return at + 2 <= zip.size() ? qFromLittleEndian<quint16>(zip.constData() + at) : 0; };
    const auto u32 = [&zip](qsizetype at) { return at + 4 <= zip.size() ? qFromLittleEndian<quint32>(zip.constData() + at) : 0; };
    // The end record's fixed part is 22 bytes, so the search starts at the last place its
    // signature fits and goes backward past any trailing comment; a shorter input gives no
    // members.
    qsizetype end = zip.size() - 22;
    while (end >= 0 && u32(end) != 0x06054b50)
        --end;
    QMap<QString, QByteArray> members;
    if (end < 0)
        return members;
    qsizetype entry = u32(end + 16);
    // The count comes from the end record, and the loop also stops at the first entry without the
    // central directory signature.
    for (int i = 0; i < u16(end + 10) && u32(entry) == 0x02014b50; ++i) {
        const quint16 method = u16(entry + 10);
        const qsizetype stored = u32(entry + 20), size = u32(entry + 24);
        const qsizetype nameLength = u16(entry + 28);
        const QString name = QString::fromUtf8(zip.mid(entry + 46, nameLength));
        const qsizetype local = u32(entry + 42);
        // The local header's 30 fixed bytes are followed by its own name and extra field, whose
        // lengths can differ from the central entry's.
        const QByteArray data = zip.mid(local + 30 + u16(local + 26) + u16(local + 28), stored);
        members.insert(name, method == 0 ? data : inflateRaw(data, size));
        // Next entry: 46 fixed bytes plus the name, extra field and comment lengths.
        entry += 46 + nameLength + u16(entry + 30) + u16(entry + 32);
    }
    return members;
}

} // namespace kb::testfiles
