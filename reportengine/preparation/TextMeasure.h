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
    // The metrics of one font; a caller that measures many texts in the same font looks it up once.
    class Font
    {
    private:
        friend class TextMeasure;
        TextFont font;
        QFont device; // the font on the measuring device; copies share its engines
        std::unique_ptr<QFontMetricsF> metrics;
        std::array<float, 256> latin; // advances in dots, negative until measured
        QHash<char16_t, float> others;
    };

    // The lines of a text at a width: its own line breaks kept, each paragraph that is too wide
    // broken at blanks where it can, inside a word that is longer than a line.
    struct Wrapped
    {
        QStringList lines;
        bool fits = true; // every paragraph fits as it is: lines are the paragraphs
    };

    TextMeasure();
    Font &font(const TextFont &font);

    // The widest of the text's lines.
    double width(Font &font, const QString &text);
    // Whether every line of the text is at most width wide.
    bool fits(Font &font, double width, const QString &text);
    // The last answers are kept: a band's height and the placing of its stretching texts ask the
    // same, text by text.
    const Wrapped &wrap(Font &font, double width, const QString &text);
    // The line, ending in "…" where the rest does not fit the width.
    QString elide(Font &font, double width, const QString &line);
    double lineHeight(Font &font);
    // The height of the text wrapped at the width.
    double wrappedHeight(Font &font, double width, const QString &text);

    double width(const TextFont &f, const QString &text) { return width(font(f), text); }
    bool fits(const TextFont &f, double width, const QString &text) { return fits(font(f), width, text); }
    QString elide(const TextFont &f, double width, const QString &line) { return elide(font(f), width, line); }
    double lineHeight(const TextFont &f) { return lineHeight(font(f)); }

private:
    // At least the width of a line that holds no line break, in dots: the sum of its characters'
    // advances with a margin for kerning.
    static double atMost(Font &m, QStringView line);
    // Shapes the line only when the sum of its advances leaves a doubt.
    static bool lineFits(Font &m, double widthDots, QStringView line);

    struct WrapAnswer
    {
        const Font *font = nullptr;
        double width = -1;
        QString text;
        Wrapped wrapped;
    };
    // More than the stretching texts of one band usually are.
    static constexpr size_t KeptWraps = 16;

    // The wrapping itself, as wrap answers it when it has not kept the answer.
    Wrapped layOut(Font &font, double width, const QString &text);

    QImage m_device;
    std::vector<std::unique_ptr<Font>> m_fonts;
    Font *m_last = nullptr;
    std::array<WrapAnswer, KeptWraps> m_wraps;
    size_t m_nextWrap = 0; // the oldest answer, replaced next
};

} // namespace kb::report
