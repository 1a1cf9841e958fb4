#pragma once

#include "BookingAudit.h"
#include "Clock.h"
#include "Database.h"
#include "FormatSettings.h"
#include "LedgerFixture.h"
#include "Statement.h"

#include <QStringList>

namespace kb::test {

// A fresh Data/ opened by the data module with the audit trail hooked into its booking store.
class AuditFixture : public LedgerFixture
{
public:
    AuditFixture()
        : data(path(), ui), clock(QDateTime(QDate(2007, 4, 2), QTime(9, 30))), audit(data, ui, formats, clock)
    {
        data.bookingChangeHook = &audit;
    }

    // The change log as "Nr Art Buchung | Alt | Neu", in order.
    QStringList entries()
    {
        QStringList lines;
        if (!data.database()->hasTable(QStringLiteral("PROTOKOLL")))
            return lines;
        Statement rows = data.database()->prepare(
            QStringLiteral("SELECT \"Nr\", \"Art\", \"BuchungNr\", \"Alt\", \"Neu\" FROM \"PROTOKOLL\" ORDER BY \"Nr\""));
        while (rows.step())
            lines << QStringLiteral("%1 %2 %3 | %4 | %5").arg(rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4));
        return lines;
    }

    qint64 bookings()
    {
        Statement count = data.database()->prepare(QStringLiteral("SELECT count(*) FROM \"KASSE\""));
        count.step();
        return count.integer(0);
    }

    // Goes to the booking with this receipt number.
    void select(const QString &belegNr)
    {
        QVERIFY(data.KasseTable.locate(QStringLiteral("BelegNr"), belegNr));
    }

    TDataForm data;
    FormatSettings formats;
    FixedClock clock;
    BookingAudit audit;
};

} // namespace kb::test
