/*
 * Checks the running program's main window: layout, hints in tooltips and status line, shortcuts,
 * help commands, journal columns, the navigator's delete, and agreement between grid and entry
 * panel. Commands are tested through the registry. A CommandRecorder swaps each installed handler
 * for one that records its name, and triggerEveryControl fires every menu item and tool button,
 * mapping each control to the handlers it ran. Two tests use that map to require one command per
 * control and some control for every command. Dialogs and questions are answered from the scripted
 * UI services, queued before the action that asks.
 */
#include "ProgramFixture.h"
#include "UiCheck.h"

#include "CommandRegistry.h"
#include "DbNavigator.h"
#include "EntryPanel.h"
#include "HelpViewer.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <utility>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// A help file of three topics: the contents, one found by its keyword, and the contact topic.
const QByteArray HelpXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<help contents="1">
  <topic id="1" title="Inhalt"><body>&lt;p&gt;Inhalt&lt;/p&gt;</body></topic>
  <topic id="5" title="Das Journal"><keyword>Journal</keyword><body>&lt;p&gt;Journal&lt;/p&gt;</body></topic>
  <topic id="21" title="Kontakt"><keyword>Adresse</keyword><body>&lt;p&gt;Kontakt&lt;/p&gt;</body></topic>
</help>
)";

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Counting starts when the filter is installed, so paints before that are not seen.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds one per paint event. It returns false so the widget still receives and handles the
        // event.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Records the handlers run in place of every installed command.
class CommandRecorder
{
public:
    // Replaces each handler the registry lists with a lambda that appends that handler's name. The
    // lambdas capture this recorder, so it must outlive every trigger of the registry's commands.
    explicit CommandRecorder(CommandRegistry &registry)
    {
        for (const QString &handler : registry.handlers())
            registry.replace(handler, [this, handler] { m_ran << handler; });
    }
    // Returns the names recorded since the last take and empties the list, so each call yields
    // what one action ran.
    QStringList take() { return std::exchange(m_ran, {}); }

private:
    QStringList m_ran;
};

// Triggers every item of every menu and every button of the tool bar; what each ran, by
// "menu/item" or button name.
QMap<QString, QStringList> triggerEveryControl(TMainForm &window, CommandRecorder &recorder)
{
    QMap<QString, QStringList> ranBy;
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            // Separators run nothing, and a submenu's entry only opens it, so both are skipped.
            // The submenu's items are reached through the submenu, which findChildren also
            // returns.
            if (action->isSeparator() || action->menu())
                continue;
            action->trigger();
            // The key is the menu's object name, "/", then the action's object name. An action
            // shown in two menus gets one key for each.
            ranBy.insert(menu->objectName() + u"/"_s + action->objectName(), recorder.take());
        }
    }
    for (QToolButton *button : window.findChild<QToolBar *>(u"ToolBar1"_s)->findChildren<QToolButton *>()) {
        // Skipped because the tool bar's extension button runs no command of the registry.
        if (button->objectName().startsWith(u"qt_"_s))
            continue; // the tool bar's own extension button
        button->click();
        ranBy.insert(button->objectName(), recorder.take());
    }
    return ranBy;
}

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void layout();
    void controlHints_data();
    void controlHints();
    void menuItemHints_data();
    void menuItemHints();
    void menuTitleHint();
    void shortcutsWorkFromAnyControl_data();
    void shortcutsWorkFromAnyControl();
    void helpCommands_data();
    void helpCommands();
    void helpViewerClosesAtExit();
    void info();
    void everyMenuItemAndToolButtonRunsOneCommand();
    void delegatingHandlersAreTheEntryPointsOfTheirCommands();
    void printerSetupUsesTheProgramsPrinter();
    void printButtonOpensThePrintMenu();
    void journalColumns();
    void navigatorDelete_data();
    void navigatorDelete();
    void gridAndPanelShowTheSameBooking_data();
    void gridAndPanelShowTheSameBooking();
    void progressPaintsTheBarAlone();
};

void TstMainWindow::cleanup()
{
    verifyNoUiProblems();
}

void TstMainWindow::layout()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    TMainForm &window = program.window();
    // Fixed sizes in pixels that the window and its bars keep. The entry panel spans the full
    // window width.
    QCOMPARE(window.size(), QSize(800, 600));
    QCOMPARE(window.progressBar().size(), QSize(200, 36));
    auto *print = program.control<QToolButton>(u"ToolButton1"_s);
    QCOMPARE(print->size(), QSize(80, 36));
    QCOMPARE(print->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(!print->icon().isNull());
    QCOMPARE(window.entryPanel().height(), 105);
    QCOMPARE(window.entryPanel().width(), window.width());
    QCOMPARE(window.bottomNavigator().height(), 25);
    QCOMPARE(program.control<QLabel>(u"VersionPanel"_s)->text(), u"Kassenbuch Version 1.2c"_s);
    QCOMPARE(program.control<QLabel>(u"VersionPanel"_s)->width(), 200);
}

void TstMainWindow::controlHints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("print button") << u"ToolButton1"_s << u"Druckberichte"_s << u"Druckberichte einsehen oder drucken"_s;
    QTest::newRow("hint without bar") << u"ToolButton2"_s << u"Programm beenden"_s << u"Programm beenden"_s;
    QTest::newRow("journal") << u"DBGrid1"_s << u"Kassenbuchungen"_s
                             << u"Sehen Sie hier die Buchungen, die bereits eingetragen wurden."_s;
    QTest::newRow("entry field") << u"EditBeleg"_s << u"Belegnummer bearbeiten"_s << u"Belegnummer bearbeiten"_s;
}

// Pointing at a control shows the short part as tooltip and the long part in the status line;
// moving on to a control without hint empties the status line.
void TstMainWindow::controlHints()
{
    QFETCH(QString, control);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusText);
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    auto *widget = program.control<QWidget>(control);
    QVERIFY(widget);

    // Hovering the control raises its hint. QTRY_COMPARE polls with the event loop running until
    // the status line shows the long part.
    QTest::mouseMove(widget);
    QCOMPARE(widget->toolTip(), toolTip);
    QTRY_COMPARE(program.window().hintText(), statusText);

    // The version label has no hint, so moving onto it must clear the status line.
    QTest::mouseMove(program.control<QLabel>(u"VersionPanel"_s));
    QTRY_COMPARE(program.window().hintText(), QString());
}

void TstMainWindow::menuItemHints_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("printer setup") << u"Datei1"_s << u"Druckereinrichten1"_s << u"Drucker einrichten"_s;
    QTest::newRow("exit") << u"Datei1"_s << u"Beenden1"_s << u"Diese Anwendung beenden"_s;
    QTest::newRow("info") << u"Hilfe1"_s << u"Info1"_s << u"Programminformationen anzeigen"_s;
    QTest::newRow("item without hint") << u"Hilfe1"_s << u"Kontakt1"_s << QString();
}

void TstMainWindow::menuItemHints()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, statusText);
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    // A prior hint is set, so the item without a hint must empty the status line rather than leave
    // it as it was.
    program.window().ShowHint(u"vorher"_s);
    auto *popup = program.control<QMenu>(menu);
    popup->popup(program.window().mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // Making the item active is what hovering it does, and it sets the status text directly.
    popup->setActiveAction(program.control<QAction>(item));
    QCOMPARE(program.window().hintText(), statusText);
    popup->close();
}

void TstMainWindow::menuTitleHint()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QMenuBar *bar = program.window().menuBar();
    // Activating the menu's title in the bar shows the menu's own hint.
    bar->setActiveAction(program.control<QMenu>(u"Bearbeiten1"_s)->menuAction());
    QCOMPARE(program.window().hintText(), u"Bearbeitenmenü"_s);
    program.control<QMenu>(u"Bearbeiten1"_s)->close();
}

void TstMainWindow::shortcutsWorkFromAnyControl_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("date field") << u"DatumEdit"_s;
    QTest::newRow("text drop-down") << u"DBLText"_s;
    QTest::newRow("journal") << u"DBGrid1"_s;
}

void TstMainWindow::shortcutsWorkFromAnyControl()
{
    QFETCH(QString, focus);
    ProgramDirectory dir;
    // The help file is needed for F1 to open the viewer.
    dir.writeFile(u"kasse.hlp"_s, HelpXml);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    auto *control = program.control<QWidget>(focus);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());

    bool searched = false;
    // The search dialog is rejected at once; the flag proves Ctrl+F reached it from whichever
    // control had focus.
    program.ui.expectDialog(u"SearchForm"_s, [&searched](QDialog &) {
        searched = true;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(searched);

    // Sent to the widget that has focus now, which may differ from the one given focus before
    // Ctrl+F.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(program.window().helpViewer().isVisible());
    // Topic 1 is the contents topic of HelpXml.
    QCOMPARE(program.window().helpViewer().currentTopic(), 1);
}

void TstMainWindow::helpCommands_data()
{
    QTest::addColumn<bool>("withHelpFile");
    QTest::addColumn<QString>("item");
    QTest::addColumn<std::optional<QString>>("word");
    QTest::addColumn<int>("topic");  // 0: no help window
    // Topic ids are those of HelpXml: 1 contents, 5 found by the keyword Journal, 21 contact.
    QTest::newRow("contents") << true << u"bersicht1"_s << std::optional<QString>() << 1;
    QTest::newRow("contact") << true << u"Kontakt1"_s << std::optional<QString>() << 21;
    QTest::newRow("keyword") << true << u"Suchbegriff1"_s << std::optional<QString>(u"Journal"_s) << 5;
    // An empty optional stands for cancelling the prompt, an empty string for confirming it empty;
    // neither opens the help.
    QTest::newRow("keyword cancelled") << true << u"Suchbegriff1"_s << std::optional<QString>() << 0;
    QTest::newRow("empty keyword") << true << u"Suchbegriff1"_s << std::optional<QString>(QString()) << 0;
    QTest::newRow("contents without help file") << false << u"bersicht1"_s << std::optional<QString>() << 0;
    QTest::newRow("contact without help file") << false << u"Kontakt1"_s << std::optional<QString>() << 0;
    QTest::newRow("keyword without help file") << false << u"Suchbegriff1"_s << std::optional<QString>() << 0;
}

void TstMainWindow::helpCommands()
{
    QFETCH(bool, withHelpFile);
    QFETCH(QString, item);
    QFETCH(std::optional<QString>, word);
    QFETCH(int, topic);
    ProgramDirectory dir;
    if (withHelpFile)
        dir.writeFile(u"kasse.hlp"_s, HelpXml);
    RunningProgram program(dir.path());
    // Only the keyword item asks for input, and only when a help file exists. Without one, no row
    // queues an answer.
    const bool asks = withHelpFile && item == u"Suchbegriff1"_s;
    if (asks)
        program.ui.inputs << word;

    program.control<QAction>(item)->trigger();
    HelpViewer &help = program.window().helpViewer();
    QCOMPARE(help.isVisible(), topic != 0);
    if (topic != 0)
        QCOMPARE(help.currentTopic(), topic);
    // The keyword prompt must be the only thing shown. Every other row, including those without a
    // help file, shows nothing at all.
    QCOMPARE(described(program.ui.shown), asks ? QStringList{u"Hilfe | Suchwort eingeben: | "_s} : QStringList());
}

void TstMainWindow::helpViewerClosesAtExit()
{
    ProgramDirectory dir;
    dir.writeFile(u"kasse.hlp"_s, HelpXml);
    RunningProgram program(dir.path());
    program.control<QAction>(u"Kontakt1"_s)->trigger();
    QVERIFY(program.window().helpViewer().isVisible());
    // Queues the answer to the question asked when the window closes; whatever it is, the help
    // viewer must end up hidden.
    program.ui.confirmations << false;
    program.window().close();
    QVERIFY(!program.window().helpViewer().isVisible());
}

// Every item of every menu (the print button's menu and items that subsystems add among them) and
// every tool button runs exactly one installed command through the registry: none is left
// disabled, unbound, bound twice or wired past the registry's guard, and every command with
// controls is reachable.
void TstMainWindow::everyMenuItemAndToolButtonRunsOneCommand()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    CommandRecorder recorder(program.commands());
    const QMap<QString, QStringList> ranBy = triggerEveryControl(program.window(), recorder);
    // More than 20 controls ensures the walk found the menus and tool bar at all.
    QVERIFY(ranBy.size() > 20);

    QStringList faults;
    QSet<QString> reached{u"FormCloseQuery"_s, u"DatevEinstellungenClick"_s}; // commands without control
    for (auto control = ranBy.cbegin(); control != ranBy.cend(); ++control) {
        // A fault reads like "menu/item ran nothing" or "menu/item ran A, B", naming the control
        // and what it ran.
        if (control->size() != 1)
            faults << control.key() + u" ran "_s + (control->isEmpty() ? u"nothing"_s : control->join(u", "_s));
        // Collects every handler any control ran, so handlers no control reaches are left over for
        // the next check.
        reached.unite(QSet<QString>(control->cbegin(), control->cend()));
    }
    QCOMPARE(faults.join(u"; "_s), QString());
    QStringList unreached;
    // Every handler the registry holds must have been reached by a control or be one of the two
    // listed above.
    for (const QString &handler : program.commands().handlers()) {
        if (!reached.contains(handler))
            unreached << handler;
    }
    QCOMPARE(unreached.join(u", "_s), QString());
}

// The window's delegating handlers are exactly these; each runs the command of its name, which is
// installed and has a control that runs it. A misspelt name in the window's table would leave the
// command's controls running past the window.
void TstMainWindow::delegatingHandlersAreTheEntryPointsOfTheirCommands()
{
    QStringList expected{u"Kassenbuch1Click"_s, u"Kontenbersicht1Click"_s, u"Gruppenbersicht1Click"_s,
                         u"Kassenbuch4Click"_s, u"Kontenbersicht2Click"_s, u"Gruppenbersicht2Click"_s,
                         u"Datenkopieanlegen1Click"_s, u"Datenkopiezurckschreiben1Click"_s,
                         u"Buchungenexportieren1Click"_s, u"BtnSearchClick"_s, u"Kontensummen1Click"_s,
                         u"Kontengruppen2Click"_s, u"BtnBKasseClick"_s, u"Konten1Click"_s,
                         u"Kontengruppen1Click"_s, u"Texte1Click"_s, u"WhrungsSymbol1Click"_s,
                         u"BtnFirmaClick"_s};
    // Both lists are sorted, so the order of the window's table does not matter.
    expected.sort();
    QStringList names;
    for (const TMainForm::Delegation &delegation : TMainForm::delegations())
        names << delegation.handler.toString();
    names.sort();
    QCOMPARE(names, expected);

    ProgramDirectory dir;
    RunningProgram program(dir.path());
    CommandRecorder recorder(program.commands());
    const QMap<QString, QStringList> ranBy = triggerEveryControl(program.window(), recorder);
    // The delegations are checked again against a fresh program, whose handlers are all replaced
    // by the recorder.
    for (const TMainForm::Delegation &delegation : TMainForm::delegations()) {
        const QString handler = delegation.handler.toString();
        QVERIFY2(program.commands().contains(handler), qPrintable(handler));
        (program.window().*delegation.method)();
        QCOMPARE(recorder.take(), QStringList{handler});
        // keys() with the one-element list returns the controls that ran this handler and nothing
        // else.
        const QStringList controls = ranBy.keys(QStringList{handler});
        QVERIFY2(!controls.isEmpty(), qPrintable(handler + u" has no control"_s));
    }
}

void TstMainWindow::info()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    program.control<QAction>(u"Info1"_s)->trigger();
    QCOMPARE(described(program.ui.shown),
             QStringList{u"Information | Vuno Kassenbuch\n\nWeitere Informationen finden Sie in der Hilfe. | "_s});
}

// The chosen printer lives in the window, where the reports will take it from.
void TstMainWindow::printerSetupUsesTheProgramsPrinter()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QPrinter *shownFor = nullptr;
    // Captures the printer the dialog was given and rejects the dialog.
    program.ui.expectDialog(u"QPrintDialog"_s, [&](QDialog &dialog) {
        shownFor = qobject_cast<QPrintDialog *>(&dialog)->printer();
        return int(QDialog::Rejected);
    });
    program.control<QAction>(u"Druckereinrichten1"_s)->trigger();
    // The print dialog is recorded with an empty text and the caption checked next.
    QCOMPARE(program.ui.texts(), QStringList{QString()});
    QCOMPARE(program.ui.shown.first().caption, u"Drucker einrichten"_s);
    // The dialog edits the window's own printer object, not a copy.
    QCOMPARE(shownFor, &program.window().printer());
}

void TstMainWindow::printButtonOpensThePrintMenu()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QTest::mouseClick(program.control<QToolButton>(u"ToolButton1"_s), Qt::LeftButton);
    auto *popup = program.control<QMenu>(u"PopupMenu1"_s);
    QTRY_VERIFY(popup->isVisible());
    QStringList items;
    for (QAction *action : popup->actions())
        items << action->text();
    // The empty entry is the separator between the journal report and the two overviews.
    QCOMPARE(items, (QStringList{u"Kassenbuch"_s, QString(), u"Kontenübersicht"_s, u"Gruppenübersicht"_s}));
    popup->close();
}

void TstMainWindow::journalColumns()
{
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-15"_s, u"B-1"_s, u"119"_s, Erloese19, 1, u"119"_s);
    dir.addBooking(1, u"2007-03-16"_s, u"B-2"_s, u"10"_s, Buerobedarf, 2, u"109"_s);
    RunningProgram program(dir.path());
    DbGrid &grid = program.window().grid();
    QStringList titles;
    QList<int> widths;
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        titles << grid.model()->headerData(column, Qt::Horizontal).toString();
        widths << grid.horizontalHeader()->sectionSize(column);
    }
    QCOMPARE(titles, (QStringList{u"Datum"_s, u"BelegNr"_s, u"Kontoname"_s, u"Betrag"_s, u"USt %"_s, u"USt €"_s,
                                  u"Netto"_s, u"Bestand / Saldo"_s, u"Text"_s, u"Minus"_s, u"lfdNr"_s}));
    // The given widths, except where a title would be clipped.
    QList<int> expected{70, 70, 120, 70, 50, 70, 70, 85, 300};
    for (int column = 0; column < expected.size(); ++column) {
        // The width the title needs in the header.
        const int titleWidth = grid.horizontalHeader()->sectionSizeHint(column);
        QVERIFY2(widths[column] >= titleWidth, qPrintable(titles[column]));
        // Raises each given width to its title's width. A column given 50 whose title needs 58 is
        // expected at 58.
        expected[column] = std::max(expected[column], titleWidth);
    }
    // Only the first nine columns have given widths; Minus and lfdNr are left to the grid.
    QCOMPARE(widths.mid(0, 9), expected);
    // The minus flag is shown as the words Falsch and Wahr, not as 0 and 1.
    QCOMPARE(program.cell(0, u"Minus"_s), u"Falsch"_s);
    QCOMPARE(program.cell(1, u"Minus"_s), u"Wahr"_s);
    QCOMPARE(program.cell(1, u"Bestand / Saldo"_s), u"109,00 €"_s);
    QCOMPARE(program.cell(1, u"lfdNr"_s), u"2"_s);
    // Netto (6) and Bestand / Saldo (7) are read-only; Kontoname (2) can be edited.
    QVERIFY(grid.isReadOnlyColumn(6));
    QVERIFY(grid.isReadOnlyColumn(7));
    QVERIFY(!grid.isReadOnlyColumn(2));
}

void TstMainWindow::navigatorDelete_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("journal");
    // Deleting B-1 (100) renumbers B-2 and B-3 as 1 and 2 and recomputes their balances: 0 - 30 =
    // -30, then -30 + 20 = -10.
    QTest::newRow("confirmed: renumbered and balanced again") << true << QStringList{u"B-2 1 -30"_s, u"B-3 2 -10"_s};
    QTest::newRow("declined: unchanged") << false << QStringList{u"B-1 1 100"_s, u"B-2 2 70"_s, u"B-3 3 90"_s};
}

void TstMainWindow::navigatorDelete()
{
    QFETCH(bool, confirmed);
    QFETCH(QStringList, journal);
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"100"_s, Erloese19, 1, u"100"_s);
    dir.addBooking(1, u"2007-03-02"_s, u"B-2"_s, u"30"_s, Buerobedarf, 2, u"70"_s);
    dir.addBooking(1, u"2007-03-02"_s, u"B-3"_s, u"20"_s, Erloese19, 3, u"90"_s);
    {
        // The block ends the program before the journal is read back from the directory.
        RunningProgram program(dir.path());
        QToolButton *remove = program.window().bottomNavigator().button(DbNavigator::Button::Delete);
        QCOMPARE(remove->toolTip(), u"Kassenbucheintrag löschen"_s);
        program.ui.confirmations << confirmed;
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(program.ui.texts(ScriptedUiServices::Kind::Confirmation), QStringList{u"Datensatz löschen?"_s});
        // The cursor starts on the first row, so Delete acts on B-1.
        QCOMPARE(program.cell(0, u"BelegNr"_s), confirmed ? u"B-2"_s : u"B-1"_s);
        program.quit();
    }
    QCOMPARE(dir.journal(1), journal);
}

// What the user sees of the current booking: the grid's focus frame, its highlighted rows, the
// cursor and the entry panel's receipt number.
QString shownBooking(RunningProgram &program)
{
    DbGrid &grid = program.window().grid();
    QStringList highlighted;
    for (const QModelIndex &cell : grid.selectionModel()->selectedIndexes())
        highlighted << program.cell(cell.row(), u"BelegNr"_s);
    // row() is -1 when the grid has no current index, which shows as "-".
    const int current = grid.currentIndex().row();
    return u"frame %1, highlight %2, cursor %3, panel %4"_s.arg(
        current < 0 ? u"-"_s : program.cell(current, u"BelegNr"_s), highlighted.join(u","_s),
        program.field(u"BelegNr"_s).asString(), program.control<QLineEdit>(u"EditBeleg"_s)->text());
}

void TstMainWindow::gridAndPanelShowTheSameBooking_data()
{
    // Each row's action runs against the program started by the test, so the data rows only
    // describe steps.
    QTest::addColumn<std::function<void(RunningProgram &)>>("act");
    QTest::addColumn<QString>("booking");
    // Clicks the receipt number's cell of a booking where the grid shows it now.
    const auto click = [](RunningProgram &program, const QString &belegNr) {
        DbGrid &grid = program.window().grid();
        int row = 0;
        while (program.cell(row, u"BelegNr"_s) != belegNr)
            ++row;
        const QModelIndex cell = grid.model()->index(row, 1);
        // Scrolls first: the journal is longer than the grid, so the row may be out of view, and
        // visualRect gives the spot to click.
        grid.scrollTo(cell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    };
    const auto saveNew = [](RunningProgram &program) {
        QTest::mouseClick(program.control<QPushButton>(u"BtnAdd"_s), Qt::LeftButton);
    };
    // Saving with no amount leaves an empty new row. A click elsewhere must drop it and bring B-35
    // into all four views.
    QTest::newRow("a click after Speichern / Neu drops the empty row")
        << std::function([=](RunningProgram &program) {
               saveNew(program);
               click(program, u"B-35"_s);
           })
        << u"B-35"_s;
    QTest::newRow("a click on the booking above the empty row")
        << std::function([=](RunningProgram &program) {
               saveNew(program);
               click(program, u"B-40"_s);
           })
        << u"B-40"_s;
    // Typing 5 into the new booking's amount and saving stores it and opens another new row; the
    // click on B-38 must still land on B-38.
    QTest::newRow("a click after a booking was stored")
        << std::function([=](RunningProgram &program) {
               saveNew(program);
               QTest::keyClicks(program.control<QLineEdit>(u"EditBetrag"_s), u"5"_s);
               saveNew(program);
               click(program, u"B-38"_s);
           })
        << u"B-38"_s;
    // Refreshing on the last booking must keep B-40 current.
    QTest::newRow("a refresh") << std::function([](RunningProgram &program) {
        program.kasse().last();
        program.kasse().refresh();
    }) << u"B-40"_s;
    QTest::newRow("a jump of the search") << std::function([](RunningProgram &program) {
        // Nr is the running number, so Nr 2 is the booking B-2.
        program.kasse().locate(u"Nr"_s, 2);
    }) << u"B-2"_s;
    // Switching to the second company and back shows company 1 again from its first booking.
    QTest::newRow("a company switch and back") << std::function([](RunningProgram &program) {
        program.kasse().last();
        program.data().FirmaTable.locate(u"Firma"_s, u"Zweite Firma"_s);
        program.data().FirmaTable.locate(u"Firma"_s, u"Beispielfirma"_s);
    }) << u"B-1"_s;
}

// A journal longer than the grid, so that dropping a row moves the rows in view.
void TstMainWindow::gridAndPanelShowTheSameBooking()
{
    QFETCH(std::function<void(RunningProgram &)>, act);
    QFETCH(QString, booking);
    ProgramDirectory dir;
    QStringList rows{u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweite Firma')"_s};
    // Forty bookings, two a day: nr / 2 + 1, padded to two digits, gives day 01 for nr 1, 02 for
    // nr 2 and 3, and up to 21 for nr 40.
    for (int nr = 1; nr <= 40; ++nr)
        rows << u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"Kontoname\", "
                "\"KontoID\", \"Minuskonto\") VALUES (1, '2007-03-%1', 'B-%2', 10, 'Erlöse 19 % USt', 2, 0)"_s
                    .arg(nr / 2 + 1, 2, 10, QLatin1Char('0'))
                    .arg(nr);
    // One booking of company 2, so the switch in the last row has something to show.
    rows << u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\") VALUES (2, '2007-03-01', 'Z-1', 5)"_s;
    dir.execute(rows);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    act(program);
    // Focus frame, highlight, cursor and panel must all name the same booking.
    QCOMPARE(shownBooking(program), u"frame %1, highlight %1, cursor %1, panel %1"_s.arg(booking));
    QCOMPARE(program.kasse().state(), CursorState::Browse);
}

// Inside a long walk and at its end the bar shows each position at once, while the rest of the
// window, which the walk is changing, waits for the event loop.
void TstMainWindow::progressPaintsTheBarAlone()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    TMainForm &window = program.window();
    // Runs the pending events so that earlier paints are not counted.
    QCoreApplication::processEvents();
    const PaintCounter bar(&window.progressBar());
    const PaintCounter grid(window.grid().viewport());
    // Schedules a grid repaint that must stay pending while the bar is updated.
    window.grid().viewport()->update();

    window.setMaximum(100);
    window.setPosition(40);
    QCOMPARE(window.progressBar().value(), 40);
    // setPosition paints the bar once, at once, without the event loop running.
    QCOMPARE(bar.paints, 1);
    QCOMPARE(grid.paints, 0);

    window.reset();
    QCOMPARE(window.progressBar().value(), 0);
    QCOMPARE(bar.paints, 2);
    QCOMPARE(grid.paints, 0);
    // Once the event loop runs, the pending grid update is painted.
    QTRY_VERIFY(grid.paints > 0);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
