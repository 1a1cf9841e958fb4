/*
 * Reads and writes a single-file archive: member data blocks one after another, then a registry of
 * fixed-size entry records, usually deflated, then a trailer holding the entry count, the registry
 * position and a CRC-32 of everything before it. Opening checks that CRC and loads the registry
 * into m_entries. Adding files builds a whole new archive in a temporary file from the old data
 * area, the new members and a fresh registry, then moves it into place and reopens it. Extracting
 * and testing check the block layout first, then inflate each member in pieces, reporting progress
 * through OnProgress.
 */
#include "TZLBArchive.h"

#include "ArchiveError.h"
#include "DeflateWriter.h"
#include "InflateReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace kb {

namespace {

// Chunk sizes: 10 KiB for the archive CRC, 4 KiB pieces for unpacking and its progress, 64 KiB for
// copying and buffered writing.
constexpr qint64 CrcChunkSize = 10240;
constexpr qint64 PieceSize = 4096;
constexpr qint64 CopyChunkSize = 64 * 1024;
// No deflate stream inflates to more than 1032 times its length.
constexpr qint64 MaxDeflateRatio = 1032;
// Sizes and offsets are signed 32-bit fields.
constexpr qint64 MaxOffset = std::numeric_limits<qint32>::max();
// Far more members than a data directory has files, and a registry of at most 35 MB in memory.
constexpr qint64 MaxEntries = 65536;

// A value outside the four enumerators falls back to zlib's default level.
int zlibLevel(TFileCompressionLevel level)
{
    switch (level) {
    case TFileCompressionLevel::fcNone: return Z_NO_COMPRESSION;
    case TFileCompressionLevel::fcFastest: return Z_BEST_SPEED;
    case TFileCompressionLevel::fcDefault: return Z_DEFAULT_COMPRESSION;
    case TFileCompressionLevel::fcMaximum: return Z_BEST_COMPRESSION;
    }
    return Z_DEFAULT_COMPRESSION;
}

quint32 updateCrc(quint32 crc, const char *data, qint64 size)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef *>(data), size_t(size)));
}

// Rounds counter/total to a whole percent, with ties going to the even value. 1 of 8 is 12.5 and
// gives 12, 3 of 8 is 37.5 and gives 38, and 2 of 3 gives 67. A total of zero or below gives 0.
int halfEvenPercentage(qint64 counter, qint64 total)
{
    if (total <= 0)
        return 0;
    qint64 percent = counter * 100 / total;
    const qint64 twiceRemainder = 2 * (counter * 100 % total);
    if (twiceRemainder > total || (twiceRemainder == total && percent % 2 == 1))
        ++percent;
    return int(percent);
}

// lastIndexOf gives -1 when there is no '/', so the whole path is returned.
QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The path up to and including its last separator; empty for a bare name.
QString directoryOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Only A to Z are folded, so other letters must match exactly: "ÄB" equals "Äb" but not "äb".
bool sameIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    const auto fold = [](QChar c) {
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a.at(i)) != fold(b.at(i)))
            return false;
    }
    return true;
}

// A member name from an archive is untrusted: it must name a file inside the target directory.
bool isSafeMemberName(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(QChar(0));
}

// A stored directory is appended to the destination, so it must not climb out of it or carry a
// drive. Both separators count, as archives come from either platform.
bool isSafeStoredDirectory(const QString &directory)
{
    if (directory.contains(QChar(0)))
        return false;
    // Backslashes become slashes first, so the ".." in "a\..\b" is found as a part. A second
    // character ':' as in "c:x" is refused as a drive.
    const QString normal = QString(directory).replace(u'\\', u'/');
    if (normal.size() >= 2 && normal.at(1) == u':')
        return false;
    // Only a whole part ".." is refused; a part such as "a..b" passes.
    return !normal.split(u'/', Qt::SkipEmptyParts).contains(u".."_s);
}

// Copies exactly count bytes; a short read or short write of any chunk gives false, so a source
// that ends early counts as a failure.
bool copyBytes(QIODevice &from, QIODevice &to, qint64 count)
{
    std::vector<char> chunk(CopyChunkSize);
    while (count > 0) {
        const qint64 got = from.read(chunk.data(), std::min(count, CopyChunkSize));
        if (got <= 0 || to.write(chunk.data(), got) != got)
            return false;
        count -= got;
    }
    return true;
}

bool writeAll(QIODevice &to, const QByteArray &bytes)
{
    return to.write(bytes) == bytes.size();
}

// Goes through QFile's file name encoding so std::filesystem sees the same bytes QFile uses.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// An extraction target written through a buffer of 64 KiB. What was handed to it reaches the file
// also when the extraction ends early.
class TargetFile
{
public:
    explicit TargetFile(const QString &path) : m_file(path) { m_buffer.reserve(CopyChunkSize); }
    // Flushing on destruction keeps the bytes already handed over in the file when an exception
    // ends the extraction.
    ~TargetFile() { flush(); }
    TargetFile(const TargetFile &) = delete;
    TargetFile &operator=(const TargetFile &) = delete;

    bool open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered); }
    // Bytes collect until the buffer reaches 64 KiB and then go out in one write; one call's data
    // may push it past that size before the flush.
    bool write(const char *data, qint64 size)
    {
        m_buffer.insert(m_buffer.end(), data, data + size);
        return qint64(m_buffer.size()) < CopyChunkSize || flush();
    }
    bool close()
    {
        const bool written = flush();
        m_file.close();
        // A failed last write and any error QFile recorded both count as failure.
        return written && m_file.error() == QFileDevice::NoError;
    }

private:
    bool flush()
    {
        const qint64 size = qint64(m_buffer.size());
        // An empty buffer counts as written, so flushing twice costs no extra write.
        const bool written = size == 0 || m_file.write(m_buffer.data(), size) == size;
        m_buffer.clear();
        return written;
    }

    QFile m_file;
    std::vector<char> m_buffer;
};

// The temporary file is private to its owner; the archive keeps the permissions of the one it
// replaces, and a new one gets those of any file created in its place.
void takeOverPermissions(const QString &temp, const QString &archive)
{
    if (QFileInfo::exists(archive)) {
        QFile::setPermissions(temp, QFile::permissions(archive));
        return;
    }
    // umask can only be read by setting it, so it is set to 0 and restored at once; a umask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::error_code ignored;
    // A failure to set the permissions is ignored, and the file keeps the temporary file's own
    // permissions.
    std::filesystem::permissions(fsPath(temp), std::filesystem::perms(0666 & ~mask), ignored);
}

// Puts from in place of to; the old file at to stays untouched until the new one is complete.
void replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target in one step.
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    if (!error)
        return;
    // A rename cannot cross file systems: copy beside the target first.
    QTemporaryFile beside(QFileInfo(to).absolutePath() + u"/ZLBXXXXXX"_s);
    QFile source(from);
    // Any failure here throws cannotCreate with the old target untouched, and the copy beside it
    // removes itself.
    if (!beside.open() || !source.open(QIODevice::ReadOnly) || !copyBytes(source, beside, source.size())
        || !beside.flush())
        throw FileError::cannotCreate(to);
    std::filesystem::rename(fsPath(beside.fileName()), fsPath(to), error);
    if (error)
        throw FileError::cannotCreate(to);
    // The copy is kept only after its rename succeeded; the source temporary file is then removed.
    beside.setAutoRemove(false);
    source.remove();
}

} // namespace

TZLBArchive::TZLBArchive() = default;

TZLBArchive::~TZLBArchive() = default;

// An empty archive name is what marks that no archive is open.
void TZLBArchive::requireOpen() const
{
    if (m_archiveName.isEmpty())
        throw ArchiveError::noArchiveOpen();
}

void TZLBArchive::openForReading(QFile &archive) const
{
    if (!archive.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw ArchiveError::unableToOpen(archive.fileName());
}

// Only records the name: no file exists until AddFiles writes one, and m_newArchive tells
// writeArchive there is no old data area to copy. An empty name leaves the archive closed.
void TZLBArchive::CreateArchive(const QString &fileName)
{
    CloseArchive();
    if (fileName.isEmpty())
        return;
    if (QFileInfo::exists(fileName))
        throw ArchiveError::fileAlreadyExists();
    m_archiveName = fileName;
    if (OnArchiveOpened)
        OnArchiveOpened();
    m_newArchive = true;
}

// Returns false only for an empty name; every other failure throws.
bool TZLBArchive::OpenArchive(const QString &fileName)
{
    CloseArchive();
    if (fileName.isEmpty())
        return false;
    if (!QFileInfo::exists(fileName))
        throw ArchiveError::archiveNotFound();
    QFile archive(fileName);
    openForReading(archive);
    const qint64 length = archive.size();
    // An empty file has an all-zero trailer, which matches the CRC of nothing.
    TZLBTrailer trailer;
    quint32 crc = 0;
    if (length > 0) {
        if (length < TZLBTrailer::Size)
            throw ArchiveError::corrupted();
        // The CRC covers every byte except the trailer, the same range writeRegistryAndTrailer
        // computed before appending it.
        crc = StreamCRC(archive, TZLBTrailer::Size);
        const QByteArray bytes = archive.seek(length - TZLBTrailer::Size) ? archive.read(TZLBTrailer::Size)
                                                                          : QByteArray();
        if (bytes.size() != TZLBTrailer::Size)
            throw ArchiveError::corrupted();
        trailer = TZLBTrailer::fromBytes(bytes.constData());
    }
    if (trailer.crc != crc)
        throw ArchiveError::corrupted();
    std::optional<QList<TZLBEntry>> entries = readRegistry(archive, trailer, length);
    if (!entries) {
        CloseArchive();
        throw ArchiveError::unableToReadFileList();
    }
    // Entries, trailer and name are set only after every check passed, so a failed open leaves the
    // archive closed.
    m_entries = std::move(*entries);
    m_trailer = trailer;
    m_archiveName = fileName;
    if (OnArchiveOpened)
        OnArchiveOpened();
    archive.close();
    reportIdle();
    return true;
}

std::optional<QList<TZLBEntry>> TZLBArchive::readRegistry(QFile &archive, const TZLBTrailer &trailer,
                                                          qint64 length)
{
    // With no entries, no registry is read, whatever the offset says.
    if (trailer.entryCount == 0)
        return QList<TZLBEntry>();
    const qint64 registryEnd = length - TZLBTrailer::Size;
    // Count and offset come from the file, so they are bounded before any seek or allocation: at
    // most 65536 entries and an offset before the trailer.
    if (trailer.entryCount < 0 || trailer.entryCount > MaxEntries || trailer.registryOffset < 0
        || trailer.registryOffset > registryEnd || !archive.seek(trailer.registryOffset))
        return std::nullopt;
    const qint64 available = registryEnd - trailer.registryOffset;
    // For example, 3 entries make 3 * RecordSize bytes of records expected, whether stored plain
    // or deflated.
    const qint64 size = qint64(trailer.entryCount) * TZLBEntry::RecordSize;
    QByteArray records;
    // A deflated registry may not claim more than its available bytes could inflate to, and a
    // plain one must fit in them. Any other flag or failed bound leaves records empty, which the
    // size check below rejects.
    if (trailer.registryCompressed == 1 && size <= available * MaxDeflateRatio) {
        // The inflater may read only the bytes between the registry offset and the trailer.
        InflateReader inflater(archive, available);
        beginStep(u"Extracting archive registry"_s, size);
        char piece[PieceSize];
        while (records.size() < size) {
            const qint64 wanted = std::min(PieceSize, size - records.size());
            if (!inflater.readExactly(piece, wanted))
                return std::nullopt;
            records.append(piece, wanted);
            reportCounter(records.size());
        }
    } else if (trailer.registryCompressed == 0 && size <= available) {
        records = archive.read(size);
    }
    if (records.size() != size)
        return std::nullopt;
    QList<TZLBEntry> entries;
    entries.reserve(trailer.entryCount);
    // The size check above guarantees a whole number of fixed-size records.
    for (qint64 offset = 0; offset < size; offset += TZLBEntry::RecordSize)
        entries.append(TZLBEntry::fromRecord(records.constData() + offset));
    return entries;
}

// Ends with an idle progress report carrying the now empty name.
void TZLBArchive::CloseArchive()
{
    m_entries.clear();
    m_newArchive = false;
    m_trailer = TZLBTrailer();
    m_archiveName.clear();
    reportIdle();
}

// Consumes the list: directories are replaced by their files, and writeArchive removes each file
// once it has been handled. A failed write comes back as false with lastWriteError set; only
// requireOpen still throws.
bool TZLBArchive::AddFiles(QStringList &files)
{
    requireOpen();
    m_lastWriteError.clear();
    expandDirectories(files);
    // Kept so the entries appended for this call can be dropped when the write fails.
    const QList<TZLBEntry> entriesBefore = m_entries;
    try {
        writeArchive(files);
        return true;
    } catch (const Error &error) {
        // The archive file is as it was, so the entry list goes back to mirror it.
        if (!m_archiveName.isEmpty())
            m_entries = entriesBefore;
        m_lastWriteError = error.text();
        return false;
    }
}

// Each directory is taken out of the list. With recursion on, its files are appended at the end,
// where this same loop then checks them; without recursion the directory is dropped.
void TZLBArchive::expandDirectories(QStringList &files)
{
    for (qsizetype i = 0; i < files.size();) {
        if (!QFileInfo(files.at(i)).isDir()) {
            ++i;
            continue;
        }
        const QString directory = files.takeAt(i);
        if (m_recursePaths)
            AddDirectory(directory, files);
    }
}

void TZLBArchive::writeArchive(QStringList &files)
{
    // The scope guard removes the temporary file on any exit before the replacement succeeds.
    const QString tempName = MakeTempFileName();
    auto removeTemp = qScopeGuard([&] { QFile::remove(tempName); });
    QFile temp(tempName);
    if (!temp.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileError::cannotCreate(tempName);
    if (!m_newArchive) {
        QFile archive(m_archiveName);
        openForReading(archive);
        // Copying everything up to the old registry keeps each old member at its offset, so the
        // old entries stay valid; the old registry is replaced by the new one.
        if (!copyBytes(archive, temp, m_trailer.registryOffset))
            throw ArchiveError::unableToOpen(m_archiveName);
    }
    // A file leaves the list only after it was handled, whether it was added or skipped.
    while (!files.isEmpty()) {
        addFile(temp, files.constFirst());
        files.removeFirst();
    }
    writeRegistryAndTrailer(temp);
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        throw FileError::cannotCreate(tempName);
    takeOverPermissions(tempName, m_archiveName);
    replaceFile(tempName, m_archiveName);
    removeTemp.dismiss();
    const QString name = m_archiveName;
    // Reopening reads back what was just written and checks its CRC and registry. If that fails,
    // the new file is deleted, and m_archiveName stays empty, so AddFiles does not restore the
    // entries.
    CloseArchive();
    try {
        OpenArchive(name);
    } catch (const Error &) {
        QFile::remove(name);
        throw;
    }
}

// A duplicate only triggers a message; the file is still added as a further member.
void TZLBArchive::addFile(QFile &temp, const QString &path)
{
    if (OnErrorLogged && IndexOfFile(path) >= 0)
        OnErrorLogged(ArchiveError::alreadyInArchive(path).text());
    // A file that cannot be read or compressed, even for lack of memory, is logged and skipped,
    // and the rest of the list goes on.
    try {
        m_entries.append(compressFile(temp, path));
    } catch (const Error &) {
        logError(ArchiveError::unableToOpen(path).text());
    } catch (const std::bad_alloc &) {
        logError(ArchiveError::unableToOpen(path).text());
    }
}

TZLBEntry TZLBArchive::compressFile(QFile &temp, const QString &path)
{
    // A name that extraction would refuse is not added in the first place.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !isSafeMemberName(info.fileName()) || !file.open(QIODevice::ReadOnly))
        throw ArchiveError::unableToOpen(path);
    const qint64 size = file.size();
    // Sizes are stored as signed 32-bit fields, so a larger file cannot be recorded.
    if (size > MaxOffset)
        throw ArchiveError::unableToOpen(path);
    // The member's block starts at the temporary file's current end, which also becomes its
    // dataOffset.
    const qint64 offset = temp.pos();
    try {
        return writeMember(temp, file, path, offset);
    } catch (...) {
        // A member left out leaves no bytes behind: the next one starts where this one would have.
        temp.resize(offset);
        temp.seek(offset);
        throw;
    }
}

TZLBEntry TZLBArchive::writeMember(QFile &temp, QFile &file, const QString &path, qint64 offset)
{
    // The stream goes straight into the archive, so memory stays the same whatever the file's size.
    const qint64 size = file.size();
    beginStep(u"Updating %1"_s.arg(path), size);
    // The count the deflater's callback passes becomes the step's counter against the file's size.
    DeflateWriter deflater(temp, zlibLevel(m_compressionLevel), [this](qint64 consumed) { reportCounter(consumed); });
    quint32 crc = 0;
    std::vector<char> chunk(CopyChunkSize);
    // Reads exactly the size measured at the start; a file that shrinks meanwhile ends with got 0,
    // and the member is refused.
    for (qint64 total = 0; total < size;) {
        const qint64 got = file.read(chunk.data(), std::min(CopyChunkSize, size - total));
        if (got <= 0 || !deflater.write(chunk.data(), got))
            throw ArchiveError::unableToOpen(path);
        crc = updateCrc(crc, chunk.data(), got);
        total += got;
    }
    if (!deflater.finish())
        throw ArchiveError::unableToOpen(path);

    TZLBEntry entry;
    entry.crc = crc;
    entry.fileName = TZLBEntry::recordForm(fileNameOf(path));
    entry.directory = m_savePaths ? TZLBEntry::recordForm(directoryOf(path)) : QString();
    entry.uncompressedSize = qint32(size);
    entry.dataOffset = qint32(offset);
    const qint64 compressedSize = temp.pos() - offset;
    // Example: a 100-byte file that deflates to 108 bytes is stored as its 100 plain bytes, and no
    // level is recorded.
    entry.storedUnchanged = compressedSize >= size;
    entry.storedSize = qint32(entry.storedUnchanged ? size : compressedSize);
    // The block's end must still fit a 32-bit offset, or the following member and the registry
    // could not be addressed.
    if (offset + entry.storedSize > MaxOffset)
        throw ArchiveError::unableToOpen(path);
    if (entry.storedUnchanged) {
        // The stream is not shorter than the file: the file's own bytes take its place.
        if (!temp.resize(offset) || !temp.seek(offset) || !file.seek(0) || !copyBytes(file, temp, size))
            throw ArchiveError::unableToOpen(path);
    } else {
        entry.level = quint8(m_compressionLevel);
    }
    return entry;
}

void TZLBArchive::writeRegistryAndTrailer(QFile &temp)
{
    const qint64 registryOffset = temp.pos();
    if (registryOffset > MaxOffset)
        throw FileError::cannotCreate(temp.fileName());
    QByteArray records;
    records.reserve(m_entries.size() * TZLBEntry::RecordSize);
    for (const TZLBEntry &entry : std::as_const(m_entries))
        records += entry.toRecord();

    TZLBTrailer trailer;
    trailer.entryCount = qint32(m_entries.size());
    trailer.registryOffset = qint32(registryOffset);
    beginStep(u"Writing archive registry"_s, 0);
    // The registry step has no total, so each callback reports 0 percent.
    DeflateWriter deflater(temp, zlibLevel(m_compressionLevel), [this](qint64) { reportCounter(0); });
    // If deflating fails, the file is cut back to the registry offset and the plain records are
    // written; the compressed flag then keeps the default trailer's value.
    if (deflater.write(records.constData(), records.size()) && deflater.finish()) {
        trailer.registryLength = qint32(temp.pos() - registryOffset);
        trailer.registryCompressed = 1;
    } else if (!temp.resize(registryOffset) || !temp.seek(registryOffset) || !writeAll(temp, records)) {
        throw FileError::cannotCreate(temp.fileName());
    }
    // The CRC is taken over the data and registry written so far, before the trailer itself is
    // appended.
    trailer.crc = StreamCRC(temp, 0);
    if (!writeAll(temp, trailer.toBytes()))
        throw FileError::cannotCreate(temp.fileName());
}

// Layout and free space are checked before the first file is written. A member that fails later
// stops the extraction, with the earlier members already on disk.
void TZLBArchive::ExtractFiles(const QString &destination)
{
    requireOpen();
    checkLayout();
    checkFreeSpace(destination);
    forEachMember([&](QFile &archive, int index) { extractMember(archive, index, destination); });
}

qint64 TZLBArchive::UncompressedTotal() const
{
    qint64 total = 0;
    // A negative size counts as 0.
    for (const TZLBEntry &entry : m_entries)
        total += std::max<qint64>(entry.uncompressedSize, 0);
    return total;
}

void TZLBArchive::checkLayout() const
{
    // Blocks lie back to back in member order inside the data area, and each can hold what its
    // entry claims. Members sharing or overlapping one block would unpack far more than the
    // archive holds.
    qint64 end = 0;
    for (int index = 0; index < m_entries.size(); ++index) {
        const TZLBEntry &entry = m_entries.at(index);
        const qint64 stored = entry.storedSize, size = entry.uncompressedSize, offset = entry.dataOffset;
        // A deflated member with 10 stored bytes may claim at most 10320 unpacked bytes; a member
        // stored unchanged must claim exactly its stored size.
        const bool holds = entry.storedUnchanged ? stored == size : size <= stored * MaxDeflateRatio;
        // offset < end catches blocks that overlap or come out of member order; the last block
        // must end before the registry.
        if (stored < 0 || size < 0 || offset < end || offset + stored > m_trailer.registryOffset || !holds)
            throw ArchiveError::fileCorrupt(index);
        end = offset + stored;
    }
}

void TZLBArchive::checkFreeSpace(const QString &destination) const
{
    const qint64 needed = UncompressedTotal();
    const qint64 available = FreeSpace(destination);
    // A free space that cannot be determined (-1) does not block extraction, and files to be
    // replaced are not subtracted from the total.
    if (available >= 0 && needed > available)
        throw ArchiveError::notEnoughSpace(destination, needed, available);
}

qint64 TZLBArchive::FreeSpace(const QString &directory) const
{
    // The nearest directory that exists tells the file system the members will land on.
    QString existing = QFileInfo(directory).absoluteFilePath();
    // Walks up through parent directories; at the root absolutePath equals the path itself, which
    // ends the loop.
    while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).absolutePath())
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo storage(existing);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Runs the same checks as extraction, names included, but only computes the CRC of the unpacked
// bytes, and compares it whatever setCheckCRC says.
void TZLBArchive::VerifyFiles()
{
    requireOpen();
    checkLayout();
    forEachMember([this](QFile &archive, int index) {
        const TZLBEntry entry = m_entries.at(index);
        checkMemberPath(entry, index);
        quint32 crc = 0;
        const bool read = readMember(archive, entry, [&](const char *data, qint64 size) {
            crc = updateCrc(crc, data, size);
        });
        if (!read || crc != entry.crc)
            throw ArchiveError::fileCorrupt(index);
    });
}

// Opens the archive once for all members. Whether the walk succeeds or fails, it closes the
// archive and reports idle. The first member that throws ends the walk, and its error is rethrown.
void TZLBArchive::forEachMember(const std::function<void(QFile &, int)> &work)
{
    requireOpen();
    QFile archive(m_archiveName);
    openForReading(archive);
    try {
        for (int index = 0; index < m_entries.size(); ++index)
            work(archive, index);
    } catch (...) {
        archive.close();
        reportIdle();
        throw;
    }
    archive.close();
    reportIdle();
}

void TZLBArchive::checkMemberPath(const TZLBEntry &entry, int index) const
{
    // The stored directory only matters, and is only checked, when extraction uses paths.
    if (!isSafeMemberName(entry.fileName) || (m_extractWithPath && !isSafeStoredDirectory(entry.directory)))
        throw ArchiveError::fileCorrupt(index);
}

// Example: destination "/out/" with stored "a\b\" gives "/out//a/b/", collapsed to "/out/a/b/" and
// then to "/out/a/b".
QString TZLBArchive::targetDirectory(const QString &destination, const TZLBEntry &entry) const
{
    QString directory = destination;
    // Joined with a separator: a stored directory without a leading one would otherwise extend
    // the destination's own name and land beside it.
    if (m_extractWithPath)
        directory += u'/' + QString(entry.directory).replace(u'\\', u'/');
    while (directory.contains(u"//"_s))
        directory.replace(u"//"_s, u"/"_s);
    // A lone "/" is kept, so a root destination stays the root.
    if (directory.size() > 1 && directory.endsWith(u'/'))
        directory.chop(1);
    return directory;
}

void TZLBArchive::extractMember(QFile &archive, int index, const QString &destination)
{
    const TZLBEntry entry = m_entries.at(index);
    checkMemberPath(entry, index);
    // An empty destination would put stored directories at the root of the file system.
    if (destination.isEmpty())
        throw FileError(u"Das Verzeichnis kann nicht erstellt werden"_s);
    const QString directory = targetDirectory(destination, entry);
    // The result of mkpath is not used; the directory check below decides.
    QDir().mkpath(directory);
    if (!QFileInfo(directory).isDir())
        throw ArchiveError::unableToCreateDestination();

    const QString target = directory + u'/' + entry.fileName;
    // Without an OnReplaceFile handler an existing file is overwritten; with one, the handler
    // decides, and a refusal skips the member.
    if (OnReplaceFile && QFileInfo::exists(target)) {
        bool replace = false;
        OnReplaceFile(target, replace);
        if (!replace)
            return;
    }
    TargetFile out(target);
    if (!out.open())
        throw FileError::cannotCreate(target);
    quint32 crc = 0;
    // Each piece is checked and written as soon as it is unpacked, so memory stays at one piece
    // plus the target's buffer.
    const bool read = readMember(archive, entry, [&](const char *data, qint64 size) {
        if (m_checkCRC)
            crc = updateCrc(crc, data, size);
        if (!out.write(data, size))
            throw FileError::cannotCreate(target);
    });
    // With the CRC check off, only a broken or short stream counts as corrupt.
    if (!read || (m_checkCRC && crc != entry.crc))
        throw ArchiveError::fileCorrupt(index);
    if (!out.close())
        throw FileError::cannotCreate(target);
    if (OnFileExtracted)
        OnFileExtracted(target);
}

bool TZLBArchive::readMember(QFile &archive, const TZLBEntry &entry,
                             const std::function<void(const char *, qint64)> &consume)
{
    // A member of size 0 reads nothing, but its offset must still be one the seek accepts.
    if (entry.uncompressedSize < 0 || entry.dataOffset < 0 || !archive.seek(entry.dataOffset))
        return false;
    std::optional<InflateReader> inflater;
    if (!entry.storedUnchanged)
        inflater.emplace(archive, entry.storedSize);
    beginStep(u"Extracting %1"_s.arg(entry.fileName), entry.uncompressedSize);
    char piece[PieceSize];
    for (qint64 done = 0; done < entry.uncompressedSize;) {
        const qint64 wanted = std::min(PieceSize, entry.uncompressedSize - done);
        // A member stored unchanged is read straight from the archive.
        const bool read = inflater ? inflater->readExactly(piece, wanted) : archive.read(piece, wanted) == wanted;
        if (!read)
            return false;
        consume(piece, wanted);
        done += wanted;
        reportCounter(done);
    }
    return true;
}

int TZLBArchive::FileCount() const
{
    requireOpen();
    return int(m_entries.size());
}

// Does not require an open archive: on a closed one the list is empty, and any index is out of
// bounds.
TZLBEntry TZLBArchive::GetFileEntry(int index) const
{
    if (index < 0 || index >= m_entries.size())
        throw ArchiveError::indexOutOfBounds();
    return m_entries.at(index);
}

// Builds the name the file would get as a member, so IndexOfFile compares like with like; with
// paths off, only the file name counts.
QString TZLBArchive::lookupKey(const QString &filePath) const
{
    const QString directory = m_savePaths ? TZLBEntry::recordForm(directoryOf(filePath)) : QString();
    return directory + TZLBEntry::recordForm(fileNameOf(filePath));
}

// A linear search that ignores ASCII case; returns the first match or -1.
int TZLBArchive::IndexOfFile(const QString &filePath) const
{
    requireOpen();
    const QString key = lookupKey(filePath);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (sameIgnoringAsciiCase(m_entries.at(i).directory + m_entries.at(i).fileName, key))
            return int(i);
    }
    return -1;
}

// CRC-32 from the stream's start up to its size minus leaveOut; the position is restored
// afterwards. A short read still advances the count by the requested amount, so the loop always
// ends.
quint32 TZLBArchive::StreamCRC(QIODevice &stream, qint64 leaveOut) const
{
    const qint64 position = stream.pos();
    stream.seek(0);
    quint32 crc = 0;
    std::vector<char> chunk(CrcChunkSize);
    for (qint64 count = stream.size() - leaveOut; count > 0;) {
        const qint64 wanted = std::min(count, CrcChunkSize);
        const qint64 got = stream.read(chunk.data(), wanted);
        if (got > 0)
            crc = updateCrc(crc, chunk.data(), got);
        count -= wanted;
    }
    stream.seek(position);
    return crc;
}

// Creates the file to reserve a unique name and keeps it after this object goes; writeArchive
// reopens and truncates it.
QString TZLBArchive::MakeTempFileName()
{
    QTemporaryFile file(QDir::tempPath() + u"/ZLBXXXXXX"_s);
    file.setAutoRemove(false);
    if (!file.open())
        throw FileError::cannotCreate(file.fileTemplate());
    return file.fileName();
}

// Lists entries depth-first, hidden and system ones included; the files of a directory are
// appended after those of its subdirectories.
void TZLBArchive::AddDirectory(const QString &directory, QStringList &list)
{
    QString base = directory;
    if (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    QStringList local;
    const QFileInfoList entries = QDir(base).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString path = base + u'/' + entry.fileName();
        if (!entry.isDir()) {
            local << path;
            continue;
        }
        // A linked directory may lead back into the walk, so it is left out.
        if (entry.isSymLink())
            continue;
        // A walked directory is not listed as well, or AddFiles would walk it a second time.
        if (m_recursePaths)
            AddDirectory(path, list);
        else if (m_savePaths)
            local << path;
    }
    list << local;
}

void TZLBArchive::logError(const QString &message) const
{
    if (OnErrorLogged)
        OnErrorLogged(message);
}

// Each step restarts the counter, so OnProgress gets percentages of the current step's total, not
// of the whole job.
void TZLBArchive::beginStep(const QString &message, qint64 total)
{
    m_progressMessage = message;
    m_progressTotal = total;
    m_progressCounter = 0;
}

void TZLBArchive::reportCounter(qint64 counter)
{
    m_progressCounter = counter;
    if (OnProgress)
        OnProgress(m_progressMessage, halfEvenPercentage(counter, m_progressTotal));
}

// OnProgress gets the archive name and 0 when no step is running.
void TZLBArchive::reportIdle()
{
    if (OnProgress)
        OnProgress(m_archiveName, 0);
}

} // namespace kb
