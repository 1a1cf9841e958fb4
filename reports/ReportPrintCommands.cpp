/*
 * Runs the three reports for a period. The menu commands get the period from the injected callback
 * and show the result, while withReport serves any caller that already has a period. The cash book
 * filters the journal table KasseTable, then restores its filter and its position. The two
 * overviews run their SQL through the shared Query. Each path writes the period text into the
 * current company's Print1 field and loads the template before handing the report to the caller's
 * use function.
 */
#include "ReportPrintCommands.h"

#include "ReportComponents.h"
#include "ReportRunner.h"
#include "ReportSql.h"
#include "TDataForm.h"

#include <QVariant>

namespace kb {

ReportPrintCommands::ReportPrintCommands(TDataForm &data, UiServices &ui, const FormatSettings &formats, QPrinter &printer,
                                         AskPeriod askPeriod)
    : m_data(data), m_ui(ui), m_formats(formats), m_printer(printer), m_askPeriod(std::move(askPeriod))
{
}

ReportComponents &ReportPrintCommands::reports()
{
    return ReportRunner::components(m_data, m_ui, m_formats, m_printer);
}

qint64 ReportPrintCommands::companyId()
{
    // The current row of FirmaTable is the company whose bookings the reports select.
    return m_data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger();
}

void ReportPrintCommands::setPrint1(const Period &period)
{
    // Print1 is written in edit mode and nothing here posts the change, so it stays an unsaved
    // edit of the company row.
    m_data.FirmaTable.edit();
    m_data.FirmaTable.fieldByName(QStringLiteral("Print1")).setAsString(ReportSql::periodText(period));
}

void ReportPrintCommands::Kassenbuch1Click()
{
    showReport(Printed::CashBook);
}

void ReportPrintCommands::Kontenbersicht1Click()
{
    showReport(Printed::Accounts);
}

void ReportPrintCommands::Gruppenbersicht1Click()
{
    showReport(Printed::Groups);
}

void ReportPrintCommands::showReport(Printed printed)
{
    // A cancelled dialog gives nullopt, and then nothing is prepared.
    if (const std::optional<Period> period = m_askPeriod())
        withReport(printed, *period, [](report::Report &report) { report.showReport(); });
}

void ReportPrintCommands::withReport(Printed printed, const Period &period, const std::function<void(report::Report &)> &use)
{
    switch (printed) {
    case Printed::CashBook: cashBook(period, use); return;
    case Printed::Accounts: overview(ReportSql::accounts(&period, companyId()), period, QStringLiteral("Konten.frf"), use); return;
    case Printed::Groups: overview(ReportSql::groups(&period, companyId()), period, QStringLiteral("Gruppen.frf"), use); return;
    }
}

void ReportPrintCommands::cashBook(const Period &period, const std::function<void(report::Report &)> &use)
{
    // The report walks the journal's own cursor: the grid and the entry panel neither follow each
    // row nor the filter; they hear once, at the end, and show the booking they showed before.
    Table &journal = m_data.KasseTable;
    Cursor::ControlsHold hold(journal);
    // The booking number is remembered only when the table is open and stands on a row; otherwise
    // shown stays invalid and no locate follows.
    const QVariant shown = journal.isOpen() && journal.position() >= 0
                              ? QVariant(journal.fieldByName(QStringLiteral("Nr")).asInteger())
                              : QVariant();
    // Both the error path and the normal path run this, so the filter, the report period and the
    // position are restored either way.
    const auto removeFilter = [this, &journal, &shown] {
        journal.setFilter({});
        journal.setFiltered(false);
        reports().clearPeriod();
        if (shown.isValid())
            journal.locate(QStringLiteral("Nr"), shown);
    };
    try {
        // The opening balance is read before the filter hides the bookings it comes from.
        reports().setPeriod(period.first, period.last, m_data.balanceAtStartOf(period.first));
        journal.setFilter(ReportSql::cashBookFilter(period));
        journal.setFiltered(true);
        setPrint1(period);
        ReportRunner::load(reports(), QStringLiteral("frDBDataSet1"), QStringLiteral("Kassenbuch.frf"));
        use(reports().frReport1);
    } catch (...) {
        removeFilter();
        throw;
    }
    removeFilter();
    // The hold is released only after the position is restored, so the controls hear once, and of
    // the final row.
    hold.release();
}

void ReportPrintCommands::overview(const QStringList &sql, const Period &period, const QString &templateFile,
                                   const std::function<void(report::Report &)> &use)
{
    // Closing first lets the same Query take the new SQL for each overview.
    m_data.Query.close();
    m_data.Query.setSql(sql);
    m_data.Query.open();
    setPrint1(period);
    ReportRunner::load(reports(), QStringLiteral("frDBDataSet3"), templateFile);
    use(reports().frReport1);
}

} // namespace kb
