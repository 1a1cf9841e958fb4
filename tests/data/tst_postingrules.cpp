/*
 * Checks the rules a KASSE booking obeys when it is posted through the data module: the VAT taken
 * out of the gross, the percentage and minus flag an account imposes, how a typed key or name is
 * matched to an account, what an empty amount does to a new or a changed booking, and the refusals
 * and questions around companies, accounts and group links. Each test runs on a fresh
 * LedgerFixture file opened by a TDataForm that reaches the user only through ScriptedUiServices,
 * so shown texts can be compared and answers scripted. Results are read back from the cursor
 * fields or straight from the file with SQL.
 */
#include "UiCheck.h"
#include "Errors.h"
#include "LedgerFixture.h"
#include "ScriptedUiServices.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstPostingRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void vatIsContainedInTheGross_data();
    void vatIsContainedInTheGross();
    void minusHundredPercentStoresNothing();
    void accountTakesOverPercentageAndFlag_data();
    void accountTakesOverPercentageAndFlag();
    void accountResolvesKeyAndName_data();
    void accountResolvesKeyAndName();
    void applyingTheAccountEditsOnlyWhatDiffers_data();
    void applyingTheAccountEditsOnlyWhatDiffers();
    void applyingTheVatEditsOnlyWhatDiffers_data();
    void applyingTheVatEditsOnlyWhatDiffers();
    void emptyAmountDiscardsANewBookingAndStillWalks();
    void emptyAmountRestoresAChangedBooking();
    void storingWithoutCompanyIsRefused();
    void failingBalanceQueryWritesTheStatementAndStoresNothing();
    void deletingACompanyAsksForItsBookings();
    void accountWithoutNameWarnsAndIsStored();
    void groupLinkCopiesTheAccountName_data();
    void groupLinkCopiesTheAccountName();

private:
    // The first stored booking's columns as the file holds them.
    QStringList stored(const QStringList &columns) const;
    // Shortcut to a column of KasseTable, the cursor nearly every test here writes through.
    Field &field(const QString &name) { return m_data->KasseTable.fieldByName(name); }

    // Owns the file the data module is opened on, so it must outlive m_data.
    std::unique_ptr<LedgerFixture> m_fixture;
    // Records every text the data module shows and answers its questions from the scripted
    // confirmations.
    ScriptedUiServices m_ui;
    std::unique_ptr<TDataForm> m_data;
};

void TstPostingRules::init()
{
    m_fixture = std::make_unique<LedgerFixture>();
    // A name that begins like Kassendifferenz but sorts after it, on an earlier key.
    m_fixture->execute({u"UPDATE \"KONTEN\" SET \"Kontoname\" = 'Kassenzählung' WHERE \"KontoNr\" = 1"_s});
    // Reassigned before the data module is built, so texts and answers left from the previous test
    // are gone.
    m_ui = ScriptedUiServices();
    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_ui);
}

void TstPostingRules::cleanup()
{
    // The data module is released before the fixture whose path it was opened on, and the UI check
    // runs only once both are gone.
    m_data.reset();
    m_fixture.reset();
    kb::test::verifyNoUiProblems();
}

// Quotes each column through SchemaCatalogue, reads the row with the lowest Nr and renders each
// column with storedValue. The expected lists of the tests write '-' where that row holds no
// value. An empty KASSE table gives an empty list, which differs from any expected list.
QStringList TstPostingRules::stored(const QStringList &columns) const
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted.append(SchemaCatalogue::quoted(column));
    Statement row = m_data->database()->prepare(
        u"SELECT %1 FROM \"KASSE\" ORDER BY \"Nr\" LIMIT 1"_s.arg(quoted.join(u", "_s)));
    if (!row.step())
        return {};
    QStringList values;
    for (int i = 0; i < columns.size(); ++i)
        values.append(storedValue(row, i));
    return values;
}

// VAT is gross × percent / (100 + percent), rounded to four decimals, and net is the rest. For 10
// at 19 %: 10 × 19 / 119 = 1,59663… gives 1,5966, and 10 − 1,5966 = 8,4034. For 119: 119 × 19 /
// 119 = 19, net 100.
void TstPostingRules::vatIsContainedInTheGross_data()
{
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("net");

    QTest::newRow("119 at 19 % is 19 of VAT") << u"119"_s << u"19"_s << u"19"_s << u"100"_s;
    QTest::newRow("10 at 19 % keeps four decimals") << u"10"_s << u"19"_s << u"1,5966"_s << u"8,4034"_s;
    QTest::newRow("no VAT at 0 %") << u"10"_s << u"0"_s << u"0"_s << u"10"_s;
    QTest::newRow("a negative gross keeps its sign") << u"-10"_s << u"19"_s << u"-1,5966"_s << u"-8,4034"_s;
    // Exactly 12,48865017…: rounding the product first gives 12,4886, the factor first 12,4933.
    QTest::newRow("rounded once, at the end") << u"105,8757"_s << u"13,373"_s << u"12,4887"_s << u"93,387"_s;
}

// Only the amount and the percentage are typed; VAT and net are read back from the file after
// post(), so the store itself must have computed them.
void TstPostingRules::vatIsContainedInTheGross()
{
    QFETCH(QString, gross);
    QFETCH(QString, percent);
    QFETCH(QString, vat);
    QFETCH(QString, net);

    m_data->KasseTable.append();
    field(u"Buchungsbetrag"_s).setAsString(gross);
    field(u"UMSTinProzent"_s).setAsString(percent);
    m_data->KasseTable.post();

    QCOMPARE(stored({u"UMSTinEURO"_s, u"Nettobuchungsbetrag"_s}), QStringList({vat, net}));
}

// The formula above would divide by 100 + (−100) = 0. post() throws ConversionError instead, no
// row reaches the file, and the cursor stays in Insert with what was typed.
void TstPostingRules::minusHundredPercentStoresNothing()
{
    m_data->KasseTable.append();
    field(u"Buchungsbetrag"_s).setAsString(u"10"_s);
    field(u"UMSTinProzent"_s).setAsString(u"-100"_s);
    QVERIFY_THROWS_EXCEPTION(ConversionError, m_data->KasseTable.post());

    QCOMPARE(bookingCount(*m_data->database()), 0);
    QCOMPARE(m_data->KasseTable.state(), CursorState::Insert);
}

// Every row stores 110. At 7 %: 110 × 7 / 107 = 7,1963. At 19 %: 110 × 19 / 119 = 17,563. The VAT
// is the same with the minus flag set, so the flag does not enter its computation.
void TstPostingRules::accountTakesOverPercentageAndFlag_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("typedPercent");
    QTest::addColumn<bool>("typedMinus");
    QTest::addColumn<QStringList>("storedValues");

    QTest::newRow("7 % account overrides a typed 19 %")
        << int(Erloese7) << u"19"_s << false << QStringList({u"7"_s, u"0"_s, u"7,1963"_s});
    QTest::newRow("minus flag follows the account")
        << int(Buerobedarf) << u"19"_s << false << QStringList({u"19"_s, u"1"_s, u"17,563"_s});
    QTest::newRow("adding account clears a typed minus flag")
        << int(Erloese19) << u"0"_s << true << QStringList({u"19"_s, u"0"_s, u"17,563"_s});
    QTest::newRow("unknown key keeps what was typed")
        << 999 << u"19"_s << true << QStringList({u"19"_s, u"1"_s, u"17,563"_s});
}

// KontoID is set before the percentage and flag are typed, yet the account's values are the ones
// stored, so the account is applied at post() and not when the key is entered. Key 999 matches no
// account, so the typed 19 % and flag are stored as they are.
void TstPostingRules::accountTakesOverPercentageAndFlag()
{
    QFETCH(int, account);
    QFETCH(QString, typedPercent);
    QFETCH(bool, typedMinus);
    QFETCH(QStringList, storedValues);

    m_data->KasseTable.append();
    field(u"Buchungsbetrag"_s).setAsString(u"110"_s);
    field(u"KontoID"_s).setAsInteger(account);
    field(u"UMSTinProzent"_s).setAsString(typedPercent);
    field(u"Minuskonto"_s).setAsBoolean(typedMinus);
    m_data->KasseTable.post();

    QCOMPARE(stored({u"UMSTinProzent"_s, u"Minuskonto"_s, u"UMSTinEURO"_s}), storedValues);
}

// For 'kasse' there are two candidates, Kassendifferenz and the account renamed in init. The one
// lower in name order wins. Expected '-' marks a column stored without a value.
void TstPostingRules::accountResolvesKeyAndName_data()
{
    QTest::addColumn<QVariant>("typedKey");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QStringList>("storedValues");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("a typed beginning finds the first account in name order")
        << QVariant() << u"kasse"_s << QStringList({u"10"_s, u"Kassendifferenz"_s}) << QStringList();
    QTest::newRow("an umlaut matches without regard to case")
        << QVariant() << u"BÜRO"_s << QStringList({u"4"_s, u"Bürobedarf"_s}) << QStringList();
    QTest::newRow("an unknown name is stored without key")
        << QVariant() << u"Kasino"_s << QStringList({u"-"_s, u"Kasino"_s})
        << QStringList({u"Das Konto Kasino konnte nicht gefunden werden.\n\n"
                        "Bitte legen Sie es neu an oder beachten Sie dessen Schreibweise."_s});
    QTest::newRow("a key restores its account's name")
        << QVariant(int(Porto)) << u"Briefe"_s << QStringList({u"5"_s, u"Porto"_s}) << QStringList();
    QTest::newRow("an unknown key keeps the name silently")
        << QVariant(999) << u"Briefe"_s << QStringList({u"999"_s, u"Briefe"_s}) << QStringList();
    QTest::newRow("no account at all") << QVariant() << QString() << QStringList({u"-"_s, u"-"_s}) << QStringList();
}

// The key is typed as a QVariant, so an empty one can mean no key at all. Only the unknown name
// produces a message; an unknown key keeps the typed name silently.
void TstPostingRules::accountResolvesKeyAndName()
{
    QFETCH(QVariant, typedKey);
    QFETCH(QString, typedName);
    QFETCH(QStringList, storedValues);
    QFETCH(QStringList, messages);

    m_data->KasseTable.append();
    field(u"Buchungsbetrag"_s).setAsString(u"10"_s);
    field(u"KontoID"_s).setAsVariant(typedKey);
    field(u"Kontoname"_s).setAsString(typedName);
    m_data->KasseTable.post();

    QCOMPARE(stored({u"KontoID"_s, u"Kontoname"_s}), storedValues);
    QCOMPARE(m_ui.texts(ScriptedUiServices::Kind::Message), messages);
}

// New bookings are typed with 0 %, so the expected percentage shows whether the account was
// applied. The last row stores a booking of Erlöse 19 % and changes that account to 16 %
// afterwards, so the booking and the account no longer agree.
void TstPostingRules::applyingTheAccountEditsOnlyWhatDiffers_data()
{
    QTest::addColumn<bool>("browsed");         // a stored booking of Erlöse 19 % instead of a new one
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("accountPercent"); // set on the account afterwards; empty: left as it is
    QTest::addColumn<QString>("percent");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<CursorState>("state");

    QTest::newRow("new booking takes 7 %") << false << int(Erloese7) << QString() << u"7"_s << false << CursorState::Insert;
    QTest::newRow("new booking takes percentage and minus flag")
        << false << int(Buerobedarf) << QString() << u"19"_s << true << CursorState::Insert;
    QTest::newRow("unknown key keeps what was typed") << false << 999 << QString() << u"0"_s << false << CursorState::Insert;
    QTest::newRow("matching browsed booking stays browsed")
        << true << int(Erloese19) << QString() << u"19"_s << false << CursorState::Browse;
    QTest::newRow("browsed booking of a changed account goes into editing")
        << true << int(Erloese19) << u"16"_s << u"16"_s << false << CursorState::Edit;
}

// ApplyAccountToBooking copies the account's percentage and flag into the current booking. A
// browsed booking goes into Edit only when a value really changes; a matching one stays in Browse
// and a new one stays in Insert.
void TstPostingRules::applyingTheAccountEditsOnlyWhatDiffers()
{
    QFETCH(bool, browsed);
    QFETCH(int, account);
    QFETCH(QString, accountPercent);
    QFETCH(QString, percent);
    QFETCH(bool, minus);
    QFETCH(CursorState, state);

    if (browsed) {
        book(*m_data, u"A"_s, u"01.03.2007"_s, u"110"_s, account);
    } else {
        m_data->KasseTable.append();
        field(u"KontoID"_s).setAsInteger(account);
        field(u"UMSTinProzent"_s).setAsString(u"0"_s);
    }
    // The account is changed through KontenTable's own cursor, after the booking has already been
    // stored with the old percentage.
    if (!accountPercent.isEmpty()) {
        Table &konten = m_data->KontenTable;
        QVERIFY(konten.locate(u"KontoNr"_s, account));
        konten.edit();
        konten.fieldByName(u"KontoProzentSatz"_s).setAsString(accountPercent);
        konten.post();
    }

    m_data->ApplyAccountToBooking();

    QCOMPARE(m_data->KasseTable.state(), state);
    QCOMPARE(field(u"UMSTinProzent"_s).asString(), percent);
    QCOMPARE(field(u"Minuskonto"_s).asBoolean(), minus);
}

void TstPostingRules::applyingTheVatEditsOnlyWhatDiffers_data()
{
    QTest::addColumn<bool>("browsed"); // the stored booking instead of a new one
    QTest::addColumn<bool>("stale");   // its VAT overwritten in the file
    QTest::addColumn<CursorState>("state");

    QTest::newRow("new booking") << false << false << CursorState::Insert;
    QTest::newRow("matching browsed booking stays browsed") << true << false << CursorState::Browse;
    QTest::newRow("browsed booking with a wrong VAT goes into editing") << true << true << CursorState::Edit;
}

// In the stale case the file's VAT is set to 0 behind the cursor. ApplyVatToBooking then
// recomputes 110 at 19 % as 17,563 VAT and 92,437 net and enters Edit because the value differs. A
// browsed booking whose stored VAT already matches stays in Browse.
void TstPostingRules::applyingTheVatEditsOnlyWhatDiffers()
{
    QFETCH(bool, browsed);
    QFETCH(bool, stale);
    QFETCH(CursorState, state);

    if (browsed) {
        book(*m_data, u"A"_s, u"01.03.2007"_s, u"110"_s, Erloese19);
    } else {
        m_data->KasseTable.append();
        field(u"Buchungsbetrag"_s).setAsString(u"110"_s);
        field(u"UMSTinProzent"_s).setAsString(u"19"_s);
    }
    if (stale) {
        // No WHERE is needed, since the booking made just above is the only row.
        m_data->database()->execute(u"UPDATE \"KASSE\" SET \"UMSTinEURO\" = 0"_s);
        // refresh() makes the cursor show the overwritten 0; the QCOMPARE proves it does before
        // the VAT is applied.
        m_data->KasseTable.refresh();
        QCOMPARE(field(u"UMSTinEURO"_s).asString(), u"0"_s);
    }

    m_data->ApplyVatToBooking();

    QCOMPARE(m_data->KasseTable.state(), state);
    QCOMPARE(field(u"UMSTinEURO"_s).asString(), u"17,563"_s);
    QCOMPARE(field(u"Nettobuchungsbetrag"_s).asString(), u"92,437"_s);
}

void TstPostingRules::emptyAmountDiscardsANewBookingAndStillWalks()
{
    book(*m_data, u"A"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    const LastEntryValues before = m_data->LastEntry();
    // Setting lfdNr to 9 behind the cursor damages the journal. After the empty-amount post it
    // reads 'A 1 100' again, so the walk ran although the new booking was discarded.
    m_data->database()->execute(u"UPDATE \"KASSE\" SET \"lfdNr\" = 9"_s);

    m_data->KasseTable.append();
    field(u"BelegNr"_s).setAsString(u"B"_s);
    field(u"Datum"_s).setAsString(u"02.03.2007"_s);
    m_data->KasseTable.post();

    QCOMPARE(m_data->KasseTable.state(), CursorState::Browse);
    QCOMPARE(journal(*m_data->database(), Beispielfirma), QStringList({u"A 1 100"_s}));
    // LastEntry still gives A's receipt and date, so the discarded booking never counted as
    // entered.
    QCOMPARE(m_data->LastEntry().BelegNr, before.BelegNr);
    QCOMPARE(m_data->LastEntry().Datum, before.Datum);
}

void TstPostingRules::emptyAmountRestoresAChangedBooking()
{
    book(*m_data, u"A"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(*m_data, u"B"_s, u"02.03.2007"_s, u"30"_s, Porto);
    QVERIFY(m_data->KasseTable.locate(u"BelegNr"_s, u"A"_s));

    // Both edits are undone. The cursor shows 100 and no text again, the file's row holds no Text,
    // and LastEntry stays on B, the booking that was really stored last.
    m_data->KasseTable.edit();
    field(u"Text"_s).setAsString(u"geändert"_s);
    field(u"Buchungsbetrag"_s).clear();
    m_data->KasseTable.post();

    QCOMPARE(field(u"Buchungsbetrag"_s).asString(), u"100"_s);
    QCOMPARE(field(u"Text"_s).asString(), QString());
    QCOMPARE(stored({u"Buchungsbetrag"_s, u"Text"_s}), QStringList({u"100"_s, u"-"_s}));
    QCOMPARE(m_data->LastEntry().BelegNr, u"B"_s);
}

void TstPostingRules::storingWithoutCompanyIsRefused()
{
    // The data module is dropped before the fixture deletes every company, then rebuilt, so it
    // opens a file without any company.
    m_data.reset();
    m_fixture->execute({u"DELETE FROM \"FIRMA\""_s});
    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_ui);

    m_data->KasseTable.append();
    field(u"Buchungsbetrag"_s).setAsString(u"10"_s);
    try {
        m_data->KasseTable.post();
        QFAIL("a booking without company was stored");
    } catch (const Error &e) {
        QCOMPARE(e.text(), u"Die Buchung kann nicht gespeichert werden, weil keine Firma angelegt ist. "
                           "Bitte legen Sie zuerst eine Firma an."_s);
    }
    QCOMPARE(bookingCount(*m_data->database()), 0);
}

namespace {

// Refuses the second statement that calls sum(): the second balance query of a store.
int refuseSecondSum(void *seen, int action, const char *, const char *function, const char *, const char *)
{
    // Registered as SQLite's authorizer, which is asked while statements are prepared; for
    // SQLITE_FUNCTION its fourth argument names the function. The counter moves only on sum, so
    // the first such statement passes, the second gets SQLITE_DENY and fails to prepare, and any
    // later one passes again.
    if (action == SQLITE_FUNCTION && qstrcmp(function, "sum") == 0 && ++*static_cast<int *>(seen) == 2)
        return SQLITE_DENY;
    return SQLITE_OK;
}

} // namespace

void TstPostingRules::failingBalanceQueryWritesTheStatementAndStoresNothing()
{
    book(*m_data, u"A"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    // After a rollback the journal is no longer trusted: the store takes its balance from the sums.
    m_data->database()->begin();
    m_data->database()->rollback();
    // Counter for refuseSecondSum; it must stay alive until the authorizer is removed below.
    int sums = 0;
    sqlite3_set_authorizer(m_data->database()->handle(), &refuseSecondSum, &sums);

    m_data->KasseTable.append();
    field(u"Buchungsbetrag"_s).setAsString(u"10"_s);
    QVERIFY_THROWS_EXCEPTION(EngineError, m_data->KasseTable.post());
    // Removed at once, so the checks below prepare their statements without being counted or
    // refused.
    sqlite3_set_authorizer(m_data->database()->handle(), nullptr, nullptr);

    // One message is shown, and _sql.txt in the data directory receives the balance query's text,
    // ending in CR LF. Only A is stored, and the new booking is still in Insert.
    QCOMPARE(m_ui.texts(ScriptedUiServices::Kind::Message), QStringList({u"Fehler beim Ermitteln der Buchungssumme."_s}));
    QFile sql(m_fixture->path() + u"/_sql.txt"_s);
    QVERIFY(sql.open(QIODevice::ReadOnly));
    QCOMPARE(sql.readAll(), QByteArray("Select sum(Buchungsbetrag) as buchgsum from \"Kasse.adt\" "
                                       "where Minuskonto<>True and Firma_ID=1\r\n"));
    QCOMPARE(bookingCount(*m_data->database()), 1);
    QCOMPARE(m_data->KasseTable.state(), CursorState::Insert);
}

void TstPostingRules::deletingACompanyAsksForItsBookings()
{
    // A and B go to the first company. X, Y and Z are booked while the company cursor stands on
    // the second one, so the question counts 3.
    book(*m_data, u"A"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(*m_data, u"B"_s, u"02.03.2007"_s, u"30"_s, Porto);
    m_data->database()->execute(u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweitfirma')"_s);
    m_data->FirmaTable.refresh();
    QVERIFY(m_data->FirmaTable.locate(u"Firma"_s, u"Zweitfirma"_s));
    for (const QString &belegNr : {u"X"_s, u"Y"_s, u"Z"_s})
        book(*m_data, belegNr, u"05.03.2007"_s, u"1"_s, Anfangsbestand);
    const QStringList firstCompany = journal(*m_data->database(), Beispielfirma);
    const QString question = u"Es liegen 3 Buchung(en) für die zu löschende Firma vor.\n\nWollen Sie dennoch löschen?"_s;

    // The first answer is no: deleteRecord() throws Abort and nothing is removed, leaving 2
    // companies and 5 bookings.
    m_ui.confirmations = {false};
    QVERIFY_THROWS_EXCEPTION(Abort, m_data->FirmaTable.deleteRecord());
    QCOMPARE(m_ui.texts(ScriptedUiServices::Kind::Confirmation), QStringList({question}));
    QCOMPARE(m_data->FirmaTable.recordCount(), 2);
    QCOMPARE(bookingCount(*m_data->database()), 5);

    // The second answer is yes: the company and its three bookings go, the cursor lands on
    // Beispielfirma, and the first company's journal is unchanged.
    m_ui.confirmations = {true};
    m_data->FirmaTable.deleteRecord();
    QCOMPARE(m_data->FirmaTable.recordCount(), 1);
    QCOMPARE(m_data->FirmaTable.fieldByName(u"Firma"_s).asString(), u"Beispielfirma"_s);
    QCOMPARE(journal(*m_data->database(), 2), QStringList());
    QCOMPARE(journal(*m_data->database(), Beispielfirma), firstCompany);
    QCOMPARE(bookingCount(*m_data->database()), 2);
}

void TstPostingRules::accountWithoutNameWarnsAndIsStored()
{
    // An account with only Konto set warns once but is still stored, with Kontoname NULL or empty.
    // Minuskonto is 0, the default the new row already shows before anything is typed.
    const int before = m_data->KontenTable.recordCount();
    m_data->KontenTable.append();
    QCOMPARE(m_data->KontenTable.fieldByName(u"Minuskonto"_s).asBoolean(), false);
    m_data->KontenTable.fieldByName(u"Konto"_s).setAsString(u"4980"_s);
    m_data->KontenTable.post();

    QCOMPARE(m_ui.texts(ScriptedUiServices::Kind::Message),
             QStringList({u"Geben Sie bitte unbedingt einen Kontonamen ein, bevor Sie den Datensatz speichern oder "
                          "löschen Sie diesen leeren Datensatz wieder."_s}));
    QCOMPARE(m_data->KontenTable.recordCount(), before + 1);
    Statement stored = m_data->database()->prepare(
        u"SELECT \"Kontoname\", \"Minuskonto\" FROM \"KONTEN\" WHERE \"Konto\" = '4980'"_s);
    QVERIFY(stored.step());
    QVERIFY(stored.isNull(0) || stored.text(0).isEmpty());
    QCOMPARE(stored.integer(1), 0);
}

void TstPostingRules::groupLinkCopiesTheAccountName_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("storedName");
    // The 70-character name is built again in the test function because that function also inserts
    // it as account 99.
    const QString seventy = QString(70, QLatin1Char('k'));
    // Porto shows that an existing account's name wins over the typed one; 99 shows the 70
    // characters cut to 40; 4711 shows that an unknown key keeps the typed name.
    QTest::newRow("existing account overwrites the typed name") << int(Porto) << u"falsch"_s << u"Porto"_s;
    QTest::newRow("a 70-character name is cut to 40") << 99 << u"x"_s << seventy.left(40);
    QTest::newRow("unknown account keeps the typed name") << 4711 << u"bleibt"_s << u"bleibt"_s;
}

void TstPostingRules::groupLinkCopiesTheAccountName()
{
    QFETCH(int, account);
    QFETCH(QString, typedName);
    QFETCH(QString, storedName);
    const QString seventy = QString(70, QLatin1Char('k'));
    m_data->database()->execute(u"INSERT INTO \"KONTEN\" (\"KontoNr\", \"Kontoname\") VALUES (99, '%1')"_s.arg(seventy));
    m_data->database()->execute(u"INSERT INTO \"GRUPPEN\" (\"Gruppe\") VALUES ('Ausgaben')"_s);
    // Both cursors are refreshed because the rows were inserted behind them. first() puts the
    // group cursor on the new group, whose GruppenNr the link must take as its GruppenID.
    m_data->KontenTable.refresh();
    m_data->GruppenTable.refresh();
    m_data->GruppenTable.first();

    m_data->GrpLinkTable.append();
    m_data->GrpLinkTable.fieldByName(u"KontoID"_s).setAsInteger(account);
    m_data->GrpLinkTable.fieldByName(u"Kontoname"_s).setAsString(typedName);
    m_data->GrpLinkTable.post();

    Statement link = m_data->database()->prepare(u"SELECT \"GruppenID\", \"Kontoname\" FROM \"GRPLINK\""_s);
    QVERIFY(link.step());
    QCOMPARE(link.integer(0), m_data->GruppenTable.fieldByName(u"GruppenNr"_s).asInteger());
    QCOMPARE(link.text(1), storedName);
}

QTEST_MAIN(TstPostingRules)
#include "tst_postingrules.moc"
