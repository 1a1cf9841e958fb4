/*
 * Builds the booking entry group box as a grid of data-bound fields. It turns their entered and
 * exited signals into handlers that fill empty fields from the last stored booking or recompute
 * dependent values. The constructor only builds, sizes, hints and wires the controls. bind must
 * run before any handler fires, since every handler reads the data form through m_data. The
 * handlers write KasseTable fields directly and let the bound controls show the result.
 * BtnAddClick, reached by the button or by Enter anywhere in the panel, stores or drops the
 * current booking and appends a fresh one.
 */
#include "EntryPanel.h"

#include "CommandGuard.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbLookupComboBox.h"
#include "DialogParts.h"
#include "FormatSettings.h"
#include "Hint.h"
#include "TDataForm.h"
#include "UiServices.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kb {

namespace {

// Pixel sizes: the panel's least height, the height of each field and "..." button, the width of a
// plain edit (also passed when a field is sized to a sample text), and the grid spacing in both
// directions.
constexpr int panelHeight = 105;
constexpr int controlHeight = 21;
constexpr int editWidth = 89;
constexpr int labelGap = 3;
// The date and the amounts stay readable whole in a larger font, up to amounts of this width.
const QString WidestUsualAmount = QStringLiteral("00.000,00 €");

// The grid's columns: three groups of label and control, a "..." button after the first and the
// last control.
enum Column { Label1, Control1, Button1, Label2, Control2, Label3, Control3, Button3, Rest };

// A fixed size means the grid neither stretches nor shrinks the control; the height defaults to
// controlHeight unless given.
void setSize(QWidget &control, int width, int height = controlHeight)
{
    control.setFixedSize(width, height);
}

// The "..." buttons: square, wider where a larger font needs it.
void setButtonSize(QToolButton &button)
{
    // The height stays controlHeight; only the width may grow. A size hint 16 wide gives 21 by 21,
    // and one 28 wide gives 28 by 21.
    setSize(button, std::max(controlHeight, button.sizeHint().width()));
}

} // namespace

EntryPanel::EntryPanel(UiServices &ui, const FormatSettings &formats, QWidget *parent)
    : QGroupBox(QStringLiteral("VORGÄNGE BEARBEITEN:"), parent), m_ui(ui), m_formats(formats)
{
    setObjectName(QStringLiteral("GBEdit"));
    // The height is fixed only after the controls exist, because sizeHint comes from the grid they
    // fill. A hint of 98 gives the panel 105, and a hint of 120 gives 120.
    createControls();
    // Its height, or more where a larger font needs the room.
    setFixedHeight(std::max(panelHeight, sizeHint().height()));
    // Hints, tab order and connections all use the control members, so they must follow
    // createControls.
    setHints();
    setTabOrder();
    connectHandlers();
}

void EntryPanel::createControls()
{
    // Parented to the panel, the grid becomes its layout.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(labelGap);
    grid->setVerticalSpacing(labelGap);
    // Column Rest and row 3 hold no controls. Their stretch takes all spare width and height, so
    // the three rows of controls stay packed at the top left instead of spreading out.
    grid->setColumnStretch(Rest, 1);
    grid->setRowStretch(3, 1);
    // place aligns the control left and centred vertically in its cell. Given a caption, it puts a
    // label in the column just before: Control1 gets Label1, Control2 gets Label2, Control3 gets
    // Label3. Buttons, the check box and BtnAdd have no caption, so their label cell stays empty.
    const auto place = [&](QWidget &control, int row, int column, const QString &caption = {}, int labelWidth = 0) {
        grid->addWidget(&control, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        if (!caption.isEmpty())
            grid->addWidget(addLabel(caption, control, labelWidth), row, column - 1);
    };

    m_DatumEdit = new DbEdit(m_ui, this);
    m_DatumEdit->setObjectName(QStringLiteral("DatumEdit"));
    // The date field is sized to hold the sample "00.00.0000", with editWidth passed as its usual
    // width.
    setSize(*m_DatumEdit, DialogParts::fieldWidth(*m_DatumEdit, QStringLiteral("00.00.0000"), editWidth));
    place(*m_DatumEdit, 0, Control1, QStringLiteral("Datum:"), 68);

    m_EditBeleg = new DbEdit(m_ui, this);
    m_EditBeleg->setObjectName(QStringLiteral("EditBeleg"));
    setSize(*m_EditBeleg, editWidth);
    place(*m_EditBeleg, 1, Control1, QStringLiteral("Beleg:"), 68);

    m_DBLKonto = new DbLookupComboBox(m_ui, this);
    m_DBLKonto->setObjectName(QStringLiteral("DBLKonto"));
    setSize(*m_DBLKonto, 129);
    place(*m_DBLKonto, 2, Control1, QStringLiteral("Kontoname:"), 68);

    // Opens the accounts dialog once it is part of the program.
    m_SpeedButton1 = new QToolButton(this);
    m_SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    m_SpeedButton1->setText(QStringLiteral("..."));
    setButtonSize(*m_SpeedButton1);
    // NoFocus keeps the button out of the tab chain, which is why setTabOrder lists neither "..."
    // button.
    m_SpeedButton1->setFocusPolicy(Qt::NoFocus);
    m_SpeedButton1->setEnabled(false);
    place(*m_SpeedButton1, 2, Button1);

    m_EditBetrag = new DbEdit(m_ui, this);
    m_EditBetrag->setObjectName(QStringLiteral("EditBetrag"));
    setSize(*m_EditBetrag, DialogParts::fieldWidth(*m_EditBetrag, WidestUsualAmount, editWidth));
    place(*m_EditBetrag, 0, Control2, QStringLiteral("Betrag:"), 49);

    m_EditUStP = new DbEdit(m_ui, this);
    m_EditUStP->setObjectName(QStringLiteral("EditUStP"));
    setSize(*m_EditUStP, editWidth);
    place(*m_EditUStP, 1, Control2, QStringLiteral("Ust %"), 49);

    m_EditUSt = new DbEdit(m_ui, this);
    m_EditUSt->setObjectName(QStringLiteral("EditUSt"));
    setSize(*m_EditUSt, DialogParts::fieldWidth(*m_EditUSt, WidestUsualAmount, editWidth));
    // USt € is only displayed, never typed: read-only and disabled, it shows whatever value the
    // bound field holds.
    m_EditUSt->setReadOnly(true);
    m_EditUSt->setEnabled(false);
    place(*m_EditUSt, 2, Control2, QStringLiteral("USt €"), 49);

    // m_formats is held by reference, so this lambda reads the currency format current at display
    // time. redrawAmounts relies on that to show a changed symbol.
    const auto currency = [this](const Field &amount) { return m_formats.formatCurrency(amount.asMoney()); };
    m_EditBetrag->setDisplayText(currency);
    m_EditUSt->setDisplayText(currency);

    m_DBLText = new DbComboBox(m_ui, this);
    m_DBLText->setObjectName(QStringLiteral("DBLText"));
    setSize(*m_DBLText, 321);
    place(*m_DBLText, 0, Control3, QStringLiteral("Text"), 57);

    // Opens the standard-texts dialog once it is part of the program.
    m_SpeedButton2 = new QToolButton(this);
    m_SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    m_SpeedButton2->setText(QStringLiteral("..."));
    setButtonSize(*m_SpeedButton2);
    m_SpeedButton2->setFocusPolicy(Qt::NoFocus);
    m_SpeedButton2->setEnabled(false);
    place(*m_SpeedButton2, 0, Button3);

    m_DBCheckBox1 = new DbCheckBox(m_ui, this);
    m_DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    m_DBCheckBox1->setText(QStringLiteral("Minuskonto"));
    m_DBCheckBox1->setMinimumSize(113, controlHeight);
    // Read-only and disabled, the box shows the booking's Minuskonto value; the user cannot change
    // it here.
    m_DBCheckBox1->setReadOnly(true);
    m_DBCheckBox1->setEnabled(false);
    place(*m_DBCheckBox1, 1, Control3);

    m_BtnAdd = new QPushButton(QStringLiteral("Speichern / Neu"), this);
    m_BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    m_BtnAdd->setMinimumSize(113, 25);
    m_BtnAdd->setDefault(true);
    place(*m_BtnAdd, 2, Control3);
}

// A caption right-aligned before its control: at least its given width, wider where its text
// needs more.
QLabel *EntryPanel::addLabel(const QString &text, QWidget &control, int width)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DialogParts::setUsualWidth(*label, width);
    label->setBuddy(&control);
    return label;
}

void EntryPanel::setHints()
{
    Hint::apply(*m_DatumEdit, QStringLiteral("Datum eintragen"));
    Hint::apply(*m_EditBeleg, QStringLiteral("Belegnummer bearbeiten"));
    Hint::apply(*m_DBLKonto, QStringLiteral("Konto auswählen"));
    Hint::apply(*m_SpeedButton1, QStringLiteral("Konten hinzufügen / bearbeiten"));
    Hint::apply(*m_EditBetrag, QStringLiteral("Betrag in Euro"));
    Hint::apply(*m_EditUStP, QStringLiteral("Umsatzsteuer in Prozent"));
    Hint::apply(*m_EditUSt, QStringLiteral("Umsatzsteuer in Euro"));
    Hint::apply(*m_DBLText, QStringLiteral("Text auswählen"));
    Hint::apply(*m_SpeedButton2, QStringLiteral("Texte hinzufügen / bearbeiten"));
    Hint::apply(*m_BtnAdd, QStringLiteral("Speichern bzw. neuen Vorgang anlegen"));
}

void EntryPanel::setTabOrder()
{
    // Each control is chained to the next. Tab therefore walks the left column top to bottom, then
    // the middle, then the right. Qt passes over USt € and the check box while they are disabled.
    const QList<QWidget *> order = {m_DatumEdit, m_EditBeleg, m_DBLKonto, m_EditBetrag, m_EditUStP,
                                    m_EditUSt, m_DBLText, m_DBCheckBox1, m_BtnAdd};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void EntryPanel::connectHandlers()
{
    CommandGuard::connect(m_DatumEdit, &DbEdit::entered, m_ui, [this] { DatumEditEnter(); });
    CommandGuard::connect(m_EditBeleg, &DbEdit::entered, m_ui, [this] { EditBelegEnter(); });
    CommandGuard::connect(m_DBLKonto, &DbLookupComboBox::entered, m_ui, [this] { DBLKontoEnter(); });
    CommandGuard::connect(m_DBLKonto, &DbLookupComboBox::exited, m_ui, [this] { DBLKontoExit(); });
    CommandGuard::connect(m_EditBetrag, &DbEdit::entered, m_ui, [this] { EditBetragEnter(); });
    CommandGuard::connect(m_EditBetrag, &DbEdit::exited, m_ui, [this] { EditBetragExit(); });
    // Leaving USt % runs the same handler as leaving the amount, so a changed percentage also
    // recomputes. The amount test inside that handler still applies.
    CommandGuard::connect(m_EditUStP, &DbEdit::exited, m_ui, [this] { EditBetragExit(); });
    CommandGuard::connect(m_DBLText, &DbComboBox::entered, m_ui, [this] { DBLTextEnter(); });
    CommandGuard::connect(m_BtnAdd, m_ui, [this] { BtnAddClick(); });
}

void EntryPanel::bind(TDataForm &data)
{
    // The panel keeps a plain pointer to the data form, which must outlive it; the panel does not
    // own it.
    m_data = &data;
    DataSource *kasse = &data.KasseSource;
    m_DatumEdit->bind(kasse, QStringLiteral("Datum"));
    m_EditBeleg->bind(kasse, QStringLiteral("BelegNr"));
    m_DBLKonto->bind(kasse, QStringLiteral("KontoID"));
    m_DBLKonto->setList(&data.KontenSource, QStringLiteral("KontoNr"), QStringLiteral("Kontoname"));
    m_DBLKonto->setCopyField(QStringLiteral("Kontoname"));
    m_EditBetrag->bind(kasse, QStringLiteral("Buchungsbetrag"));
    m_EditUStP->bind(kasse, QStringLiteral("UMSTinProzent"));
    m_EditUSt->bind(kasse, QStringLiteral("UMSTinEURO"));
    m_DBLText->bind(kasse, QStringLiteral("Text"));
    m_DBCheckBox1->bind(kasse, QStringLiteral("Minuskonto"));
}

void EntryPanel::setTexts(const QStringList &texts)
{
    // Clearing first makes a second call replace the list instead of adding to it; an empty list
    // leaves the drop-down empty.
    m_DBLText->clear();
    m_DBLText->addItems(texts);
}

void EntryPanel::redrawAmounts()
{
    // redisplay reruns the currency lambda set in createControls, picking up the current format.
    m_EditBetrag->redisplay();
    m_EditUSt->redisplay();
}

bool EntryPanel::editingEmpty(const QString &fieldName) const
{
    Table &kasse = m_data->KasseTable;
    // False whenever the table is not editing, so browsing stored bookings never fills anything. A
    // field that already holds a value, even one just typed, is never overwritten.
    return kasse.isEditing() && kasse.fieldByName(fieldName).isNull();
}

void EntryPanel::fill(const QString &fieldName, const QString &value)
{
    // Values go in as text, and the field name must exist in KasseTable.
    m_data->KasseTable.fieldByName(fieldName).setAsString(value);
}

void EntryPanel::DatumEditEnter()
{
    if (!editingEmpty(QStringLiteral("Datum")))
        return;
    fill(QStringLiteral("Datum"), m_data->LastEntry().Datum);
    // Selecting the filled date lets the user overtype it at once.
    m_DatumEdit->selectAll();
}

void EntryPanel::EditBelegEnter()
{
    if (!editingEmpty(QStringLiteral("BelegNr")))
        return;
    // Example: with a BelegNr field width of 6 and a next number of 7 characters, the warning
    // names both, and the field stays empty for the user to type.
    const QString next = TDataForm::NextBelegNr(m_data->LastEntry().BelegNr);
    const int width = m_data->KasseTable.fieldByName(QStringLiteral("BelegNr")).width();
    // Cutting it would give a number that does not follow the last one; the user decides instead.
    if (next.size() > width) {
        m_ui.warning(QStringLiteral("Die nächste Belegnummer \"%1\" ist länger als %2 Zeichen und wurde "
                                    "nicht eingetragen. Bitte geben Sie die Belegnummer selbst ein.")
                         .arg(next)
                         .arg(width));
        return;
    }
    fill(QStringLiteral("BelegNr"), next);
    m_EditBeleg->selectAll();
}

void EntryPanel::DBLKontoEnter()
{
    // The test looks at Kontoname, but both the name and KontoID are filled from the same last
    // booking. The combo box has no text to select afterwards.
    if (!editingEmpty(QStringLiteral("Kontoname")))
        return;
    fill(QStringLiteral("Kontoname"), m_data->LastEntry().Kontoname);
    fill(QStringLiteral("KontoID"), m_data->LastEntry().KontoID);
}

void EntryPanel::EditBetragEnter()
{
    if (!editingEmpty(QStringLiteral("Buchungsbetrag")))
        return;
    fill(QStringLiteral("Buchungsbetrag"), m_data->LastEntry().Buchungsbetrag);
    m_EditBetrag->selectAll();
}

void EntryPanel::DBLTextEnter()
{
    if (!editingEmpty(QStringLiteral("Text")))
        return;
    fill(QStringLiteral("Text"), m_data->LastEntry().Text);
}

// Shows the account's percentage and minus flag at once; storing takes them over again.
void EntryPanel::DBLKontoExit()
{
    m_data->ApplyAccountToBooking();
}

// Shows VAT and net amount of what was typed; storing computes them again.
void EntryPanel::EditBetragExit()
{
    // With no amount typed, nothing is recomputed. This also holds when the handler runs for
    // leaving USt %.
    if (!m_EditBetrag->text().isEmpty())
        m_data->ApplyVatToBooking();
}

void EntryPanel::BtnAddClick()
{
    Table &kasse = m_data->KasseTable;
    // In Edit state, a no to the question cancels the changes. In Insert state, the new booking is
    // posted. In any other state, nothing is stored before append opens a new record.
    if (kasse.state() == CursorState::Edit) {
        if (!m_ui.confirm(QStringLiteral("Wollen Sie einen bereits eingetragenen Vorgang überschreiben?")))
            kasse.cancel();
    } else if (kasse.state() == CursorState::Insert) {
        kasse.post();
    }
    kasse.append();
    // Entering the date field fills in the default date; it may hold the focus already.
    m_DatumEdit->setFocus(Qt::OtherFocusReason);
    // If focusing the field also runs DatumEditEnter, the second run finds the date filled and
    // returns through editingEmpty.
    DatumEditEnter();
}

// Enter in one of the fields reaches the panel after the field has written its text.
void EntryPanel::keyPressEvent(QKeyEvent *event)
{
    // Both Return and the keypad's Enter count. click() emits clicked, so BtnAddClick runs through
    // the same CommandGuard connection as a mouse click. Every other key goes on to QGroupBox.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_BtnAdd->click();
        return;
    }
    QGroupBox::keyPressEvent(event);
}

} // namespace kb
