/*
 * Prints a 1-based, inclusive page range of a prepared report on a full-page printer. Every copy
 * is laid out by repeating the range, using the first printed page's size for all sheets.
 */
#include "PrinterOutput.h"

#include "Errors.h"
#include "PageRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace kb::report {

void PrinterOutput::print(const PreparedReport &report, QPrinter &printer, int firstPage, int lastPage, int copies)
{
    // Clamps the range: pages 0 to 99 of a 5-page report become 1 to 5. An empty report, or a
    // start past the end, prints nothing.
    firstPage = std::max(1, firstPage);
    lastPage = std::min(report.pageCount(), lastPage);
    if (firstPage > lastPage)
        return;
    const PreparedPage &sample = report.pages[size_t(firstPage - 1)];
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(sample.width, sample.height), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Copies are printed by the loop below, so the printer is asked for one, and each copy comes
    // out collated.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer \"%1\" cannot be started").arg(printer.printerName()));
    bool firstSheet = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int page = firstPage; page <= lastPage; ++page) {
            // A new sheet is started only between pages, never before the first.
            if (!firstSheet)
                printer.newPage();
            firstSheet = false;
            PageRenderer::paint(painter, report, report.pages[size_t(page - 1)], {}, -1, PageRenderer::Texts::Fitted);
        }
    }
    painter.end();
}

} // namespace kb::report
