/*
 * Dialog for exporting the bookings of a chosen period. The period comes from the quick buttons or
 * the day, month and year fields; the preview button reads the bookings as semicolon lines, adds
 * the header line unless that is switched off, shows them, and records the period and header
 * choice in m_previewed. Exporting saves either the shown preview lines as a code page 1252 file,
 * or a workbook built from a fresh read of the recorded period. When the dialog is opened by the
 * program, the current month is previewed at once; the DATEV button exists only if its command is
 * registered.
 */
#include "TExportForm.h"

#include "BookingExport.h"
#include "Clock.h"
#include "CommandGuard.h"
#include "CommandRegistry.h"
#include "DialogParts.h"
#include "FormatSettings.h"
#include "HelpContexts.h"
#include "HelpViewer.h"
#include "LineView.h"
#include "PeriodFields.h"
#include "QuickPeriodButtons.h"
#include "ShortDateText.h"
#include "UiServices.h"
#include "XlsxWorkbook.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Resources of a static library must be registered by name, outside any namespace.
static void registerExportPictures()
{
    // Q_INIT_RESOURCE expands to calls whose names are declared at global scope, which is why this
    // helper stands outside namespace kb.
    Q_INIT_RESOURCE(exportpictures);
}

namespace kb {

namespace {

// Client area of the fixed-size dialog, passed to DialogParts::setUpFixed.
constexpr QSize ClientSize(530, 500);
constexpr int ButtonWidth = 90;
// The quick buttons stand a little lower than the frame, level with its first field.
constexpr int QuickButtonsDrop = 8;

// Filter texts are compared against the filter the save dialog reports, so each is kept in one
// constant.
const QString CsvFilter = QStringLiteral("CSV-Dateien (*.csv *.txt)");
const QString XlsxFilter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)");
const QString AllFilter = QStringLiteral("alle Dateien (*)");
const QString XlsxSuffix = QStringLiteral("xlsx");

QString periodText(const QString &day, const QString &month, const QString &year)
{
    // Example: day "1", month "3" and year "2024" give "1.3.2024" for ShortDateText to read.
    return day + QLatin1Char('.') + month + QLatin1Char('.') + year;
}

QString bookingsAffected(int count)
{
    // Singular text for one booking; any other count fills %1 in the plural text.
    return count == 1
        ? QStringLiteral("1 Buchung enthält Zeichen, die der Zeichensatz Windows-1252 nicht kennt; "
                         "sie stehen in der Datei als \"?\".")
        : QStringLiteral("%1 Buchungen enthalten Zeichen, die der Zeichensatz Windows-1252 nicht kennt; "
                         "sie stehen in der Datei als \"?\".").arg(count);
}

} // namespace

TExportForm::TExportForm(TDataForm &data, UiServices &ui, const Clock &clock, HelpViewer &help, const FormatSettings &formats,
                         const CommandRegistry &commands, QWidget *parent)
    : NoEscapeDialog(parent), m_data(data), m_ui(ui), m_clock(clock), m_help(help), m_formats(formats),
      m_commands(commands)
{
    // Registered before any control is built, since the heading loads its icon from these
    // resources.
    registerExportPictures();
    DialogParts::setUpFixed(*this, QStringLiteral("ExportForm"), QStringLiteral("Buchungen exportieren"), ClientSize);
    createControls();
    arrangeTabOrder();
    // Tab order and handlers need every control, so they follow createControls.
    connectHandlers();
}

// Top down: the heading; the quick buttons, the frame of fields and the column list side by side
// with the options below the frame and the list; the preview; the command buttons.
void TExportForm::createControls()
{
    auto *layout = new QVBoxLayout(this);
    DialogParts::addHeading(*this, *layout, QIcon(QStringLiteral(":/export/exportpicture.svg")),
                            QStringLiteral("Buchungen exportieren"));
    // Built before the preview is created, but the preview is placed below it in the layout.
    layout->addLayout(createPeriodAndColumns());
    createPreview();
    // Stretch factor 1 gives the preview all the height the other rows leave free.
    layout->addWidget(m_ExpList, 1);
    layout->addLayout(createCommandButtons());
}

QGridLayout *TExportForm::createPeriodAndColumns()
{
    m_quickButtons = new QuickPeriodButtons(this);
    m_fields = new PeriodFields(QStringLiteral("Zeitraum:"), this);
    m_CheckBox1 = new QCheckBox(QStringLiteral("Spaltenkopf nicht exportieren"), this);
    m_CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    m_BtnPreview = DialogParts::addButton(*this, QStringLiteral("BtnPreview"), QStringLiteral("Export-Vorschau"), ButtonWidth);

    auto *quick = new QVBoxLayout;
    quick->addSpacing(QuickButtonsDrop);
    quick->addWidget(m_quickButtons);
    auto *grid = new QGridLayout;
    grid->addLayout(quick, 0, 0, Qt::AlignTop);
    grid->addWidget(m_fields, 0, 1);
    grid->addLayout(createColumnList(), 0, 2);
    grid->addWidget(m_CheckBox1, 1, 1);
    grid->addWidget(m_BtnPreview, 1, 2);
    // Only the column of the list and preview button grows when the dialog is wider.
    grid->setColumnStretch(2, 1);
    return grid;
}

QVBoxLayout *TExportForm::createColumnList()
{
    m_ListBox2 = new QListWidget(this);
    m_ListBox2->setObjectName(QStringLiteral("ListBox2"));
    m_ListBox2->addItems(BookingExport::columnNames());
    // The frame's height sets the row's; the list scrolls within it.
    m_ListBox2->setMinimumHeight(0);
    // An ignored vertical size hint lets the grid row take its height from the period frame
    // instead of the list.
    m_ListBox2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("zu exportierende Spalten:"), this));
    column->addWidget(m_ListBox2, 1);
    return column;
}

void TExportForm::createPreview()
{
    m_ExpList = new LineView(this);
    m_ExpList->setObjectName(QStringLiteral("ExpList"));
    QPalette palette = m_ExpList->palette();
    // The preview's background takes the window colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_ExpList->setPalette(palette);
}

QHBoxLayout *TExportForm::createCommandButtons()
{
    m_Button1 = DialogParts::addButton(*this, QStringLiteral("Button1"), QStringLiteral("Hilfe ..."), ButtonWidth);
    m_BtnOK = DialogParts::addButton(*this, QStringLiteral("BtnOK"), QStringLiteral("Exportieren"), ButtonWidth);
    m_BtnOK->setDefault(true);
    m_BtnCancel = DialogParts::addButton(*this, QStringLiteral("BtnCancel"), QStringLiteral("Abbrechen"), ButtonWidth);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_Button1);
    // Without the DATEV command m_BtnDatev is never created and stays null.
    if (m_commands.contains(datevExportCommand())) {
        m_BtnDatev = DialogParts::addButton(*this, QStringLiteral("BtnDatev"), QStringLiteral("DATEV-Export ..."), ButtonWidth);
        buttons->addWidget(m_BtnDatev);
    }
    buttons->addStretch();
    buttons->addWidget(m_BtnOK);
    buttons->addWidget(m_BtnCancel);
    return buttons;
}

void TExportForm::arrangeTabOrder()
{
    QList<QWidget *> order = {
        m_quickButtons->button(QuickPeriod::CurrentMonth), m_quickButtons->button(QuickPeriod::PreviousMonth),
        m_quickButtons->button(QuickPeriod::CurrentYear), m_quickButtons->button(QuickPeriod::PreviousYear),
        m_fields->VonT, m_fields->VonM, m_fields->VonJ, m_fields->BisT, m_fields->BisM, m_fields->BisJ,
        m_ListBox2, m_CheckBox1, m_BtnPreview, m_ExpList, m_Button1, m_BtnDatev, m_BtnOK, m_BtnCancel,
    };
    // Drops the missing DATEV button, so the chain of tab links below has no gap.
    order.removeAll(nullptr);
    // Links each widget to the next in the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TExportForm::connectHandlers()
{
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::CurrentMonth), m_ui, [this] { BtnMonthClick(); });
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::PreviousMonth), m_ui, [this] { BtnLastMonthClick(); });
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::CurrentYear), m_ui, [this] { BtnYearClick(); });
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::PreviousYear), m_ui, [this] { BtnPrevJahrClick(); });
    CommandGuard::connect(m_BtnPreview, m_ui, [this] { BtnPreviewClick(); });
    CommandGuard::connect(m_BtnOK, m_ui, [this] { BtnOKClick(); });
    CommandGuard::connect(m_BtnCancel, m_ui, [this] { reject(); });
    CommandGuard::connect(m_Button1, m_ui, [this] { Button1Click(); });
    if (m_BtnDatev)
        CommandGuard::connect(m_BtnDatev, m_ui, [this] { BtnDatevClick(); });
}

void TExportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; only a show by the program fills in the current month again.
    if (!event->spontaneous())
        CommandGuard::guard(m_ui, [this] { FormShow(); });
}

void TExportForm::FormShow()
{
    BtnMonthClick();
}

void TExportForm::fillAndPreview(QuickPeriod period)
{
    // Fills the six fields from today's date and previews them at once.
    m_fields->setTexts(PeriodArithmetic::texts(period, m_clock.today()));
    BtnPreviewClick();
}

std::optional<Period> TExportForm::typedPeriod() const
{
    const PeriodTexts texts = m_fields->texts();
    const QDate today = m_clock.today();
    const std::optional<QDate> first = ShortDateText::read(periodText(texts.VonT, texts.VonM, texts.VonJ), today);
    const std::optional<QDate> last = ShortDateText::read(periodText(texts.BisT, texts.BisM, texts.BisJ), today);
    // Both dates must be readable; a single message covers either one failing, and no preview is
    // made.
    if (!first || !last) {
        m_ui.message(QStringLiteral("Das Datum wurde falsch eingetragen."));
        return std::nullopt;
    }
    return Period{*first, *last};
}

void TExportForm::BtnPreviewClick()
{
    const std::optional<Period> period = typedPeriod();
    if (!period)
        return;
    // Reads the bookings as lines; this also leaves the data module's Query open on the statement
    // and KontenTable on the last booking's account.
    QStringList lines = BookingExport::bookings(m_data, *period, BookingExport::Form::Lines).lines;
    // Recorded only after the read has returned, so a read that throws leaves the previous record
    // in place.
    m_previewed = Previewed{*period, !m_CheckBox1->isChecked()};
    if (m_previewed->header)
        lines.prepend(BookingExport::columnNames().join(QLatin1Char(';')));
    showPreview(std::move(lines));
}

// The preview holds only its text; the workbook reads the bookings of the previewed period again,
// as typed values.
report::DataTable TExportForm::previewedTable() const
{
    // Without a preview there is nothing recorded, and the workbook gets an empty table.
    if (!m_previewed)
        return {};
    // A second read of the database, so the workbook holds the rows as they stand now, which may
    // differ from the preview text.
    report::DataTable table = BookingExport::bookings(m_data, m_previewed->period, BookingExport::Form::Table).table;
    // Without columns the workbook gets no header row, matching the switched-off header line.
    if (!m_previewed->header)
        table.columns.clear();
    return table;
}

// One assignment of all lines: the view paints only those in sight, never one per line added.
void TExportForm::showPreview(QStringList lines)
{
    m_ExpList->setLines(std::move(lines));
}

const QStringList &TExportForm::previewLines() const
{
    return m_ExpList->lines();
}

QString TExportForm::defaultFileName() const
{
    // Example: "Export", then today as yyyyMMdd, then ".csv".
    return QStringLiteral("Export") + m_clock.today().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

QString TExportForm::saveFilters()
{
    return QStringList{CsvFilter, XlsxFilter, AllFilter}.join(QStringLiteral(";;"));
}

// The workbook holds the bookings of the preview as last built; it is chosen by its file type or
// by a name ending in ".xlsx", and its name always gets that extension.
void TExportForm::BtnOKClick()
{
    SaveOptions options{QStringLiteral("csv"), false};
    // Index 1 is the workbook filter's place in saveFilters, so that choice suggests the "xlsx"
    // extension.
    options.suffixForFilter = [](int index) { return index == 1 ? XlsxSuffix : QStringLiteral("csv"); };
    QString filter;
    const QString path = m_ui.saveFileName(QStringLiteral("Daten exporieren"), QString(), saveFilters(), defaultFileName(),
                                           options, &filter);
    // An empty path means the save dialog was cancelled, and the export dialog stays open.
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // Either signal is enough: the chosen filter, or a typed suffix of any letter case.
    if (filter == XlsxFilter || chosen.suffix().compare(XlsxSuffix, Qt::CaseInsensitive) == 0) {
        report::XlsxWorkbook::write(previewedTable(), QStringLiteral("Buchungen"), m_formats.currencySymbol,
                                    chosen.dir().filePath(chosen.completeBaseName() + QLatin1Char('.') + XlsxSuffix));
        accept();
        return;
    }
    // Writes the shown preview lines, header included; without a preview there are no lines to
    // write.
    const int affected = BookingExport::save(path, m_ExpList->lines());
    // Information appears only when at least one line held characters the code page lacks.
    if (affected > 0)
        m_ui.information(bookingsAffected(affected));
    accept();
}

// The batch covers the period the fields show, as "Export-Vorschau" would read it; the dialog
// stays open for the semicolon file.
void TExportForm::BtnDatevClick()
{
    // An unreadable date shows the message from typedPeriod and invokes nothing.
    if (const std::optional<Period> period = typedPeriod())
        m_commands.invoke(datevExportCommand(), *period);
}

void TExportForm::Button1Click()
{
    m_help.showTopic(HelpContexts::BookingExport.number);
}

} // namespace kb
