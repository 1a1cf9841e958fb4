/*
 * Shows a report template's page as an editable surface. layout() stacks the bands down from the
 * top margin, each under a caption strip, and pageBox() turns an object's band-relative geometry
 * into page millimetres; toWidget() and toPage() map those to and from widget pixels at the
 * current zoom. Painting builds a one-page PreparedReport from the boxes and hands it to
 * PageRenderer. Mouse press, move and release share m_drag, m_pressed and m_current, committed
 * edits go through DesignerDocument calls, and its changed signal makes onDocumentChanged drop
 * selected objects that no longer exist.
 */
#include "DesignerCanvas.h"

#include "FieldListPanel.h"
#include "PageRenderer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kb::report {

namespace {

// Border is in widget pixels and is not scaled by zoom. HandleSize and EdgeGrip are screen pixels,
// divided by pixelsPerMm before any comparison with page millimetres, so they keep their on-screen
// size at any zoom.
constexpr double Border = 16.0;     // px around the page
constexpr double HandleSize = 6.0;  // px
constexpr double EdgeGrip = 3.0;    // px either side of a band's lower edge

Style styleOf(const ReportObject &o)
{
    return Style{o.font, o.color, o.fill, o.hAlign, o.vAlign, o.wordWrap, o.frame, o.lineWidth};
}

// The return after the switch only covers a slot value outside the enum.
BandKind kindOf(BandRef::Slot slot)
{
    switch (slot) {
    case BandRef::Title: return BandKind::Title;
    case BandRef::PageHeader: return BandKind::PageHeader;
    case BandRef::ColumnHeader: return BandKind::ColumnHeader;
    case BandRef::BroughtForward: return BandKind::BroughtForward;
    case BandRef::GroupHeader: return BandKind::GroupHeader;
    case BandRef::Detail: return BandKind::Detail;
    case BandRef::GroupFooter: return BandKind::GroupFooter;
    case BandRef::Summary: return BandKind::Summary;
    case BandRef::CarriedForward: return BandKind::CarriedForward;
    case BandRef::PageFooter: return BandKind::PageFooter;
    }
    return BandKind::Detail;
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("DesignerCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(&m_document, &DesignerDocument::changed, this, &DesignerCanvas::onDocumentChanged);
}

// Converts millimetres to device pixels at zoom 1; at 96 logical dpi that is 96 / 25.4, about
// 3.78.
double DesignerCanvas::dotsPerMm() const
{
    return logicalDpiX() / 25.4;
}

double DesignerCanvas::pixelsPerMm() const
{
    return dotsPerMm() * m_zoom;
}

// Meant for paintEvent, whose painter already carries the Border offset and the zoom scale, so
// only dots per millimetre is applied here.
QRectF DesignerCanvas::painted(const QRectF &mm) const
{
    return {mm.topLeft() * dotsPerMm(), mm.size() * dotsPerMm()};
}

// With 3.78 dots per mm and zoom 2, a page x of 10 mm lands at 10 * 7.56 + 16 = 91.6 widget
// pixels; toPage undoes this.
QPointF DesignerCanvas::toWidget(QPointF mm) const
{
    return mm * pixelsPerMm() + QPointF(Border, Border);
}

QPointF DesignerCanvas::toPage(QPointF widget) const
{
    return (widget - QPointF(Border, Border)) / pixelsPerMm();
}

// A band's top is where its content starts, below its caption strip. With a top margin of 10 and a
// 20 mm first band, that band's top is 10 + BandCaptionHeight and the next caption starts at 30 +
// BandCaptionHeight. The layout is recomputed on each call, so heights changed mid-drag show at
// once.
std::vector<DesignerCanvas::BandArea> DesignerCanvas::layout() const
{
    std::vector<BandArea> areas;
    double y = m_document.reportTemplate().page.marginTop;
    for (const BandRef &ref : m_document.bands()) {
        y += BandCaptionHeight;
        const double height = m_document.band(ref)->height;
        areas.push_back({ref, y, height});
        y += height;
    }
    return areas;
}

// The page grows past its set height when the bands plus the bottom margin need more room, so
// every band stays on the canvas.
double DesignerCanvas::pageHeight() const
{
    const PageSetup &page = m_document.reportTemplate().page;
    const auto areas = layout();
    const double bottom = areas.empty() ? 0.0 : areas.back().top + areas.back().height + page.marginBottom;
    return std::max(page.height, bottom);
}

// Adds Border again on the far side, matching the offset toWidget puts before the page.
QSize DesignerCanvas::sizeHint() const
{
    const QPointF corner = toWidget({m_document.reportTemplate().page.width, pageHeight()});
    return QSize(int(corner.x() + Border), int(corner.y() + Border));
}

// The widget is resized to the new hint because its pixel size depends on zoom.
void DesignerCanvas::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    resize(sizeHint());
    update();
    emit viewChanged();
}

// Duplicates are dropped, keeping the order of first occurrence. A non-empty selection moves the
// current band to the first object's band; an empty one leaves the current band alone.
// selectionChanged fires on every call.
void DesignerCanvas::select(std::vector<ObjectRef> objects)
{
    std::vector<ObjectRef> unique;
    for (const ObjectRef &ref : objects) {
        if (std::find(unique.begin(), unique.end(), ref) == unique.end())
            unique.push_back(ref);
    }
    m_selection = std::move(unique);
    if (!m_selection.empty())
        m_currentBand = m_selection.front().band;
    update();
    emit selectionChanged();
}

// select({}) keeps the band just set, since an empty selection does not touch the current band.
void DesignerCanvas::setCurrentBand(std::optional<BandRef> band)
{
    m_currentBand = band;
    select({});
}

void DesignerCanvas::setPlacing(std::optional<ReportObject> prototype)
{
    m_placing = std::move(prototype);
    setCursor(m_placing ? Qt::CrossCursor : Qt::ArrowCursor);
}

void DesignerCanvas::onDocumentChanged()
{
    // After an undo the selected positions and the current band may be gone.
    std::vector<ObjectRef> kept;
    std::copy_if(m_selection.begin(), m_selection.end(), std::back_inserter(kept),
                 [this](const ObjectRef &ref) { return m_document.contains(ref); });
    if (m_currentBand && !m_document.band(*m_currentBand))
        m_currentBand.reset();
    // Band heights and band counts may have changed, so the size hint is applied again.
    resize(sizeHint());
    select(std::move(kept));
    emit viewChanged();
}

// Returns 0 when no laid-out band matches the ref.
double DesignerCanvas::bandTop(const BandRef &ref) const
{
    for (const BandArea &area : layout()) {
        if (area.band == ref)
            return area.top;
    }
    return 0.0;
}

// The inverse of pageBox's shift: the origin moves to the left margin and to the band's top.
QPointF DesignerCanvas::inBand(QPointF mm, const BandArea &area) const
{
    return {mm.x() - m_document.reportTemplate().page.marginLeft, mm.y() - area.top};
}

// Object geometry is stored relative to the left margin and its band's top. An unknown ref gives
// an empty rect.
QRectF DesignerCanvas::pageBox(const ObjectRef &ref) const
{
    const ReportObject *o = const_cast<DesignerDocument &>(m_document).object(ref);
    if (!o)
        return {};
    return o->geometry.translated(m_document.reportTemplate().page.marginLeft, bandTop(ref.band));
}

// The caption strip above a band counts as part of that band, so a click on a caption picks the
// band. The interval is half-open, so a point exactly on a band's lower edge belongs to the next
// band's caption.
std::optional<DesignerCanvas::BandArea> DesignerCanvas::bandAt(double y) const
{
    for (const BandArea &area : layout()) {
        if (y >= area.top - BandCaptionHeight && y < area.top + area.height)
            return area;
    }
    return std::nullopt;
}

std::optional<DesignerCanvas::BandArea> DesignerCanvas::bandEdgeAt(double y) const
{
    // At 7.56 pixels per mm the grip is 3 / 7.56, about 0.4 mm either side of the lower edge.
    const double grip = EdgeGrip / pixelsPerMm();
    for (const BandArea &area : layout()) {
        if (std::abs(y - (area.top + area.height)) <= grip)
            return area;
    }
    return std::nullopt;
}

std::optional<ObjectRef> DesignerCanvas::objectAt(QPointF mm) const
{
    // Every box grows by the same grip on each side, so a zero-height line object can still be
    // hit. Bands are searched in layout order.
    const double grip = EdgeGrip / pixelsPerMm();
    for (const BandArea &area : layout()) {
        const auto &objects = m_document.band(area.band)->objects;
        // The topmost, that is the last drawn, first.
        for (int i = int(objects.size()) - 1; i >= 0; --i) {
            const ObjectRef ref{area.band, i};
            if (pageBox(ref).adjusted(-grip, -grip, grip, grip).contains(mm))
                return ref;
        }
    }
    return std::nullopt;
}

// Only a single selection has a handle: a square twice the handle size, centred on the object's
// bottom-right corner.
bool DesignerCanvas::onResizeHandle(QPointF mm) const
{
    if (m_selection.size() != 1)
        return false;
    const double handle = HandleSize / pixelsPerMm();
    const QPointF corner = pageBox(m_selection.front()).bottomRight();
    return QRectF(corner - QPointF(handle, handle), QSizeF(2 * handle, 2 * handle)).contains(mm);
}

PreparedReport DesignerCanvas::sheet() const
{
    return sheet([this](const ObjectRef &ref) { return pageBox(ref); });
}

// boxOf decides each object's page box, which lets paintEvent preview a drag without changing the
// document. Objects are emitted band by band in stored order, so later ones draw over earlier
// ones. A picture is added only when it has data, and a chart is added as
// PreparedChart::placeholder of its settings.
PreparedReport DesignerCanvas::sheet(const std::function<QRectF(const ObjectRef &)> &boxOf) const
{
    const ReportTemplate &t = m_document.reportTemplate();
    PreparedReport sheet;
    PreparedPage page(t.page.width, pageHeight());
    for (const BandArea &area : layout()) {
        const auto &objects = m_document.band(area.band)->objects;
        for (int i = 0; i < int(objects.size()); ++i) {
            const ReportObject &o = objects[size_t(i)];
            const QRectF box = boxOf({area.band, i});
            Primitive p;
            p.kind = o.kind;
            p.band = kindOf(area.band.slot);
            p.style = sheet.styleIndex(styleOf(o));
            p.x = float(box.x()), p.y = float(box.y()), p.width = float(box.width()), p.height = float(box.height());
            p.text = o.text;
            if (o.kind == ObjectKind::Picture && !o.picture.isEmpty()) {
                sheet.pictures.push_back({o.pictureType, o.picture});
                p.picture = int(sheet.pictures.size()) - 1;
            }
            if (o.kind == ObjectKind::Chart) {
                sheet.charts.push_back(PreparedChart::placeholder(o.chart));
                p.chart = int(sheet.charts.size()) - 1;
            }
            page.add(p);
        }
    }
    sheet.pages.push_back(page);
    return sheet;
}

QString DesignerCanvas::caption(const BandRef &band) const
{
    // The height shows with one decimal. Detail bands add their dataset, or "main dataset" when
    // none is set, and group bands add their condition.
    QString text = QStringLiteral("%1  (%2 mm)").arg(m_document.bandName(band)).arg(m_document.band(band)->height, 0, 'f', 1);
    ReportTemplate &t = m_document.reportTemplate();
    if (band.slot == BandRef::Detail)
        text += QStringLiteral("  %1").arg(band.sectionIn(t)->dataset.isEmpty() ? QStringLiteral("main dataset") : band.sectionIn(t)->dataset);
    else if (band.inGroup())
        text += QStringLiteral("  on %1").arg(band.groupIn(t)->condition);
    return text;
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    const ReportTemplate &t = m_document.reportTemplate();
    const double dpm = dotsPerMm();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.translate(Border, Border);
    painter.scale(m_zoom, m_zoom);

    const double height = pageHeight();
    painter.fillRect(painted({0, 0, t.page.width, height}), Qt::white);
    painter.setPen(QPen(QColor(190, 190, 190), 0, Qt::DashLine));
    painter.drawRect(painted({t.page.marginLeft, t.page.marginTop, t.page.width - t.page.marginLeft - t.page.marginRight,
                             height - t.page.marginTop - t.page.marginBottom}));
    paintCaptions(painter);

    // The objects as they print, moved or resized as far as the mouse has dragged them.
    const QPointF dragDelta = m_drag == Drag::Move ? m_document.snapMove(m_selection, m_current - m_pressed).offset : QPointF();
    // Moved boxes use the snapped offset from snapMove, so the preview matches where release puts
    // them. A resize follows the raw cursor and is snapped only in finishDrag.
    const auto boxOf = [&](const ObjectRef &ref) {
        QRectF box = pageBox(ref);
        const bool selected = std::find(m_selection.begin(), m_selection.end(), ref) != m_selection.end();
        if (selected && m_drag == Drag::Move)
            box.translate(dragDelta);
        if (selected && m_drag == Drag::Resize)
            box.setBottomRight(m_current);
        return box;
    };
    const PreparedReport drawn = sheet(boxOf);
    painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
    // Dotted outlines on text and picture objects keep empty or borderless ones visible on the
    // sheet.
    for (const Primitive &p : drawn.pages.front().items()) {
        if (p.kind == ObjectKind::Text || p.kind == ObjectKind::Picture)
            painter.drawRect(painted({p.x, p.y, p.width, p.height}));
    }
    PageRenderer::paint(painter, drawn, drawn.pages.front());

    // Selection frames, the resize handle, the rubber band and the guides on top.
    painter.setPen(QPen(QColor(30, 110, 230), 0));
    for (const ObjectRef &ref : m_selection)
        painter.drawRect(painted(boxOf(ref)));
    if (m_selection.size() == 1 && m_drag != Drag::Move) {
        // The handle sits at the object's stored corner, not the dragged one, and is hidden while
        // moving.
        const QPointF corner = pageBox(m_selection.front()).bottomRight() * dpm;
        const double h = HandleSize / m_zoom;
        painter.fillRect(QRectF(corner - QPointF(h / 2, h / 2), QSizeF(h, h)), QColor(30, 110, 230));
    }
    if (m_drag == Drag::Rubber) {
        painter.setPen(QPen(QColor(30, 110, 230), 0, Qt::DashLine));
        painter.drawRect(painted(QRectF(m_pressed, m_current).normalized()));
    }
    if (m_drag == Drag::Move)
        paintGuides(painter);
}

// Each caption strip sits above its band's top, and the current band's strip is darker. A line
// marks every band's lower edge, which is the spot bandEdgeAt grabs.
void DesignerCanvas::paintCaptions(QPainter &painter)
{
    const ReportTemplate &t = m_document.reportTemplate();
    QFont font = this->font();
    font.setPointSizeF(7);
    painter.setFont(font);
    for (const BandArea &area : layout()) {
        const bool current = m_currentBand == area.band;
        const QRectF box(0, area.top - BandCaptionHeight, t.page.width, BandCaptionHeight);
        painter.fillRect(painted(box), current ? QColor(180, 200, 235) : QColor(225, 232, 245));
        painter.setPen(QColor(60, 80, 120));
        painter.drawText(painted(box.adjusted(1, 0, 0, 0)), Qt::AlignVCenter | Qt::AlignLeft, caption(area.band));
        painter.setPen(QPen(QColor(120, 140, 180), 0));
        const QRectF edge = painted({0, area.top + area.height, t.page.width, 0});
        painter.drawLine(edge.topLeft(), edge.topRight());
    }
}

// Vertical guides are placed from the left margin and horizontal ones from the band of the first
// selected object. mousePressEvent makes that the only band in a move.
void DesignerCanvas::paintGuides(QPainter &painter)
{
    if (m_selection.empty())
        return;
    const double dpm = dotsPerMm();
    const ReportTemplate &t = m_document.reportTemplate();
    const double top = bandTop(m_selection.front().band);
    painter.setPen(QPen(QColor(230, 40, 160), 0, Qt::DashLine));
    for (const SnapGuide &guide : m_document.snapMove(m_selection, m_current - m_pressed).guides) {
        if (guide.orientation == Qt::Vertical) {
            const double x = (t.page.marginLeft + guide.position) * dpm;
            painter.drawLine(QPointF(x, 0), QPointF(x, height() / m_zoom));
        } else {
            const double y = (top + guide.position) * dpm;
            painter.drawLine(QPointF(0, y), QPointF(t.page.width * dpm, y));
        }
    }
}

// Checks run in a fixed order: placing mode, the resize handle, an object, a band edge, then empty
// space. So a handle overlapping another object wins, and an object overlapping a band edge beats
// the edge.
void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF mm = toPage(event->position());
    m_pressed = m_current = mm;
    const std::optional<BandArea> area = bandAt(mm.y());
    // A placing click outside every band keeps placing mode on.
    if (m_placing) {
        if (area) {
            const ObjectRef ref = m_document.placeObject(area->band, *m_placing, inBand(mm, *area));
            setPlacing(std::nullopt);
            select({ref});
        }
        return;
    }
    if (onResizeHandle(mm)) {
        m_drag = Drag::Resize;
        return;
    }
    // Shift or Ctrl toggles the hit object in the selection without starting a drag.
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (const std::optional<ObjectRef> hit = objectAt(mm)) {
        const bool selected = std::find(m_selection.begin(), m_selection.end(), *hit) != m_selection.end();
        if (adding) {
            std::vector<ObjectRef> next = m_selection;
            if (selected)
                next.erase(std::find(next.begin(), next.end(), *hit));
            else
                next.push_back(*hit);
            select(next);
            return;
        }
        if (!selected)
            select({*hit});
        // A move keeps to one band: objects of other bands leave the selection.
        std::vector<ObjectRef> sameBand;
        std::copy_if(m_selection.begin(), m_selection.end(), std::back_inserter(sameBand),
                     [&](const ObjectRef &r) { return r.band == hit->band; });
        // Moves the grabbed object to the front, so front() of the selection is the object under
        // the mouse.
        std::stable_partition(sameBand.begin(), sameBand.end(), [&](const ObjectRef &r) { return r == *hit; });
        m_selection = sameBand;
        m_drag = Drag::Move;
        return;
    }
    if (const std::optional<BandArea> edge = bandEdgeAt(mm.y())) {
        m_dragBand = *edge;
        m_drag = Drag::BandResize;
        return;
    }
    // Without modifiers, a click on empty space also makes the band under the cursor current, or
    // none. With modifiers, the rubber band adds to the existing selection.
    if (!adding) {
        m_currentBand = area ? std::optional<BandRef>(area->band) : std::nullopt;
        select({});
    }
    m_drag = Drag::Rubber;
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF mm = toPage(event->position());
    // Without a drag only the cursor changes, and in placing mode the cross cursor stays.
    if (m_drag == Drag::None) {
        if (!m_placing)
            setCursor(onResizeHandle(mm) ? Qt::SizeFDiagCursor
                      : bandEdgeAt(mm.y()) && !objectAt(mm) ? Qt::SizeVerCursor
                                                          : Qt::ArrowCursor);
        return;
    }
    m_current = mm;
    if (m_drag == Drag::BandResize) {
        // The height is written live, clamped at 0, so the layout follows the mouse. finishDrag
        // puts the old height back before making the undoable change.
        m_document.band(m_dragBand.band)->height = std::max(0.0, mm.y() - m_dragBand.top);
        emit viewChanged();
    }
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag != Drag::None)
        finishDrag(toPage(event->position()));
}

void DesignerCanvas::finishDrag(QPointF mm)
{
    // The drag state is cleared first, so the update at the end paints no drag preview.
    const Drag drag = std::exchange(m_drag, Drag::None);
    const double grid = m_document.grid;
    switch (drag) {
    case Drag::Move:
        // A click is no move: without this, it would snap the clicked object to the grid.
        if (((mm - m_pressed) * pixelsPerMm()).manhattanLength() >= QApplication::startDragDistance())
            m_document.moveObjects(m_selection, mm - m_pressed, true);
        break;
    case Drag::Resize: {
        const ObjectRef ref = m_selection.front();
        const double top = bandTop(ref.band), left = m_document.reportTemplate().page.marginLeft;
        QRectF box = m_document.object(ref)->geometry;
        // The new corner is made band-relative and snapped to the grid; the top-left corner stays
        // where it was.
        box.setBottomRight({Snapping::toGrid(mm.x() - left, grid), Snapping::toGrid(mm.y() - top, grid)});
        m_document.setGeometry(ref, box);
        break;
    }
    case Drag::BandResize:
        // The live height goes back first, so that the undo step holds the height before the drag.
        m_document.band(m_dragBand.band)->height = m_dragBand.height;
        m_document.resizeBand(m_dragBand.band, Snapping::toGrid(mm.y() - m_dragBand.top, grid));
        break;
    case Drag::Rubber: {
        const QRectF area = QRectF(m_pressed, mm).normalized();
        std::vector<ObjectRef> next = m_selection;
        for (const BandArea &band : layout()) {
            for (int i = 0; i < int(m_document.band(band.band)->objects.size()); ++i) {
                // The small widening gives zero-width or zero-height boxes an area, since
                // QRectF::intersects finds no overlap with an empty rectangle.
                if (area.intersects(pageBox({band.band, i}).adjusted(0, 0, 0.01, 0.01)))
                    next.push_back({band.band, i});
            }
        }
        // Objects already selected may be pushed again; select() drops those duplicates.
        if (next != m_selection)
            select(next);
        break;
    }
    case Drag::None: break;
    }
    update();
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    case Qt::Key_Delete: m_document.deleteObjects(m_selection); return;
    case Qt::Key_Escape:
        if (!m_placing)
            QWidget::keyPressEvent(event); // the window's Escape: close
        // In placing mode Escape only cancels placing.
        setPlacing(std::nullopt);
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    if (m_selection.empty())
        return;
    // Arrows move by the grid, but at least FineStep, or by FineStep alone with Shift. With Ctrl
    // and a single selection they resize instead, keeping width and height at 0 or more.
    step *= event->modifiers() & Qt::ShiftModifier ? FineStep : std::max(m_document.grid, FineStep);
    if (event->modifiers() & Qt::ControlModifier && m_selection.size() == 1) {
        QRectF box = m_document.object(m_selection.front())->geometry;
        box.setSize(QSizeF(std::max(0.0, box.width() + step.x()), std::max(0.0, box.height() + step.y())));
        m_document.setGeometry(m_selection.front(), box);
    } else {
        m_document.moveObjects(m_selection, step);
    }
}

// Any drag carrying a field is accepted on entry; dragMoveEvent then narrows that to positions
// over a band.
void DesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (FieldListPanel::fieldOf(event->mimeData()))
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (FieldListPanel::fieldOf(event->mimeData()) && bandAt(toPage(event->position()).y()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent *event)
{
    const auto field = FieldListPanel::fieldOf(event->mimeData());
    const QPointF mm = toPage(event->position());
    const std::optional<BandArea> area = bandAt(mm.y());
    if (!field || !area)
        return;
    event->acceptProposedAction();
    // The field lands at the band-relative drop point and becomes the selection. Focus moves here
    // so that keys act on it next.
    select({m_document.placeField(area->band, field->first, field->second, inBand(mm, *area))});
    setFocus();
}

} // namespace kb::report
