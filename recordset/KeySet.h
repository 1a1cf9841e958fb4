#pragma once

#include "Cursor.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kb {

class Database;
class Statement;

// A sort key of a cursor order: the field's position in the row and whether it is text, which
// orders by the connection's text collation.
struct SortKey
{
    int field;
    bool collated;
};

// The ordered row ids of a cursor's range: the rows that meet the condition (master link and
// filter) in index order, the row id breaking ties. Rows are fetched by id elsewhere; the key set
// holds eight bytes per row.
class KeySet
{
public:
    // condition: SQL with one ? per parameter, or empty for every row; alwaysEmpty gives a range
    // without rows (a master without current row).
    KeySet(Database &db, const QString &table, const QString &condition, Row parameters,
           const QString &orderBy, std::vector<SortKey> sortKeys, bool alwaysEmpty);
    ~KeySet();

    void load();
    // Takes ids read elsewhere as the range's rows in order, instead of reading them again.
    void assign(std::vector<qint64> ids);
    int size() const { return int(m_ids.size()); }
    qint64 id(int position) const { return m_ids[size_t(position)]; }
    // The position of the row with this id, -1 when the range does not hold it. A lookup by id
    // built on first use and kept up to date while rows come and go.
    int indexOf(qint64 id) const;
    void removeAt(int position);
    void insertAt(int position, qint64 id);

    // Whether the stored row with this id meets the range's condition.
    bool contains(qint64 id);
    // The first row in order that also meets the extra condition (one ? per extra parameter).
    std::optional<qint64> firstMatch(const QString &extraCondition, const Row &extraParameters);
    // Where a row with these values belongs in the order; rowAt gives the stored row at a position.
    int sortedPosition(qint64 id, const Row &row, const std::function<const Row &(int)> &rowAt) const;

private:
    int compare(const Row &a, qint64 idA, const Row &b, qint64 idB) const;
    Statement &statement(const QString &sql);
    int bindRange(Statement &statement) const;

    Database &m_db;
    QString m_table;
    QString m_condition;
    Row m_parameters;
    QString m_orderBy;
    std::vector<SortKey> m_sortKeys;
    bool m_alwaysEmpty;
    void forgetPositions();
    // Moves the lookup's positions from this one on by this many places.
    void shiftPositions(int from, int by);

    std::vector<qint64> m_ids;
    // (id, position) sorted by id; empty until indexOf needs it.
    mutable std::vector<std::pair<qint64, int>> m_positions;
    mutable bool m_positionsKnown = false;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
};

} // namespace kb
