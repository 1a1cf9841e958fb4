/*
 * Reads a SELECT's result forward one row at a time and keeps only the row it stands on. open
 * joins the lines, translates them through the dialect and prepares the statement. It then steps
 * once, so it knows whether a first row exists before it builds the fields from the statement and
 * loads that row. next steps the same statement and loads each new row. At the end, next sets eof
 * and resets the statement. Any move other than forward fails through refuseBackwards, and first
 * and moveTo pass only when no move is needed.
 */
#include "ForwardQuery.h"

#include "Database.h"
#include "ResultColumns.h"
#include "Statement.h"

namespace kb {

ForwardQuery::ForwardQuery(const Database &db) : m_db(db)
{
}

ForwardQuery::~ForwardQuery() = default;

void ForwardQuery::open(const QStringList &sql)
{
    close();
    m_statement = std::make_unique<Statement>(m_db.prepare(m_dialect.translate(sql.join(QLatin1Char('\n')))));
    if (m_statement->columnCount() == 0) {
        m_statement.reset();
        fail(QStringLiteral("Die Anweisung liefert keine Ergebnismenge"));
    }
    // The step comes before setFields because an undeclared column takes its type from the first
    // row's value.
    const bool hasRow = m_statement->step();
    setFields(ResultColumns::fields(*m_statement, hasRow));
    setState(CursorState::Browse);
    m_position = -1;
    if (hasRow) {
        m_position = 0;
        loadRow(ResultColumns::currentRow(*m_statement, *this));
    }
    // bof stays set while the cursor is on the first row, and with no row as well.
    m_bof = true;
    m_eof = !hasRow;
    notifyRowsChanged();
    notifyRecordChanged();
}

void ForwardQuery::close()
{
    m_statement.reset();
    becomeClosed();
}

void ForwardQuery::first()
{
    checkOpen();
    // At position 0 or -1 nothing moves, so first passes without a step.
    if (m_position > 0)
        refuseBackwards();
}

void ForwardQuery::next()
{
    checkOpen();
    if (m_eof)
        return;
    if (!m_statement->step()) {
        // Like Query, the cursor stays on its last row with eof set.
        m_eof = true;
        // Once eof is set, later calls to next return early, so the reset statement is never
        // stepped again.
        m_statement->reset();
        return;
    }
    notifyRecordChanging();
    ++m_position;
    m_bof = false;
    loadRow(ResultColumns::currentRow(*m_statement, *this));
    notifyRecordChanged();
}

void ForwardQuery::last()
{
    refuseBackwards();
}

void ForwardQuery::prior()
{
    refuseBackwards();
}

void ForwardQuery::moveTo(int position)
{
    checkOpen();
    if (position != m_position)
        refuseBackwards();
}

int ForwardQuery::recordCount()
{
    refuseBackwards();
}

FieldValue ForwardQuery::valueAt(int position, int fieldIndex)
{
    // Only the row now loaded has values, so any other position reads as empty.
    if (!isOpen() || position != m_position || m_position < 0 || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return field(fieldIndex).value();
}

void ForwardQuery::refuseBackwards() const
{
    fail(QStringLiteral("Die Datenmenge kann nur vorwärts gelesen werden"));
}

} // namespace kb
