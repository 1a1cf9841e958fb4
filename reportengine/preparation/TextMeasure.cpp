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
    m_device.setDotsPerMeterX(int(MeasuringDotsPerMm * 1000));
    m_device.setDotsPerMeterY(int(MeasuringDotsPerMm * 1000));
}

TextMeasure::Measured &TextMeasure::measured(const TextFont &font)
{
    if (m_last && m_last->font == font)
        return *m_last;
    for (const auto &known : m_fonts) {
        if (known->font == font)
            return *(m_last = known.get());
    }
    auto added = std::make_unique<Measured>();
    added->font = font;
    added->metrics = std::make_unique<QFontMetricsF>(toQFont(font), &m_device);
    added->latin.fill(-1);
    m_fonts.push_back(std::move(added));
    return *(m_last = m_fonts.back().get());
}

double TextMeasure::atMost(Measured &m, QStringView line)
{
    double sum = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        float &advance = u < 256 ? m.latin[u] : m.others[u];
        if (advance < 0 || (u >= 256 && advance == 0))
            advance = float(m.metrics->horizontalAdvance(c));
        sum += advance;
    }
    return sum * KerningMargin;
}

bool TextMeasure::lineFits(Measured &m, double widthDots, QStringView line)
{
    return atMost(m, line) <= widthDots || m.metrics->horizontalAdvance(line.toString()) <= widthDots;
}

double TextMeasure::lineHeight(const TextFont &font)
{
    return measured(font).metrics->lineSpacing() / MeasuringDotsPerMm;
}

double TextMeasure::width(const TextFont &font, const QString &text)
{
    const QFontMetricsF &fm = *measured(font).metrics;
    double widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest / MeasuringDotsPerMm;
}

bool TextMeasure::fits(const TextFont &font, double width, const QString &text)
{
    Measured &m = measured(font);
    const double widthDots = width * MeasuringDotsPerMm;
    if (!text.contains(QLatin1Char('\n')))
        return lineFits(m, widthDots, text);
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!lineFits(m, widthDots, line))
            return false;
    }
    return true;
}

QStringList TextMeasure::wrap(const TextFont &font, double width, const QString &text)
{
    Measured &m = measured(font);
    const double widthDots = width * MeasuringDotsPerMm;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QStringView paragraph : QStringView(text).split(QLatin1Char('\n'))) {
        if (lineFits(m, widthDots, paragraph)) {
            lines << paragraph.toString();
            continue;
        }
        const QString whole = paragraph.toString();
        QTextLayout layout(whole, toQFont(font), &m_device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            lines << withoutTrailingBlanks(whole.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

QString TextMeasure::elide(const TextFont &font, double width, const QString &line)
{
    return measured(font).metrics->elidedText(line, Qt::ElideRight, width * MeasuringDotsPerMm);
}

double TextMeasure::wrappedHeight(const TextFont &font, double width, const QString &text)
{
    const qsizetype lines = fits(font, width, text) ? text.count(QLatin1Char('\n')) + 1 : wrap(font, width, text).size();
    return double(lines) * lineHeight(font);
}

} // namespace kb::report
