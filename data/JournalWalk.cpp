#include "JournalWalk.h"

#include "DamagedValues.h"
#include "Database.h"
#include "Errors.h"
#include "Progress.h"
#include "Statement.h"
#include "StoredValue.h"
#include "Table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kb {

namespace {

Money signedAmount(const Field &amount, const Field &minus)
{
    return minus.asBoolean() ? -amount.asMoney() : amount.asMoney();
}

// lfdNr and Zeilenbestand are the walk's own: a value that cannot be read is simply wrong.
bool holds(const Field &lfdNr, int k, const Field &balance, Money expected)
{
    try {
        return !lfdNr.isNull() && lfdNr.asInteger() == k && !balance.isNull() && balance.asMoney() == expected;
    } catch (const ConversionError &) {
        return false;
    }
}

// The start's check reads the columns as SQLite holds them, as the window query it replaces did:
// a number in whole ten-thousandths rounded half away from zero, anything else as no number.
// Each column is read once: the pass runs over every booking.
struct Cell
{
    Statement::StorageClass type;
    double value;

    bool isNumber() const
    {
        return type == Statement::StorageClass::Integer || type == Statement::StorageClass::Real;
    }
    qint64 units() const { return isNumber() ? std::llround(value * double(Money::UnitsPerOne)) : 0; }
    bool isSet() const { return isNumber() && value != 0; }
    bool holdsInteger(qint64 expected) const { return isNumber() && value == double(expected); }
    bool holdsUnits(qint64 expected) const { return isNumber() && units() == expected; }
};

Cell cell(const Statement &rows, int column)
{
    Cell cell{rows.storageClass(column), 0.0};
    if (cell.isNumber())
        cell.value = rows.real(column);
    return cell;
}

} // namespace

JournalWalk::JournalWalk(Database &db, Table &journal, Progress &progress)
    : m_db(db), m_journal(journal), m_progress(progress)
{
}

int JournalWalk::run(Change change)
{
    const int start = std::clamp(change.first, 0, m_journal.recordCount());
    int written = 0;
    try {
        if (leadingRowsEndRight(start))
            written = walk(start, change.last);
        else
            written = walk(0, everything().last);
    } catch (...) {
        m_journal.cancel();
        endProgress();
        throw;
    }
    endProgress();
    return written;
}

bool JournalWalk::leadingRowsEndRight(int rows)
{
    if (rows == 0)
        return true;
    // Read from the file: a value written past the cursor since its row was loaded counts.
    const Field lfdNr = storedField(rows - 1, QStringLiteral("lfdNr"));
    const Field balance = storedField(rows - 1, QStringLiteral("Zeilenbestand"));
    // The walk goes on from this row's balance, so it must be one.
    try {
        return holds(lfdNr, rows, balance, balance.asMoney());
    } catch (const ConversionError &) {
        return false;
    }
}

Field JournalWalk::storedField(int position, const QString &name)
{
    const Field &field = m_journal.fieldByName(name);
    return field.withValue(m_journal.valueAt(position, m_journal.fieldIndex(name)));
}

void JournalWalk::showPosition(int position, bool last)
{
    if (m_showsProgress && (last || m_sinceProgress.elapsed() >= ProgressInterval)) {
        m_progress.setPosition(position);
        m_sinceProgress.start();
    }
}

void JournalWalk::endProgress()
{
    if (std::exchange(m_showsProgress, false))
        m_progress.reset();
}

JournalWalk::State JournalWalk::check(const Database &db, qint64 company)
{
    // One pass in the journal's order, which the FIRMA_ID index gives without sorting. Amounts
    // and balances are compared as whole ten-thousandths, the way Money holds them.
    Statement rows = db.prepare(QStringLiteral(
        "SELECT rowid, \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\", \"Datum\""
        " FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 ORDER BY \"Datum\", \"Nr\""));
    rows.bindInteger(1, company);
    State state;
    state.stamp = db.totalChanges();
    qint64 expected = 0;
    qint64 k = 0;
    while (rows.step()) {
        ++k;
        state.ids.push_back(rows.integer(0));
        const Cell amount = cell(rows, 3);
        const Cell minus = cell(rows, 4);
        if (!DamagedValues::usableDate(rows, 5) || !DamagedValues::usableNumber(amount.type, amount.value)
            || !DamagedValues::usableNumber(minus.type, minus.value))
            ++state.damaged;
        expected += minus.isSet() ? -amount.units() : amount.units();
        if (!state.firstWrong && (!cell(rows, 1).holdsInteger(k) || !cell(rows, 2).holdsUnits(expected)))
            state.firstWrong = int(k - 1);
    }
    return state;
}

Statement JournalWalk::rowsFrom(int position, int &skip)
{
    const QString select = QStringLiteral(
        "SELECT \"Nr\", \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\" FROM \"KASSE\""
        " WHERE \"Firma_ID\" = ?1%1 ORDER BY \"Datum\", \"Nr\"");
    const int company = m_journal.fieldIndex(QStringLiteral("Firma_ID"));
    const int date = m_journal.fieldIndex(QStringLiteral("Datum"));
    const int nr = m_journal.fieldIndex(QStringLiteral("Nr"));
    const FieldValue startDate = m_journal.valueAt(position, date);
    // A booking without a readable date sorts before the dated ones; the pass then starts at the
    // journal's beginning and skips up to the position.
    const bool seek = position > 0 && std::holds_alternative<QDate>(startDate);
    Statement rows = m_db.prepare(select.arg(seek ? QStringLiteral(" AND (\"Datum\", \"Nr\") >= (?2, ?3)") : QString()));
    StoredValue::bind(rows, 1, m_journal.valueAt(position, company));
    if (seek) {
        StoredValue::bind(rows, 2, startDate);
        StoredValue::bind(rows, 3, m_journal.valueAt(position, nr));
    }
    skip = seek ? 0 : position;
    return rows;
}

int JournalWalk::walk(int from, int settledAfter)
{
    const int count = m_journal.recordCount();
    if (from >= count)
        return 0;
    m_showsProgress = count - from >= RowsWorthShowing;
    if (m_showsProgress) {
        m_progress.setMaximum(count);
        m_sinceProgress.start();
    }
    Money balance;
    if (from > 0)
        balance = storedField(from - 1, QStringLiteral("Zeilenbestand")).asMoney();
    // The stored values read as the journal's fields read them; the rows written by one
    // prepared statement, without a cursor's edit and store per row.
    const Field lfdNr = m_journal.fieldByName(QStringLiteral("lfdNr"));
    const Field rowBalance = m_journal.fieldByName(QStringLiteral("Zeilenbestand"));
    const Field amount = m_journal.fieldByName(QStringLiteral("Buchungsbetrag"));
    const Field minus = m_journal.fieldByName(QStringLiteral("Minuskonto"));
    const auto read = [](const Field &field, const Statement &rows, int column) {
        return field.withValue(StoredValue::read(rows, column, field.type()));
    };
    Transaction transaction(m_db);
    int skip = 0;
    Statement rows = rowsFrom(from, skip);
    Statement update = m_db.prepare(QStringLiteral("UPDATE \"KASSE\" SET \"lfdNr\" = ?1, \"Zeilenbestand\" = ?2 WHERE \"Nr\" = ?3"));
    int written = 0;
    int k = from + 1;
    while (rows.step()) {
        if (skip > 0) {
            --skip;
            continue;
        }
        balance += signedAmount(read(amount, rows, 3), read(minus, rows, 4));
        const bool right = holds(read(lfdNr, rows, 1), k, read(rowBalance, rows, 2), balance);
        if (right && k - 1 > settledAfter)
            break;
        if (!right) {
            update.reset();
            update.bindInteger(1, k);
            StoredValue::bind(update, 2, balance);
            update.bindInteger(3, rows.integer(0));
            update.run();
            ++written;
        }
        showPosition(k, false);
        ++k;
    }
    showPosition(k - 1, true);
    transaction.commit();
    return written;
}

} // namespace kb
