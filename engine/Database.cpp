/*
 * Wraps one SQLite connection. Opening it registers the text collation, the prefix function,
 * UnicodeLike's functions and an update hook that feeds per-table change counts. Statements are
 * either prepared per call or kept in a cache for the life of the connection. Transactions nest by
 * a depth counter, and only the outermost level reaches SQLite.
 */
#include "Database.h"

#include "EngineFailure.h"
#include "Errors.h"
#include "Statement.h"
#include "UnicodeLike.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace kb {

namespace {

void appendSortKey(QString &key, QChar c)
{
    // ASCII is lowercased and "ß" becomes "ss"; other letters keep the first character of their
    // canonical decomposition, case-folded, so "Ä" becomes "a" and "é" becomes "e".
    if (c.unicode() < 0x80) {
        key.append(c.toLower());
        return;
    }
    if (c == QChar(0xDF)) {
        key.append(QStringLiteral("ss"));
        return;
    }
    const QString decomposed = c.decompositionTag() == QChar::Canonical ? c.decomposition() : QString();
    key.append(decomposed.isEmpty() ? c.toCaseFolded() : decomposed.at(0).toCaseFolded());
}

int collateText(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString textA = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString textB = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return Database::compareText(textA, textB);
}

void startsWith(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // A NULL on either side gives 0, not NULL, so the row simply fails the filter.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto text = [](sqlite3_value *value) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    };
    // Qt's case-insensitive compare folds case only: unlike the collation, "Ä" does not begin with
    // "A" here.
    sqlite3_result_int(context, text(arguments[0]).startsWith(text(arguments[1]), Qt::CaseInsensitive) ? 1 : 0);
}

} // namespace

QString Database::foldedText(QStringView text)
{
    QString key;
    key.reserve(text.size());
    for (QChar c : text)
        appendSortKey(key, c);
    return key;
}

int Database::compareText(QStringView a, QStringView b)
{
    // "Müller" and "muller" fold equal, so the exact compare decides; 0 comes only for identical
    // texts.
    const int byKey = foldedText(a).compare(foldedText(b));
    if (byKey != 0)
        return byKey < 0 ? -1 : 1;
    const int exact = a.compare(b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

Database::Database(const QString &path, bool createIfMissing)
    : m_path(path)
{
    // One thread uses a connection, so SQLite need not lock it on every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (createIfMissing ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, and that handle's message is
        // more precise than the bare code; the handle is closed either way.
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        EngineFailure::raise(code, message, {}, path);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    sqlite3_create_collation_v2(m_db, textCollation().toUtf8().constData(), SQLITE_UTF8, nullptr,
                                &collateText, nullptr);
    sqlite3_create_function_v2(m_db, startsWithFunction().toUtf8().constData(), 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &startsWith, nullptr, nullptr,
                               nullptr);
    UnicodeLike::registerOn(m_db);
    sqlite3_update_hook(m_db, &Database::rowChanged, this);
    // The first statement reads the file: one that is no database fails here.
    try {
        execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        execute(QStringLiteral("PRAGMA synchronous=FULL"));
        execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // A transaction that rewrites much of the journal keeps its changed pages in memory
        // until the commit: spilling them half-way costs a sync of the journal file each time.
        execute(QStringLiteral("PRAGMA cache_spill=OFF"));
    } catch (...) {
        // A constructor that throws runs no destructor, so the handle is closed here.
        sqlite3_close_v2(std::exchange(m_db, nullptr));
        throw;
    }
}

Database::~Database()
{
    m_cached.clear();
    sqlite3_close_v2(m_db);
}

Statement Database::prepare(const QString &sql) const
{
    return Statement(m_db, sql);
}

void Database::execute(const QString &sql) const
{
    prepare(sql).run();
}

CachedStatement Database::cached(const QString &sql) const
{
    auto found = m_cached.find(sql);
    if (found == m_cached.end())
        found = m_cached.try_emplace(sql, m_db, sql).first;
    return CachedStatement(found->second);
}

bool Database::hasTable(const QString &table) const
{
    const CachedStatement s = cached(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    s->bindText(1, table);
    return s->step();
}

QList<ColumnInfo> Database::columns(const QString &table) const
{
    Statement s = prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    s.bindText(1, table);
    QList<ColumnInfo> result;
    while (s.step())
        result.append({s.text(0), s.text(1), s.integer(2) != 0});
    return result;
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

qint64 Database::totalChanges() const
{
    // SQLite's total never goes down, so rollbacks are added: one insert followed by a rollback
    // moves this value by 2.
    return sqlite3_total_changes64(m_db) + m_rollbacks;
}

void Database::rowChanged(void *self, int, const char *, const char *table, qint64)
{
    auto &db = *static_cast<Database *>(self);
    ++db.m_placedChanges;
    ++db.m_tableCounts[db.countOf(table)].rows;
}

int Database::watchedTable(const QString &table) const
{
    return int(countOf(table.toUtf8().constData()));
}

size_t Database::countOf(const char *table) const
{
    // A walk writes one table row after row: the table of the last change is asked first.
    if (m_lastCounted < m_tableCounts.size() && sqlite3_stricmp(m_tableCounts[m_lastCounted].name.constData(), table) == 0)
        return m_lastCounted;
    // When no name matches, the loop leaves m_lastCounted at the size, which is the index of the
    // entry pushed next.
    for (m_lastCounted = 0; m_lastCounted < m_tableCounts.size(); ++m_lastCounted) {
        if (sqlite3_stricmp(m_tableCounts[m_lastCounted].name.constData(), table) == 0)
            return m_lastCounted;
    }
    m_tableCounts.push_back({QByteArray(table), 0});
    return m_lastCounted;
}

qint64 Database::tableChanges(int watched) const
{
    // SQLite tells no row of a table emptied at once or of a table without row ids, but counts
    // them in its total.
    m_unplacedChanges = std::max(m_unplacedChanges, sqlite3_total_changes64(m_db) - m_placedChanges);
    return m_tableCounts[size_t(watched)].rows + m_unplacedChanges + m_rollbacks;
}

bool Database::inTransaction() const
{
    return m_depth > 0;
}

// The transaction statements come from the statement cache: every store runs them.
void Database::begin()
{
    if (m_depth == 0) {
        // IMMEDIATE takes the write lock at the start, so a conflict shows at begin rather than at
        // the first write.
        cached(QStringLiteral("BEGIN IMMEDIATE"))->run();
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth == 0)
        return;
    if (m_depth > 1) {
        --m_depth;
        return;
    }
    if (m_rollbackOnly) {
        // An inner rollback marked the transaction, so the outermost commit undoes everything and
        // reports it.
        rollback();
        throw EngineError(QStringLiteral("Die Transaktion wurde zurückgesetzt."));
    }
    try {
        cached(QStringLiteral("COMMIT"))->run();
    } catch (...) {
        // m_depth is still 1 here, so rollback ends the transaction and counts it.
        rollback();
        throw;
    }
    m_depth = 0;
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0) {
        // SQLite may already have ended the transaction after an error; then no ROLLBACK is sent,
        // but the count still moves.
        if (!sqlite3_get_autocommit(m_db))
            cached(QStringLiteral("ROLLBACK"))->run();
        ++m_rollbacks;
        m_rollbackOnly = false;
    } else {
        // An inner level only marks the transaction, which stays open until the outermost commit
        // or rollback.
        m_rollbackOnly = true;
    }
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    // Set first, so the destructor leaves the depth alone even when commit throws, which has then
    // already rolled back itself.
    m_done = true;
    m_db.commit();
}

} // namespace kb
