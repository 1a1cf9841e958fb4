/*
 * Stores one lock date per company in FESTSCHREIBUNG and refuses bookings dated on or before it.
 * lockDate treats a missing table, a missing row or an unparsable date as no lock. lock accepts
 * only a date later than the present one, then creates the table if needed and replaces the row.
 * refuse is the check callers make before a booking is stored, changed or deleted.
 */
#include "PeriodLock.h"

#include "Database.h"
#include "Errors.h"
#include "Statement.h"
#include "TextForms.h"

namespace kb {

PeriodLock::PeriodLock(Database &db) : m_db(db)
{
}

std::optional<QDate> PeriodLock::lockDate(qint64 company) const
{
    if (!m_db.hasTable(tableName()))
        return std::nullopt;
    const CachedStatement row = m_db.cached(QStringLiteral("SELECT \"Datum\" FROM \"FESTSCHREIBUNG\" WHERE \"Firma_ID\" = ?1"));
    row->bindInteger(1, company);
    if (!row->step())
        return std::nullopt;
    // Whoever can write nonsense here can remove the row as well; the log keeps the lock's date.
    const QDate date = QDate::fromString(row->text(0), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void PeriodLock::lock(qint64 company, const QDate &date)
{
    // With a lock on 31 March, locking 31 March or earlier throws and 1 April replaces it; before
    // the first lock the table is absent and lockDate returns no lock.
    if (const std::optional<QDate> present = lockDate(company); present && date <= *present)
        throw Error(refusalToMoveBack(*present));
    m_db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"FESTSCHREIBUNG\" (\"Firma_ID\" INTEGER PRIMARY KEY, \"Datum\" TEXT)"));
    // Firma_ID is the primary key, so INSERT OR REPLACE keeps one row per company.
    Statement store = m_db.prepare(QStringLiteral("INSERT OR REPLACE INTO \"FESTSCHREIBUNG\" (\"Firma_ID\", \"Datum\") VALUES (?1, ?2)"));
    store.bindInteger(1, company);
    store.bindText(2, date.toString(Qt::ISODate));
    store.run();
}

void PeriodLock::refuse(qint64 company, const QDate &date) const
{
    const std::optional<QDate> lock = lockDate(company);
    // A booking without a date is refused by the store's own rules, not as a locked one.
    if (lock && date.isValid() && date <= *lock)
        throw Error(lockedText(*lock));
}

QString PeriodLock::lockedText(const QDate &lockDate)
{
    return QStringLiteral("Das Kassenbuch ist bis zum %1 festgeschrieben. Buchungen mit einem Datum bis zu diesem Tag "
                          "können nicht mehr erfasst, geändert oder gelöscht werden.")
        .arg(TextForms::formatDate(lockDate));
}

QString PeriodLock::refusalToMoveBack(const QDate &lockDate)
{
    return QStringLiteral("Das Kassenbuch ist bereits bis zum %1 festgeschrieben. Eine Festschreibung kann nur auf "
                          "einen späteren Tag verschoben werden.")
        .arg(TextForms::formatDate(lockDate));
}

} // namespace kb
