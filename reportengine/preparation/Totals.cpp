#include "Totals.h"

#include "CompiledTemplate.h"

namespace kb::report {

int Totals::addSlot(AggregateKind kind, Scope scope, NodePtr argument, int section, int level)
{
    Slot slot;
    slot.kind = kind;
    slot.scope = scope;
    slot.argument = std::move(argument);
    slot.section = section;
    slot.level = level;
    m_slots.push_back(std::move(slot));
    return int(m_slots.size() - 1);
}

void Totals::collect(int section, const EvalContext &context)
{
    for (Slot &slot : m_slots) {
        if (slot.section >= 0 && slot.section != section)
            continue;
        const Value v = slot.argument ? evaluateNamed(*slot.argument, context, QStringLiteral("An aggregate"), slot.argument->name)
                                      : Value();
        add(slot.acc, v);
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
        if (slot.scope == Scope::Group && slot.section == section && slot.level >= level)
            slot.acc = {};
    }
}

void Totals::closeGroup(int section, int level, int instance)
{
    for (Slot &slot : m_slots) {
        if (slot.scope == Scope::Group && slot.section == section && slot.level == level) {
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
        return page < slot.pageFinals.size() ? slot.pageFinals[page] : Value();
    }
    case Scope::Group: {
        const int instance = groupInstances.at(size_t(slot.level));
        return instance >= 0 && size_t(instance) < slot.groupFinals.size() ? slot.groupFinals[size_t(instance)] : Value();
    }
    }
    return {};
}

void Totals::add(Accumulator &acc, const Value &v) const
{
    if (acc.count == 0) {
        acc.sum = v;
        acc.first = v;
    } else {
        acc.sum = Evaluator::apply(QStringLiteral("+"), acc.sum, v, m_formats);
    }
    if (!v.isNull()) {
        if (acc.min.isNull() || Evaluator::apply(QStringLiteral("<"), v, acc.min, m_formats).toBool())
            acc.min = v;
        if (acc.max.isNull() || Evaluator::apply(QStringLiteral(">"), v, acc.max, m_formats).toBool())
            acc.max = v;
    }
    acc.last = v;
    ++acc.count;
}

Value Totals::result(const Slot &slot) const
{
    const Accumulator &acc = slot.acc;
    switch (slot.kind) {
    case AggregateKind::Sum: return acc.count == 0 || acc.sum.isNull() ? Value(qint64(0)) : acc.sum;
    case AggregateKind::Count: return Value(acc.count);
    case AggregateKind::Min: return acc.min;
    case AggregateKind::Max: return acc.max;
    case AggregateKind::First: return acc.first;
    case AggregateKind::Last: return acc.last;
    case AggregateKind::Avg:
        if (acc.count == 0)
            return {};
        return Evaluator::apply(QStringLiteral("/"), acc.sum.isNull() ? Value(qint64(0)) : acc.sum,
                                acc.sum.type() == Value::Type::Integer ? Value(kb::Money::fromInteger(acc.count))
                                                                       : Value(acc.count),
                                m_formats);
    }
    return {};
}

} // namespace kb::report
