/*
 * Builds the main window: a tool bar of command buttons with a progress bar, a second bar with a
 * record navigator, the entry panel above the journal grid and a bottom navigator, and a status
 * line whose right panel shows status tips. The window exists before the data form. setDataModule
 * later binds both navigators, the grid and the entry panel to KasseSource and makes the window
 * the data form's progress display. setCommands then wires menu items and buttons to commands. The
 * first programmatic show runs FormShow. Closing asks the backup question at most once and stores
 * pending edits.
 */
#include "TMainForm.h"

#include "CommandGuard.h"
#include "CommandRegistry.h"
#include "CurrencySymbolFile.h"
#include "DbGrid.h"
#include "DbNavigator.h"
#include "EntryPanel.h"
#include "FormatSettings.h"
#include "HelpContexts.h"
#include "HelpViewer.h"
#include "Hint.h"
#include "MainMenu.h"
#include "ProgramDirectory.h"
#include "ProgramSettings.h"
#include "TDataForm.h"
#include "ToolBarButton.h"
#include "UiServices.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

// Resources of a static library must be registered by name, outside any namespace.
static void registerIcons()
{
    Q_INIT_RESOURCE(toolbar_icons);
}

namespace kb {

namespace {

// Pixel sizes of the tool buttons, the progress bar, the version panel and the bottom navigator.
constexpr int toolButtonWidth = 80;
constexpr int toolButtonHeight = 36;
constexpr int progressBarWidth = 200;
constexpr int versionPanelWidth = 200;
constexpr int bottomNavigatorHeight = 25;

// Eight hints, handed in this order to each navigator's setHints; both navigators get the same
// list.
QStringList navigatorHints()
{
    return {QStringLiteral("Erster Kassenbucheintrag"), QStringLiteral("Vorheriger Kassenbucheintrag"),
            QStringLiteral("Nächster Kassenbucheintrag"), QStringLiteral("Letzter Kassenbucheintrag"),
            QStringLiteral("Kassenbucheintrag einfügen"), QStringLiteral("Kassenbucheintrag löschen"),
            QStringLiteral("Übernehmen"), QStringLiteral("Bearbeiten abbrechen")};
}

// One entry per journal column, in display order: the KasseTable field, the column title, a width,
// then flags passed to DbGrid as they stand.
QList<DbGrid::Column> journalColumns()
{
    return {
        {QStringLiteral("Datum"), QStringLiteral("Datum"), 70, false},
        {QStringLiteral("BelegNr"), QStringLiteral("BelegNr"), 70, false},
        {QStringLiteral("Kontoname"), QStringLiteral("Kontoname"), 120, false},
        {QStringLiteral("Buchungsbetrag"), QStringLiteral("Betrag"), 70, false},
        {QStringLiteral("UMSTinProzent"), QStringLiteral("USt %"), 50, false},
        // The title names the euro whatever currency symbol is set.
        {QStringLiteral("UMSTinEURO"), QStringLiteral("USt €"), 70, false},
        {QStringLiteral("Nettobuchungsbetrag"), QStringLiteral("Netto"), 70, true},
        {QStringLiteral("Zeilenbestand"), QStringLiteral("Bestand / Saldo"), 85, true, true},
        {QStringLiteral("Text"), QStringLiteral("Text"), 300, false},
        {QStringLiteral("Minuskonto"), QStringLiteral("Minus"), 0, false},
        {QStringLiteral("lfdNr"), QStringLiteral("lfdNr"), 0, false},
    };
}

} // namespace

// Pairs each handler name with the member that runs it, and setCommands turns every pair into the
// entry point of that name. Because the table is static, the returned span stays valid after the
// call.
std::span<const TMainForm::Delegation> TMainForm::delegations()
{
    static constexpr Delegation table[] = {
        {u"Kassenbuch1Click", &TMainForm::Kassenbuch1Click},
        {u"Kontenbersicht1Click", &TMainForm::Kontenbersicht1Click},
        {u"Gruppenbersicht1Click", &TMainForm::Gruppenbersicht1Click},
        {u"Kassenbuch4Click", &TMainForm::Kassenbuch4Click},
        {u"Kontenbersicht2Click", &TMainForm::Kontenbersicht2Click},
        {u"Gruppenbersicht2Click", &TMainForm::Gruppenbersicht2Click},
        {u"Datenkopieanlegen1Click", &TMainForm::Datenkopieanlegen1Click},
        {u"Datenkopiezurckschreiben1Click", &TMainForm::Datenkopiezurckschreiben1Click},
        {u"Buchungenexportieren1Click", &TMainForm::Buchungenexportieren1Click},
        {u"BtnSearchClick", &TMainForm::BtnSearchClick},
        {u"Kontensummen1Click", &TMainForm::Kontensummen1Click},
        {u"Kontengruppen2Click", &TMainForm::Kontengruppen2Click},
        {u"BtnBKasseClick", &TMainForm::BtnBKasseClick},
        {u"Konten1Click", &TMainForm::Konten1Click},
        {u"Kontengruppen1Click", &TMainForm::Kontengruppen1Click},
        {u"Texte1Click", &TMainForm::Texte1Click},
        {u"WhrungsSymbol1Click", &TMainForm::WhrungsSymbol1Click},
        {u"BtnFirmaClick", &TMainForm::BtnFirmaClick},
    };
    return table;
}

TMainForm::TMainForm(const QString &programDirectory, FormatSettings &formats, UiServices &ui, QWidget *parent)
    : QMainWindow(parent), m_formats(formats), m_ui(ui)
{
    // Registered first, because addToolButton loads its icons from ":/icons/" in this resource.
    registerIcons();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(UiServices::programTitle());
    resize(800, 600);
    QFont font = QApplication::font();
    // The font is set before any control is built, since the entry panel and its "..." buttons fix
    // their sizes from size hints at build time.
    font.setPointSize(8);
    setFont(font);

    // The currency symbol, settings and help viewer are ready before any control that uses them is
    // created.
    readCurrencySymbol(programDirectory);
    m_settings = std::make_unique<ProgramSettings>(programDirectory);
    m_help = std::make_unique<HelpViewer>(ProgramDirectory::helpFileFor(programDirectory));

    // Only menus that exist at this point get the filter. The bar's menus (children of the bar)
    // and the pop-up (a child of the window) are all found, as findChildren searches recursively.
    m_menu = std::make_unique<MainMenu>(*menuBar(), *this);
    // Menus are windows of their own: their hints would not reach the window by themselves.
    for (QMenu *menu : findChildren<QMenu *>())
        menu->installEventFilter(this);
    createToolBar();
    createNavigatorBand();
    createCentralArea();
    createStatusLine();
}

TMainForm::~TMainForm() = default;

// An unreadable file must not stop the start: the error is shown and the default symbol taken.
void TMainForm::readCurrencySymbol(const QString &programDirectory)
{
    // The default is set first, so a read that fails inside guard leaves it in place.
    m_formats.currencySymbol = CurrencySymbolFile::defaultSymbol();
    CommandGuard::guard(m_ui, [&] {
        m_formats.currencySymbol = CurrencySymbolFile::read(CurrencySymbolFile::path(programDirectory));
    });
}

void TMainForm::createToolBar()
{
    m_ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    m_ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_ToolBar1->setMovable(false);
    m_ToolBar1->setFloatable(false);

    // The Drucken button is kept so that ToolButton1Click can place the pop-up below it.
    m_ToolButton1 = addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("Drucken"), QStringLiteral("print"),
                                  QStringLiteral("Druckberichte|Druckberichte einsehen oder drucken"));
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("Daten kopieren"), QStringLiteral("backup"),
                  QStringLiteral("Datenkopie erstellen"))->setEnabled(false);
    addToolButton(QStringLiteral("BtnSearch"), QStringLiteral("Suchen"), QStringLiteral("search"),
                  QStringLiteral("Vorgang suchen"))->setEnabled(false);
    m_ToolBar1->addSeparator();
    addToolButton(QStringLiteral("BtnBKasse"), QStringLiteral("Auszählen"), QStringLiteral("cashcount"), {})
        ->setEnabled(false);
    m_ToolBar1->addSeparator();
    addToolButton(QStringLiteral("BtnFirma"), QStringLiteral("Firmen"), QStringLiteral("companies"),
                  QStringLiteral("Firmen bearbeiten"))->setEnabled(false);
    m_ToolBar1->addSeparator();
    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("Beenden"), QStringLiteral("exit"),
                  QStringLiteral("Programm beenden"));
    m_ToolBar1->addSeparator();

    // The range is 0 to 100 until setMaximum replaces it. Text is hidden, so only the bar's fill
    // shows progress.
    m_ProgressBar = new QProgressBar(m_ToolBar1);
    m_ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_ProgressBar->setFixedSize(progressBarWidth, toolButtonHeight);
    m_ProgressBar->setRange(0, 100);
    m_ProgressBar->setValue(0);
    m_ProgressBar->setTextVisible(false);
    m_ToolBar1->addWidget(m_ProgressBar);
}

QToolButton *TMainForm::addToolButton(const QString &name, const QString &caption, const QString &icon,
                                      const QString &hint)
{
    // The icon name selects a resource file; for example, "print" loads ":/icons/print.png".
    auto *button = new ToolBarButton(caption, QIcon(QStringLiteral(":/icons/%1.png").arg(icon)), m_ToolBar1);
    button->setObjectName(name);
    button->setFixedSize(toolButtonWidth, toolButtonHeight);
    Hint::apply(*button, hint);
    m_ToolBar1->addWidget(button);
    return button;
}

DbNavigator *TMainForm::createNavigator(const QString &name, QWidget *parent)
{
    auto *navigator = new DbNavigator(m_ui, parent);
    navigator->setObjectName(name);
    navigator->setHints(navigatorHints());
    return navigator;
}

void TMainForm::createNavigatorBand()
{
    // The break starts a new tool bar row, so the navigator band sits below ToolBar1 and not
    // beside it.
    addToolBarBreak();
    QToolBar *band = addToolBar(QStringLiteral("NavigatorBand"));
    band->setObjectName(QStringLiteral("NavigatorBand"));
    band->setMovable(false);
    band->setFloatable(false);
    m_DBNavigator1 = createNavigator(QStringLiteral("DBNavigator1"), band);
    // Expanding lets the navigator fill the whole width of its band.
    m_DBNavigator1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    band->addWidget(m_DBNavigator1);
}

void TMainForm::createCentralArea()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_GBEdit = new EntryPanel(m_ui, m_formats, central);
    layout->addWidget(m_GBEdit);

    auto *journal = new QGroupBox(QStringLiteral("ALLE VORGÄNGE:"), central);
    journal->setObjectName(QStringLiteral("GroupBox2"));
    auto *journalLayout = new QVBoxLayout(journal);
    journalLayout->setContentsMargins(2, 2, 2, 2);
    m_DBGrid1 = new DbGrid(m_ui, m_formats, journal);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Hint::apply(*m_DBGrid1, QStringLiteral("Kassenbuchungen|Sehen Sie hier die Buchungen, die bereits eingetragen wurden."));
    // The read-only background takes the window colour of the palette Qt uses for QMenu.
    m_DBGrid1->setReadOnlyBackground(QApplication::palette("QMenu").color(QPalette::Window));
    journalLayout->addWidget(m_DBGrid1);
    // The entry panel has a fixed height, so the journal with stretch 1 takes all remaining
    // height.
    layout->addWidget(journal, 1);

    m_DBNavigator2 = createNavigator(QStringLiteral("DBNavigator2"), central);
    m_DBNavigator2->setFixedHeight(bottomNavigatorHeight);
    layout->addWidget(m_DBNavigator2);

    setCentralWidget(central);
}

void TMainForm::createStatusLine()
{
    QStatusBar *line = statusBar();
    line->setObjectName(QStringLiteral("StatusLine"));
    // Status bar items get no frame of their own; the hint panel draws its own sunken frame
    // instead.
    line->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    m_versionPanel = new QLabel(QStringLiteral("Kassenbuch Version 1.2c"), line);
    m_versionPanel->setObjectName(QStringLiteral("VersionPanel"));
    m_versionPanel->setFixedWidth(versionPanelWidth);
    m_hintPanel = new QLabel(line);
    m_hintPanel->setObjectName(QStringLiteral("HintPanel"));
    m_hintPanel->setAlignment(Qt::AlignCenter);
    m_hintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->addWidget(m_versionPanel);
    // Stretch 1 gives the hint panel all width beyond the version panel's fixed 200.
    line->addWidget(m_hintPanel, 1);
}

// The window's own commands go into the registry like every subsystem's, and its delegating
// handlers become the entry points of the commands they name, so each menu item and tool button
// of the window runs its handler.
void TMainForm::setCommands(CommandRegistry &commands)
{
    // Stored before any entry point is set, since every delegating handler runs through
    // m_commands.
    m_commands = &commands;
    for (const Delegation &delegation : delegations())
        commands.setEntryPoint(delegation.handler.toString(), [this, method = delegation.method] { (this->*method)(); });
    commands.install(QStringLiteral("ToolButton1Click"), {QStringLiteral("ToolButton1")}, [this] { ToolButton1Click(); });
    commands.install(QStringLiteral("FilePrintSetup"), {QStringLiteral("Druckereinrichten1")}, [this] { FilePrintSetup(); });
    // One command can serve several objects: FileExit is bound to the Beenden1 menu item and to
    // the ToolButton2 tool button.
    commands.install(QStringLiteral("FileExit"), {QStringLiteral("Beenden1"), QStringLiteral("ToolButton2")},
                     [this] { FileExit(); });
    commands.install(QStringLiteral("bersicht1Click"), {QStringLiteral("bersicht1")}, [this] { bersicht1Click(); });
    commands.install(QStringLiteral("Suchbegriff1Click"), {QStringLiteral("Suchbegriff1")}, [this] { Suchbegriff1Click(); });
    commands.install(QStringLiteral("Kontakt1Click"), {QStringLiteral("Kontakt1")}, [this] { Kontakt1Click(); });
    commands.install(QStringLiteral("HelpAbout"), {QStringLiteral("Info1")}, [this] { HelpAbout(); });
}

void TMainForm::setDataModule(TDataForm &data)
{
    m_data = &data;
    m_DBNavigator1->bind(&data.KasseSource);
    m_DBNavigator2->bind(&data.KasseSource);
    m_DBGrid1->bind(&data.KasseSource);
    m_DBGrid1->setColumns(journalColumns());
    m_GBEdit->bind(data);
    // The window receives setMaximum, setPosition and reset during long data work. Program's
    // destructor clears this before the window goes.
    data.setProgress(this);
}

// Runs when the program shows the window, not when the user merely restores it.
void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // spontaneous is false only when the program calls show. Without a data module, FormShow does
    // not run. guard shows any error, and the window stays shown.
    if (!event->spontaneous() && m_data)
        CommandGuard::guard(m_ui, [this] { FormShow(); });
}

void TMainForm::FormShow()
{
    LoadTexts();
    // If the remembered company is not found, the current company record stays current.
    m_data->FirmaTable.locate(QStringLiteral("Firma"), m_settings->lastCompany());
    showCompanyInCaption();
    m_data->EnsureLfdNr();
}

void TMainForm::LoadTexts()
{
    Table &texts = m_data->TexteTable;
    QStringList list;
    // The loop leaves TexteTable at eof. An empty table gives an empty list, which clears the text
    // drop-down.
    for (texts.first(); !texts.eof(); texts.next())
        list << texts.fieldByName(QStringLiteral("Text")).asString();
    m_GBEdit->setTexts(list);
}

// The caption names the company that is current, also when the remembered one was not found.
void TMainForm::showCompanyInCaption()
{
    Table &companies = m_data->FirmaTable;
    if (companies.recordCount() == 0) {
        setWindowTitle(UiServices::programTitle());
        return;
    }
    // With Firma holding <name>, the title becomes the program title followed by " (<name>)".
    setWindowTitle(UiServices::programTitle() + QStringLiteral(" (")
                   + companies.fieldByName(QStringLiteral("Firma")).asString() + QLatin1Char(')'));
}

void TMainForm::redrawJournal()
{
    // After a format change, both the grid and the entry panel's amounts are redrawn with the new
    // symbol.
    m_DBGrid1->formatsChanged();
    m_GBEdit->redrawAmounts();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // std::exchange returns the old flag and clears it, so the backup question runs at most once.
    // After closeWithoutBackupQuestion it does not run at all. The event is always accepted, so
    // closing is never refused here.
    if (std::exchange(m_askForBackup, false))
        FormCloseQuery();
    FormClose();
    event->accept();
}

void TMainForm::closeWithoutBackupQuestion()
{
    m_askForBackup = false;
    close();
}

void TMainForm::FormCloseQuery()
{
    // The question is asked only when some subsystem has installed a FormCloseQuery command;
    // otherwise closing goes straight on.
    if (m_commands && m_commands->contains(QStringLiteral("FormCloseQuery")))
        m_commands->run(QStringLiteral("FormCloseQuery"));
}

void TMainForm::FormClose()
{
    if (m_data) {
        // FirmaTable is stored before KasseTable, and a failure in one does not stop the other.
        storePending(m_data->FirmaTable);
        storePending(m_data->KasseTable);
    }
    m_help->close();
}

// A change that cannot be stored is not lost without a word: the error is shown, then dropped.
void TMainForm::storePending(Table &table)
{
    if (!table.isEditing())
        return;
    // guard returns false when post fails, and the pending change is then cancelled.
    if (!CommandGuard::guard(m_ui, [&table] { table.post(); }))
        table.cancel();
}

// Example: a maximum of 0 or -5 gives the range 0 to 1, while 250 gives 0 to 250.
void TMainForm::setMaximum(int maximum)
{
    // A maximum of 0 would turn the bar into a busy indicator.
    m_ProgressBar->setRange(0, std::max(maximum, 1));
}

void TMainForm::setPosition(int position)
{
    // Inside a long piece of work, and at its end, the bar alone is painted and shown: the bar's
    // own repaint would paint every part of the window that the work has changed so far. The
    // window is painted as usual once control is back in the event loop.
    QBackingStore *store = backingStore();
    // Before the window has a backing store or native window, or while the bar is hidden, only the
    // value is set.
    if (!store || !windowHandle() || !m_ProgressBar->isVisible()) {
        m_ProgressBar->setValue(position);
        return;
    }
    m_ProgressBar->setUpdatesEnabled(false);
    m_ProgressBar->setValue(position);
    m_ProgressBar->setUpdatesEnabled(true);
    // The backing store covers the whole window, so the bar's rectangle is taken in window
    // coordinates. Only that rectangle is painted and flushed to the screen.
    const QRect bar(m_ProgressBar->mapTo(this, QPoint()), m_ProgressBar->size());
    store->beginPaint(bar);
    QPainter painter(store->paintDevice());
    m_ProgressBar->render(&painter, bar.topLeft(), QRegion(), QWidget::DrawChildren);
    painter.end();
    store->endPaint();
    store->flush(bar, windowHandle());
}

void TMainForm::reset()
{
    setPosition(0);
}

// The status tips of the window's controls and of its highlighted menu items end here; other
// windows show their own.
bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // Returning true stops the tip here, so it is not passed to the parent.
        ShowHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Status tips of the filtered menus are handled like the window's own.
    if (event->type() == QEvent::StatusTip)
        return TMainForm::event(event);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowHint(const QString &text)
{
    m_hintPanel->setText(text);
}

QString TMainForm::hintText() const
{
    return m_hintPanel->text();
}

void TMainForm::ToolButton1Click()
{
    // The pop-up opens at the button's bottom-left corner, converted to screen coordinates.
    m_menu->PopupMenu1->popup(m_ToolButton1->mapToGlobal(QPoint(0, m_ToolButton1->height())));
}

QPrinter &TMainForm::printer()
{
    // Created on first use: looking up the system's printers costs time the start need not spend.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void TMainForm::FilePrintSetup()
{
    // The dialog edits the shared printer, created on first use, so its settings apply wherever
    // printer() is used later.
    QPrintDialog dialog(&printer(), this);
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    m_ui.runModal(dialog);
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::bersicht1Click()
{
    m_help->showContents();
}

void TMainForm::Suchbegriff1Click()
{
    // Without help, no input box appears; a cancelled or empty entry is ignored.
    if (!m_help->isAvailable())
        return;
    bool ok = false;
    const QString word = m_ui.inputBox(QStringLiteral("Hilfe"), QStringLiteral("Suchwort eingeben:"), {}, &ok);
    if (ok && !word.isEmpty())
        m_help->searchKeyword(word);
}

void TMainForm::Kontakt1Click()
{
    m_help->showTopic(HelpContexts::Contact.number);
}

void TMainForm::HelpAbout()
{
    m_ui.information(QStringLiteral("Vuno Kassenbuch\n\nWeitere Informationen finden Sie in der Hilfe."));
}

// Each delegating handler runs the registry command of its own name. They are reached through the
// entry points set in setCommands, after m_commands is set.
void TMainForm::Kassenbuch1Click() { m_commands->run(QStringLiteral("Kassenbuch1Click")); }
void TMainForm::Kontenbersicht1Click() { m_commands->run(QStringLiteral("Kontenbersicht1Click")); }
void TMainForm::Gruppenbersicht1Click() { m_commands->run(QStringLiteral("Gruppenbersicht1Click")); }
void TMainForm::Kassenbuch4Click() { m_commands->run(QStringLiteral("Kassenbuch4Click")); }
void TMainForm::Kontenbersicht2Click() { m_commands->run(QStringLiteral("Kontenbersicht2Click")); }
void TMainForm::Gruppenbersicht2Click() { m_commands->run(QStringLiteral("Gruppenbersicht2Click")); }
void TMainForm::Datenkopieanlegen1Click() { m_commands->run(QStringLiteral("Datenkopieanlegen1Click")); }
void TMainForm::Datenkopiezurckschreiben1Click() { m_commands->run(QStringLiteral("Datenkopiezurckschreiben1Click")); }
void TMainForm::Buchungenexportieren1Click() { m_commands->run(QStringLiteral("Buchungenexportieren1Click")); }
void TMainForm::BtnSearchClick() { m_commands->run(QStringLiteral("BtnSearchClick")); }
void TMainForm::Kontensummen1Click() { m_commands->run(QStringLiteral("Kontensummen1Click")); }
void TMainForm::Kontengruppen2Click() { m_commands->run(QStringLiteral("Kontengruppen2Click")); }
void TMainForm::BtnBKasseClick() { m_commands->run(QStringLiteral("BtnBKasseClick")); }
void TMainForm::Konten1Click() { m_commands->run(QStringLiteral("Konten1Click")); }
void TMainForm::Kontengruppen1Click() { m_commands->run(QStringLiteral("Kontengruppen1Click")); }
void TMainForm::Texte1Click() { m_commands->run(QStringLiteral("Texte1Click")); }
void TMainForm::WhrungsSymbol1Click() { m_commands->run(QStringLiteral("WhrungsSymbol1Click")); }
void TMainForm::BtnFirmaClick() { m_commands->run(QStringLiteral("BtnFirmaClick")); }

} // namespace kb
