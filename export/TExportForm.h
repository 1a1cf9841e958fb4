#pragma once

#include "DataTable.h"
#include "NoEscapeDialog.h"
#include "Period.h"
#include "PeriodArithmetic.h"

#include <QStringList>

#include <optional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kb {

class Clock;
class CommandRegistry;
class FormatSettings;
class HelpViewer;
class LineView;
class PeriodFields;
class QuickPeriodButtons;
class TDataForm;
class UiServices;

// "Buchungen exportieren": the current company's bookings of a period as semicolon-separated
// text, or as a spreadsheet file. The preview shows the text that "Exportieren" saves, as it was
// last built (the spreadsheet holds the same bookings and header); typing into the fields
// changes nothing until the preview is built again. When the program has the DATEV export,
// "DATEV-Export ..." runs it for the period of the fields.
class TExportForm : public NoEscapeDialog
{
    Q_OBJECT

public:
    TExportForm(TDataForm &data, UiServices &ui, const Clock &clock, HelpViewer &help, const FormatSettings &formats,
                const CommandRegistry &commands, QWidget *parent = nullptr);

    // The command that writes the current company's DATEV batch of a period, installed by the
    // DATEV export.
    static QString datevExportCommand() { return QStringLiteral("DATEVExportZeitraum"); }

    // The lines of the preview as last built.
    const QStringList &previewLines() const;

    void FormShow();
    void BtnMonthClick() { fillAndPreview(QuickPeriod::CurrentMonth); }
    void BtnLastMonthClick() { fillAndPreview(QuickPeriod::PreviousMonth); }
    void BtnYearClick() { fillAndPreview(QuickPeriod::CurrentYear); }
    void BtnPrevJahrClick() { fillAndPreview(QuickPeriod::PreviousYear); }
    void BtnPreviewClick();
    void BtnOKClick();
    void BtnDatevClick();
    void Button1Click();

    // "Export" and today as yyyymmdd, ".csv".
    QString defaultFileName() const;
    // The save dialog's file types: the semicolon file, the spreadsheet, any file.
    static QString saveFilters();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    QGridLayout *createPeriodAndColumns();
    QVBoxLayout *createColumnList();
    void createPreview();
    QHBoxLayout *createCommandButtons();
    void arrangeTabOrder();
    void connectHandlers();
    void fillAndPreview(QuickPeriod period);
    // The period of the six fields; nullopt after telling the user it is no period.
    std::optional<Period> typedPeriod() const;
    void showPreview(QStringList lines);
    report::DataTable previewedTable() const;

    TDataForm &m_data;
    UiServices &m_ui;
    const Clock &m_clock;
    HelpViewer &m_help;
    const FormatSettings &m_formats;
    const CommandRegistry &m_commands;
    // What the preview as last built shows: its period and whether a header line leads.
    struct Previewed
    {
        Period period;
        bool header = true;
    };
    std::optional<Previewed> m_previewed;
    QuickPeriodButtons *m_quickButtons = nullptr;
    PeriodFields *m_fields = nullptr;
    QListWidget *m_ListBox2 = nullptr;
    QCheckBox *m_CheckBox1 = nullptr;
    QPushButton *m_BtnPreview = nullptr;
    LineView *m_ExpList = nullptr;
    QPushButton *m_Button1 = nullptr;
    QPushButton *m_BtnDatev = nullptr; // only with the DATEV export
    QPushButton *m_BtnOK = nullptr;
    QPushButton *m_BtnCancel = nullptr;
};

} // namespace kb
