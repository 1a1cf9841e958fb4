#pragma once

#include "MasterEditDialog.h"

namespace kb {

class CommandRegistry;
class TDataForm;

// The master data of the company FirmaTable stands on, bound to the cursor itself. When the
// program has the DATEV export, "DATEV-Einstellungen ..." opens the company's DATEV settings.
class TFirmaEditForm : public MasterEditDialog
{
    Q_OBJECT

public:
    TFirmaEditForm(const MasterDialogServices &services, TDataForm &data, const CommandRegistry &commands,
                   QWidget *parent);

    // The command that edits the current company's DATEV settings, installed by the DATEV export.
    static QString datevSettingsCommand() { return QStringLiteral("DatevEinstellungenClick"); }

    // Stores the company first: its settings belong to a stored company.
    void BtnDatevClick();

private:
    TDataForm &m_data;
    const CommandRegistry &m_commands;
};

} // namespace kb
