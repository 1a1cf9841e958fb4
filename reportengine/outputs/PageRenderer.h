#pragma once

#include "PreparedReport.h"

#include <QSet>

class QPainter;

namespace kb::report {

// Draws prepared pages with a painter on any device: screen, image, PDF, printer. Fonts are set
// in points, so the device's resolution decides the scale.
class PageRenderer
{
public:
    // Prepared pages hold texts fitted to their boxes, which are never clipped: a device that sets
    // a text a hair wider than the measuring one must not cut its last letter. Pages made from a
    // template as it is (the designer's) hold raw texts, which stay inside their boxes.
    enum class Texts { Fitted, Raw };

    // highlighted: indexes of the page's items drawn marked (the preview's find).
    static void paint(QPainter &painter, const PreparedReport &report, const PreparedPage &page,
                      const QSet<int> &highlighted = {}, int current = -1, Texts texts = Texts::Raw);
};

} // namespace kb::report
