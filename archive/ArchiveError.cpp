/*
 * Factory functions for the archive component's errors. Each one returns an ArchiveError built
 * from a fixed English text, with a path, member index or sizes filled in through QString::arg.
 * Callers throw the returned value, and ArchiveTool prints its text() on the error stream.
 */
#include "ArchiveError.h"

namespace kb {

ArchiveError ArchiveError::noArchiveOpen()
{
    return ArchiveError(QStringLiteral("No archive is currently open"));
}

ArchiveError ArchiveError::fileAlreadyExists()
{
    return ArchiveError(QStringLiteral("File already exists"));
}

ArchiveError ArchiveError::archiveNotFound()
{
    return ArchiveError(QStringLiteral("Archive file not found"));
}

ArchiveError ArchiveError::unableToOpen(const QString &path)
{
    return ArchiveError(QStringLiteral("Unable to open file (%1)").arg(path));
}

ArchiveError ArchiveError::corrupted()
{
    return ArchiveError(QStringLiteral("The archive file appears to be corrupted"));
}

ArchiveError ArchiveError::unableToReadFileList()
{
    return ArchiveError(QStringLiteral("Unable to read archive file list"));
}

ArchiveError ArchiveError::alreadyInArchive(const QString &path)
{
    return ArchiveError(QStringLiteral("%1 already exists in the archive").arg(path));
}

ArchiveError ArchiveError::indexOutOfBounds()
{
    return ArchiveError(QStringLiteral("Index out of bounds"));
}

ArchiveError ArchiveError::unableToCreateDestination()
{
    return ArchiveError(QStringLiteral("Unable to create destination path"));
}

// The index is the member's position in the entry list, counted from 0, the same number the list
// command prints.
ArchiveError ArchiveError::fileCorrupt(int index)
{
    return ArchiveError(QStringLiteral("File (%1) is corrupt").arg(index));
}

// Example: destination /data, needed 5000 and available 1200 give "Not enough free space in /data:
// the archive unpacks to 5000 bytes, 1200 bytes are free".
ArchiveError ArchiveError::notEnoughSpace(const QString &destination, qint64 needed, qint64 available)
{
    return ArchiveError(QStringLiteral("Not enough free space in %1: the archive unpacks to %2 bytes, %3 bytes are free")
                            .arg(destination).arg(needed).arg(available));
}

} // namespace kb
