#include "JournalWalk.h"

#include "Database.h"
#include "Errors.h"
#include "JournalScan.h"
#include "Progress.h"
#include "Statement.h"
#include "StoredValue.h"
#include "Table.h"
#include "WalkRowReader.h"

#include <QDate>

#include <algorithm>
#include <utility>

namespace kb {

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
        return WalkRowReader::holds(lfdNr, rows, balance, balance.asMoney());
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
    if (!m_showsProgress)
        return;
    // The clock is asked every RowsPerClockLook rows: asking it for every row costs more than
    // the rows' own arithmetic.
    constexpr int RowsPerClockLook = 256;
    if (last || (position % RowsPerClockLook == 0 && m_sinceProgress.elapsed() >= ProgressInterval)) {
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
    return JournalScan::check(db, company);
}

int JournalWalk::bindRowsFrom(Statement &rows, int position, bool seek)
{
    StoredValue::bind(rows, 1, m_journal.valueAt(position, m_journal.fieldIndex(QStringLiteral("Firma_ID"))));
    if (!seek)
        return position;
    StoredValue::bind(rows, 2, m_journal.valueAt(position, m_journal.fieldIndex(QStringLiteral("Datum"))));
    StoredValue::bind(rows, 3, m_journal.valueAt(position, m_journal.fieldIndex(QStringLiteral("Nr"))));
    return 0;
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
    const WalkRowReader reader(m_journal.fieldByName(QStringLiteral("lfdNr")),
                               m_journal.fieldByName(QStringLiteral("Zeilenbestand")),
                               m_journal.fieldByName(QStringLiteral("Buchungsbetrag")),
                               m_journal.fieldByName(QStringLiteral("Minuskonto")));
    Transaction transaction(m_db);
    // Kept by the connection: a store at the end walks one row, and parsing these would cost more.
    // The columns after Nr are those the reader reads.
    static const QString select = QStringLiteral(
        "SELECT \"Nr\", \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\" FROM \"KASSE\""
        " WHERE \"Firma_ID\" = ?1%1 ORDER BY \"Datum\", \"Nr\"");
    static const QString fromStart = select.arg(QString());
    static const QString fromPlace = select.arg(QStringLiteral(" AND (\"Datum\", \"Nr\") >= (?2, ?3)"));
    static const QString updateSql =
        QStringLiteral("UPDATE \"KASSE\" SET \"lfdNr\" = ?1, \"Zeilenbestand\" = ?2 WHERE \"Nr\" = ?3");
    // A booking without a readable date sorts before the dated ones; the pass then starts at the
    // journal's beginning and skips up to the position.
    const bool seek = from > 0
        && std::holds_alternative<QDate>(m_journal.valueAt(from, m_journal.fieldIndex(QStringLiteral("Datum"))));
    const CachedStatement rows = m_db.cached(seek ? fromPlace : fromStart);
    int skip = bindRowsFrom(*rows, from, seek);
    const CachedStatement update = m_db.cached(updateSql);
    int written = 0;
    int k = from + 1;
    while (rows->step()) {
        if (skip > 0) {
            --skip;
            continue;
        }
        const bool right = reader.read(*rows, k, balance);
        if (right && k - 1 > settledAfter)
            break;
        if (!right) {
            update->reset();
            update->bindInteger(1, k);
            StoredValue::bind(*update, 2, balance);
            update->bindInteger(3, rows->integer(0));
            update->run();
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
