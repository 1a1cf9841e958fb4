#pragma once

namespace kb {

struct ApplicationContext;

// The tax accountant's handoff: the menu item "Datei → DATEV-Export ..." (placed below the
// booking export) and the command that edits a company's DATEV settings, which the company edit
// dialog offers as "DATEV-Einstellungen ...".
class DatevCommands
{
public:
    // Adds the menu item and installs DATEVExport1Click on it and DatevEinstellungenClick without
    // control.
    static void install(ApplicationContext &context);

    // Settings (asked for when the company has none), period, the batch with every refusal
    // before a file is chosen, the file written whole, the closing message.
    static void DATEVExport1Click(ApplicationContext &context);
    // The DATEV settings of the current company in their dialog; true when they were stored.
    static bool DatevEinstellungenClick(ApplicationContext &context);
};

} // namespace kb
