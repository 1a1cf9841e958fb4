/*
 * Supplies the "datev" format of the report tool: write finds the current company and its DATEV
 * settings, builds the export, writes the file and adds the export's details to the job's notes.
 */
#include "DatevToolFormat.h"

#include "Clock.h"
#include "DatevExport.h"
#include "DatevTables.h"
#include "Errors.h"
#include "TDataForm.h"

namespace kb {

ReportTool::Format DatevToolFormat::format()
{
    return {QStringLiteral("datev"), write, ReportPrintCommands::Printed::CashBook,
            QStringLiteral("                datev (nur mit kassenbuch): die Buchungen des Zeitraums als "
                           "DATEV-Buchungsstapel\n"
                           "                für den Steuerberater, mit den DATEV-Einstellungen der Firma")};
}

void DatevToolFormat::write(ReportTool::Job &job)
{
    TDataForm &data = job.data;
    if (data.FirmaTable.recordCount() == 0)
        throw Error(QStringLiteral("Es sind noch keine Firmen vorhanden"));
    // The company is the current row of FirmaTable, and its ID selects the settings.
    const QString company = data.FirmaTable.fieldByName(QStringLiteral("Firma")).asString();
    const std::optional<DatevSettings> settings =
        DatevTables(data).settingsOf(data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger());
    if (!settings)
        throw Error(DatevExport::noSettingsText(company)
                    + QStringLiteral(" Sie werden im Programm unter Stammdaten → Firmen → Firma bearbeiten → "
                                     "DATEV-Einstellungen eingetragen."));
    // The constructor throws the whole refusal, so no file is touched when the batch cannot be
    // made.
    const DatevExport batch(data, *settings, job.request.period, job.clock.now());
    batch.write(job.request.file);
    job.notes << batch.summary().details();
}

} // namespace kb
