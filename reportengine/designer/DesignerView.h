#pragma once

#include <QScrollArea>

namespace kb::report {

class DesignerCanvas;
class Ruler;

// The canvas in a scroll area with a millimetre ruler along its top and its left side.
class DesignerView : public QScrollArea
{
    Q_OBJECT
public:
    explicit DesignerView(DesignerCanvas *canvas, QWidget *parent = nullptr);

    Ruler &topRuler() { return *m_top; }
    Ruler &leftRuler() { return *m_left; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRulers();

    Ruler *m_top;
    Ruler *m_left;
};

} // namespace kb::report
