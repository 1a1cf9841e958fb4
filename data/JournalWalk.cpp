#include "JournalWalk.h"

#include "DamagedValues.h"
#include "Database.h"
#include "Errors.h"
#include "Progress.h"
#include "Statement.h"
#include "StoredValue.h"
#include "Table.h"
#include "WalkRowReader.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <future>
#include <utility>

namespace kb {

namespace {

// The check reads the columns as SQLite holds them, as the window query it replaced did: a number
// in whole ten-thousandths rounded half away from zero, anything else as no number. Each column
// is read once: the pass runs over every booking.
using Cell = Statement::Cell;

qint64 units(const Cell &cell)
{
    return cell.isNumber() ? std::llround(cell.number * double(Money::UnitsPerOne)) : 0;
}

bool isSet(const Cell &cell)
{
    return cell.isNumber() && cell.number != 0;
}

// How far a booking's lfdNr and Zeilenbestand stand from what its place in a stretch of the
// journal and the amounts of the stretch up to it give: for a right journal the number and the
// balance of the bookings before the stretch. None when either is no number.
struct Offset
{
    qint64 number;
    qint64 balance;

    bool operator==(const Offset &) const = default;
};

std::optional<Offset> offsetOf(const Cell &lfdNr, qint64 place, const Cell &balance, qint64 sum)
{
    // Beyond 2^53 a double holds no lfdNr a journal can reach.
    constexpr double Exact = 9007199254740992.0;
    if (!lfdNr.isNumber() || !balance.isNumber() || std::abs(lfdNr.number) >= Exact
        || lfdNr.number != std::trunc(lfdNr.number))
        return std::nullopt;
    Offset offset{qint64(lfdNr.number) - place, 0};
    if (__builtin_sub_overflow(units(balance), sum, &offset.balance))
        return std::nullopt;
    return offset;
}

// One stretch of a company's journal in order, read by one statement, told relative to its own
// first booking so that stretches read apart can be put together.
struct Stretch
{
    std::vector<qint64> ids;
    qint64 damaged = 0;
    // The signed amounts of the stretch, in ten-thousandths.
    qint64 sum = 0;
    // The offset of the first booking; none when it has none.
    std::optional<Offset> lead;
    // The first booking (0-based in the stretch) whose offset is not the lead's.
    std::optional<qint64> firstOff;
};

// Where a journal is read: whole, or split at a day into the bookings before it (with those
// without a date, which sort first) and those from it on.
enum class Part { Whole, Before, From };

Stretch readStretch(const Database &db, qint64 company, Part part, const QByteArray &day)
{
    Statement rows = db.prepare(QStringLiteral(
        "SELECT rowid, \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\", \"Datum\" FROM \"KASSE\""
        " WHERE \"Firma_ID\" = ?1%1 ORDER BY \"Datum\", \"Nr\"")
                                  .arg(part == Part::From ? QStringLiteral(" AND \"Datum\" >= ?2") : QString()));
    rows.bindInteger(1, company);
    if (part == Part::From)
        rows.bindText(2, QString::fromLatin1(day));
    Stretch stretch;
    for (qint64 k = 1; rows.step(); ++k) {
        const Cell date = rows.cell(5);
        // SQLite orders text after numbers and before blobs, text by its bytes.
        if (part == Part::Before
            && (date.type == Statement::StorageClass::Blob
                || (date.type == Statement::StorageClass::Text && date.text.compare(day) >= 0)))
            break;
        stretch.ids.push_back(rows.integer(0));
        const Cell amount = rows.cell(3);
        const Cell minus = rows.cell(4);
        if (!DamagedValues::usableDate(date.type, date.text) || !DamagedValues::usableNumber(amount.type, amount.number)
            || !DamagedValues::usableNumber(minus.type, minus.number))
            ++stretch.damaged;
        stretch.sum += isSet(minus) ? -units(amount) : units(amount);
        if (stretch.firstOff)
            continue;
        const std::optional<Offset> offset = offsetOf(rows.cell(1), k, rows.cell(2), stretch.sum);
        if (k == 1)
            stretch.lead = offset;
        if (!offset || offset != stretch.lead)
            stretch.firstOff = k - 1;
    }
    return stretch;
}

// Where a journal is split for two connections to read it at once: the day halfway between the
// company's first and last dated booking, as stored text. The statement that read the two ends
// stays open, and with it this connection's read lock: no other program can commit before both
// halves are read, so the two connections read the same journal.
struct Split
{
    Statement ends;
    QByteArray day;
};

// None when the journal cannot be split (no two days, a date the program cannot read at either
// end) or a second connection could not see what this one sees: inside a transaction, or a
// database that is no file.
std::optional<Split> splitOf(const Database &db, qint64 company)
{
    if (db.inTransaction() || !QFileInfo(db.path()).isFile())
        return std::nullopt;
    Statement ends = db.prepare(QStringLiteral(
        "SELECT (SELECT \"Datum\" FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 AND \"Datum\" >= '' ORDER BY \"Datum\", \"Nr\" LIMIT 1),"
        " (SELECT \"Datum\" FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 ORDER BY \"Datum\" DESC, \"Nr\" DESC LIMIT 1)"));
    ends.bindInteger(1, company);
    ends.step();
    const auto day = [&ends](int column) {
        return ends.storageClass(column) == Statement::StorageClass::Text
                   ? QDate::fromString(ends.text(column), Qt::ISODate) : QDate();
    };
    const QDate first = day(0);
    const QDate last = day(1);
    if (!first.isValid() || !last.isValid() || last <= first)
        return std::nullopt;
    const QByteArray middle = first.addDays((first.daysTo(last) + 1) / 2).toString(Qt::ISODate).toLatin1();
    return Split{std::move(ends), middle};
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
    State state;
    state.stamp = db.totalChanges();
    std::vector<Stretch> stretches;
    if (const std::optional<Split> split = splitOf(db, company)) {
        // The later half on a connection of its own, on a second core: the start waits for this
        // pass. An error there is thrown here when its result is asked for.
        std::future<Stretch> later = std::async(std::launch::async, [path = db.path(), company, day = split->day] {
            const Database own(path);
            return readStretch(own, company, Part::From, day);
        });
        Stretch earlier = readStretch(db, company, Part::Before, split->day);
        stretches.push_back(std::move(earlier));
        stretches.push_back(later.get());
    } else {
        stretches.push_back(readStretch(db, company, Part::Whole, {}));
    }
    // Put together: the stretch that follows a right one starts where it ended.
    Offset before{0, 0};
    for (Stretch &stretch : stretches) {
        if (!state.firstWrong && !stretch.ids.empty()) {
            if (stretch.lead != before)
                state.firstWrong = int(before.number);
            else if (stretch.firstOff)
                state.firstWrong = int(before.number + *stretch.firstOff);
        }
        before.number += qint64(stretch.ids.size());
        before.balance += stretch.sum;
        state.damaged += stretch.damaged;
        if (state.ids.empty())
            state.ids = std::move(stretch.ids);
        else
            state.ids.insert(state.ids.end(), stretch.ids.begin(), stretch.ids.end());
    }
    return state;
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
