#pragma once

#include "ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

#include <map>
#include <memory>

namespace kb::report {

// Measures text in millimetres at a fixed resolution, so that a page breaks, and a line wraps, in
// the same place whatever device it goes to. Keeps one set of metrics per font.
class TextMeasure
{
public:
    TextMeasure();
    // The widest of the text's lines.
    double width(const TextFont &font, const QString &text);
    // The lines the text breaks into at the width: at blanks where it can, inside a word that is
    // longer than a line; the line breaks of the text itself are kept.
    QStringList wrap(const TextFont &font, double width, const QString &text);
    // The line, ending in "…" where the rest does not fit the width.
    QString elide(const TextFont &font, double width, const QString &line);
    double lineHeight(const TextFont &font);
    // The height of the text wrapped at the width.
    double wrappedHeight(const TextFont &font, double width, const QString &text);

private:
    QFontMetricsF &metrics(const TextFont &font);

    QImage m_device;
    std::map<QString, std::unique_ptr<QFontMetricsF>> m_metrics;
};

} // namespace kb::report
