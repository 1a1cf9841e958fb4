#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kb {

class Database;

// One entry of the change log: what happened to which booking of which company, and when.
struct ChangeLogEntry
{
    qint64 nr = 0;
    QString time; // yyyy-MM-ddTHH:mm:ss, see timeText
    qint64 company = 0;
    // The booking's Nr; null for an entry about the company's cash book as a whole (its lock).
    std::optional<qint64> booking;
    QString kind;
    QString oldValues;
    QString newValues;
};

// Where the chain of the change log breaks: the first entry that is missing or whose content no
// longer gives its hash.
struct ChainFault
{
    qint64 nr = 0;
    bool missing = false;

    QString text() const;
};

// The change log: the table PROTOKOLL beside the program's eight, in the same database file, so
// every backup carries it. Entries are numbered without gaps and only ever appended; each holds a
// SHA-256 over its own content and the previous entry's hash, so an entry edited or removed with
// another tool breaks the chain from that entry on.
class ChangeLog
{
public:
    static QString tableName() { return QStringLiteral("PROTOKOLL"); }
    static QString kindNew() { return QStringLiteral("neu"); }
    static QString kindChanged() { return QStringLiteral("geändert"); }
    static QString kindDeleted() { return QStringLiteral("gelöscht"); }
    static QString kindLocked() { return QStringLiteral("festgeschrieben"); }

    explicit ChangeLog(Database &db);

    // Creates the table where the file has none yet.
    void ensureTable();
    // Appends the entry with the next number, the given number being ignored; returns that number.
    qint64 append(const ChangeLogEntry &entry);

    qint64 lastNr() const;
    // Checks the chain from entry fromNr to the end; the entry before fromNr is trusted as the
    // link. fromNr 1 checks the whole log.
    std::optional<ChainFault> verify(qint64 fromNr = 1) const;
    // The cheap check at start: the last entries only.
    std::optional<ChainFault> verifyRecent(qint64 entries = 100) const;

    static QByteArray hash(const ChangeLogEntry &entry, const QByteArray &previousHash);
    static QString timeText(const QDateTime &time);

private:
    Database &m_db;
};

} // namespace kb
