#pragma once

#include "DesignerDocument.h"
#include "ExpressionEditor.h"

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kb {
class UiServices;
}

namespace kb::report {

class DesignerCanvas;
class FieldListPanel;
class PropertyPanel;
class Report;

// The designer window: the report's loaded template on a to-scale page with rulers, the palette,
// the band, arrange and clipboard commands, the field list and the property panel, undo and redo,
// save to the report's file name and a preview with the data the caller prepared. Closing with
// unsaved changes asks whether to save them; not saving puts the template back as it was loaded.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    ReportDesigner(Report &report, UiServices &ui, QWidget *parent = nullptr);

    // Makes this designer the one the report opens (frDesigner1).
    static void install(Report &report, UiServices &ui);

    DesignerDocument &document() { return m_document; }
    DesignerCanvas &canvas() { return *m_canvas; }
    PropertyPanel &properties() { return *m_properties; }
    FieldListPanel &fieldList() { return *m_fields; }
    QAction *action(const QString &objectName) const;

    // Writes the template to the report's file name; false when it failed (the error was shown).
    bool save();
    void done(int result) override;

private:
    QAction *command(const QString &name, const QString &text, const QKeySequence &shortcut, std::function<void()> run);
    void buildCommands();
    void buildMenus(QMenuBar &menus);
    void buildToolBar(QToolBar &bar);
    void fillAddBandMenu(QMenu &menu);
    // The band the add command for a slot adds: the page's, or the current group's header or
    // footer; nullopt when it is there already or there is no current group.
    std::optional<BandRef> bandToAdd(BandRef::Slot slot) const;
    void place(ObjectKind kind);
    void copy();
    void paste();
    void addGroup();
    // The section the group commands work on: the current band's, else the last one; -1: none.
    int currentSection() const;
    void preview();
    // Runs the expression editor; nullopt when cancelled.
    std::optional<QString> editExpression(const QString &text, ExpressionEditor::Mode mode, const QString &dataset);
    void updateCommands();
    // True when the window may close: nothing unsaved, or the user answered the question.
    bool mayClose();
    void updateTitle();

    Report &m_report;
    UiServices &m_ui;
    ReportTemplate m_loaded;
    DesignerDocument m_document;
    DesignerCanvas *m_canvas;
    PropertyPanel *m_properties;
    FieldListPanel *m_fields;
    QLabel *m_zoomLabel = nullptr;
};

} // namespace kb::report
