#pragma once

#include "BookingChangeHook.h"
#include "ChangeLog.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace kb {

class Clock;
class Database;
class FormatSettings;
class TDataForm;
class UiServices;

// The audit trail around every store and delete of a booking: the company's lock refuses what
// touches a locked day, every new, changed and deleted booking gets its entry in the change log
// within the same transaction, and a journal whose cash in hand falls below zero is warned of.
class BookingAudit : public BookingChangeHook
{
public:
    BookingAudit(TDataForm &data, UiServices &ui, const FormatSettings &formats, const Clock &clock);

    void beforeStore(Table &bookings) override;
    void afterStore(Table &bookings) override;
    void beforeDelete(Table &bookings) override;
    void afterDelete(Table &bookings) override;

    // The fields an entry records; lfdNr and Zeilenbestand follow from the others and are kept by
    // the journal walk, so renumbering is no change of a booking.
    static const QStringList &loggedFields();

private:
    // A booking's logged fields as "Name: text" pairs, in loggedFields' order.
    using Values = QList<std::pair<QString, QString>>;

    Database &database() const;
    static qint64 companyOf(Table &bookings);
    static Values valuesOf(Table &bookings);
    struct Stored
    {
        Values values;
        QDate date;
    };
    Stored stored(Table &bookings, qint64 nr) const;
    static QString joined(const Values &values);
    void append(const QString &kind, qint64 company, qint64 nr, const QString &oldValues, const QString &newValues);
    void warnIfNegative(qint64 company);

    TDataForm &m_data;
    UiServices &m_ui;
    const FormatSettings &m_formats;
    const Clock &m_clock;
    // A changed booking as the file held it, between beforeStore and afterStore.
    std::optional<Stored> m_stored;
    // The company of the booking being deleted, between beforeDelete and afterDelete.
    qint64 m_deletingFrom = 0;
};

} // namespace kb
