#pragma once

namespace kb {

class Table;

// What a subsystem above the data module does around every store and delete of a booking through
// KasseTable. Each call runs inside the transaction of the store or delete: an exception refuses
// it, leaving the file as it was and a stored booking in editing; whatever the hook writes
// commits with the booking or not at all.
class BookingChangeHook
{
public:
    virtual ~BookingChangeHook();

    // The booking about to be written, every rule applied; for a changed booking the file still
    // holds the old values.
    virtual void beforeStore(Table &bookings) = 0;
    // The booking written and the journal walked; the cursor stands on the booking.
    virtual void afterStore(Table &bookings) = 0;
    // The booking about to be deleted, still in the file.
    virtual void beforeDelete(Table &bookings) = 0;
    // The booking deleted and the journal walked.
    virtual void afterDelete(Table &bookings) = 0;
};

} // namespace kb
