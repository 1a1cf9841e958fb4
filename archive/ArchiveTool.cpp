/*
 * Command-line front end to TZLBArchive. run picks list, test or extract by the first argument and
 * the exact argument count, and hands create everything after the command. Any other call prints
 * the German usage text and yields UsageError. Each command builds its own archive object. An
 * Error thrown anywhere is printed to the error stream and turns into Failure.
 */
#include "ArchiveTool.h"

#include "ArchiveError.h"
#include "TZLBArchive.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kb {

namespace {

const QString UsageText = uR"(Aufruf:
  kassenbuch-archive list ARCHIV
  kassenbuch-archive test ARCHIV
  kassenbuch-archive extract ARCHIV VERZEICHNIS
  kassenbuch-archive create [--level 0|1|2|3] ARCHIV DATEI...

  list     zeigt je Datei im Archiv eine Zeile, durch Tabulatoren getrennt: Nummer, Dateiname,
           gespeichertes Verzeichnis, Größe, gespeicherte Größe, Position der Daten, CRC-32,
           1 wenn unverändert gespeichert sonst 0, Kompressionsstufe
  test     prüft die Prüfsumme des Archivs und entpackt jede Datei zur Probe, ohne sie zu schreiben
  extract  entpackt alle Dateien in das Verzeichnis und prüft dabei ihre Prüfsummen; vorher prüft es,
           ob dort Platz für alle ist
  create   legt ein neues Archiv mit den Dateien an, gespeichert unter ihrem Namen ohne Verzeichnis;
           Kompressionsstufe 0 keine, 1 schnellste, 2 Standard (ohne Angabe), 3 höchste

Bei einem Fehler endet das Programm mit dem Status 1, bei falschem Aufruf mit 2.
)"_s;

} // namespace

ArchiveTool::ArchiveTool(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int ArchiveTool::run(const QStringList &arguments)
{
    // value(0) gives an empty string when there are no arguments; that matches no command and
    // falls through to usage.
    const QString command = arguments.value(0);
    try {
        if (command == u"list"_s && arguments.size() == 2)
            return list(arguments.at(1));
        if (command == u"test"_s && arguments.size() == 2)
            return test(arguments.at(1));
        if (command == u"extract"_s && arguments.size() == 3)
            return extract(arguments.at(1), arguments.at(2));
        // create checks its own arguments, since it takes an optional level and any number of
        // files.
        if (command == u"create"_s)
            return create(arguments.mid(1));
        return usage();
    } catch (const Error &error) {
        m_err << error.text() << Qt::endl;
        return Failure;
    }
}

int ArchiveTool::list(const QString &archiveName)
{
    TZLBArchive archive;
    archive.OpenArchive(archiveName);
    for (int i = 0; i < archive.FileCount(); ++i) {
        const TZLBEntry entry = archive.GetFileEntry(i);
        // One tab-separated line per member; the CRC is printed as eight hex digits padded with
        // zeros, so 0x1a2b prints as 00001a2b.
        m_out << i << '\t' << entry.fileName << '\t' << entry.directory << '\t' << entry.uncompressedSize
              << '\t' << entry.storedSize << '\t' << entry.dataOffset << '\t'
              << u"%1"_s.arg(entry.crc, 8, 16, QChar(u'0')) << '\t' << (entry.storedUnchanged ? 1 : 0)
              << '\t' << entry.level << '\n';
    }
    m_out.flush();
    return Success;
}

int ArchiveTool::test(const QString &archiveName)
{
    TZLBArchive archive;
    archive.OpenArchive(archiveName);
    // VerifyFiles throws on the first broken member, so the success line is only reached when
    // every member unpacked and matched its CRC.
    archive.VerifyFiles();
    const int count = archive.FileCount();
    m_out << u"Archiv in Ordnung: %1 %2"_s.arg(count).arg(count == 1 ? u"Datei"_s : u"Dateien"_s) << Qt::endl;
    return Success;
}

int ArchiveTool::extract(const QString &archiveName, const QString &directory)
{
    TZLBArchive archive;
    // With the CRC check on, a member whose unpacked bytes disagree with its stored CRC throws
    // fileCorrupt; free space is checked before any file is written.
    archive.setCheckCRC(true);
    archive.OpenArchive(archiveName);
    archive.ExtractFiles(directory);
    return Success;
}

int ArchiveTool::create(QStringList arguments)
{
    TFileCompressionLevel level = TFileCompressionLevel::fcDefault;
    if (arguments.value(0) == u"--level"_s) {
        const QString value = arguments.value(1);
        // Only a single digit from 0 to 3 is accepted; its value is cast straight to
        // TFileCompressionLevel, so "2" gives the enumerator with value 2.
        if (value.size() != 1 || value.at(0) < u'0' || value.at(0) > u'3')
            return usage();
        level = TFileCompressionLevel(value.at(0).unicode() - u'0');
        arguments.remove(0, 2);
    }
    // After the option is removed, at least the archive name and one file must remain.
    if (arguments.size() < 2)
        return usage();

    TZLBArchive archive;
    archive.setCompressionLevel(level);
    bool complete = true;
    // Files that cannot be added are reported through this callback and skipped, while the archive
    // is still written with the rest.
    archive.OnErrorLogged = [this](const QString &message) { m_err << message << Qt::endl; };
    // CreateArchive throws when a file of that name already exists, so create never overwrites
    // one.
    archive.CreateArchive(arguments.takeFirst());
    QStringList files;
    for (const QString &file : std::as_const(arguments)) {
        // The archive holds files only; a directory would be dropped without a word.
        if (QFileInfo(file).isDir()) {
            m_err << ArchiveError::unableToOpen(file).text() << Qt::endl;
            complete = false;
        } else {
            files << file;
        }
    }
    const qsizetype wanted = files.size();
    // AddFiles writes the archive once for the whole list; false means that write failed, and its
    // error text is printed.
    if (!archive.AddFiles(files)) {
        m_err << archive.lastWriteError() << Qt::endl;
        return Failure;
    }
    // Skipped members leave the count short: three files wanted with one unreadable give two
    // members and Failure, though the archive exists.
    complete = complete && archive.FileCount() == wanted;
    return complete ? Success : Failure;
}

int ArchiveTool::usage()
{
    m_err << UsageText;
    m_err.flush();
    return UsageError;
}

} // namespace kb
