/*
 * Writes a prepared report as a PDF, each page with its own size in millimetres and no margins,
 * drawn by PageRenderer with fitted texts.
 */
#include "PdfExport.h"

#include "Errors.h"
#include "PageRenderer.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace kb::report {

namespace {

QPageLayout layoutOf(const PreparedPage &page)
{
    return QPageLayout(QPageSize(QSizeF(page.width, page.height), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

// Written into a file beside the target that takes its place when complete: a failure leaves
// the old file, or none.
void PdfExport::write(const PreparedReport &report, const QString &path, const QString &title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError::cannotCreate(path);
    {
        // Writer and painter live in this scope, so the painter has ended and the whole PDF is in
        // the file before commit replaces the target.
        QPdfWriter writer(&file);
        // At 1200 dots per inch one millimetre is about 47.2 device units.
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vuno Kassenbuch"));
        // The first page's layout must be set before the painter begins, since beginning opens
        // that page.
        if (!report.pages.empty())
            writer.setPageLayout(layoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw FileError::cannotCreate(path);
        for (size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                // The layout is set before newPage so the new page takes this page's size.
                writer.setPageLayout(layoutOf(report.pages[i]));
                writer.newPage();
            }
            PageRenderer::paint(painter, report, report.pages[i], {}, -1, PageRenderer::Texts::Fitted);
        }
        if (!painter.end())
            throw FileError::cannotCreate(path);
    }
    if (!file.commit())
        throw FileError::cannotCreate(path);
}

} // namespace kb::report
