/*
 * A search dialog over the bookings. Its four line edits form a SearchCriteria, and BtnStartClick
 * turns them into SearchStatement lines for the current company. The statement runs on the shared
 * Query, and each hit is listed with receipt number, date and booking number Nr. The search button
 * is enabled only while some criterion has text, and Übernehmen only while a search has found
 * hits. The caller reads selectedNr after the dialog is accepted.
 */
#include "TSearchForm.h"

#include "CommandGuard.h"
#include "DialogParts.h"
#include "TDataForm.h"
#include "TextForms.h"
#include "UiServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Resources of a static library must be registered by name, outside any namespace.
static void registerSearchPictures()
{
    Q_INIT_RESOURCE(searchpictures);
}

namespace kb {

namespace {

constexpr int clientWidth = 454;
constexpr int clientHeight = 415;
constexpr int margin = 8;
constexpr int columnWidth = 150;
constexpr int pictureSize = 112;
constexpr int criterionWidth = 196;
constexpr int searchButtonWidth = 120;
constexpr int closingButtonWidth = 90;

} // namespace

TSearchForm::TSearchForm(TDataForm &data, UiServices &ui, QWidget *parent)
    : QDialog(parent), m_data(data), m_ui(ui)
{
    // Runs on every construction, before the picture is loaded from ":/search/searchpicture.svg".
    registerSearchPictures();
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Vorgang suchen"));
    createControls();
    // Fixed at its size, or larger where a bigger font needs the room.
    setFixedSize(QSize(clientWidth, clientHeight).expandedTo(layout()->totalMinimumSize()));
    arrangeTabOrder();
    connectHandlers();
}

void TSearchForm::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);

    auto *top = new QHBoxLayout;
    top->addWidget(createCriteria());
    top->addStretch(1);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QIcon(QStringLiteral(":/search/searchpicture.svg")).pixmap(pictureSize, pictureSize));
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(margin);
    layout->addLayout(top);

    m_BtnStart = DialogParts::addButton(*this, QStringLiteral("BtnStart"), QStringLiteral("&Suche starten"), searchButtonWidth);
    m_BtnStart->setDefault(true);
    // Starts disabled because all criteria are empty; EditChange enables it.
    m_BtnStart->setEnabled(false);
    m_BtnClear = DialogParts::addButton(*this, QStringLiteral("BtnClear"), QStringLiteral("&Felder löschen"), searchButtonWidth);
    auto *searchButtons = new QHBoxLayout;
    searchButtons->addWidget(m_BtnStart);
    searchButtons->addWidget(m_BtnClear);
    searchButtons->addStretch(1);
    layout->addLayout(searchButtons);

    createList();
    // With stretch factor 1 the list takes whatever height the dialog has left.
    layout->addWidget(m_LVContacts, 1);

    m_BtnOk = DialogParts::addButton(*this, QStringLiteral("BtnOk"), QStringLiteral("Ü&bernehmen"), closingButtonWidth);
    QFont bold = m_BtnOk->font();
    bold.setBold(true);
    m_BtnOk->setFont(bold);
    DialogParts::setUsualWidth(*m_BtnOk, closingButtonWidth);
    // Stays disabled until a search has found a hit.
    m_BtnOk->setEnabled(false);
    m_BtnCancel = DialogParts::addButton(*this, QStringLiteral("BtnCancel"), QStringLiteral("Abbrechen"), closingButtonWidth);
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(m_BtnOk);
    closing->addWidget(m_BtnCancel);
    layout->addLayout(closing);
}

QGroupBox *TSearchForm::createCriteria()
{
    m_criteriaBox = new QGroupBox(QStringLiteral("Suchkriterien:"), this);
    m_criteriaBox->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(m_criteriaBox);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto criterion = [&](const QString &name, const QString &caption) {
        auto *edit = new QLineEdit(m_criteriaBox);
        edit->setObjectName(name);
        edit->setMinimumWidth(criterionWidth);
        form->addRow(caption, edit);
        return edit;
    };
    m_EditBeleg = criterion(QStringLiteral("EditBeleg"), QStringLiteral("Beleg:"));
    m_EditKontoname = criterion(QStringLiteral("EditKontoname"), QStringLiteral("Kontoname:"));
    m_EditDatum = criterion(QStringLiteral("EditDatum"), QStringLiteral("Datum:"));
    m_EditText = criterion(QStringLiteral("EditText"), QStringLiteral("Text:"));
    return m_criteriaBox;
}

void TSearchForm::createList()
{
    m_LVContacts = new QTreeWidget(this);
    m_LVContacts->setObjectName(QStringLiteral("LVContacts"));
    m_LVContacts->setHeaderLabels({QStringLiteral("Beleg, Datum"), QStringLiteral("Nr")});
    m_LVContacts->setColumnWidth(0, columnWidth);
    m_LVContacts->setColumnWidth(1, columnWidth);
    m_LVContacts->setRootIsDecorated(false);
    m_LVContacts->setItemsExpandable(false);
    m_LVContacts->setUniformRowHeights(true);
    m_LVContacts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_LVContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both columns are 150 wide, and with last-section stretch off they keep that width.
    m_LVContacts->header()->setStretchLastSection(false);
    // The chosen hit stays marked while the focus is on a button.
    QPalette palette = m_LVContacts->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_LVContacts->setPalette(palette);
}

void TSearchForm::arrangeTabOrder()
{
    const QList<QWidget *> order = {m_EditBeleg, m_EditKontoname, m_EditDatum, m_EditText, m_BtnStart,
                                    m_BtnClear, m_LVContacts, m_BtnOk, m_BtnCancel};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TSearchForm::connectHandlers()
{
    for (QLineEdit *edit : {m_EditBeleg, m_EditKontoname, m_EditDatum, m_EditText})
        CommandGuard::connect(edit, &QLineEdit::textChanged, m_ui, [this] { EditChange(); });
    CommandGuard::connect(m_BtnStart, m_ui, [this] { BtnStartClick(); });
    CommandGuard::connect(m_BtnClear, m_ui, [this] { BtnClearClick(); });
    CommandGuard::connect(m_LVContacts, &QTreeWidget::itemDoubleClicked, m_ui, [this] { LVContactsDblClick(); });
    CommandGuard::connect(m_BtnOk, m_ui, [this] { accept(); });
    CommandGuard::connect(m_BtnCancel, m_ui, [this] { reject(); });
}

SearchCriteria TSearchForm::criteria() const
{
    return {m_EditBeleg->text(), m_EditKontoname->text(), m_EditDatum->text(), m_EditText->text()};
}

std::optional<qint64> TSearchForm::selectedNr() const
{
    const QList<QTreeWidgetItem *> selected = m_LVContacts->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Column 1 holds Nr as the text addHit wrote, and toLongLong turns it back into a number.
    return selected.first()->text(1).toLongLong();
}

void TSearchForm::EditChange()
{
    // isEmpty is true only when all four texts are empty, so a field of blanks still enables the
    // search.
    m_BtnStart->setEnabled(!criteria().isEmpty());
}

void TSearchForm::BtnClearClick()
{
    for (QLineEdit *edit : {m_EditBeleg, m_EditKontoname, m_EditDatum, m_EditText})
        edit->clear();
    m_BtnOk->setEnabled(false);
    m_BtnStart->setEnabled(false);
    m_LVContacts->clear();
}

// A statement the engine refuses leaves the list empty and nothing to take over.
void TSearchForm::BtnStartClick()
{
    // The old hits and the OK button go first. If SearchStatement::lines throws for a date that is
    // no date, or the query fails, the list is already empty.
    m_LVContacts->clear();
    m_BtnOk->setEnabled(false);
    kb::Query &query = m_data.Query;
    // Today as the entry panel takes it for two-digit years.
    query.setSql(SearchStatement::lines(m_data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger(), criteria(),
                                        QDate::currentDate()));
    query.open();
    // The field references are taken once and read again for each row as next moves the cursor.
    const Field &nr = query.fieldByName(QStringLiteral("Nr"));
    const Field &belegNr = query.fieldByName(QStringLiteral("BelegNr"));
    const Field &datum = query.fieldByName(QStringLiteral("Datum"));
    for (; !query.eof(); query.next())
        addHit(belegNr.asString(), datum.asDate(), nr.asInteger());
    if (m_LVContacts->topLevelItemCount() == 0)
        return;
    // The first hit is made current, so Übernehmen takes it without a click.
    m_LVContacts->setCurrentItem(m_LVContacts->topLevelItem(0));
    m_BtnOk->setEnabled(true);
}

void TSearchForm::addHit(const QString &belegNr, const QDate &datum, qint64 nr)
{
    // An item created with the list as its parent is appended to it, and the list owns it.
    new QTreeWidgetItem(m_LVContacts, {belegNr + QStringLiteral(", ") + TextForms::formatDate(datum), QString::number(nr)});
}

void TSearchForm::LVContactsDblClick()
{
    // A double-click accepts only when a hit is selected.
    if (selectedNr())
        accept();
}

} // namespace kb
