/*
 * Builds the line-by-line reading of a page and holds writeFile, which the exports share. The
 * constructor copies the page's items and turns each chart into a small table of made-up text
 * items kept in a deque. It then sorts all text by top and starts a new line whenever a top lies
 * more than 1 mm below the current line's first top. Finally it orders each line by x.
 */
#include "PageLines.h"

#include "Errors.h"

#include <QSaveFile>

#include <algorithm>

namespace kb::report {

namespace {

// The share of a chart's width its labels take in its table; the totals stand in the rest.
constexpr double LabelShare = 0.6;

} // namespace

PageLines::PageLines(const PreparedReport &report, const PreparedPage &page) : m_items(page.items())
{
    std::vector<const Primitive *> texts;
    for (const Primitive &p : m_items) {
        if (p.kind == ObjectKind::Chart)
            addChartTable(report, p);
        else if (p.kind == ObjectKind::Text && !p.text.isEmpty())
            texts.push_back(&p);
    }
    for (const Primitive &p : m_chartItems)
        texts.push_back(&p);
    // A stable sort keeps page order among items of equal top.
    std::stable_sort(texts.begin(), texts.end(), [](const Primitive *a, const Primitive *b) { return a->y < b->y; });
    for (const Primitive *p : texts) {
        // The gap is measured from the line's first top, not the last item's, so tops 10, 10.8 and
        // 11.6 give two lines, at 10 and at 11.6, rather than one drifting line.
        if (m_lines.empty() || p->y - m_lines.back().y > 1.0)
            m_lines.push_back(PageLine{p->y, p->band, {}});
        m_lines.back().items.push_back(p);
    }
    for (PageLine &line : m_lines)
        std::stable_sort(line.items.begin(), line.items.end(), [](const Primitive *a, const Primitive *b) { return a->x < b->x; });
}

void PageLines::addChartTable(const PreparedReport &report, const Primitive &chart)
{
    // A chart index outside the report's charts adds no table.
    if (chart.chart < 0 || size_t(chart.chart) >= report.charts.size())
        return;
    const PreparedChart &data = report.charts[size_t(chart.chart)];
    const auto add = [&](float y, float x, float width, int style, const QString &text) {
        Primitive p;
        p.band = chart.band;
        p.style = style;
        p.x = x;
        p.y = y;
        p.width = width;
        p.height = 1;
        p.text = text;
        m_chartItems.push_back(std::move(p));
    };
    // The lines share the chart's height, just far enough apart not to merge into one.
    const size_t rows = data.slices.size() + (data.title.isEmpty() ? 0 : 1);
    // A 30 mm chart with a title and 4 slices has 5 rows and a step of 30/6 = 5 mm. A 4 mm one
    // would get 4/6, which is raised to 1.05 so rows stay more than the 1 mm merge distance apart,
    // even if the table then runs below the chart.
    const float step = std::max(1.05f, chart.height / float(rows + 1));
    float y = chart.y;
    if (!data.title.isEmpty()) {
        add(y, chart.x, chart.width, data.labelStyle, data.title);
        y += step;
    }
    // Labels take the left 60 per cent of the chart's width and the totals the rest.
    const float labelWidth = chart.width * float(LabelShare);
    for (const ChartSlice &slice : data.slices) {
        add(y, chart.x, labelWidth, data.labelStyle, slice.label);
        add(y, chart.x + labelWidth, chart.width - labelWidth, data.valueStyle, slice.text);
        y += step;
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit throws and leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError::cannotCreate(path);
}

} // namespace kb::report
