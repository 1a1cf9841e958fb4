/*
 * Puts the canvas in a scroll area and keeps a horizontal and a vertical ruler in the margins
 * outside the viewport. The rulers are placed on construction and on each resize, and repainted
 * when either scroll bar moves.
 */
#include "DesignerView.h"

#include "DesignerCanvas.h"
#include "Ruler.h"

#include <QScrollBar>

namespace kb::report {

DesignerView::DesignerView(DesignerCanvas *canvas, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("DesignerView"));
    setWidget(canvas);
    setAlignment(Qt::AlignHCenter);
    canvas->resize(canvas->sizeHint());
    m_top = new Ruler(Qt::Horizontal, *canvas, this);
    m_left = new Ruler(Qt::Vertical, *canvas, this);
    // Reserves a strip of ruler thickness above and left of the viewport; placeRulers fills it.
    setViewportMargins(Ruler::Thickness, Ruler::Thickness, 0, 0);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, m_top, qOverload<>(&QWidget::update));
        connect(bar, &QScrollBar::valueChanged, m_left, qOverload<>(&QWidget::update));
    }
    placeRulers();
}

void DesignerView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeRulers();
}

void DesignerView::placeRulers()
{
    const QRect view = viewport()->geometry();
    // The rulers span only the viewport's width and height, so they stay clear of the scroll bars.
    m_top->setGeometry(view.left(), view.top() - Ruler::Thickness, view.width(), Ruler::Thickness);
    m_left->setGeometry(view.left() - Ruler::Thickness, view.top(), Ruler::Thickness, view.height());
}

} // namespace kb::report
