/*
 * Configures the generic master list dialog for companies over FirmaSource. frame() describes the
 * window, and list() gives the columns, the captions and the naming of new and deleted rows.
 * Editing opens a TFirmaEditForm, which gets the same services, data and command registry that the
 * list was given.
 */
#include "TFirmaForm.h"

#include "HelpContexts.h"
#include "MasterDataIcons.h"
#include "TDataForm.h"
#include "TFirmaEditForm.h"

namespace kb {

namespace {

MasterDialogFrame::Frame frame()
{
    return {QStringLiteral("FirmaForm"), QStringLiteral("Firmen"), {453, 331}, MasterDataIcons::icon(QStringLiteral("companies")),
            QStringLiteral("Firmen auswählen / bearbeiten"),
            QStringLiteral("Wählen Sie links die Firma aus, für die Sie Buchungen eintragen wollen."), HelpContexts::Companies.number};
}

MasterListDialog::List list()
{
    MasterListDialog::List list;
    // Two columns, Firma and Ort, each 120 wide.
    list.columns = {{QStringLiteral("Firma"), {}, 120}, {QStringLiteral("Ort"), {}, 120}};
    list.newCaption = QStringLiteral("Neue Firma anlegen ...");
    list.editCaption = QStringLiteral("Firma bearbeiten ...");
    list.deleteCaption = QStringLiteral("Firma löschen ...");
    list.nameField = QStringLiteral("Firma");
    list.defaultNamePrefix = QStringLiteral("Neue Firma ");
    list.deleteObject = QStringLiteral("die Firma ");
    list.pluralName = QStringLiteral("Firmen");
    // Double-clicking opens the edit dialog here; the group and account lists leave this setting
    // off.
    list.editOnDoubleClick = true;
    return list;
}

} // namespace

TFirmaForm::TFirmaForm(const MasterDialogServices &services, const FormatSettings &formats, TDataForm &data,
                       const CommandRegistry &commands, QWidget *parent)
    : MasterListDialog(services, formats, data.FirmaSource, frame(), list(), parent), m_services(services), m_data(data),
      m_commands(commands)
{
}

std::unique_ptr<QDialog> TFirmaForm::createEditDialog()
{
    // m_services is a copy taken in the constructor, because services arrives by const reference
    // and this method runs later. The list is the parent of the edit dialog.
    return std::make_unique<TFirmaEditForm>(m_services, m_data, m_commands, this);
}

} // namespace kb
