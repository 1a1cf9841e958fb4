/*
 * Keeps the ordered row ids of one table range, which load reads with the range's condition and
 * order, or which assign takes as given. The (id, position) lookup that indexOf sorts on first use
 * is patched in place by removeAt and insertAt, and load and assign drop it. Every statement is
 * prepared once for each SQL text, kept in m_statements and reset before each use. The range
 * parameters bind from index 1, and any extra parameters follow them. sortedPosition runs a binary
 * search with compare, which checks the sort keys and then the id.
 */
#include "KeySet.h"

#include "Database.h"
#include "Statement.h"
#include "StoredValue.h"

#include <algorithm>

namespace kb {

KeySet::KeySet(Database &db, const QString &table, const QString &condition, Row parameters,
               const QString &orderBy, std::vector<SortKey> sortKeys, bool alwaysEmpty)
    : m_db(db), m_table(StoredValue::quoted(table)), m_condition(condition), m_parameters(std::move(parameters)),
      m_orderBy(orderBy), m_sortKeys(std::move(sortKeys)), m_alwaysEmpty(alwaysEmpty)
{
}

KeySet::~KeySet() = default;

void KeySet::load()
{
    forgetPositions();
    m_ids.clear();
    // An always-empty range reads nothing, so it holds no ids.
    if (m_alwaysEmpty)
        return;
    // With an empty condition the query has no WHERE and covers every row of the table.
    const QString where = m_condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_condition;
    Statement &select = statement(QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3").arg(m_table, where, m_orderBy));
    bindRange(select);
    while (select.step())
        m_ids.push_back(select.integer(0));
}

void KeySet::assign(std::vector<qint64> ids)
{
    forgetPositions();
    m_ids = std::move(ids);
}

namespace {

// lower_bound compares each entry's id with the bare id it searches for.
bool byId(const std::pair<qint64, int> &entry, qint64 id)
{
    return entry.first < id;
}

} // namespace

int KeySet::indexOf(qint64 id) const
{
    if (!m_positionsKnown) {
        m_positions.clear();
        m_positions.reserve(m_ids.size());
        for (size_t i = 0; i < m_ids.size(); ++i)
            m_positions.emplace_back(m_ids[i], int(i));
        std::sort(m_positions.begin(), m_positions.end());
        m_positionsKnown = true;
    }
    // Example: with the lookup {(3,1),(7,0),(9,2)}, indexOf(7) finds (7,0) and returns 0.
    // indexOf(8) lands on (9,2), whose id differs, so it returns -1.
    const auto found = std::lower_bound(m_positions.begin(), m_positions.end(), id, byId);
    return found != m_positions.end() && found->first == id ? found->second : -1;
}

void KeySet::removeAt(int position)
{
    if (m_positionsKnown) {
        // The rows after it move up one place: cheaper than sorting the lookup anew.
        m_positions.erase(std::lower_bound(m_positions.begin(), m_positions.end(), m_ids[size_t(position)], byId));
        // The removed entry is already gone, so shifting every entry from position on moves only
        // the later rows. A last row has no later rows to shift.
        if (position < size() - 1)
            shiftPositions(position, -1);
    }
    m_ids.erase(m_ids.begin() + position);
}

void KeySet::insertAt(int position, qint64 id)
{
    if (m_positionsKnown) {
        // The shift runs before the new entry goes in, so the new entry keeps its own position.
        if (position < size())
            shiftPositions(position, 1);
        // New rows get the highest id, so the lookup usually grows at its end.
        m_positions.insert(std::lower_bound(m_positions.begin(), m_positions.end(), id, byId), {id, position});
    }
    m_ids.insert(m_ids.begin() + position, id);
}

void KeySet::shiftPositions(int from, int by)
{
    for (auto &entry : m_positions) {
        if (entry.second >= from)
            entry.second += by;
    }
}

void KeySet::forgetPositions()
{
    m_positionsKnown = false;
    // Swapping with an empty vector gives the memory back, which clear alone would keep.
    std::vector<std::pair<qint64, int>>().swap(m_positions);
}

bool KeySet::contains(qint64 id)
{
    if (m_alwaysEmpty)
        return false;
    // An empty condition admits every row, so the id is not checked against the table.
    if (m_condition.isEmpty())
        return true;
    Statement &select = statement(QStringLiteral("SELECT 1 FROM %1 WHERE (%2) AND rowid = ?").arg(m_table, m_condition));
    // bindRange returns the first free index, so the id binds after the condition's parameters.
    select.bindInteger(bindRange(select), id);
    const bool found = select.step();
    // The reset lets the statement go before the next caller reuses it.
    select.reset();
    return found;
}

std::optional<qint64> KeySet::firstMatch(const QString &extraCondition, const Row &extraParameters)
{
    if (m_alwaysEmpty)
        return std::nullopt;
    // The range's own condition is parenthesised so that an OR inside it cannot absorb the added
    // AND.
    const QString where = m_condition.isEmpty() ? extraCondition
                                                : QStringLiteral("(%1) AND %2").arg(m_condition, extraCondition);
    Statement &select = statement(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1").arg(m_table, where, m_orderBy));
    int index = bindRange(select);
    for (const FieldValue &value : extraParameters)
        StoredValue::bind(select, index++, value);
    std::optional<qint64> id;
    if (select.step())
        id = select.integer(0);
    select.reset();
    return id;
}

int KeySet::sortedPosition(qint64 id, const Row &row, const std::function<const Row &(int)> &rowAt) const
{
    const int count = size();
    // This is the fast path for a row that sorts after the last one. Example: with 5 rows, such a
    // row returns 5 and no search runs.
    if (count == 0 || compare(rowAt(count - 1), m_ids.back(), row, id) < 0)
        return count;
    int low = 0;
    int high = count - 1;
    // The search finds the first position whose row is not less than the new one. Example: for
    // sort values 1, 3, 3, 8 and a new value 3 with a higher id, the result is position 3.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (compare(rowAt(middle), m_ids[size_t(middle)], row, id) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int KeySet::compare(const Row &a, qint64 idA, const Row &b, qint64 idB) const
{
    for (const SortKey &key : m_sortKeys) {
        const int c = StoredValue::compare(a[size_t(key.field)], b[size_t(key.field)], key.collated);
        if (c != 0)
            return c;
    }
    // When all sort keys are equal, the lower id comes first, so no two rows compare equal.
    return idA < idB ? -1 : (idA > idB ? 1 : 0);
}

Statement &KeySet::statement(const QString &sql)
{
    // operator[] inserts an empty pointer on first use, and the check below fills it.
    std::shared_ptr<Statement> &statement = m_statements[sql];
    if (!statement)
        statement = std::make_shared<Statement>(m_db.prepare(sql));
    statement->reset();
    return *statement;
}

int KeySet::bindRange(Statement &statement) const
{
    // Parameters are numbered from 1. The return value is the next free index, so two parameters
    // give 3.
    int index = 1;
    for (const FieldValue &value : m_parameters)
        StoredValue::bind(statement, index++, value);
    return index;
}

} // namespace kb
