#include "DamagedValues.h"

#include "Database.h"
#include "Statement.h"

#include <QDate>

#include <utility>

namespace kb {

namespace {

// A date the program can read: 'yyyy-mm-dd' text of a real day from year 1 on. The shift by no
// days makes SQLite carry an impossible day (30 February) into the next month, and gives nothing
// for any other form; the year is compared as a piece of text, since the column's numeric
// affinity would turn a literal '0001' into a number. Kept to a few cheap operations: the start
// runs it over every booking.
QString badDate(const QString &column)
{
    return QStringLiteral("(%1 IS NULL OR date(%1, '+0 days') IS NOT %1 OR substr(%1, 1, 4) = '0000')")
        .arg(QStringLiteral("\"%1\"").arg(column));
}

// A number column may be empty; text and blobs sort after every number, so one range test
// refuses them together with amounts beyond the range of Money.
QString badNumber(const char *column)
{
    return QStringLiteral("NOT (\"%1\" BETWEEN -900000000000000 AND 900000000000000)").arg(QLatin1String(column));
}

// The booking fields the journal's order and balances are made of besides the date, with their
// column titles in the journal. The VAT fields are computed again whenever a booking is stored.
const std::pair<const char *, const char *> CheckedNumbers[] = {{"Buchungsbetrag", "Betrag"}, {"Minuskonto", "Minus"}};

QString stored(const Statement &row, int column)
{
    return row.isNull(column) ? QStringLiteral("leer") : QStringLiteral("„%1“").arg(row.text(column));
}

} // namespace

QString DamagedValues::bookingCondition()
{
    QString condition = badDate(QStringLiteral("Datum"));
    for (const auto &[column, title] : CheckedNumbers)
        condition += QStringLiteral(" OR ") + badNumber(column);
    return condition;
}

bool DamagedValues::usableDate(Statement::StorageClass type, QByteArrayView text)
{
    return dayNumber(type, text) != 0;
}

int DamagedValues::dayNumber(Statement::StorageClass type, QByteArrayView text)
{
    if (type != Statement::StorageClass::Text || text.size() != 10 || text[4] != '-' || text[7] != '-')
        return 0;
    const auto number = [&text](qsizetype from, qsizetype to) {
        int value = 0;
        for (qsizetype i = from; i < to; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 7);
    const int day = number(8, 10);
    // Every month has 28 days; beyond them the static check counts the days of the month (a
    // QDate built per booking would also convert the date to a day number).
    const bool valid = year > 0 && month >= 1 && month <= 12 && day >= 1 && (day <= 28 || QDate::isValid(year, month, day));
    return valid ? (year * 100 + month) * 100 + day : 0;
}

bool DamagedValues::usableNumber(Statement::StorageClass type, double value)
{
    constexpr double Limit = 900000000000000.0;
    switch (type) {
    case Statement::StorageClass::Null: return true;
    case Statement::StorageClass::Integer:
    case Statement::StorageClass::Real: return value >= -Limit && value <= Limit;
    default: return false;
    }
}

QStringList DamagedValues::bookings(const Database &db, qint64 company, int limit)
{
    const QString date = badDate(QStringLiteral("Datum"));
    QString column = QStringLiteral("CASE WHEN %1 THEN 'Datum'").arg(date);
    QString value = QStringLiteral("CASE WHEN %1 THEN \"Datum\"").arg(date);
    for (const auto &[field, title] : CheckedNumbers) {
        column += QStringLiteral(" WHEN %1 THEN '%2'").arg(badNumber(field), QString::fromUtf8(title));
        value += QStringLiteral(" WHEN %1 THEN \"%2\"").arg(badNumber(field), QLatin1String(field));
    }
    Statement rows = db.prepare(QStringLiteral(
        "SELECT \"BelegNr\", %1 END, CAST(%2 END AS TEXT) FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 AND (%3)"
        " ORDER BY \"Datum\", \"Nr\" LIMIT ?2").arg(column, value, bookingCondition()));
    rows.bindInteger(1, company);
    rows.bindInteger(2, limit);
    QStringList found;
    while (rows.step()) {
        const QString receipt = rows.isNull(0) ? QStringLiteral("ohne Belegnummer") : QStringLiteral("Beleg ") + rows.text(0);
        found << QStringLiteral("%1: %2 %3").arg(receipt, rows.text(1), stored(rows, 2));
    }
    return found;
}

QStringList DamagedValues::cashCounts(const Database &db, int limit, qint64 &count)
{
    // The table is small and its DATUM index holds every column asked for.
    Statement rows = db.prepare(QStringLiteral(
        "SELECT \"KassenName\", \"ID\", CAST(\"Datum\" AS TEXT), count(*) OVER () FROM \"BKASSE\" WHERE %1"
        " ORDER BY \"ID\" LIMIT ?1").arg(badDate(QStringLiteral("Datum"))));
    rows.bindInteger(1, limit);
    QStringList found;
    count = 0;
    while (rows.step()) {
        count = rows.integer(3);
        found << QStringLiteral("Kasse %1, Zählung %2: Datum %3").arg(rows.text(0)).arg(rows.integer(1)).arg(stored(rows, 2));
    }
    return found;
}

} // namespace kb
