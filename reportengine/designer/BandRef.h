#pragma once

#include "ReportTemplate.h"

#include <tuple>

namespace kb::report {

// Where a band sits in a template: its slot and, for the bands of a data section, the section and
// the group level. Refs are positions, so they are only valid for the template they came from.
struct BandRef
{
    enum Slot { Title, PageHeader, ColumnHeader, BroughtForward, GroupHeader, Detail, GroupFooter, Summary, CarriedForward, PageFooter };
    Slot slot = PageHeader;
    int section = -1;
    int group = -1;

    // The bands of a data section: group headers and footers and the detail band.
    bool inSection() const { return slot == GroupHeader || slot == Detail || slot == GroupFooter; }
    bool inGroup() const { return slot == GroupHeader || slot == GroupFooter; }
    // nullptr when the template has no such band, section or group.
    Band *in(ReportTemplate &report) const;
    DataSection *sectionIn(ReportTemplate &report) const;
    Group *groupIn(ReportTemplate &report) const;
    // The optional band of a page slot (not a section's).
    std::optional<Band> *pageSlotIn(ReportTemplate &report) const;
    const Band *in(const ReportTemplate &report) const { return in(const_cast<ReportTemplate &>(report)); }
    const DataSection *sectionIn(const ReportTemplate &report) const { return sectionIn(const_cast<ReportTemplate &>(report)); }
    const Group *groupIn(const ReportTemplate &report) const { return groupIn(const_cast<ReportTemplate &>(report)); }

    bool operator==(const BandRef &) const = default;
    bool operator<(const BandRef &o) const { return std::tie(slot, section, group) < std::tie(o.slot, o.section, o.group); }
};

// One object of a band.
struct ObjectRef
{
    BandRef band;
    int index = -1;
    bool operator==(const ObjectRef &) const = default;
    bool operator<(const ObjectRef &o) const { return std::tie(band, index) < std::tie(o.band, o.index); }
};

} // namespace kb::report
