#include "WalkRowReader.h"

#include "Errors.h"
#include "Statement.h"
#include "StoredValue.h"

#include <cmath>
#include <limits>

namespace kb {

namespace {

enum Column { LfdNr = 1, Balance, Amount, Minus };

using Cell = Statement::Cell;
using Kind = Statement::StorageClass;

// A cell holds an integer as a double, the integer itself below 2^53. The largest whole amount
// is far below: an integer beyond it is left to the field, which refuses it.
bool isPlainNumber(const Cell &cell)
{
    constexpr double LargestWholeAmount = double(std::numeric_limits<qint64>::max() / Money::UnitsPerOne);
    return cell.type == Kind::Real || (cell.type == Kind::Integer && std::fabs(cell.number) <= LargestWholeAmount);
}

// As a money field reads a plain number.
Money moneyOf(const Cell &cell)
{
    return cell.type == Kind::Integer ? Money::fromInteger(qint64(cell.number)) : Money::fromDouble(cell.number);
}

Field fieldOf(const Field &field, const Statement &rows, int column)
{
    return field.withValue(StoredValue::read(rows, column, field.type()));
}

} // namespace

WalkRowReader::WalkRowReader(const Field &lfdNr, const Field &balance, const Field &amount, const Field &minus)
    : m_lfdNr(lfdNr), m_balance(balance), m_amount(amount), m_minus(minus)
{
}

bool WalkRowReader::read(const Statement &rows, int k, Money &balance) const
{
    const Cell lfdNr = rows.cell(LfdNr);
    const Cell stored = rows.cell(Balance);
    const Cell amount = rows.cell(Amount);
    const Cell minus = rows.cell(Minus);
    // An lfdNr held as REAL is rounded as the field rounds it: left to the field, as is any text.
    if (!isPlainNumber(amount) || !isPlainNumber(minus) || (lfdNr.type != Kind::Integer && lfdNr.type != Kind::Null)
        || (!isPlainNumber(stored) && stored.type != Kind::Null))
        return readThroughFields(rows, k, balance);
    balance += minus.number != 0 ? -moneyOf(amount) : moneyOf(amount);
    if (lfdNr.type == Kind::Null || lfdNr.number != k || stored.type == Kind::Null)
        return false;
    try {
        return moneyOf(stored) == balance;
    } catch (const ConversionError &) {
        return false;
    }
}

bool WalkRowReader::readThroughFields(const Statement &rows, int k, Money &balance) const
{
    const Field minus = fieldOf(m_minus, rows, Minus);
    const Field amount = fieldOf(m_amount, rows, Amount);
    balance += minus.asBoolean() ? -amount.asMoney() : amount.asMoney();
    return holds(fieldOf(m_lfdNr, rows, LfdNr), k, fieldOf(m_balance, rows, Balance), balance);
}

bool WalkRowReader::holds(const Field &lfdNr, int k, const Field &balance, Money expected)
{
    try {
        return !lfdNr.isNull() && lfdNr.asInteger() == k && !balance.isNull() && balance.asMoney() == expected;
    } catch (const ConversionError &) {
        return false;
    }
}

} // namespace kb
