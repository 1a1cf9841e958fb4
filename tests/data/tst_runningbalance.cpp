/*
 * Checks the running number lfdNr and the running balance Zeilenbestand that each KASSE booking of
 * a company carries. Both follow journal order, by Datum and then Nr, with minus bookings
 * subtracted. Tests store, change and delete bookings through the data module and compare the
 * journal lines, written as receipt, number and balance, with hand-traced lists or with
 * expectedJournal, which computes them from scratch. Others damage the file through the fixture
 * and check what the start, the repair at open and JournalWalk::check report or rewrite. Progress
 * handlers count SQLite's work, on the module's connection or, through an auto extension, on every
 * connection opened meanwhile, to show which operations do not grow with the journal.
 */
#include "UiCheck.h"
#include "Errors.h"
#include "LedgerFixture.h"
#include "ScriptedUiServices.h"
#include "JournalScan.h"
#include "StartCheck.h"

#include <sqlite3.h>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <atomic>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstRunningBalance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storingAnEarlierBookingRenumbersTheLaterOnes();
    void deletingTheFirstBookingShiftsEveryBalance();
    void changingABookingRenumbersTheJournal_data();
    void changingABookingRenumbersTheJournal();
    void bookingsOfAnotherCompanyStayUntouched();
    void balancesOfRealAmountsStayOnTheGrid();
    void aFailingWalkLeavesTheFileAsItWas_data();
    void aFailingWalkLeavesTheFileAsItWas();
    void theWalkReportsItsProgress();
    void aDamagedJournalIsRepairedAtOpenAndOnCompanyChange_data();
    void aDamagedJournalIsRepairedAtOpenAndOnCompanyChange();
    void bookingsWithoutUsableDateOrAmountAreReportedNotRewritten_data();
    void bookingsWithoutUsableDateOrAmountAreReportedNotRewritten();
    void cashCountsWithoutUsableDateAreReportedAtStart();
    void randomStoresAndDeletesKeepTheInvariant();
    void storeAndDeleteAtTheEndDoTheSameWorkAtAnySize();
    void theStartReadsTheJournalInOnePass_data();
    void theStartReadsTheJournalInOnePass();
    void theCheckFindsTheFirstWrongBookingOnEitherSideOfItsSplit_data();
    void theCheckFindsTheFirstWrongBookingOnEitherSideOfItsSplit();
    void aFailureOfTheSecondConnectionReachesTheCaller();
    void theCheckInTheTablesOrderFindsWhatTheOrderedPassFinds_data();
    void theCheckInTheTablesOrderFindsWhatTheOrderedPassFinds();
    void aChangeRewritesFromTheEarlierOfItsTwoPlaces_data();
    void aChangeRewritesFromTheEarlierOfItsTwoPlaces();

private:
    // The kind of write aFailingWalkLeavesTheFileAsItWas attempts; its data rows carry it as an
    // int.
    enum Operation { NewBeforeOthers, AmountChanged, FirstDeleted };

    // Reads the whole database file, so a test can prove that a failed or refused operation
    // changed no byte. A file that cannot be opened gives an empty array.
    QByteArray fileBytes() const
    {
        QFile file(DataDirectorySetup::databasePath(m_fixture->path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A on 01.03. 100 adding, B on 02.03. 30 minus, C on 02.03. 20 adding, entered in this order.
    void bookABC();
    // The first company's journal as lines of receipt, lfdNr and Zeilenbestand. The rows
    // bookingsOfAnotherCompanyStayUntouched inserts with number 7 and balance 1 come back as 'X 7
    // 1'.
    QStringList journal() const { return kb::test::journal(*m_data->database(), Beispielfirma); }
    QString currentBelegNr() const { return m_data->KasseTable.fieldByName(u"BelegNr"_s).asString(); }
    bool locate(const QString &belegNr) { return m_data->KasseTable.locate(u"BelegNr"_s, belegNr); }
    // Opens the data module on a fresh file whose company holds n numbered bookings N1 … Nn of
    // 1 each, one a day from 01.01.2007.
    void openNumberedJournal(int n);

    // openNumberedJournal replaces the fixture, so m_data must be reset before this member is.
    std::unique_ptr<LedgerFixture> m_fixture;
    ScriptedUiServices m_ui;
    std::unique_ptr<TDataForm> m_data;
};

namespace {

// Records, in order, each call the walk makes on its Progress as text, so a test can compare the
// whole sequence.
class RecordedProgress : public Progress
{
public:
    QStringList calls;
    void setMaximum(int maximum) override { calls << u"maximum %1"_s.arg(maximum); }
    void setPosition(int position) override { calls << u"position %1"_s.arg(position); }
    void reset() override { calls << u"reset"_s; }
};

} // namespace

void TstRunningBalance::init()
{
    m_fixture = std::make_unique<LedgerFixture>();
    // A second company exists before the module opens, so tests can check that its bookings are
    // left alone or walked separately.
    m_fixture->execute({u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweitfirma')"_s});
    m_ui = ScriptedUiServices();
    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_ui);
}

void TstRunningBalance::cleanup()
{
    m_data.reset();
    m_fixture.reset();
    kb::test::verifyNoUiProblems();
}

void TstRunningBalance::bookABC()
{
    book(*m_data, u"A"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(*m_data, u"B"_s, u"02.03.2007"_s, u"30"_s, Porto);
    book(*m_data, u"C"_s, u"02.03.2007"_s, u"20"_s, Anfangsbestand);
    // Expected 100, 100 − 30 = 70, 70 + 20 = 90. B and C share a day and keep their order of entry
    // through Nr.
    QCOMPARE(journal(), QStringList({u"A 1 100"_s, u"B 2 70"_s, u"C 3 90"_s}));
}

void TstRunningBalance::storingAnEarlierBookingRenumbersTheLaterOnes()
{
    // D shares A's day but has a higher Nr, so it goes second: A 1 100, D 2 90, then B and C one
    // place on, with balances 10 lower. The cursor stays on D and shows its new number 2.
    bookABC();
    book(*m_data, u"D"_s, u"01.03.2007"_s, u"10"_s, Porto);

    QCOMPARE(journal(), QStringList({u"A 1 100"_s, u"D 2 90"_s, u"B 3 60"_s, u"C 4 80"_s}));
    QCOMPARE(currentBelegNr(), u"D"_s);
    QCOMPARE(m_data->KasseTable.fieldByName(u"lfdNr"_s).asInteger(), 2);
}

void TstRunningBalance::deletingTheFirstBookingShiftsEveryBalance()
{
    // Deleting A takes its 100 out of every later balance: D −10, B −40, C −20, numbered again
    // from 1. The cursor ends on D, the booking that followed A.
    bookABC();
    book(*m_data, u"D"_s, u"01.03.2007"_s, u"10"_s, Porto);
    QVERIFY(locate(u"A"_s));
    m_data->KasseTable.deleteRecord();

    QCOMPARE(journal(), QStringList({u"D 1 -10"_s, u"B 2 -40"_s, u"C 3 -20"_s}));
    QCOMPARE(currentBelegNr(), u"D"_s);
}

void TstRunningBalance::changingABookingRenumbersTheJournal_data()
{
    // All rows start from A 1 100, D 2 90, B 3 60, C 4 80. C dated 01.01. becomes first: 20, 120,
    // 110, 80. A dated 02.03. joins B and C on that day but keeps the lowest Nr, so it stands
    // after D and before them: −10, 90, 60, 80. D at 50: 100, 50, 20, 40. A text change leaves
    // every line as it was.
    QTest::addColumn<QString>("belegNr");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("moved to the start") << u"C"_s << u"Datum"_s << u"01.01.2007"_s
                                        << QStringList({u"C 1 20"_s, u"A 2 120"_s, u"D 3 110"_s, u"B 4 80"_s});
    QTest::newRow("moved behind the next booking") << u"A"_s << u"Datum"_s << u"02.03.2007"_s
                                                   << QStringList({u"D 1 -10"_s, u"A 2 90"_s, u"B 3 60"_s, u"C 4 80"_s});
    QTest::newRow("amount changed in the middle") << u"D"_s << u"Buchungsbetrag"_s << u"50"_s
                                                  << QStringList({u"A 1 100"_s, u"D 2 50"_s, u"B 3 20"_s, u"C 4 40"_s});
    QTest::newRow("only the text changed") << u"A"_s << u"Text"_s << u"Wechselgeld"_s
                                           << QStringList({u"A 1 100"_s, u"D 2 90"_s, u"B 3 60"_s, u"C 4 80"_s});
}

void TstRunningBalance::changingABookingRenumbersTheJournal()
{
    QFETCH(QString, belegNr);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);

    bookABC();
    book(*m_data, u"D"_s, u"01.03.2007"_s, u"10"_s, Porto);
    QVERIFY(locate(belegNr));
    m_data->KasseTable.edit();
    m_data->KasseTable.fieldByName(field).setAsString(value);
    m_data->KasseTable.post();

    QCOMPARE(journal(), expected);
    // The journal cursor stays on the booking and shows its new number and balance.
    QCOMPARE(currentBelegNr(), belegNr);
    // The line built from the cursor's own fields must be one of the expected lines, so the cursor
    // shows the number and balance the walk wrote, not the values it posted.
    const QString shown = u"%1 %2 %3"_s.arg(belegNr, m_data->KasseTable.fieldByName(u"lfdNr"_s).asString(),
                                             m_data->KasseTable.fieldByName(u"Zeilenbestand"_s).asString());
    QVERIFY2(expected.contains(shown), qPrintable(shown));
}

void TstRunningBalance::bookingsOfAnotherCompanyStayUntouched()
{
    // Numbers a walk over its own company would never give: any write to them shows.
    m_data->database()->execute(
        u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"Minuskonto\", \"lfdNr\", "
        "\"Zeilenbestand\") VALUES (2, '2007-01-01', 'X', 5, 0, 7, 1), (2, '2007-06-01', 'Y', 5, 1, 9, 2)"_s);
    bookABC();
    book(*m_data, u"D"_s, u"01.03.2007"_s, u"10"_s, Porto);
    QVERIFY(locate(u"A"_s));
    // Deleting A walks the first company's journal. The second company's rows must come back with
    // exactly the numbers inserted above.
    m_data->KasseTable.deleteRecord();

    QCOMPARE(kb::test::journal(*m_data->database(), 2), QStringList({u"X 7 1"_s, u"Y 9 2"_s}));
}

// 0,1 has no exact double, yet the balances must lie on the grid of the typed amounts: 0,3 after
// three bookings and 1,0 after ten. BalanceBefore gives that same 1,0 as 10000 Money units.
void TstRunningBalance::balancesOfRealAmountsStayOnTheGrid()
{
    for (int i = 1; i <= 10; ++i)
        book(*m_data, QString::number(i), u"01.03.2007"_s, u"0,1"_s, Anfangsbestand);

    Statement last = m_data->database()->prepare(
        u"SELECT \"Zeilenbestand\" FROM \"KASSE\" WHERE \"lfdNr\" IN (3, 10) ORDER BY \"lfdNr\""_s);
    QVERIFY(last.step());
    QCOMPARE(last.real(0), 0.3);
    QVERIFY(last.step());
    QCOMPARE(last.real(0), 1.0);
    QCOMPARE(m_data->BalanceBefore(QString()).units(), 10000);
}

void TstRunningBalance::aFailingWalkLeavesTheFileAsItWas_data()
{
    // Each operation changes C's balance, so the trigger always fires during the walk. D before B
    // makes it 80; B at 40 makes it 80; deleting A makes it −10.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("repaired");

    QTest::newRow("a booking stored before others")
        << int(NewBeforeOthers) << QStringList({u"A 1 100"_s, u"D 2 90"_s, u"B 3 60"_s, u"C 4 80"_s});
    QTest::newRow("an amount changed") << int(AmountChanged) << QStringList({u"A 1 100"_s, u"B 2 60"_s, u"C 3 80"_s});
    QTest::newRow("the first booking deleted") << int(FirstDeleted) << QStringList({u"B 1 -30"_s, u"C 2 -10"_s});
}

// The booking's write and its walk are one transaction: when the walk fails half-way, not one
// byte of the file has changed, the booking is still being edited with what was typed, and the
// same store or delete succeeds once the cause is gone.
void TstRunningBalance::aFailingWalkLeavesTheFileAsItWas()
{
    QFETCH(int, operation);
    QFETCH(QStringList, repaired);

    bookABC();
    // The trigger aborts any update of C's Zeilenbestand with 'Platte voll', which the EngineError
    // must carry. The walk thus fails part-way, after rows before C may already have been written.
    m_data->database()->execute(u"CREATE TRIGGER walk_fails BEFORE UPDATE OF \"Zeilenbestand\" ON \"KASSE\" "
                                "WHEN NEW.\"BelegNr\" = 'C' BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"_s);
    const QByteArray before = fileBytes();
    Table &kasse = m_data->KasseTable;
    // A delete for FirstDeleted, a post otherwise. The same call is repeated unchanged once the
    // trigger is dropped.
    const auto attempt = [&] {
        if (operation == FirstDeleted)
            kasse.deleteRecord();
        else
            kasse.post();
    };
    if (operation == NewBeforeOthers) {
        kasse.append();
        kasse.fieldByName(u"BelegNr"_s).setAsString(u"D"_s);
        kasse.fieldByName(u"Datum"_s).setAsString(u"01.03.2007"_s);
        kasse.fieldByName(u"Buchungsbetrag"_s).setAsString(u"10"_s);
        kasse.fieldByName(u"KontoID"_s).setAsInteger(Porto);
    } else if (operation == AmountChanged) {
        QVERIFY(locate(u"B"_s));
        kasse.edit();
        kasse.fieldByName(u"Buchungsbetrag"_s).setAsString(u"40"_s);
    } else {
        QVERIFY(locate(u"A"_s));
    }
    // Remembered to show that the failed attempt leaves the cursor in Insert, Edit or Browse as
    // before.
    const CursorState state = kasse.state();
    try {
        attempt();
        QFAIL("the walk did not fail");
    } catch (const EngineError &e) {
        QVERIFY2(e.text().contains(u"Platte voll"_s), qPrintable(e.text()));
    }
    QCOMPARE(fileBytes(), before);
    QCOMPARE(kasse.state(), state);
    QCOMPARE(currentBelegNr(), operation == FirstDeleted ? u"A"_s : operation == AmountChanged ? u"B"_s : u"D"_s);
    if (operation == AmountChanged)
        QCOMPARE(kasse.fieldByName(u"Buchungsbetrag"_s).asString(), u"40"_s);

    m_data->database()->execute(u"DROP TRIGGER walk_fails"_s);
    // With the cause gone, the very same attempt succeeds and gives the journal listed as
    // repaired.
    attempt();
    QCOMPARE(kasse.state(), CursorState::Browse);
    QCOMPARE(journal(), repaired);
}

// A long walk shows its progress and ends at its last row; a short one tells the window nothing,
// so a store at the end does not repaint it.
void TstRunningBalance::theWalkReportsItsProgress()
{
    // n bookings of 1 each, and E dated after all of them: a store at the end reports nothing.
    const int n = JournalWalk::RowsWorthShowing;
    openNumberedJournal(n);
    RecordedProgress progress;
    m_data->setProgress(&progress);
    book(*m_data, u"E"_s, u"31.12.2030"_s, u"10"_s, Porto);
    QCOMPARE(progress.calls, QStringList());

    // A dated 2006 goes before all n + 1 bookings, so the walk covers n + 2 rows: maximum n + 2
    // comes first, and position n + 2 and reset come last.
    book(*m_data, u"A"_s, u"01.01.2006"_s, u"10"_s, Porto);
    // Detached before the local RecordedProgress goes out of scope, since m_data lives on until
    // cleanup.
    m_data->setProgress(nullptr);
    QVERIFY(progress.calls.size() >= 3);
    QCOMPARE(progress.calls.first(), u"maximum %1"_s.arg(n + 2));
    QCOMPARE(progress.calls.mid(progress.calls.size() - 2), QStringList({u"position %1"_s.arg(n + 2), u"reset"_s}));
}

void TstRunningBalance::aDamagedJournalIsRepairedAtOpenAndOnCompanyChange_data()
{
    QTest::addColumn<QString>("damage");

    // Each damage hits B in the first company and Y in the second. lfdNr = 1 repeats the number of
    // each company's first booking.
    QTest::newRow("a number twice") << u"\"lfdNr\" = 1"_s;
    QTest::newRow("a number missing") << u"\"lfdNr\" = NULL"_s;
    QTest::newRow("a balance off by a cent") << u"\"Zeilenbestand\" = \"Zeilenbestand\" + 0.01"_s;
    QTest::newRow("a balance missing") << u"\"Zeilenbestand\" = NULL"_s;
}

// A file whose journal is wrong in the middle (an old file, a restored backup): the last booking
// is right, so only a check of every row finds it.
void TstRunningBalance::aDamagedJournalIsRepairedAtOpenAndOnCompanyChange()
{
    QFETCH(QString, damage);

    bookABC();
    // moveTo(1) puts the company cursor on the second company, whose bookings the test later reads
    // as company 2.
    m_data->FirmaTable.moveTo(1);
    book(*m_data, u"X"_s, u"01.03.2007"_s, u"5"_s, Anfangsbestand);
    book(*m_data, u"Y"_s, u"02.03.2007"_s, u"6"_s, Anfangsbestand);
    book(*m_data, u"Z"_s, u"03.03.2007"_s, u"7"_s, Anfangsbestand);
    m_data->FirmaTable.moveTo(0);
    const QStringList other = kb::test::journal(*m_data->database(), 2);
    // The tables are closed before the fixture changes the file behind them.
    m_data->CloseTables();
    m_fixture->execute({u"UPDATE \"KASSE\" SET %1 WHERE \"BelegNr\" IN ('B', 'Y')"_s.arg(damage)});

    // Opening repairs only the company the cursor stands on. The other stays damaged until the
    // cursor moves to it, and then it matches the lines captured before.
    m_data->OpenTables();
    QCOMPARE(journal(), QStringList({u"A 1 100"_s, u"B 2 70"_s, u"C 3 90"_s}));
    QVERIFY(kb::test::journal(*m_data->database(), 2) != other);
    m_data->FirmaTable.moveTo(1);
    QCOMPARE(kb::test::journal(*m_data->database(), 2), other);
}

void TstRunningBalance::bookingsWithoutUsableDateOrAmountAreReportedNotRewritten_data()
{
    // Each row makes B's date, amount or minus flag unusable, gives how the warning quotes it, and
    // names the field and text that correct it. 1900 is not a leap year, and 30 February does not
    // exist. 30 is B's original amount, and True restores the minus flag of the Porto booking.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("correction");
    QTest::newRow("date in the German form") << u"\"Datum\" = '05.01.2024'"_s << u"Datum „05.01.2024“"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("a word for a date") << u"\"Datum\" = 'gestern'"_s << u"Datum „gestern“"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("date as an integer") << u"\"Datum\" = 20240105"_s << u"Datum „20240105“"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("no date") << u"\"Datum\" = NULL"_s << u"Datum leer"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("a day that does not exist") << u"\"Datum\" = '2007-02-30'"_s << u"Datum „2007-02-30“"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("amount that is no number") << u"\"Buchungsbetrag\" = 'abc'"_s << u"Betrag „abc“"_s << u"Buchungsbetrag"_s << u"30"_s;
    QTest::newRow("29 February of a century not divisible by 400") << u"\"Datum\" = '1900-02-29'"_s << u"Datum „1900-02-29“"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("year 0") << u"\"Datum\" = '0000-03-02'"_s << u"Datum „0000-03-02“"_s << u"Datum"_s << u"02.03.2007"_s;
    QTest::newRow("minus flag that is no flag") << u"\"Minuskonto\" = 'ja'"_s << u"Minus „ja“"_s << u"Minuskonto"_s << u"True"_s;
}

// A file edited or damaged outside the program: the start names the company and the booking,
// writes nothing, and the journal is numbered again once the user has corrected the booking.
void TstRunningBalance::bookingsWithoutUsableDateOrAmountAreReportedNotRewritten()
{
    QFETCH(QString, damage);
    QFETCH(QString, shown);
    QFETCH(QString, field);
    QFETCH(QString, correction);
    bookABC();
    m_data->CloseTables();
    // B also loses its number and C gets 7, so the journal is plainly wrong. The unchanged file
    // bytes then show that the start wrote nothing, not that it found nothing to write.
    m_fixture->execute({u"UPDATE \"KASSE\" SET %1, \"lfdNr\" = NULL WHERE \"BelegNr\" = 'B'"_s.arg(damage),
                        u"UPDATE \"KASSE\" SET \"lfdNr\" = 7 WHERE \"BelegNr\" = 'C'"_s});
    const QByteArray damaged = fileBytes();
    // Earlier texts are dropped, so only what the start shows is compared.
    m_ui.shown.clear();

    m_data->OpenTables();
    m_data->EnsureLfdNr();
    const QString warning = u"In der Firma Beispielfirma hat 1 Buchung ein Datum oder einen Betrag, mit dem nicht "
                            "gerechnet werden kann:\n\nBeleg B: %1\n\nLaufende Nummern und Bestände dieser Firma werden "
                            "erst wieder berechnet, wenn diese Buchungen im Journal berichtigt und gespeichert sind."_s.arg(shown);
    QCOMPARE(m_ui.texts(ScriptedUiServices::Kind::Warning), QStringList{warning});
    // The warning is the only text shown at all.
    QCOMPARE(m_ui.texts().size(), 1);
    m_data->CloseTables();
    QCOMPARE(fileBytes(), damaged);

    m_data->OpenTables();
    // Cleared again after the second open, so only what the post shows is compared.
    m_ui.shown.clear();
    QVERIFY(locate(u"B"_s));
    m_data->KasseTable.edit();
    m_data->KasseTable.fieldByName(field).setAsString(correction);
    // Storing the corrected booking numbers the whole journal again, back to A 1 100, B 2 70, C 3
    // 90, without any message.
    m_data->KasseTable.post();
    QCOMPARE(m_ui.texts(), QStringList());
    QCOMPARE(journal(), QStringList({u"A 1 100"_s, u"B 2 70"_s, u"C 3 90"_s}));
}

void TstRunningBalance::cashCountsWithoutUsableDateAreReportedAtStart()
{
    m_data.reset();
    // Of the three cash counts only the first has a usable date. The two others are listed once,
    // when the module is built, and the module is destroyed before the file is compared, so
    // reporting them wrote nothing.
    m_fixture->execute({u"INSERT INTO \"BKASSE\" (\"Datum\", \"KassenName\") VALUES ('2007-03-01', 'Gut'),"
                        " ('gestern', 'Beispielfirma'), (NULL, 'Zweitkasse')"_s});
    const QByteArray before = fileBytes();
    m_ui = ScriptedUiServices();

    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_ui);
    QCOMPARE(m_ui.texts(), QStringList{u"2 Kassenzählungen haben ein Datum, mit dem nicht gerechnet werden kann:\n\n"
                                       "Kasse Beispielfirma, Zählung 2: Datum „gestern“\nKasse Zweitkasse, Zählung 3: Datum leer"
                                       "\n\nBitte berichtigen Sie das Datum unter „Berichte → Kassenauszählung...“."_s});
    m_data.reset();
    QCOMPARE(fileBytes(), before);
}

namespace {

// The journal the invariant demands, computed from the stored amounts and flags alone.
QStringList expectedJournal(const Database &db, qint64 company)
{
    Statement rows = db.prepare(QStringLiteral(
        "SELECT \"BelegNr\", \"Buchungsbetrag\", \"Minuskonto\" FROM \"KASSE\" WHERE \"Firma_ID\" = ?1"
        " ORDER BY \"Datum\", \"Nr\""));
    rows.bindInteger(1, company);
    QStringList lines;
    Money balance;
    // k is the number each row must carry in Datum, Nr order. Money::fromDouble puts the stored
    // amount on Money's grid before it is added, and a nonzero Minuskonto subtracts it.
    for (int k = 1; rows.step(); ++k) {
        const Money amount = Money::fromDouble(rows.real(1));
        balance += rows.integer(2) != 0 ? -amount : amount;
        lines.append(u"%1 %2 %3"_s.arg(rows.text(0)).arg(k).arg(TextForms::plainNumber(balance)));
    }
    return lines;
}

} // namespace

// Stores at random places, changed dates and amounts, deletes and switches of the company, each
// followed by a comparison of the whole file with the invariant computed from scratch.
void TstRunningBalance::randomStoresAndDeletesKeepTheInvariant()
{
    // A fixed seed makes the 300 steps the same on every run, so a failure can be replayed.
    QRandomGenerator random(20071231);
    const int accounts[] = {Anfangsbestand, Erloese19, Erloese7, Buerobedarf, Porto, Kassendifferenz};
    // Days 1 to 28 exist in every month, and the month is 01 to 03, so each date is valid, e.g.
    // '07.02.2007'.
    const auto someDate = [&random] { return u"%1.0%2.2007"_s.arg(1 + random.bounded(28), 2, 10, QLatin1Char('0')).arg(1 + random.bounded(3)); };
    // 0 to 499 with four zero-padded decimals, e.g. '37,0042'.
    const auto someAmount = [&random] { return u"%1,%2"_s.arg(random.bounded(500)).arg(random.bounded(10000), 4, 10, QLatin1Char('0')); };
    for (int step = 0; step < 300; ++step) {
        Table &kasse = m_data->KasseTable;
        const int action = random.bounded(10);
        // Half the steps store a booking. An empty table always stores, since the other actions
        // need a row to move to.
        if (action < 5 || kasse.recordCount() == 0) {
            book(*m_data, u"S%1"_s.arg(step), someDate(), someAmount(), accounts[random.bounded(6)]);
        } else if (action < 8) {
            kasse.moveTo(random.bounded(kasse.recordCount()));
            kasse.edit();
            if (action == 5)
                kasse.fieldByName(u"Datum"_s).setAsString(someDate());
            else if (action == 6)
                kasse.fieldByName(u"Buchungsbetrag"_s).setAsString(someAmount());
            else
                kasse.fieldByName(u"KontoID"_s).setAsInteger(accounts[random.bounded(6)]);
            kasse.post();
        } else if (action == 8) {
            kasse.moveTo(random.bounded(kasse.recordCount()));
            kasse.deleteRecord();
        } else {
            // A booking still being entered when the company changes belongs to the company it
            // was entered in, with that company's balance.
            const qint64 entered = m_data->FirmaTable.fieldByName(u"ID"_s).asInteger();
            const QString pending = u"P%1"_s.arg(step);
            if (random.bounded(2) == 0) {
                kasse.append();
                kasse.fieldByName(u"BelegNr"_s).setAsString(pending);
                kasse.fieldByName(u"Datum"_s).setAsString(someDate());
                kasse.fieldByName(u"Buchungsbetrag"_s).setAsString(someAmount());
                kasse.fieldByName(u"KontoID"_s).setAsInteger(accounts[random.bounded(6)]);
            }
            // moveTo may pick the company already shown. post() then stores any pending booking,
            // and the owner query finds a row only when one was appended, checking that it was
            // stored under the company it was entered in.
            m_data->FirmaTable.moveTo(random.bounded(2));
            kasse.post();
            Statement owner = m_data->database()->prepare(u"SELECT \"Firma_ID\" FROM \"KASSE\" WHERE \"BelegNr\" = ?1"_s);
            owner.bindText(1, pending);
            if (owner.step())
                QCOMPARE(owner.integer(0), entered);
            m_data->EnsureLfdNr();
        }
        // After every step both companies are compared in full, so a step that touches the wrong
        // company's rows shows at once.
        for (const qint64 company : {Beispielfirma, qint64(2)})
            QCOMPARE(kb::test::journal(*m_data->database(), company), expectedJournal(*m_data->database(), company));
    }
}

void TstRunningBalance::openNumberedJournal(int n)
{
    // The module is reset before the fixture is replaced, because it is opened on the old
    // fixture's path.
    m_data.reset();
    m_fixture = std::make_unique<LedgerFixture>();
    // The rows are written already right, N1 1 1 … Nn n n, so nothing needs repairing at open.
    m_fixture->execute({u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"Minuskonto\","
                        " \"KontoID\", \"lfdNr\", \"Zeilenbestand\")"
                        " WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1)"
                        " SELECT 1, date('2007-01-01', '+' || (n - 1) || ' days'), 'N' || n, 1, 0, 1, n, n FROM k"_s.arg(n)});
    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_ui);
}

namespace {

// The work SQLite does for the connection: virtual machine steps (every row read, sought or
// written costs some) and rows written.
struct Work
{
    qint64 steps = 0;
    qint64 written = 0;
    bool operator==(const Work &) const = default;
};

// The progress handler with 1 calls the callback about once per virtual machine instruction, and
// returning 0 never interrupts the operation. Rows written are the difference of the change
// counter. The handler is removed before returning, because it points into the local Work.
Work workOf(Database &db, const std::function<void()> &operation)
{
    Work work;
    sqlite3_progress_handler(db.handle(), 1, [](void *steps) { return ++*static_cast<qint64 *>(steps), 0; }, &work.steps);
    const qint64 changes = db.totalChanges();
    operation();
    work.written = db.totalChanges() - changes;
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    return work;
}

} // namespace

// A booking stored at the end and the last booking deleted read and write as much in a short
// journal as in a long one: nothing of them walks or sums the journal.
void TstRunningBalance::storeAndDeleteAtTheEndDoTheSameWorkAtAnySize()
{
    // For each size the first store and delete run unmeasured. The measured pair must then match
    // between 300 and 3000 bookings, both in steps and in rows written.
    std::vector<std::pair<Work, Work>> works;
    for (const int n : {300, 3000}) {
        openNumberedJournal(n);
        Table &kasse = m_data->KasseTable;
        Database &db = *m_data->database();
        int serial = 0;
        const auto storeAtEnd = [&] { book(*m_data, u"E%1"_s.arg(++serial), u"31.12.2030"_s, u"5"_s, Anfangsbestand); };
        const auto deleteLast = [&] {
            kasse.last();
            kasse.deleteRecord();
        };
        // The first store and delete of a session may build what later ones reuse.
        storeAtEnd();
        deleteLast();
        const Work stored = workOf(db, storeAtEnd);
        works.emplace_back(stored, workOf(db, deleteLast));
        // The measured delete removed the measured store, so the journal ends as built: n
        // bookings, the last 'Nn n n'.
        QCOMPARE(kasse.recordCount(), n);
        QCOMPARE(journal().constLast(), u"N%1 %1 %1"_s.arg(n));
    }
    QCOMPARE(works[1].first.steps, works[0].first.steps);
    QCOMPARE(works[1].first.written, works[0].first.written);
    QCOMPARE(works[1].second.steps, works[0].second.steps);
    QCOMPARE(works[1].second.written, works[0].second.written);
}

namespace {

// Steps of every connection opened while counted: the data module opens its own, and the
// check reads half of a long journal on a second connection of its own, on a second thread.
std::atomic<qint64> stepsOfNewConnections = 0;
std::atomic<int> newConnections = 0;

// Registered with sqlite3_auto_extension, it runs for each connection opened later in the process.
// It counts that connection and installs a handler that adds to the shared atomic counter, which
// must be atomic because the check's second connection works on another thread. SQLITE_OK lets the
// open go on.
int countSteps(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    ++newConnections;
    sqlite3_progress_handler(db, 1, [](void *) { return ++stepsOfNewConnections, 0; }, nullptr);
    return SQLITE_OK;
}

qint64 stepsOfConnectionsOpenedDuring(const std::function<void()> &operation)
{
    // sqlite3_auto_extension takes a function without arguments, hence the cast.
    const auto entry = reinterpret_cast<void (*)()>(&countSteps);
    // Both counters are shared by every call, so they are reset before each operation.
    stepsOfNewConnections = 0;
    newConnections = 0;
    sqlite3_auto_extension(entry);
    operation();
    sqlite3_cancel_auto_extension(entry);
    return stepsOfNewConnections;
}

} // namespace

void TstRunningBalance::theStartReadsTheJournalInOnePass_data()
{
    QTest::addColumn<bool>("startCheck");
    // The company first in name order is not first in byte order, and the other holds as many
    // bookings: a pass over the wrong one is work beyond the pass that grows with the journal.
    QTest::addColumn<bool>("firstByCollation");

    // Without a StartCheck the data module runs the pass itself. With one, the check is built
    // first and handed to the module.
    QTest::newRow("the data module's own pass") << false << false;
    QTest::newRow("the pass begun before the data module") << true << false;
    QTest::newRow("begun before, on the company first in the cursors' order") << true << true;
}

// The start verifies the journal in one ordered pass that also gives both journal cursors their
// rows: beyond that pass it does as much in a long journal as in a short one. A pass begun before
// the data module (while the window is built) is that pass, not a second one.
void TstRunningBalance::theStartReadsTheJournalInOnePass()
{
    QFETCH(bool, startCheck);
    QFETCH(bool, firstByCollation);
    // For each size: the steps of the start minus those of one JournalWalk::check on a new
    // connection. They must be equal at 300 and 3000 bookings, so the start does one pass plus
    // work that does not grow with the journal.
    std::vector<qint64> beyondThePass;
    for (const int n : {300, 3000}) {
        openNumberedJournal(n);
        m_data.reset();
        // Company 1 gets a name beginning with Ä, whose UTF-8 bytes lie above ASCII, and a new
        // company is named Beispielfirma. Every booking is copied to Firma_ID 2, so both companies
        // hold n.
        if (firstByCollation)
            m_fixture->execute({u"UPDATE \"FIRMA\" SET \"Firma\" = 'Ärger GmbH' WHERE \"ID\" = 1"_s,
                                u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Beispielfirma')"_s,
                                u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"Minuskonto\","
                                " \"lfdNr\", \"Zeilenbestand\") SELECT 2, \"Datum\", \"BelegNr\", \"Buchungsbetrag\","
                                " \"Minuskonto\", \"lfdNr\", \"Zeilenbestand\" FROM \"KASSE\""_s});
        const qint64 start = stepsOfConnectionsOpenedDuring([&] {
            std::optional<StartCheck> check;
            if (startCheck)
                check.emplace(m_fixture->path());
            m_data = std::make_unique<TDataForm>(m_fixture->path(), m_ui, nullptr, check ? &*check : nullptr);
        });
        // The module must end on the company with ID Beispielfirma, with all n bookings in its
        // journal cursor, so the pass counted is the one that filled them.
        QCOMPARE(m_data->FirmaTable.fieldByName(u"ID"_s).asInteger(), Beispielfirma);
        QCOMPARE(m_data->EditKasseTable.recordCount(), n);
        const qint64 pass = stepsOfConnectionsOpenedDuring([&] {
            const Database db(DataDirectorySetup::databasePath(m_fixture->path()));
            JournalWalk::check(db, Beispielfirma);
        });
        beyondThePass.push_back(start - pass);
    }
    QCOMPARE(beyondThePass[1], beyondThePass[0]);
}

namespace {

// Turns rowids into receipts, '?' for a rowid without a row, so differing ids first show as
// readable receipt lists. The statement is reset before each new binding.
QString receiptsOf(const Database &db, const std::vector<qint64> &ids)
{
    QStringList receipts;
    Statement receipt = db.prepare(u"SELECT \"BelegNr\" FROM \"KASSE\" WHERE rowid = ?1"_s);
    for (const qint64 id : ids) {
        receipt.reset();
        receipt.bindInteger(1, id);
        receipts << (receipt.step() ? receipt.text(0) : u"?"_s);
    }
    return receipts.join(u' ');
}

// Every field of the given State must equal what the single ordered pass of
// JournalScan::inJournalOrder gives for the same company.
void compareWithTheOrderedPass(const Database &db, const JournalWalk::State &state)
{
    const JournalWalk::State ordered = JournalScan::inJournalOrder(db, Beispielfirma);
    QCOMPARE(state.firstWrong, ordered.firstWrong);
    QCOMPARE(state.damaged, ordered.damaged);
    QCOMPARE(receiptsOf(db, state.ids), receiptsOf(db, ordered.ids));
    QCOMPARE(state.ids, ordered.ids);
    QCOMPARE(state.stamp, ordered.stamp);
}

} // namespace

void TstRunningBalance::theCheckFindsTheFirstWrongBookingOnEitherSideOfItsSplit_data()
{
    // N1 … N10, one a day from 01.01.2007: the check reads N1 … N5 and, on a connection of its
    // own, N6 … N10 from the day halfway, 06.01.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("firstWrong"); // -1: none
    QTest::addColumn<int>("damaged");
    QTest::addColumn<QString>("order"); // the bookings in journal order, when not N1 … N10
    QTest::addColumn<bool>("split");

    QTest::newRow("right") << QString() << -1 << 0 << QString() << true;
    // firstWrong is the 0-based position in journal order: N1 is 0, N5 is 4, N6 is 5.
    QTest::newRow("the first booking's number") << u"\"lfdNr\" = 5 WHERE \"BelegNr\" = 'N1'"_s << 0 << 0 << QString() << true;
    QTest::newRow("the last balance before the middle") << u"\"Zeilenbestand\" = 5.01 WHERE \"BelegNr\" = 'N5'"_s << 4 << 0 << QString() << true;
    QTest::newRow("the first number from the middle") << u"\"lfdNr\" = NULL WHERE \"BelegNr\" = 'N6'"_s << 5 << 0 << QString() << true;
    QTest::newRow("a balance as text") << u"\"Zeilenbestand\" = '8 €' WHERE \"BelegNr\" = 'N8'"_s << 7 << 0 << QString() << true;
    QTest::newRow("the later half numbered one on") << u"\"lfdNr\" = \"lfdNr\" + 1 WHERE \"lfdNr\" > 5"_s << 5 << 0 << QString() << true;
    QTest::newRow("the later half's balances one off") << u"\"Zeilenbestand\" = \"Zeilenbestand\" + 1 WHERE \"lfdNr\" > 5"_s << 5 << 0 << QString() << true;
    QTest::newRow("the last booking") << u"\"Zeilenbestand\" = 0 WHERE \"BelegNr\" = 'N10'"_s << 9 << 0 << QString() << true;
    // 29.02.2008 exists and still sorts after every other day, so nothing is wrong.
    QTest::newRow("a leap day") << u"\"Datum\" = '2008-02-29' WHERE \"BelegNr\" = 'N10'"_s << -1 << 0 << QString() << true;
    // SQLite sorts NULL before any text, a blob after it, and 'gestern' after every '2007-…' date.
    // The moved booking is counted as damaged, and the first place where the order changed is the
    // first wrong position.
    QTest::newRow("a booking without date sorts first") << u"\"Datum\" = NULL WHERE \"BelegNr\" = 'N7'"_s << 0 << 1
                                                        << u"N7 N1 N2 N3 N4 N5 N6 N8 N9 N10"_s << true;
    QTest::newRow("a blob for a date sorts last") << u"\"Datum\" = X'00' WHERE \"BelegNr\" = 'N2'"_s << 1 << 1
                                                  << u"N1 N3 N4 N5 N6 N7 N8 N9 N10 N2"_s << false;
    QTest::newRow("a text date sorts after the days") << u"\"Datum\" = 'gestern' WHERE \"BelegNr\" = 'N3'"_s << 2 << 1
                                                      << u"N1 N2 N4 N5 N6 N7 N8 N9 N10 N3"_s << false;
    // Split on '; ' into two UPDATEs: every date becomes 2007-01-01, then N3 gets number 9. N3, at
    // position 2, is the first wrong booking, and the check opens no second connection.
    QTest::newRow("every booking on one day") << u"\"Datum\" = '2007-01-01'; \"lfdNr\" = 9 WHERE \"BelegNr\" = 'N3'"_s << 2 << 0
                                              << QString() << false;
}

// The check reads a long journal in two halves at once; put together they must find what one
// pass finds.
void TstRunningBalance::theCheckFindsTheFirstWrongBookingOnEitherSideOfItsSplit()
{
    QFETCH(QString, damage);
    QFETCH(int, firstWrong);
    QFETCH(int, damaged);
    QFETCH(QString, order);
    QFETCH(bool, split);
    openNumberedJournal(10);
    m_data.reset();
    // The regex anchor prefixes each '; '-separated part with the UPDATE and SET text.
    if (!damage.isEmpty())
        m_fixture->execute(damage.split(u"; "_s).replaceInStrings(QRegularExpression(u"^"_s), u"UPDATE \"KASSE\" SET "_s));

    const Database db(DataDirectorySetup::databasePath(m_fixture->path()));
    JournalWalk::State state;
    // Only newConnections is used from this measurement: it shows whether the check read a half on
    // a connection of its own.
    stepsOfConnectionsOpenedDuring([&] { state = JournalScan::inJournalOrder(db, Beispielfirma); });
    QCOMPARE(newConnections.load(), split ? 1 : 0);
    QCOMPARE(state.firstWrong.value_or(-1), firstWrong);
    QCOMPARE(state.damaged, qint64(damaged));
    QCOMPARE(receiptsOf(db, state.ids), order.isEmpty() ? u"N1 N2 N3 N4 N5 N6 N7 N8 N9 N10"_s : order);
    compareWithTheOrderedPass(db, JournalWalk::check(db, Beispielfirma));
}

namespace {

// As an auto extension, returning SQLITE_ERROR with a message from sqlite3_mprintf makes each
// connection opened meanwhile fail to open.
int refuseConnection(sqlite3 *, const char **message, const sqlite3_api_routines *)
{
    *message = sqlite3_mprintf("keine Verbindung");
    return SQLITE_ERROR;
}

} // namespace

// The half read on the second thread fails there; the error is thrown to the check's caller.
void TstRunningBalance::aFailureOfTheSecondConnectionReachesTheCaller()
{
    openNumberedJournal(10);
    const auto entry = reinterpret_cast<void (*)()>(&refuseConnection);
    sqlite3_auto_extension(entry);
    // The check's own second connection is refused, and its EngineError reaches this thread. With
    // the extension cancelled, the same check finds nothing wrong in the untouched journal.
    QVERIFY_THROWS_EXCEPTION(EngineError, JournalWalk::check(*m_data->database(), Beispielfirma));
    sqlite3_cancel_auto_extension(entry);
    QVERIFY(!JournalWalk::check(*m_data->database(), Beispielfirma).firstWrong);
}

void TstRunningBalance::theCheckInTheTablesOrderFindsWhatTheOrderedPassFinds_data()
{
    // Applied to N1 … N10, one a day from 01.01.2007, entered in that order.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("firstWrong"); // -1: none
    QTest::addColumn<int>("damaged");

    // A booking of 2 without number or balance. Dated like an existing booking, it sorts after
    // that one because its Nr is higher.
    const auto booking = [](const QString &receipt, const QString &day, int company = 1) {
        return u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"Minuskonto\")"
               " VALUES (%1, '%2', '%3', 2, 0)"_s.arg(company).arg(day, receipt);
    };
    // Every booking of the company numbered and balanced in journal order.
    const QString renumbered =
        u"UPDATE \"KASSE\" SET \"lfdNr\" = (SELECT count(*) FROM \"KASSE\" AS k WHERE k.\"Firma_ID\" = 1"
        " AND (k.\"Datum\", k.\"Nr\") <= (\"KASSE\".\"Datum\", \"KASSE\".\"Nr\")),"
        " \"Zeilenbestand\" = (SELECT sum(iif(k.\"Minuskonto\", -k.\"Buchungsbetrag\", k.\"Buchungsbetrag\")) FROM \"KASSE\" AS k"
        " WHERE k.\"Firma_ID\" = 1 AND (k.\"Datum\", k.\"Nr\") <= (\"KASSE\".\"Datum\", \"KASSE\".\"Nr\"))"
        " WHERE \"Firma_ID\" = 1"_s;
    // More rows of another company than the check reads past before it leaves the journal to
    // the ordered pass.
    const QString manyForeign =
        u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"Minuskonto\")"
        " WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 5000)"
        " SELECT 2, '2007-01-01', 'F', 1, 0 FROM k"_s;

    QTest::newRow("a backdated booking")
        << QStringList{booking(u"B"_s, u"2007-01-03"_s), renumbered} << u"N1 N2 N3 B N4 N5 N6 N7 N8 N9 N10"_s << -1 << 0;
    // Without renumbering, B stands at position 3 with no number.
    QTest::newRow("a backdated booking not yet numbered")
        << QStringList{booking(u"B"_s, u"2007-01-03"_s)} << u"N1 N2 N3 B N4 N5 N6 N7 N8 N9 N10"_s << 3 << 0;
    QTest::newRow("bookings entered in reverse order of their days")
        << QStringList{booking(u"C"_s, u"2007-02-02"_s), booking(u"B"_s, u"2007-02-01"_s), booking(u"A"_s, u"2006-12-31"_s), renumbered}
        << u"A N1 N2 N3 N4 N5 N6 N7 N8 N9 N10 B C"_s << -1 << 0;
    // B comes before N9, so N9 is at position 9.
    QTest::newRow("a backdated booking with a wrong balance after it")
        << QStringList{booking(u"B"_s, u"2007-01-03"_s), renumbered,
                       u"UPDATE \"KASSE\" SET \"Zeilenbestand\" = 0 WHERE \"BelegNr\" = 'N9'"_s}
        << u"N1 N2 N3 B N4 N5 N6 N7 N8 N9 N10"_s << 9 << 0;
    QTest::newRow("another company's bookings in between")
        << QStringList{booking(u"F"_s, u"2007-01-01"_s, 2), booking(u"B"_s, u"2007-01-05"_s), booking(u"G"_s, u"2007-01-02"_s, 2),
                       booking(u"D"_s, u"2007-01-20"_s), renumbered}
        << u"N1 N2 N3 N4 N5 B N6 N7 N8 N9 N10 D"_s << -1 << 0;
    QTest::newRow("many of another company's bookings in between")
        << QStringList{manyForeign, booking(u"B"_s, u"2007-01-05"_s), renumbered} << u"N1 N2 N3 N4 N5 B N6 N7 N8 N9 N10"_s << -1 << 0;
    // N6 is at position 6, and its text amount is counted as damaged.
    QTest::newRow("text in an amount")
        << QStringList{booking(u"B"_s, u"2007-01-03"_s), renumbered, u"UPDATE \"KASSE\" SET \"Buchungsbetrag\" = 'zehn' WHERE \"BelegNr\" = 'N6'"_s}
        << u"N1 N2 N3 B N4 N5 N6 N7 N8 N9 N10"_s << 6 << 1;
    QTest::newRow("a booking without date, entered last")
        << QStringList{booking(u"B"_s, u"2007-01-03"_s), u"UPDATE \"KASSE\" SET \"Datum\" = NULL WHERE \"BelegNr\" = 'B'"_s}
        << u"B N1 N2 N3 N4 N5 N6 N7 N8 N9 N10"_s << 0 << 1;
    // '2007-02-30' is text that sorts after every January day, and the blob sorts last. N4 then
    // stands at position 1, where N2 was.
    QTest::newRow("an impossible day and a blob for a date")
        << QStringList{u"UPDATE \"KASSE\" SET \"Datum\" = '2007-02-30' WHERE \"BelegNr\" = 'N3'"_s,
                       u"UPDATE \"KASSE\" SET \"Datum\" = X'01' WHERE \"BelegNr\" = 'N2'"_s}
        << u"N1 N4 N5 N6 N7 N8 N9 N10 N3 N2"_s << 1 << 2;
}

// Bookings backdated, entered between another company's, or holding values that are none of
// their kind: the check reading the table in its own order finds what the ordered pass finds.
void TstRunningBalance::theCheckInTheTablesOrderFindsWhatTheOrderedPassFinds()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, order);
    QFETCH(int, firstWrong);
    QFETCH(int, damaged);
    openNumberedJournal(10);
    m_data.reset();
    m_fixture->execute(changes);

    const Database db(DataDirectorySetup::databasePath(m_fixture->path()));
    // The check must give the listed order, first wrong position and damage count, and agree with
    // the ordered pass in every field.
    const JournalWalk::State state = JournalWalk::check(db, Beispielfirma);
    QCOMPARE(receiptsOf(db, state.ids), order);
    QCOMPARE(state.firstWrong.value_or(-1), firstWrong);
    QCOMPARE(state.damaged, qint64(damaged));
    compareWithTheOrderedPass(db, state);
}

void TstRunningBalance::aChangeRewritesFromTheEarlierOfItsTwoPlaces_data()
{
    QTest::addColumn<QString>("belegNr");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rewritten");

    // N4 itself is written first; then N5 to N10, whose balances all rise by 2.
    QTest::newRow("amount changed") << u"N4"_s << u"Buchungsbetrag"_s << u"3"_s
                                    << QStringList({u"N4"_s, u"N5"_s, u"N6"_s, u"N7"_s, u"N8"_s, u"N9"_s, u"N10"_s});
    // Dated like N7 and N2, ordered by Nr among them: N3 goes before N7, N8 after N2; the moved
    // booking takes its new number from the walk.
    QTest::newRow("moved later") << u"N3"_s << u"Datum"_s << u"07.01.2007"_s
                                 << QStringList({u"N3"_s, u"N4"_s, u"N5"_s, u"N6"_s, u"N3"_s});
    QTest::newRow("moved earlier") << u"N8"_s << u"Datum"_s << u"02.01.2007"_s
                                   << QStringList({u"N8"_s, u"N8"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"N6"_s, u"N7"_s});
    // Only the cursor's own write of N5 appears: no balance changes, so the walk writes nothing.
    QTest::newRow("text changed") << u"N5"_s << u"Text"_s << u"Wechselgeld"_s << QStringList({u"N5"_s});
}

// The booking itself is stored by the cursor; the walk then rewrites the bookings between its
// old and its new place, and after them only those whose balance changed.
void TstRunningBalance::aChangeRewritesFromTheEarlierOfItsTwoPlaces()
{
    QFETCH(QString, belegNr);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, rewritten);

    openNumberedJournal(10);
    Database &db = *m_data->database();
    db.execute(u"CREATE TEMP TABLE rewritten (belegNr TEXT)"_s);
    // A temp trigger on KASSE notes, in order, each row whose lfdNr or Zeilenbestand is updated.
    // The first note is the cursor's own write of the booking.
    db.execute(u"CREATE TEMP TRIGGER noted AFTER UPDATE OF \"lfdNr\", \"Zeilenbestand\" ON \"KASSE\""
               " BEGIN INSERT INTO rewritten VALUES (NEW.\"BelegNr\"); END"_s);
    QVERIFY(locate(belegNr));
    m_data->KasseTable.edit();
    m_data->KasseTable.fieldByName(field).setAsString(value);
    m_data->KasseTable.post();

    QStringList noted;
    for (Statement rows = db.prepare(u"SELECT belegNr FROM rewritten ORDER BY rowid"_s); rows.step();)
        noted << rows.text(0);
    QCOMPARE(noted, rewritten);
    // However few rows were rewritten, the journal must still equal the one computed from scratch.
    QCOMPARE(journal(), expectedJournal(db, Beispielfirma));
}

QTEST_MAIN(TstRunningBalance)
#include "tst_runningbalance.moc"
