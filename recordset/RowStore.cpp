/*
 * Caches table rows by rowid, up to Capacity rows. fetch reads only the in-use columns, in
 * batches, and complete reads every column of a single row. Columns that were not read hold
 * Unread. Updates, inserts and deletes go through statements prepared once and keyed by their
 * column set. changeOneRow uses the table's change count to confirm that the write touched a row.
 * The cache is dropped whenever that count has moved without this store's knowledge. Either
 * dropIfStale notices this, or followWrite is told, with the count taken before a write made
 * elsewhere.
 */
#include "RowStore.h"

#include "Database.h"
#include "Errors.h"
#include "Statement.h"
#include "StoredValue.h"

#include <algorithm>

namespace kb {

namespace {

QByteArray keyOf(const std::vector<int> &columns)
{
    // The key is the raw bytes of the column indices, so equal column lists share one statement.
    return QByteArray(reinterpret_cast<const char *>(columns.data()), qsizetype(columns.size() * sizeof(int)));
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

} // namespace

RowStore::RowStore(Database &db, const QString &table, const QStringList &columns, std::vector<FieldType> types,
                   const std::vector<int> &columnsInUse)
    : m_db(db), m_table(StoredValue::quoted(table)), m_types(std::move(types)), m_inUse(size_t(columns.size())),
      m_watched(db.watchedTable(table)), m_stamp(db.tableChanges(m_watched))
{
    for (const QString &column : columns) {
        // m_allColumns ends up as 0, 1, … n-1, the list that complete reads.
        m_allColumns.push_back(int(m_columns.size()));
        m_columns.append(StoredValue::quoted(column));
    }
    for (int column : columnsInUse)
        m_inUse[size_t(column)] = true;
    m_rows.reserve(Capacity);
}

RowStore::~RowStore() = default;

const Row *RowStore::cached(qint64 id)
{
    dropIfStale();
    const auto found = m_rows.find(id);
    return found == m_rows.end() ? nullptr : &found->second;
}

void RowStore::fetch(const std::vector<qint64> &ids)
{
    dropIfStale();
    // If the cached rows plus the requested ones would exceed Capacity, the whole cache is cleared
    // rather than thinned.
    makeRoom(ids.size());
    std::vector<int> columns;
    for (size_t i = 0; i < m_inUse.size(); ++i) {
        if (m_inUse[i])
            columns.push_back(int(i));
    }
    // Both fetch statements name their columns in the SQL, so a new column set discards them.
    if (columns != m_fetchedColumns) {
        m_fetchByIds.reset();
        m_fetchRange.reset();
        m_fetchedColumns = columns;
    }
    // Ids go out in chunks of BatchSize, and the last chunk may be shorter.
    for (size_t start = 0; start < ids.size(); start += BatchSize) {
        const auto end = ids.begin() + qsizetype(std::min(ids.size(), start + BatchSize));
        fetchChunk(std::vector<qint64>(ids.begin() + qsizetype(start), end));
    }
}

const Row *RowStore::complete(qint64 id)
{
    dropIfStale();
    makeRoom(1);
    if (!m_fetchOne) {
        m_fetchOne = std::make_unique<Statement>(
            m_db.prepare(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid = ?").arg(columnList(m_allColumns), m_table)));
    }
    m_fetchOne->reset();
    m_fetchOne->bindInteger(1, id);
    // readRows skips ids that are already cached, so the old row is erased first and replaced with
    // the full one.
    m_rows.erase(id);
    readRows(*m_fetchOne, m_allColumns, {id});
    return cached(id);
}

void RowStore::use(int column)
{
    m_inUse[size_t(column)] = true;
}

void RowStore::fetchChunk(std::vector<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    // Close ids use one BETWEEN range. Example: ids 10, 11, 13, 15 span 5, which is less than 8,
    // so the store reads 10 through 15, and readRows drops 12 and 14. Ids 10 and 500 span 490,
    // which is not less than 4, so they go through IN.
    if (ids.back() - ids.front() < qint64(2 * ids.size())) {
        if (!m_fetchRange) {
            m_fetchRange = std::make_unique<Statement>(m_db.prepare(
                QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(columnList(m_fetchedColumns), m_table)));
        }
        m_fetchRange->reset();
        m_fetchRange->bindInteger(1, ids.front());
        m_fetchRange->bindInteger(2, ids.back());
        readRows(*m_fetchRange, m_fetchedColumns, ids);
        return;
    }
    if (!m_fetchByIds) {
        m_fetchByIds = std::make_unique<Statement>(m_db.prepare(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid IN (%3)")
                                                                     .arg(columnList(m_fetchedColumns), m_table,
                                                                          placeholders(BatchSize))));
    }
    m_fetchByIds->reset();
    for (size_t i = 0; i < ids.size(); ++i)
        m_fetchByIds->bindInteger(int(i) + 1, ids[i]);
    readRows(*m_fetchByIds, m_fetchedColumns, ids);
}

void RowStore::readRows(Statement &statement, const std::vector<int> &columns, const std::vector<qint64> &wanted)
{
    while (statement.step()) {
        const qint64 id = statement.integer(0);
        // A row that is already cached is left untouched, and ids outside the request are ignored.
        if (!std::binary_search(wanted.begin(), wanted.end(), id) || m_rows.contains(id))
            continue;
        // Every row has a slot for each table column, and unread columns stay Unread.
        Row row(m_columns.size(), Unread());
        for (size_t i = 0; i < columns.size(); ++i) {
            const auto column = size_t(columns[i]);
            // Statement column 0 is the rowid, so the wanted columns start at 1.
            row[column] = StoredValue::read(statement, int(i) + 1, m_types[column]);
        }
        m_rows.insert_or_assign(id, std::move(row));
    }
}

QString RowStore::columnList(const std::vector<int> &columns) const
{
    QString list;
    for (int column : columns)
        list += QStringLiteral(", ") + m_columns.at(column);
    return list;
}

void RowStore::put(qint64 id, Row row)
{
    makeRoom(1);
    m_rows.insert_or_assign(id, std::move(row));
}

void RowStore::clear()
{
    m_rows.clear();
}

void RowStore::makeRoom(size_t rows)
{
    // The cache is emptied whole instead of being evicted row by row.
    if (m_rows.size() + rows > Capacity)
        m_rows.clear();
}

void RowStore::update(qint64 id, const std::vector<int> &columns,
                      const std::function<const FieldValue &(int)> &valueOf)
{
    // The same column set reuses the last statement without a hash lookup.
    if (!m_lastUpdate || columns != m_lastUpdateColumns) {
        m_lastUpdate = &cachedStatement(m_updates, columns, [&] {
            QStringList assignments;
            for (int column : columns)
                assignments.append(m_columns.at(column) + QStringLiteral(" = ?"));
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_table, assignments.join(QStringLiteral(", ")));
        });
        m_lastUpdateColumns = columns;
    }
    Statement &statement = *m_lastUpdate;
    statement.reset();
    int index = 1;
    for (int column : columns)
        StoredValue::bind(statement, index++, valueOf(column));
    // The id binds last, to match the trailing WHERE rowid = ?.
    statement.bindInteger(index, id);
    changeOneRow(statement);
    // The cached copy is patched only after the write succeeded. changeOneRow has already moved
    // the stamp, so the copy survives.
    if (const auto cachedRow = m_rows.find(id); cachedRow != m_rows.end()) {
        for (int column : columns)
            cachedRow->second[size_t(column)] = valueOf(column);
    }
}

qint64 RowStore::insert(const std::vector<int> &columns, const Row &row)
{
    Statement &statement = cachedStatement(m_inserts, columns, [&] {
        // An empty column list inserts a row of defaults.
        if (columns.empty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
        QStringList names;
        for (int column : columns)
            names.append(m_columns.at(column));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_table, names.join(QStringLiteral(", ")), placeholders(names.size()));
    });
    int index = 1;
    for (int column : columns)
        StoredValue::bind(statement, index++, row[size_t(column)]);
    changeOneRow(statement);
    // The new row's id is read back from the connection after the insert.
    return m_db.lastInsertRowId();
}

void RowStore::remove(qint64 id)
{
    if (!m_delete)
        m_delete = std::make_unique<Statement>(m_db.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table)));
    m_delete->reset();
    m_delete->bindInteger(1, id);
    changeOneRow(*m_delete);
    // The deleted row leaves the cache, and the rest stays valid because changeOneRow took the new
    // stamp.
    m_rows.erase(id);
}

qint64 RowStore::stamp() const
{
    return m_db.tableChanges(m_watched);
}

void RowStore::followWrite(qint64 before, qint64 id)
{
    // If nothing else changed since before, only the written row is stale. Otherwise the whole
    // cache goes.
    if (m_stamp == before)
        m_rows.erase(id);
    else
        m_rows.clear();
    m_stamp = stamp();
}

void RowStore::dropIfStale()
{
    const qint64 stamp = this->stamp();
    if (stamp != m_stamp) {
        m_rows.clear();
        m_stamp = stamp;
    }
}

Statement &RowStore::cachedStatement(QHash<QByteArray, std::shared_ptr<Statement>> &cache,
                                     const std::vector<int> &columns, const std::function<QString()> &sql)
{
    // An absent key yields an empty pointer, which is filled with a new prepared statement.
    std::shared_ptr<Statement> &statement = cache[keyOf(columns)];
    if (!statement)
        statement = std::make_shared<Statement>(m_db.prepare(sql()));
    statement->reset();
    return *statement;
}

void RowStore::changeOneRow(Statement &statement)
{
    // Checking staleness first makes m_stamp current, so after the run an unchanged count means
    // the statement touched no row.
    dropIfStale();
    statement.run();
    const qint64 stamp = this->stamp();
    if (stamp == m_stamp)
        throw EngineError(QStringLiteral("Der Datensatz ist nicht mehr vorhanden; er wurde inzwischen gelöscht."),
                          statement.sql());
    m_stamp = stamp;
}

} // namespace kb
