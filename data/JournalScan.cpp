#include "JournalScan.h"

#include "DamagedValues.h"
#include "Database.h"
#include "Money.h"
#include "Statement.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

// Whether a second connection sees what this one sees: not inside a transaction, and a database
// that is a file.
bool secondConnectionSees(const Database &db)
{
    return !db.inTransaction() && QFileInfo(db.path()).isFile();
}

// Two parts of the journal read at once: the later on a connection of its own on a second core
// (the start waits for both), the earlier on db. An error there is thrown here when its part is
// asked for. read(connection, earlier) reads one part.
template <typename Read>
auto readBothParts(const Database &db, const Read &read)
{
    auto later = std::async(std::launch::async, [path = db.path(), &read] {
        const Database own(path);
        return read(own, false);
    });
    auto earlier = read(db, true);
    return std::pair{std::move(earlier), later.get()};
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
    if (!secondConnectionSees(db))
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


// A booking as the check needs it, read in the table's order: 32 bytes, so that a journal of a
// million bookings holds 32 MB for the moment of the check.
struct Booking
{
    qint64 id;
    // Zeilenbestand and the signed amount, in ten-thousandths.
    qint64 balance;
    qint64 amount;
    // The date as yyyymmdd.
    qint32 day;
    // lfdNr; 0 when it or Zeilenbestand is no number a booking's place can make right.
    qint32 number;
};

// The bookings of one range of row numbers in the table's order; none when the range cannot
// stand for the ordered pass.
struct Scan
{
    std::vector<Booking> bookings;
    qint64 damaged = 0;
};

// Rows of other companies in the range beyond this, and beyond half the company's rows read so
// far, make the ordered pass the cheaper read.
constexpr qint64 ForeignRowsTolerated = 4096;
constexpr quint64 MostReserved = quint64(1) << 22;

qint32 placeNumber(const Cell &lfdNr, const Cell &balance)
{
    if (!lfdNr.isNumber() || !balance.isNumber() || lfdNr.number < 1
        || lfdNr.number > double(std::numeric_limits<qint32>::max()) || lfdNr.number != std::trunc(lfdNr.number))
        return 0;
    return qint32(lfdNr.number);
}

// The number of rows from first to last, at most MostReserved.
std::size_t rowsBetween(qint64 first, qint64 last)
{
    return last < first ? 0 : std::size_t(std::min<quint64>(quint64(last) - quint64(first) + 1, MostReserved));
}

// Room is made for reserved bookings: the first part of a range read in two makes room for both.
std::optional<Scan> scanRange(const Database &db, qint64 company, qint64 first, qint64 last, std::size_t reserved)
{
    Statement rows = db.prepare(QStringLiteral(
        "SELECT \"Firma_ID\", rowid, \"Datum\", \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\""
        " FROM \"KASSE\" WHERE rowid BETWEEN ?1 AND ?2"));
    rows.bindInteger(1, first);
    rows.bindInteger(2, last);
    Scan scan;
    // Pages never touched cost no memory: a range holding other companies' rows reserves more
    // than it fills.
    scan.bookings.reserve(reserved);
    qint64 foreign = 0;
    char previousDate[10] = {};
    int day = 0;
    while (rows.step()) {
        const Cell firm = rows.cell(0);
        if (firm.type != Statement::StorageClass::Integer || firm.number != double(company)) {
            // Whether SQLite takes a company number stored otherwise for this one depends on
            // the column's affinity: left to the ordered pass.
            if (firm.type != Statement::StorageClass::Integer && firm.type != Statement::StorageClass::Null)
                return std::nullopt;
            if (++foreign > ForeignRowsTolerated + qint64(scan.bookings.size()) / 2)
                return std::nullopt;
            continue;
        }
        // Most bookings share their day with the one before.
        const Cell date = rows.cell(2);
        if (day == 0 || date.type != Statement::StorageClass::Text
            || date.text != QByteArrayView(previousDate, sizeof previousDate)) {
            day = DamagedValues::dayNumber(date.type, date.text);
            // A date that does not sort as its day: left to the ordered pass.
            if (day == 0)
                return std::nullopt;
            std::memcpy(previousDate, date.text.data(), sizeof previousDate);
        }
        const Cell balance = rows.cell(4);
        const Cell amount = rows.cell(5);
        const Cell minus = rows.cell(6);
        if (!DamagedValues::usableNumber(amount.type, amount.number) || !DamagedValues::usableNumber(minus.type, minus.number))
            ++scan.damaged;
        scan.bookings.push_back({rows.integer(1), units(balance), isSet(minus) ? -units(amount) : units(amount), day,
                                 placeNumber(rows.cell(3), balance)});
    }
    return scan;
}

// The company's first and last row number, found through its index on (Firma_ID, Nr). The
// statement stays open, and with it this connection's read lock: no other program can commit
// before a second connection has read its part, so both read the same journal.
struct Range
{
    Statement ends;
    qint64 first;
    qint64 last;
};

// Ties of a day are ordered by Nr: the table's order when Nr is the row number.
bool numberIsRowId(const Database &db)
{
    int keys = 0;
    bool number = false;
    for (const ColumnInfo &column : db.columns(QStringLiteral("KASSE"))) {
        keys += column.primaryKey ? 1 : 0;
        number = number
            || (column.primaryKey && column.name.compare(QLatin1String("Nr"), Qt::CaseInsensitive) == 0
                && column.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0);
    }
    return keys == 1 && number;
}

// An empty range for a company without bookings.
Range rangeOf(const Database &db, qint64 company)
{
    Statement ends = db.prepare(QStringLiteral(
        "SELECT (SELECT rowid FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 ORDER BY rowid LIMIT 1),"
        " (SELECT rowid FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 ORDER BY rowid DESC LIMIT 1)"));
    ends.bindInteger(1, company);
    ends.step();
    if (ends.isNull(0))
        return Range{std::move(ends), 1, 0};
    const qint64 first = ends.integer(0);
    const qint64 last = ends.integer(1);
    return Range{std::move(ends), first, last};
}

// The range read in two parts at once, the later on a connection of its own on a second thread,
// when a second connection sees what this one sees (not inside a transaction, a file).
std::optional<Scan> scanCompany(const Database &db, qint64 company, const Range &range)
{
    if (range.last <= range.first || !secondConnectionSees(db))
        return scanRange(db, company, range.first, range.last, rowsBetween(range.first, range.last));
    const qint64 middle = range.first + qint64((quint64(range.last) - quint64(range.first)) / 2) + 1;
    auto [scan, rest] = readBothParts(db, [&](const Database &connection, bool earlier) {
        return earlier ? scanRange(connection, company, range.first, middle - 1, rowsBetween(range.first, range.last))
                       : scanRange(connection, company, middle, range.last, rowsBetween(middle, range.last));
    });
    if (!scan || !rest)
        return std::nullopt;
    scan->bookings.insert(scan->bookings.end(), rest->bookings.begin(), rest->bookings.end());
    scan->damaged += rest->damaged;
    return scan;
}

// Read in the table's order, the bookings are in journal order (Datum, Nr) once put in the
// order of their days: those of one day already stand in the order of their numbers.
void putInJournalOrder(std::vector<Booking> &bookings)
{
    const auto byDay = [](const Booking &a, const Booking &b) { return a.day < b.day; };
    if (!std::is_sorted(bookings.begin(), bookings.end(), byDay))
        std::stable_sort(bookings.begin(), bookings.end(), byDay);
}

JournalWalk::State verified(Scan scan)
{
    putInJournalOrder(scan.bookings);
    JournalWalk::State state;
    state.damaged = scan.damaged;
    state.ids.reserve(scan.bookings.size());
    // Wrapping like the ordered pass's sum, without its undefined overflow.
    quint64 sum = 0;
    qint64 k = 1;
    for (const Booking &booking : scan.bookings) {
        sum += quint64(booking.amount);
        if (!state.firstWrong && (booking.number != k || booking.balance != qint64(sum)))
            state.firstWrong = int(k - 1);
        state.ids.push_back(booking.id);
        ++k;
    }
    return state;
}

} // namespace

JournalWalk::State JournalScan::check(const Database &db, qint64 company)
{
    // The company is compared with the numbers SQLite gives as doubles.
    constexpr qint64 Exact = qint64(1) << 53;
    if (company <= -Exact || company >= Exact || !numberIsRowId(db))
        return inJournalOrder(db, company);
    const qint64 stamp = db.totalChanges();
    std::optional<Scan> scan;
    {
        const Range range = rangeOf(db, company);
        scan = scanCompany(db, company, range);
    }
    if (!scan)
        return inJournalOrder(db, company);
    JournalWalk::State state = verified(std::move(*scan));
    state.stamp = stamp;
    return state;
}

JournalWalk::State JournalScan::inJournalOrder(const Database &db, qint64 company)
{
    JournalWalk::State state;
    state.stamp = db.totalChanges();
    std::vector<Stretch> stretches;
    if (const std::optional<Split> split = splitOf(db, company)) {
        auto [earlier, later] = readBothParts(db, [&](const Database &connection, bool first) {
            return readStretch(connection, company, first ? Part::Before : Part::From, split->day);
        });
        stretches.push_back(std::move(earlier));
        stretches.push_back(std::move(later));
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

} // namespace kb
