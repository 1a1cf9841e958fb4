/*
 * Wires the DATEV export and the DATEV settings dialog into the application. install adds a File
 * menu item and registers three commands whose lambdas hold a reference to the context, so the
 * context must outlive them. Both export commands run exportBatch and differ only in where the
 * period comes from. exportBatch checks for a company, gets or asks for its settings, then the
 * period, builds the DatevExport, asks for a path and writes. exportBatch reuses
 * DatevEinstellungenClick when settings are missing.
 */
#include "DatevCommands.h"

#include "ApplicationContext.h"
#include "Clock.h"
#include "CommandRegistry.h"
#include "DatevExport.h"
#include "DatevTables.h"
#include "Hint.h"
#include "MainWindowServices.h"
#include "TDataForm.h"
#include "TDatevSettingsForm.h"
#include "TTimeSpanForm.h"
#include "UiServices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <stdexcept>

namespace kb {

namespace {

// The dialogs of the settings command open over whatever dialog asked for them (the company
// edit dialog), else over the main window.
QWidget *dialogParent(ApplicationContext &context)
{
    // activeModalWidget is null when no modal dialog is open, and then the main window becomes the
    // parent.
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : &context.mainWindow.window();
}

QString currentCompany(const ApplicationContext &context)
{
    // Reads FirmaTable's current record, so it names whichever company the table is positioned on.
    return context.data.FirmaTable.fieldByName(QStringLiteral("Firma")).asString();
}

void addMenuItem(ApplicationContext &context)
{
    QWidget &window = context.mainWindow.window();
    auto *file = window.findChild<QMenu *>(QStringLiteral("Datei1"));
    auto *bookingExport = window.findChild<QAction *>(QStringLiteral("Buchungenexportieren1"));
    // Both are looked up by object name anywhere below the main window. A missing one is thrown as
    // logic_error during install.
    if (!file || !bookingExport)
        throw std::logic_error("No menu item Buchungenexportieren1 in Datei1");
    // Parented to the menu, so Qt deletes it together with the menu.
    auto *item = new QAction(QStringLiteral("DATE&V-Export ..."), file);
    item->setObjectName(QStringLiteral("DATEVExport1"));
    Hint::apply(*item, QStringLiteral("DATEV-Export|Buchungen eines Zeitraums als DATEV-Buchungsstapel für den "
                                      "Steuerberater exportieren"));
    const QList<QAction *> items = file->actions();
    // Inserting before the action after the booking export places the new item right below it.
    // When the booking export is last, next equals size, and nullptr makes insertAction append.
    const qsizetype next = items.indexOf(bookingExport) + 1;
    file->insertAction(next < items.size() ? items.at(next) : nullptr, item);
}

} // namespace

void DatevCommands::install(ApplicationContext &context)
{
    addMenuItem(context);
    // DATEVExport1Click is tied to the DATEVExport1 control, while DATEVExportZeitraum takes its
    // period from the caller.
    context.commands.install(QStringLiteral("DATEVExport1Click"), {QStringLiteral("DATEVExport1")},
                             [&context] { DATEVExport1Click(context); });
    context.commands.install(QStringLiteral("DATEVExportZeitraum"),
                             [&context](const Period &period) { DATEVExportZeitraum(context, period); });
    context.commands.install(QStringLiteral("DatevEinstellungenClick"), {},
                             [&context] { DatevEinstellungenClick(context); });
}

void DatevCommands::DATEVExport1Click(ApplicationContext &context)
{
    exportBatch(context, [&context] {
        return TTimeSpanForm::ask(context.ui, context.clock, &context.mainWindow.window());
    });
}

void DatevCommands::DATEVExportZeitraum(ApplicationContext &context, const Period &period)
{
    exportBatch(context, [&period] { return std::optional<Period>(period); });
}

void DatevCommands::exportBatch(ApplicationContext &context, const std::function<std::optional<Period>()> &askPeriod)
{
    TDataForm &data = context.data;
    // With no company there is no ID to read on the next line, so the command stops with a
    // message.
    if (data.FirmaTable.recordCount() == 0) {
        context.ui.message(QStringLiteral("Es sind noch keine Firmen vorhanden."));
        return;
    }
    const qint64 company = data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger();
    std::optional<DatevSettings> settings = DatevTables(data).settingsOf(company);
    if (!settings) {
        const bool enter = context.ui.confirm(DatevExport::noSettingsText(currentCompany(context))
                                              + QStringLiteral(" Wollen Sie sie jetzt eintragen?"));
        // Stops when the user declines or the settings dialog is not accepted. After acceptance,
        // the settings are read again from the tables.
        if (!enter || !DatevEinstellungenClick(context))
            return;
        settings = DatevTables(data).settingsOf(company);
    }
    // The period is asked only once settings exist, so the user is never asked for a period and
    // then turned away.
    const std::optional<Period> period = askPeriod();
    if (!period)
        return;
    // The constructor reads every booking and takes the creation time now, before the save dialog
    // opens.
    const DatevExport batch(data, *settings, *period, context.clock.now());
    const QString path = context.ui.saveFileName(QStringLiteral("DATEV-Export speichern"), QString(),
                                                 QStringLiteral("DATEV-Buchungsstapel (*.csv);;alle Dateien (*)"),
                                                 DatevExport::defaultFileName(currentCompany(context), *period),
                                                 SaveOptions{QStringLiteral("csv"), true});
    // An empty path means the save dialog was cancelled, so nothing is written.
    if (path.isEmpty())
        return;
    batch.write(path);
    context.ui.information(batch.summary().closingMessage(path));
}

bool DatevCommands::DatevEinstellungenClick(ApplicationContext &context)
{
    DatevTables tables(context.data);
    // The settings table is opened before the dialog receives the tables.
    tables.openSettings();
    TDatevSettingsForm dialog({context.ui, context.help}, tables, currentCompany(context), dialogParent(context));
    return context.ui.runModal(dialog) == QDialog::Accepted;
}

} // namespace kb
