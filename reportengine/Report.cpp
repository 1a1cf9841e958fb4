/*
 * Takes a report from its template to a preview. It loads and saves the template file, prepares
 * pages from the registered datasets through a preparer, and opens the preview or the designer.
 * Preparation clears the previous pages first, so after a failure the preview has nothing to show.
 * prepareReport wraps the preparation with a throttled progress window that can cancel and with
 * the engine's error box, while prepare lets errors through. Loading a template always drops the
 * prepared pages.
 */
#include "Report.h"

#include "Errors.h"
#include "PageView.h"
#include "PrinterTarget.h"
#include "ReportPreparer.h"
#include "TemplateFile.h"
#include "UiServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>

namespace kb::report {

// By default the system is asked for a printer and the report shows the current time; both can be
// replaced.
Report::Report(UiServices &ui, const FormatSettings &formats, QPrinter &printer)
    : printerAvailable(&PrinterTarget::systemHasPrinter),
      clock([] { return QDateTime::currentDateTime(); }), m_ui(ui), m_formats(formats), m_printer(printer)
{
}

Report::~Report() = default;

void Report::showError(const QString &text)
{
    // A message quoting an expression of thousands of characters would make a box taller than the
    // screen: its middle gives way, the start naming the object and the reason at the end stay.
    constexpr qsizetype Start = 400, End = 200;
    // Only texts longer than 700 characters are shortened. A text of 1000 shows its first 400
    // characters, an ellipsis and its last 200.
    const QString shown = text.size() > Start + End + 100 ? text.left(Start) + QStringLiteral(" … ") + text.right(End) : text;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), shown, QMessageBox::Ok, QApplication::activeWindow());
    m_ui.runModal(box);
}

void Report::loadTemplate(const QString &path)
{
    try {
        // The result is assigned only when load returns, so any other exception leaves the
        // template, file name and pages unchanged.
        m_template = TemplateFile::load(path);
    } catch (const UnsupportedFormat &e) {
        // An unsupported file empties the template but still takes the file name, and all of this
        // is set before the box is shown.
        m_template = ReportTemplate();
        m_fileName = path;
        m_prepared = PreparedReport();
        showError(e.text());
        return;
    }
    m_fileName = path;
    m_prepared = PreparedReport();
}

void Report::saveTemplate()
{
    TemplateFile::save(m_template, m_fileName);
}

void Report::addExport(const ReportExport &format)
{
    for (const ReportExport *known : m_exports) {
        // A format counts as known when it is the same object or has an equal filter, so two
        // formats with one filter are never both offered.
        if (known == &format || known->filter() == format.filter())
            return;
    }
    m_exports.push_back(&format);
}

bool Report::prepareReport()
{
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress) {
        // A range of 0 to 0 makes a busy indicator. With the 400 ms minimum duration, a short
        // preparation finishes before the window appears.
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Preparing report"), QStringLiteral("Cancel"), 0, 0,
                                                     QApplication::activeWindow());
        progress->setWindowTitle(QStringLiteral("Preparing report"));
        progress->setObjectName(QStringLiteral("ReportProgress"));
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(400);
        progress->setAutoReset(false);
        progress->setMinimumWidth(progress->fontMetrics().horizontalAdvance(progress->windowTitle()) * 3);
        progress->setValue(0);
    }
    // Events are processed at most every ProgressInterval: each round repaints whatever waits,
    // and per page that costs more than the page itself.
    constexpr qint64 ProgressInterval = 50;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto report = [&](int page) {
        // Events are processed and the cancel is checked at most every 50 ms; false tells the
        // preparer that the user cancelled.
        if (!progress || sinceShown.elapsed() < ProgressInterval)
            return true;
        sinceShown.restart();
        progress->setLabelText(QStringLiteral("Page %1").arg(page));
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    };
    try {
        prepare(report);
    } catch (const Abort &) {
        return false;
    } catch (const Error &e) {
        // The application-modal progress window is closed before the error box opens.
        progress.reset();
        showError(e.text());
        return false;
    }
    return true;
}

void Report::prepare(const ReportPreparer::Progress &progress)
{
    m_prepared = PreparedReport(); // a failed preparation leaves no pages
    // clock is read once, so every page of one preparation shows the same time.
    m_prepared = ReportPreparer(m_template, m_datasets, m_mainDataset, m_formats, clock()).prepare(progress);
}

void Report::showReport()
{
    if (prepareReport())
        showPreparedReport();
}

void Report::showPreparedReport()
{
    if (m_prepared.isEmpty())
        return;
    PreviewWindow preview(m_prepared, m_ui, m_printer, m_exports, printerAvailable(), previewButtons,
                          QApplication::activeWindow());
    preview.setModal(modalPreview);
    switch (initialZoom) {
    case InitialZoom::Default:
    // Default zooms the same way as PageWidth.
    case InitialZoom::PageWidth: preview.view().setFit(PageView::Fit::PageWidth); break;
    case InitialZoom::WholePage: preview.view().setFit(PageView::Fit::WholePage); break;
    case InitialZoom::Percent100: preview.view().setZoom(100); break;
    }
    if (aboutToShowPreview)
        aboutToShowPreview(preview);
    m_ui.runModal(preview);
}

void Report::designReport()
{
    if (!designer)
        throw Error(QStringLiteral("The report designer is not available"));
    // An empty template gets a page header band, so the designer opens on a page.
    if (m_template.isEmpty())
        m_template.pageHeader = Band();
    designer(*this);
}

} // namespace kb::report
