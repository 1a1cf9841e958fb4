/*
 * Builds the DATEV settings dialog on the settings cursor of the given DatevTables: a frame with
 * its icon, a note naming the company, rows of entries bound to fields by name, and a combo box
 * for the chart of accounts. Only a choice the user makes in that combo box reaches the tables,
 * through adoptChart, run under CommandGuard.
 */
#include "TDatevSettingsForm.h"

#include "CommandGuard.h"
#include "DatevSettings.h"
#include "DatevTables.h"
#include "DbComboBox.h"
#include "HelpContexts.h"
#include "Hint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Resources of a static library must be registered by name, outside any namespace.
static void registerDatevPictures()
{
    Q_INIT_RESOURCE(datevpictures);
}

namespace kb {

namespace {

constexpr int numberWidth = 90;
constexpr int shortWidth = 36;

MasterDialogFrame::Frame frame()
{
    // The resource is registered before the icon is built from its resource path, so the picture
    // is found.
    registerDatevPictures();
    return {QStringLiteral("DatevSettingsForm"), QStringLiteral("DATEV-Einstellungen"), {580, 318},
            QIcon(QStringLiteral(":/datev/datev.svg")), QStringLiteral("DATEV-Einstellungen"), {}, HelpContexts::Contents.number, 170};
}

MasterEditDialog::Entry entry(const char *label, const char *field, const char *name, int width, const char *hint)
{
    // Labels and hints hold umlauts and are read as UTF-8, while field and object names are plain
    // ASCII and are read as Latin-1.
    return {QString::fromUtf8(label), QString::fromLatin1(field), QString::fromLatin1(name), width,
            QString::fromUtf8(hint)};
}

} // namespace

TDatevSettingsForm::TDatevSettingsForm(const MasterDialogServices &services, DatevTables &tables,
                                       const QString &company, QWidget *parent)
    : MasterEditDialog(services, tables.SettingsSource, Closing::SaveOrCancel, frame(), parent), m_tables(tables)
{
    note().setText(QStringLiteral("Die Angaben für den DATEV-Export der Firma %1. Berater- und Mandantennummer "
                                  "erfahren Sie von Ihrem Steuerberater.")
                       .arg(company));
    addRow({entry("Beraternummer", "Beraternummer", "DBEdit1", numberWidth,
                  "Die Beraternummer Ihres Steuerberaters (1001 bis 9999999)")});
    addRow({entry("Mandantennummer", "Mandantennummer", "DBEdit2", numberWidth,
                  "Ihre Mandantennummer beim Steuerberater (1 bis 99999)")});
    // Both entries share one row: the day field, then the month field behind its "." label.
    addRow({entry("Beginn des Wirtschaftsjahres", "WJTag", "DBEdit3", shortWidth,
                  "Tag, an dem das Wirtschaftsjahr beginnt"),
            entry(".", "WJMonat", "DBEdit4", shortWidth, "Monat, in dem das Wirtschaftsjahr beginnt")});
    addRow({entry("Sachkontenlänge", "Sachkontenlaenge", "DBEdit5", shortWidth,
                  "Stellen der Sachkontonummern (4 bis 8)")});
    addChartRow();
    addRow({entry("Kassenkonto", "Kassenkonto", "DBEdit6", numberWidth,
                  "Das Konto der Kasse (SKR 03: 1000, SKR 04: 1600)")});
    addRow({entry("Diktatkürzel", "Diktatkuerzel", "DBEdit7", shortWidth,
                  "Zwei Buchstaben, z. B. Ihre Initialen; kann leer bleiben")});
    addRow({entry("Bezeichnung", "Bezeichnung", "DBEdit8", 0,
                  "Der Name des Buchungsstapels beim Steuerberater; kann leer bleiben")});
    form().addStretch(1);
}

void TDatevSettingsForm::addChartRow()
{
    auto *label = new QLabel(QStringLiteral("Kontenrahmen"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_DBComboKontenrahmen = new DbComboBox(ui(), this);
    m_DBComboKontenrahmen->setObjectName(QStringLiteral("DBComboBox1"));
    // The list holds only the two chart names that DatevSettings gives.
    m_DBComboKontenrahmen->addItems({DatevSettings::skr03(), DatevSettings::skr04()});
    m_DBComboKontenrahmen->bind(&m_tables.SettingsSource, QStringLiteral("Kontenrahmen"));
    m_DBComboKontenrahmen->setFixedWidth(numberWidth);
    Hint::apply(*m_DBComboKontenrahmen, QStringLiteral("Der Kontenrahmen, nach dem Ihr Steuerberater bucht"));
    label->setBuddy(m_DBComboKontenrahmen);
    // textActivated fires only when the user picks an item, even the one already shown, and not
    // when the binding sets the text, so adoptChart runs only on a choice made in the dialog.
    connect(m_DBComboKontenrahmen, &QComboBox::textActivated, this, [this](const QString &chart) {
        CommandGuard::guard(ui(), [this, &chart] { m_tables.adoptChart(chart); });
    });
    // addFormRow places the label and returns its row, which then takes the combo box and a
    // stretch so the box keeps its fixed width.
    QHBoxLayout *row = addFormRow(label);
    row->addWidget(m_DBComboKontenrahmen);
    row->addStretch(1);
}

} // namespace kb
