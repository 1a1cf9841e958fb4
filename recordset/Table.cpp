/*
 * Drives a cursor over one stored table. An ordered KeySet holds the ids of the rows that pass the
 * master link and the filter, in index order; a RowStore caches those rows by id; the position
 * indexes into the key set, and show loads that row into the fields. Every move first posts a
 * pending edit, and it rebuilds the key set when the database's rollback count no longer matches
 * the one the keys were read at. Posts and deletes run inside one transaction and, on failure,
 * reload the keys and put the cursor back. A table can lead followers over the same stored table
 * and tells them of each row it writes, inserts or deletes, so they can patch their key sets and
 * keep their caches.
 */
#include "Table.h"

#include "DataSource.h"
#include "Database.h"
#include "Errors.h"
#include "RowStore.h"
#include "SchemaCatalogue.h"
#include "StoredValue.h"

#include <algorithm>

namespace kb {

namespace {

// Text and Memo columns are the ones sorted with the database's text collation and the only ones
// the prefix option in locate applies to.
bool isText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}

} // namespace

Table::Table(Database *db)
    : m_db(db)
{
}

Table::~Table()
{
    // Unlinks both ways: followers lose their leader, and the leader drops this table from its
    // list.
    disconnectMaster();
    for (Table *follower : m_followers)
        follower->m_leader = nullptr;
    if (m_leader)
        std::erase(m_leader->m_followers, this);
}

void Table::addFollower(Table *follower)
{
    // A table follows at most one leader. Re-adding a follower of this same table moves it to the
    // end of the list instead of listing it twice.
    if (follower->m_leader)
        std::erase(follower->m_leader->m_followers, follower);
    follower->m_leader = this;
    m_followers.push_back(follower);
}

void Table::setDatabase(Database *db)
{
    // Closing first means no key set or store built on the old database outlives the switch.
    close();
    m_db = db;
}

void Table::setTableName(const QString &name)
{
    checkClosed();
    m_tableName = name;
}

void Table::setIndexName(const QString &name)
{
    // A new index tries to keep the current row (rebuild with keepRow), while a filter change
    // starts again at the first row.
    reconfigure([&] { m_indexName = name; }, true);
}

void Table::setFilter(const QString &filter)
{
    reconfigure([&] { m_filter = filter; }, false);
}

void Table::setFiltered(bool filtered)
{
    reconfigure([&] { m_filtered = filtered; }, false);
}

void Table::setMasterSource(DataSource *source, const QStringList &masterFields, const QStringList &detailFields)
{
    // Master and detail fields pair up by position, so their counts must match.
    if (masterFields.size() != detailFields.size())
        fail(QStringLiteral("Die Zahl der Master- und Detailfelder ist verschieden"));
    if (isOpen())
        leaveRecord();
    // Detail names are resolved before the old master is disconnected, so a failure here leaves
    // the old link in place.
    const std::vector<int> indexes = isOpen() ? detailIndexes(detailFields) : std::vector<int>();
    disconnectMaster();
    m_masterSource = source;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    connectMaster();
    if (isOpen()) {
        m_detailIndexes = indexes;
        // The detail columns become key columns, so later batches must fetch them for range checks
        // and sorted placement.
        for (int column : m_detailIndexes)
            m_store->use(column);
        rebuild(false);
    }
}

void Table::open()
{
    openWith([](KeySet &keys) { keys.load(); });
}

void Table::open(KnownRows known)
{
    openWith([&](KeySet &keys) {
        // Ids known from elsewhere are taken over only while the connection's total change count
        // still equals their stamp. After any write, the key set reads its ids again.
        if (known.stamp == m_db->totalChanges())
            keys.assign(std::move(known.ids));
        else
            keys.load();
    });
}

void Table::openWith(const std::function<void(KeySet &)> &fill)
{
    if (isOpen())
        return;
    if (!m_db)
        fail(QStringLiteral("Keine Datenbank zugewiesen"));
    // An empty answer from the catalogue means the name is used as it stands.
    const QString catalogued = SchemaCatalogue::fileNameToTable(m_tableName);
    m_storedName = catalogued.isEmpty() ? m_tableName : catalogued;
    // If any step throws, reset undoes what was built and the table stays closed.
    try {
        setFields(fieldsOfFile());
        m_emptyRow = Row(size_t(fieldCount()));
        m_detailIndexes = detailIndexes(m_detailFields);
        QStringList names;
        std::vector<FieldType> types;
        for (int i = 0; i < fieldCount(); ++i) {
            names.append(field(i).name());
            types.push_back(field(i).type());
            // The first AutoIncrement column serves as the row id. A new row's id is written into
            // it, and an index ending with it needs no rowid tiebreak.
            if (m_rowIdField < 0 && field(i).type() == FieldType::AutoIncrement)
                m_rowIdField = i;
        }
        Order order = orderOf(m_indexName);
        // The store starts out fetching the detail and sort-key columns, which range checks and
        // sorted inserts read.
        m_store = std::make_unique<RowStore>(*m_db, m_storedName, names, std::move(types), keyColumns(order));
        std::optional<Row> rangeKey;
        m_keys = makeKeySet(order, rangeKey, fill);
        m_keysRollbacks = m_db->rollbackCount();
        m_order = std::move(order);
        m_rangeKey = std::move(rangeKey);
    } catch (...) {
        reset();
        throw;
    }
    setState(CursorState::Browse);
    m_direction = 1;
    const int count = recordCount();
    // An empty table is at both bof and eof with no row; otherwise the cursor sits on row 0 with
    // bof set.
    show(count > 0 ? 0 : -1, true, count == 0);
    notifyRowsChanged();
}

void Table::close()
{
    if (!isOpen())
        return;
    notifyRecordChanging();
    reset();
    becomeClosed();
}

void Table::first()
{
    checkOpen();
    leaveRecord();
    // The direction tells idsAround which way to prefetch a batch.
    m_direction = 1;
    const int count = recordCount();
    show(count > 0 ? 0 : -1, true, count == 0);
}

void Table::last()
{
    checkOpen();
    leaveRecord();
    m_direction = -1;
    const int count = recordCount();
    // With no rows this shows -1 and sets both bof and eof; otherwise only eof is set.
    show(count - 1, count == 0, true);
}

void Table::next()
{
    checkOpen();
    leaveRecord();
    m_direction = 1;
    // A negative target means no step is possible, and the cursor stays where it is.
    if (const int target = stepTarget(1, recordCount()); target >= 0)
        show(target, false, false);
}

void Table::prior()
{
    checkOpen();
    leaveRecord();
    m_direction = -1;
    if (const int target = stepTarget(-1, recordCount()); target >= 0)
        show(target, false, false);
}

void Table::moveTo(int position)
{
    checkOpen();
    // A store or a rollback can move rows: the target is the row, not the place.
    const bool mayShift = isEditing() || m_keysRollbacks != m_db->rollbackCount();
    if (!mayShift && position == m_position)
        return;
    const bool stored = mayShift && position >= 0 && position < recordCount();
    const qint64 target = stored ? m_keys->id(position) : 0;
    leaveRecord();
    if (const int now = stored ? m_keys->indexOf(target) : -1; now >= 0)
        position = now;
    const int count = recordCount();
    m_direction = 1;
    if (count == 0)
        show(-1, true, true);
    else
        show(std::clamp(position, 0, count - 1), false, false);
}

int Table::recordCount()
{
    return m_keys ? m_keys->size() : 0;
}

int Table::position() const
{
    // While inserting, the reported position is the place the new row was started at.
    return state() == CursorState::Insert ? m_insertPosition : m_position;
}

int Table::positionOf(qint64 id) const
{
    // -1 also stands for "no answer": while editing, or after a rollback, the key set may not
    // match the file.
    if (!isOpen() || isEditing() || m_keysRollbacks != m_db->rollbackCount())
        return -1;
    return m_keys->indexOf(id);
}

// Reads any position without moving the cursor. Out-of-range arguments give an empty value.
FieldValue Table::valueAt(int position, int fieldIndex)
{
    if (!isOpen() || position < 0 || position >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    const FieldValue &value = storedRow(position)[size_t(fieldIndex)];
    // An Unread value means the batch skipped this column. The column is marked in use for later
    // batches, and this one row is completed with every column.
    if (!std::holds_alternative<Unread>(value))
        return value;
    m_store->use(fieldIndex);
    const Row *row = m_store->complete(m_keys->id(position));
    return row ? (*row)[size_t(fieldIndex)] : FieldValue();
}

bool Table::locate(const QString &fields, const QVariant &value, LocateOption option)
{
    const QStringList names = fields.split(QLatin1Char(';'));
    // Several names separated by ';' take a list of values; a single name takes the value itself.
    return locate(names, names.size() > 1 ? value.toList() : QVariantList{value}, option);
}

bool Table::locate(const QStringList &fields, const QVariantList &values, LocateOption option)
{
    checkOpen();
    if (fields.size() != values.size())
        fail(QStringLiteral("Die Zahl der Suchfelder und Suchwerte ist verschieden"));
    QStringList conditions;
    Row parameters;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &target = fieldByName(fields[i].trimmed());
        // A probe field of the target's type converts the variant as the field would store it, so
        // the parameter has the column's type.
        Field probe(target.name(), target.type());
        probe.setAsVariant(values[i]);
        const QString column = StoredValue::quoted(target.name());
        // A null is matched with IS NULL and adds no parameter, which keeps parameters aligned
        // with the '?' marks.
        if (probe.isNull()) {
            conditions.append(column + QStringLiteral(" IS NULL"));
            continue;
        }
        // The prefix option applies only to text columns; every other column compares for
        // equality.
        if (option == LocateOption::CaseInsensitivePrefix && isText(target.type()))
            conditions.append(QStringLiteral("%1(%2, ?)").arg(Database::startsWithFunction(), column));
        else
            conditions.append(column + QStringLiteral(" = ?"));
        parameters.push_back(probe.value());
    }
    // Leaving the record posts any edit and follows a rollback, so the search runs against the
    // current key set.
    leaveRecord();
    const std::optional<qint64> id = m_keys->firstMatch(conditions.join(QStringLiteral(" AND ")), parameters);
    const int position = id ? m_keys->indexOf(*id) : -1;
    // If no row in this key set matches, the result is false and the cursor stays where
    // leaveRecord left it.
    if (position < 0)
        return false;
    m_direction = 1;
    show(position, false, false);
    return true;
}

void Table::edit()
{
    checkOpen();
    if (isEditing())
        return;
    followRollback();
    // Editing an empty table starts an insert instead.
    if (recordCount() == 0) {
        insert();
        return;
    }
    // Something else may have written the row since it was loaded: edit what the file holds.
    if (m_rowStamp != m_store->stamp()) {
        // m_rowStamp was taken when the row was shown; if it differs, the row is loaded again from
        // what the store now holds.
        loadRow(storedRow(m_position));
        m_rowStamp = m_store->stamp();
        notifyRecordChanged();
    }
    setState(CursorState::Edit);
}

void Table::append()
{
    startInsert(true);
}

void Table::insert()
{
    startInsert(false);
}

void Table::post()
{
    if (!isEditing())
        return;
    Operation operation(*this);
    notifyUpdateRecord();
    // The hooks and the write share one transaction, so a throw from beforePost, the write or
    // afterPost undoes all of them and restores the cursor.
    atomically([this] {
        if (beforePost)
            beforePost(*this);
        // beforePost may have ended the edit itself, in which case nothing is stored.
        if (isEditing())
            store();
        if (afterPost)
            afterPost(*this);
    });
    // Release is reached only when nothing threw.
    operation.release();
}

void Table::cancel()
{
    if (!isEditing())
        return;
    m_insertPosition = -1;
    const int count = recordCount();
    setState(CursorState::Browse);
    if (count == 0)
        show(-1, true, true);
    else
        show(std::clamp(m_position, 0, count - 1), false, false);
}

void Table::deleteRecord()
{
    checkOpen();
    // Deleting a new row that was never posted just cancels it.
    if (state() == CursorState::Insert) {
        cancel();
        return;
    }
    // After a rollback, the key set is rebuilt first so that m_position names the right id.
    followRollback();
    if (recordCount() == 0)
        fail(QStringLiteral("Operation bei leerer Datenmenge nicht ausführbar"));
    Operation operation(*this);
    notifyRecordChanging();
    atomically([this] {
        if (beforeDelete)
            beforeDelete(*this);
        const int removed = m_position;
        const qint64 id = m_keys->id(removed);
        // The stamp before the delete lets follower stores keep their other rows, since only this
        // id was written.
        const qint64 before = m_store->stamp();
        m_store->remove(id);
        keepFollowerCaches(before, id);
        m_keys->removeAt(removed);
        for (Table *follower : m_followers)
            follower->followDeletedRow(id);
        setState(CursorState::Browse);
        const int count = recordCount();
        // The cursor keeps its index, which is now the next row, or moves to the new last row.
        // Example: deleting index 4 of 5 shows index 3.
        if (count == 0)
            show(-1, true, true);
        else
            show(std::min(removed, count - 1), false, false);
        notifyRowsChanged({RowsChange::Kind::Removed, removed});
        if (afterDelete)
            afterDelete(*this);
    });
    operation.release();
}

void Table::refresh()
{
    checkOpen();
    leaveRecord();
    // Both cached values and keys are read again, and the current row is kept by id where
    // possible.
    m_store->clear();
    rebuild(true);
}

void Table::refreshValues()
{
    checkOpen();
    // Skipped while editing so that the user's unposted values are not overwritten; the key set is
    // kept.
    if (isEditing())
        return;
    m_store->clear();
    show(m_position, m_bof, m_eof);
    notifyRowsChanged();
}

bool Table::dependsOn(const QStringList &columns) const
{
    // Tells whether writing these columns can change which rows are listed or their order: any
    // active filter, or a detail or sort-key column.
    if (m_filtered && !m_filter.trimmed().isEmpty())
        return true;
    return std::any_of(columns.begin(), columns.end(), [this](const QString &name) {
        const int column = fieldIndex(name);
        return column >= 0 && isKeyColumn(column);
    });
}

void Table::followStoredRow(qint64 id, bool wasStored)
{
    // A key set already stale after a rollback is left for followRollback to rebuild.
    if (!isOpen() || m_keysRollbacks != m_db->rollbackCount())
        return;
    if (isEditing()) {
        // Not under a row being edited: the range is read again once the edit is over.
        m_keysRollbacks = -1;
        return;
    }
    const qint64 current = m_position >= 0 && m_position < recordCount() ? m_keys->id(m_position) : 0;
    int position = m_position;
    // For an existing row, the id is taken out of its old place first; an earlier place shifts the
    // cursor up by one.
    if (const int old = wasStored ? m_keys->indexOf(id) : -1; old >= 0) {
        m_keys->removeAt(old);
        if (old < position)
            --position;
    }
    // contains decides whether the row now belongs to this range. If it does not, the row stays
    // out.
    if (m_keys->contains(id)) {
        if (const Row *stored = m_store->complete(id)) {
            // The row is copied because sortedPosition reads other rows through storedRow, and a
            // fetch there ends the life of the cached pointer.
            const Row row = *stored;
            const int at = m_keys->sortedPosition(id, row, [this](int p) -> const Row & { return storedRow(p); });
            m_keys->insertAt(at, id);
            // Inserting at or before the cursor pushes its row down by one.
            if (at <= position)
                ++position;
        }
    }
    keepRow(current, position);
}

void Table::followDeletedRow(qint64 id)
{
    if (!isOpen() || m_keysRollbacks != m_db->rollbackCount())
        return;
    if (isEditing()) {
        m_keysRollbacks = -1;
        return;
    }
    const int old = m_keys->indexOf(id);
    if (old < 0)
        return;
    const qint64 current = m_position >= 0 && m_position < recordCount() ? m_keys->id(m_position) : 0;
    int position = m_position;
    m_keys->removeAt(old);
    if (old < position)
        --position;
    keepRow(current, position);
}

void Table::tellFollowers(qint64 id, const std::vector<int> &written, bool inserted)
{
    for (Table *follower : m_followers) {
        // A follower's ids change only for a new row, a written key column, or an active filter,
        // which any column may affect. Other writes leave its key set alone.
        const bool keysWritten = std::any_of(written.begin(), written.end(), [follower](int column) {
            // Columns beyond the follower's field count are skipped.
            return column < follower->fieldCount() && follower->isKeyColumn(column);
        });
        if (inserted || keysWritten || (follower->m_filtered && !follower->m_filter.trimmed().isEmpty()))
            follower->followStoredRow(id, !inserted);
    }
}

void Table::keepFollowerCaches(qint64 before, qint64 id)
{
    for (Table *follower : m_followers) {
        if (follower->m_store)
            follower->m_store->followWrite(before, id);
    }
}

void Table::keepRow(qint64 current, int position)
{
    const int count = recordCount();
    // The expected place is checked first, and the whole set is searched only if the id has moved.
    const bool stillThere = current != 0 && position >= 0 && position < count && m_keys->id(position) == current;
    const int found = stillThere ? position : (current != 0 ? m_keys->indexOf(current) : -1);
    if (found >= 0) {
        // Still on the same row: only the index changes, and the fields are not reloaded.
        m_position = found;
    } else if (count == 0) {
        show(-1, true, true);
    } else {
        show(std::clamp(position, 0, count - 1), false, false);
    }
    notifyRowsChanged();
}

void Table::loadMissingValues(const Field *asked)
{
    // The asked field is marked in use so that later batches bring it along.
    if (const int index = asked ? indexOf(*asked) : -1; index >= 0)
        m_store->use(index);
    const Row *row = m_position >= 0 ? m_store->complete(m_keys->id(m_position)) : nullptr;
    // With no current row, or a row that no longer exists, the empty row supplies the values.
    fillMissingValues(row ? *row : m_emptyRow);
}

std::vector<int> Table::keyColumns(const Order &order) const
{
    // Detail columns come first, then sort keys; a column may appear twice.
    std::vector<int> columns = m_detailIndexes;
    for (const SortKey &key : order.keys)
        columns.push_back(key.field);
    return columns;
}

QString Table::displayName() const
{
    return m_tableName.isEmpty() ? QStringLiteral("Table") : m_tableName;
}

void Table::checkClosed() const
{
    if (isOpen())
        fail(QStringLiteral("Die Operation ist bei einer geöffneten Datenmenge nicht möglich"));
}

void Table::leaveRecord()
{
    // A pending edit is posted first, because followRollback never rebuilds while editing.
    if (isEditing())
        post();
    notifyRecordChanging();
    followRollback();
}

void Table::followRollback()
{
    // Rebuilding keeps the current row. It is skipped while editing so the edited row isn't moved
    // from under its fields.
    if (m_keys && m_keysRollbacks != m_db->rollbackCount() && !isEditing())
        rebuild(true);
}

void Table::atomically(const std::function<void()> &operation)
{
    const bool onRow = m_position >= 0 && m_position < recordCount();
    // The snapshot taken before the transaction holds the state, the current id and place, bof and
    // eof, and the field states with any unposted values.
    const Pending pending{state(), onRow ? m_keys->id(m_position) : 0, m_position, m_insertPosition,
                          m_bof,   m_eof, fieldStates()};
    try {
        Transaction transaction(*m_db);
        operation();
        transaction.commit();
    } catch (...) {
        // The cursor is restored before the error is rethrown to the caller.
        restore(pending);
        throw;
    }
}

void Table::restore(const Pending &pending) noexcept
{
    // The operation's own error is what the user must see; a second failure here only leaves
    // the cursor to be read again at its next move.
    try {
        if (!isOpen())
            return;
        // Cache and keys are thrown away because the undone writes may have left them ahead of the
        // file.
        m_store->clear();
        loadKeys();
        // Followers may have patched their keys from the undone writes.
        for (Table *follower : m_followers) {
            if (follower->isOpen() && !follower->isEditing())
                follower->rebuild(true);
        }
        const int count = recordCount();
        // The row is found again by id; if it is gone, the old index is clamped.
        int position = pending.id != 0 ? m_keys->indexOf(pending.id) : -1;
        if (position < 0)
            position = count > 0 ? std::clamp(pending.position, 0, count - 1) : -1;
        m_position = position;
        m_insertPosition = pending.insertPosition;
        m_bof = pending.bof;
        m_eof = pending.eof;
        // An interrupted edit or insert gets its field values back so it can be posted again; in
        // browse mode the stored row is loaded.
        if (pending.state != CursorState::Browse)
            restoreFieldStates(pending.fields);
        else if (position >= 0)
            loadRow(storedRow(position));
        else
            clearRow();
        m_rowStamp = m_store->stamp();
        setState(pending.state);
        notifyRowsChanged();
        notifyRecordChanged();
    } catch (...) {
    }
}

void Table::loadKeys()
{
    std::optional<Row> rangeKey;
    m_keys = makeKeySet(m_order, rangeKey);
    m_rangeKey = std::move(rangeKey);
    m_keysRollbacks = m_db->rollbackCount();
}

void Table::reconfigure(const std::function<void()> &change, bool keepRow)
{
    leaveRecord();
    const QString indexName = m_indexName;
    const QString filter = m_filter;
    const bool filtered = m_filtered;
    // The change applies even when the table is closed.
    change();
    if (!isOpen())
        return;
    try {
        rebuild(keepRow);
    } catch (...) {
        m_indexName = indexName;
        m_filter = filter;
        m_filtered = filtered;
        throw;
    }
}

std::vector<std::unique_ptr<Field>> Table::fieldsOfFile() const
{
    const QList<ColumnInfo> columns = m_db->columns(m_storedName);
    // An empty column list is taken to mean that the table doesn't exist.
    if (columns.isEmpty())
        fail(QStringLiteral("Die Tabelle ist nicht vorhanden"));
    std::vector<std::unique_ptr<Field>> fields;
    for (const ColumnInfo &column : columns) {
        int width = 0;
        const FieldType type = SchemaCatalogue::typeFromDeclaration(column.declaredType, column.primaryKey, &width);
        fields.push_back(std::make_unique<Field>(column.name, type, width));
    }
    return fields;
}

std::vector<int> Table::detailIndexes(const QStringList &names) const
{
    std::vector<int> indexes;
    for (const QString &name : names) {
        // fieldByName is called only to check the name; the index comes from fieldIndex.
        fieldByName(name);
        indexes.push_back(fieldIndex(name));
    }
    return indexes;
}

Table::Order Table::orderOf(const QString &indexName) const
{
    // The order text lists the index fields, collating text ones, and ends with rowid so that rows
    // with equal keys keep a fixed order. Example: index (Name, Nr) with Nr not the row id gives
    // Name collated, then Nr, then rowid.
    Order order;
    QStringList terms;
    bool endsWithRowId = false;
    if (!indexName.isEmpty()) {
        const TableDef *table = SchemaCatalogue::table(m_storedName);
        const IndexDef *index = table ? table->index(indexName) : nullptr;
        if (!index)
            fail(QStringLiteral("Index '%1' nicht gefunden").arg(indexName));
        for (const QString &name : index->fields) {
            const Field &key = fieldByName(name);
            const int i = fieldIndex(name);
            const bool collated = isText(key.type());
            terms.append(StoredValue::quoted(key.name())
                         + (collated ? QStringLiteral(" COLLATE ") + Database::textCollation() : QString()));
            order.keys.push_back({i, collated});
            // Only the last index field decides whether rowid is still needed.
            endsWithRowId = i == m_rowIdField;
        }
    }
    if (!endsWithRowId)
        terms.append(QStringLiteral("rowid"));
    order.sql = terms.join(QStringLiteral(", "));
    return order;
}

std::unique_ptr<KeySet> Table::makeKeySet(const Order &order, std::optional<Row> &rangeKey) const
{
    return makeKeySet(order, rangeKey, [](KeySet &keys) { keys.load(); });
}

std::unique_ptr<KeySet> Table::makeKeySet(const Order &order, std::optional<Row> &rangeKey,
                                          const std::function<void(KeySet &)> &fill) const
{
    QStringList conditions;
    Row parameters;
    bool alwaysEmpty = false;
    if (m_masterSource) {
        rangeKey = masterKey();
        // Without a usable master key, the range is marked as having no rows, and no link
        // conditions are added.
        alwaysEmpty = !rangeKey;
        for (size_t i = 0; rangeKey && i < m_detailIndexes.size(); ++i) {
            conditions.append(StoredValue::quoted(field(m_detailIndexes[i]).name()) + QStringLiteral(" = ?"));
            parameters.push_back((*rangeKey)[i]);
        }
    }
    if (m_filtered && !m_filter.trimmed().isEmpty())
        conditions.append(QLatin1Char('(') + m_dialect.translateCondition(m_filter, m_storedName) + QLatin1Char(')'));
    auto keys = std::make_unique<KeySet>(*m_db, m_storedName, conditions.join(QStringLiteral(" AND ")),
                                         std::move(parameters), order.sql, order.keys, alwaysEmpty);
    fill(*keys);
    return keys;
}

std::optional<Row> Table::masterKey() const
{
    Cursor *master = m_masterSource ? m_masterSource->cursor() : nullptr;
    // No key when the master is closed, not on a row, or has a null link field; a null could match
    // nothing under '='.
    if (!master || !master->isOpen() || master->position() < 0)
        return std::nullopt;
    Row key;
    for (const QString &name : m_masterFields) {
        const Field &masterField = master->fieldByName(name);
        if (masterField.isNull())
            return std::nullopt;
        key.push_back(masterField.value());
    }
    return key;
}

void Table::connectMaster()
{
    if (m_masterSource)
        m_masterSource->addObserver(this);
}

void Table::disconnectMaster()
{
    if (m_masterSource)
        m_masterSource->removeObserver(this);
}

void Table::masterChanged()
{
    // Only a different master key rebuilds, so master moves that keep the same key leave this
    // cursor alone.
    if (!isOpen() || masterKey() == m_rangeKey)
        return;
    leaveRecord();
    rebuild(false);
}

void Table::cursorRecordChanging()
{
    // Before the master moves, a pending edit here is posted.
    if (isOpen())
        leaveRecord();
}

void Table::dataSourceDestroyed()
{
    m_masterSource = nullptr;
}

void Table::rebuild(bool keepRow)
{
    const bool onRow = keepRow && m_position >= 0 && m_position < recordCount();
    const qint64 current = onRow ? m_keys->id(m_position) : 0;
    Order order = orderOf(m_indexName);
    std::optional<Row> rangeKey;
    std::unique_ptr<KeySet> keys = makeKeySet(order, rangeKey);
    // A new order needs its sort columns in every batch, and cached rows fetched without them are
    // dropped.
    if (order.sql != m_order.sql) {
        for (int column : keyColumns(order))
            m_store->use(column);
        m_store->clear();
    }
    m_keys = std::move(keys);
    m_keysRollbacks = m_db->rollbackCount();
    m_order = std::move(order);
    m_rangeKey = std::move(rangeKey);
    const int count = recordCount();
    int position = count > 0 ? 0 : -1;
    if (keepRow && count > 0) {
        // The old row is sought by id in the new set; if it is missing, the old index is clamped.
        // bof is set only when not keeping the row or when the set is empty.
        const int found = onRow ? m_keys->indexOf(current) : -1;
        position = found >= 0 ? found : std::clamp(m_position, 0, count - 1);
    }
    show(position, !keepRow || count == 0, count == 0);
    notifyRowsChanged();
}

void Table::startInsert(bool atEnd)
{
    checkOpen();
    Operation operation(*this);
    leaveRecord();
    if (beforeInsert)
        beforeInsert(*this);
    // append places the new row after the last one; insert places it at the current row, or at 0
    // when there is none.
    m_insertPosition = atEnd ? recordCount() : std::max(m_position, 0);
    clearRow();
    m_bof = false;
    m_eof = false;
    setState(CursorState::Insert);
    // A detail table's link fields take the master key so that the new row falls within the range.
    fillMasterLink();
    notifyRecordChanged();
    if (afterInsert)
        afterInsert(*this);
    operation.release();
}

void Table::fillMasterLink()
{
    const std::optional<Row> key = m_masterSource ? masterKey() : std::nullopt;
    for (size_t i = 0; key && i < m_detailIndexes.size(); ++i)
        field(m_detailIndexes[i]).assign((*key)[i]);
}

void Table::store()
{
    if (state() == CursorState::Insert)
        storeNewRow();
    else
        storeChangedRow();
}

void Table::storeChangedRow()
{
    const qint64 id = m_keys->id(m_position);
    // Only modified columns are written; the buffer is reused from store to store.
    writtenColumns(false, m_written);
    if (!m_written.empty()) {
        const qint64 before = m_store->stamp();
        m_store->update(id, m_written, [this](int column) -> const FieldValue & { return field(column).value(); });
        keepFollowerCaches(before, id);
    }
    tellFollowers(id, m_written, false);
    // A written key column, or any column under a filter, may move the row or take it out of the
    // range, so it is taken out and placed again.
    if (changesRange(m_written)) {
        Row row = currentRow();
        m_keys->removeAt(m_position);
        placeStoredRow(id, std::move(row), m_position, RowsChange::Kind::Any);
        return;
    }
    markUnmodified();
    m_rowStamp = m_store->stamp();
    setState(CursorState::Browse);
    notifyRecordChanged();
}

void Table::storeNewRow()
{
    // A new row writes every non-null field.
    writtenColumns(true, m_written);
    Row row = currentRow();
    const qint64 before = m_store->stamp();
    const qint64 id = m_store->insert(m_written, row);
    keepFollowerCaches(before, id);
    // The new id goes into the local copy so the cached row carries it.
    if (m_rowIdField >= 0)
        row[size_t(m_rowIdField)] = id;
    tellFollowers(id, m_written, true);
    placeStoredRow(id, std::move(row), m_position, RowsChange::Kind::Inserted);
}

void Table::placeStoredRow(qint64 id, Row row, int fallback, RowsChange::Kind placed)
{
    int position = fallback;
    RowsChange change;
    // A row outside the range is not listed, so the fallback place is shown and the change stays
    // empty.
    if (m_keys->contains(id)) {
        position = m_keys->sortedPosition(id, row, [this](int p) -> const Row & { return storedRow(p); });
        m_keys->insertAt(position, id);
        change = {placed, position};
    }
    // The row is cached only after sortedPosition, whose fetches could drop it.
    m_store->put(id, std::move(row));
    m_insertPosition = -1;
    setState(CursorState::Browse);
    const int count = recordCount();
    if (count == 0)
        show(-1, true, true);
    else
        show(std::clamp(position, 0, count - 1), false, false);
    notifyRowsChanged(change);
}

bool Table::changesRange(const std::vector<int> &written) const
{
    if (written.empty())
        return false;
    if (m_filtered && !m_filter.trimmed().isEmpty())
        return true;
    return std::any_of(written.begin(), written.end(), [this](int column) { return isKeyColumn(column); });
}

bool Table::isKeyColumn(int column) const
{
    return std::find(m_detailIndexes.begin(), m_detailIndexes.end(), column) != m_detailIndexes.end()
        || std::any_of(m_order.keys.begin(), m_order.keys.end(), [column](const SortKey &k) { return k.field == column; });
}

void Table::writtenColumns(bool inserting, std::vector<int> &columns) const
{
    columns.clear();
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = field(i);
        if (inserting ? !f.isNull() : f.isModified())
            columns.push_back(i);
    }
}

void Table::show(int position, bool bof, bool eof)
{
    // The stamp is taken before the row is loaded so that edit can tell whether the file changed
    // since.
    m_rowStamp = m_store->stamp();
    m_position = position;
    m_bof = bof;
    m_eof = eof;
    if (position < 0)
        clearRow();
    else
        loadRow(storedRow(position));
    notifyRecordChanged();
}

const Row &Table::storedRow(int position)
{
    const qint64 id = m_keys->id(position);
    if (const Row *row = m_store->cached(id))
        return *row;
    // On a miss, a batch is fetched starting here in the walking direction; a row that no longer
    // exists yields the empty row.
    m_store->fetch(idsAround(position));
    const Row *row = m_store->cached(id);
    return row ? *row : m_emptyRow;
}

std::vector<qint64> Table::idsAround(int position) const
{
    std::vector<qint64> ids;
    ids.reserve(RowStore::BatchSize);
    const int count = m_keys->size();
    // Example: position 10 walking backwards fetches ids 10 down to 0, which is 11 ids, well under
    // BatchSize.
    for (int p = position; ids.size() < size_t(RowStore::BatchSize) && p >= 0 && p < count; p += m_direction)
        ids.push_back(m_keys->id(p));
    return ids;
}

void Table::reset()
{
    m_keys.reset();
    m_store.reset();
    removeFields();
    m_emptyRow.clear();
    m_detailIndexes.clear();
    m_rowIdField = -1;
    m_rangeKey.reset();
    m_insertPosition = -1;
    m_position = -1;
    m_bof = true;
    m_eof = true;
}

} // namespace kb
