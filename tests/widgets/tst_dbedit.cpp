/*
 * Tests the bound text controls against the journal table of a fresh ledger fixture for each test.
 * init builds the window with one DbEdit per field, named after it, a bound text combo and a plain
 * line edit, shows it and puts the focus on the plain edit. The tests then drive the controls with
 * real key events and check the field values, the cursor state, the entered and exited signals and
 * the message boxes the scripted UI recorded. cleanup destroys the fixture before it checks for
 * left-over UI problems.
 */
#include "UiCheck.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "Errors.h"
#include "LedgerFixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kb;
using namespace kb::test;

namespace {

// The three ways the data rows leave a control: two keys that go through the control, and a focus
// move by code that presses no key.
enum class Leave { Tab, FocusElsewhere, Enter };

} // namespace

// Lets QTest::addColumn and QFETCH hold the enum in data rows.
Q_DECLARE_METATYPE(Leave)

// The bound text controls of the entry panel: one edit per field the test uses, a text combo, and
// a plain line edit to move the focus to.
class TstDbEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingStartsEditingAndLeavingWritesTheField_data();
    void typingStartsEditingAndLeavingWritesTheField();
    void failedWriteShowsTheErrorAndKeepsTheText_data();
    void failedWriteShowsTheErrorAndKeepsTheText();
    void browsingAndEnteringChangesNothing();
    void displayTextShowsWithoutFocusOnly();
    void enterAndExitHandlersSeeTheField();
    void storingWritesPendingText_data();
    void storingWritesPendingText();
    void storeShowsItsOutcomeOnce_data();
    void storeShowsItsOutcomeOnce();
    void textComboWritesTypedOrChosenText_data();
    void textComboWritesTypedOrChosenText();

private:
    DbEdit *edit(const QString &field) const;
    void leave(QWidget *control, Leave how) const;

    // Owns the fixture, whose window owns every control below; reset in cleanup.
    std::unique_ptr<LedgerFixture> m_ledger;
    // In creation order Datum, BelegNr, Buchungsbetrag, lfdNr; cleared in init because the
    // previous test's window and its controls are gone.
    QList<DbEdit *> m_edits;
    DbComboBox *m_text = nullptr;
    QLineEdit *m_elsewhere = nullptr;
};

void TstDbEdit::init()
{
    m_ledger = std::make_unique<LedgerFixture>();
    m_ledger->openSampleJournal();
    auto *layout = new QVBoxLayout(&m_ledger->window());
    m_edits.clear();
    // The object name is the field name, so edit() can find the control by field.
    for (const QString &field : {u"Datum"_s, u"BelegNr"_s, u"Buchungsbetrag"_s, u"lfdNr"_s}) {
        auto *edit = new DbEdit(m_ledger->ui, &m_ledger->window());
        edit->setObjectName(field);
        edit->bind(&m_ledger->source(), field);
        layout->addWidget(edit);
        m_edits.append(edit);
    }
    m_text = new DbComboBox(m_ledger->ui, &m_ledger->window());
    m_text->bind(&m_ledger->source(), u"Text"_s);
    // textComboWritesTypedOrChosenText expects exactly these three items to remain after a typed
    // text is written.
    m_text->addItems({u"Porto"_s, u"Kasse"_s, u"Papier"_s});
    layout->addWidget(m_text);
    m_elsewhere = new QLineEdit(&m_ledger->window());
    layout->addWidget(m_elsewhere);
    QVERIFY(m_ledger->showWindow());
    // Starting on the plain edit means the first setFocus on a bound control enters it, so a spy
    // sees exactly one entered signal.
    m_elsewhere->setFocus();
}

void TstDbEdit::cleanup()
{
    // The fixture goes first so that its scripted users are finished before their left-over
    // problems are collected.
    m_ledger.reset();
    kb::test::verifyNoUiProblems();
}

DbEdit *TstDbEdit::edit(const QString &field) const
{
    // Looks the control up by its object name among the window's children; an unknown field gives
    // null.
    return m_ledger->window().findChild<DbEdit *>(field);
}

// Tab and Return go through the control's own key handling; FocusElsewhere leaves it with no key
// at all.
void TstDbEdit::leave(QWidget *control, Leave how) const
{
    switch (how) {
    case Leave::Tab: QTest::keyClick(control, Qt::Key_Tab); break;
    case Leave::FocusElsewhere: m_elsewhere->setFocus(); break;
    case Leave::Enter: QTest::keyClick(control, Qt::Key_Return); break;
    }
}

void TstDbEdit::typingStartsEditingAndLeavingWritesTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("how");
    QTest::addColumn<QString>("stored");
    // "23,80" reads back as "23,8": the field gives its plain form, and the control then shows
    // that form rather than what was typed.
    QTest::newRow("amount left with Tab reads in its plain form")
        << u"Buchungsbetrag"_s << u"23,80"_s << Leave::Tab << u"23,8"_s;
    QTest::newRow("date left by the focus moving elsewhere")
        << u"Datum"_s << u"15.03.2007"_s << Leave::FocusElsewhere << u"15.03.2007"_s;
    QTest::newRow("receipt written by Enter") << u"BelegNr"_s << u"B-0042"_s << Leave::Enter << u"B-0042"_s;
}

void TstDbEdit::typingStartsEditingAndLeavingWritesTheField()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Leave, how);
    QFETCH(QString, stored);
    DbEdit *control = edit(field);
    control->setFocus();
    control->selectAll();

    // Only the first character is typed here, to check that the first key already puts the cursor
    // in Edit while the field stays unmodified until the control is left.
    QTest::keyClicks(control, typed.left(1));
    QCOMPARE(m_ledger->kasse().state(), CursorState::Edit);
    QCOMPARE(control->text(), typed.left(1));
    QVERIFY(!m_ledger->field(field).isModified());

    QTest::keyClicks(control, typed.mid(1));
    leave(control, how);
    QCOMPARE(m_ledger->field(field).asString(), stored);
    QCOMPARE(control->text(), stored);
    // No message box was shown.
    QCOMPARE(m_ledger->ui.shown.size(), 0);
}

void TstDbEdit::failedWriteShowsTheErrorAndKeepsTheText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("how");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("amount that is no number, Tab")
        << u"Buchungsbetrag"_s << u"12x"_s << Leave::Tab << u"'12x' ist kein gültiger Gleitkommawert."_s << u"12"_s;
    QTest::newRow("day that does not exist, focus elsewhere")
        << u"Datum"_s << u"31.02.2007"_s << Leave::FocusElsewhere << u"'31.02.2007' ist kein gültiges Datum."_s
        << u"28.02.2007"_s;
    // The corrected text "15" is the typed "1,5" without its comma.
    QTest::newRow("fraction for an integer, Enter")
        << u"lfdNr"_s << u"1,5"_s << Leave::Enter << u"'1,5' ist kein gültiger Integerwert."_s << u"15"_s;
}

void TstDbEdit::failedWriteShowsTheErrorAndKeepsTheText()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(Leave, how);
    QFETCH(QString, error);
    QFETCH(QString, corrected);
    DbEdit *control = edit(field);
    const QString before = m_ledger->field(field).asString();
    QSignalSpy exits(control, &DbEdit::exited);
    QSignalSpy entries(control, &DbEdit::entered);
    control->setFocus();
    control->selectAll();
    QTest::keyClicks(control, typed);

    leave(control, how);
    QCOMPARE(m_ledger->ui.takeErrors(), QStringList{error});
    // Polls through the event loop, since the focus may come back to the control only after
    // pending events run.
    QTRY_VERIFY(control->hasFocus());
    QCOMPARE(control->text(), typed);
    // The rejected text stays and is fully selected, so the next key replaces it. No exited signal
    // was sent, and entered came only once, so the return of the focus did not count as a second
    // entry.
    QCOMPARE(control->selectedText(), typed);
    QCOMPARE(m_ledger->field(field).asString(), before);
    QCOMPARE(exits.size(), 0);
    QCOMPARE(entries.size(), 1);

    control->selectAll();
    QTest::keyClicks(control, corrected);
    QTest::keyClick(control, Qt::Key_Tab);
    QCOMPARE(exits.size(), 1);
    QCOMPARE(m_ledger->field(field).asString(), corrected);
    // The error box taken above still counts as the one box shown; the corrected write shows none.
    QCOMPARE(m_ledger->ui.shown.size(), 1);
}

void TstDbEdit::browsingAndEnteringChangesNothing()
{
    QSignalSpy entries(m_edits.first(), &DbEdit::entered);
    QSignalSpy exits(m_edits.first(), &DbEdit::exited);
    m_edits.first()->setFocus();
    // Five rounds of Return then Tab, each sent to whichever widget holds the focus, so the focus
    // walks on from the first edit without any text being typed.
    for (int i = 0; i < m_edits.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The first edit was entered and left once, and no field was touched, so Return and Tab alone
    // start no edit.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(exits.size(), 1);
    QCOMPARE(m_ledger->kasse().state(), CursorState::Browse);
    for (int i = 0; i < m_ledger->kasse().fieldCount(); ++i)
        QVERIFY2(!m_ledger->kasse().field(i).isModified(), qPrintable(m_ledger->kasse().field(i).name()));
    QCOMPARE(m_ledger->ui.shown.size(), 0);
}

void TstDbEdit::displayTextShowsWithoutFocusOnly()
{
    DbEdit *amount = edit(u"Buchungsbetrag"_s);
    // The display text is used only while the control has no focus; with focus it shows the
    // field's plain form.
    amount->setDisplayText([](const Field &field) { return field.asString() + u" €"_s; });
    const QString plain = m_ledger->field(u"Buchungsbetrag"_s).asString();
    QCOMPARE(amount->text(), plain + u" €"_s);

    amount->setFocus();
    QCOMPARE(amount->text(), plain);
    amount->selectAll();
    QTest::keyClicks(amount, u"12,50"_s);
    m_elsewhere->setFocus();
    QCOMPARE(m_ledger->field(u"Buchungsbetrag"_s).asString(), u"12,5"_s);
    // After the write the display form is rebuilt from the new field value: "12,50" is stored as
    // "12,5" and shown as "12,5 €".
    QCOMPARE(amount->text(), u"12,5 €"_s);

    // Cancelling brings back the old value, and the unfocused control shows it in display form
    // again.
    m_ledger->kasse().cancel();
    QCOMPARE(amount->text(), plain + u" €"_s);
}

// The entry panel's handlers: on entering an empty field of a new booking a default is filled in
// and selected, so the first key replaces it; on leaving, the typed value is in the field already.
void TstDbEdit::enterAndExitHandlersSeeTheField()
{
    DbEdit *amount = edit(u"Buchungsbetrag"_s);
    QString seenOnExit;
    // The handler runs on entering, so the default it writes is in the control when it gets the
    // focus, and selecting all lets the first key replace it.
    connect(amount, &DbEdit::entered, amount, [&] {
        m_ledger->field(u"Buchungsbetrag"_s).setAsString(u"23,8"_s);
        amount->selectAll();
    });
    connect(amount, &DbEdit::exited, amount, [&] { seenOnExit = m_ledger->field(u"Buchungsbetrag"_s).asString(); });
    // A new booking, so the amount starts empty.
    m_ledger->kasse().append();

    amount->setFocus();
    QCOMPARE(amount->text(), u"23,8"_s);
    QTest::keyClicks(amount, u"5"_s);
    QCOMPARE(amount->text(), u"5"_s);
    m_elsewhere->setFocus();
    // The exit handler sees "5", so the typed text is written to the field before exited is sent.
    QCOMPARE(seenOnExit, u"5"_s);
}

void TstDbEdit::storingWritesPendingText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::newRow("valid amount is stored") << u"99,5"_s << QString();
    QTest::newRow("invalid amount stops the store") << u"9x"_s << u"'9x' ist kein gültiger Gleitkommawert"_s;
}

void TstDbEdit::storingWritesPendingText()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    DbEdit *amount = edit(u"Buchungsbetrag"_s);
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, typed);

    // Storing through the table must first write the focused control's pending text; a conversion
    // failure comes out of post() as ConversionError.
    QString thrown;
    try {
        m_ledger->kasse().post();
    } catch (const ConversionError &e) {
        thrown = e.text();
    }
    QCOMPARE(thrown, error);
    // Either way, the control keeps the typed text.
    QCOMPARE(amount->text(), typed);
    if (!error.isEmpty()) {
        QCOMPARE(m_ledger->kasse().state(), CursorState::Edit);
        return;
    }
    QCOMPARE(m_ledger->kasse().state(), CursorState::Browse);
    // Reading the rows again shows that the amount went to the stored record: "99,5" comes back as
    // typed.
    m_ledger->kasse().refresh();
    QCOMPARE(m_ledger->field(u"Buchungsbetrag"_s).asString(), typed);
}

void TstDbEdit::storeShowsItsOutcomeOnce_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("layouts");
    // layouts counts textChanged signals: one for the final "R-2" after a successful store, none
    // when the store fails and "B-0001" comes back.
    QTest::newRow("stored: the last value the rules wrote") << false << u"R-2"_s << 1;
    QTest::newRow("failed: the value before the store") << true << u"B-0001"_s << 0;
}

// The rules of a store write a field several times; the control bound to it shows only where the
// store ends, also when it fails and the values before it come back.
void TstDbEdit::storeShowsItsOutcomeOnce()
{
    QFETCH(bool, fails);
    QFETCH(QString, shown);
    QFETCH(int, layouts);
    DbEdit *number = edit(u"BelegNr"_s);
    Table &kasse = m_ledger->kasse();
    // Writes the field twice during the store, then fails on request.
    kasse.beforePost = [fails](Table &table) {
        table.fieldByName(u"BelegNr"_s).setAsString(u"R-1"_s);
        table.fieldByName(u"BelegNr"_s).setAsString(u"R-2"_s);
        if (fails)
            throw Error(u"abgelehnt"_s);
    };
    kasse.edit();
    // Created after edit(), so only the text changes during post() count.
    const QSignalSpy texts(number, &QLineEdit::textChanged);
    try {
        kasse.post();
    } catch (const Error &) {
    }
    QCOMPARE(number->text(), shown);
    QCOMPARE(texts.count(), layouts);
    QCOMPARE(kasse.state(), fails ? CursorState::Edit : CursorState::Browse);
}

void TstDbEdit::textComboWritesTypedOrChosenText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("typed text") << u"Briefmarken"_s << u"Briefmarken"_s;
    QTest::newRow("next item chosen with the arrow key") << QString() << u"Kasse"_s;
}

void TstDbEdit::textComboWritesTypedOrChosenText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(m_text->currentText(), u"Papier"_s);
    m_text->setFocus();
    // Key events go to the widget that really holds the focus, which may be a child of the combo.
    QWidget *focused = QApplication::focusWidget();
    if (typed.isEmpty()) {
        QTest::keyClick(focused, Qt::Key_Down);
    } else {
        m_text->lineEdit()->selectAll();
        QTest::keyClicks(focused, typed);
    }
    QCOMPARE(m_ledger->kasse().state(), CursorState::Edit);
    // The cursor is in Edit, but the field keeps its old value until the combo is left.
    QCOMPARE(m_ledger->field(u"Text"_s).asString(), u"Papier"_s);

    QTest::keyClick(focused, Qt::Key_Tab);
    QCOMPARE(m_ledger->field(u"Text"_s).asString(), stored);
    // The typed text is written to the field without being added as a new item.
    QCOMPARE(m_text->count(), 3);
}

QTEST_MAIN(TstDbEdit)
#include "tst_dbedit.moc"
