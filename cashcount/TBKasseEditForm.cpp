/*
 * A dialog for counting a cash till: one edit per denomination, a live total, a remark, and
 * buttons to store, cancel, view or design the count's report, all bound to the current row of
 * BKasseSource. The constructor builds widgets in tab order through the add… helpers, and every
 * edit is bound through addEdit and every button routed through CommandGuard by addButton.
 * m_counts holds the count edits in the order of CashCount::denominations(), and runningTotal
 * depends on that order. Storing posts a pending BKasseTable edit and turns a duplicate key into a
 * message naming the day. Viewing stores first, selects the count into Query, loads the template
 * and reconciles the count with the journal.
 */
#include "TBKasseEditForm.h"

#include "ApplicationContext.h"
#include "CashCount.h"
#include "CashReconciliation.h"
#include "CommandGuard.h"
#include "DbEdit.h"
#include "DenominationPicture.h"
#include "DialogParts.h"
#include "Errors.h"
#include "FormatSettings.h"
#include "HelpContexts.h"
#include "HelpViewer.h"
#include "ReportComponents.h"
#include "ReportRunner.h"
#include "TDataForm.h"
#include "UiServices.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {

namespace {

// The first eight denominations fill the left group of columns and the rest start at column 5, so
// index 8 lands on row 0, column 5.
constexpr int CoinRows = 8;
const QSize PictureSize(53, 30);

QString templateFile()
{
    return QStringLiteral("BarKasse.frf");
}

} // namespace

TBKasseEditForm::TBKasseEditForm(ApplicationContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    DialogParts::setUpFixed(*this, QStringLiteral("BKasseEditForm"), QStringLiteral("Kassenzählung"), {468, 528});
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Widgets are made in tab order; the layouts place them.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    DialogParts::addHeading(*this, *layout, QIcon(DenominationPicture::icon(QSize(32, 32))),
                            QStringLiteral("Kasse auszählen / Bargeldinventur"));
    addTopRow(*layout);
    addCounts(*layout);
    addRemark(*layout);
    addButtons(*layout);
    // Called once more here because showTotal does nothing while addCounts is still filling
    // m_counts, even if textChanged fires during binding.
    showTotal();
}

void TBKasseEditForm::addTopRow(QVBoxLayout &layout)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Kassenzählung vom:"), this));
    DbEdit *date = addEdit(QStringLiteral("Datum"), 80);
    // Wide enough for a whole date also in a larger font (the frame and text margins take 12 pixels).
    const int dateWidth = date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 12;
    // Keeps the larger of the fixed 80 pixels from addEdit and the measured width, so the edit can
    // only grow.
    date->setFixedWidth(std::max(date->width(), dateWidth));
    row->addWidget(date);
    row->addSpacing(6);
    row->addWidget(new QLabel(QStringLiteral("Kasse:"), this));
    row->addWidget(addEdit(QStringLiteral("KassenName"), 0), 1);
    row->addSpacing(6);
    row->addWidget(addButton(QStringLiteral("Button5"), QStringLiteral("Hilfe ..."), [this] { Button5Click(); }));
    layout.addLayout(row);
    layout.addSpacing(6);
}

void TBKasseEditForm::addCounts(QVBoxLayout &layout)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    int index = 0;
    // Each denomination takes four columns (picture, label, edit, "Stück"); column 4 stays empty
    // and stretches to keep the two groups apart.
    for (const CashCount::Denomination &denomination : CashCount::denominations()) {
        const int row = index < CoinRows ? index : index - CoinRows;
        const int column = index < CoinRows ? 0 : 5;
        auto *picture = new QLabel(this);
        picture->setPixmap(DenominationPicture::pixmap(denomination, PictureSize));
        picture->setFixedSize(PictureSize);
        DbEdit *edit = addEdit(denomination.fieldName(), 58);
        edit->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(denomination.labelText(), this);
        label->setBuddy(edit);
        grid->addWidget(picture, row, column);
        grid->addWidget(label, row, column + 1);
        grid->addWidget(edit, row, column + 2);
        grid->addWidget(new QLabel(QStringLiteral("Stück"), this), row, column + 3);
        // Any change recomputes the total from the texts of all the edits, not from stored field
        // values, so the label follows typing before anything is posted.
        connect(edit, &QLineEdit::textChanged, this, [this] { showTotal(); });
        m_counts << edit;
        ++index;
    }
    grid->setColumnMinimumWidth(4, 14);
    grid->setColumnStretch(4, 1);
    layout.addLayout(grid);
    layout.addSpacing(4);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("LabelSumme"));
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout.addWidget(m_total);
}

void TBKasseEditForm::addRemark(QVBoxLayout &layout)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Bemerkung:"), this));
    row->addWidget(addEdit(QStringLiteral("Bemerkung"), 0), 1);
    layout.addSpacing(4);
    layout.addLayout(row);
    layout.addStretch(1);
}

void TBKasseEditForm::addButtons(QVBoxLayout &layout)
{
    m_BtnView = addButton(QStringLiteral("BtnView"), QStringLiteral("Auswertung betrachten / drucken ..."),
                          [this] { BtnViewClick(m_BtnView); });
    m_BtnDesign = addButton(QStringLiteral("BtnDesign"), QStringLiteral("Druckvorlage bearbeiten ..."),
                            [this] { BtnViewClick(m_BtnDesign); });
    QPushButton *store = addButton(QStringLiteral("Button3"), QStringLiteral("Speichern und Schließen"), [this] { Button3Click(); });
    // Enter stores and closes; addButton turns autoDefault off on every button so that focus never
    // moves the default away from this one.
    store->setDefault(true);
    QPushButton *cancel = addButton(QStringLiteral("Button4"), QStringLiteral("Abbrechen"), [this] { Button4Click(); });
    auto *reports = new QVBoxLayout;
    reports->addWidget(m_BtnView);
    reports->addWidget(m_BtnDesign);
    auto *closing = new QVBoxLayout;
    closing->addWidget(store);
    closing->addWidget(cancel);
    auto *row = new QHBoxLayout;
    row->addLayout(reports);
    row->addStretch(1);
    row->addLayout(closing);
    layout.addLayout(row);
}

DbEdit *TBKasseEditForm::addEdit(const QString &field, int width)
{
    auto *edit = new DbEdit(m_context.ui, this);
    // Object names are "DBEdit" plus the field, for example DBEditDatum or DBEditKassenName.
    edit->setObjectName(QStringLiteral("DBEdit") + field);
    edit->bind(&m_context.data.BKasseSource, field);
    // A width of 0 leaves the size to the layout, where the till name and remark edits take the
    // row's stretch.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QPushButton *TBKasseEditForm::addButton(const QString &objectName, const QString &caption, std::function<void()> handler)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    CommandGuard::connect(button, m_context.ui, std::move(handler));
    return button;
}

QString TBKasseEditForm::runningTotal() const
{
    int index = 0;
    // CashCount::total calls the lambda once per denomination, and index walks m_counts in step,
    // so the two orders must match; empty or unparsable text counts as 0 pieces, and " 12 " trims
    // to 12.
    const Money total = CashCount::total([this, &index](const CashCount::Denomination &) {
        bool ok = false;
        const qint64 pieces = m_counts.at(index++)->text().trimmed().toLongLong(&ok);
        return ok ? pieces : 0;
    });
    // The sum is shown in the user's currency format from FormatSettings.
    return m_context.formats.formatCurrency(total);
}

void TBKasseEditForm::showTotal()
{
    // Does nothing until m_total exists and m_counts holds one edit per denomination, which avoids
    // indexing past a half-built list.
    if (m_total && m_counts.size() == qsizetype(CashCount::denominations().size()))
        m_total->setText(QStringLiteral("Gezählt: ") + runningTotal());
}

// The unique index of date and till refuses a second count; the user is told which day in the
// words of the count.
void TBKasseEditForm::storePending()
{
    Table &bkasse = m_context.data.BKasseTable;
    // Nothing is pending when the row is not being edited, so there is nothing to post; the view
    // buttons rely on this as well.
    if (!bkasse.isEditing())
        return;
    try {
        bkasse.post();
    } catch (const DuplicateKeyError &error) {
        // The new Error keeps the database's details from the duplicate key error, while its
        // message speaks of the day.
        throw Error(QStringLiteral("Für diese Kasse gibt es am %1 schon eine Auszählung.")
                        .arg(bkasse.fieldByName(QStringLiteral("Datum")).asString()),
                    error.details());
    }
}

void TBKasseEditForm::Button3Click()
{
    // If storing throws, accept is never reached, so the dialog stays open with the user's
    // entries.
    storePending();
    accept();
}

void TBKasseEditForm::Button4Click()
{
    reject();
}

void TBKasseEditForm::reject()
{
    Table &bkasse = m_context.data.BKasseTable;
    // Both Abbrechen and the dialog's own close path come through here, so an unposted count is
    // dropped either way.
    if (bkasse.isEditing())
        bkasse.cancel();
    QDialog::reject();
}

void TBKasseEditForm::Button5Click()
{
    m_context.help.showTopic(HelpContexts::CashCount.number);
}

void TBKasseEditForm::BtnViewClick(QPushButton *sender)
{
    storePending();
    // Checked after storing, so a count that was just entered is included; with no rows there is
    // nothing to report.
    if (m_context.data.BKasseTable.recordCount() == 0) {
        m_context.ui.message(QStringLiteral("Es liegt noch keine Auszählung vor."));
        return;
    }
    // Query is narrowed to the current count's ID, so the report shows only that count.
    selectCountIntoQuery();
    ReportComponents &reports = ReportRunner::components(m_context.data, m_context.ui, m_context.formats, m_context.printer);
    // A template that cannot be opened stops here, before anything is reconciled or shown.
    ReportRunner::load(reports, QStringLiteral("frDBDataSet3"), templateFile());
    // Both report buttons share this handler; the sender decides between designing and viewing.
    if (sender == m_BtnDesign) {
        // The designer's preview shows the comparison too; the walk's cursor finds the booking, so
        // designing does not move the journal.
        reconcile(reports, m_context.data.EditKasseTable);
        reports.frReport1.designReport();
        return;
    }
    // When viewing, the comparison is made against KasseTable and its text is shown before the
    // preview; the designer path discards the returned text.
    m_context.ui.information(reconcile(reports, m_context.data.KasseTable));
    reports.frReport1.showReport();
}

void TBKasseEditForm::selectCountIntoQuery()
{
    TDataForm &data = m_context.data;
    data.Query.close();
    data.Query.setSql({QStringLiteral("SELECT * FROM \"BKASSE.ADT\""),
                       QStringLiteral("WHERE ID=") + QString::number(data.BKasseTable.fieldByName(QStringLiteral("ID")).asInteger())});
    data.Query.open();
}

// Takes the day and the counted Summe from the current BKasse row, finds the last booking up to
// that day in the given journal, and returns the text that describe builds from them and the
// report's reconciliation.
QString TBKasseEditForm::reconcile(ReportComponents &reports, Table &journal)
{
    Table &bkasse = m_context.data.BKasseTable;
    const QDate day = bkasse.fieldByName(QStringLiteral("Datum")).asDate();
    const Money counted = bkasse.fieldByName(QStringLiteral("Summe")).asMoney();
    const auto booked = CashReconciliation::lastBookingUpTo(journal, day);
    return CashReconciliation::describe(reports.reconciliation, counted, booked, day);
}

} // namespace kb
