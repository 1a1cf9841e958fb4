#include "TextMeasure.h"

#include "PageFonts.h"

#include <QTextLayout>

namespace kb::report {

namespace {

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

QFontMetricsF &TextMeasure::metrics(const TextFont &font)
{
    const QString key = QStringLiteral("%1|%2|%3%4%5").arg(font.family).arg(font.size).arg(font.bold).arg(font.italic).arg(font.underline);
    auto &slot = m_metrics[key];
    if (!slot)
        slot = std::make_unique<QFontMetricsF>(toQFont(font), &m_device);
    return *slot;
}

double TextMeasure::lineHeight(const TextFont &font)
{
    return metrics(font).lineSpacing() / MeasuringDotsPerMm;
}

double TextMeasure::width(const TextFont &font, const QString &text)
{
    QFontMetricsF &fm = metrics(font);
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / MeasuringDotsPerMm;
}

QStringList TextMeasure::wrap(const TextFont &font, double width, const QString &text)
{
    QFontMetricsF &fm = metrics(font);
    const double widthDots = width * MeasuringDotsPerMm;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(paragraph) <= widthDots) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, toQFont(font), &m_device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

QString TextMeasure::elide(const TextFont &font, double width, const QString &line)
{
    return metrics(font).elidedText(line, Qt::ElideRight, width * MeasuringDotsPerMm);
}

double TextMeasure::wrappedHeight(const TextFont &font, double width, const QString &text)
{
    return double(wrap(font, width, text).size()) * lineHeight(font);
}

} // namespace kb::report
