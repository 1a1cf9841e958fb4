#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kb {

// The text forms of the fields of a DATEV booking batch: what each value must look like in the
// file, and how a value of ours is brought into that form.
class DatevFields
{
public:
    static constexpr int receiptLength = 36;
    static constexpr int textLength = 60;

    // The amount in whole cents without sign, rounded half away from zero as on an invoice.
    static qint64 cents(Money amount);
    // "1234,56": no sign, no thousands separator, two decimals.
    static QString amount(qint64 cents);
    // The largest amount the batch can carry: ten digits before the comma.
    static constexpr qint64 maxCents = 999999999999;

    // Belegdatum: "0503" for 5 March; the year comes from the batch's financial year.
    static QString documentDate(const QDate &date);
    // Dates of the header: "20070305".
    static QString headerDate(const QDate &date);
    // "Erzeugt am": date, time and milliseconds, "20070305143005123".
    static QString creationTime(const QDateTime &moment);

    // Belegfeld 1 holds only A–Z, a–z, 0–9 and $ % - /, at most 36 of them: umlauts and ß are
    // written out (Ä → AE, ß → ss), every other character is left out.
    static QString receiptNumber(const QString &belegNr);
    // Buchungstext: control characters become blanks, characters code page 1252 lacks become
    // "?", and the text is cut to 60 characters.
    static QString bookingText(const QString &text);
    // A text field: in double quotes, inner double quotes doubled.
    static QString quoted(const QString &text);
    // Steuersatz: "19,00"; empty for a percentage the field cannot hold (0 or less, 100 or more).
    static QString percent(double value);
};

} // namespace kb
