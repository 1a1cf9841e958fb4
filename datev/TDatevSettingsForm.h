#pragma once

#include "MasterEditDialog.h"

namespace kb {

class DatevTables;
class DbComboBox;

// "DATEV-Einstellungen": the DATEV settings of the current company, bound to the settings
// cursor of the tables it is given (opened on the company's row). "Speichern und Schließen"
// stores them, when every value is in its range; "Abbrechen" and the close box discard them.
class TDatevSettingsForm : public MasterEditDialog
{
    Q_OBJECT

public:
    TDatevSettingsForm(const MasterDialogServices &services, DatevTables &tables, const QString &company,
                       QWidget *parent);

private:
    void addChartRow();

    DatevTables &m_tables;
    DbComboBox *m_DBComboKontenrahmen = nullptr;
};

} // namespace kb
