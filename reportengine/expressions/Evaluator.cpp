/*
 * Evaluates parsed expression trees against an EvalContext, which supplies field values,
 * variables, aggregate results and format settings. evaluate dispatches on the node kind:
 * operators go through binary, which routes to concatenation, arithmetic or compare, and function
 * calls go through call. Arithmetic widens its operands by rank (integers and logicals, then
 * money, then floating point) and checks every result, so overflow and division by zero throw
 * kb::Error instead of wrapping or producing infinities. fold evaluates ahead of time every
 * subtree that isLate reports as computable now.
 */
#include "Evaluator.h"

#include "Errors.h"
#include "ValueFormat.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kb::report {

namespace {

using Type = Value::Type;

// Order of numeric widening: the higher rank of two operands picks the arithmetic. Empty and
// logical values count as integers, and anything other than Null, Boolean, Integer or Money ranks
// as floating point.
int rank(const Value &v)
{
    switch (v.type()) {
    case Type::Null: case Type::Boolean: case Type::Integer: return 0;
    case Type::Money: return 1;
    default: return 2;
    }
}

// Empty and logical values take part in arithmetic and comparison like numbers; dates and text do
// not.
bool numericOperand(const Value &v)
{
    return v.isNumber() || v.isNull() || v.type() == Type::Boolean;
}

QString typeName(const Value &v)
{
    switch (v.type()) {
    case Type::Null: return QStringLiteral("empty");
    case Type::Boolean: return QStringLiteral("logical");
    case Type::Integer: return QStringLiteral("integer");
    case Type::Money: return QStringLiteral("money");
    case Type::Float: return QStringLiteral("number");
    case Type::Date: return QStringLiteral("date");
    case Type::DateTime: return QStringLiteral("date and time");
    case Type::String: return QStringLiteral("text");
    }
    return {};
}

[[noreturn]] void typeMismatch(const QString &op, const Value &a, const Value &b)
{
    throw Error(QStringLiteral("cannot apply '%1' to %2 and %3").arg(op, typeName(a), typeName(b)));
}

[[noreturn]] void overflow()
{
    throw Error(QStringLiteral("arithmetic overflow"));
}

qint64 checkedInteger(char o, qint64 x, qint64 y)
{
    qint64 result = 0;
    // The builtins report wrap-around instead of letting it happen, so the largest qint64 plus 1
    // throws. Any operator other than '+' or '-' multiplies; division never reaches this function.
    const bool overflowed = o == '+' ? __builtin_add_overflow(x, y, &result)
                            : o == '-' ? __builtin_sub_overflow(x, y, &result)
                                       : __builtin_mul_overflow(x, y, &result);
    if (overflowed)
        overflow();
    return result;
}

kb::Money checkedMoney(char o, kb::Money x, kb::Money y)
{
    if (o == '+' || o == '-')
        return kb::Money::fromUnits(checkedInteger(o, x.units(), y.units()));
    try {
        return o == '*' ? x * y : x / y;
    } catch (const ConversionError &) {
        overflow(); // the quotient or product does not fit; a zero divisor is refused before
    }
}

double checkedFloat(char o, double x, double y)
{
    const double result = o == '+' ? x + y : o == '-' ? x - y : o == '*' ? x * y : x / y;
    // Both infinity and NaN end in the overflow error.
    if (!std::isfinite(result))
        overflow();
    return result;
}

Value arithmetic(const QString &op, const Value &a, const Value &b)
{
    // Date minus date is the number of days from b to a, positive when a is the later date.
    if (a.type() == Type::Date && b.type() == Type::Date && op == QLatin1String("-"))
        return Value(qint64(b.toDate().daysTo(a.toDate())));
    if (a.type() == Type::Date && b.type() == Type::Integer && (op == QLatin1String("+") || op == QLatin1String("-")))
        return Value(a.toDate().addDays(op == QLatin1String("+") ? b.toInteger() : checkedInteger('-', 0, b.toInteger())));
    if (!numericOperand(a) || !numericOperand(b))
        typeMismatch(op, a, b);
    // Example: integer + money has rank 1, so both sides become money. Integer / integer has rank
    // 0 but skips the integer branch, so 7 / 2 gives the floating 3.5.
    const int r = std::max(rank(a), rank(b));
    const char o = op.at(0).toLatin1();
    if (r == 0 && o != '/')
        return Value(checkedInteger(o, a.toInteger(), b.toInteger()));
    if (r == 1) {
        const kb::Money x = a.toMoney(), y = b.toMoney();
        if (o == '/' && y.isZero())
            throw Error(QStringLiteral("division by zero"));
        return Value(checkedMoney(o, x, y));
    }
    const double x = a.toDouble(), y = b.toDouble();
    if (o == '/' && y == 0.0)
        throw Error(QStringLiteral("division by zero"));
    return Value(checkedFloat(o, x, y));
}

// An integer or an amount as whole ten-thousandths, wide enough for every one of them.
__int128 wideUnits(const Value &v)
{
    // Multiplying in 128 bits keeps even the largest integers exactly comparable with amounts.
    return v.type() == Type::Money ? __int128(v.toMoney().units()) : __int128(v.toInteger()) * kb::Money::UnitsPerOne;
}

// -1, 0, 1; empty sorts first.
int compare(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (numericOperand(a) && numericOperand(b)) {
        // Integers, logicals and amounts compare exactly, in units; once a floating value is
        // involved, both sides become doubles.
        if (std::max(rank(a), rank(b)) <= 1) {
            const __int128 x = wideUnits(a), y = wideUnits(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if ((a.type() == Type::Date || a.type() == Type::DateTime) && (b.type() == Type::Date || b.type() == Type::DateTime)) {
        // A date stands for its midnight, so it equals a date-time at the start of that day and
        // precedes any later time on it.
        const QDateTime x = a.type() == Type::Date ? a.toDate().startOfDay() : std::get<QDateTime>(a.data());
        const QDateTime y = b.type() == Type::Date ? b.toDate().startOfDay() : std::get<QDateTime>(b.data());
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.type() == Type::String && b.type() == Type::String) {
        // QString::compare is case-sensitive by default and orders by UTF-16 code units, not by
        // locale.
        const int c = QString::compare(std::get<QString>(a.data()), std::get<QString>(b.data()));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    typeMismatch(QStringLiteral("compare"), a, b);
}

Value binary(const QString &op, const Value &a, const Value &b, const FormatSettings &formats)
{
    // & always concatenates, and + does so when either side is text; both sides are rendered as
    // plain text with the report's formats.
    if (op == QLatin1String("&")
        || (op == QLatin1String("+") && (a.type() == Type::String || b.type() == Type::String)))
        return Value(ValueFormat::plain(a, formats) + ValueFormat::plain(b, formats));
    if (op.size() == 1 && QStringLiteral("+-*/").contains(op))
        return arithmetic(op, a, b);
    // Any operator that is not concatenation or arithmetic is a comparison; the final return
    // covers >=, the sixth comparison the parser produces.
    const int c = compare(a, b);
    if (op == QLatin1String("=")) return Value(c == 0);
    if (op == QLatin1String("<>")) return Value(c != 0);
    if (op == QLatin1String("<")) return Value(c < 0);
    if (op == QLatin1String("<=")) return Value(c <= 0);
    if (op == QLatin1String(">")) return Value(c > 0);
    return Value(c >= 0);
}

void checkArity(const Node &call, size_t min, size_t max)
{
    // Example message: "ROUND takes 1 to 2 argument(s)".
    if (call.args.size() < min || call.args.size() > max)
        throw Error(QStringLiteral("%1 takes %2 argument(s)").arg(call.name,
            min == max ? QString::number(min) : QStringLiteral("%1 to %2").arg(min).arg(max)));
}

Value roundValue(const Value &v, qint64 decimals)
{
    if (v.type() == Type::Integer)
        return v;
    // Amounts rounded to 0 to 4 decimals stay exact: step is 10^(4 - decimals) units, and halves
    // round away from zero. Example: with decimals 2, step is 100, and units -12350 give magnitude
    // (12350 + 50) / 100 * 100 = 12400, so the result is -12400.
    if (v.type() == Type::Money && decimals >= 0 && decimals <= 4) {
        qint64 step = 1;
        for (qint64 i = decimals; i < 4; ++i)
            step *= 10;
        // Wide, so that the half added to the largest amounts cannot overflow.
        const __int128 units = v.toMoney().units();
        const __int128 magnitude = ((units < 0 ? -units : units) + step / 2) / step * step;
        const __int128 rounded = units < 0 ? -magnitude : magnitude;
        if (rounded > std::numeric_limits<qint64>::max() || rounded < std::numeric_limits<qint64>::min())
            overflow();
        return Value(kb::Money::fromUnits(qint64(rounded)));
    }
    // Other values, and amounts with decimals outside 0 to 4, round as doubles. The exponent is
    // clamped so that 10^308 stays finite, and negative decimals round to tens, hundreds and so
    // on.
    const double scale = std::pow(10.0, double(std::clamp<qint64>(decimals, -308, 308)));
    const double rounded = std::round(v.toDouble() * scale) / scale;
    if (!std::isfinite(rounded))
        overflow();
    return Value(rounded);
}

Value call(const Node &node, const EvalContext &context)
{
    const QString &f = node.name;
    // An argument is evaluated only when asked for, and again at each request, so IF evaluates
    // only its chosen branch.
    auto arg = [&](size_t i) { return Evaluator::evaluate(*node.args.at(i), context); };
    if (f == QLatin1String("IF")) {
        checkArity(node, 3, 3);
        return arg(0).toBool() ? arg(1) : arg(2);
    }
    if (f == QLatin1String("FORMAT")) {
        checkArity(node, 2, 2);
        // The second argument, rendered as text, is the pattern for the first.
        return Value(ValueFormat::format(arg(0), ValueFormat::plain(arg(1), context.formats()), context.formats()));
    }
    if (f == QLatin1String("STR")) {
        checkArity(node, 1, 1);
        return Value(ValueFormat::plain(arg(0), context.formats()));
    }
    if (f == QLatin1String("UPPER") || f == QLatin1String("LOWER") || f == QLatin1String("TRIM")) {
        checkArity(node, 1, 1);
        const QString s = ValueFormat::plain(arg(0), context.formats());
        return Value(f == QLatin1String("UPPER") ? s.toUpper() : f == QLatin1String("LOWER") ? s.toLower() : s.trimmed());
    }
    if (f == QLatin1String("LEN")) {
        checkArity(node, 1, 1);
        // The length is counted in UTF-16 code units of the plain text.
        return Value(qint64(ValueFormat::plain(arg(0), context.formats()).size()));
    }
    if (f == QLatin1String("ABS")) {
        checkArity(node, 1, 1);
        const Value v = arg(0);
        // Negation reuses checked subtraction from zero, so ABS of the smallest integer throws
        // overflow, and amounts stay amounts.
        return compare(v, Value(qint64(0))) < 0 ? arithmetic(QStringLiteral("-"), Value(qint64(0)), v) : v;
    }
    if (f == QLatin1String("ROUND")) {
        checkArity(node, 1, 2);
        // Decimals default to 0.
        return roundValue(arg(0), node.args.size() > 1 ? arg(1).toInteger() : 0);
    }
    if (f == QLatin1String("YEAR") || f == QLatin1String("MONTH") || f == QLatin1String("DAY")) {
        checkArity(node, 1, 1);
        const QDate d = arg(0).toDate();
        // An argument that is not a valid date yields empty instead of an error.
        if (!d.isValid())
            return {};
        return Value(qint64(f == QLatin1String("YEAR") ? d.year() : f == QLatin1String("MONTH") ? d.month() : d.day()));
    }
    // Names arrive upper-cased, as the parser stores them; aggregates never come here but go
    // through context.aggregate.
    throw Error(QStringLiteral("unknown function %1").arg(f));
}

} // namespace

bool Evaluator::knowsFunction(const QString &name)
{
    static const QStringList names{QStringLiteral("IF"), QStringLiteral("FORMAT"), QStringLiteral("STR"),
                                   QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("TRIM"),
                                   QStringLiteral("LEN"), QStringLiteral("ABS"), QStringLiteral("ROUND"),
                                   QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY")};
    // The same names call() implements, matched regardless of case.
    return names.contains(name.toUpper());
}

Value Evaluator::apply(const QString &op, const Value &a, const Value &b, const FormatSettings &formats)
{
    // Applies an operator to two values already computed, by the same rules as inside an
    // expression.
    return binary(op, a, b, formats);
}

Value Evaluator::evaluate(const Node &node, const EvalContext &context)
{
    switch (node.kind) {
    case Node::Kind::Constant:
        return node.constant;
    case Node::Kind::Field:
        return context.field(node);
    case Node::Kind::Variable:
        return context.variable(node.variable);
    case Node::Kind::Aggregate:
        return context.aggregate(node);
    case Node::Kind::Call:
        return call(node, context);
    case Node::Kind::Unary: {
        const Value v = evaluate(*node.args[0], context);
        // Unary minus is 0 - v, so it follows subtraction's type rules and rejects text and dates.
        if (node.name == QLatin1String("not"))
            return Value(!v.toBool());
        return arithmetic(QStringLiteral("-"), Value(qint64(0)), v);
    }
    case Node::Kind::Binary: {
        // and and or short-circuit: the right side is not evaluated when the left decides the
        // result, so its errors cannot arise either.
        if (node.name == QLatin1String("and"))
            return Value(evaluate(*node.args[0], context).toBool() && evaluate(*node.args[1], context).toBool());
        if (node.name == QLatin1String("or"))
            return Value(evaluate(*node.args[0], context).toBool() || evaluate(*node.args[1], context).toBool());
        return binary(node.name, evaluate(*node.args[0], context), evaluate(*node.args[1], context), context.formats());
    }
    }
    return {};
}

NodePtr Evaluator::fold(const NodePtr &node, const EvalContext &context)
{
    // A subtree with nothing late is evaluated once here and replaced by a constant node; its
    // evaluation errors propagate out of fold.
    if (!isLate(*node)) {
        auto constant = std::make_shared<Node>();
        constant->constant = evaluate(*node, context);
        return constant;
    }
    // Late aggregates are kept whole, arguments included, and a late variable is always PAGES.
    if (node->kind == Node::Kind::Aggregate || node->kind == Node::Kind::Variable)
        return node;
    // Other late nodes are copied rather than changed, because nodes are shared and const; only
    // their children are folded.
    auto copy = std::make_shared<Node>(*node);
    for (NodePtr &arg : copy->args)
        arg = fold(arg, context);
    return copy;
}

} // namespace kb::report
