#include "PageRenderer.h"

#include "ChartData.h"
#include "PageFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <optional>
#include <vector>

namespace kb::report {

namespace {

int alignment(const Style &style, PageRenderer::Texts texts)
{
    int flags = texts == PageRenderer::Texts::Fitted ? Qt::TextDontClip : 0;
    flags |= style.hAlign == HAlign::Right ? Qt::AlignRight : style.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= style.vAlign == VAlign::Bottom ? Qt::AlignBottom : style.vAlign == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignTop;
    if (style.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QPen penOf(const QColor &color, double widthMm, double dotsPerMm)
{
    QPen pen(color);
    pen.setWidthF(std::max(1.0, widthMm * dotsPerMm));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The frame sides of a page, drawn in runs: neighbouring cells' sides that continue each other
// (the rule under a row of cells) become one line, so a PDF holds one line and one change of pen
// per run instead of per cell. Pending lines are drawn before anything that could cover them.
class FrameLines
{
public:
    FrameLines(QPainter &painter, double dotsPerMm) : m_painter(painter), m_dotsPerMm(dotsPerMm) {}
    ~FrameLines() { flush(); }

    void add(const Frame &frame, const QRectF &box)
    {
        if (!frame.any())
            return;
        if (frame.left) add(frame, box.topLeft(), box.bottomLeft());
        if (frame.top) add(frame, box.topLeft(), box.topRight());
        if (frame.right) add(frame, box.topRight(), box.bottomRight());
        if (frame.bottom) add(frame, box.bottomLeft(), box.bottomRight());
    }

    void flush()
    {
        for (const Line &line : m_lines) {
            m_painter.setPen(penOf(line.color, line.width, m_dotsPerMm));
            m_painter.drawLine(line.from, line.to);
        }
        m_lines.clear();
    }

private:
    struct Line
    {
        QPointF from, to;
        QColor color;
        double width;
    };

    void add(const Frame &frame, QPointF from, QPointF to)
    {
        // Boxes laid side by side meet within a rounding of their millimetres.
        const double near = 0.01 * m_dotsPerMm;
        const auto same = [near](double a, double b) { return std::abs(a - b) < near; };
        for (Line &line : m_lines) {
            if (line.color != frame.color || line.width != frame.width || !same(line.to.x(), from.x()) || !same(line.to.y(), from.y()))
                continue;
            const bool horizontal = from.y() == to.y() && line.from.y() == line.to.y();
            const bool vertical = from.x() == to.x() && line.from.x() == line.to.x();
            if (horizontal || vertical) {
                line.to = horizontal ? QPointF(to.x(), line.to.y()) : QPointF(line.to.x(), to.y());
                return;
            }
        }
        m_lines.push_back({from, to, frame.color, frame.width});
    }

    QPainter &m_painter;
    double m_dotsPerMm;
    std::vector<Line> m_lines;
};

// A fitted text without a line break is one line: fitting broke every text that needs more. A
// wrapped one is left to the box layout unless it stands at the left, where the two agree.
bool isOneLine(const QString &text, const Style &style, PageRenderer::Texts texts)
{
    return texts == PageRenderer::Texts::Fitted && (!style.wordWrap || style.hAlign == HAlign::Left)
           && !text.contains(QLatin1Char('\n'));
}

// The painter's font with what placing a line of it asks, looked up once per font.
struct LineMetrics
{
    LineMetrics(const TextFont &textFont, const QFont &font, QPaintDevice *device)
        : textFont(textFont), metrics(font, device), ascent(metrics.ascent()), descent(metrics.descent())
    {
    }
    TextFont textFont; // what the painter's font was made from
    QFontMetricsF metrics;
    double ascent;
    double descent;
};

// A fitted text of one line, placed in its box as the painter's box layout places it, but drawn
// from its baseline: breaking it into lines is work a fitted line does not need.
void drawLine(QPainter &painter, const LineMetrics &font, const Style &style, const QRectF &box, const QString &text)
{
    double x = box.x();
    if (style.hAlign != HAlign::Left) {
        const double spare = box.width() - font.metrics.horizontalAdvance(text);
        x += style.hAlign == HAlign::Right ? spare : spare / 2;
    }
    double y = box.y();
    if (style.vAlign != VAlign::Top) {
        const double spare = box.height() - font.ascent - font.descent;
        y += style.vAlign == VAlign::Bottom ? spare : spare / 2;
    }
    painter.drawText(QPointF(x, y + font.ascent), text);
}

void drawPicture(QPainter &painter, const Picture &picture, const QRectF &box)
{
    if (picture.type == QLatin1String("svg")) {
        QSvgRenderer svg(picture.data);
        svg.render(&painter, box);
        return;
    }
    const QImage image = QImage::fromData(picture.data);
    if (!image.isNull())
        painter.drawImage(box, image);
}

void drawChart(QPainter &painter, const PreparedChart &chart, const QRectF &box)
{
    ChartData data;
    data.kind = chart.type == ChartType::Bar ? Series::Kind::Bar : Series::Kind::Pie;
    data.title = chart.title;
    data.threeD = chart.threeD;
    data.legend = chart.legend;
    for (const ChartSlice &slice : chart.slices) {
        data.labels << slice.label;
        data.values << slice.value.toDouble();
    }
    data.draw(painter, box);
}

} // namespace

void PageRenderer::paint(QPainter &painter, const PreparedReport &report, const PreparedPage &page,
                         const QSet<int> &highlighted, int current, Texts texts)
{
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    const double dotsPerMmY = painter.device()->logicalDpiY() / 25.4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    std::optional<LineMetrics> metrics;
    FrameLines frames(painter, dotsPerMm);
    for (int i = 0; i < int(page.itemCount()); ++i) {
        const Primitive p = page.item(size_t(i));
        const Style &style = report.styleOf(p);
        const QRectF box(p.x * dotsPerMm, p.y * dotsPerMmY, p.width * dotsPerMm, p.height * dotsPerMmY);
        switch (p.kind) {
        case ObjectKind::Line:
            frames.flush();
            painter.setPen(penOf(style.color, style.lineWidth, dotsPerMm));
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ObjectKind::Rectangle:
            frames.flush();
            painter.setPen(penOf(style.color, style.lineWidth, dotsPerMm));
            painter.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(box);
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjectKind::Picture:
            frames.flush();
            if (p.picture >= 0 && size_t(p.picture) < report.pictures.size())
                drawPicture(painter, report.pictures[size_t(p.picture)], box);
            frames.add(style.frame, box);
            break;
        case ObjectKind::Chart:
            frames.flush();
            if (p.chart >= 0 && size_t(p.chart) < report.charts.size())
                drawChart(painter, report.charts[size_t(p.chart)], box);
            frames.add(style.frame, box);
            break;
        case ObjectKind::Text:
            if (highlighted.contains(i) || style.fill.isValid())
                frames.flush();
            if (highlighted.contains(i))
                painter.fillRect(box, i == current ? QColor(255, 150, 50) : QColor(255, 235, 120));
            else if (style.fill.isValid())
                painter.fillRect(box, style.fill);
            if (!p.text.isEmpty()) {
                // Switching fonts is what costs in a PDF; the cells of a row differ in style
                // (alignment, frame) but mostly share their font.
                if (!metrics || metrics->textFont != style.font) {
                    painter.setFont(toQFont(style.font));
                    metrics.emplace(style.font, painter.font(), painter.device());
                }
                painter.setPen(style.color);
                const double pad = TextPadding * dotsPerMm;
                const QRectF area = box.adjusted(pad, 0, -pad, 0);
                if (isOneLine(p.text, style, texts))
                    drawLine(painter, *metrics, style, area, p.text);
                else
                    painter.drawText(area, alignment(style, texts), p.text);
            }
            frames.add(style.frame, box);
            break;
        }
    }
    frames.flush();
    painter.restore();
}

} // namespace kb::report
