#include "Value.h"

#include "Errors.h"

#include <cmath>
#include <limits>

namespace kb::report {

namespace {

[[noreturn]] void overflow()
{
    throw Error(QStringLiteral("arithmetic overflow"));
}

// Below the range of qint64 with room for the rounding of a double near its end.
constexpr double IntegerLimit = 0x1p63;

} // namespace

// Anything not null, false, zero or empty text is true; a date or timestamp is true whatever it
// holds.
bool Value::toBool() const
{
    switch (type()) {
    case Type::Null: return false;
    case Type::Boolean: return std::get<bool>(m_data);
    case Type::Integer: return std::get<qint64>(m_data) != 0;
    case Type::Money: return !std::get<kb::Money>(m_data).isZero();
    case Type::Float: return std::get<double>(m_data) != 0.0;
    case Type::Date: case Type::DateTime: return true;
    case Type::String: return !std::get<QString>(m_data).isEmpty();
    }
    return false;
}

qint64 Value::toInteger() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_data) ? 1 : 0;
    case Type::Integer: return std::get<qint64>(m_data);
    // Integer division truncates toward zero, so money of 2.75 gives 2 and -2.75 gives -2.
    case Type::Money: return std::get<kb::Money>(m_data).units() / kb::Money::UnitsPerOne;
    case Type::Float: {
        const double v = std::get<double>(m_data);
        // NaN, infinities and magnitudes of 2^63 and above are rejected, -2^63 included; anything
        // smaller is truncated toward zero, so 2.9 gives 2.
        if (!std::isfinite(v) || std::fabs(v) >= IntegerLimit)
            overflow();
        return qint64(v);
    }
    default: return 0;
    }
}

kb::Money Value::toMoney() const
{
    switch (type()) {
    case Type::Money: return std::get<kb::Money>(m_data);
    case Type::Float: {
        const double v = std::get<double>(m_data);
        // The magnitude is scaled by UnitsPerOne first, so the bound applies to the amount counted
        // in units.
        if (!std::isfinite(v) || std::fabs(v) * kb::Money::UnitsPerOne >= IntegerLimit)
            overflow();
        return kb::Money::fromDouble(v);
    }
    default: {
        const qint64 v = toInteger();
        // The largest whole amount whose units still fit a qint64; the accepted range is symmetric
        // around zero.
        constexpr qint64 limit = std::numeric_limits<qint64>::max() / kb::Money::UnitsPerOne;
        if (v > limit || v < -limit)
            overflow();
        return kb::Money::fromInteger(v);
    }
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Money: return std::get<kb::Money>(m_data).toDouble();
    case Type::Float: return std::get<double>(m_data);
    default: return double(toInteger());
    }
}

QDate Value::toDate() const
{
    if (type() == Type::Date)
        return std::get<QDate>(m_data);
    if (type() == Type::DateTime)
        return std::get<QDateTime>(m_data).date();
    return {};
}

QDataStream &operator<<(QDataStream &out, const Value &value)
{
    // The type byte is the variant index, so reordering Type or Data changes the stream format.
    out << quint8(value.type());
    std::visit([&out](const auto &v) {
        using T = std::decay_t<decltype(v)>;
        // Money goes out as its raw units, so fromUnits rebuilds it without rounding; Null writes
        // only its type byte.
        if constexpr (std::is_same_v<T, kb::Money>)
            out << qint64(v.units());
        else if constexpr (!std::is_same_v<T, std::monostate>)
            out << v;
    }, value.data());
    return out;
}

QDataStream &operator>>(QDataStream &in, Value &value)
{
    quint8 type = 0;
    in >> type;
    switch (Value::Type(type)) {
    case Value::Type::Null: value = Value(); break;
    case Value::Type::Boolean: { bool v = false; in >> v; value = Value(v); break; }
    case Value::Type::Integer: { qint64 v = 0; in >> v; value = Value(v); break; }
    case Value::Type::Money: { qint64 v = 0; in >> v; value = Value(kb::Money::fromUnits(v)); break; }
    case Value::Type::Float: { double v = 0; in >> v; value = Value(v); break; }
    case Value::Type::Date: { QDate v; in >> v; value = Value(v); break; }
    case Value::Type::DateTime: { QDateTime v; in >> v; value = Value(v); break; }
    case Value::Type::String: { QString v; in >> v; value = Value(v); break; }
    // An unknown type byte marks the stream corrupt and leaves value as it was.
    default: in.setStatus(QDataStream::ReadCorruptData); break;
    }
    return in;
}

} // namespace kb::report
