/*
 * Edits an account group and which accounts belong to it. The upper form binds name and type to
 * GruppenSource. Below it, two read-only grids show the accounts linked to the group
 * (GrpLinkSource) and all accounts (KontenSource), with two move buttons between them. Adding
 * copies the current account's number and name into a new link row, and removing deletes the
 * current link row. Both moves first post a pending group edit and refuse when no group exists.
 * Unlike the company and account dialogs, this one stores on close rather than asking to save or
 * cancel.
 */
#include "TGruppeEditForm.h"

#include "CommandGuard.h"
#include "DbGrid.h"
#include "HelpContexts.h"
#include "MasterDataIcons.h"
#include "TDataForm.h"
#include "UiServices.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb {

namespace {

// Width of the type field, which holds only a short number.
constexpr int typeWidth = 80;
// Width of the single Kontoname column in both grids.
constexpr int accountColumnWidth = 140;

MasterDialogFrame::Frame frame()
{
    MasterDialogFrame::Frame frame{QStringLiteral("GruppeEditForm"), QStringLiteral("Konten-Gruppe bearbeiten"),
                                   {547, 446}, MasterDataIcons::icon(QStringLiteral("groups")),
                                   QStringLiteral("Konten-Gruppe bearbeiten"),
                                   QStringLiteral("Geben Sie links die Daten der Gruppe ein, der Sie Konten zuordnen wollen."),
                                   HelpContexts::AccountGroups.number};
    // The side panel is set to 110 after the frame is built, the only field changed outside the
    // braces.
    frame.sideWidth = 110;
    return frame;
}

} // namespace

TGruppeEditForm::TGruppeEditForm(const MasterDialogServices &services, const FormatSettings &formats, TDataForm &data,
                                 QWidget *parent)
    : MasterEditDialog(services, data.GruppenSource, Closing::StoreOnClose, frame(), parent), m_formats(formats),
      m_data(data)
{
    // GrpLinkTable is stored on close along with the group's own table.
    alsoStoreOnClose(data.GrpLinkTable);
    addRow({{QStringLiteral("Gruppenbezeichnung"), QStringLiteral("Gruppe"), QStringLiteral("DBEdit1"), 0, {}}});
    addRow({{QStringLiteral("Typ"), QStringLiteral("Typ"), QStringLiteral("DBEdit2"), typeWidth,
             QStringLiteral("Nummer für die Buchhaltung")}});
    form().addStretch(1);

    // Row layout: assigned accounts grid, then move buttons centred by stretches, then the
    // all-accounts grid; both grids get stretch 1 and so share the width equally.
    auto *lists = new QHBoxLayout;
    m_DBGrid1 = addGrid(QStringLiteral("Der Gruppe zugeordnete Konten:"), QStringLiteral("DBGrid1"), data.GrpLinkSource);
    m_DBGrid2 = addGrid(QStringLiteral("alle verfügbaren Konten:"), QStringLiteral("DBGrid2"), data.KontenSource);
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(addMoveButton(QStringLiteral("SpeedButton1"), QStringLiteral("<- Hinzufügen"),
                                   [this] { SpeedButton1Click(); }));
    moves->addWidget(addMoveButton(QStringLiteral("SpeedButton2"), QStringLiteral("Entfernen ->"),
                                   [this] { SpeedButton2Click(); }));
    moves->addStretch(1);
    // Each grid sits inside the group box that addGrid made, so the box, its parent, is what goes
    // into the layout.
    lists->addWidget(m_DBGrid1->parentWidget(), 1);
    lists->addLayout(moves);
    lists->addWidget(m_DBGrid2->parentWidget(), 1);
    below().addLayout(lists);
}

DbGrid *TGruppeEditForm::addGrid(const QString &title, const QString &objectName, DataSource &source)
{
    auto *box = new QGroupBox(title, this);
    auto *grid = new DbGrid(ui(), m_formats, box);
    grid->setObjectName(objectName);
    // Both the view and the model are read-only, so membership changes only through the move
    // buttons.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A single Kontoname column. SpeedButton1Click copies that name into each link row, so both
    // grids show the same column.
    grid->setColumns({{QStringLiteral("Kontoname"), {}, accountColumnWidth}});
    grid->bind(&source);
    grid->tableModel()->setReadOnly(true);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid);
    return grid;
}

QToolButton *TGruppeEditForm::addMoveButton(const QString &objectName, const QString &caption,
                                            std::function<void()> handler)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    CommandGuard::connect(button, ui(), std::move(handler));
    return button;
}

bool TGruppeEditForm::groupReady()
{
    Table &groups = m_data.GruppenTable;
    // A group that was typed but not yet posted is posted first, so links are made for a stored
    // group row.
    if (groups.isEditing())
        groups.post();
    // With no group rows nothing can be linked. The user gets a message, and the false return
    // stops both moves.
    if (groups.recordCount() == 0) {
        ui().message(QStringLiteral("Sie müssen erst eine Gruppe anlegen."));
        return false;
    }
    return true;
}

void TGruppeEditForm::SpeedButton1Click()
{
    if (!groupReady())
        return;
    Table &accounts = m_data.KontenTable;
    if (accounts.recordCount() == 0) {
        ui().message(QStringLiteral("Sie müssen erst Konten anlegen, um diese zuordnen zu können."));
        return;
    }
    Table &links = m_data.GrpLinkTable;
    // The current account is identified by its KontoNr read as an integer; that value becomes the
    // link's KontoID.
    const qint64 account = accounts.fieldByName(QStringLiteral("KontoNr")).asInteger();
    // locate searches GrpLinkTable for that KontoID. A hit shows a message and refuses a second
    // link of the same account.
    if (links.locate(QStringLiteral("KontoID"), account)) {
        ui().message(QStringLiteral("Dieses Konto ist bereits in der aktuellen Gruppe enthalten."));
        return;
    }
    links.append();
    links.fieldByName(QStringLiteral("KontoID")).setAsInteger(account);
    // The account name is copied into the link row so that the left grid can show it.
    links.fieldByName(QStringLiteral("Kontoname")).setAsString(accounts.fieldByName(QStringLiteral("Kontoname")).asString());
    links.post();
}

void TGruppeEditForm::SpeedButton2Click()
{
    if (!groupReady())
        return;
    Table &links = m_data.GrpLinkTable;
    // An empty link table gets a message. Otherwise the link row under the cursor is deleted
    // without asking.
    if (links.recordCount() == 0) {
        ui().message(QStringLiteral("Die Tabelle ist bereits leer."));
        return;
    }
    links.deleteRecord();
}

} // namespace kb
