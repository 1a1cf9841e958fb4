#pragma once

#include "PreparedReport.h"
#include "TextMeasure.h"

#include <vector>

namespace kb::report {

// Makes the text of a prepared item fit its box, measured as every output sets it, so that no
// output ever cuts a figure or a letter: a number or a date that is too wide is drawn smaller,
// down to MinimumScale of its font, and beyond that its box grows away from its alignment; a
// wrapped text is broken into the lines its box holds; any other text that is too wide ends in
// "…". The metrics of a style's font are looked up once per style.
class TextFit
{
public:
    static constexpr double MinimumScale = 0.6;

    // The item's text, style and box as they print; the item's raw value stays as it is.
    void apply(Primitive &item, PreparedReport &report);
    // The height a wrapped text of the style needs in a box of that width.
    double wrappedHeight(int style, const PreparedReport &report, double boxWidth, const QString &text);

private:
    TextMeasure::Font &fontOf(int style, const PreparedReport &report);
    void fitFigure(Primitive &item, PreparedReport &report);
    void wrapLines(Primitive &item, TextMeasure::Font &font);
    void elideLines(Primitive &item, TextMeasure::Font &font);
    static double textWidth(double boxWidth);

    TextMeasure m_measure;
    std::vector<TextMeasure::Font *> m_fontOfStyle; // by style index; nullptr until met
};

} // namespace kb::report
