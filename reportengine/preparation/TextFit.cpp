/*
 * Fits each prepared text item to its box before it is output. apply picks one of three treatments
 * by the item's raw value and its style, and each one measures through the single TextMeasure at
 * the width left after padding and slack. A figure that overflows gets a smaller registered style
 * and, past the smallest scale, a wider box moved against its alignment. A wrapped text is cut to
 * the lines its height holds, and any other overflowing text is elided line by line. Fonts are
 * cached by style index, so an index keeps the font first looked up for it.
 */
#include "TextFit.h"

#include "PageFonts.h"

#include <cmath>

namespace kb::report {

namespace {

// Font sizes are scaled in steps, so that a long report of large numbers holds few styles.
constexpr double ScaleStep = 0.05;

bool isFigure(const Value &value)
{
    return value.isNumber() || value.type() == Value::Type::Date || value.type() == Value::Type::DateTime;
}

TextFont scaled(TextFont font, double scale)
{
    // Rounding to hundredths makes nearby scales give equal fonts, and so equal styles (a 9 pt
    // font at 0.95 becomes 8.55).
    font.size = std::round(font.size * scale * 100) / 100;
    return font;
}

} // namespace

double TextFit::textWidth(double boxWidth)
{
    return boxWidth - 2 * TextPadding - MeasuringSlack;
}

TextMeasure::Font &TextFit::fontOf(int style, const PreparedReport &report)
{
    // The cache grows on demand, and new entries stay nullptr until their style is first measured.
    if (size_t(style) >= m_fontOfStyle.size())
        m_fontOfStyle.resize(size_t(style) + 1, nullptr);
    TextMeasure::Font *&font = m_fontOfStyle[size_t(style)];
    if (!font)
        font = &m_measure.font(report.styles.at(size_t(style)).font);
    return *font;
}

double TextFit::wrappedHeight(int style, const PreparedReport &report, double boxWidth, const QString &text)
{
    return m_measure.wrappedHeight(fontOf(style, report), textWidth(boxWidth), text);
}

void TextFit::apply(Primitive &item, PreparedReport &report)
{
    if (item.kind != ObjectKind::Text || item.text.isEmpty())
        return;
    const Style &style = report.styleOf(item);
    TextMeasure::Font &font = fontOf(item.style, report);
    // A figure in a wrapping style is wrapped like any other text, and fitFigure leaves a figure
    // alone when it already fits.
    if (isFigure(item.raw) && !style.wordWrap)
        fitFigure(item, report);
    else if (style.wordWrap)
        wrapLines(item, font);
    else if (!m_measure.fits(font, textWidth(item.width), item.text))
        elideLines(item, font);
}

void TextFit::fitFigure(Primitive &item, PreparedReport &report)
{
    const double available = textWidth(item.width);
    if (m_measure.fits(fontOf(item.style, report), available, item.text))
        return;
    const Style style = report.styleOf(item);
    Style smaller = style;
    // The scale goes 0.95, 0.90 and on down to 0.60. The epsilon keeps 0.60 in the loop when
    // repeated subtraction lands just below it. If no scale fits, smaller keeps the 0.60 font.
    for (double scale = 1 - ScaleStep; scale >= MinimumScale - 1e-9; scale -= ScaleStep) {
        smaller.font = scaled(style.font, scale);
        if (m_measure.fits(smaller.font, available, item.text))
            break;
    }
    item.style = report.styleIndex(smaller);
    // For example, with 20 mm available and 23 mm of text at the last scale, the box widens by 3
    // mm. A right-aligned item moves 3 mm left, a centred one moves 1.5 mm, and a left-aligned one
    // grows rightward.
    const double grow = m_measure.width(smaller.font, item.text) - available;
    if (grow <= 0)
        return;
    item.width += float(grow);
    if (style.hAlign == HAlign::Right)
        item.x -= float(grow);
    else if (style.hAlign == HAlign::Center)
        item.x -= float(grow / 2);
}

void TextFit::wrapLines(Primitive &item, TextMeasure::Font &font)
{
    const double available = textWidth(item.width);
    const TextMeasure::Wrapped &wrapped = m_measure.wrap(font, available, item.text);
    if (wrapped.fits)
        return;
    QStringList lines = wrapped.lines;
    // The 0.01 stops a height of exactly n lines from flooring to n-1. For example, a height of 12
    // with lines of 4 holds 3 lines. Ten wrapped lines then keep the first 2, and the rest is
    // joined and elided into the third.
    const qsizetype room = std::max<qsizetype>(1, qsizetype((item.height + 0.01) / m_measure.lineHeight(font)));
    if (lines.size() > room) {
        const QString rest = lines.mid(room - 1).join(QLatin1Char(' '));
        lines.resize(room - 1);
        lines << m_measure.elide(font, available, rest);
    }
    item.text = lines.join(QLatin1Char('\n'));
}

void TextFit::elideLines(Primitive &item, TextMeasure::Font &font)
{
    // Each line the text already holds is elided on its own.
    QStringList lines = item.text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = m_measure.elide(font, textWidth(item.width), line);
    item.text = lines.join(QLatin1Char('\n'));
}

} // namespace kb::report
