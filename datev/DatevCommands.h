#pragma once

#include "Period.h"

#include <functional>
#include <optional>

namespace kb {

struct ApplicationContext;

// The tax accountant's handoff: the menu item "Datei → DATEV-Export ..." (placed below the
// booking export), the same export for a period the caller has (the booking export dialog's
// "DATEV-Export ..."), and the command that edits a company's DATEV settings, which the company
// edit dialog offers as "DATEV-Einstellungen ...".
class DatevCommands
{
public:
    // Adds the menu item and installs DATEVExport1Click on it, and DATEVExportZeitraum and
    // DatevEinstellungenClick without control.
    static void install(ApplicationContext &context);

    // Settings (asked for when the company has none), period, the batch with every refusal
    // before a file is chosen, the file written whole, the closing message.
    static void DATEVExport1Click(ApplicationContext &context);
    // The same for the period given instead of one asked for.
    static void DATEVExportZeitraum(ApplicationContext &context, const Period &period);
    // The DATEV settings of the current company in their dialog; true when they were stored.
    static bool DatevEinstellungenClick(ApplicationContext &context);

private:
    // The one run of the export; askPeriod gives the period after the settings are there, or
    // nothing when the user cancelled.
    static void exportBatch(ApplicationContext &context, const std::function<std::optional<Period>()> &askPeriod);
};

} // namespace kb
