#pragma once

#include "DatevBatch.h"
#include "DatevSettings.h"
#include "Period.h"

#include <QDateTime>
#include <QStringList>

namespace kb {

class TDataForm;

// What became of the bookings of the period on their way into the batch.
struct DatevExportSummary
{
    int written = 0;
    // Amounts that round to 0,00: the format has no such booking.
    int zeroLeftOut = 0;
    // Amounts with parts of a cent, rounded half away from zero.
    int amountsRounded = 0;
    // "R 12.5 → R125" for every receipt number Belegfeld 1 could not hold as it was.
    QStringList receiptChanges;
    // Booking texts cut to 60 characters, or holding line breaks or characters of no code page 1252.
    int textsChanged = 0;

    // How many bookings went into the file, and what was changed or left out, a line each.
    QStringList details() const;
    // The closing message: where the file is, then the details.
    QString closingMessage(const QString &path) const;
};

// The DATEV booking batch of the current company's bookings of a period, in journal order.
// Everything that would make the tax accountant's import fail is refused before anything is
// written: settings out of range, a period that is no period or spans two financial years,
// accounts whose number the batch cannot carry, bookings without account, amounts too large,
// and a period without any booking to write. The refusal is an Error naming every problem.
class DatevExport
{
public:
    // Reads the bookings through the data module's Query and makes the batch; throws the refusal.
    DatevExport(TDataForm &data, const DatevSettings &settings, const Period &period, const QDateTime &created);

    const QStringList &lines() const { return m_lines; }
    const DatevExportSummary &summary() const { return m_summary; }

    // Writes the batch in code page 1252 with CR LF, whole or not at all: a failure leaves any
    // file of that name as it was and throws FileError.
    void write(const QString &path) const;

    // "EXTF_Buchungsstapel_Beispielfirma_20070301-20070331.csv"
    static QString defaultFileName(const QString &company, const Period &period);
    // "Für die Firma … sind noch keine DATEV-Einstellungen erfasst."
    static QString noSettingsText(const QString &company);

private:
    void checkSettings() const;
    void checkPeriod() const;
    // The bookings of the period in the batch's terms; throws the refusal of every problem found.
    QList<DatevBooking> readBookings(TDataForm &data);

    DatevSettings m_settings;
    Period m_period;
    QDate m_yearStart;
    QStringList m_lines;
    DatevExportSummary m_summary;
};

} // namespace kb
