#pragma once

#include <QFont>

class QPainter;
class QRectF;
class QString;

namespace kb {

// The fonts and spacing of every chart part, sized for the painter's device so that a printed
// chart reads like the one on screen.
class ChartFonts
{
public:
    static QFont title(const QPainter &painter);
    static QFont legend(const QPainter &painter);
    static QFont marks(const QPainter &painter);
    // A small gap between chart parts, in device units.
    static double spacing(const QPainter &painter);
    // One line of text in the painter's font, elided to the box's width and never clipped: the
    // box is measured with the font the system really resolved, so the text stays where the
    // layout put it whatever family stands in for the one asked for.
    static void drawLine(QPainter &painter, const QRectF &box, int alignment, const QString &text);
};

} // namespace kb
