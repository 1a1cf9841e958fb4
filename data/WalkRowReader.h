#pragma once

#include "Field.h"
#include "Money.h"

namespace kb {

class Statement;

// How the renumbering walk reads one journal row of its statement, whose columns 1 to 4 are
// lfdNr, Zeilenbestand, Buchungsbetrag and Minuskonto: exactly as the journal's fields read the
// stored values. Cells SQLite holds as numbers, nearly every row, are read straight from the
// statement; a row with any other cell goes through the fields, so that a damaged value reads,
// or fails, as it does everywhere else.
class WalkRowReader
{
public:
    WalkRowReader(const Field &lfdNr, const Field &balance, const Field &amount, const Field &minus);

    // Adds the row's signed amount to balance and tells whether the row's lfdNr is k and its
    // Zeilenbestand the new balance. An amount that is no money value throws ConversionError.
    bool read(const Statement &rows, int k, Money &balance) const;
    // The same, every cell through its field.
    bool readThroughFields(const Statement &rows, int k, Money &balance) const;

    // lfdNr and Zeilenbestand are the walk's own: a value that cannot be read is simply wrong.
    static bool holds(const Field &lfdNr, int k, const Field &balance, Money expected);

private:
    const Field m_lfdNr;
    const Field m_balance;
    const Field m_amount;
    const Field m_minus;
};

} // namespace kb
