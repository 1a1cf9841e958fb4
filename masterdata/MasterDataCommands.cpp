/*
 * Registers the master-data menu commands and runs them against one shared ApplicationContext.
 * install binds each command name, together with the object names that trigger it, to a handler.
 * Each list handler builds its dialog on the stack, runs it modally and lets it go out of scope.
 * After the dialog closes, some handlers carry its effect into the main window: the company list
 * updates the remembered company and the window caption, and the text list reloads the texts. The
 * currency symbol is asked for directly, applied to the shared format settings and written to a
 * file in the program directory.
 */
#include "MasterDataCommands.h"

#include "ApplicationContext.h"
#include "CommandRegistry.h"
#include "CurrencySymbolFile.h"
#include "FormatSettings.h"
#include "MainWindowServices.h"
#include "ProgramSettings.h"
#include "TDataForm.h"
#include "TFirmaForm.h"
#include "TGruppeForm.h"
#include "TKontenForm.h"
#include "TTextForm.h"
#include "UiServices.h"

#include <QStringList>

namespace kb {

namespace {

MasterDialogServices servicesOf(ApplicationContext &context)
{
    // Only the ui and help services go into this bundle; showList passes formats and data
    // separately.
    return {context.ui, context.help};
}

// Creates the list dialog for the command, shows it modally and destroys it.
template <typename Dialog, typename... Extra>
void showList(ApplicationContext &context, const Extra &...extra)
{
    // Extra arguments are spliced in between the data and the parent, which is where TFirmaForm
    // takes its CommandRegistry; the dialog is destroyed when this function returns.
    Dialog dialog(servicesOf(context), context.formats, context.data, extra..., &context.mainWindow.window());
    context.ui.runModal(dialog);
}

void adoptCurrentCompany(ApplicationContext &context)
{
    context.data.EnsureLfdNr();
    // Without any company the field reads empty: the remembered name and the caption say so.
    const QString company = context.data.FirmaTable.fieldByName(QStringLiteral("Firma")).asString();
    context.settings.setLastCompany(company);
    // The caption is the program title with the company in parentheses, for example "<title>
    // (Firma A)", or "<title> ()" when there is no company.
    context.mainWindow.window().setWindowTitle(UiServices::programTitle() + QStringLiteral(" (") + company
                                               + QLatin1Char(')'));
}

} // namespace

void MasterDataCommands::install(ApplicationContext &context)
{
    CommandRegistry &commands = context.commands;
    // Each lambda captures the context by reference, so the context must outlive every handler
    // held by the registry.
    commands.install(QStringLiteral("BtnFirmaClick"), {QStringLiteral("BtnFirma"), QStringLiteral("Firmen1")},
                     [&context] { BtnFirmaClick(context); });
    commands.install(QStringLiteral("Konten1Click"), {QStringLiteral("Konten1"), QStringLiteral("SpeedButton1")},
                     [&context] { Konten1Click(context); });
    commands.install(QStringLiteral("Kontengruppen1Click"), {QStringLiteral("Kontengruppen1")},
                     [&context] { Kontengruppen1Click(context); });
    commands.install(QStringLiteral("Texte1Click"), {QStringLiteral("Texte1"), QStringLiteral("SpeedButton2")},
                     [&context] { Texte1Click(context); });
    commands.install(QStringLiteral("WhrungsSymbol1Click"), {QStringLiteral("WhrungsSymbol1")},
                     [&context] { WhrungsSymbol1Click(context); });
}

void MasterDataCommands::BtnFirmaClick(ApplicationContext &context)
{
    showList<TFirmaForm>(context, context.commands);
    adoptCurrentCompany(context);
}

void MasterDataCommands::Konten1Click(ApplicationContext &context)
{
    showList<TKontenForm>(context);
}

void MasterDataCommands::Kontengruppen1Click(ApplicationContext &context)
{
    showList<TGruppeForm>(context);
}

void MasterDataCommands::Texte1Click(ApplicationContext &context)
{
    showList<TTextForm>(context);
    context.mainWindow.LoadTexts();
}

void MasterDataCommands::WhrungsSymbol1Click(ApplicationContext &context)
{
    bool ok = false;
    const QString symbol = context.ui.inputBox(QStringLiteral("Eingabe"), QStringLiteral("Währungs-Kürzel:"),
                                               context.formats.currencySymbol, &ok);
    // Cancel leaves the symbol, the journal and the file unchanged. A confirmed empty entry is
    // stored as it is.
    if (!ok)
        return;
    context.formats.currencySymbol = symbol;
    // The shared formats are changed before the redraw, and the file is written only after both.
    context.mainWindow.redrawJournal();
    CurrencySymbolFile::write(CurrencySymbolFile::path(context.programDirectory), symbol);
}

} // namespace kb
