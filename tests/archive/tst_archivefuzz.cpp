#include "ArchiveBytes.h"
#include "Mutator.h"
#include "TZLBArchive.h"

#include "Errors.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace kb;
using kb::test::Mutator;

namespace {

constexpr int Iterations = 800;
// No deflate stream inflates to more than 1032 times its length.
constexpr qint64 MaxDeflateRatio = 1032;
// Deep enough that a member climbing a few levels out still lands inside the temporary directory,
// where the check below sees it.
const QString Destination = u"1/2/3/4/5/6/7/8/out"_s;

const QList<QByteArray> HostileNames = {"..", ".", "/", "\\", "../x", "..\\x", "/../../", "C:\\", ""};

// Puts a name that must never leave the destination into a random name or directory field.
void plantHostileName(Mutator &mutator, QByteArray &records)
{
    const int entries = int(records.size() / TZLBEntry::RecordSize);
    if (entries == 0)
        return;
    const QByteArray name = mutator.pick(HostileNames);
    char *field = records.data() + mutator.below(entries) * TZLBEntry::RecordSize + (mutator.chance(50) ? 0 : 256);
    field[0] = char(name.size());
    std::copy(name.begin(), name.end(), field + 1);
}

// Points a random entry at the data block of another, the way ten members can share one stream.
void shareBlock(Mutator &mutator, QByteArray &records)
{
    const int entries = int(records.size() / TZLBEntry::RecordSize);
    if (entries < 2)
        return;
    constexpr int Sizes = 512; // uncompressed size, stored size, offset, CRC, stored-unchanged flag
    const char *from = records.constData() + mutator.below(entries) * TZLBEntry::RecordSize + Sizes;
    std::copy(from, from + 17, records.data() + mutator.below(entries) * TZLBEntry::RecordSize + Sizes);
}

} // namespace

class TstArchiveFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedArchivesStayInside_data();
    void mutatedArchivesStayInside();
};

void TstArchiveFuzz::mutatedArchivesStayInside_data()
{
    QTest::addColumn<bool>("compressedRegistry");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("compressed registry") << true << 20240601u;
    QTest::newRow("uncompressed registry") << false << 20240602u;
}

// Random changes to the data area, to the registry records before they are packed, and to the
// packed file, mostly with the trailer CRC made right again so that they get past the check.
// Nothing may land outside the destination, and no member may unpack more than its own block
// can hold.
void TstArchiveFuzz::mutatedArchivesStayInside()
{
    QFETCH(bool, compressedRegistry);
    QFETCH(quint32, seed);
    const QList<ArchiveBytes::Member> members = {
        {u"KASSE.ADT"_s, u"/Daten/Kasse/"_s, QByteArray("01.03.2024;B-0001;Porto;2,70\r\n").repeated(40), true},
        {u"noise.bin"_s, u"\\Daten\\"_s, QByteArray(300, '\x5a'), false},
        {u"leer.txt"_s, {}, {}, false},
        {u"Konten.frf"_s, u"/Vorlagen/"_s, QByteArray("<band/>").repeated(90), true}};
    const auto [area, records] = ArchiveBytes::layOut(members);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString archivePath = root.filePath(u"in.zlb"_s);
    const QString destination = root.filePath(Destination);
    Mutator mutator(seed);

    for (int iteration = 0; iteration < Iterations; ++iteration) {
        QByteArray mutatedArea = area;
        QByteArray mutatedRecords = records;
        if (mutator.chance(40))
            mutator.mutate(mutatedArea);
        if (mutator.chance(60))
            mutator.mutate(mutatedRecords);
        if (mutator.chance(30))
            plantHostileName(mutator, mutatedRecords);
        if (mutator.chance(20))
            shareBlock(mutator, mutatedRecords);
        QByteArray bytes = ArchiveBytes::assemble(mutatedArea, mutatedRecords, compressedRegistry);
        if (mutator.chance(30)) {
            mutator.mutate(bytes);
            if (mutator.chance(80) && bytes.size() >= TZLBTrailer::Size)
                ArchiveBytes::refreshTrailerCrc(bytes);
        }
        // A fresh file each time: truncating one makes the file system write it out at close.
        QFile::remove(archivePath);
        QFile file(archivePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        TZLBArchive archive;
        archive.setExtractWithPath(mutator.chance(50));
        archive.setCheckCRC(mutator.chance(50));
        try {
            if (archive.OpenArchive(archivePath))
                archive.ExtractFiles(destination);
        } catch (const Error &) {
            // Refusing a broken archive is the expected outcome.
        }

        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        qint64 written = 0;
        while (it.hasNext()) {
            const QFileInfo entry = it.nextFileInfo();
            const QString relative = QDir(root.path()).relativeFilePath(entry.filePath());
            if (relative != u"in.zlb"_s && !Destination.startsWith(relative) && !relative.startsWith(Destination + u'/'))
                QFAIL(qPrintable(u"iteration %1 wrote %2 outside the destination"_s.arg(iteration).arg(relative)));
            // Directories stay for the next rounds: removing them is slow on some file systems.
            if (relative != u"in.zlb"_s && !entry.isDir()) {
                written += entry.size();
                QVERIFY(QFile::remove(entry.filePath()));
            }
        }
        if (written > bytes.size() * MaxDeflateRatio)
            QFAIL(qPrintable(u"iteration %1 unpacked %2 bytes from %3"_s.arg(iteration).arg(written).arg(bytes.size())));
    }
}

QTEST_GUILESS_MAIN(TstArchiveFuzz)
#include "tst_archivefuzz.moc"
