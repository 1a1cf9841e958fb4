/*
 * Runs a SELECT and keeps every row it has fetched in m_rows, so the cursor can move back, jump
 * and count. Rows are read lazily. m_pending holds while the statement may still yield rows,
 * fetchThrough steps until one row past the requested position is stored, and finishResult ends
 * the result by resetting the statement. The statement is prepared again only when the SQL text
 * changes. Every move goes through show, which places the position between the record-changing and
 * record-changed notifications.
 */
#include "Query.h"

#include "Database.h"
#include "ResultColumns.h"
#include "Statement.h"

#include <algorithm>

namespace kb {

Query::Query(Database *db)
    : m_db(db)
{
}

Query::~Query() = default;

void Query::setDatabase(Database *db)
{
    release();
    m_db = db;
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
}

void Query::open()
{
    close();
    Statement &statement = prepared();
    if (statement.columnCount() == 0)
        fail(QStringLiteral("Die Anweisung liefert keine Ergebnismenge"));
    const bool hasRow = statement.step();
    // m_pending is set before storeCurrentRow or finishResult runs, and finishResult clears it
    // again when the result is empty.
    m_pending = true;
    setFields(resultFields(hasRow));
    if (hasRow)
        storeCurrentRow();
    else
        finishResult();
    setState(CursorState::Browse);
    // This reads ahead to row 1, so it is known whether a second row exists before the first move.
    fetchThrough(0);
    show(m_rows.empty() ? -1 : 0, true, m_rows.empty());
    notifyRowsChanged();
}

void Query::execSql()
{
    close();
    Statement &statement = prepared();
    statement.run();
    statement.reset();
}

void Query::close()
{
    if (isOpen())
        notifyRecordChanging();
    // The statement is reset only if it still stands inside a result. Otherwise finishResult has
    // already reset it.
    if (m_pending)
        m_statement->reset();
    m_pending = false;
    m_rows.clear();
    becomeClosed();
}

void Query::release()
{
    close();
    m_statement.reset();
    m_preparedText.clear();
}

void Query::first()
{
    checkOpen();
    show(m_rows.empty() ? -1 : 0, true, m_rows.empty());
}

void Query::last()
{
    checkOpen();
    const int count = recordCount();
    // On an empty result this shows position -1 with both bof and eof set.
    show(count - 1, count == 0, true);
}

void Query::next()
{
    checkOpen();
    // The row after the current one is fetched first, so stepTarget sees whether there is one.
    fetchThrough(m_position + 1);
    if (const int target = stepTarget(1, int(m_rows.size())); target >= 0)
        show(target, false, false);
}

void Query::prior()
{
    checkOpen();
    if (const int target = stepTarget(-1, int(m_rows.size())); target >= 0)
        show(target, false, false);
}

void Query::moveTo(int position)
{
    checkOpen();
    fetchThrough(position);
    const int count = int(m_rows.size());
    if (count == 0)
        show(-1, true, true);
    else
        show(std::clamp(position, 0, count - 1), false, false);
}

int Query::recordCount()
{
    // Counting drains the whole result into m_rows.
    while (m_pending)
        fetchRow();
    return int(m_rows.size());
}

FieldValue Query::valueAt(int position, int fieldIndex)
{
    if (!isOpen() || position < 0 || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    fetchThrough(position);
    // A position past the last row reads as an empty value.
    return position < int(m_rows.size()) ? m_rows[size_t(position)][size_t(fieldIndex)] : FieldValue();
}

Statement &Query::prepared()
{
    if (!m_db)
        fail(QStringLiteral("Keine Datenbank zugewiesen"));
    const QString text = sqlText();
    // The comparison uses the untranslated text, and the dialect translates only when a prepare is
    // due.
    if (!m_statement || m_preparedText != text) {
        m_statement.reset();
        m_preparedText.clear();
        m_statement = std::make_unique<Statement>(m_db->prepare(m_dialect.translate(text)));
        m_preparedText = text;
    }
    m_statement->reset();
    return *m_statement;
}

std::vector<std::unique_ptr<Field>> Query::resultFields(bool hasRow) const
{
    return ResultColumns::fields(*m_statement, hasRow);
}

void Query::fetchThrough(int position)
{
    // Example: position 4 fetches until 6 rows are stored, which is index 5, one past the
    // requested row.
    while (m_pending && int(m_rows.size()) <= position + 1)
        fetchRow();
}

void Query::fetchRow()
{
    try {
        if (m_statement->step())
            storeCurrentRow();
        else
            finishResult();
    } catch (...) {
        // After a failed step the result is marked finished and the statement is reset, so the
        // loops in fetchThrough and recordCount end. The error is then rethrown.
        finishResult();
        throw;
    }
}

void Query::storeCurrentRow()
{
    m_rows.push_back(ResultColumns::currentRow(*m_statement, *this));
}

void Query::finishResult()
{
    m_pending = false;
    m_statement->reset();
}

void Query::show(int position, bool bof, bool eof)
{
    // Details of this cursor store their pending rows while the old row still stands.
    notifyRecordChanging();
    // The position and flags change only after the changing notice has gone out.
    m_position = position;
    m_bof = bof;
    m_eof = eof;
    if (position < 0)
        clearRow();
    else
        loadRow(m_rows[size_t(position)]);
    notifyRecordChanged();
}

} // namespace kb
