/*
 * Paints millimetre scales beside the designer canvas and repaints whenever the canvas's view or
 * selection changes. Positions come from the canvas in its own widget coordinates, and fromCanvas
 * shifts them by the two widgets' offsets within the window. The horizontal ruler draws one paper
 * strip the page's width, with zero at the left margin. The vertical ruler draws one strip per
 * band area of the canvas layout, each counting from that band's top. paintScale draws only the
 * part that falls inside the ruler.
 */
#include "Ruler.h"

#include "DesignerCanvas.h"

#include <QPainter>

#include <cmath>

namespace kb::report {

namespace {

// The smallest label distance that leaves room for the numbers.
double labelStep(double pixelsPerMm)
{
    // Takes the first step whose on-screen length reaches 36 px. Example: at 3 px/mm, 5 mm gives
    // 15 px and 10 mm gives 30 px, so the step is 20 mm (60 px).
    for (double step : {5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (step * pixelsPerMm >= 36)
            return step;
    }
    return 200.0;
}

} // namespace

Ruler::Ruler(Qt::Orientation orientation, DesignerCanvas &canvas, QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("TopRuler") : QStringLiteral("LeftRuler"));
    connect(&canvas, &DesignerCanvas::viewChanged, this, qOverload<>(&QWidget::update));
    connect(&canvas, &DesignerCanvas::selectionChanged, this, qOverload<>(&QWidget::update));
}

QPointF Ruler::fromCanvas(QPointF point) const
{
    // Adds the offset between the canvas and this ruler within their common window.
    return point + QPointF(m_canvas.mapTo(window(), QPoint()) - mapTo(window(), QPoint()));
}

void Ruler::paintScale(QPainter &painter, double origin, double from, double to)
{
    const double pxPerMm = m_canvas.pixelsPerMm();
    const double labels = labelStep(pxPerMm);
    // Minor ticks are every millimetre only when a millimetre is at least 4 px wide; otherwise
    // every 5 mm.
    const double minor = pxPerMm >= 4 ? 1.0 : 5.0;
    const bool horizontal = m_orientation == Qt::Horizontal;
    // Only what is in view: a ruler is a few hundred pixels long whatever the page.
    const double length = horizontal ? width() : height();
    // Clips the range to millimetres whose pixel position, origin + mm * pxPerMm, lies between 0
    // and the ruler's length.
    const double first = std::max(from, -origin / pxPerMm);
    const double last = std::min(to, (length - origin) / pxPerMm);
    // Starts at the first multiple of minor not below first. The 1e-9 lets a tick that falls
    // exactly on the end survive rounding.
    for (double mm = std::ceil(first / minor) * minor; mm <= last + 1e-9; mm += minor) {
        // abs makes negative positions, left of the margin, get labels and half ticks like
        // positive ones. The epsilon absorbs floating-point drift from repeated addition.
        const bool label = std::fmod(std::abs(mm) + 1e-9, labels) < 1e-6;
        const bool half = std::fmod(std::abs(mm) + 1e-9, 5.0) < 1e-6;
        const double at = origin + mm * pxPerMm;
        // With Thickness 22, label ticks are 11 px long, 5 mm ticks 6.6 px and the rest 3.3 px.
        // All hang from the edge next to the canvas.
        const double tick = label ? Thickness * 0.5 : half ? Thickness * 0.3 : Thickness * 0.15;
        if (horizontal)
            painter.drawLine(QPointF(at, Thickness), QPointF(at, Thickness - tick));
        else
            painter.drawLine(QPointF(Thickness, at), QPointF(Thickness - tick, at));
        if (label) {
            const QString number = QString::number(int(std::lround(mm)));
            if (horizontal)
                painter.drawText(QRectF(at + 2, 0, 40, Thickness * 0.55), Qt::AlignLeft | Qt::AlignVCenter, number);
            else
                painter.drawText(QRectF(1, at + 1, Thickness - 2, 12), Qt::AlignLeft | Qt::AlignTop, number);
        }
    }
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QFont font = this->font();
    font.setPointSizeF(6.5);
    painter.setFont(font);
    const PageSetup &page = m_canvas.document().reportTemplate().page;
    const double pxPerMm = m_canvas.pixelsPerMm();
    const std::vector<ObjectRef> &selection = m_canvas.selection();
    const QRectF selected = selection.empty() ? QRectF() : m_canvas.pageBox(selection.front());
    const QColor paper(Qt::white), mark(200, 220, 250), ink(70, 70, 70);
    if (m_orientation == Qt::Horizontal) {
        const double origin = fromCanvas(m_canvas.toWidget({page.marginLeft, 0})).x();
        // The paper begins marginLeft millimetres before the zero point. Example: a 20 mm margin
        // at 2 px/mm starts the strip 40 px left of origin.
        painter.fillRect(QRectF(origin - page.marginLeft * pxPerMm, 0, page.width * pxPerMm, Thickness), paper);
        if (!selection.empty())
            painter.fillRect(QRectF(fromCanvas(m_canvas.toWidget(selected.topLeft())).x(), 0, selected.width() * pxPerMm, Thickness), mark);
        painter.setPen(ink);
        paintScale(painter, origin, -page.marginLeft, page.width - page.marginLeft);
    } else {
        for (const DesignerCanvas::BandArea &area : m_canvas.layout()) {
            const double origin = fromCanvas(m_canvas.toWidget({0, area.top})).y();
            painter.fillRect(QRectF(0, origin, Thickness, area.height * pxPerMm), paper);
            // Only the band that holds the first selected object gets the selection shading.
            if (!selection.empty() && selection.front().band == area.band)
                painter.fillRect(QRectF(0, fromCanvas(m_canvas.toWidget(selected.topLeft())).y(), Thickness, selected.height() * pxPerMm), mark);
            painter.setPen(ink);
            paintScale(painter, origin, 0, area.height);
        }
    }
    // The half-pixel offset puts the one-pixel border line on a single pixel row or column.
    painter.setPen(palette().color(QPalette::Mid));
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(QPointF(0, Thickness - 0.5), QPointF(width(), Thickness - 0.5));
    else
        painter.drawLine(QPointF(Thickness - 0.5, 0), QPointF(Thickness - 0.5, height()));
}

} // namespace kb::report
