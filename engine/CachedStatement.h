#pragma once

#include "Statement.h"

namespace kb {

// A statement the connection keeps for reuse, lent for one use: reset when the loan ends, so
// that a statement left standing on a row holds no read open on the file.
class CachedStatement
{
public:
    explicit CachedStatement(Statement &statement) : m_statement(statement) {}
    ~CachedStatement() { m_statement.reset(); }
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;

    Statement *operator->() const { return &m_statement; }
    Statement &operator*() const { return m_statement; }

private:
    Statement &m_statement;
};

} // namespace kb
