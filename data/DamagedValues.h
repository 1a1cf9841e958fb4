#pragma once

#include "Statement.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kb {

class Database;

// Values a file edited or damaged outside the program may hold where the journal needs a date or
// a number: text, an impossible day, no date at all. Found by SQL, or on the rows of a pass that
// reads them anyway, so that a check costs no walk through the cursors.
class DamagedValues
{
public:
    // An SQL condition true for a booking of KASSE whose date, amount or minus flag cannot be used.
    static QString bookingCondition();
    // The same tests on a column of a row being read, for a pass that reads the rows anyway:
    // the date as 'yyyy-mm-dd' text of a real day from year 1 on; a number empty or within the
    // range of Money (given as the column's storage class and its text or, for a number, its value).
    static bool usableDate(Statement::StorageClass type, QByteArrayView text);
    // A usable date as the number yyyymmdd, which orders as its text does; 0 for any other value.
    static int dayNumber(Statement::StorageClass type, QByteArrayView text);
    static bool usableNumber(Statement::StorageClass type, double value);
    // The first damaged bookings of the company in journal order, at most limit, each as its
    // receipt number, the journal column and the value stored there.
    static QStringList bookings(const Database &db, qint64 company, int limit);
    // The cash counts of BKASSE whose date cannot be used, at most limit, each as its till, its
    // number and the value stored, and how many there are in all.
    static QStringList cashCounts(const Database &db, int limit, qint64 &count);
};

} // namespace kb
