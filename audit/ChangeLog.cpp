/*
 * Keeps a log of booking changes in the table PROTOKOLL, in which every entry is chained to the
 * one before it by a hash. append reads the highest Nr and its Hash, numbers the new entry one
 * above it, and stores a SHA-256 over the entry's fields and that previous hash. verify reads the
 * rows back in Nr order, recomputes each hash from the entry and the Hash stored before it, and
 * returns the first gap or mismatch. Both sides compute the digest through hash, so its field
 * order must stay fixed for existing files to verify.
 */
#include "ChangeLog.h"

#include "Database.h"
#include "Statement.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kb {

namespace {

// The column order here is what the indexes 0 to 6 in entryOf and index 7 for Hash in verify rely
// on, so reordering it breaks both.
constexpr auto Columns = "\"Nr\", \"Zeit\", \"Firma_ID\", \"BuchungNr\", \"Art\", \"Alt\", \"Neu\", \"Hash\"";

// Each part with its length in front, so that no shift of text between parts keeps the hash.
void addPart(QByteArray &hashed, const QString &part)
{
    // The length counts UTF-8 bytes, not characters: part "12" adds "2:12", and "Ä" adds "2:"
    // followed by its two bytes.
    const QByteArray bytes = part.toUtf8();
    hashed += QByteArray::number(bytes.size());
    hashed += ':';
    hashed += bytes;
}

ChangeLogEntry entryOf(const Statement &row)
{
    ChangeLogEntry entry;
    entry.nr = row.integer(0);
    entry.time = row.text(1);
    entry.company = row.integer(2);
    // A NULL BuchungNr leaves booking empty, which hash turns into an empty part, just as append
    // hashed an entry without a booking.
    if (!row.isNull(3))
        entry.booking = row.integer(3);
    entry.kind = row.text(4);
    entry.oldValues = row.text(5);
    entry.newValues = row.text(6);
    return entry;
}

} // namespace

QString ChainFault::text() const
{
    const QString what = missing ? QStringLiteral("Eintrag %1 fehlt.").arg(nr)
                                 : QStringLiteral("Eintrag %1 stimmt nicht mit seiner Prüfsumme überein.").arg(nr);
    return QStringLiteral("Das Änderungsprotokoll ist außerhalb des Programms verändert worden: ") + what;
}

ChangeLog::ChangeLog(Database &db) : m_db(db)
{
}

void ChangeLog::ensureTable()
{
    m_db.cached(QStringLiteral("CREATE TABLE IF NOT EXISTS \"PROTOKOLL\" (\"Nr\" INTEGER PRIMARY KEY, \"Zeit\" TEXT, "
                                "\"Firma_ID\" INTEGER, \"BuchungNr\" INTEGER, \"Art\" TEXT, \"Alt\" TEXT, \"Neu\" TEXT, "
                                "\"Hash\" TEXT)"))
        ->run();
}

qint64 ChangeLog::lastNr() const
{
    if (!m_db.hasTable(tableName()))
        return 0;
    Statement last = m_db.prepare(QStringLiteral("SELECT max(\"Nr\") FROM \"PROTOKOLL\""));
    return last.step() && !last.isNull(0) ? last.integer(0) : 0;
}

qint64 ChangeLog::append(const ChangeLogEntry &entry)
{
    ensureTable();
    ChangeLogEntry numbered = entry;
    QByteArray previousHash;
    // An empty table gives entry 1 with an empty previous hash, which is also what verify starts
    // from at Nr 1.
    numbered.nr = 1;
    {
        const CachedStatement last =
            m_db.cached(QStringLiteral("SELECT \"Nr\", \"Hash\" FROM \"PROTOKOLL\" ORDER BY \"Nr\" DESC LIMIT 1"));
        if (last->step()) {
            numbered.nr = last->integer(0) + 1;
            previousHash = last->text(1).toLatin1();
        }
    }
    static const QString insertSql =
        QStringLiteral("INSERT INTO \"PROTOKOLL\" (%1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)").arg(QLatin1String(Columns));
    const CachedStatement insert = m_db.cached(insertSql);
    insert->bindInteger(1, numbered.nr);
    insert->bindText(2, numbered.time);
    insert->bindInteger(3, numbered.company);
    if (numbered.booking)
        insert->bindInteger(4, *numbered.booking);
    else
        insert->bindNull(4);
    insert->bindText(5, numbered.kind);
    insert->bindText(6, numbered.oldValues);
    insert->bindText(7, numbered.newValues);
    // The hash covers numbered.nr, so the nr passed in by the caller never enters the chain.
    insert->bindText(8, QString::fromLatin1(hash(numbered, previousHash)));
    insert->run();
    return numbered.nr;
}

std::optional<ChainFault> ChangeLog::verify(qint64 fromNr) const
{
    if (!m_db.hasTable(tableName()))
        return std::nullopt;
    // The entry before fromNr only links the chain; its own content is not checked.
    bool linkOnly = fromNr > 1;
    // For fromNr 151, reading starts at 150; for fromNr 0 or 1, it starts at 1 and every entry is
    // checked.
    qint64 expected = linkOnly ? fromNr - 1 : 1;
    Statement rows = m_db.prepare(QStringLiteral("SELECT %1 FROM \"PROTOKOLL\" WHERE \"Nr\" >= ?1 ORDER BY \"Nr\"")
                                      .arg(QLatin1String(Columns)));
    rows.bindInteger(1, expected);
    QByteArray previousHash;
    while (rows.step()) {
        const ChangeLogEntry entry = entryOf(rows);
        // A row whose Nr skips ahead, such as 7 after 5, reports 6 as missing; a missing link
        // entry fromNr - 1 is reported the same way.
        if (entry.nr != expected)
            return ChainFault{expected, true};
        const QByteArray stored = rows.text(7).toLatin1();
        if (!linkOnly && hash(entry, previousHash) != stored)
            return ChainFault{entry.nr, false};
        linkOnly = false;
        // The stored Hash, not the recomputed one, links to the next entry, so an entry whose
        // content and Hash were both rewritten shows up at the entry after it.
        previousHash = stored;
        ++expected;
    }
    return std::nullopt;
}

std::optional<ChainFault> ChangeLog::verifyRecent(qint64 entries) const
{
    // With lastNr 250 and 100 entries, this checks 151 to 250 and links through 150; with lastNr
    // 30, the max gives 1 and the whole log is checked.
    return verify(std::max<qint64>(1, lastNr() - entries + 1));
}

QByteArray ChangeLog::hash(const ChangeLogEntry &entry, const QByteArray &previousHash)
{
    // The parts go to the hash in one piece: the digest of a stream does not depend on how it was cut.
    QByteArray hashed;
    // Three bytes per UTF-16 unit covers the largest UTF-8 growth of the two long texts; 256
    // leaves room for the short parts.
    hashed.reserve(256 + 3 * (entry.oldValues.size() + entry.newValues.size()));
    addPart(hashed, QString::number(entry.nr));
    addPart(hashed, entry.time);
    addPart(hashed, QString::number(entry.company));
    addPart(hashed, entry.booking ? QString::number(*entry.booking) : QString());
    addPart(hashed, entry.kind);
    addPart(hashed, entry.oldValues);
    addPart(hashed, entry.newValues);
    // previousHash is hex text, so the Latin-1 round trip leaves its bytes unchanged.
    addPart(hashed, QString::fromLatin1(previousHash));
    return QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex();
}

QString ChangeLog::timeText(const QDateTime &time)
{
    // Only digits and fixed separators at second precision, so the text that goes into the hash
    // depends on nothing but the time.
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace kb
