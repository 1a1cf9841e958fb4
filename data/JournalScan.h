#pragma once

#include "JournalWalk.h"

#include <QtGlobal>

namespace kb {

class Database;

// The check of a company's journal at open (see JournalWalk::State). Bookings are mostly entered
// in date order, so the table's own order is mostly the journal's: reading the company's stretch
// of the table straight through costs SQLite about a third less than the ordered read through the
// date index with a table lookup per booking. The rows are kept in a compact form and put in
// journal order only when they are not already in it. Where that read cannot be sure to give what
// the ordered pass gives (a date the program cannot read, a row number that is not the booking's
// number) or would read many rows of other companies, the ordered pass does the check.
class JournalScan
{
public:
    static JournalWalk::State check(const Database &db, qint64 company);
    // The check by one pass in journal order through the date index.
    static JournalWalk::State inJournalOrder(const Database &db, qint64 company);
};

} // namespace kb
