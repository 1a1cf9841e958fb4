/*
 * Keeps a report's aggregate slots and feeds them row by row. addSlot files each slot under an
 * Argument shared with slots of the same section over the same expression, so collect evaluates
 * that expression once per row and hands the value to every reader. startPage and openGroup reset
 * page and group slots, and finishPage and closeGroup store their results for atEnd in the second
 * pass. current, and report or running scopes, read the accumulator as it stands.
 */
#include "Totals.h"

#include "CompiledTemplate.h"

namespace kb::report {

namespace {

// Two arguments, or two COUNTs of rows.
bool sameArgument(const NodePtr &a, const NodePtr &b)
{
    // Two null arguments are both COUNT of rows and match. A null and a non-null argument never
    // match.
    return a && b ? sameExpression(*a, *b) : a == b;
}

} // namespace

Totals::Argument &Totals::argumentOf(const NodePtr &expression, int section)
{
    for (Argument &argument : m_arguments) {
        // An argument of section -1 is not shared with one bound to a single section, even over
        // the same expression.
        if (argument.section == section && sameArgument(argument.expression, expression))
            return argument;
    }
    m_arguments.push_back({expression, section, {}});
    return m_arguments.back();
}

int Totals::addSlot(AggregateKind kind, Scope scope, NodePtr argument, int section, int level)
{
    Slot slot;
    slot.kind = kind;
    slot.scope = scope;
    slot.section = section;
    slot.level = level;
    m_slots.push_back(std::move(slot));
    // The slot's number is its index in m_slots, and the slot is pushed first so that the index is
    // valid.
    argumentOf(argument, section).readers.push_back(m_slots.size() - 1);
    return int(m_slots.size() - 1);
}

// An argument reads only slots bound before its own (the aggregates inside it): those have taken
// the row when it is evaluated, as the arguments go in the order of their first slots.
void Totals::collect(int section, const EvalContext &context)
{
    for (const Argument &argument : m_arguments) {
        // Arguments of section -1 take rows of every section.
        if (argument.section >= 0 && argument.section != section)
            continue;
        const Value v = argument.expression ? evaluateNamed(*argument.expression, context, QStringLiteral("An aggregate"),
                                                            argument.expression->name)
                                            : Value();
        for (const size_t slot : argument.readers)
            add(m_slots[slot], v);
    }
}

void Totals::startPage()
{
    for (Slot &slot : m_slots) {
        if (slot.scope == Scope::Page)
            slot.acc = {};
    }
}

void Totals::finishPage()
{
    for (Slot &slot : m_slots) {
        if (slot.scope == Scope::Page)
            slot.pageFinals.push_back(result(slot));
    }
}

void Totals::openGroup(int section, int level)
{
    for (Slot &slot : m_slots) {
        // Opening a level also resets the deeper levels of that section. Opening level 1, for
        // example, resets levels 1, 2 and so on.
        if (slot.scope == Scope::Group && slot.section == section && slot.level >= level)
            slot.acc = {};
    }
}

void Totals::closeGroup(int section, int level, int instance)
{
    for (Slot &slot : m_slots) {
        if (slot.scope == Scope::Group && slot.section == section && slot.level == level) {
            // Instances skipped in between stay as null Values.
            if (slot.groupFinals.size() <= size_t(instance))
                slot.groupFinals.resize(size_t(instance) + 1);
            slot.groupFinals[size_t(instance)] = result(slot);
        }
    }
}

Value Totals::current(int slot) const
{
    return result(m_slots.at(size_t(slot)));
}

Value Totals::atEnd(int index, int pageNumber, const std::vector<int> &groupInstances) const
{
    const Slot &slot = m_slots.at(size_t(index));
    switch (slot.scope) {
    case Scope::Report:
    case Scope::Running: return result(slot);
    case Scope::Page: {
        const size_t page = size_t(pageNumber - 1);
        // A page not yet finished gives a null Value.
        return page < slot.pageFinals.size() ? slot.pageFinals[page] : Value();
    }
    case Scope::Group: {
        // The instance list is indexed by the slot's level, and .at throws when the level is
        // beyond it. A negative instance gives null.
        const int instance = groupInstances.at(size_t(slot.level));
        return instance >= 0 && size_t(instance) < slot.groupFinals.size() ? slot.groupFinals[size_t(instance)] : Value();
    }
    }
    return {};
}

void Totals::add(Slot &slot, const Value &v) const
{
    Accumulator &acc = slot.acc;
    switch (slot.kind) {
    case AggregateKind::Sum:
    case AggregateKind::Avg:
        // The first row's value is taken as it is, and later ones are added with the evaluator's
        // "+". count includes rows whose value is null.
        acc.value = acc.count == 0 ? v : Evaluator::apply(QStringLiteral("+"), acc.value, v, m_formats);
        break;
    case AggregateKind::Min:
    case AggregateKind::Max: {
        const QString beats = slot.kind == AggregateKind::Min ? QStringLiteral("<") : QStringLiteral(">");
        // Null values are skipped, so the first non-null value starts the comparison.
        if (!v.isNull() && (acc.value.isNull() || Evaluator::apply(beats, v, acc.value, m_formats).toBool()))
            acc.value = v;
        break;
    }
    case AggregateKind::First:
        if (acc.count == 0)
            acc.value = v;
        break;
    case AggregateKind::Last:
        acc.value = v;
        break;
    case AggregateKind::Count:
        break;
    }
    ++acc.count;
}

Value Totals::result(const Slot &slot) const
{
    const Accumulator &acc = slot.acc;
    switch (slot.kind) {
    // A sum of no rows, or of nulls only, is the integer 0.
    case AggregateKind::Sum: return acc.count == 0 || acc.value.isNull() ? Value(qint64(0)) : acc.value;
    case AggregateKind::Count: return Value(acc.count);
    case AggregateKind::Min:
    case AggregateKind::Max:
    case AggregateKind::First:
    case AggregateKind::Last: return acc.value;
    case AggregateKind::Avg:
        if (acc.count == 0)
            return {};
        // The total is divided by the count of all rows. The count is passed as Money when the
        // accumulated value is of type Integer, and as a plain count otherwise.
        return Evaluator::apply(QStringLiteral("/"), acc.value.isNull() ? Value(qint64(0)) : acc.value,
                                acc.value.type() == Value::Type::Integer ? Value(kb::Money::fromInteger(acc.count))
                                                                         : Value(acc.count),
                                m_formats);
    }
    return {};
}

} // namespace kb::report
