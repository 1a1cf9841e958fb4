#pragma once

#include "Period.h"

#include <QString>

namespace kb {

struct ApplicationContext;

// The audit trail's commands and its hook into every booking store: "Datei → Datenexport für die
// Betriebsprüfung ...", "Datei → Kassenbuch festschreiben ...", "Datei → Protokoll prüfen ...",
// "Berichte → Änderungsprotokoll ...". Installing also writes the change-log template where
// Data/ lacks it and checks the last entries of the change log.
class AuditCommands
{
public:
    static void install(ApplicationContext &context);

    static void DatenexportBetriebsprfung1Click(ApplicationContext &context);
    static void Kassenbuchfestschreiben1Click(ApplicationContext &context);
    static void Protokollprfen1Click(ApplicationContext &context);
    static void nderungsprotokoll1Click(ApplicationContext &context);
    // The change log of the current company over the period, as the report's preview shows it.
    static void showLog(ApplicationContext &context, const Period &period);

    static QString templateFile() { return QStringLiteral("Protokoll.frf"); }
    // Writes Protokoll.frf into the data directory unless it is there; true when written.
    static bool writeTemplateIfMissing(const QString &dataDirectory);
    // The check at start: a broken chain among the last entries is shown as a warning.
    static void checkRecentEntries(ApplicationContext &context);
};

} // namespace kb
