#pragma once

#include "ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace kb::report {

// Measures text in millimetres at a fixed resolution, so that a page breaks, and a line wraps, in
// the same place whatever device it goes to. Keeps one set of metrics per font, and the advance of
// every character it met, so that the common question, whether a short text fits, costs a sum.
class TextMeasure
{
public:
    TextMeasure();
    // The widest of the text's lines.
    double width(const TextFont &font, const QString &text);
    // Whether every line of the text is at most width wide.
    bool fits(const TextFont &font, double width, const QString &text);
    // The lines the text breaks into at the width: at blanks where it can, inside a word that is
    // longer than a line; the line breaks of the text itself are kept.
    QStringList wrap(const TextFont &font, double width, const QString &text);
    // The line, ending in "…" where the rest does not fit the width.
    QString elide(const TextFont &font, double width, const QString &line);
    double lineHeight(const TextFont &font);
    // The height of the text wrapped at the width.
    double wrappedHeight(const TextFont &font, double width, const QString &text);

private:
    struct Measured
    {
        TextFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        std::array<float, 256> latin; // advances in dots, negative until measured
        QHash<char16_t, float> others;
    };

    Measured &measured(const TextFont &font);
    // At least the width of a line that holds no line break, in dots: the sum of its characters'
    // advances with a margin for kerning.
    double atMost(Measured &m, QStringView line);
    bool lineFits(Measured &m, double widthDots, QStringView line);

    QImage m_device;
    std::vector<std::unique_ptr<Measured>> m_fonts;
    Measured *m_last = nullptr;
};

} // namespace kb::report
