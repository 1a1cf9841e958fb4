/*
 * Shows the pages of a prepared report one under another on a grey scrolling surface. Each page is
 * drawn once into an image, kept in a small cache and then copied to the screen. The scale, in
 * screen pixels per millimetre of paper, is set either from a zoom percent or by applyFit from the
 * first page and the viewport. Changing the scale, the report or the highlights empties the cache.
 * pageTop, currentPage, showPage and paintEvent all step by the first page's height plus Gap.
 * currentPageChanged is emitted only when the page differs from the last one reported.
 */
#include "PageView.h"

#include "PageFonts.h"
#include "PageRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace kb::report {

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PageView"));
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
}

double PageView::screenDotsPerMm() const
{
    // A logical inch is 25.4 mm, so 96 dpi gives about 3.78 pixels per millimetre; that is the
    // scale at zoom 100 %.
    return logicalDpiX() / 25.4;
}

void PageView::setReport(const PreparedReport *report)
{
    m_report = report;
    m_cache.clear();
    m_hits.clear();
    // {-1, -1} names no page, so no hit is drawn as the current one.
    m_current = {-1, -1};
    applyFit();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PageView::setZoom(double percent)
{
    m_fit = Fit::None;
    // Zoom 150 at 96 dpi gives 1.5 × 3.78 ≈ 5.67 pixels per mm; percents outside 10 to 800 are
    // pulled to the nearer bound.
    m_scale = std::clamp(percent, 10.0, 800.0) / 100.0 * screenDotsPerMm();
    m_cache.clear();
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

double PageView::zoomPercent() const
{
    return m_scale / screenDotsPerMm() * 100.0;
}

void PageView::setFit(Fit fit)
{
    // Taken before the scale changes, because currentPage reads the scroll position in the old
    // scale; showPage brings the same page back afterwards.
    const int page = currentPage();
    m_fit = fit;
    applyFit();
    showPage(page);
}

void PageView::applyFit()
{
    if (m_report && !m_report->pages.empty() && m_fit != Fit::None) {
        const PreparedPage &page = m_report->pages.front();
        // Pixels per millimetre that leave Gap on each side: a 210 mm page with 840 pixels left
        // after the two gaps gives 4.
        const double byWidth = (viewport()->width() - 2 * Gap) / page.width;
        const double byHeight = (viewport()->height() - 2 * Gap) / page.height;
        // The floor of 0.5 keeps a tiny viewport from giving a zero or negative scale.
        m_scale = std::max(0.5, m_fit == Fit::PageWidth ? byWidth : std::min(byWidth, byHeight));
        m_cache.clear();
        emit zoomChanged();
    }
    updateScrollBars();
}

QSize PageView::pageSize(int page) const
{
    const PreparedPage &p = m_report->pages[size_t(page)];
    return QSize(int(p.width * m_scale), int(p.height * m_scale));
}

int PageView::pageTop(int page) const
{
    // Pages of one report share their size; a mixed report still scrolls, with approximate tops.
    if (!m_report || m_report->pages.empty())
        return 0;
    // Page n starts after n pages and n + 1 gaps, so pageTop(pageCount()) is the height of all the
    // content, as updateScrollBars uses it.
    return Gap + page * (pageSize(0).height() + Gap);
}

void PageView::updateScrollBars()
{
    if (!m_report || m_report->pages.empty()) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const int total = pageTop(m_report->pageCount());
    // Scrolling reaches the content height less what the viewport shows, never below 0.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, pageSize(0).width() + 2 * Gap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int PageView::currentPage() const
{
    if (!m_report || m_report->pages.empty())
        return 0;
    const int step = pageSize(0).height() + Gap;
    // A third of a step is added, so a page counts as current once its top is within a third of a
    // page of the viewport top: with step 1000, scroll 700 gives (700 + 333) / 1000 = 1.
    return std::clamp((verticalScrollBar()->value() + step / 3) / step, 0, m_report->pageCount() - 1);
}

void PageView::showPage(int page, double yMm)
{
    if (!m_report || m_report->pages.empty())
        return;
    page = std::clamp(page, 0, m_report->pageCount() - 1);
    // With no y, the page top lands just under the viewport top with its gap in sight. With y in
    // millimetres, that point sits a third of the way down the viewport, but the scroll never goes
    // more than Gap above the page.
    const int offset = yMm < 0 ? -Gap : int(yMm * m_scale) - viewport()->height() / 3;
    verticalScrollBar()->setValue(pageTop(page) + std::max(-Gap, offset));
    viewport()->update();
    if (page != m_lastReported) {
        m_lastReported = page;
        emit currentPageChanged(page);
    }
}

void PageView::setHighlights(const QList<QPair<int, int>> &hits, QPair<int, int> current)
{
    m_hits = hits;
    m_current = current;
    m_cache.clear();
    viewport()->update();
}

const QImage &PageView::pageImage(int page)
{
    // Most recently used first: a page found here moves to the front.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == page) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    }
    // Laid out at the measuring resolution and scaled down, so lines break on screen as on paper
    // (screen-sized glyphs are wider than their share of the page).
    QImage image(pageSize(page), QImage::Format_RGB32);
    // The image takes the measuring resolution, so fonts are sized as the layout measured them;
    // the painter's scale below shrinks the drawing to screen pixels.
    image.setDotsPerMeterX(int(MeasuringDotsPerMm * 1000));
    image.setDotsPerMeterY(int(MeasuringDotsPerMm * 1000));
    image.fill(Qt::white);
    QSet<int> marked;
    int current = -1;
    for (const auto &hit : m_hits) {
        if (hit.first == page)
            marked.insert(hit.second);
    }
    if (m_current.first == page)
        current = m_current.second;
    QPainter painter(&image);
    painter.scale(m_scale / MeasuringDotsPerMm, m_scale / MeasuringDotsPerMm);
    PageRenderer::paint(painter, *m_report, m_report->pages[size_t(page)], marked, current, PageRenderer::Texts::Fitted);
    painter.end();
    ++m_renderCount;
    m_cache.emplace_front(page, std::move(image));
    // Keeps six page images at most and drops the one used longest ago.
    if (m_cache.size() > 6)
        m_cache.pop_back();
    return m_cache.front().second;
}

void PageView::paintEvent(QPaintEvent *)
{
    if (!m_report || m_report->pages.empty())
        return;
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Centred while the page is narrower than the viewport; otherwise it starts Gap from the left
    // and follows the horizontal scroll bar.
    const int left = std::max(Gap, (viewport()->width() - pageSize(0).width()) / 2) - horizontalScrollBar()->value();
    const int step = pageSize(0).height() + Gap;
    // Starts at the first page whose slot can reach the viewport top and stops at the first page
    // that begins below its bottom.
    for (int page = std::max(0, (top - Gap) / step); page < m_report->pageCount(); ++page) {
        const int y = pageTop(page) - top;
        if (y + top > bottom)
            break;
        // The dark rectangle, offset by 3 pixels under the page, gives it a shadow.
        painter.fillRect(QRect(left + 3, y + 3, pageSize(page).width(), pageSize(page).height()), QColor(60, 60, 60));
        painter.drawImage(QPoint(left, y), pageImage(page));
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    applyFit();
    // Only a fitted scale follows the size, so only then is the page that was in sight shown
    // again.
    if (m_fit != Fit::None)
        showPage(page);
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int page = currentPage();
    if (page != m_lastReported) {
        m_lastReported = page;
        emit currentPageChanged(page);
    }
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each notch up multiplies by 1.25 and each notch down by 0.8, so one of each returns the
        // same percent.
        setZoom(zoomPercent() * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace kb::report
