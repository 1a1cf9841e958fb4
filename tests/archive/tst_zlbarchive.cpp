/*
 * Qt Test suite for TZLBArchive. It compares written archives byte for byte with golden files and
 * reads those files back. It also covers duplicate names, directory expansion, failed writes,
 * corrupted and crafted archives, extraction paths, free space, progress reports and misuse of a
 * closed archive. init() gives every test function and data row a fresh temporary directory, which
 * path(), writeFile() and tree() work in. ArchiveBytes builds archive bytes directly, so a test
 * can feed layouts that AddFiles would never write. errorOf runs a callable and returns the error
 * message it produced, or an empty string when there was none.
 */
#include "ArchiveBytes.h"
#include "ArchiveError.h"
#include "ErrorOf.h"
#include "TZLBArchive.h"

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace kb;
using kb::test::errorOf;

namespace {

// Comes from the KB_ARCHIVE_TESTDATA compile definition; the golden archives sit directly in it
// and the source members sit under input/.
const QString DataDir = QStringLiteral(KB_ARCHIVE_TESTDATA);
// The order matters: readsGoldenArchives expects entry i of every golden archive to carry the i-th
// name, covering a text file, an empty file and incompressible noise.
const QStringList GoldenMembers = {u"kasse.txt"_s, u"empty.dat"_s, u"noise.bin"_s};

QString input(const QString &name)
{
    return DataDir + u"/input/"_s + name;
}

// An unreadable or missing file yields an empty array, so "no file" and "empty file" compare
// equal. failedWriteLeavesArchiveAsItWas relies on that when no archive existed before.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed seed makes the bytes the same on every run, which keeps stream sizes and the exact
// progress percentages reproducible. bounded(256) gives each byte a value from 0 to 255.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Takes the archive by value and returns the patched copy, so one base archive can feed several
// data rows. The trailer is the last TZLBTrailer::Size bytes, and fieldOffset counts from its
// start.
QByteArray withTrailerField(QByteArray archive, int fieldOffset, qint32 value)
{
    qToLittleEndian<qint32>(value, archive.data() + archive.size() - TZLBTrailer::Size + fieldOffset);
    return archive;
}

// Sets a 32-bit field of the index-th registry record.
void setRecordField(QByteArray &records, int index, int offset, qint32 value)
{
    // Records are packed back to back from the start of the array. For example, index 1 with
    // DataOffsetField writes 4 bytes at RecordSize + 520.
    qToLittleEndian<qint32>(value, records.data() + index * TZLBEntry::RecordSize + offset);
}

// Byte offsets of three 32-bit fields inside one registry record, used with setRecordField to
// forge records.
constexpr int UncompressedSizeField = 512;
constexpr int StoredSizeField = 516;
constexpr int DataOffsetField = 520;

// Records every progress report as "message|percentage".
void recordProgress(TZLBArchive &archive, QStringList &reports)
{
    // The lambda keeps a reference to reports, so the list must live as long as the archive can
    // report; every caller keeps both as locals in the same test.
    archive.OnProgress = [&reports](const QString &message, int percentage) {
        reports << u"%1|%2"_s.arg(message).arg(percentage);
    };
}

} // namespace

// Each private slot is a test function; a slot ending in _data supplies the rows for the slot of
// the same name.
class TstZlbArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writesGoldenBytes_data();
    void writesGoldenBytes();
    void readsGoldenArchives_data();
    void readsGoldenArchives();
    void entryDescribesMember_data();
    void entryDescribesMember();
    void appendsToExistingArchive();
    void archiveGetsOrdinaryPermissions_data();
    void archiveGetsOrdinaryPermissions();

    void duplicateCheckFoldsOnlyAToZ_data();
    void duplicateCheckFoldsOnlyAToZ();
    void laterDuplicateWinsOnExtraction();
    void replaceHandlerDecides_data();
    void replaceHandlerDecides();
    void directoryExpansion_data();
    void directoryExpansion();
    void addFilesLogsFilesLeftOut_data();
    void addFilesLogsFilesLeftOut();
    void failedWriteLeavesArchiveAsItWas_data();
    void failedWriteLeavesArchiveAsItWas();

    void changedByteIsDetected_data();
    void changedByteIsDetected();
    void emptyAndShortFiles_data();
    void emptyAndShortFiles();
    void openFailures_data();
    void openFailures();

    void extractionPaths_data();
    void extractionPaths();
    void untrustedPathsStayInside_data();
    void untrustedPathsStayInside();
    void extractFailures_data();
    void extractFailures();
    void brokenMembers_data();
    void brokenMembers();
    void hostileLayoutsAreCorrupt_data();
    void hostileLayoutsAreCorrupt();
    void extractionNeedsRoomForEveryMember();

    void progressOfExtraction_data();
    void progressOfExtraction();
    void progressOfOpening();
    void progressOfAdding();

    void closedArchiveRefuses_data();
    void closedArchiveRefuses();
    void entryIndexOutOfBounds_data();
    void entryIndexOutOfBounds();
    void createRefusesExistingFile();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString writeFile(const QString &relative, const QByteArray &content) const;
    QString writeArchive(const QByteArray &bytes) const { return writeFile(u"archive.zlb"_s, bytes); }
    // Every file and directory below the temporary directory, relative to it.
    QStringList tree() const;

    // Recreated by init() for every test function and data row, so no test sees files left over by
    // another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstZlbArchive::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which by default removes its
    // directory and contents.
    m_dir = std::make_unique<QTemporaryDir>();
    // A failing check inside init() skips the test function, because nothing else could work
    // without the directory.
    QVERIFY(m_dir->isValid());
}

QString TstZlbArchive::writeFile(const QString &relative, const QByteArray &content) const
{
    return kb::testfiles::writeBytes(path(relative), content);
}

QStringList TstZlbArchive::tree() const
{
    return kb::testfiles::tree(m_dir->path());
}

void TstZlbArchive::writesGoldenBytes_data()
{
    QTest::addColumn<TFileCompressionLevel>("level");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("golden");
    // Four levels with two rows each give eight rows, reading golden files named empty-<label>.zlb
    // and members-<label>.zlb.
    const QList<std::pair<TFileCompressionLevel, QString>> levels = {
        {TFileCompressionLevel::fcNone, u"none"_s},
        {TFileCompressionLevel::fcFastest, u"fastest"_s},
        {TFileCompressionLevel::fcDefault, u"default"_s},
        {TFileCompressionLevel::fcMaximum, u"maximum"_s}};
    for (const auto &[level, label] : levels) {
        QTest::addRow("no members at %s", qPrintable(label)) << level << QStringList() << u"empty-%1.zlb"_s.arg(label);
        QTest::addRow("text, empty and incompressible member at %s", qPrintable(label))
            << level << GoldenMembers << u"members-%1.zlb"_s.arg(label);
    }
}

void TstZlbArchive::writesGoldenBytes()
{
    QFETCH(TFileCompressionLevel, level);
    QFETCH(QStringList, members);
    QFETCH(QString, golden);
    const QString goldenPath = DataDir + u'/' + golden;
    // Fails with the command that writes the file, rather than comparing the output against the
    // empty array readAll would return.
    if (!QFileInfo::exists(goldenPath))
        QFAIL(qPrintable(u"%1 is missing: python3 tests/archive/data/make_golden.py writes it"_s.arg(goldenPath)));

    TZLBArchive archive;
    archive.setCompressionLevel(level);
    // CreateArchive only names the new archive; the file appears on disk once AddFiles writes it,
    // as closedArchiveRefuses shows with an empty tree.
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files;
    for (const QString &member : std::as_const(members))
        files << input(member);
    QVERIFY(archive.AddFiles(files));
    // AddFiles takes the list by reference and, on success, leaves it empty.
    QVERIFY(files.isEmpty());

    const QByteArray expected = readAll(goldenPath);
    const QByteArray written = readAll(path(u"out.zlb"_s));
    // Comparing sizes first gives a short message on mismatch; the hex dump with spaces then
    // points at the first differing byte.
    QCOMPARE(written.size(), expected.size());
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
}

void TstZlbArchive::readsGoldenArchives_data()
{
    QTest::addColumn<QString>("golden");
    QTest::newRow("stored and zlib members at fcNone") << u"members-none.zlb"_s;
    QTest::newRow("zlib members at fcFastest") << u"members-fastest.zlb"_s;
    QTest::newRow("zlib members at fcMaximum") << u"members-maximum.zlb"_s;
    // A golden archive whose registry is stored without zlib, the form openFailures forges from
    // ArchiveBytes::build(..., false).
    QTest::newRow("uncompressed registry") << u"members-plain-registry.zlb"_s;
}

void TstZlbArchive::readsGoldenArchives()
{
    QFETCH(QString, golden);
    TZLBArchive archive;
    // With CRC checking on, extraction also verifies each member's content against its recorded
    // CRC.
    archive.setCheckCRC(true);
    QVERIFY(archive.OpenArchive(DataDir + u'/' + golden));
    QCOMPARE(archive.FileCount(), int(GoldenMembers.size()));
    archive.ExtractFiles(path(u"out"_s));
    for (int i = 0; i < GoldenMembers.size(); ++i) {
        QCOMPARE(archive.GetFileEntry(i).fileName, GoldenMembers.at(i));
        QCOMPARE(readAll(path(u"out/"_s + GoldenMembers.at(i))), readAll(input(GoldenMembers.at(i))));
    }
}

void TstZlbArchive::entryDescribesMember_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<TFileCompressionLevel>("level");
    QTest::addColumn<bool>("storedUnchanged");
    QTest::addColumn<int>("levelOrdinal");
    // The last column is the level number the entry must record. Every member stored unchanged
    // records 0, whatever level was requested, as the noise row at fcMaximum shows.
    QTest::newRow("empty file stored unchanged") << u"empty.dat"_s << TFileCompressionLevel::fcDefault << true << 0;
    QTest::newRow("incompressible file stored unchanged")
        << u"noise.bin"_s << TFileCompressionLevel::fcMaximum << true << 0;
    // At fcNone the zlib stream is longer than the text, so the member is kept as it is.
    QTest::newRow("text at fcNone grows, so stored unchanged")
        << u"kasse.txt"_s << TFileCompressionLevel::fcNone << true << 0;
    QTest::newRow("text at fcFastest") << u"kasse.txt"_s << TFileCompressionLevel::fcFastest << false << 1;
    QTest::newRow("text at fcDefault") << u"kasse.txt"_s << TFileCompressionLevel::fcDefault << false << 2;
    QTest::newRow("text at fcMaximum") << u"kasse.txt"_s << TFileCompressionLevel::fcMaximum << false << 3;
}

void TstZlbArchive::entryDescribesMember()
{
    QFETCH(QString, member);
    QFETCH(TFileCompressionLevel, level);
    QFETCH(bool, storedUnchanged);
    QFETCH(int, levelOrdinal);
    const QByteArray content = readAll(input(member));

    TZLBArchive archive;
    archive.setCompressionLevel(level);
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {input(member)};
    QVERIFY(archive.AddFiles(files));
    QCOMPARE(archive.FileCount(), 1);
    const TZLBEntry entry = archive.GetFileEntry(0);
    QCOMPARE(entry.fileName, member);
    QCOMPARE(entry.directory, QString());
    QCOMPARE(entry.uncompressedSize, content.size());
    QCOMPARE(entry.crc, ArchiveBytes::crcOf(content));
    // The data area starts at byte 0 of the file, so the first member's block begins at offset 0.
    QCOMPARE(entry.dataOffset, 0);
    QCOMPARE(entry.storedUnchanged, storedUnchanged);
    QCOMPARE(int(entry.level), levelOrdinal);
    // An unchanged member occupies exactly its own size; a compressed one must be strictly smaller
    // than its content.
    if (storedUnchanged)
        QCOMPARE(entry.storedSize, content.size());
    else
        QCOMPARE_LT(entry.storedSize, content.size());
}

void TstZlbArchive::appendsToExistingArchive()
{
    TZLBArchive first;
    first.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {input(u"kasse.txt"_s)};
    QVERIFY(first.AddFiles(files));
    const TZLBEntry kept = first.GetFileEntry(0);

    TZLBArchive archive;
    int openedEvents = 0;
    // Counts every OnArchiveOpened event. The expected 2 means one for OpenArchive and one more
    // after AddFiles has rewritten the archive.
    archive.OnArchiveOpened = [&openedEvents] { ++openedEvents; };
    QVERIFY(archive.OpenArchive(path(u"out.zlb"_s)));
    files = {input(u"noise.bin"_s)};
    QVERIFY(archive.AddFiles(files));
    QCOMPARE(openedEvents, 2);

    TZLBArchive reread;
    reread.setCheckCRC(true);
    QVERIFY(reread.OpenArchive(path(u"out.zlb"_s)));
    QCOMPARE(reread.FileCount(), 2);
    // Appending must not move or rewrite the existing member: its offset and CRC stay the same.
    QCOMPARE(reread.GetFileEntry(0).dataOffset, kept.dataOffset);
    QCOMPARE(reread.GetFileEntry(0).crc, kept.crc);
    // The new member's block follows directly after the old one. The old block starts at 0, so the
    // new offset equals the old storedSize.
    QCOMPARE(reread.GetFileEntry(1).dataOffset, kept.storedSize);
    reread.ExtractFiles(path(u"out"_s));
    QCOMPARE(readAll(path(u"out/kasse.txt"_s)), readAll(input(u"kasse.txt"_s)));
    QCOMPARE(readAll(path(u"out/noise.bin"_s)), readAll(input(u"noise.bin"_s)));
}

void TstZlbArchive::archiveGetsOrdinaryPermissions_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new archive as any new file") << false;
    QTest::newRow("appended archive keeps its own") << true;
}

void TstZlbArchive::archiveGetsOrdinaryPermissions()
{
    QFETCH(bool, existing);
    const QString archivePath = path(u"out.zlb"_s);
    // A file made the ordinary way, so its permissions show what a new file gets under the current
    // umask.
    const QString reference = writeFile(u"reference.txt"_s, "x");
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    TZLBArchive archive;
    archive.CreateArchive(archivePath);
    QStringList files = {input(u"kasse.txt"_s)};
    QVERIFY(archive.AddFiles(files));
    // For an existing archive, both files first get the same unusual permissions, and the appended
    // archive must still have them afterwards.
    if (existing) {
        QVERIFY(QFile::setPermissions(archivePath, own));
        QVERIFY(QFile::setPermissions(reference, own));
        files = {input(u"noise.bin"_s)};
        QVERIFY(archive.AddFiles(files));
    }
    QCOMPARE(QFileInfo(archivePath).permissions(), QFileInfo(reference).permissions());
}

void TstZlbArchive::duplicateCheckFoldsOnlyAToZ_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("savePaths");
    QTest::addColumn<bool>("duplicate");
    // Without saved paths only the file name is compared, ignoring the directory.
    QTest::newRow("same name") << u"a/KASSE.ADT"_s << u"b/KASSE.ADT"_s << false << true;
    QTest::newRow("A to Z in the other case") << u"a/KASSE.ADT"_s << u"b/kasse.adt"_s << false << true;
    // Ä and ä differ only outside A to Z, so they are not folded and the names count as different.
    QTest::newRow("umlaut in the other case") << u"a/Äpfel.txt"_s << u"b/äpfel.txt"_s << false << false;
    QTest::newRow("other name") << u"a/KASSE.ADT"_s << u"b/KONTEN.ADT"_s << false << false;
    // With saved paths the directory is part of the compared name, so the same name in a and b is
    // not a duplicate.
    QTest::newRow("same name in other directories, paths saved")
        << u"a/KASSE.ADT"_s << u"b/KASSE.ADT"_s << true << false;
    QTest::newRow("same file twice, paths saved") << u"a/KASSE.ADT"_s << u"a/KASSE.ADT"_s << true << true;
}

void TstZlbArchive::duplicateCheckFoldsOnlyAToZ()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, savePaths);
    QFETCH(bool, duplicate);
    writeFile(first, "first");
    writeFile(second, "second");

    TZLBArchive archive;
    archive.setSavePaths(savePaths);
    QStringList logged;
    archive.OnErrorLogged = [&logged](const QString &message) { logged << message; };
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {path(first), path(second)};
    // AddFiles still succeeds when a duplicate is logged.
    QVERIFY(archive.AddFiles(files));

    // A duplicate is logged and still added, so both rows end with two members.
    QCOMPARE(archive.FileCount(), 2);
    const QStringList expected = duplicate ? QStringList{path(second) + u" already exists in the archive"_s}
                                           : QStringList();
    QCOMPARE(logged, expected);
    // IndexOfFile returns the first matching member, so a duplicate resolves to index 0.
    QCOMPARE(archive.IndexOfFile(path(second)), duplicate ? 0 : 1);
}

void TstZlbArchive::laterDuplicateWinsOnExtraction()
{
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {writeFile(u"a/KASSE.ADT"_s, "earlier"), writeFile(u"b/KASSE.ADT"_s, "later")};
    QVERIFY(archive.AddFiles(files));
    QStringList extracted;
    // Attached after AddFiles, so it reports only the extraction.
    archive.OnFileExtracted = [&extracted](const QString &file) { extracted << file; };

    archive.ExtractFiles(path(u"out"_s));

    // Extracting flat, both members go to the same target and both are reported. No OnReplaceFile
    // handler is set, and the member written last leaves its content.
    QCOMPARE(extracted, QStringList(2, path(u"out/KASSE.ADT"_s)));
    QCOMPARE(readAll(path(u"out/KASSE.ADT"_s)), QByteArray("later"));
}

void TstZlbArchive::replaceHandlerDecides_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("handler keeps the file") << false;
    QTest::newRow("handler lets it be replaced") << true;
}

void TstZlbArchive::replaceHandlerDecides()
{
    QFETCH(bool, replace);
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {writeFile(u"in/KASSE.ADT"_s, "archived"), writeFile(u"in/KONTEN.ADT"_s, "accounts")};
    QVERIFY(archive.AddFiles(files));
    // Only KASSE.ADT already exists at the destination, so the handler must be asked about that
    // file alone.
    writeFile(u"out/KASSE.ADT"_s, "present");
    QStringList asked;
    archive.OnReplaceFile = [&](const QString &file, bool &answer) {
        asked << file;
        answer = replace;
    };
    QStringList extracted;
    archive.OnFileExtracted = [&extracted](const QString &file) { extracted << file; };

    archive.ExtractFiles(path(u"out"_s));

    QCOMPARE(asked, QStringList{path(u"out/KASSE.ADT"_s)});
    QCOMPARE(readAll(path(u"out/KASSE.ADT"_s)), replace ? QByteArray("archived") : QByteArray("present"));
    QCOMPARE(readAll(path(u"out/KONTEN.ADT"_s)), QByteArray("accounts"));
    // OnFileExtracted reports only files actually written: a refused replacement leaves just
    // KONTEN.ADT.
    QCOMPARE(extracted.size(), replace ? 2 : 1);
}

void TstZlbArchive::directoryExpansion_data()
{
    QTest::addColumn<bool>("recursePaths");
    QTest::addColumn<bool>("savePaths");
    QTest::addColumn<QStringList>("members");
    // Without recursion a directory given to AddFiles is skipped silently: nothing stored and, as
    // the end of the test checks, nothing logged.
    QTest::newRow("directories dropped") << false << false << QStringList();
    QTest::newRow("directories dropped, paths saved") << false << true << QStringList();
    QTest::newRow("walked") << true << false << QStringList{u"a.txt"_s, u"b.txt"_s};
    // With paths saved, each member keeps its absolute directory, and the file in sub must be
    // stored once.
    QTest::newRow("walked, paths saved, each file once")
        << true << true << QStringList{u"<tmp>/d/a.txt"_s, u"<tmp>/d/sub/b.txt"_s};
}

void TstZlbArchive::directoryExpansion()
{
    QFETCH(bool, recursePaths);
    QFETCH(bool, savePaths);
    QFETCH(QStringList, members);
    writeFile(u"d/a.txt"_s, "a");
    writeFile(u"d/sub/b.txt"_s, "b");

    TZLBArchive archive;
    archive.setRecursePaths(recursePaths);
    archive.setSavePaths(savePaths);
    QStringList logged;
    archive.OnErrorLogged = [&logged](const QString &message) { logged << message; };
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {path(u"d"_s)};
    QVERIFY(archive.AddFiles(files));

    QStringList stored;
    for (int i = 0; i < archive.FileCount(); ++i)
        stored << archive.GetFileEntry(i).directory + archive.GetFileEntry(i).fileName;
    // Sorted, because the order in which the walk finds the files is not fixed.
    stored.sort();
    // The directory is only known at run time, so the <tmp> placeholder in the row is filled in
    // here.
    members.replaceInStrings(u"<tmp>"_s, m_dir->path());
    QCOMPARE(stored, members);
    QCOMPARE(logged, QStringList());
}

void TstZlbArchive::addFilesLogsFilesLeftOut_data()
{
    QTest::addColumn<QString>("leftOut");
    QTest::newRow("missing file") << u"missing.txt"_s;
    // 1 << 31 bytes is one more than qint32 can hold.
    QTest::newRow("file of 2 GiB") << u"huge.dat"_s;
    // A backslash in a file name is refused with the same message as a file that cannot be opened.
    QTest::newRow("name with a backslash") << u"a\\b.txt"_s;
}

void TstZlbArchive::addFilesLogsFilesLeftOut()
{
    QFETCH(QString, leftOut);
    if (leftOut == u"huge.dat"_s) {
        // Sparse: takes no room, but its size does not fit the 32-bit fields.
        QFile huge(path(leftOut));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(qint64(1) << 31));
    } else if (leftOut != u"missing.txt"_s) {
        writeFile(leftOut, "content");
    }

    TZLBArchive archive;
    QStringList logged;
    archive.OnErrorLogged = [&logged](const QString &message) { logged << message; };
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {path(leftOut), writeFile(u"good.txt"_s, "good")};
    // AddFiles still succeeds when a file is left out; only the log records it.
    QVERIFY(archive.AddFiles(files));

    QCOMPARE(logged, QStringList{u"Unable to open file (%1)"_s.arg(path(leftOut))});
    QCOMPARE(archive.FileCount(), 1);
    QCOMPARE(archive.GetFileEntry(0).fileName, u"good.txt"_s);
    // Offset 0 shows that nothing of the left-out file went into the data area before the good
    // file.
    QCOMPARE(archive.GetFileEntry(0).dataOffset, 0);
}

namespace {

// Its temporary file cannot be created, so writing the archive fails as a whole.
class UnwritableTempArchive : public TZLBArchive
{
public:
    // Keeps the path that every call to MakeTempFileName returns.
    explicit UnwritableTempArchive(QString tempName) : m_tempName(std::move(tempName)) {}
    // Overrides the virtual hook the archive asks for its temporary file name.
    QString MakeTempFileName() override { return m_tempName; }

private:
    QString m_tempName;
};

} // namespace

void TstZlbArchive::failedWriteLeavesArchiveAsItWas_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new archive") << false;
    QTest::newRow("existing archive") << true;
}

void TstZlbArchive::failedWriteLeavesArchiveAsItWas()
{
    QFETCH(bool, existing);
    const QString archivePath = path(u"out.zlb"_s);
    if (existing) {
        TZLBArchive writer;
        writer.CreateArchive(archivePath);
        QStringList files = {input(u"kasse.txt"_s)};
        QVERIFY(writer.AddFiles(files));
    }
    const QByteArray before = readAll(archivePath);

    // The directory missing is never created, so no file can be made at this path.
    const QString tempName = path(u"missing/ZLB0001.tmp"_s);
    UnwritableTempArchive archive(tempName);
    if (existing)
        QVERIFY(archive.OpenArchive(archivePath));
    else
        archive.CreateArchive(archivePath);
    QStringList files = {input(u"noise.bin"_s)};

    // AddFiles fails, and lastWriteError names the temporary file that could not be created.
    QVERIFY(!archive.AddFiles(files));
    QCOMPARE(archive.lastWriteError(), u"Datei %1 kann nicht erstellt werden"_s.arg(tempName));
    // The archive stays open under its old name with its old member count.
    QCOMPARE(archive.archiveName(), archivePath);
    QCOMPARE(archive.FileCount(), existing ? 1 : 0);
    // A new archive is not left behind, and an existing one keeps its bytes unchanged.
    QCOMPARE(QFileInfo::exists(archivePath), existing);
    QCOMPARE(readAll(archivePath), before);
}

void TstZlbArchive::changedByteIsDetected_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("first byte of the data area") << u"data start"_s;
    QTest::newRow("last byte of the data area") << u"data end"_s;
    QTest::newRow("byte of the registry") << u"registry"_s;
    QTest::newRow("byte of the trailer CRC") << u"trailer"_s;
}

void TstZlbArchive::changedByteIsDetected()
{
    QFETCH(QString, where);
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {input(u"kasse.txt"_s), input(u"noise.bin"_s)};
    QVERIFY(archive.AddFiles(files));
    // The data area ends where the second member's block ends; the registry starts right after it.
    const qsizetype dataEnd = archive.GetFileEntry(1).dataOffset + archive.GetFileEntry(1).storedSize;
    QByteArray bytes = readAll(path(u"out.zlb"_s));
    // Positions: byte 0, the last data byte, the third registry byte (dataEnd + 2) and the first
    // trailer byte.
    const QMap<QString, qsizetype> positions = {{u"data start"_s, 0},
                                                {u"data end"_s, dataEnd - 1},
                                                {u"registry"_s, dataEnd + 2},
                                                {u"trailer"_s, bytes.size() - TZLBTrailer::Size}};
    // Flipping only the lowest bit is the smallest possible change, and it must still be caught.
    bytes[positions.value(where)] = char(bytes.at(positions.value(where)) ^ 0x01);
    // Writes the copy to archive.zlb, a different file from out.zlb, which stays open in archive.
    const QString changed = writeArchive(bytes);

    QCOMPARE(errorOf([&] { archive.OpenArchive(changed); }), u"The archive file appears to be corrupted"_s);
    // A failed open leaves no archive open, not even the one that was open before.
    QCOMPARE(archive.archiveName(), QString());
}

void TstZlbArchive::emptyAndShortFiles_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("error");
    // A file of zero bytes opens as an archive without members and is not an error.
    QTest::newRow("0 bytes open without members") << 0 << QString();
    QTest::newRow("1 byte") << 1 << u"The archive file appears to be corrupted"_s;
    QTest::newRow("35 zero bytes") << 35 << u"The archive file appears to be corrupted"_s;
}

void TstZlbArchive::emptyAndShortFiles()
{
    QFETCH(int, length);
    QFETCH(QString, error);
    const QString archivePath = writeArchive(QByteArray(length, '\0'));
    TZLBArchive archive;
    QCOMPARE(errorOf([&] {
                 archive.OpenArchive(archivePath);
                 QCOMPARE(archive.FileCount(), 0);
                 archive.ExtractFiles(path(u"out"_s));
             }),
             error);
    // Nothing besides the input file may appear: not even an empty archive creates the destination
    // directory.
    QCOMPARE(tree(), QStringList{u"archive.zlb"_s});
}

void TstZlbArchive::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString unreadable = u"Unable to read archive file list"_s;
    const QByteArray plain = ArchiveBytes::build({{u"a.txt"_s, {}, "content", true}}, false);
    const QByteArray compressed = ArchiveBytes::build({{u"a.txt"_s, {}, "content", true}});
    // Byte offsets inside the trailer of the entry count, the registry offset and the flag saying
    // the registry is compressed.
    constexpr int Count = 4, Offset = 16, Flag = 20;
    QByteArray flaggedCompressed = plain;
    // Marks the plain registry as compressed, so its raw bytes get read as a zlib stream.
    flaggedCompressed[flaggedCompressed.size() - TZLBTrailer::Size + Flag] = 1;

    QTest::newRow("missing file") << u"missing"_s << QByteArray() << u"Archive file not found"_s;
    QTest::newRow("directory") << u"directory"_s << QByteArray() << u"Unable to open file (<archive>)"_s;
    QTest::newRow("registry is no zlib stream") << u"bytes"_s << flaggedCompressed << unreadable;
    // The trailer claims two records while the registry holds one.
    QTest::newRow("more entries than the registry holds")
        << u"bytes"_s << withTrailerField(plain, Count, 2) << unreadable;
    QTest::newRow("negative entry count") << u"bytes"_s << withTrailerField(plain, Count, -1) << unreadable;
    // The registry is compressed, and no small zlib stream yields enough bytes for that many
    // records.
    QTest::newRow("entry count no stream can inflate to")
        << u"bytes"_s << withTrailerField(compressed, Count, std::numeric_limits<qint32>::max()) << unreadable;
    QTest::newRow("registry offset beyond the file")
        << u"bytes"_s << withTrailerField(plain, Offset, 1 << 30) << unreadable;
    QTest::newRow("negative registry offset") << u"bytes"_s << withTrailerField(plain, Offset, -8) << unreadable;
}

void TstZlbArchive::openFailures()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const QString archivePath = path(u"archive.zlb"_s);
    // The missing kind writes nothing, so the path does not exist at all.
    if (kind == u"directory"_s)
        QVERIFY(QDir().mkpath(archivePath));
    else if (kind == u"bytes"_s)
        writeArchive(bytes);

    TZLBArchive archive;
    // Another archive is open first, so the check shows that a failed open also closes it.
    archive.CreateArchive(path(u"other.zlb"_s));
    // The expected message may contain <archive>, which is replaced by the real path.
    QCOMPARE(errorOf([&] { archive.OpenArchive(archivePath); }), error.replace(u"<archive>"_s, archivePath));
    QCOMPARE(archive.archiveName(), QString());
}

void TstZlbArchive::extractionPaths_data()
{
    QTest::addColumn<bool>("extractWithPath");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("written");
    // Extracting flat creates a missing destination and writes only the file name below it.
    QTest::newRow("flat into a missing directory") << false << u"Ziel"_s << u"Ziel/KASSE.ADT"_s;
    QTest::newRow("flat, destination with separator") << false << u"Ziel/"_s << u"Ziel/KASSE.ADT"_s;
    // The saved absolute directory is appended to the destination as is. For example, destination
    // <tmp>/Rueck gives <tmp>/Rueck<tmp>/Daten/Kasse/KASSE.ADT.
    QTest::newRow("with path") << true << u"Rueck"_s << u"Rueck<tmp>/Daten/Kasse/KASSE.ADT"_s;
    QTest::newRow("with path, doubled separator collapsed")
        << true << u"Rueck/"_s << u"Rueck<tmp>/Daten/Kasse/KASSE.ADT"_s;
}

void TstZlbArchive::extractionPaths()
{
    QFETCH(bool, extractWithPath);
    QFETCH(QString, destination);
    QFETCH(QString, written);
    TZLBArchive archive;
    archive.setSavePaths(true);
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {writeFile(u"Daten/Kasse/KASSE.ADT"_s, "bookings")};
    QVERIFY(archive.AddFiles(files));
    // With paths saved, the entry keeps the absolute directory with a trailing slash.
    QCOMPARE(archive.GetFileEntry(0).directory, m_dir->path() + u"/Daten/Kasse/"_s);

    archive.setExtractWithPath(extractWithPath);
    QStringList extracted;
    archive.OnFileExtracted = [&extracted](const QString &file) { extracted << file; };
    archive.ExtractFiles(path(destination));

    const QString target = path(written.replace(u"<tmp>"_s, m_dir->path()));
    QCOMPARE(extracted, QStringList{target});
    QCOMPARE(readAll(target), QByteArray("bookings"));
}

void TstZlbArchive::untrustedPathsStayInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("extractWithPath");
    QTest::addColumn<QString>("written");
    const QString refused;
    QTest::newRow("directory written on the other platform")
        << u"KASSE.ADT"_s << u"\\Daten\\Kasse\\"_s << true << u"Daten/Kasse/KASSE.ADT"_s;
    QTest::newRow("directory without leading separator stays below")
        << u"KASSE.ADT"_s << u"Daten\\"_s << true << u"Daten/KASSE.ADT"_s;
    // A flat extraction ignores the directory, so even a climbing one does no harm.
    QTest::newRow("climbing directory unused when extracting flat")
        << u"KASSE.ADT"_s << u"/../../"_s << false << u"KASSE.ADT"_s;
    // An empty written column means the entry must be refused.
    QTest::newRow("parent as name") << u".."_s << QString() << false << refused;
    QTest::newRow("current directory as name") << u"."_s << QString() << false << refused;
    QTest::newRow("empty name") << QString() << QString() << false << refused;
    QTest::newRow("name with slash") << u"../evil.txt"_s << QString() << false << refused;
    QTest::newRow("name with backslash") << u"..\\evil.txt"_s << QString() << false << refused;
    QTest::newRow("name with NUL") << u"evil"_s + QChar(0) + u"/../x"_s << QString() << false << refused;
    QTest::newRow("climbing directory") << u"evil.txt"_s << u"/../../"_s << true << refused;
    QTest::newRow("climbing directory with backslashes") << u"evil.txt"_s << u"..\\..\\"_s << true << refused;
    QTest::newRow("climbing in the middle") << u"evil.txt"_s << u"/a/../../b/"_s << true << refused;
    QTest::newRow("directory with a drive") << u"evil.txt"_s << u"C:\\Windows\\"_s << true << refused;
}

void TstZlbArchive::untrustedPathsStayInside()
{
    QFETCH(QString, name);
    QFETCH(QString, directory);
    QFETCH(bool, extractWithPath);
    QFETCH(QString, written);
    // Built byte by byte, so names and directories that AddFiles would never store still reach the
    // reader.
    writeArchive(ArchiveBytes::build({{name, directory, "hostile", true}}));
    // Created beforehand, so a refused entry leaves exactly archive.zlb and an empty dest.
    QVERIFY(QDir().mkpath(path(u"dest"_s)));
    TZLBArchive archive;
    archive.setExtractWithPath(extractWithPath);
    QVERIFY(archive.OpenArchive(path(u"archive.zlb"_s)));

    const QString error = errorOf([&] { archive.ExtractFiles(path(u"dest"_s)); });

    if (written.isEmpty()) {
        // A refused entry is reported as a corrupt member with its index, and nothing is written.
        QCOMPARE(error, u"File (0) is corrupt"_s);
        QCOMPARE(tree(), (QStringList{u"archive.zlb"_s, u"dest"_s}));
    } else {
        QCOMPARE(error, QString());
        QCOMPARE(readAll(path(u"dest/"_s + written)), QByteArray("hostile"));
    }
}

void TstZlbArchive::extractFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    // The archive is checked when it is opened, and removing it only shows once extraction tries
    // to read it.
    QTest::newRow("archive removed after opening") << u"removed"_s << u"Unable to open file (<tmp>/out.zlb)"_s;
    // The destination lies below a regular file, so its directories cannot be created.
    QTest::newRow("destination below a file") << u"below file"_s << u"Unable to create destination path"_s;
    // A directory already occupies the target file's path.
    QTest::newRow("target is a directory")
        << u"target directory"_s << u"Datei <tmp>/dest/KASSE.ADT kann nicht erstellt werden"_s;
    QTest::newRow("empty destination") << u"empty"_s << u"Das Verzeichnis kann nicht erstellt werden"_s;
}

void TstZlbArchive::extractFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {writeFile(u"in/KASSE.ADT"_s, "bookings")};
    QVERIFY(archive.AddFiles(files));
    QString destination = path(u"dest"_s);
    if (kind == u"removed"_s)
        QVERIFY(QFile::remove(path(u"out.zlb"_s)));
    else if (kind == u"below file"_s)
        destination = writeFile(u"plain.txt"_s, "x") + u"/sub"_s;
    else if (kind == u"target directory"_s)
        QVERIFY(QDir().mkpath(path(u"dest/KASSE.ADT"_s)));
    else if (kind == u"empty"_s)
        destination.clear();
    QStringList progress;
    recordProgress(archive, progress);

    // The expected message may contain <tmp>, which is replaced by the temporary directory.
    QCOMPARE(errorOf([&] { archive.ExtractFiles(destination); }), error.replace(u"<tmp>"_s, m_dir->path()));
    // Except for the removed archive, a failed extraction still ends with the report of the
    // archive path at 0.
    if (kind != u"removed"_s)
        QCOMPARE(progress.constLast(), path(u"out.zlb"_s) + u"|0"_s);
}

void TstZlbArchive::brokenMembers_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<bool>("checkCRC");
    QTest::addColumn<QString>("error");
    QTest::newRow("broken zlib stream") << true << false << u"File (1) is corrupt"_s;
    QTest::newRow("changed stored byte, CRC checked") << false << true << u"File (1) is corrupt"_s;
    QTest::newRow("changed stored byte, CRC unchecked") << false << false << QString();
}

void TstZlbArchive::brokenMembers()
{
    QFETCH(bool, compressed);
    QFETCH(bool, checkCRC);
    QFETCH(QString, error);
    // 50 repeats give 700 bytes, which deflate shrinks well, so the compressed block is well past
    // offset 10.
    const QByteArray second = QByteArray("second member ").repeated(50);
    QByteArray bytes = ArchiveBytes::build({{u"first.txt"_s, {}, "first", false},
                                            {u"second.txt"_s, {}, second, compressed}});
    // Inside the second member's block: past its zlib header, or any byte of the plain content.
    bytes[5 + 10] = char(bytes.at(5 + 10) ^ 0x55);
    // Recomputes the trailer checksum over the changed bytes, so opening succeeds and only the
    // member itself is broken.
    ArchiveBytes::refreshTrailerCrc(bytes);
    writeArchive(bytes);
    TZLBArchive archive;
    archive.setCheckCRC(checkCRC);
    QVERIFY(archive.OpenArchive(path(u"archive.zlb"_s)));

    // A changed stored byte is found only through the CRC; with checking off, extraction succeeds
    // without error.
    QCOMPARE(errorOf([&] { archive.ExtractFiles(path(u"dest"_s)); }), error);
    // The first member is written before the second one fails, and it stays on disk.
    QCOMPARE(readAll(path(u"dest/first.txt"_s)), QByteArray("first"));
}

// Layouts no writer makes, with every checksum right: each is refused before a byte is written.
void TstZlbArchive::hostileLayoutsAreCorrupt_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("error");
    // 1 MiB of zeros, which deflate shrinks to a small stream.
    const QByteArray zeros(1024 * 1024, '\0');
    {
        // Ten members pointing at one stream of zeros: ten times what the archive holds.
        QList<ArchiveBytes::Member> members(10, {u"null.bin"_s, {}, zeros, true});
        // Lays out a single member, then repeats its record, so all ten records point at the same
        // block.
        auto [area, records] = ArchiveBytes::layOut(members.mid(0, 1));
        for (int i = 1; i < members.size(); ++i)
            records += records.left(TZLBEntry::RecordSize);
        // The error names index 1, the first record that reuses the block of the member before it.
        QTest::newRow("ten members sharing one stream") << ArchiveBytes::assemble(area, records) << u"File (1) is corrupt"_s;
    }
    // Text that deflate shrinks to about a quarter, so a claim a little beyond it stays plausible.
    QByteArray letters = randomBytes(65536, 5);
    // Keeping two bits per byte leaves the letters a to d.
    for (char &c : letters)
        c = char('a' + (uchar(c) & 3));
    auto [area, records] = ArchiveBytes::layOut({{u"a.txt"_s, {}, "first member", false}, {u"b.txt"_s, {}, letters, true}});
    QByteArray before = records;
    // Points the second member at offset 0, on top of the first member's block.
    setRecordField(before, 1, DataOffsetField, 0);
    QTest::newRow("block before the one of the member before") << ArchiveBytes::assemble(area, before) << u"File (1) is corrupt"_s;
    QByteArray beyond = records;
    // The block starts after the first member, so a stored size equal to the whole area runs past
    // its end.
    setRecordField(beyond, 1, StoredSizeField, qint32(area.size()));
    QTest::newRow("block beyond the data area") << ArchiveBytes::assemble(area, beyond) << u"File (1) is corrupt"_s;
    QByteArray inflated = records;
    setRecordField(inflated, 1, UncompressedSizeField, std::numeric_limits<qint32>::max());
    QTest::newRow("more than the stream can hold") << ArchiveBytes::assemble(area, inflated) << u"File (1) is corrupt"_s;
    QByteArray unchanged = records;
    // The first member is kept unchanged in a 12-byte block, so 100000 bytes cannot come from it.
    setRecordField(unchanged, 0, UncompressedSizeField, 100000);
    QTest::newRow("stored unchanged, longer than its block") << ArchiveBytes::assemble(area, unchanged) << u"File (0) is corrupt"_s;
    QByteArray claimed = records;
    // Claims 1000 bytes more than the stream inflates to; the claim stays close enough to look
    // possible.
    setRecordField(claimed, 1, UncompressedSizeField, qint32(letters.size()) + 1000);
    QTest::newRow("more than the stream gives") << ArchiveBytes::assemble(area, claimed) << u"File (1) is corrupt"_s;
}

void TstZlbArchive::hostileLayoutsAreCorrupt()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, error);
    writeArchive(archive);
    TZLBArchive zlb;
    zlb.setCheckCRC(true);
    QVERIFY(zlb.OpenArchive(path(u"archive.zlb"_s)));
    // VerifyFiles and ExtractFiles must report the same member.
    QCOMPARE(errorOf([&] { zlb.VerifyFiles(); }), error);
    QCOMPARE(errorOf([&] { zlb.ExtractFiles(path(u"dest"_s)); }), error);
    // The stream that gives less than claimed is found only while it is read.
    if (QTest::currentDataTag() != QByteArrayLiteral("more than the stream gives"))
        QCOMPARE(tree(), QStringList{u"archive.zlb"_s});
}

// The destination's file system is asked before anything is written.
class CrampedArchive : public TZLBArchive
{
public:
    // Reports 1000 free bytes for any destination, whatever the real file system holds.
    qint64 FreeSpace(const QString &) const override { return 1000; }
};

void TstZlbArchive::extractionNeedsRoomForEveryMember()
{
    // One unchanged and one compressed member of 600 bytes each give 1200 bytes in total.
    writeArchive(ArchiveBytes::build({{u"a.txt"_s, {}, QByteArray(600, 'a'), false}, {u"b.txt"_s, {}, QByteArray(600, 'b'), true}}));
    CrampedArchive archive;
    QVERIFY(archive.OpenArchive(path(u"archive.zlb"_s)));
    QCOMPARE(archive.UncompressedTotal(), 1200);
    QCOMPARE(errorOf([&] { archive.ExtractFiles(path(u"dest"_s)); }),
             u"Not enough free space in %1: the archive unpacks to 1200 bytes, 1000 bytes are free"_s.arg(path(u"dest"_s)));
    // The check happens before extraction starts: not even the destination directory is created.
    QCOMPARE(tree(), QStringList{u"archive.zlb"_s});
}

void TstZlbArchive::progressOfExtraction_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("percentages");
    // Percentages of 10000 bytes in steps of 4096: 4096 gives 40.96, shown as 41; 8192 gives
    // 81.92, shown as 82; the end gives 100.
    QTest::newRow("10000 bytes stored unchanged") << false << 10000 << QList<int>{41, 82, 100};
    QTest::newRow("10000 bytes as zlib stream") << true << 10000 << QList<int>{41, 82, 100};
    // Eighths of 32768 are steps of 4096 and give 12.5, 37.5, 62.5 and 87.5. Halves round to the
    // even neighbour, giving 12, 38, 62 and 88.
    QTest::newRow("eighths: halves to even") << false << 32768 << QList<int>{12, 25, 38, 50, 62, 75, 88, 100};
}

void TstZlbArchive::progressOfExtraction()
{
    QFETCH(bool, compressed);
    QFETCH(int, size);
    QFETCH(QList<int>, percentages);
    const QString archivePath = writeArchive(ArchiveBytes::build({{u"m.dat"_s, {}, randomBytes(size, 3), compressed}}));
    TZLBArchive archive;
    QVERIFY(archive.OpenArchive(archivePath));
    QStringList progress;
    recordProgress(archive, progress);

    archive.ExtractFiles(path(u"dest"_s));

    QStringList expected;
    for (int percentage : std::as_const(percentages))
        expected << u"Extracting m.dat|%1"_s.arg(percentage);
    // After the member's reports, the archive path with 0 follows once extraction is done.
    QCOMPARE(progress, expected << archivePath + u"|0"_s);
}

void TstZlbArchive::progressOfOpening()
{
    // Ten empty members, so the registry is the only thing read in pieces.
    const QList<ArchiveBytes::Member> members(10, {u"e.txt"_s, {}, {}, false});
    const QString archivePath = writeArchive(ArchiveBytes::build(members));
    TZLBArchive archive;
    QStringList progress;
    recordProgress(archive, progress);

    // The first report has an empty message and 0, and the last one names the archive with 0. In
    // between, 4096 of 5320 bytes is 76.99 percent, shown as 77.
    QVERIFY(archive.OpenArchive(archivePath));

    // 5320 registry bytes in pieces of 4096 and 1224.
    QCOMPARE(progress, (QStringList{u"|0"_s, u"Extracting archive registry|77"_s,
                                    u"Extracting archive registry|100"_s, archivePath + u"|0"_s}));
}

void TstZlbArchive::progressOfAdding()
{
    const QString file = writeFile(u"noise.dat"_s, randomBytes(200000, 9));
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList progress;
    recordProgress(archive, progress);
    QStringList files = {file};
    QVERIFY(archive.AddFiles(files));

    // The stream of incompressible data is a little longer than the data: three full buffers.
    const QStringList updating = progress.filter(u"Updating "_s);
    QCOMPARE(updating.size(), 3);
    int previous = 0;
    for (const QString &report : updating) {
        QVERIFY(report.startsWith(u"Updating %1|"_s.arg(file)));
        const int percentage = report.section(u'|', -1).toInt();
        // Each report must move strictly forward and never pass 100.
        QCOMPARE_GT(percentage, previous);
        QCOMPARE_LE(percentage, 100);
        previous = percentage;
    }
    // As with extraction, adding ends with the report of the archive path at 0.
    QCOMPARE(progress.constLast(), path(u"out.zlb"_s) + u"|0"_s);
}

void TstZlbArchive::closedArchiveRefuses_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"AddFiles", "ExtractFiles", "VerifyFiles", "FileCount", "IndexOfFile"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

void TstZlbArchive::closedArchiveRefuses()
{
    QFETCH(QString, operation);
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    // Closes before any file was written, which is why the tree must stay empty.
    archive.CloseArchive();
    QStringList files = {input(u"kasse.txt"_s)};
    // Each operation runs through errorOf, so the refusal is compared as a message.
    const QMap<QString, std::function<void()>> operations = {
        {u"AddFiles"_s, [&] { archive.AddFiles(files); }},
        {u"ExtractFiles"_s, [&] { archive.ExtractFiles(path(u"dest"_s)); }},
        {u"VerifyFiles"_s, [&] { archive.VerifyFiles(); }},
        {u"FileCount"_s, [&] { archive.FileCount(); }},
        {u"IndexOfFile"_s, [&] { archive.IndexOfFile(u"kasse.txt"_s); }}};

    QCOMPARE(errorOf(operations.value(operation)), u"No archive is currently open"_s);
    // No operation may create the archive or a destination directory while closed.
    QCOMPARE(tree(), QStringList());
}

void TstZlbArchive::entryIndexOutOfBounds_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("below 0") << -1;
    // With a single member the count is 1, the first invalid index above the range 0 to 0.
    QTest::newRow("the count") << 1;
}

void TstZlbArchive::entryIndexOutOfBounds()
{
    QFETCH(int, index);
    TZLBArchive archive;
    archive.CreateArchive(path(u"out.zlb"_s));
    QStringList files = {input(u"kasse.txt"_s)};
    QVERIFY(archive.AddFiles(files));
    QCOMPARE(errorOf([&] { archive.GetFileEntry(index); }), u"Index out of bounds"_s);
}

void TstZlbArchive::createRefusesExistingFile()
{
    TZLBArchive archive;
    // The first archive is open when the second CreateArchive fails.
    archive.CreateArchive(path(u"first.zlb"_s));
    const QString existing = writeFile(u"existing.zlb"_s, "x");
    // Refuses to create over an existing file, and the open archive is closed as well.
    QCOMPARE(errorOf([&] { archive.CreateArchive(existing); }), u"File already exists"_s);
    QCOMPARE(archive.archiveName(), QString());
    // The existing file keeps its single byte.
    QCOMPARE(readAll(existing), QByteArray("x"));
}

// Creates a main function with a QCoreApplication and no GUI. The moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstZlbArchive)
#include "tst_zlbarchive.moc"
