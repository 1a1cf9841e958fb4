#include "JournalWalk.h"

#include "DamagedValues.h"
#include "Database.h"
#include "Errors.h"
#include "Progress.h"
#include "Statement.h"
#include "Table.h"

#include <algorithm>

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
        m_progress.reset();
        throw;
    }
    m_progress.reset();
    return written;
}

bool JournalWalk::leadingRowsEndRight(int rows)
{
    if (rows == 0)
        return true;
    m_journal.moveTo(rows - 1);
    const Field &lfdNr = m_journal.fieldByName(QStringLiteral("lfdNr"));
    const Field &balance = m_journal.fieldByName(QStringLiteral("Zeilenbestand"));
    // The walk goes on from this row's balance, so it must be one.
    try {
        return holds(lfdNr, rows, balance, balance.asMoney());
    } catch (const ConversionError &) {
        return false;
    }
}

JournalWalk::State JournalWalk::check(const Database &db, qint64 company)
{
    // Amounts and balances compared as whole ten-thousandths, the way Money holds them; the
    // window runs in the journal's order, which the FIRMA_ID index gives without sorting. The
    // damaged rows are counted in the same pass.
    Statement first = db.prepare(QStringLiteral(
        "SELECT min(CASE WHEN nr IS NOT k OR typeof(balance) NOT IN ('integer', 'real') OR CAST(round(balance * 10000) AS INTEGER) <> expected"
        "            THEN k END), total(bad) FROM ("
        " SELECT \"lfdNr\" AS nr, \"Zeilenbestand\" AS balance, bad,"
        "  row_number() OVER journal AS k,"
        "  sum(CASE WHEN \"Minuskonto\" <> 0 THEN -units ELSE units END) OVER journal AS expected"
        " FROM (SELECT \"Datum\", \"Nr\", \"lfdNr\", \"Zeilenbestand\", \"Minuskonto\","
        "        CAST(round(coalesce(\"Buchungsbetrag\", 0) * 10000) AS INTEGER) AS units, (%1) AS bad"
        "       FROM \"KASSE\" WHERE \"Firma_ID\" = ?1)"
        " WINDOW journal AS (ORDER BY \"Datum\", \"Nr\" ROWS UNBOUNDED PRECEDING))").arg(DamagedValues::bookingCondition()));
    first.bindInteger(1, company);
    first.step();
    State state;
    if (!first.isNull(0))
        state.firstWrong = int(first.integer(0) - 1);
    state.damaged = first.integer(1);
    return state;
}

int JournalWalk::walk(int from, int settledAfter)
{
    const int count = m_journal.recordCount();
    m_progress.setMaximum(count);
    if (from >= count)
        return 0;
    Money balance;
    if (from > 0) {
        m_journal.moveTo(from - 1);
        balance = m_journal.fieldByName(QStringLiteral("Zeilenbestand")).asMoney();
    }
    Field &lfdNr = m_journal.fieldByName(QStringLiteral("lfdNr"));
    Field &rowBalance = m_journal.fieldByName(QStringLiteral("Zeilenbestand"));
    const Field &amount = m_journal.fieldByName(QStringLiteral("Buchungsbetrag"));
    const Field &minus = m_journal.fieldByName(QStringLiteral("Minuskonto"));
    int written = 0;
    Transaction transaction(m_db);
    m_journal.moveTo(from);
    for (int k = from + 1; k <= count; ++k) {
        if (k > from + 1)
            m_journal.next();
        balance += signedAmount(amount, minus);
        const bool right = holds(lfdNr, k, rowBalance, balance);
        if (right && k - 1 > settledAfter)
            break;
        if (!right) {
            m_journal.edit();
            lfdNr.setAsInteger(k);
            rowBalance.setAsMoney(balance);
            m_journal.post();
            ++written;
        }
        m_progress.setPosition(k);
    }
    transaction.commit();
    return written;
}

} // namespace kb
