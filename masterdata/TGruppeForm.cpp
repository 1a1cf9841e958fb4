/*
 * Sets up the generic list dialog for account groups over GruppenSource, with name and type
 * columns. Editing opens a TGruppeEditForm with the same services, formats and data; the formats
 * are needed because that dialog builds its own grids.
 */
#include "TGruppeForm.h"

#include "HelpContexts.h"
#include "MasterDataIcons.h"
#include "TDataForm.h"
#include "TGruppeEditForm.h"

namespace kb {

namespace {

MasterDialogFrame::Frame frame()
{
    return {QStringLiteral("GruppeForm"), QStringLiteral("Konten-Gruppen"), {451, 335},
            MasterDataIcons::icon(QStringLiteral("groups")), QStringLiteral("Konten-Gruppen auswählen / bearbeiten"),
            QStringLiteral("Wählen Sie links die Gruppe aus, die Sie bearbeiten wollen."), HelpContexts::AccountGroups.number};
}

MasterListDialog::List list()
{
    MasterListDialog::List list;
    // Columns Gruppe, 150 wide, and Typ, 85 wide.
    list.columns = {{QStringLiteral("Gruppe"), {}, 150}, {QStringLiteral("Typ"), {}, 85}};
    list.newCaption = QStringLiteral("Neue Gruppe ...");
    list.editCaption = QStringLiteral("Gruppe bearbeiten ...");
    list.deleteCaption = QStringLiteral("Gruppe löschen ...");
    list.nameField = QStringLiteral("Gruppe");
    list.defaultNamePrefix = QStringLiteral("Neue Gruppe ");
    list.deleteObject = QStringLiteral("die Gruppe ");
    list.pluralName = QStringLiteral("Gruppen");
    // Only the group list sets storeNewAtOnce; the company, account and text lists leave it at its
    // default.
    list.storeNewAtOnce = true;
    return list;
}

} // namespace

TGruppeForm::TGruppeForm(const MasterDialogServices &services, const FormatSettings &formats, TDataForm &data,
                         QWidget *parent)
    : MasterListDialog(services, formats, data.GruppenSource, frame(), list(), parent), m_services(services),
      m_formats(formats), m_data(data)
{
}

std::unique_ptr<QDialog> TGruppeForm::createEditDialog()
{
    // m_formats is kept for this call alone, because TGruppeEditForm passes the formats on to its
    // DbGrids.
    return std::make_unique<TGruppeEditForm>(m_services, m_formats, m_data, this);
}

} // namespace kb
