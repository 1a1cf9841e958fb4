/*
 * Resolves a BandRef's slot, section and group index to the matching parts of a ReportTemplate.
 * Each lookup returns nullptr when an index is out of range or an optional band is absent. in()
 * tries page slots first, then the detail band, then group headers and footers.
 */
#include "BandRef.h"

namespace kb::report {

std::optional<Band> *BandRef::pageSlotIn(ReportTemplate &report) const
{
    switch (slot) {
    case Title: return &report.title;
    case PageHeader: return &report.pageHeader;
    case ColumnHeader: return &report.columnHeader;
    case BroughtForward: return &report.broughtForward;
    case Summary: return &report.summary;
    case CarriedForward: return &report.carriedForward;
    case PageFooter: return &report.pageFooter;
    case GroupHeader:
    case Detail:
    case GroupFooter: break;
    }
    return nullptr;
}

DataSection *BandRef::sectionIn(ReportTemplate &report) const
{
    // Negative indices, including the default -1, give nullptr, and so do indices past the end.
    return inSection() && section >= 0 && section < int(report.data.size()) ? &report.data[size_t(section)] : nullptr;
}

Group *BandRef::groupIn(ReportTemplate &report) const
{
    DataSection *owner = inGroup() ? sectionIn(report) : nullptr;
    return owner && group >= 0 && group < int(owner->groups.size()) ? &owner->groups[size_t(group)] : nullptr;
}

Band *BandRef::in(ReportTemplate &report) const
{
    // A page slot whose optional is empty returns nullptr here and never falls through to the
    // section lookups.
    if (std::optional<Band> *page = pageSlotIn(report))
        return *page ? &**page : nullptr;
    if (slot == Detail) {
        DataSection *owner = sectionIn(report);
        return owner ? &owner->detail : nullptr;
    }
    Group *owner = groupIn(report);
    if (!owner)
        return nullptr;
    std::optional<Band> &band = slot == GroupHeader ? owner->header : owner->footer;
    return band ? &*band : nullptr;
}

} // namespace kb::report
