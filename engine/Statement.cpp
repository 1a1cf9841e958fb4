/*
 * Owns one prepared SQLite statement for its whole life: the constructor prepares exactly one
 * statement and rejects texts that hold none or more than one, and the destructor finalises it.
 * Callers bind values, step until no row is left, or call run, and read the current row's columns
 * between steps; reset rewinds and clears the bindings for another use. Every failing SQLite call
 * ends in fail or in step's error path, which pass the connection's extended code, its message,
 * the SQL and the main database's file name to EngineFailure::raise. The class is move-only; a
 * moved-from object holds a null statement handle.
 */
#include "Statement.h"

#include "EngineFailure.h"
#include "Errors.h"

#include <sqlite3.h>

#include <utility>

namespace kb {

Statement::Statement(sqlite3 *db, const QString &sql)
    : m_db(db), m_sql(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // On failure fail() throws at once, so the emptiness check below is reached only after a
    // successful prepare.
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
        fail();
    // A text of blanks or comments prepares to nothing, which every later call would stumble on.
    if (!m_stmt)
        throw EngineError(QStringLiteral("Der SQL-Text enthält keine Anweisung."), m_sql);
    // tail points just past the first statement; the byte range up to the end of the UTF-8 text is
    // what remains.
    refuseTrailingStatement(tail, utf8.constData() + utf8.size());
}

// SQLite prepares only the first statement of a text; a second one would silently not run.
void Statement::refuseTrailingStatement(const char *tail, const char *end)
{
    // Nothing is left after the first statement, so there is nothing to check.
    if (!tail || tail == end)
        return;
    sqlite3_stmt *next = nullptr;
    // Prepares the remainder only to see whether it holds a statement; blanks or comments leave
    // next null with SQLITE_OK, and that case is accepted.
    const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &next, nullptr);
    sqlite3_finalize(next);
    // A remainder that fails to prepare is refused as well, even though it was never going to run.
    if (rc != SQLITE_OK || next) {
        // A constructor that throws runs no destructor, so the statement prepared so far has to be
        // finalised here.
        sqlite3_finalize(std::exchange(m_stmt, nullptr));
        throw EngineError(QStringLiteral("Ein SQL-Text darf nur eine Anweisung enthalten."), m_sql);
    }
}

Statement::~Statement()
{
    // m_stmt is null after a move or a refused text; sqlite3_finalize does nothing with a null
    // handle.
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_sql(std::move(other.m_sql))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The handle held before is finalised first, since the moved-in one replaces it.
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_sql = std::move(other.m_sql);
    }
    return *this;
}

void Statement::fail() const
{
    // Reads the connection's most recent error, so it must be called right after the failing
    // SQLite call, before another call can change that state.
    EngineFailure::raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql,
                         QString::fromUtf8(sqlite3_db_filename(m_db, "main")));
}

void Statement::bind(int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        bindNull(index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Bool, both int widths and both 64-bit widths go in as 64-bit integers; a bool becomes 0
        // or 1.
        bindInteger(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        break;
    // Any other type that is not null is bound as its QString conversion.
    default:
        if (value.isNull())
            bindNull(index);
        else
            bindText(index, value.toString());
    }
}

void Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail();
}

void Statement::bindInteger(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail();
}

void Statement::bindDouble(int index, double value)
{
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        fail();
}

void Statement::bindText(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this method returns.
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Code and message are read before the reset, so the error report describes the step that
    // failed.
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The reset leaves the statement ready to be stepped again after the exception.
    sqlite3_reset(m_stmt);
    EngineFailure::raise(code, message, m_sql, QString::fromUtf8(sqlite3_db_filename(m_db, "main")));
}

void Statement::run()
{
    // Each row is stepped past unread; an error throws out of the loop.
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // Clearing sets every parameter back to null, so a value from the previous use is never bound
    // by accident.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

Statement::StorageClass Statement::storageClass(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return StorageClass::Integer;
    case SQLITE_FLOAT: return StorageClass::Real;
    case SQLITE_TEXT: return StorageClass::Text;
    case SQLITE_BLOB: return StorageClass::Blob;
    // Any type code other than the four listed counts as Null.
    default: return StorageClass::Null;
    }
}

QString Statement::declaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of the
    // UTF-8 text just fetched.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Statement::utf8(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The view points into SQLite's buffer and is not copied, hence the lifetime rule given in the
    // header.
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

Statement::Cell Statement::cell(int column) const
{
    // The connection is used by one thread at a time (it is opened without SQLite's mutex), so
    // the column's value object may be read directly: one call into SQLite instead of one for
    // the storage class and another for the value.
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(value)) {
    // Both numeric classes are read through sqlite3_value_double, so Cell::number holds integers
    // and reals alike.
    case SQLITE_INTEGER: return {StorageClass::Integer, sqlite3_value_double(value), {}};
    case SQLITE_FLOAT: return {StorageClass::Real, sqlite3_value_double(value), {}};
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return {StorageClass::Text, 0.0, QByteArrayView(data, sqlite3_value_bytes(value))};
    }
    // A blob reports only its class, with no bytes and 0 as its number.
    case SQLITE_BLOB: return {StorageClass::Blob, 0.0, {}};
    default: return {StorageClass::Null, 0.0, {}};
    }
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(integer(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_NULL:
        return QVariant();
    // Text and blob columns both come back as QString.
    default:
        return QVariant(text(column));
    }
}

} // namespace kb
