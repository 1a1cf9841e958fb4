/*
 * Implements every edit of the template as a lambda handed to change(). change() copies the whole
 * template, runs the edit and compares the result. An edit that alters nothing records nothing.
 * One that breaks the template limits is rolled back, and changed and refused are emitted. Any
 * other edit becomes one undo step. Bands are addressed by BandRef (slot, section, group) and
 * objects by ObjectRef (band plus index into its object list), so removing or reordering entries
 * shifts the refs that come after them. The object operations skip refs that object() cannot
 * resolve.
 */
#include "DesignerDocument.h"

#include "TemplateChange.h"
#include "TemplateLimits.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kb::report {

namespace {

// Used by addBand, addDataSection and addGroup as the height of each band they create.
constexpr double NewBandHeight = 10.0; // mm: room for a line of text and a little air
// Lower bound of paste's step: with the grid off (0) or finer than this, copies still move 2.5 mm.
constexpr double MinimumPasteStep = 2.5; // mm, so that a pasted copy shows beside its original

// Compares only the top left corners, within 1e-6 mm, and ignores sizes: paste treats a copy as
// hidden when its corner lands on an existing object's corner.
bool sameCorner(const QRectF &a, const QRectF &b)
{
    return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6;
}

} // namespace

DesignerDocument::DesignerDocument(ReportTemplate &edited, DatasetCatalog catalog, QObject *parent)
    : QObject(parent), m_template(edited), m_catalog(std::move(catalog))
{
}

// Within a data section, group headers run from index 0 (outermost) inwards, then the detail band,
// then footers from the innermost outwards. With two groups that both have both bands: header 0,
// header 1, detail, footer 1, footer 0.
std::vector<BandRef> DesignerDocument::bands() const
{
    std::vector<BandRef> refs;
    const auto add = [&](const std::optional<Band> &band, BandRef::Slot slot) {
        if (band)
            refs.push_back({slot});
    };
    add(m_template.pageHeader, BandRef::PageHeader);
    add(m_template.title, BandRef::Title);
    add(m_template.columnHeader, BandRef::ColumnHeader);
    add(m_template.broughtForward, BandRef::BroughtForward);
    for (int s = 0; s < int(m_template.data.size()); ++s) {
        const DataSection &section = m_template.data[s];
        for (int g = 0; g < int(section.groups.size()); ++g) {
            if (section.groups[g].header)
                refs.push_back({BandRef::GroupHeader, s, g});
        }
        refs.push_back({BandRef::Detail, s});
        for (int g = int(section.groups.size()) - 1; g >= 0; --g) {
            if (section.groups[g].footer)
                refs.push_back({BandRef::GroupFooter, s, g});
        }
    }
    add(m_template.summary, BandRef::Summary);
    add(m_template.carriedForward, BandRef::CarriedForward);
    add(m_template.pageFooter, BandRef::PageFooter);
    return refs;
}

const Band *DesignerDocument::band(const BandRef &ref) const
{
    return ref.in(m_template);
}

Band *DesignerDocument::band(const BandRef &ref)
{
    return ref.in(m_template);
}

QString DesignerDocument::bandName(const BandRef &ref) const
{
    // The section number is one-based and appears only when there are several data sections. With
    // three sections, the detail band of section index 1 is "Detail 2". With one section it is
    // just "Detail".
    const QString section = m_template.data.size() > 1 ? QStringLiteral(" %1").arg(ref.section + 1) : QString();
    switch (ref.slot) {
    case BandRef::Title: return QStringLiteral("Title");
    case BandRef::PageHeader: return QStringLiteral("Page header");
    case BandRef::ColumnHeader: return QStringLiteral("Column header");
    case BandRef::BroughtForward: return QStringLiteral("Brought forward");
    case BandRef::GroupHeader: return QStringLiteral("Group header %1").arg(ref.group + 1) + section;
    case BandRef::Detail: return QStringLiteral("Detail") + section;
    case BandRef::GroupFooter: return QStringLiteral("Group footer %1").arg(ref.group + 1) + section;
    case BandRef::Summary: return QStringLiteral("Summary");
    case BandRef::CarriedForward: return QStringLiteral("Carried forward");
    case BandRef::PageFooter: return QStringLiteral("Page footer");
    }
    // Reached only for a slot value the switch does not list, which gets an empty name.
    return {};
}

QString DesignerDocument::datasetOf(const BandRef &ref) const
{
    const DataSection *section = ref.sectionIn(m_template);
    if (!section)
        return {};
    // A section with an empty dataset reads the catalog's main dataset. A ref with no data section
    // (a page band) gets an empty string.
    return section->dataset.isEmpty() ? m_catalog.mainDataset() : section->dataset;
}

ReportObject *DesignerDocument::object(const ObjectRef &ref)
{
    Band *owner = band(ref.band);
    // A missing band or an index outside the band's list yields null instead of an invalid
    // pointer.
    return owner && ref.index >= 0 && ref.index < int(owner->objects.size()) ? &owner->objects[ref.index] : nullptr;
}

bool DesignerDocument::contains(const ObjectRef &ref) const
{
    // The const_cast only lets the lookup be reused: object() reads the template and changes
    // nothing.
    return const_cast<DesignerDocument *>(this)->object(ref) != nullptr;
}

void DesignerDocument::change(const QString &text, const std::function<void()> &apply)
{
    // This full copy serves both as the no-op test and as the undo state handed to the command.
    ReportTemplate before = m_template;
    apply();
    // A no-op edit pushes no undo step and emits nothing, so the modified flag stays as it was.
    if (m_template == before)
        return;
    // What the designer saves must load again, so it keeps to the limits the file reader checks.
    if (const QString problem = TemplateLimits::problemIn(m_template); !problem.isEmpty()) {
        // Rolls the template back. changed is still emitted so views reread the restored template
        // before refused explains why.
        m_template = std::move(before);
        emit changed();
        emit refused(problem);
        return;
    }
    // The command receives the text, the template, the state before and a callback emitting
    // changed; QUndoStack::push runs the command's redo at once.
    m_undo.push(new TemplateChange(text, m_template, std::move(before), [this] { emit changed(); }));
}

SnapTargets DesignerDocument::snapTargets(const std::vector<ObjectRef> &moved) const
{
    SnapTargets targets;
    if (moved.empty())
        return targets;
    // Columns line up across bands; heights mean something only within a band.
    for (const BandRef &ref : bands()) {
        // Safe to dereference: bands() lists only bands that exist.
        const auto &objects = band(ref)->objects;
        for (int i = 0; i < int(objects.size()); ++i) {
            if (std::find(moved.begin(), moved.end(), ObjectRef{ref, i}) == moved.end())
                targets.add(objects[size_t(i)].geometry, ref == moved.front().band);
        }
    }
    return targets;
}

SnapResult DesignerDocument::snapMove(const std::vector<ObjectRef> &objects, QPointF delta) const
{
    // An empty list or a stale first ref gives a default result, with nothing snapped.
    if (objects.empty() || !contains(objects.front()))
        return {};
    // Only the first object's box, shifted by delta, is snapped; the others follow it by the same
    // offset.
    const QRectF box = const_cast<DesignerDocument *>(this)->object(objects.front())->geometry.translated(delta);
    SnapResult result = Snapping::snap(box, snapTargets(objects), grid, snapTolerance);
    // Snapping returns a correction to the shifted box, so adding delta gives the whole move. For
    // example, a delta of 3.2 and a correction of -0.7 move the objects 2.5.
    result.offset += delta;
    return result;
}

void DesignerDocument::moveObjects(const std::vector<ObjectRef> &objects, QPointF delta, bool snap)
{
    // The snapped delta is worked out before the edit, against the template as it stands.
    if (snap)
        delta = snapMove(objects, delta).offset;
    change(objects.size() > 1 ? QStringLiteral("Move %1 objects").arg(objects.size()) : QStringLiteral("Move"), [&] {
        for (const ObjectRef &ref : objects) {
            if (ReportObject *o = object(ref))
                o->geometry.translate(delta);
        }
    });
}

void DesignerDocument::setGeometry(const ObjectRef &ref, const QRectF &geometry)
{
    change(QStringLiteral("Resize"), [&] {
        if (ReportObject *o = object(ref))
            o->geometry = geometry.normalized();
    });
}

void DesignerDocument::align(const std::vector<ObjectRef> &objects, Alignment alignment)
{
    if (objects.size() < 2 || !contains(objects.front()))
        return;
    // Copied before the edit, so moving the anchor (which is in the list itself and aligns to
    // itself) cannot shift the targets of the others.
    const QRectF anchor = object(objects.front())->geometry;
    change(QStringLiteral("Align"), [&] {
        for (const ObjectRef &ref : objects) {
            ReportObject *o = object(ref);
            if (!o)
                continue;
            QRectF &g = o->geometry;
            switch (alignment) {
            case Alignment::Left: g.moveLeft(anchor.left()); break;
            case Alignment::Right: g.moveRight(anchor.right()); break;
            case Alignment::Top: g.moveTop(anchor.top()); break;
            case Alignment::Bottom: g.moveBottom(anchor.bottom()); break;
            // The centre options move along one axis only and keep the other coordinate of each
            // object's centre.
            case Alignment::HorizontalCenter: g.moveCenter({anchor.center().x(), g.center().y()}); break;
            case Alignment::VerticalCenter: g.moveCenter({g.center().x(), anchor.center().y()}); break;
            }
        }
    });
}

void DesignerDocument::distribute(const std::vector<ObjectRef> &objects, Qt::Orientation orientation)
{
    const bool horizontal = orientation == Qt::Horizontal;
    std::vector<ObjectRef> used;
    std::copy_if(objects.begin(), objects.end(), std::back_inserter(used), [&](const ObjectRef &ref) {
        // Horizontally every live object counts. Vertically only those in the first listed
        // object's band count.
        return contains(ref) && (horizontal || ref.band == objects.front().band);
    });
    if (used.size() < 3)
        return;
    const auto start = [horizontal](const QRectF &g) { return horizontal ? g.left() : g.top(); };
    const auto length = [horizontal](const QRectF &g) { return horizontal ? g.width() : g.height(); };
    // Sorted by leading edge. stable_sort keeps the selection order for objects that start at the
    // same place.
    std::stable_sort(used.begin(), used.end(), [&](const ObjectRef &a, const ObjectRef &b) {
        return start(object(a)->geometry) < start(object(b)->geometry);
    });
    const QRectF first = object(used.front())->geometry;
    const QRectF last = object(used.back())->geometry;
    double lengths = 0;
    for (const ObjectRef &ref : used)
        lengths += length(object(ref)->geometry);
    // The free span divided into n-1 gaps. For boxes left 0 width 10, left 15 width 5 and left 40
    // width 10: span 50, lengths 25, gap 12.5, so the lefts become 0, 22.5 and 40. Overlapping
    // objects give a negative gap.
    const double gap = (start(last) + length(last) - start(first) - lengths) / double(used.size() - 1);
    change(horizontal ? QStringLiteral("Distribute horizontally") : QStringLiteral("Distribute vertically"), [&] {
        // The first object keeps its start; each later one starts one gap after the previous one's
        // end.
        double next = start(first);
        for (const ObjectRef &ref : used) {
            QRectF &g = object(ref)->geometry;
            if (horizontal)
                g.moveLeft(next);
            else
                g.moveTop(next);
            next += length(g) + gap;
        }
        // The last one stays exactly where it was, whatever the rounding of the sums.
        object(used.back())->geometry = last;
    });
}

void DesignerDocument::makeSameSize(const std::vector<ObjectRef> &objects, SameSize which)
{
    if (objects.size() < 2 || !contains(objects.front()))
        return;
    const QSizeF anchor = object(objects.front())->geometry.size();
    change(QStringLiteral("Same size"), [&] {
        for (const ObjectRef &ref : objects) {
            ReportObject *o = object(ref);
            if (!o)
                continue;
            // QRectF::setWidth and setHeight keep the top left corner, so objects grow or shrink
            // to the right and downwards. Both sets width and height.
            if (which != SameSize::Height)
                o->geometry.setWidth(anchor.width());
            if (which != SameSize::Width)
                o->geometry.setHeight(anchor.height());
        }
    });
}

std::vector<ObjectRef> DesignerDocument::bringToFront(const std::vector<ObjectRef> &objects)
{
    return reorder(objects, true);
}

std::vector<ObjectRef> DesignerDocument::sendToBack(const std::vector<ObjectRef> &objects)
{
    return reorder(objects, false);
}

std::vector<ObjectRef> DesignerDocument::reorder(const std::vector<ObjectRef> &objects, bool toFront)
{
    // Groups the chosen indexes by band, dropping stale refs. Each band is reordered on its own.
    std::map<BandRef, std::vector<int>> chosen;
    for (const ObjectRef &ref : objects) {
        if (contains(ref))
            chosen[ref.band].push_back(ref.index);
    }
    std::vector<ObjectRef> moved;
    change(toFront ? QStringLiteral("Bring to front") : QStringLiteral("Send to back"), [&] {
        for (auto &[bandRef, indexes] : chosen) {
            std::sort(indexes.begin(), indexes.end());
            std::vector<ReportObject> &list = band(bandRef)->objects;
            std::vector<ReportObject> picked, rest;
            for (int i = 0; i < int(list.size()); ++i)
                (std::binary_search(indexes.begin(), indexes.end(), i) ? picked : rest).push_back(list[size_t(i)]);
            // In the example, to front gives 0,2,4,1,3 and returns indexes 3 and 4; to back gives
            // 1,3,0,2,4 and returns 0 and 1. Objects already in place leave the list unchanged, so
            // no undo step is recorded, but the returned refs are still right.
            const int firstPicked = toFront ? int(rest.size()) : 0;
            for (int k = 0; k < int(picked.size()); ++k)
                moved.push_back({bandRef, firstPicked + k});
            const std::vector<ReportObject> &head = toFront ? rest : picked;
            const std::vector<ReportObject> &tail = toFront ? picked : rest;
            list = head;
            list.insert(list.end(), tail.begin(), tail.end());
        }
    });
    return moved;
}

void DesignerDocument::resizeBand(const BandRef &ref, double height)
{
    change(QStringLiteral("Resize band"), [&] {
        if (Band *b = band(ref))
            b->height = std::max(0.0, height);
    });
}

ObjectRef DesignerDocument::addObject(const BandRef &bandRef, const ReportObject &added)
{
    // The index stays -1 when the band does not exist, so callers can tell that nothing was added.
    ObjectRef ref{bandRef, -1};
    change(QStringLiteral("Add %1").arg(ObjectProperties::kindName(added.kind).toLower()), [&] {
        if (Band *b = band(bandRef)) {
            b->objects.push_back(added);
            ref.index = int(b->objects.size()) - 1;
        }
    });
    return ref;
}

ObjectRef DesignerDocument::placeObject(const BandRef &band, ReportObject object, QPointF at)
{
    // Both coordinates go to the nearest grid point. Only the top is clamped so that it is not
    // above the band's top.
    object.geometry.moveTopLeft({Snapping::toGrid(at.x(), grid), std::max(0.0, Snapping::toGrid(at.y(), grid))});
    return addObject(band, object);
}

ObjectRef DesignerDocument::placeField(const BandRef &band, const QString &dataset, const QString &field, QPointF at)
{
    ReportObject text = ObjectProperties::prototype(ObjectKind::Text);
    text.name = field;
    // A field of the band's own dataset is referenced without a dataset name; one from another
    // dataset is qualified.
    const bool own = DatasetCatalog::sameDataset(datasetOf(band), dataset);
    text.text = QLatin1Char('[') + DatasetCatalog::reference(own ? QString() : dataset, field) + QLatin1Char(']');
    return placeObject(band, text, at);
}

std::vector<ObjectRef> DesignerDocument::paste(const BandRef &bandRef, std::vector<ReportObject> objects)
{
    const Band *target = band(bandRef);
    if (!target || objects.empty())
        return {};
    for (ReportObject &o : objects) {
        // A copy reaching below the band moves up so that its bottom meets the band's bottom edge.
        // A copy taller than the band gets top 0.
        if (o.geometry.bottom() > target->height)
            o.geometry.moveTop(std::max(0.0, target->height - o.geometry.height()));
    }
    const auto onAnother = [&] {
        return std::any_of(objects.begin(), objects.end(), [&](const ReportObject &o) {
            return std::any_of(target->objects.begin(), target->objects.end(),
                               [&](const ReportObject &there) { return sameCorner(o.geometry, there.geometry); });
        });
    };
    // Default grid 2.5 gives steps of 2.5; a 5 mm grid gives 5.
    const double step = std::max(grid, MinimumPasteStep);
    // All copies move together, right each time and down too when every copy would still fit. The
    // loop ends because each step moves them further right than before, past the band's finitely
    // many objects.
    while (onAnother()) {
        // Down as well as right while the copies still fit in the band.
        const bool down = std::all_of(objects.begin(), objects.end(),
                                      [&](const ReportObject &o) { return o.geometry.bottom() + step <= target->height; });
        for (ReportObject &o : objects)
            o.geometry.translate(step, down ? step : 0.0);
    }
    std::vector<ObjectRef> pasted;
    change(QStringLiteral("Paste"), [&] {
        // The copies are appended, so they are drawn on top, and their refs are the last indexes
        // of the band.
        Band *b = band(bandRef);
        for (const ReportObject &o : objects) {
            b->objects.push_back(o);
            pasted.push_back({bandRef, int(b->objects.size()) - 1});
        }
    });
    return pasted;
}

void DesignerDocument::deleteObjects(std::vector<ObjectRef> objects)
{
    // From the back, so that the indexes still to delete stay valid.
    std::sort(objects.begin(), objects.end());
    change(QStringLiteral("Delete"), [&] {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            // Refs to missing bands or out-of-range indexes are skipped instead of erasing
            // anything.
            if (Band *b = band(it->band); b && it->index >= 0 && it->index < int(b->objects.size()))
                b->objects.erase(b->objects.begin() + it->index);
        }
    });
}

void DesignerDocument::setProperty(const std::vector<ObjectRef> &objects, const ObjectProperty &property, const QVariant &value)
{
    change(QStringLiteral("Change %1").arg(property.name.toLower()), [&] {
        for (const ObjectRef &ref : objects) {
            if (ReportObject *o = object(ref))
                property.set(*o, value);
        }
    });
}

std::optional<BandRef> DesignerDocument::addBand(const BandRef &ref)
{
    // A band that already exists cannot be added again.
    if (band(ref))
        return std::nullopt;
    std::optional<Band> *slot = ref.pageSlotIn(m_template);
    if (!slot) {
        Group *group = ref.groupIn(m_template);
        if (!group)
            return std::nullopt;
        // Outside the page slots, the ref must name an existing group; its header or footer slot
        // is filled.
        slot = ref.slot == BandRef::GroupHeader ? &group->header : &group->footer;
    }
    // The slot pointer stays valid: change() copies the template but does not replace it before
    // applying.
    change(QStringLiteral("Add band"), [&] { *slot = Band{NewBandHeight, {}}; });
    return ref;
}

BandRef DesignerDocument::addDataSection(const QString &dataset)
{
    // The new section starts with no groups and an empty detail band.
    change(QStringLiteral("Add data section"), [&] { m_template.data.push_back(DataSection{dataset, {}, Band{NewBandHeight, {}}}); });
    return {BandRef::Detail, int(m_template.data.size()) - 1};
}

std::optional<BandRef> DesignerDocument::addGroup(int section, const QString &condition)
{
    DataSection *owner = BandRef{BandRef::Detail, section}.sectionIn(m_template);
    if (!owner)
        return std::nullopt;
    change(QStringLiteral("Add group"), [&] {
        // Appended after the existing levels, so it is the innermost group: its header prints just
        // above the detail band.
        owner->groups.push_back(Group{condition, false, false, Band{NewBandHeight, {}}, Band{NewBandHeight, {}}});
    });
    // The index is read after the edit, so it is the new group's.
    return BandRef{BandRef::GroupHeader, section, int(owner->groups.size()) - 1};
}

void DesignerDocument::removeBand(const BandRef &ref)
{
    if (!band(ref))
        return;
    // Removing a detail band erases its whole data section, which shifts the section number of
    // every later band.
    change(QStringLiteral("Remove band"), [&] {
        if (std::optional<Band> *slot = ref.pageSlotIn(m_template)) {
            slot->reset();
            return;
        }
        if (ref.slot == BandRef::Detail) {
            m_template.data.erase(m_template.data.begin() + ref.section);
            return;
        }
        Group *group = ref.groupIn(m_template);
        (ref.slot == BandRef::GroupHeader ? group->header : group->footer).reset();
        // Once a group has neither header nor footer it is erased, shifting later group indexes of
        // that section.
        if (!group->header && !group->footer) {
            auto &groups = ref.sectionIn(m_template)->groups;
            groups.erase(groups.begin() + ref.group);
        }
    });
}

bool DesignerDocument::canMoveBand(const BandRef &ref, int by) const
{
    if (!band(ref))
        return false;
    // Only data sections and group levels move. The target index must stay in range, so section 0
    // cannot move by -1.
    if (ref.slot == BandRef::Detail)
        return ref.section + by >= 0 && ref.section + by < int(m_template.data.size());
    if (ref.inGroup())
        return ref.group + by >= 0 && ref.group + by < int(m_template.data[size_t(ref.section)].groups.size());
    // Page bands have fixed places and cannot move.
    return false;
}

BandRef DesignerDocument::moveBand(const BandRef &ref, int by)
{
    if (!canMoveBand(ref, by))
        return ref;
    BandRef moved = ref;
    change(QStringLiteral("Move band"), [&] {
        if (ref.slot == BandRef::Detail) {
            // Whole sections or group levels are swapped, so every band and object moves with
            // them. A group's header and footer always move together.
            std::swap(m_template.data[size_t(ref.section)], m_template.data[size_t(ref.section + by)]);
            moved.section += by;
        } else {
            auto &groups = m_template.data[size_t(ref.section)].groups;
            std::swap(groups[size_t(ref.group)], groups[size_t(ref.group + by)]);
            moved.group += by;
        }
    });
    return moved;
}

void DesignerDocument::setBandProperty(const BandRef &ref, const BandProperty &property, const QVariant &value)
{
    // A property with no appliesTo test belongs to the page and is set whatever ref is given. Any
    // other property needs an existing band it applies to.
    const bool ofThePage = !property.appliesTo;
    if (!ofThePage && !(band(ref) && property.appliesTo(ref)))
        return;
    change(QStringLiteral("Change %1").arg(property.name.toLower()), [&] { property.set(m_template, ref, value); });
}

} // namespace kb::report
