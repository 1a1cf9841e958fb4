#pragma once

#include "Evaluator.h"
#include "Expression.h"
#include "FormatSettings.h"

#include <vector>

namespace kb::report {

// The aggregates of a report (SUM, COUNT, AVG, MIN, MAX, FIRST, LAST), each in a slot of its own
// with the rows it totals: the report's, the page's, a group's or the running total so far. The
// first pass reads the value so far; the second pass reads what a page or a group instance came
// to at its end. Slots over the same expression (a page's, the running and the report's total of
// a column) read it once per row.
class Totals
{
public:
    explicit Totals(const FormatSettings &formats) : m_formats(formats) {}

    // section -1: rows of every section. Returns the slot's number for the bound expression.
    int addSlot(AggregateKind kind, Scope scope, NodePtr argument, int section, int level);

    // A row of the section was printed: every slot reading that section adds its value.
    void collect(int section, const EvalContext &context);
    void startPage();
    void finishPage();
    // The group of that level begins (and those inside it).
    void openGroup(int section, int level);
    // The group of that level ends; its totals are kept as those of the instance.
    void closeGroup(int section, int level, int instance);

    // The value so far.
    Value current(int slot) const;
    // The value at the end of the page (from 1) or of the group instance the item printed in;
    // report and running totals give the value so far.
    Value atEnd(int slot, int pageNumber, const std::vector<int> &groupInstances) const;

private:
    // What a slot keeps of its rows: the sum, the least, the greatest, the first or the last value,
    // as its kind asks.
    struct Accumulator
    {
        Value value;
        qint64 count = 0;
    };

    struct Slot
    {
        AggregateKind kind = AggregateKind::Sum;
        Scope scope = Scope::Report;
        int section = -1;
        int level = -1;
        Accumulator acc;
        std::vector<Value> pageFinals;
        std::vector<Value> groupFinals; // by group instance
    };

    // An expression the slots of a section total.
    struct Argument
    {
        NodePtr expression; // none: COUNT of the rows
        int section = -1;
        std::vector<size_t> readers; // the slots it goes into
    };

    Argument &argumentOf(const NodePtr &expression, int section);
    void add(Slot &slot, const Value &v) const;
    Value result(const Slot &slot) const;

    const FormatSettings &m_formats;
    std::vector<Slot> m_slots;
    std::vector<Argument> m_arguments; // in the order of their first slots
};

} // namespace kb::report
