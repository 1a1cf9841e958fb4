/*
 * Registers the booking export under the command name "Buchungenexportieren1Click" for the menu
 * item "Buchungenexportieren1"; when the command runs, it opens a modal TExportForm that is given
 * the context's data module, UI services, clock, help, formats, command registry and main window.
 */
#include "ExportCommands.h"

#include "ApplicationContext.h"
#include "CommandRegistry.h"
#include "MainWindowServices.h"
#include "TExportForm.h"
#include "UiServices.h"

namespace kb {

void ExportCommands::install(ApplicationContext &context)
{
    context.commands.install(QStringLiteral("Buchungenexportieren1Click"), {QStringLiteral("Buchungenexportieren1")},
                             [&context] {
                                 Buchungenexportieren1Click(context.data, context.ui, context.clock, context.help,
                                                            context.formats, context.commands,
                                                            &context.mainWindow.window());
                             });
}

void ExportCommands::Buchungenexportieren1Click(TDataForm &data, UiServices &ui, const Clock &clock,
                                                HelpViewer &help, const FormatSettings &formats,
                                                const CommandRegistry &commands, QWidget *parent)
{
    // The dialog lives on the stack and is gone once runModal returns.
    TExportForm form(data, ui, clock, help, formats, commands, parent);
    ui.runModal(form);
}

} // namespace kb
