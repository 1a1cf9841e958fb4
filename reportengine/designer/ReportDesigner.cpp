/*
 * Builds the designer dialog around a DesignerDocument made from the report's template and
 * datasets, with a canvas, field list and property panel beside it. Every command is a named
 * QAction created once in buildCommands; the menus, toolbar and updateCommands then find them
 * again by object name, so those names must match exactly. Canvas selection changes, undo stack
 * changes and clipboard changes all end in updateCommands, which enables or disables the actions.
 * Closing always passes through done and mayClose, which either saves or puts the template back to
 * m_loaded.
 */
#include "ReportDesigner.h"

#include "CommandGuard.h"
#include "DesignerCanvas.h"
#include "DesignerView.h"
#include "Errors.h"
#include "FieldListPanel.h"
#include "ObjectClipboard.h"
#include "PropertyPanel.h"
#include "Report.h"
#include "UiServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace kb::report {

namespace {

// The band commands' entries: the page's slots and a group's header and footer.
const std::pair<BandRef::Slot, const char *> AddableBands[] = {
    {BandRef::Title, "Title"},
    {BandRef::PageHeader, "Page header"},
    {BandRef::ColumnHeader, "Column header"},
    {BandRef::BroughtForward, "Brought forward"},
    {BandRef::GroupHeader, "Group header"},
    {BandRef::GroupFooter, "Group footer"},
    {BandRef::Summary, "Summary"},
    {BandRef::CarriedForward, "Carried forward"},
    {BandRef::PageFooter, "Page footer"},
};

// "Page header" -> "AddPageHeaderBand"
QString addBandName(const char *text)
{
    // Each space-separated word gets its first letter upper-cased and the words are joined.
    // buildCommands and fillAddBandMenu both derive the action's object name here, so they always
    // agree.
    QString name;
    for (const QString &word : QString::fromLatin1(text).split(QLatin1Char(' ')))
        name += word.front().toUpper() + word.mid(1);
    return QStringLiteral("Add%1Band").arg(name);
}

} // namespace

// m_loaded is declared before m_document, so it copies the template before the document is built
// on it; mayClose restores it when the user declines to save.
ReportDesigner::ReportDesigner(Report &report, UiServices &ui, QWidget *parent)
    : QDialog(parent), m_report(report), m_ui(ui), m_loaded(report.reportTemplate()),
      m_document(report.reportTemplate(), DatasetCatalog(report.datasets(), report.mainDataset()))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_canvas = new DesignerCanvas(m_document);
    m_properties = new PropertyPanel(m_document);
    // Template rows are edited as text with embedded expressions; every other type (Expression) is
    // edited as a condition.
    const auto modeOf = [](ObjectProperty::Type type) {
        return type == ObjectProperty::Template ? ExpressionEditor::Mode::Text : ExpressionEditor::Mode::Condition;
    };
    m_properties->editExpression = [this, modeOf](const QString &text, ObjectProperty::Type type, const BandRef &band) {
        return editExpression(text, modeOf(type), m_document.datasetOf(band));
    };
    // Shows the problem to the user itself, so the panel only has to put the row back when this
    // returns false.
    m_properties->acceptExpression = [this, modeOf](const QString &text, ObjectProperty::Type type, const BandRef &band) {
        const QString problem = ExpressionEditor::problemIn(m_document.catalog(), modeOf(type), text, m_document.datasetOf(band));
        if (!problem.isEmpty())
            m_report.showError(problem);
        return problem.isEmpty();
    };
    m_fields = new FieldListPanel(m_document.catalog());

    // Must run before the menus and toolbar are built, because they look the actions up by object
    // name and would get null for any that do not exist yet.
    buildCommands();
    auto *menus = new QMenuBar;
    buildMenus(*menus);
    auto *bar = new QToolBar;
    buildToolBar(*bar);
    auto *side = new QSplitter(Qt::Vertical);
    side->addWidget(m_fields);
    side->addWidget(m_properties);
    side->setSizes({280, 520});
    auto *split = new QSplitter;
    split->addWidget(new DesignerView(m_canvas));
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setSizes({880, 300});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    // The property panel follows the canvas: the selected objects, else the current band. The same
    // change can alter which arrange commands apply.
    connect(m_canvas, &DesignerCanvas::selectionChanged, this, [this] {
        m_properties->showSelection(m_canvas->selection(), m_canvas->currentBand());
        updateCommands();
    });
    // The zoom is a factor, so 1.25 is shown as "125 %".
    connect(m_canvas, &DesignerCanvas::viewChanged, this,
            [this] { m_zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(m_canvas->zoom() * 100))); });
    // Paste depends on what the system clipboard holds, which can change from outside this window.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ReportDesigner::updateCommands);
    connect(&m_document.undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    connect(&m_document.undoStack(), &QUndoStack::indexChanged, this, &ReportDesigner::updateCommands);
    // Queued: the refusal comes from inside a cell's edit or a mouse release, which a modal box
    // must not interrupt.
    connect(&m_document, &DesignerDocument::refused, this, [this](const QString &why) { m_report.showError(why); },
            Qt::QueuedConnection);
    // Sets the initial enabled states and title before any signal has fired.
    updateCommands();
    updateTitle();
    resize(1280, 900);
    m_canvas->setFocus();
}

void ReportDesigner::install(Report &report, UiServices &ui)
{
    // ui is captured by reference, so it must outlive every call of report.designer. Each call
    // builds a fresh designer on the stack and runs it modally.
    report.designer = [&ui](Report &designed) {
        ReportDesigner designer(designed, ui, QApplication::activeWindow());
        ui.runModal(designer);
    };
}

QAction *ReportDesigner::command(const QString &name, const QString &text, const QKeySequence &shortcut, std::function<void()> run)
{
    // The action is parented to the dialog and added to it, so its shortcut works with
    // WindowShortcut context anywhere in the window, even when it is in no menu.
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    CommandGuard::connect(action, m_ui, std::move(run));
    return action;
}

QAction *ReportDesigner::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void ReportDesigner::buildCommands()
{
    // Reads the selection when the command runs, not when it is built.
    const auto selection = [this] { return m_canvas->selection(); };
    command(QStringLiteral("Save"), QStringLiteral("Save"), QKeySequence::Save, [this] { save(); });
    command(QStringLiteral("Preview"), QStringLiteral("Preview"), Qt::Key_F5, [this] { preview(); });
    command(QStringLiteral("Close"), QStringLiteral("Close"), {}, [this] { reject(); });

    command(QStringLiteral("Undo"), QStringLiteral("Undo"), QKeySequence::Undo, [this] { m_document.undoStack().undo(); });
    command(QStringLiteral("Redo"), QStringLiteral("Redo"), QKeySequence::Redo, [this] { m_document.undoStack().redo(); });
    // Copies first so the clipboard holds the objects before they are deleted.
    command(QStringLiteral("Cut"), QStringLiteral("Cut"), QKeySequence::Cut, [this, selection] {
        copy();
        m_document.deleteObjects(selection());
    });
    command(QStringLiteral("Copy"), QStringLiteral("Copy"), QKeySequence::Copy, [this] { copy(); });
    command(QStringLiteral("Paste"), QStringLiteral("Paste"), QKeySequence::Paste, [this] { paste(); });
    command(QStringLiteral("Delete"), QStringLiteral("Delete"), {}, [this, selection] { m_document.deleteObjects(selection()); });

    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Rectangle, ObjectKind::Picture, ObjectKind::Chart}) {
        const QString name = ObjectProperties::kindName(kind);
        // The object name is "Add" followed by the kind name; buildMenus and buildToolBar list
        // these names literally.
        command(QStringLiteral("Add") + name, name, {}, [this, kind] { place(kind); });
    }

    for (const auto &[slot, text] : AddableBands) {
        command(addBandName(text), QString::fromLatin1(text), {}, [this, slot] {
            // bandToAdd gives nullopt when the band already exists or has no group to go into;
            // otherwise the new band becomes the current one.
            if (const std::optional<BandRef> ref = bandToAdd(slot))
                m_canvas->setCurrentBand(m_document.addBand(*ref));
        });
    }
    command(QStringLiteral("AddDataSection"), QStringLiteral("Data section"), {},
            [this] { m_canvas->setCurrentBand(m_document.addDataSection({})); });
    command(QStringLiteral("AddGroup"), QStringLiteral("Group level..."), {}, [this] { addGroup(); });
    command(QStringLiteral("RemoveBand"), QStringLiteral("Remove band"), {}, [this] {
        if (const std::optional<BandRef> current = m_canvas->currentBand())
            m_document.removeBand(*current);
    });
    // by is -1 for up and +1 for down. The band's ref after the move becomes current, so the
    // canvas keeps pointing at the moved band.
    for (const int by : {-1, 1}) {
        command(by < 0 ? QStringLiteral("MoveBandUp") : QStringLiteral("MoveBandDown"),
                by < 0 ? QStringLiteral("Move section or group up") : QStringLiteral("Move section or group down"), {}, [this, by] {
                    if (const std::optional<BandRef> current = m_canvas->currentBand())
                        m_canvas->setCurrentBand(m_document.moveBand(*current, by));
                });
    }

    const std::pair<Alignment, QString> alignments[] = {
        {Alignment::Left, QStringLiteral("Left")},     {Alignment::Right, QStringLiteral("Right")},
        {Alignment::Top, QStringLiteral("Top")},       {Alignment::Bottom, QStringLiteral("Bottom")},
        {Alignment::HorizontalCenter, QStringLiteral("Centre")}, {Alignment::VerticalCenter, QStringLiteral("Middle")},
    };
    // The name and text are built from one word, e.g. Centre gives "AlignCentre" and "Align
    // centre".
    for (const auto &[alignment, text] : alignments) {
        command(QStringLiteral("Align") + text, QStringLiteral("Align ") + text.toLower(), {},
                [this, selection, alignment] { m_document.align(selection(), alignment); });
    }
    command(QStringLiteral("DistributeHorizontally"), QStringLiteral("Distribute horizontally"), {},
            [this, selection] { m_document.distribute(selection(), Qt::Horizontal); });
    command(QStringLiteral("DistributeVertically"), QStringLiteral("Distribute vertically"), {},
            [this, selection] { m_document.distribute(selection(), Qt::Vertical); });
    const std::tuple<SameSize, QString, QString> sizes[] = {
        {SameSize::Width, QStringLiteral("SameWidth"), QStringLiteral("Same width")},
        {SameSize::Height, QStringLiteral("SameHeight"), QStringLiteral("Same height")},
        {SameSize::Both, QStringLiteral("SameSize"), QStringLiteral("Same size")}};
    for (const auto &[which, name, text] : sizes)
        command(name, text, {}, [this, selection, which] { m_document.makeSameSize(selection(), which); });
    // The reordering returns the refs of the moved objects, and these are reselected so the
    // selection stays on them.
    command(QStringLiteral("BringToFront"), QStringLiteral("Bring to front"), {},
            [this, selection] { m_canvas->select(m_document.bringToFront(selection())); });
    command(QStringLiteral("SendToBack"), QStringLiteral("Send to back"), {},
            [this, selection] { m_canvas->select(m_document.sendToBack(selection())); });

    // Steps by a factor of 1.25 each way, so in then out returns to the same zoom: 1.0 becomes
    // 1.25, then 1.5625.
    command(QStringLiteral("ZoomIn"), QStringLiteral("Zoom +"), QKeySequence::ZoomIn, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    command(QStringLiteral("ZoomOut"), QStringLiteral("Zoom -"), QKeySequence::ZoomOut, [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    command(QStringLiteral("ZoomReset"), QStringLiteral("Zoom 100 %"), Qt::CTRL | Qt::Key_0, [this] { m_canvas->setZoom(1.0); });
}

void ReportDesigner::buildMenus(QMenuBar &menus)
{
    QMenu &file = *menus.addMenu(QStringLiteral("&File"));
    QMenu &edit = *menus.addMenu(QStringLiteral("&Edit"));
    QMenu &insert = *menus.addMenu(QStringLiteral("&Insert"));
    QMenu &band = *menus.addMenu(QStringLiteral("&Band"));
    QMenu &arrange = *menus.addMenu(QStringLiteral("&Arrange"));
    QMenu &view = *menus.addMenu(QStringLiteral("&View"));
    // An empty name (first character zero) stands for a separator.
    const auto add = [this](QMenu &menu, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (*name)
                menu.addAction(action(QString::fromLatin1(name)));
            else
                menu.addSeparator();
        }
    };
    add(file, {"Save", "Preview", "", "Close"});
    add(edit, {"Undo", "Redo", "", "Cut", "Copy", "Paste", "Delete"});
    add(insert, {"AddText", "AddLine", "AddRectangle", "AddPicture", "AddChart"});
    QMenu *addBand = band.addMenu(QStringLiteral("Add band"));
    addBand->setObjectName(QStringLiteral("AddBandMenu"));
    // Refilled each time it opens, because which bands can be added depends on the current band at
    // that moment. It is also filled once now so it has entries before it is first shown.
    connect(addBand, &QMenu::aboutToShow, this, [this, addBand] { fillAddBandMenu(*addBand); });
    fillAddBandMenu(*addBand);
    add(band, {"RemoveBand", "", "MoveBandUp", "MoveBandDown"});
    add(arrange, {"AlignLeft", "AlignRight", "AlignTop", "AlignBottom", "AlignCentre", "AlignMiddle", "",
                  "DistributeHorizontally", "DistributeVertically", "", "SameWidth", "SameHeight", "SameSize", "",
                  "BringToFront", "SendToBack"});
    add(view, {"ZoomIn", "ZoomOut", "ZoomReset"});
}

std::optional<BandRef> ReportDesigner::bandToAdd(BandRef::Slot slot) const
{
    // A page slot needs only the slot. A group's header or footer also needs the section and
    // group, which come from the current band. Example: with a band of section 1, group 0 current,
    // GroupHeader gives BandRef{GroupHeader, 1, 0}.
    BandRef ref{slot};
    if (ref.inGroup()) {
        const std::optional<BandRef> current = m_canvas->currentBand();
        if (!current || !current->inGroup())
            return std::nullopt;
        ref = BandRef{slot, current->section, current->group};
        // Also gives nullopt when the current band's group is not found in the template.
        if (!ref.groupIn(m_document.reportTemplate()))
            return std::nullopt;
    }
    return m_document.band(ref) ? std::nullopt : std::optional<BandRef>(ref);
}

void ReportDesigner::fillAddBandMenu(QMenu &menu)
{
    // clear only takes the actions off the menu. They belong to the dialog and are added again
    // below.
    menu.clear();
    for (const auto &[slot, text] : AddableBands) {
        QAction *add = action(addBandName(text));
        add->setEnabled(bandToAdd(slot).has_value());
        menu.addAction(add);
        // The data section and group entries go straight after Brought forward, so the menu
        // follows the page's band order.
        if (slot == BandRef::BroughtForward) {
            menu.addAction(action(QStringLiteral("AddDataSection")));
            QAction *group = action(QStringLiteral("AddGroup"));
            group->setEnabled(currentSection() >= 0);
            menu.addAction(group);
        }
    }
}

void ReportDesigner::buildToolBar(QToolBar &bar)
{
    bar.setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"Save", "Preview", "", "Undo", "Redo", "", "Cut", "Copy", "Paste", "Delete", "", "AddText", "AddLine",
                             "AddRectangle", "AddPicture", "AddChart", "", "ZoomOut"}) {
        if (*name)
            bar.addAction(action(QString::fromLatin1(name)));
        else
            bar.addSeparator();
    }
    // Sits between Zoom - and Zoom + and is rewritten on every viewChanged of the canvas.
    m_zoomLabel = new QLabel(QStringLiteral("100 %"));
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    bar.addWidget(m_zoomLabel);
    bar.addAction(action(QStringLiteral("ZoomIn")));
}

void ReportDesigner::updateCommands()
{
    const std::vector<ObjectRef> &selection = m_canvas->selection();
    const size_t count = selection.size();
    // Counts the selected objects that lie in the same band as the first. count_if calls the
    // lambda only for existing elements, so front() is reached only when the selection is
    // non-empty.
    const size_t inFirstBand = size_t(std::count_if(selection.begin(), selection.end(),
                                                    [&](const ObjectRef &r) { return r.band == selection.front().band; }));
    const std::optional<BandRef> current = m_canvas->currentBand();
    const auto enable = [this](std::initializer_list<const char *> names, bool on) {
        for (const char *name : names)
            action(QString::fromLatin1(name))->setEnabled(on);
    };
    enable({"Undo"}, m_document.undoStack().canUndo());
    enable({"Redo"}, m_document.undoStack().canRedo());
    enable({"Cut", "Copy", "Delete", "BringToFront", "SendToBack"}, count > 0);
    // A paste needs objects on the clipboard and at least one band to put them in.
    enable({"Paste"}, ObjectClipboard::holdsObjects(QApplication::clipboard()->mimeData()) && !m_document.bands().empty());
    // Aligning or sizing needs a reference object plus at least one other. Distributing needs
    // three, as the outer two stay in place.
    enable({"AlignLeft", "AlignRight", "AlignTop", "AlignBottom", "AlignCentre", "AlignMiddle", "SameWidth", "SameHeight", "SameSize"}, count > 1);
    enable({"DistributeHorizontally"}, count > 2);
    // Vertical distribution counts only objects in the first object's band. Example: three
    // selected, two in band A (first) and one in band B: horizontal is on, vertical is off.
    enable({"DistributeVertically"}, inFirstBand > 2);
    enable({"RemoveBand"}, current.has_value());
    enable({"MoveBandUp"}, current && m_document.canMoveBand(*current, -1));
    enable({"MoveBandDown"}, current && m_document.canMoveBand(*current, 1));
}

void ReportDesigner::place(ObjectKind kind)
{
    ReportObject prototype = ObjectProperties::prototype(kind);
    // Picture objects carry the file's bytes. Cancelling the file dialog places nothing.
    if (kind == ObjectKind::Picture) {
        const QString path = m_ui.openFileName(QStringLiteral("Open picture"), {}, QStringLiteral("Pictures (*.png *.svg)"), {});
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot open %1").arg(path));
        prototype.picture = file.readAll();
        // The suffix is compared without case, so "Logo.SVG" is stored as svg; any other suffix
        // counts as png.
        prototype.pictureType = QFileInfo(path).suffix().toLower() == QLatin1String("svg") ? QStringLiteral("svg") : QStringLiteral("png");
    }
    // The canvas now waits to place the prototype, so focus goes to it for the click or keys that
    // follow.
    m_canvas->setPlacing(prototype);
    m_canvas->setFocus();
}

void ReportDesigner::copy()
{
    std::vector<ReportObject> objects;
    for (const ObjectRef &ref : m_canvas->selection())
        objects.push_back(*m_document.object(ref));
    // With nothing selected, the clipboard keeps what it held before.
    if (!objects.empty())
        QApplication::clipboard()->setMimeData(ObjectClipboard::mimeData(objects));
}

void ReportDesigner::paste()
{
    const std::vector<BandRef> bands = m_document.bands();
    if (bands.empty())
        return;
    // The target is the first selected object's band, else the current band, else the first band
    // of the document.
    const BandRef target = !m_canvas->selection().empty() ? m_canvas->selection().front().band : m_canvas->currentBand().value_or(bands.front());
    // The pasted objects become the selection.
    m_canvas->select(m_document.paste(target, ObjectClipboard::objects(QApplication::clipboard()->mimeData())));
    m_canvas->setFocus();
}

int ReportDesigner::currentSection() const
{
    const std::optional<BandRef> current = m_canvas->currentBand();
    if (current && current->inSection())
        return current->section;
    // With no current band inside a section, the last section is used; an empty data list gives
    // -1.
    return int(m_document.reportTemplate().data.size()) - 1;
}

void ReportDesigner::addGroup()
{
    const int section = currentSection();
    if (section < 0)
        return;
    // The condition is edited against the dataset of the section's detail band. Cancelling adds no
    // group.
    const std::optional<QString> condition =
        editExpression({}, ExpressionEditor::Mode::Condition, m_document.datasetOf({BandRef::Detail, section}));
    if (condition)
        m_canvas->setCurrentBand(m_document.addGroup(section, *condition));
}

std::optional<QString> ReportDesigner::editExpression(const QString &text, ExpressionEditor::Mode mode, const QString &dataset)
{
    // Problems the editor finds are reported through the report's error display, as for typed
    // expressions.
    ExpressionEditor editor(m_document.catalog(), mode, dataset, [this](const QString &problem) { m_report.showError(problem); }, this);
    editor.setText(text);
    if (m_ui.runModal(editor) != QDialog::Accepted)
        return std::nullopt;
    return editor.text();
}

void ReportDesigner::preview()
{
    m_report.showReport();
}

bool ReportDesigner::save()
{
    // The template is written under CommandGuard, which returns whether the write got through.
    const bool saved = CommandGuard::guard(m_ui, [this] { m_report.saveTemplate(); });
    if (saved) {
        // Only after a successful save does m_loaded move on, so a later No restores this saved
        // version and not the first loaded one.
        m_loaded = m_report.reportTemplate();
        m_document.setSaved();
    }
    return saved;
}

bool ReportDesigner::mayClose()
{
    // An unmodified document closes without asking.
    if (!m_document.isModified())
        return true;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm"),
                         QStringLiteral("Save changes to %1?").arg(m_report.fileName()),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    question.setObjectName(QStringLiteral("SaveChangesQuestion"));
    // The engine's windows speak English, whatever language the program's buttons are in.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
    question.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    question.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    switch (m_ui.runModal(question)) {
    // Yes closes only if the save succeeds; a failed save keeps the window open.
    case QMessageBox::Yes: return save();
    case QMessageBox::No:
        // The report keeps the template as it was last saved, as the next print would read it.
        m_report.reportTemplate() = m_loaded;
        return true;
    // Cancel, or dismissing the box, keeps the designer open.
    default: return false;
    }
}

// QDialog's accept and reject both end here, so the Close command and Escape also pass through
// mayClose.
void ReportDesigner::done(int result)
{
    if (mayClose())
        QDialog::done(result);
}

void ReportDesigner::updateTitle()
{
    // The file name is followed by " *" while the document has unsaved changes.
    setWindowTitle(QStringLiteral("Report designer - %1%2").arg(m_report.fileName(), m_document.isModified() ? QStringLiteral(" *") : QString()));
}

} // namespace kb::report
