/*
 * Audits stores and deletes of bookings. Before each one, PeriodLock refuses a date in a locked
 * period; after it, a change-log entry is appended and a negative cash balance is warned of. The
 * hooks must run in pairs: beforeStore then afterStore, and beforeDelete then afterDelete. Between
 * them, m_stored carries the edited booking as read from KASSE, and m_deletingFrom carries the
 * company of the deleted booking.
 */
#include "BookingAudit.h"

#include "Clock.h"
#include "Database.h"
#include "NegativeBalance.h"
#include "PeriodLock.h"
#include "Statement.h"
#include "StoredValue.h"
#include "TDataForm.h"
#include "Table.h"
#include "UiServices.h"

#include <utility>

namespace kb {

BookingAudit::BookingAudit(TDataForm &data, UiServices &ui, const FormatSettings &formats, const Clock &clock)
    : m_data(data), m_ui(ui), m_formats(formats), m_clock(clock)
{
}

// A single fixed order: valuesOf and stored both build their lists from it, and afterStore
// compares the two lists by position.
const QStringList &BookingAudit::loggedFields()
{
    static const QStringList fields{
        QStringLiteral("Datum"),       QStringLiteral("BelegNr"),   QStringLiteral("Buchungsbetrag"),
        QStringLiteral("UMSTinProzent"), QStringLiteral("UMSTinEURO"), QStringLiteral("Nettobuchungsbetrag"),
        QStringLiteral("Text"),        QStringLiteral("Kontoname"), QStringLiteral("KontoID"),
        QStringLiteral("Minuskonto")};
    return fields;
}

Database &BookingAudit::database() const
{
    return *m_data.database();
}

qint64 BookingAudit::companyOf(Table &bookings)
{
    return bookings.fieldByName(QStringLiteral("Firma_ID")).asInteger();
}

// The new date is checked first. m_stored is reset so that leftovers from an earlier store are
// never taken as the old state. An insert leaves it empty, which afterStore logs as a new booking.
void BookingAudit::beforeStore(Table &bookings)
{
    const qint64 company = companyOf(bookings);
    const PeriodLock lock(database());
    lock.refuse(company, bookings.fieldByName(QStringLiteral("Datum")).asDate());
    m_stored.reset();
    if (bookings.state() != CursorState::Edit)
        return;
    // Reads the row as it is on file rather than the edit buffer, so the comparison sees the real
    // old values.
    m_stored = stored(bookings, bookings.fieldByName(QStringLiteral("Nr")).asInteger());
    // A booking of a locked day may not be moved out of it either.
    lock.refuse(company, m_stored->date);
}

void BookingAudit::afterStore(Table &bookings)
{
    const qint64 company = companyOf(bookings);
    const qint64 nr = bookings.fieldByName(QStringLiteral("Nr")).asInteger();
    const Values now = valuesOf(bookings);
    // std::exchange empties m_stored while taking it, so the next store starts clean.
    if (const std::optional<Stored> before = std::exchange(m_stored, std::nullopt)) {
        Values oldChanged;
        Values newChanged;
        // For example, if only Text changed from a to b, the entry holds "Text: a" as the old
        // values and "Text: b" as the new ones. An edit touching no logged field writes no entry.
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (before->values.at(i).second != now.at(i).second) {
                oldChanged << before->values.at(i);
                newChanged << now.at(i);
            }
        }
        if (!newChanged.isEmpty())
            append(ChangeLog::kindChanged(), company, nr, joined(oldChanged), joined(newChanged));
    } else {
        append(ChangeLog::kindNew(), company, nr, QString(), joined(now));
    }
    warnIfNegative(company);
}

// Logs the booking's buffer values before the delete runs. afterDelete reads no field and uses the
// company saved here.
void BookingAudit::beforeDelete(Table &bookings)
{
    const qint64 company = companyOf(bookings);
    PeriodLock(database()).refuse(company, bookings.fieldByName(QStringLiteral("Datum")).asDate());
    m_deletingFrom = company;
    append(ChangeLog::kindDeleted(), company, bookings.fieldByName(QStringLiteral("Nr")).asInteger(),
           joined(valuesOf(bookings)), QString());
}

void BookingAudit::afterDelete(Table &)
{
    warnIfNegative(m_deletingFrom);
}

BookingAudit::Values BookingAudit::valuesOf(Table &bookings)
{
    Values values;
    for (const QString &name : loggedFields())
        values.append({name, bookings.fieldByName(name).asString()});
    return values;
}

// If no row is found, every field gets an empty value. Each stored value is turned into text
// through the field's own type, the same way valuesOf does it, so an unchanged field compares
// equal. The date is taken from the last Date-typed logged field.
BookingAudit::Stored BookingAudit::stored(Table &bookings, qint64 nr) const
{
    // The text is the statement's key in the connection's cache: built once, not with every store.
    static const QString sql = [] {
        QStringList columns;
        for (const QString &name : loggedFields())
            columns << StoredValue::quoted(name);
        return QStringLiteral("SELECT %1 FROM \"KASSE\" WHERE \"Nr\" = ?1").arg(columns.join(u", "));
    }();
    const CachedStatement row = database().cached(sql);
    row->bindInteger(1, nr);
    Stored stored;
    const bool found = row->step();
    for (int column = 0; column < loggedFields().size(); ++column) {
        const Field &field = bookings.fieldByName(loggedFields().at(column));
        const Field value = field.withValue(found ? StoredValue::read(*row, column, field.type()) : FieldValue());
        stored.values.append({value.name(), value.asString()});
        if (value.type() == FieldType::Date)
            stored.date = value.asDate();
    }
    return stored;
}

// For example, {Text, a} and {BelegNr, 7} give "Text: a; BelegNr: 7". An empty list gives an empty
// string.
QString BookingAudit::joined(const Values &values)
{
    QStringList parts;
    for (const auto &[name, text] : values)
        parts << name + QStringLiteral(": ") + text;
    return parts.join(QStringLiteral("; "));
}

// The time comes from the injected clock.
void BookingAudit::append(const QString &kind, qint64 company, qint64 nr, const QString &oldValues,
                          const QString &newValues)
{
    ChangeLogEntry entry;
    entry.time = ChangeLog::timeText(m_clock.now());
    entry.company = company;
    entry.booking = nr;
    entry.kind = kind;
    entry.oldValues = oldValues;
    entry.newValues = newValues;
    ChangeLog(database()).append(entry);
}

// Warns only when NegativeBalance finds a negative balance for the company.
void BookingAudit::warnIfNegative(qint64 company)
{
    if (const std::optional<NegativeBalance> negative = NegativeBalance::first(database(), company))
        m_ui.warning(negative->warningText(m_formats));
}

} // namespace kb
