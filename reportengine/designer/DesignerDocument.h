#pragma once

#include "BandProperties.h"
#include "BandRef.h"
#include "DatasetCatalog.h"
#include "ObjectProperties.h"
#include "ReportTemplate.h"
#include "Snapping.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <vector>

namespace kb::report {

enum class Alignment { Left, Right, Top, Bottom, HorizontalCenter, VerticalCenter };
enum class SameSize { Width, Height, Both };

// The template the designer edits, and every change to it as one undoable step on one undo stack.
// Views read the template and call these operations; they never change it themselves. Operations
// on objects take the first of them as the anchor (align, same size).
class DesignerDocument : public QObject
{
    Q_OBJECT
public:
    // catalog: the datasets the template may read (field references, the main dataset).
    explicit DesignerDocument(ReportTemplate &edited, DatasetCatalog catalog = {}, QObject *parent = nullptr);

    ReportTemplate &reportTemplate() { return m_template; }
    const ReportTemplate &reportTemplate() const { return m_template; }
    const DatasetCatalog &catalog() const { return m_catalog; }
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void setSaved() { m_undo.setClean(); }

    // The bands in print order, and their names ("Page header", "Group header 1", "Detail", ...).
    std::vector<BandRef> bands() const;
    Band *band(const BandRef &ref);
    const Band *band(const BandRef &ref) const;
    QString bandName(const BandRef &ref) const;
    // The dataset the band's unqualified fields read: its data section's, the main dataset for a
    // section that names none; empty outside data sections.
    QString datasetOf(const BandRef &ref) const;
    ReportObject *object(const ObjectRef &ref);
    bool contains(const ObjectRef &ref) const;

    // Snapping: a grid in millimetres (0: off) and the distance within which edges meet.
    double grid = 2.5;
    double snapTolerance = 1.0;

    // Moves every object by delta, as one step. snap: the first object's box snaps to the grid
    // or to another object's edge (left and right edges of every band, top and bottom edges of
    // its own band), and the others follow it.
    void moveObjects(const std::vector<ObjectRef> &objects, QPointF delta, bool snap = false);
    // The guides a move of these objects by delta would snap to (shown while dragging).
    SnapResult snapMove(const std::vector<ObjectRef> &objects, QPointF delta) const;
    void setGeometry(const ObjectRef &ref, const QRectF &geometry);
    void align(const std::vector<ObjectRef> &objects, Alignment alignment);
    // Equal gaps between at least three objects, the outermost staying where they are. Vertically
    // only objects of the first one's band count, since each band has its own top.
    void distribute(const std::vector<ObjectRef> &objects, Qt::Orientation orientation);
    void makeSameSize(const std::vector<ObjectRef> &objects, SameSize which);
    // Moves the objects to the end (drawn last, on top) or the start of their bands, keeping their
    // order among themselves; returns where they are now.
    std::vector<ObjectRef> bringToFront(const std::vector<ObjectRef> &objects);
    std::vector<ObjectRef> sendToBack(const std::vector<ObjectRef> &objects);
    ObjectRef addObject(const BandRef &band, const ReportObject &object);
    // Adds the object with its top left corner at a point of the band, on the grid.
    ObjectRef placeObject(const BandRef &band, ReportObject object, QPointF at);
    // A text showing a dataset's field, placed at a point of the band: unqualified when the band
    // reads that dataset, named after the field.
    ObjectRef placeField(const BandRef &band, const QString &dataset, const QString &field, QPointF at);
    // The copies of objects added to a band as one step, moved on by the grid (at least 2.5 mm) as
    // often as needed for none of them to lie exactly on an object of the band, and kept within
    // the band's height where they fit; returns the copies.
    std::vector<ObjectRef> paste(const BandRef &band, std::vector<ReportObject> objects);
    void deleteObjects(std::vector<ObjectRef> objects);
    void setProperty(const std::vector<ObjectRef> &objects, const ObjectProperty &property, const QVariant &value);

    // Bands. A page slot (title, page header, ...) or the missing header or footer of a group is
    // added empty; returns the band, or nullopt when there is no place for it.
    std::optional<BandRef> addBand(const BandRef &ref);
    // A data section after the last; dataset empty for the main dataset. Returns its detail band.
    BandRef addDataSection(const QString &dataset);
    // A new innermost group level of a section, with a header and a footer; returns the header.
    std::optional<BandRef> addGroup(int section, const QString &condition);
    // Removes a band with its objects; the detail band takes its data section with it, and a
    // group's last band its group level, which the designer could not show otherwise.
    void removeBand(const BandRef &ref);
    bool canMoveBand(const BandRef &ref, int by) const;
    // Moves the band's data section (detail band) or group level (group header or footer) by one
    // place, up towards the first section or the outermost level; returns where the band is now.
    BandRef moveBand(const BandRef &ref, int by);
    void resizeBand(const BandRef &ref, double height);
    // A band property, or a page property (ref ignored), as one step.
    void setBandProperty(const BandRef &ref, const BandProperty &property, const QVariant &value);

signals:
    void changed();
    // A change was not made: it would have taken the template beyond the limits a template
    // file may hold (a page header taller than the page, an object far off the page, …).
    void refused(const QString &why);

private:
    // Runs the change on the template and records it as one undo step; a change that changes
    // nothing records none, one beyond the template limits is taken back and refused.
    void change(const QString &text, const std::function<void()> &apply);
    SnapTargets snapTargets(const std::vector<ObjectRef> &moved) const;
    std::vector<ObjectRef> reorder(const std::vector<ObjectRef> &objects, bool toFront);

    ReportTemplate &m_template;
    DatasetCatalog m_catalog;
    QUndoStack m_undo;
};

} // namespace kb::report
