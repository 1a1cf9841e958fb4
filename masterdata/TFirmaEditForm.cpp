/*
 * Builds the company edit dialog on the generic master edit dialog: a frame description, eight
 * rows of fields bound to FirmaSource, and an optional DATEV settings button. The button is added
 * only when the registry contains the settings command. Its handler posts any pending company edit
 * before invoking that command.
 */
#include "TFirmaEditForm.h"

#include "CommandRegistry.h"
#include "HelpContexts.h"
#include "MasterDataIcons.h"
#include "TDataForm.h"

#include <QVBoxLayout>

namespace kb {

namespace {

// Fixed width for the postcode, which shares its row with the town.
constexpr int postcodeWidth = 60;

MasterDialogFrame::Frame frame()
{
    return {QStringLiteral("FirmaEditForm"), QStringLiteral("Firma bearbeiten"), {551, 299},
            MasterDataIcons::icon(QStringLiteral("companies")), QStringLiteral("Firma bearbeiten"),
            QStringLiteral("Geben Sie links die Daten der Firma ein, für die ein Kassenbuch geführt werden soll."), HelpContexts::Companies.number};
}

} // namespace

TFirmaEditForm::TFirmaEditForm(const MasterDialogServices &services, TDataForm &data,
                               const CommandRegistry &commands, QWidget *parent)
    : MasterEditDialog(services, data.FirmaSource, Closing::SaveOrCancel, frame(), parent), m_data(data),
      m_commands(commands)
{
    // The registry is checked once, at construction, so a dialog already built never gains the
    // button.
    if (commands.contains(datevSettingsCommand()))
        addTopButton(QStringLiteral("BtnDatev"), QStringLiteral("DATEV-Einstellungen ..."), [this] { BtnDatevClick(); });
    // Labels are read as UTF-8 because they carry characters such as the ß in Straße, while field
    // and object names are plain ASCII read as Latin-1. A width of 0 is the default.
    const auto entry = [](const char *label, const char *field, const char *name, int width = 0) {
        return Entry{QString::fromUtf8(label), QString::fromLatin1(field), QString::fromLatin1(name), width, {}};
    };
    addRow({entry("Firmenbzeichnung", "Firma", "DBEdit1")});
    addRow({entry("Straße", "Strasse", "DBEdit2")});
    // Entries given to one addRow share a line; here only the PLZ entry has a fixed width.
    addRow({entry("PLZ", "PLZ", "DBEdit3", postcodeWidth), entry("Ort", "Ort", "DBEdit4")});
    addRow({entry("Telefon", "Telefon", "DBEdit5"), entry("Fax", "Fax", "DBEdit6")});
    addRow({entry("Email", "E-mail", "DBEdit7")});
    addRow({entry("Homepage", "Homepage", "DBEdit8")});
    addRow({entry("Bankinstitut", "B-Institut1", "DBEdit9")});
    addRow({entry("BLZ", "BLZ1", "DBEdit10"), entry("Kto", "KontoNr1", "DBEdit11")});
    form().addStretch(1);
}

void TFirmaEditForm::BtnDatevClick()
{
    // Posting first means the settings command works on the stored company and not on an edit
    // still in progress.
    if (m_data.FirmaTable.isEditing())
        m_data.FirmaTable.post();
    m_commands.invoke(datevSettingsCommand());
}

} // namespace kb
