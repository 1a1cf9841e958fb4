/*
 * Builds the chart window's menu bar and tool bar and connects each item to a TDiagrammForm member
 * through CommandGuard with the given UiServices. Every action, button and button group is
 * parented to the form, which therefore owns them and deletes them with itself. Each item carries
 * an objectName, and menu items and tool buttons for the same command call the same member, so
 * both routes run the same code. The chart-type items and buttons and the help item get no handler
 * and are disabled.
 */
#include "ChartWindowMenus.h"

#include "ChartToolIcons.h"
#include "CommandGuard.h"
#include "TDiagrammForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace kb {

namespace {

using Handler = void (TDiagrammForm::*)();

// A null handler leaves the action unconnected; the callers pass one only for placeholders, which
// they then disable.
QAction *action(TDiagrammForm &form, UiServices &ui, const QString &name, const QString &text, Handler handler)
{
    auto *item = new QAction(text, &form);
    item->setObjectName(name);
    if (handler)
        CommandGuard::connect(item, ui, [window = &form, handler] { (window->*handler)(); });
    return item;
}

QToolButton *toolButton(TDiagrammForm &form, UiServices &ui, const QString &name, const QString &hint,
                        ChartToolIcons::Kind icon, Handler handler)
{
    auto *button = new QToolButton(&form);
    // The hint serves as both tooltip and status tip, and autoRaise draws the button flat until
    // the pointer is over it.
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(ChartToolIcons::icon(icon));
    button->setAutoRaise(true);
    if (handler)
        CommandGuard::connect(button, ui, [window = &form, handler] { (window->*handler)(); });
    return button;
}

} // namespace

void ChartWindowMenus::buildMenuBar(TDiagrammForm &form, UiServices &ui, QMenuBar &bar)
{
    QMenu *file = bar.addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("Datei1"));
    // Save and print share their handlers with the ToolButton12 and ToolButton13 buttons of the
    // tool bar.
    file->addAction(action(form, ui, QStringLiteral("Speichernunter1"), QStringLiteral("Speichern &unter..."), &TDiagrammForm::ToolButton12Click));
    file->addSeparator();
    file->addAction(action(form, ui, QStringLiteral("Drucken1"), QStringLiteral("&Drucken"), &TDiagrammForm::ToolButton13Click));
    file->addSeparator();
    file->addAction(action(form, ui, QStringLiteral("Beenden1"), QStringLiteral("&Beenden"), &TDiagrammForm::Beenden1Click));

    QMenu *edit = bar.addMenu(QStringLiteral("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("Bearbeiten1"));
    QAction *copy = action(form, ui, QStringLiteral("Kopieren1"), QStringLiteral("&Kopieren (Bitmap)"), &TDiagrammForm::Kopieren1Click);
    // With WindowShortcut, Ctrl+C works anywhere in the form's window, not only while the menu is
    // open.
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    edit->addAction(copy);
    edit->addAction(action(form, ui, QStringLiteral("SpeziellesKopieren1"), QStringLiteral("K&opieren als Metafile"),
                           &TDiagrammForm::SpeziellesKopieren1Click));
    edit->addSeparator();
    edit->addAction(action(form, ui, QStringLiteral("Datentabellekopieren1"), QStringLiteral("&Datentabelle kopieren"),
                           &TDiagrammForm::Datentabellekopieren1Click));

    QMenu *view = bar.addMenu(QStringLiteral("&Ansicht"));
    view->setObjectName(QStringLiteral("Ansicht1"));
    view->addAction(action(form, ui, QStringLiteral("Vergrern1"), QStringLiteral("&Vergrößern"), &TDiagrammForm::ToolButton6Click));
    view->addAction(action(form, ui, QStringLiteral("Verkleinern1"), QStringLiteral("Verkleine&rn"), &TDiagrammForm::ToolButton7Click));
    view->addAction(action(form, ui, QStringLiteral("N100Prozent1"), QStringLiteral("100 Prozent"), &TDiagrammForm::ToolButton9Click));
    view->addSeparator();
    // The three chart-type entries come from name/text pairs and have no handler; each one is
    // disabled.
    for (const auto &[name, text] : {std::pair{QStringLiteral("Kreisdiagramm1"), QStringLiteral("&Kreisdiagramm")},
                                     std::pair{QStringLiteral("Balkendiagramm1"), QStringLiteral("&Balkendiagramm")},
                                     std::pair{QStringLiteral("Liniendiagramm1"), QStringLiteral("&Liniendiagramm")}}) {
        QAction *type = action(form, ui, name, text, {});
        type->setEnabled(false);
        view->addAction(type);
    }
    view->addSeparator();
    // These items call the same handlers as the TBLegend buttons, but unlike them they are not
    // checkable, so the menu shows no current legend position.
    QMenu *legend = view->addMenu(QStringLiteral("Legende"));
    legend->setObjectName(QStringLiteral("Legende1"));
    legend->addAction(action(form, ui, QStringLiteral("Oben1"), QStringLiteral("&Oben"), &TDiagrammForm::TBLegendTopClick));
    legend->addAction(action(form, ui, QStringLiteral("Unten1"), QStringLiteral("&Unten"), &TDiagrammForm::TBLegendBottomClick));
    legend->addAction(action(form, ui, QStringLiteral("Links1"), QStringLiteral("&Links"), &TDiagrammForm::TBLegendLeftClick));
    legend->addAction(action(form, ui, QStringLiteral("Rechts1"), QStringLiteral("&Rechts"), &TDiagrammForm::TBLegendRightClick));
    legend->addAction(action(form, ui, QStringLiteral("Ohne1"), QStringLiteral("Ohne"), &TDiagrammForm::TBNoLegendClick));

    QMenu *help = bar.addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("N1"));
    // A disabled placeholder without a handler.
    QAction *helpItem = action(form, ui, QStringLiteral("Hilfe1"), QStringLiteral("&Hilfe"), {});
    helpItem->setEnabled(false);
    help->addAction(helpItem);
    help->addSeparator();
    help->addAction(action(form, ui, QStringLiteral("Info1"), QStringLiteral("&Info"), &TDiagrammForm::Info1Click));
}

QToolButton *ChartWindowMenus::buildToolBar(TDiagrammForm &form, UiServices &ui, QToolBar &bar)
{
    using Icon = ChartToolIcons::Kind;
    bar.setIconSize(QSize(20, 20));
    bar.addWidget(toolButton(form, ui, QStringLiteral("ToolButton12"), QStringLiteral("Speichern / Exportieren"), Icon::Save,
                             &TDiagrammForm::ToolButton12Click));
    bar.addWidget(toolButton(form, ui, QStringLiteral("ToolButton13"), QStringLiteral("Drucken"), Icon::Print,
                             &TDiagrammForm::ToolButton13Click));
    bar.addSeparator();

    // A QButtonGroup is exclusive by default, so checking one chart-type button unchecks the
    // others.
    auto *types = new QButtonGroup(&form);
    // The pie button is made first so it can get its text and later be returned; the other two are
    // created inline in the loop list.
    QToolButton *pie = toolButton(form, ui, QStringLiteral("ToolButton14"), QStringLiteral("Kreisdiagramm"), Icon::Pie, {});
    pie->setText(QStringLiteral("Kreis"));
    pie->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QToolButton *button : {pie,
                                toolButton(form, ui, QStringLiteral("ToolButton15"), QStringLiteral("Balkendiagramm"), Icon::Bar, {}),
                                toolButton(form, ui, QStringLiteral("ToolButton16"), QStringLiteral("Liniendiagramm"), Icon::Line, {})}) {
        // Checkable but disabled: the user cannot switch the chart type, while code can still set
        // the checked state.
        button->setCheckable(true);
        button->setEnabled(false);
        types->addButton(button);
        bar.addWidget(button);
    }
    // Pie is the chart-type button checked from the start.
    pie->setChecked(true);
    bar.addSeparator();

    bar.addWidget(toolButton(form, ui, QStringLiteral("ToolButton6"), QStringLiteral("Vergrößern"), Icon::ZoomIn, &TDiagrammForm::ToolButton6Click));
    bar.addWidget(toolButton(form, ui, QStringLiteral("ToolButton7"), QStringLiteral("Verkleinern"), Icon::ZoomOut, &TDiagrammForm::ToolButton7Click));
    bar.addWidget(toolButton(form, ui, QStringLiteral("ToolButton9"), QStringLiteral("100 Prozent"), Icon::Zoom100, &TDiagrammForm::ToolButton9Click));
    bar.addSeparator();

    // A second exclusive group: a click on one legend button unchecks the one checked before.
    auto *legends = new QButtonGroup(&form);
    const std::initializer_list<std::tuple<QString, QString, Icon, Handler>> legendButtons{
        {QStringLiteral("TBLegendTop"), QStringLiteral("Legende oben"), Icon::LegendTop, &TDiagrammForm::TBLegendTopClick},
        {QStringLiteral("TBLegendBottom"), QStringLiteral("Legende unten"), Icon::LegendBottom, &TDiagrammForm::TBLegendBottomClick},
        {QStringLiteral("TBLegendLeft"), QStringLiteral("Legende links"), Icon::LegendLeft, &TDiagrammForm::TBLegendLeftClick},
        {QStringLiteral("TBLegendRight"), QStringLiteral("Legende rechts"), Icon::LegendRight, &TDiagrammForm::TBLegendRightClick},
        {QStringLiteral("TBNoLegend"), QStringLiteral("ohne Legende"), Icon::NoLegend, &TDiagrammForm::TBNoLegendClick},
    };
    for (const auto &[name, hint, icon, handler] : legendButtons) {
        QToolButton *button = toolButton(form, ui, name, hint, icon, handler);
        button->setCheckable(true);
        // Only TBLegendTop starts checked.
        button->setChecked(name == QStringLiteral("TBLegendTop"));
        legends->addButton(button);
        bar.addWidget(button);
    }
    // The pie button is the only tool-bar widget handed back to the caller.
    return pie;
}

} // namespace kb
