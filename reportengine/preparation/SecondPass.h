#pragma once

#include "CompiledTemplate.h"
#include "PreparedReport.h"
#include "TextFit.h"
#include "Totals.h"

#include <vector>

namespace kb::report {

// The texts that need what only the end knows (the page count, the totals of a page or a group
// printed above its rows): the first pass leaves their items empty with the rest of their
// expressions, the second fills them in, each as of the page and the groups it printed in.
class SecondPass : private EvalContext
{
public:
    // first: the preparation's own reading of fields and variables; totals: its aggregates.
    SecondPass(const EvalContext &first, const Totals &totals) : m_first(first), m_totals(totals) {}

    void defer(size_t page, size_t item, const CompiledObject &object, std::vector<Segment> rest, int pageNumber,
               const std::vector<int> &groupInstances);
    // Throws the object's error when an expression fails.
    void resolve(PreparedReport &out, TextFit &fit);

private:
    struct Deferred
    {
        size_t page = 0;
        size_t item = 0;
        const CompiledObject *object = nullptr;
        std::vector<Segment> segments;
        int pageNumber = 0;
        std::vector<int> groupInstances;
    };

    Value field(const Node &reference) const override { return m_first.field(reference); }
    Value variable(Variable variable) const override;
    Value aggregate(const Node &aggregate) const override;
    const FormatSettings &formats() const override { return m_first.formats(); }

    const EvalContext &m_first;
    const Totals &m_totals;
    std::vector<Deferred> m_deferred;
    const Deferred *m_current = nullptr;
};

} // namespace kb::report
