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
    font.size = std::round(font.size * scale * 100) / 100;
    return font;
}

} // namespace

double TextFit::textWidth(double boxWidth)
{
    return boxWidth - 2 * TextPadding - MeasuringSlack;
}

double TextFit::wrappedHeight(const TextFont &font, double boxWidth, const QString &text)
{
    return m_measure.wrappedHeight(font, textWidth(boxWidth), text);
}

void TextFit::apply(Primitive &item, PreparedReport &report)
{
    if (item.kind != ObjectKind::Text || item.text.isEmpty())
        return;
    const Style &style = report.styleOf(item);
    if (isFigure(item.raw) && !style.wordWrap)
        fitFigure(item, report);
    else if (style.wordWrap)
        wrapLines(item, style);
    else if (!m_measure.fits(style.font, textWidth(item.width), item.text))
        elideLines(item, style);
}

void TextFit::fitFigure(Primitive &item, PreparedReport &report)
{
    const double available = textWidth(item.width);
    if (m_measure.fits(report.styleOf(item).font, available, item.text))
        return;
    const Style style = report.styleOf(item);
    Style smaller = style;
    for (double scale = 1 - ScaleStep; scale >= MinimumScale - 1e-9; scale -= ScaleStep) {
        smaller.font = scaled(style.font, scale);
        if (m_measure.fits(smaller.font, available, item.text))
            break;
    }
    item.style = report.styleIndex(smaller);
    const double grow = m_measure.width(smaller.font, item.text) - available;
    if (grow <= 0)
        return;
    item.width += float(grow);
    if (style.hAlign == HAlign::Right)
        item.x -= float(grow);
    else if (style.hAlign == HAlign::Center)
        item.x -= float(grow / 2);
}

void TextFit::wrapLines(Primitive &item, const Style &style)
{
    const double available = textWidth(item.width);
    if (m_measure.fits(style.font, available, item.text))
        return;
    QStringList lines = m_measure.wrap(style.font, available, item.text);
    const qsizetype room = std::max<qsizetype>(1, qsizetype((item.height + 0.01) / m_measure.lineHeight(style.font)));
    if (lines.size() > room) {
        const QString rest = lines.mid(room - 1).join(QLatin1Char(' '));
        lines.resize(room - 1);
        lines << m_measure.elide(style.font, available, rest);
    }
    item.text = lines.join(QLatin1Char('\n'));
}

void TextFit::elideLines(Primitive &item, const Style &style)
{
    QStringList lines = item.text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = m_measure.elide(style.font, textWidth(item.width), line);
    item.text = lines.join(QLatin1Char('\n'));
}

} // namespace kb::report
