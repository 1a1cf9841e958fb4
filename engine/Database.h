#pragma once

#include "CachedStatement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace kb {


// One column of a table as the database file really holds it.
struct ColumnInfo
{
    QString name;
    QString declaredType;
    bool primaryKey = false;
};

// The connection to Data/kassenbuch.db: rollback journal, synchronous FULL, foreign keys off,
// changed pages held until the commit (no spill mid-transaction).
// Every failure throws EngineError with SQLite's message and the statement.
class Database
{
public:
    static QString fileName() { return QStringLiteral("kassenbuch.db"); }

    // The collation cursors order text keys by: without regard to case, umlauts and accented
    // letters as their base letter, ß as ss; equal keys fall back to the exact text so the order
    // is total. Registered on every connection and used only in ORDER BY, never in the schema,
    // so standard SQLite tools still read the file.
    static QString textCollation() { return QStringLiteral("kb_text"); }
    static int compareText(QStringView a, QStringView b);
    // The form the collation compares: lower case, umlauts and accents as their base letter, ß as
    // ss. A name begins with a typed prefix, in the collation's sense, when its folded form begins
    // with the prefix's.
    static QString foldedText(QStringView text);
    // The SQL function kb_starts_with(text, prefix): whether text begins with prefix, ignoring case.
    static QString startsWithFunction() { return QStringLiteral("kb_starts_with"); }

    // Opens an existing file; with createIfMissing a new, empty one is made.
    explicit Database(const QString &path, bool createIfMissing = false);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    Statement prepare(const QString &sql) const;
    void execute(const QString &sql) const;
    // The statement for sql, prepared on first use and kept while the connection lives, for
    // what runs with every store and would otherwise be parsed each time. Lent reset and unbound
    // until the returned loan ends; the same text is not asked for again before that.
    CachedStatement cached(const QString &sql) const;

    bool hasTable(const QString &table) const;
    QList<ColumnInfo> columns(const QString &table) const;
    qint64 lastInsertRowId() const;
    // Moves whenever rows may differ from what a cache read: every insert, change or delete
    // through this connection, and every rollback, which takes written values back.
    qint64 totalChanges() const;
    bool inTransaction() const;
    // Moves with every rollback that reached SQLite: rows read before may no longer exist.
    qint64 rollbackCount() const { return m_rollbacks; }
    // A count for one table that moves whenever its rows may differ from what a cache read:
    // every row inserted, changed or deleted in it through this connection, every rollback, and
    // every change the connection cannot place in a table (a table emptied at once). Writes to
    // other tables leave it, so a cache of this table's rows survives them. watchedTable gives
    // the key once; the count is then read without a lookup by name.
    int watchedTable(const QString &table) const;
    qint64 tableChanges(int watched) const;

    // Transactions nest: only the outermost begin/commit reach SQLite, an inner rollback makes
    // the outermost roll back too.
    void begin();
    void commit();
    void rollback();

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    qint64 m_rollbacks = 0;
    mutable std::map<QString, Statement> m_cached;

    static void rowChanged(void *self, int operation, const char *database, const char *table, qint64 rowId);
    // Rows changed per table, in the order the tables were first written or watched.
    struct TableCount
    {
        QByteArray name;
        qint64 rows = 0;
    };
    mutable std::vector<TableCount> m_tableCounts;
    mutable size_t m_lastCounted = 0;
    // The place of a table's count, made when the table has none yet.
    size_t countOf(const char *table) const;
    // Rows changed as SQLite tells each one, and the most that the connection's total ever
    // exceeded that by: changes no table can be named for count for every table.
    qint64 m_placedChanges = 0;
    mutable qint64 m_unplacedChanges = 0;
};

// Rolls back in its destructor unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace kb
