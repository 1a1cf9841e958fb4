#pragma once

#include "MasterListDialog.h"

namespace kb {

class CommandRegistry;
class TDataForm;

// The company list: chooses the current company (the row FirmaTable stands on when the list
// closes) and creates, edits and deletes companies.
class TFirmaForm : public MasterListDialog
{
    Q_OBJECT

public:
    TFirmaForm(const MasterDialogServices &services, const FormatSettings &formats, TDataForm &data,
               const CommandRegistry &commands, QWidget *parent);

protected:
    std::unique_ptr<QDialog> createEditDialog() override;

private:
    MasterDialogServices m_services;
    TDataForm &m_data;
    const CommandRegistry &m_commands;
};

} // namespace kb
