/*
 * Drives the running cash-book program through its entry panel as a user would. A fixture
 * directory holds the database and a running program opens it. A typist then clicks, tabs and
 * types into named controls. Each test reads back the panel's controls, the cursor's fields and
 * state, the journal rows on disk, and the scripted UI services' record of messages, answers and
 * beeps. A test that expects a question queues its answer in the scripted services before the
 * action that asks it. The last test builds the panel alone to check that no caption or field text
 * is cut at larger fonts.
 */
#include "ProgramFixture.h"
#include "UiCheck.h"
#include "Typist.h"

#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbLookupComboBox.h"
#include "EntryPanel.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// Text of the question asked before a changed journal booking is overwritten; overwriteQuestion
// expects it as the only text shown.
const QString OverwriteQuestion = u"Wollen Sie einen bereits eingetragenen Vorgang überschreiben?"_s;

// Keys sent straight to the focused control, one after another without the event loop running
// between them, each stamped 10 ms after the last. "…" stands for a pause of a second and a half,
// "↓" for Alt+Down (opens the list), "⌫" for Backspace, "⏎" for Enter; everything else is typed.
void typeStamped(const QString &keys)
{
    // A pause only advances the clock and sends nothing, so the next key lands 1510 ms after the
    // one before. With "Erl…Po", E, r and l carry 1010, 1020 and 1030, and P carries 1540.
    quint64 time = 1000;
    // Each key goes as a press and a release with the same stamp, sent at once without the event
    // loop. The target is looked up again for every event, so keys follow focus if an earlier key
    // moved it.
    const auto send = [&time](int key, const QString &text, Qt::KeyboardModifiers modifiers) {
        time += 10;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            event.setTimestamp(time);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    };
    for (const QChar c : keys) {
        // Letters are sent with the key code of their upper-case form, as Qt's letter keys are,
        // and with the typed character as text. So "e" sends Key_E with text "e".
        if (c == u'…')
            time += 1500;
        else if (c == u'↓')
            send(Qt::Key_Down, {}, Qt::AltModifier);
        else if (c == u'⌫')
            send(Qt::Key_Backspace, {}, Qt::NoModifier);
        else if (c == u'⏎')
            send(Qt::Key_Return, {}, Qt::NoModifier);
        else
            send(c.toUpper().unicode(), QString(c), Qt::NoModifier);
    }
}

// Joins the cursor's values of eight booking fields with " | ". Two snapshots of the booking in
// view can then be compared as one string.
QString bookingText(RunningProgram &program)
{
    QStringList values;
    for (const char *name : {"Datum", "BelegNr", "Kontoname", "Buchungsbetrag", "UMSTinProzent", "UMSTinEURO",
                             "Minuskonto", "Text"})
        values << program.field(QString::fromLatin1(name)).asString();
    return values.join(u" | "_s);
}

} // namespace

// Each private slot is a Qt Test function; a slot named X_data supplies the rows that X runs once
// each.
class TstEntryPanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void typingOneBookingAfterAnother();
    void enteringFieldsWhileBrowsingChangesNothing();
    void leavingTheAccountShowsItsPercentageAndMinusFlag_data();
    void leavingTheAccountShowsItsPercentageAndMinusFlag();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void saveNewWithoutAmountLeavesNoEmptyBooking();
    void clickIntoEmptyFieldSelectsTheDefault();
    void quickDateForms_data();
    void quickDateForms();
    void receiptNumberTooLongForTheFieldIsNotCut();
    void typedAccountIsTheStoredAccount_data();
    void typedAccountIsTheStoredAccount();
    void symbolChangeShowsAtOnce();
    void textsFitInALargerFont_data();
    void textsFitInALargerFont();
};

// Qt Test calls this after every test function and every data row. A test that leaves a UI problem
// behind fails here even if its own checks passed.
void TstEntryPanel::cleanup()
{
    verifyNoUiProblems();
}

// A shop owner types a booking, presses Enter and finds the next one prefilled with the last
// booking's values and the next receipt number, each selected so that typing replaces it.
void TstEntryPanel::typingOneBookingAfterAnother()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());

    // Speichern / Neu opens a new booking with focus in the date field.
    user.click(u"BtnAdd"_s);
    QCOMPARE(user.focusName(), u"DatumEdit"_s);
    user.type(u"15.03.2007"_s);
    user.tab();
    user.type(u"B-0041"_s);
    user.tab();
    QCOMPARE(user.focusName(), u"DBLKonto"_s);
    // "Bü" picks the account by its first letters. Leaving the account fills the VAT percentage,
    // which is checked as 19 once focus reaches it.
    user.type(u"Bü"_s);
    user.tab();
    user.type(u"23,80"_s);
    user.tab();
    QCOMPARE(user.shown(), u"19"_s);
    user.tab();
    QCOMPARE(user.focusName(), u"DBLText"_s);
    user.type(u"Papier"_s);
    // Enter stores the booking and opens the next one at once.
    user.enter();

    // Each journal row reads receipt number, running number and balance. An expense of 23,80 from
    // an empty cash gives -23.8.
    QCOMPARE(dir.journal(1), QStringList{u"B-0041 1 -23.8"_s});
    QCOMPARE(program.kasse().state(), CursorState::Insert);
    QCOMPARE(user.focusName(), u"DatumEdit"_s);
    QStringList proposed;
    // Records name, shown text and selected text of five fields in Tab order. The account combo
    // box shows its name without a selection, while each line edit has its whole text selected.
    for (int field = 0; field < 5; ++field) {
        proposed << u"%1 %2 [%3]"_s.arg(user.focusName(), user.shown(), user.selected());
        user.tab();
    }
    QCOMPARE(proposed, (QStringList{u"DatumEdit 15.03.2007 [15.03.2007]"_s, u"EditBeleg B-0042 [B-0042]"_s,
                                    u"DBLKonto Bürobedarf []"_s, u"EditBetrag 23,8 [23,8]"_s,
                                    u"EditUStP 19 [19]"_s}));
    QCOMPARE(user.focusName(), u"DBLText"_s);
    QCOMPARE(user.shown(), u"Papier"_s);

    // Ctrl+A selects the prefilled 23,8, so "5" replaces it. The second expense then lowers the
    // balance from -23.8 to -28.8.
    user.into(u"EditBetrag"_s);
    QTest::keyClick(user.focus(), Qt::Key_A, Qt::ControlModifier);
    user.type(u"5"_s);
    user.enter();
    QCOMPARE(dir.journal(1), (QStringList{u"B-0041 1 -23.8"_s, u"B-0042 2 -28.8"_s}));
    // Expenses from an empty cash: each store warns of the first negative balance, and only that.
    const QString negative = u"Der Kassenbestand ist am 15.03.2007 negativ: -23,80 €."_s;
    QCOMPARE(program.ui.texts(), (QStringList{negative, negative}));
}

void TstEntryPanel::enteringFieldsWhileBrowsingChangesNothing()
{
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-15"_s, u"B-0041"_s, u"23.8"_s, Buerobedarf, 1, u"-23.8"_s);
    // Writes VAT 3.8 and net 20 straight into the table, matching 23,80 gross at 19 %. The
    // snapshot therefore covers filled VAT fields too.
    dir.execute({u"UPDATE \"KASSE\" SET \"UMSTinEURO\" = 3.8, \"Nettobuchungsbetrag\" = 20"_s});
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    const QString stored = bookingText(program);

    // Six tabs from the date field pass every entry field and land on the button. Merely entering
    // and leaving fields must start no edit: the cursor stays in Browse and the eight values stay
    // as stored.
    user.into(u"DatumEdit"_s);
    for (int field = 0; field < 6; ++field)
        user.tab();
    QCOMPARE(user.focusName(), u"BtnAdd"_s);
    QCOMPARE(program.kasse().state(), CursorState::Browse);
    QCOMPARE(bookingText(program), stored);
}

void TstEntryPanel::leavingTheAccountShowsItsPercentageAndMinusFlag_data()
{
    QTest::addColumn<QString>("typed");  // searches the list by its first letters
    QTest::addColumn<int>("downs");      // then moves on in the list
    QTest::addColumn<QString>("percent");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("vat");
    // VAT is taken out of the gross amount. 107 at 7 % gives 107 × 7 / 107 = 7,00, and at 19 % it
    // gives 107 × 19 / 119 = 17,08.
    QTest::newRow("Erlöse 7 %: adds") << u"E"_s << 1 << u"7"_s << false << u"7,00 €"_s;
    QTest::newRow("Bürobedarf 19 %: minus") << u"Bü"_s << 0 << u"19"_s << true << u"17,08 €"_s;
}

void TstEntryPanel::leavingTheAccountShowsItsPercentageAndMinusFlag()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, percent);
    QFETCH(bool, minus);
    QFETCH(QString, vat);
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    user.click(u"BtnAdd"_s);

    user.into(u"DBLKonto"_s);
    user.type(typed);
    for (int down = 0; down < downs; ++down)
        QTest::keyClick(user.focus(), Qt::Key_Down);
    // Leaving the account fills percentage and minus box at once. The VAT amount stays empty until
    // an amount has been entered and left.
    user.into(u"EditBetrag"_s);
    QCOMPARE(program.control<QLineEdit>(u"EditUStP"_s)->text(), percent);
    QCOMPARE(program.control<DbCheckBox>(u"DBCheckBox1"_s)->isChecked(), minus);
    QCOMPARE(program.control<QLineEdit>(u"EditUSt"_s)->text(), QString());

    user.type(u"107"_s);
    user.tab();
    QCOMPARE(program.control<QLineEdit>(u"EditUSt"_s)->text(), vat);
}

void TstEntryPanel::overwriteQuestion_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QStringList>("journal");
    // The second booking of 30 sits on a balance of 130. Changed to 50 and stored, its balance
    // becomes 100 + 50 = 150.
    QTest::newRow("No: the stored values stay") << false << QStringList{u"B-1 1 100"_s, u"B-2 2 130"_s};
    QTest::newRow("Yes: the change is stored") << true << QStringList{u"B-1 1 100"_s, u"B-2 2 150"_s};
}

// A booking of the journal is changed in the panel, then "Speichern / Neu" is pressed: either
// way a new booking is opened.
void TstEntryPanel::overwriteQuestion()
{
    QFETCH(bool, overwrite);
    QFETCH(QStringList, journal);
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"100"_s, Erloese19, 1, u"100"_s);
    dir.addBooking(1, u"2007-03-02"_s, u"B-2"_s, u"30"_s, Erloese19, 2, u"130"_s);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    // Moves to the last booking, B-2, so the panel edits a stored booking and not a new one.
    program.kasse().last();

    user.into(u"EditBetrag"_s);
    QCOMPARE(user.shown(), u"30"_s);
    QTest::keyClick(user.focus(), Qt::Key_A, Qt::ControlModifier);
    user.type(u"50"_s);
    // The answer is queued before the click because the question is asked while the click is
    // handled.
    program.ui.confirmations << overwrite;
    user.click(u"BtnAdd"_s);

    QCOMPARE(program.ui.texts(), QStringList{OverwriteQuestion});
    QCOMPARE(dir.journal(1), journal);
    QCOMPARE(program.kasse().state(), CursorState::Insert);
    QCOMPARE(user.focusName(), u"DatumEdit"_s);
    // In both cases the new booking takes the date of the booking before it.
    QCOMPARE(user.shown(), u"02.03.2007"_s);
}

void TstEntryPanel::saveNewWithoutAmountLeavesNoEmptyBooking()
{
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"100"_s, Erloese19, 1, u"100"_s);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());

    // A new booking without an amount is never stored. Each press therefore proposes B-2 again,
    // because no booking has taken B-2.
    for (int press = 0; press < 3; ++press) {
        user.click(u"BtnAdd"_s);
        user.tab();
        QCOMPARE(user.shown(), u"B-2"_s);
    }
    QCOMPARE(program.kasse().state(), CursorState::Insert);
    // Quitting with the empty new booking still open must not store it either.
    program.quit();
    QCOMPARE(dir.journal(1), QStringList{u"B-1 1 100"_s});
}

// With the mouse as with Tab: the first key replaces the proposed receipt number.
void TstEntryPanel::clickIntoEmptyFieldSelectsTheDefault()
{
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-15"_s, u"E-003"_s, u"10"_s, Erloese19, 1, u"10"_s);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    user.click(u"BtnAdd"_s);

    auto *beleg = program.control<QLineEdit>(u"EditBeleg"_s);
    // Clicks near the right end of the field, where a click would place the cursor. The whole
    // proposed number must still be selected, and E-003 is followed by E-004 with its zero padding
    // kept.
    QTest::mouseClick(beleg, Qt::LeftButton, {}, QPoint(beleg->width() - 4, beleg->height() / 2));
    QCOMPARE(user.focusName(), u"EditBeleg"_s);
    QCOMPARE(user.selected(), u"E-004"_s);
    user.type(u"B-17"_s);
    QCOMPARE(user.shown(), u"B-17"_s);
}

void TstEntryPanel::quickDateForms_data()
{
    // year / 100 * 100 drops the last two digits, e.g. 2031 gives 2000, so "07" is expected as
    // 2007.
    const int century = QDate::currentDate().year() / 100 * 100;
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("short day and month, two-digit year") << u"5.4.07"_s << u"05.04.%1"_s.arg(century + 7);
    QTest::newRow("short day and month, full year") << u"5.4.2007"_s << u"05.04.2007"_s;
    QTest::newRow("two digits each") << u"05.04.07"_s << u"05.04.%1"_s.arg(century + 7);
}

// What a user types quickly into the date field is the day meant, in the entry panel and in the
// journal, which share the field.
void TstEntryPanel::quickDateForms()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    user.click(u"BtnAdd"_s);
    // Ctrl+A selects the date prefilled in the new booking, so the typed form replaces it.
    QTest::keyClick(user.focus(), Qt::Key_A, Qt::ControlModifier);
    user.type(typed);
    user.tab();
    QCOMPARE(program.field(u"Datum"_s).asString(), stored);
}

void TstEntryPanel::receiptNumberTooLongForTheFieldIsNotCut()
{
    ProgramDirectory dir;
    // The number after RE-2007-999999999999 is RE-2007-1000000000000. That is 8 + 13 = 21
    // characters, one over the field's 20, so the panel leaves the field empty and warns instead
    // of cutting the number.
    dir.addBooking(1, u"2007-03-15"_s, u"RE-2007-999999999999"_s, u"10"_s, Erloese19, 1, u"10"_s);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    user.click(u"BtnAdd"_s);
    user.tab();
    QCOMPARE(user.focusName(), u"EditBeleg"_s);
    QCOMPARE(user.shown(), QString());
    QVERIFY(program.field(u"BelegNr"_s).isNull());
    QCOMPARE(program.ui.texts(ScriptedUiServices::Kind::Warning),
             QStringList{u"Die nächste Belegnummer \"RE-2007-1000000000000\" ist länger als 20 Zeichen und wurde "
                         "nicht eingetragen. Bitte geben Sie die Belegnummer selbst ein."_s});
}

void TstEntryPanel::typedAccountIsTheStoredAccount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kontoId");
    // beeps counts the letters that matched no account; kontoId is the account id expected in the
    // stored row.
    QTest::addColumn<int>("beeps");
    // The default is "Erlöse 19 % USt", the account of the booking stored before.
    QTest::newRow("prefix of the default keeps it") << u"Erl"_s << u"Erlöse 19 % USt"_s << int(Erloese19) << 0;
    QTest::newRow("space inside the name") << u"Erlöse 7"_s << u"Erlöse 7 % USt"_s << int(Erloese7) << 0;
    QTest::newRow("umlaut typed plain, small letters") << u"erlose 7"_s << u"Erlöse 7 % USt"_s << int(Erloese7) << 0;
    QTest::newRow("umlaut prefix") << u"Bü"_s << u"Bürobedarf"_s << int(Buerobedarf) << 0;
    QTest::newRow("first of two names in name order") << u"Priv"_s << u"Privateinlage"_s << 8 << 0;
    QTest::newRow("longer prefix decides") << u"Privatent"_s << u"Privatentnahme"_s << 7 << 0;
    QTest::newRow("a prefix that the list search used to drop") << u"Geld"_s << u"Geldtransit an Bank"_s << 9 << 0;
    QTest::newRow("first letter replaces the default") << u"A"_s << u"Anfangsbestand"_s << 1 << 0;
    // "Po" finds Porto, and "x" then matches nothing. Porto stays selected and one beep sounds.
    QTest::newRow("no match keeps the last match and beeps") << u"Pox"_s << u"Porto"_s << 5 << 1;
    QTest::newRow("no match at all keeps the default") << u"Q"_s << u"Erlöse 19 % USt"_s << int(Erloese19) << 1;
    // "Erlöse 7" finds the 7 % account, and Backspace leaves "Erlöse ". The "1" then makes "Erlöse
    // 1", which finds Erlöse 19 % USt.
    QTest::newRow("backspace takes a letter back") << u"Erlöse 7⌫1"_s << u"Erlöse 19 % USt"_s << int(Erloese19) << 0;
    // The 1500 ms pause between "l" and "P" ends the first search, so "Po" starts afresh and finds
    // Porto.
    QTest::newRow("a pause begins a new search") << u"Erl…Po"_s << u"Porto"_s << 5 << 0;
    QTest::newRow("typing into the open list") << u"↓Erlöse 7"_s << u"Erlöse 7 % USt"_s << int(Erloese7) << 0;
    QTest::newRow("open list taken with Enter") << u"↓Geld⏎"_s << u"Geldtransit an Bank"_s << 9 << 0;
    QTest::newRow("list opened in the middle of a search") << u"Pri↓vatent"_s << u"Privatentnahme"_s << 7 << 0;
}

// A shop owner at the keyboard: a booking on "Erlöse 19 % USt" is stored, the next one is opened,
// Tab brings the account field with its default, the account is typed, Tab leaves it (also with
// the list still open), an amount follows and Enter stores.
void TstEntryPanel::typedAccountIsTheStoredAccount()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, kontoId);
    QFETCH(int, beeps);
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"100"_s, Erloese19, 1, u"100"_s);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    Typist user(program.window());
    user.click(u"BtnAdd"_s);
    user.tab();
    user.tab();
    QCOMPARE(user.focusName(), u"DBLKonto"_s);
    QCOMPARE(user.shown(), u"Erlöse 19 % USt"_s);

    // Keys go through typeStamped and not the typist, so their timestamps, and with them the
    // pauses of the search, are set by the test.
    typeStamped(typed);
    QCOMPARE(program.control<QComboBox>(u"DBLKonto"_s)->currentText(), shown);
    // The cursor's Kontoname already holds the chosen name before Tab leaves the field.
    QCOMPARE(program.cell(program.kasse().position(), u"Kontoname"_s), shown);
    user.tab();
    QCOMPARE(user.focusName(), u"EditBetrag"_s);
    user.type(u"10"_s);
    user.enter();

    Database file(DataDirectorySetup::databasePath(dir.path()));
    // Reads the newest booking, by highest Nr, straight from the database file. The check thus
    // covers what was stored, not what the panel shows.
    Statement stored = file.prepare(u"SELECT KontoID, Kontoname FROM KASSE ORDER BY Nr DESC LIMIT 1"_s);
    QVERIFY(stored.step());
    QCOMPARE(int(stored.integer(0)), kontoId);
    QCOMPARE(stored.text(1), shown);
    QCOMPARE(program.ui.beeps, beeps);
    // Nothing was shown to the user during the whole sequence.
    QVERIFY(program.ui.shown.isEmpty());
}

// "Währungs-Symbol" set to CHF: the amount of the booking in view shows it at once, and no
// amount of the journal is cut short.
void TstEntryPanel::symbolChangeShowsAtOnce()
{
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"119"_s, Erloese19, 1, u"119"_s);
    dir.addBooking(1, u"2007-03-02"_s, u"B-2"_s, u"1000000"_s, Erloese19, 2, u"1000119"_s);
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    program.kasse().first();
    auto *amount = program.control<QLineEdit>(u"EditBetrag"_s);
    QCOMPARE(amount->text(), u"119,00 €"_s);

    // Queued as the answer to the prompt the currency-symbol action asks.
    program.ui.inputs << u"CHF"_s;
    program.control<QAction>(u"WhrungsSymbol1"_s)->trigger();
    QCOMPARE(amount->text(), u"119,00 CHF"_s);
    // Row 1 of the grid is B-2, whose 1.000.000 must show the new symbol at once.
    QCOMPARE(program.cell(1, u"Betrag"_s), u"1.000.000,00 CHF"_s);

    DbGrid &grid = program.window().grid();
    grid.viewport()->repaint();
    // The room for a cell's text is its width less the focus frame margin plus one pixel on each
    // side.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    for (const QString &title : {u"Betrag"_s, u"Bestand / Saldo"_s}) {
        int column = 0;
        while (grid.model()->headerData(column, Qt::Horizontal).toString() != title)
            ++column;
        const QModelIndex cell = grid.model()->index(1, column);
        const int room = grid.visualRect(cell).width() - 2 * margin;
        // The formatted amount and balance of the million booking must fit their columns in the
        // grid's font.
        QVERIFY2(grid.fontMetrics().horizontalAdvance(cell.data().toString()) <= room, qPrintable(title));
    }
    // An amount wider than its field shows its digits, not its symbol.
    program.kasse().next();
    QCOMPARE(amount->text(), u"1.000.000,00 CHF"_s);
    // Cursor position 0 keeps the start of the text in view, so the leading digits show and the
    // symbol is what runs off.
    QCOMPARE(amount->cursorPosition(), 0);
    // Every queued answer, here the one CHF input, was taken.
    QVERIFY(program.ui.allAnswersTaken());
}

void TstEntryPanel::textsFitInALargerFont_data()
{
    // Supplies the factor column, one row per font size under test.
    addFontFactors();
}

// The captions widen their columns, the date and the amounts their fields; at the window font
// the controls keep their widths. The main window pins its own font, so the panel is built alone
// in the font under test, as it is in a wider dialog face.
void TstEntryPanel::textsFitInALargerFont()
{
    QFETCH(qreal, factor);
    const LargerFont font(factor);
    ScriptedUiServices ui;
    const FormatSettings formats;
    EntryPanel panel(ui, formats);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Fills the widest texts of their kind: a two-digit day and month, and amounts in the
    // thousands.
    panel.findChild<QLineEdit *>(u"DatumEdit"_s)->setText(u"31.12.2026"_s);
    panel.findChild<QLineEdit *>(u"EditBetrag"_s)->setText(u"12.345,67 €"_s);
    panel.findChild<QLineEdit *>(u"EditUSt"_s)->setText(u"1.971,13 €"_s);
    QCOMPARE(cutCaptions(panel).join(u"|"_s), QString());
    QCOMPARE(cutFieldTexts(panel).join(u"|"_s), QString());
    // At the window font the amount field keeps its width of 89 pixels.
    if (factor == 1.0)
        QCOMPARE(panel.findChild<QLineEdit *>(u"EditBetrag"_s)->width(), 89);
}

// Generates main, which creates the application and runs every test slot. The moc include builds
// the Q_OBJECT code of the class in this file.
QTEST_MAIN(TstEntryPanel)
#include "tst_entrypanel.moc"
