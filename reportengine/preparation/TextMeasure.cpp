/*
 * Measures text in millimetres on a 1×1 image set to MeasuringDotsPerMm, converting widths to dots
 * on the way in and back to millimetres on the way out. font finds or creates the metrics of a
 * TextFont, with a shortcut to the last one asked for, and each Font fills its character advances
 * only as they are met. Whether a line fits is first answered by a cheap upper bound from summed
 * advances, and the line is shaped only when that bound is too wide. Wrapping goes through
 * QTextLayout, and its last KeptWraps answers are kept in a ring.
 */
#include "TextMeasure.h"

#include "PageFonts.h"

#include <QTextLayout>

namespace kb::report {

namespace {

// Kerning may set a pair a little closer or, rarely, wider than its two advances.
constexpr double KerningMargin = 1.02;

QString withoutTrailingBlanks(QString line)
{
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

} // namespace

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    // The image's resolution drives the font metrics, so results do not depend on any screen. Dots
    // per metre is dots per millimetre times 1000.
    m_device.setDotsPerMeterX(int(MeasuringDotsPerMm * 1000));
    m_device.setDotsPerMeterY(int(MeasuringDotsPerMm * 1000));
}

TextMeasure::Font &TextMeasure::font(const TextFont &font)
{
    if (m_last && m_last->font == font)
        return *m_last;
    for (const auto &known : m_fonts) {
        if (known->font == font)
            return *(m_last = known.get());
    }
    auto added = std::make_unique<Font>();
    added->font = font;
    added->device = QFont(toQFont(font), &m_device);
    added->metrics = std::make_unique<QFontMetricsF>(added->device, &m_device);
    // -1 marks an advance not yet measured, so a real zero advance of a Latin character is kept.
    added->latin.fill(-1);
    m_fonts.push_back(std::move(added));
    return *(m_last = m_fonts.back().get());
}

double TextMeasure::atMost(Font &m, QStringView line)
{
    double sum = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        float &advance = u < 256 ? m.latin[u] : m.others[u];
        // QHash::operator[] inserts 0 for an unknown character, so in others a 0 means unmeasured,
        // and a character with a true zero advance is measured again each time.
        if (advance < 0 || (u >= 256 && advance == 0))
            advance = float(m.metrics->horizontalAdvance(c));
        sum += advance;
    }
    // The 2% margin keeps the sum an upper bound even where kerning sets a pair wider.
    return sum * KerningMargin;
}

bool TextMeasure::lineFits(Font &m, double widthDots, QStringView line)
{
    // Shaping happens only when the bound fails. For example, at a width of 100 dots, a sum of 95
    // gives 96.9 and fits at once, while a sum of 99 gives 100.98 and is shaped exactly.
    return atMost(m, line) <= widthDots || m.metrics->horizontalAdvance(line.toString()) <= widthDots;
}

double TextMeasure::lineHeight(Font &font)
{
    return font.metrics->lineSpacing() / MeasuringDotsPerMm;
}

double TextMeasure::width(Font &font, const QString &text)
{
    double widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, font.metrics->horizontalAdvance(line.toString()));
    return widest / MeasuringDotsPerMm;
}

bool TextMeasure::fits(Font &font, double width, const QString &text)
{
    const double widthDots = width * MeasuringDotsPerMm;
    // A single line skips the split.
    if (!text.contains(QLatin1Char('\n')))
        return lineFits(font, widthDots, text);
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!lineFits(font, widthDots, line))
            return false;
    }
    return true;
}

const TextMeasure::Wrapped &TextMeasure::wrap(Font &font, double width, const QString &text)
{
    for (const WrapAnswer &answer : m_wraps) {
        // Fonts are compared by pointer, which is enough because each Font lives as long as this
        // TextMeasure.
        if (answer.font == &font && answer.width == width && answer.text == text)
            return answer.wrapped;
    }
    // The oldest answer is overwritten, so a returned reference holds only until KeptWraps more
    // unkept texts are wrapped.
    WrapAnswer &answer = m_wraps[m_nextWrap];
    m_nextWrap = (m_nextWrap + 1) % KeptWraps;
    answer = {&font, width, text, layOut(font, width, text)};
    return answer.wrapped;
}

TextMeasure::Wrapped TextMeasure::layOut(Font &font, double width, const QString &text)
{
    Wrapped wrapped;
    const double widthDots = width * MeasuringDotsPerMm;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        // A paragraph that fits, including an empty one, is kept whole. fits turns false only when
        // some paragraph had to be broken.
        if (lineFits(font, widthDots, paragraph)) {
            wrapped.lines << paragraph.toString();
            continue;
        }
        wrapped.fits = false;
        const QString whole = paragraph.toString();
        QTextLayout layout(whole, font.device, &m_device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            // Blanks left at a break are trimmed from the end of the line.
            wrapped.lines << withoutTrailingBlanks(whole.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return wrapped;
}

QString TextMeasure::elide(Font &font, double width, const QString &line)
{
    return font.metrics->elidedText(line, Qt::ElideRight, width * MeasuringDotsPerMm);
}

double TextMeasure::wrappedHeight(Font &font, double width, const QString &text)
{
    // The line count comes from the kept wrap answers, so asking again costs no layout.
    return double(wrap(font, width, text).lines.size()) * lineHeight(font);
}

} // namespace kb::report
