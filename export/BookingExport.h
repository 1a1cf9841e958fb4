#pragma once

#include "DataTable.h"
#include "Period.h"

#include <QStringList>

namespace kb {

class TDataForm;

// The bookings of a period as semicolon-separated lines: Datum;BelegNr;Konto;Gegenkonto;
// Buchungsbetrag;UMSTinProzent;UMSTinEURO;Nettobuchungsbetrag;Bestand/Saldo;"Text" (its quotes
// doubled), and the same as a table of typed values for a spreadsheet file. The cash book's own
// account 1000 is the other side of every booking: an expense is booked from its account against
// 1000, any other booking from 1000 against its account.
class BookingExport
{
public:
    static QString cashAccount() { return QStringLiteral("1000"); }
    static QString missingAccount() { return QStringLiteral("< Fehler >"); }

    static QStringList columnNames();
    // The current company's bookings of the period joined with their accounts, by booking number.
    static QStringList statement(const Period &period, qint64 companyId);
    // One line per booking, or one table row with the same fields: dates as dates, amounts as
    // money, account numbers and texts as texts; the table's columns are the header names.
    struct Bookings
    {
        QStringList lines;
        report::DataTable table;
    };
    enum class Form { Lines, Table };
    // Opens the statement in the data module's Query, where it stays, and reads its rows forward
    // only, one at a time, the bookings in its order; the account numbers come from KontenTable,
    // which is left on the last booking's account.
    static Bookings bookings(TDataForm &data, const Period &period, Form form);
    // The last field: between double quotes, a quote inside it doubled.
    static QString quotedText(const QString &text);

    // Writes every line with CR LF in code page 1252; characters the code page lacks become "?".
    // Returns how many lines held such characters. Throws FileError::cannotCreate.
    static int save(const QString &path, const QStringList &lines);
};

} // namespace kb
