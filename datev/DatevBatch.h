#pragma once

#include "DatevSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kb {

// One booking in the batch's own terms, every text already in the form its field allows.
struct DatevBooking
{
    qint64 cents = 0;       // the amount, always positive
    bool cashDebited = true; // the cash account stands in Soll: the booking brought money in
    QString account;        // the counter account: the booking account's number
    QString taxKey;         // the account's BU-Schlüssel, often empty
    QDate date;
    QString receipt;        // Belegfeld 1
    QString text;           // Buchungstext
    double vatPercent = 0;
};

// The lines of a DATEV booking batch (format "EXTF" 700, category 21 "Buchungsstapel", format
// version 13): the header, the column titles and one line of 125 fields per booking, the cash
// account as Konto and the booking's account as Gegenkonto.
class DatevBatch
{
public:
    static constexpr int headerFieldCount = 31;
    static constexpr int columnCount = 125;

    struct Header
    {
        DatevSettings settings;
        QDate financialYearStart;
        QDate from;
        QDate to;
        QDateTime created;
    };

    static QString headerLine(const Header &header);
    static const QStringList &columnTitles();
    static QString titleLine();
    static QString bookingLine(const DatevSettings &settings, const DatevBooking &booking);
};

} // namespace kb
