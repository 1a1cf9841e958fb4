#pragma once

#include "Cursor.h"
#include "SqlDialect.h"

#include <QStringList>

#include <memory>

namespace kb {

class Database;
class Statement;

// A read-only cursor over a SELECT that only moves forward and holds nothing but its current row,
// so a result of any size is read in constant memory: for a caller that reads a result once from
// its start, as an export does. Query, which keeps every row it read, serves those that move back.
class ForwardQuery : public Cursor
{
public:
    explicit ForwardQuery(const Database &db);
    ~ForwardQuery() override;

    // Runs the SELECT (lines in the system's SQL forms) and stands on its first row.
    void open(const QStringList &sql);
    void close();

    // Only before the first step; moving back otherwise fails, as do last and counting.
    void first() override;
    void next() override;
    void last() override;
    void prior() override;
    void moveTo(int position) override;
    int recordCount() override;
    // The current row's value; nothing for any other position.
    FieldValue valueAt(int position, int fieldIndex) override;

protected:
    QString displayName() const override { return QStringLiteral("Query"); }

private:
    [[noreturn]] void refuseBackwards() const;
    void step();

    const Database &m_db;
    SqlDialect m_dialect;
    std::unique_ptr<Statement> m_statement;
};

} // namespace kb
