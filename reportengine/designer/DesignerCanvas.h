#pragma once

#include "DesignerDocument.h"
#include "PreparedReport.h"

#include <QWidget>

#include <optional>

namespace kb::report {

// The page of the template drawn to scale: bands stacked under their names, objects drawn as they
// print. Selects by click (Shift/Ctrl add) and rubber band, moves and resizes with the mouse and
// the arrow keys (Shift: fine steps, Ctrl: size), resizes bands at their lower edge, places the
// palette's object where the user clicks and a field dropped from the field list where it is
// dropped. The band last clicked is the current band (what the band commands work on).
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(DesignerDocument &document, QWidget *parent = nullptr);

    DesignerDocument &document() { return m_document; }
    // In the order selected: the first is the anchor of align and same size.
    const std::vector<ObjectRef> &selection() const { return m_selection; }
    void select(std::vector<ObjectRef> objects);
    const std::optional<BandRef> &currentBand() const { return m_currentBand; }
    void setCurrentBand(std::optional<BandRef> band);
    // The next click on a band adds this object there.
    void setPlacing(std::optional<ReportObject> prototype);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Device pixels per millimetre before the zoom (the painter scales by it) and after it.
    double dotsPerMm() const;
    double pixelsPerMm() const;
    // A box given in millimetres from the page's top left, in the painter's unzoomed pixels.
    QRectF painted(const QRectF &mm) const;

    // The band area of each band in millimetres from the page's top, as drawn.
    struct BandArea
    {
        BandRef band;
        double top;
        double height;
    };
    std::vector<BandArea> layout() const;
    // The widget position of a point given in millimetres from the page's top left.
    QPointF toWidget(QPointF mm) const;
    QPointF toPage(QPointF widget) const;
    // An object's box in millimetres from the page's top left.
    QRectF pageBox(const ObjectRef &ref) const;
    // The objects as the canvas draws them, as one page of primitives tagged with their bands:
    // what the engine's renderer paints.
    PreparedReport sheet() const;

    QSize sizeHint() const override;

    static constexpr double BandCaptionHeight = 4.0; // mm above each band for its name
    static constexpr double FineStep = 0.1;           // mm, Shift + arrow

signals:
    // The selection or the current band changed.
    void selectionChanged();
    // Zoom, page or band layout changed: what the rulers follow.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandResize, Rubber };

    std::optional<BandArea> bandAt(double y) const;
    std::optional<BandArea> bandEdgeAt(double y) const;
    std::optional<ObjectRef> objectAt(QPointF mm) const;
    double bandTop(const BandRef &ref) const;
    // mm from the band's top left.
    QPointF inBand(QPointF mm, const BandArea &area) const;
    double pageHeight() const;
    bool onResizeHandle(QPointF mm) const;
    PreparedReport sheet(const std::function<QRectF(const ObjectRef &)> &boxOf) const;
    QString caption(const BandRef &band) const;
    void paintCaptions(QPainter &painter);
    void paintGuides(QPainter &painter);
    void finishDrag(QPointF mm);
    void onDocumentChanged();

    DesignerDocument &m_document;
    std::vector<ObjectRef> m_selection;
    std::optional<BandRef> m_currentBand;
    std::optional<ReportObject> m_placing;
    double m_zoom = 1.0;

    Drag m_drag = Drag::None;
    QPointF m_pressed;   // mm
    QPointF m_current;   // mm
    BandArea m_dragBand{};
};

} // namespace kb::report
