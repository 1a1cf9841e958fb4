/*
 * Builds the preview dialog around a PageView and a toolbar, and carries out its commands: paging,
 * zoom, open, save or export, print, find and help. addCommand turns each command into a named
 * QAction run through CommandGuard with the UiServices. Every dialog is run modally through
 * UiServices as well. The page spin box and the view keep each other in step: the box moves the
 * view, the view's currentPageChanged sets the box, and a QSignalBlocker stops each setting from
 * echoing back. The report is held by reference, so load replaces the caller's report in place.
 * Find keeps its hits as page and item-index pairs and hands them to the view to be marked.
 */
#include "PreviewWindow.h"

#include "CommandGuard.h"
#include "FrpFile.h"
#include "PageView.h"
#include "PrinterOutput.h"
#include "PrinterTarget.h"
#include "UiServices.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb::report {

namespace {

// No export matches this filter, so exportFor returns null for it and the prepared-report file is
// written.
const QString FrpFilter = QStringLiteral("Report file (*.frp)");

} // namespace

PreviewWindow::PreviewWindow(PreparedReport &report, UiServices &ui, QPrinter &printer,
                             const std::vector<const ReportExport *> &exports, bool printerAvailable,
                             const PreviewButtons &buttons, QWidget *parent)
    : QDialog(parent), m_report(report), m_ui(ui), m_printer(printer), m_exports(exports), m_printerAvailable(printerAvailable)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    build(buttons);
    // The view keeps this pointer; it stays valid because load assigns into the same object
    // instead of replacing it.
    m_view->setReport(&m_report);
    refresh();
}

QAction *PreviewWindow::addCommand(const QString &name, const QString &text, const QKeySequence &key,
                                   std::function<void()> command)
{
    // Owned by the window. It is also added to the window so its shortcut works when the action
    // sits only in a menu or on no toolbar at all.
    auto *act = new QAction(text, this);
    act->setObjectName(name);
    if (!key.isEmpty())
        act->setShortcut(key);
    CommandGuard::connect(act, m_ui, std::move(command));
    addAction(act);
    return act;
}

void PreviewWindow::build(const PreviewButtons &buttons)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    m_view = new PageView(this);
    // Stretch 1 gives the view all the height the toolbar leaves.
    layout->addWidget(m_view, 1);

    if (buttons.zoom) {
        auto *zoom = new QToolButton(bar);
        zoom->setObjectName(QStringLiteral("zoomButton"));
        zoom->setText(QStringLiteral("Zoom"));
        zoom->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(zoom);
        // Zoom in and zoom out multiply and divide by the same 1.25, so one of each returns the
        // percent, within setZoom's 10 to 800.
        menu->addAction(addCommand(QStringLiteral("zoomIn"), QStringLiteral("Zoom in"), QKeySequence(Qt::Key_Plus),
                                   [this] { m_view->setZoom(m_view->zoomPercent() * 1.25); }));
        menu->addAction(addCommand(QStringLiteral("zoomOut"), QStringLiteral("Zoom out"), QKeySequence(Qt::Key_Minus),
                                   [this] { m_view->setZoom(m_view->zoomPercent() / 1.25); }));
        menu->addAction(addCommand(QStringLiteral("zoom100"), QStringLiteral("100 %"), {}, [this] { m_view->setZoom(100); }));
        menu->addAction(addCommand(QStringLiteral("zoomPageWidth"), QStringLiteral("Page width"), {},
                                   [this] { m_view->setFit(PageView::Fit::PageWidth); }));
        menu->addAction(addCommand(QStringLiteral("zoomWholePage"), QStringLiteral("Whole page"), {},
                                   [this] { m_view->setFit(PageView::Fit::WholePage); }));
        zoom->setMenu(menu);
        bar->addWidget(zoom);
        bar->addSeparator();
    }
    bar->addAction(addCommand(QStringLiteral("firstPage"), QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(0); }));
    // showPage clamps the page, so Prior on the first page and Next on the last stay where they
    // are.
    bar->addAction(addCommand(QStringLiteral("priorPage"), QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); }));
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    // Without keyboard tracking, valueChanged fires when typing is finished, not at each digit.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(bar);
    bar->addWidget(m_pageCount);
    bar->addAction(addCommand(QStringLiteral("nextPage"), QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); }));
    bar->addAction(addCommand(QStringLiteral("lastPage"), QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End),
                              [this] { goToPage(m_report.pageCount() - 1); }));
    // The box counts from 1 and the view from 0. A value that already names the page in sight does
    // not scroll, so a page shown part-way down keeps its position.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != currentPage())
            m_view->showPage(page - 1);
    });
    connect(m_view, &PageView::currentPageChanged, this, [this](int page) {
        // Blocked so that setting the box does not call showPage and snap the view to the page top
        // while the user scrolls.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(page + 1);
    });
    bar->addSeparator();
    if (buttons.load)
        bar->addAction(addCommand(QStringLiteral("load"), QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { loadChosen(); }));
    if (buttons.save)
        bar->addAction(addCommand(QStringLiteral("save"), QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); }));
    if (buttons.print)
        bar->addAction(addCommand(QStringLiteral("print"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); }));
    if (buttons.find) {
        bar->addSeparator();
        m_findText = new QLineEdit(bar);
        m_findText->setObjectName(QStringLiteral("findText"));
        m_findText->setPlaceholderText(QStringLiteral("Find text"));
        m_findText->setMaximumWidth(220);
        bar->addWidget(m_findText);
        // Enter searches anew; F3 and Shift+F3 only step through the hits already found.
        CommandGuard::connect(m_findText, &QLineEdit::returnPressed, m_ui, [this] { find(m_findText->text()); });
        bar->addAction(addCommand(QStringLiteral("findPrevious"), QStringLiteral("Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findNext(-1); }));
        bar->addAction(addCommand(QStringLiteral("findNext"), QStringLiteral("Next"), QKeySequence(Qt::Key_F3), [this] { findNext(1); }));
        // A shortcut only: the action is added to the window but to no toolbar.
        addCommand(QStringLiteral("findFocus"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
            m_findText->setFocus();
            m_findText->selectAll();
        });
    }
    bar->addSeparator();
    if (buttons.help)
        bar->addAction(addCommand(QStringLiteral("help"), QStringLiteral("Help"), QKeySequence(Qt::Key_F1), [this] { help(); }));
    if (buttons.exit)
        bar->addAction(addCommand(QStringLiteral("close"), QStringLiteral("Close"), {}, [this] { reject(); }));
}

QAction *PreviewWindow::action(const QString &objectName) const
{
    // Looks up an action by the name addCommand gave it; gives null for a command whose button was
    // switched off.
    return findChild<QAction *>(objectName);
}

void PreviewWindow::refresh()
{
    const QSignalBlocker block(m_pageBox);
    // An empty report lets the box go down to 0, and the upper bound of at least 1 keeps the range
    // from being inverted.
    m_pageBox->setRange(m_report.isEmpty() ? 0 : 1, std::max(1, m_report.pageCount()));
    m_pageBox->setValue(currentPage() + 1);
    m_pageCount->setText(QStringLiteral(" of %1 ").arg(m_report.pageCount()));
}

int PreviewWindow::currentPage() const
{
    return m_view->currentPage();
}

void PreviewWindow::goToPage(int page)
{
    m_view->showPage(page);
    // Blocked because the box's handler would otherwise call showPage again; the box takes the
    // page actually shown after clamping.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage() + 1);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Home and End without Ctrl also jump to the first and last page; keys not handled here go to
    // QDialog.
    case Qt::Key_Home: goToPage(0); return;
    case Qt::Key_End: goToPage(m_report.pageCount() - 1); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}

QString PreviewWindow::saveFilters() const
{
    // The prepared-report filter comes first, so dialog index 0 is that file and index n is export
    // n - 1, as the suffixForFilter in save expects.
    QStringList filters{FrpFilter};
    for (const ReportExport *e : m_exports)
        filters << e->filter();
    return filters.join(QStringLiteral(";;"));
}

const ReportExport *PreviewWindow::exportFor(const QString &filter) const
{
    for (const ReportExport *e : m_exports) {
        if (e->filter() == filter)
            return e;
    }
    return nullptr;
}

QString PreviewWindow::targetPath(const QString &fileName, const QString &filter) const
{
    const ReportExport *chosen = exportFor(filter);
    const QString extension = chosen ? chosen->extension() : QStringLiteral("frp");
    const QFileInfo info(fileName);
    // completeBaseName drops only the last suffix, so "a.b.txt" saved under an export with
    // extension "pdf" becomes "a.b.pdf", and "report" becomes "report.frp".
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + extension);
}

QString PreviewWindow::saveAs(const QString &fileName, const QString &filter)
{
    const QString path = targetPath(fileName, filter);
    // An export whose filter matches writes the file; any other filter writes the prepared-report
    // format.
    if (const ReportExport *chosen = exportFor(filter))
        chosen->write(m_report, path);
    else
        FrpFile::save(m_report, path);
    // The next save or open dialog starts in the folder just written to.
    m_directory = QFileInfo(path).absolutePath();
    return path;
}

// The file written may differ from the name the dialog confirmed (its extension follows the
// type), so the question about replacing a file is asked here, about the file really written.
void PreviewWindow::save()
{
    SaveOptions options{QStringLiteral("frp"), false};
    // Gives the dialog the extension for a filter index, in the order of saveFilters.
    options.suffixForFilter = [this](int index) {
        return index > 0 ? m_exports.at(size_t(index - 1))->extension() : QStringLiteral("frp");
    };
    QString filter;
    const QString name = m_ui.saveFileName(QStringLiteral("Save report"), m_directory, saveFilters(), {}, options, &filter);
    if (name.isEmpty())
        return;
    // A dialog that reports no filter is taken as having chosen the prepared-report file.
    const QString chosen = filter.isEmpty() ? FrpFilter : filter;
    const QString path = targetPath(name, chosen);
    // Declining the replacement writes nothing.
    if (QFileInfo::exists(path) && !mayReplace(path))
        return;
    saveAs(name, chosen);
}

bool PreviewWindow::mayReplace(const QString &path)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm Save As"),
                         QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("ReplaceFileQuestion"));
    // No is the default, so pressing Enter does not replace the file.
    question.setDefaultButton(QMessageBox::No);
    return m_ui.runModal(question) == QMessageBox::Yes;
}

void PreviewWindow::load(const QString &path)
{
    // Assigned into the report the window was given, so the caller's object holds the loaded
    // pages. The old hits name items of the old pages, so they are cleared.
    m_report = FrpFile::load(path);
    m_hits.clear();
    m_hit = -1;
    // setReport also empties the view's cache and highlights and scrolls back to the top.
    m_view->setReport(&m_report);
    refresh();
}

void PreviewWindow::loadChosen()
{
    const QString name = m_ui.openFileName(QStringLiteral("Open prepared report"), m_directory, FrpFilter, {});
    if (!name.isEmpty())
        load(name);
}

// Without a printer in the system, and no PDF file chosen as the printer, every page goes to a
// PDF file the user names.
void PreviewWindow::print()
{
    if (PrinterTarget::needsFile(m_printer, m_printerAvailable)) {
        PrinterTarget::printToChosenFile(m_printer, m_ui, QStringLiteral("Print to PDF file"), QStringLiteral("PDF file (*.pdf)"),
                                         [this] { PrinterOutput::print(m_report, m_printer, 1, m_report.pageCount(), 1); });
        return;
    }
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    // The lower bound of 1 keeps the range valid for an empty report.
    dialog.setMinMax(1, std::max(1, m_report.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (m_ui.runModal(dialog) != QDialog::Accepted)
        return;
    // A range counts only when the dialog set a start page; otherwise every page is printed, with
    // the chosen copy count.
    const bool range = m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0;
    PrinterOutput::print(m_report, m_printer, range ? m_printer.fromPage() : 1,
                         range ? m_printer.toPage() : m_report.pageCount(), m_printer.copyCount());
}

void PreviewWindow::help()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Preview help"),
                    QStringLiteral("Page Up / Page Down: previous / next page\n"
                                   "Ctrl+Home / Ctrl+End: first / last page\n"
                                   "+ / - or Ctrl+wheel: zoom in / out\n"
                                   "Ctrl+F: find text, F3 / Shift+F3: next / previous hit\n"
                                   "Ctrl+S: save or export, Ctrl+O: open a saved report, Ctrl+P: print\n"
                                   "Esc: close the preview"),
                    QMessageBox::Ok, this);
    m_ui.runModal(box);
}

int PreviewWindow::find(const QString &text)
{
    m_hits.clear();
    m_hit = -1;
    if (!text.isEmpty()) {
        for (int page = 0; page < m_report.pageCount(); ++page) {
            // The index i of this list is the one that item() is later given in showHit.
            const std::vector<Primitive> items = m_report.pages[size_t(page)].items();
            for (int i = 0; i < int(items.size()); ++i) {
                // A wrapped text is found across its line breaks.
                if (items[size_t(i)].kind == ObjectKind::Text
                    && QString(items[size_t(i)].text).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(text, Qt::CaseInsensitive))
                    m_hits.append({page, i});
            }
        }
    }
    if (!m_hits.isEmpty()) {
        // The fallback when every hit lies on a page before the one in sight.
        m_hit = 0;
        // Start at the first hit on or after the page in sight.
        for (int i = 0; i < m_hits.size(); ++i) {
            if (m_hits[i].first >= currentPage()) {
                m_hit = i;
                break;
            }
        }
    }
    showHit();
    return int(m_hits.size());
}

void PreviewWindow::findNext(int step)
{
    if (m_hits.isEmpty())
        return;
    // Adding the size before the modulo keeps the index from going negative: from hit 0 of 5 with
    // step -1, (0 - 1 + 5) % 5 = 4.
    m_hit = int((m_hit + step + m_hits.size()) % m_hits.size());
    showHit();
}

void PreviewWindow::showHit()
{
    // {-1, -1} marks the hits with none of them current.
    const QPair<int, int> current = m_hit >= 0 ? m_hits[m_hit] : QPair<int, int>{-1, -1};
    // Set even with no hits, so the marks of the previous search disappear.
    m_view->setHighlights(m_hits, current);
    if (m_hit < 0)
        return;
    // Passes the hit's y so that showPage puts the hit a third of the way down the viewport.
    m_view->showPage(current.first, m_report.pages[size_t(current.first)].item(size_t(current.second)).y);
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage() + 1);
}

} // namespace kb::report
