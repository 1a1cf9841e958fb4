#pragma once

#include "DatevTables.h"
#include "MasterEditDialog.h"

class QLineEdit;

namespace kb {

class TDataForm;

// The account KontenTable stands on: name, bookkeeping number, VAT percentage and minus flag,
// bound to the cursor, and the account's tax key for the DATEV batch, which lives in a table of
// its own and is stored together with the account.
class TKontenEditForm : public MasterEditDialog
{
    Q_OBJECT

public:
    TKontenEditForm(const MasterDialogServices &services, TDataForm &data, QWidget *parent);

    void accept() override;

protected:
    // The tax key is read when the dialog shows: the list appends a new account only after it
    // created the dialog.
    void showEvent(QShowEvent *event) override;

private:
    void addTaxKeyRow();

    TDataForm &m_data;
    DatevTables m_datev;
    QLineEdit *m_EditBUSchluessel = nullptr;
};

} // namespace kb
