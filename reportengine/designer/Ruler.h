#pragma once

#include <QWidget>

namespace kb::report {

class DesignerCanvas;

// A millimetre scale beside the canvas that follows its zoom and scroll. The top one counts from
// the left margin, where object positions start; the left one counts each band from its own top,
// as the band's objects are placed. Both shade the extent of the first selected object.
class Ruler : public QWidget
{
    Q_OBJECT
public:
    Ruler(Qt::Orientation orientation, DesignerCanvas &canvas, QWidget *parent = nullptr);

    static constexpr int Thickness = 22; // px

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where a point of the canvas (widget coordinates) lies on this ruler.
    QPointF fromCanvas(QPointF point) const;
    // Ticks and labels for millimetres from..to, along the ruler at the pixel offset origin.
    void paintScale(QPainter &painter, double origin, double from, double to);

    Qt::Orientation m_orientation;
    DesignerCanvas &m_canvas;
};

} // namespace kb::report
