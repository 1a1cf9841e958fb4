/*
 * Stores each deferred text with its page, item, page number and group instances, then resolve
 * evaluates them with this class as the context. Fields and most variables come from the first
 * pass, Page comes from the record, and aggregates come from the totals at the end for that page
 * and those groups. m_current selects the record that variable and aggregate read, so they work
 * only inside resolve.
 */
#include "SecondPass.h"

#include "Errors.h"

namespace kb::report {

void SecondPass::defer(size_t page, size_t item, const CompiledObject &object, std::vector<Segment> rest, int pageNumber,
                       const std::vector<int> &groupInstances)
{
    m_deferred.push_back(Deferred{page, item, &object, std::move(rest), pageNumber, groupInstances});
}

Value SecondPass::variable(Variable variable) const
{
    // Pages and the other variables come from the first pass, which by resolve time counts every
    // page.
    return variable == Variable::Page ? Value(qint64(m_current->pageNumber)) : m_first.variable(variable);
}

Value SecondPass::aggregate(const Node &aggregate) const
{
    return m_totals.atEnd(aggregate.slot, m_current->pageNumber, m_current->groupInstances);
}

void SecondPass::resolve(PreparedReport &out, TextFit &fit)
{
    for (const Deferred &d : m_deferred) {
        m_current = &d;
        PreparedPage &page = out.pages[d.page];
        // The item is copied, given its text and fitted, then written back with setItem.
        Primitive p = page.item(d.item);
        try {
            ObjectText text = evaluateText(*d.object, d.segments, *this);
            p.text = std::move(text.text);
            p.raw = std::move(text.raw);
            fit.apply(p, out);
            page.setItem(d.item, p);
        } catch (const Error &e) {
            // Cleared before throwing, so no read goes through a record once resolve has ended.
            m_current = nullptr;
            throw objectError(*d.object, e);
        }
    }
    m_current = nullptr;
    // Every page is trimmed once the last texts are filled in.
    for (PreparedPage &page : out.pages)
        page.squeeze();
}

} // namespace kb::report
