/*
 * Tests the booking audit through the fixture's data form: every insert, change or delete on
 * KasseTable must add a log entry with old and new values, a store that fails must leave no entry,
 * and the period lock must refuse bookings on or before the lock date. It also checks that the
 * lock moves only forward and per company, that deleting a company logs its bookings or is refused
 * while they are locked, and that a negative balance draws a warning but is still stored. Entries
 * are compared through AuditFixture::entries, which reads PROTOKOLL ordered by entry number.
 */
#include "AuditFixture.h"
#include "ChangeLog.h"
#include "ErrorOf.h"
#include "PeriodLock.h"

#include <QTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// The lock day itself counts as locked; the day after is open.
const QDate LockDate(2007, 3, 31);

// Edits the text of the current record and stores it, so it acts on whichever booking was posted
// or selected last.
void changeText(TDataForm &data, const QString &text)
{
    data.KasseTable.edit();
    data.KasseTable.fieldByName(u"Text"_s).setAsString(text);
    data.KasseTable.post();
}

} // namespace

class TstBookingAudit : public QObject
{
    Q_OBJECT

private slots:
    void newChangedAndDeletedBookingsAreLogged();
    void aStoreThatFailsLeavesNoEntry();
    void renumberingIsNotLogged();
    void theLockRefusesWhatTouchesALockedDay_data();
    void theLockRefusesWhatTouchesALockedDay();
    void theLockOnlyMovesForward();
    void bookingsDeletedWithTheirCompanyAreLoggedAndLocked();
    void aNegativeBalanceIsWarnedOf_data();
    void aNegativeBalanceIsWarnedOf();
};

void TstBookingAudit::newChangedAndDeletedBookingsAreLogged()
{
    AuditFixture f;
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    // Nr of the booking just posted; all three entries refer to it.
    const QString nr = f.data.KasseTable.fieldByName(u"Nr"_s).asString();
    f.data.KasseTable.edit();
    f.data.KasseTable.fieldByName(u"Buchungsbetrag"_s).setAsString(u"120"_s);
    f.data.KasseTable.post();
    f.data.KasseTable.deleteRecord();

    // The booking's full values as the log writes them, with %1 as the amount: an insert has them
    // as new values, a delete as old values, while a change holds only the fields that differ.
    const QString all = u"Datum: 01.03.2007; BelegNr: A-1; Buchungsbetrag: %1; UMSTinProzent: ; UMSTinEURO: 0; "
                        u"Nettobuchungsbetrag: %1; Text: ; Kontoname: Anfangsbestand; KontoID: 1; Minuskonto: Falsch"_s;
    QCOMPARE(f.entries(), (QStringList{
        u"1 neu %1 |  | %2"_s.arg(nr, all.arg(u"100"_s)),
        u"2 geändert %1 | Buchungsbetrag: 100; Nettobuchungsbetrag: 100 | Buchungsbetrag: 120; Nettobuchungsbetrag: 120"_s.arg(nr),
        u"3 gelöscht %1 | %2 | "_s.arg(nr, all.arg(u"120"_s)),
    }));
    // A store that changes nothing is no change.
    book(f.data, u"A-2"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    // Edit and post with no field changed: four entries are the three above plus the insert of
    // A-2.
    f.data.KasseTable.edit();
    f.data.KasseTable.post();
    QCOMPARE(f.entries().size(), 4);
}

void TstBookingAudit::aStoreThatFailsLeavesNoEntry()
{
    AuditFixture f;
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    const QStringList before = f.entries();
    // Fails after the hook has written its entry, as a failing walk or disk would.
    const Table::Event store = f.data.KasseTable.afterPost;
    // Wraps the original afterPost handler so it still runs before the throw makes the store fail.
    f.data.KasseTable.afterPost = [&store](Table &table) {
        store(table);
        throw Error(u"Platte voll"_s);
    };
    QCOMPARE(errorOf([&] { book(f.data, u"A-2"_s, u"02.03.2007"_s, u"5"_s, Erloese19); }), u"Platte voll"_s);
    // Discards the failed new record before the edit is tried.
    f.data.KasseTable.cancel();
    QCOMPARE(errorOf([&] { changeText(f.data, u"geändert"_s); }), u"Platte voll"_s);
    // Both the insert and the change failed, so the log equals the one before and only A-1
    // remains.
    QCOMPARE(f.entries(), before);
    QCOMPARE(f.bookings(), 1);
}

void TstBookingAudit::renumberingIsNotLogged()
{
    AuditFixture f;
    book(f.data, u"A-2"_s, u"02.03.2007"_s, u"10"_s, Erloese19);
    book(f.data, u"A-3"_s, u"03.03.2007"_s, u"10"_s, Erloese19);
    // Goes before both: their lfdNr and running balances change, their bookings do not.
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    QStringList kinds;
    for (const QString &entry : f.entries())
        kinds << entry.section(u' ', 1, 1);
    // Only the three inserts appear, with no change entries for the two bookings that moved.
    QCOMPARE(kinds, (QStringList{u"neu"_s, u"neu"_s, u"neu"_s}));
}

// Insert, change and delete with the second booking on the lock day must be refused and on the day
// after must pass; moving a booking from the day after onto the lock day must be refused too,
// because its new date is locked.
void TstBookingAudit::theLockRefusesWhatTouchesALockedDay_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("refused");
    for (const char *operation : {"neu", "ändern", "löschen"}) {
        QTest::addRow("%s am Festschreibetag", operation) << QString::fromUtf8(operation) << u"31.03.2007"_s << true;
        QTest::addRow("%s am Tag danach", operation) << QString::fromUtf8(operation) << u"01.04.2007"_s << false;
    }
    QTest::addRow("in den festgeschriebenen Zeitraum verlegen") << u"verlegen"_s << u"01.04.2007"_s << true;
}

void TstBookingAudit::theLockRefusesWhatTouchesALockedDay()
{
    QFETCH(QString, operation);
    QFETCH(QString, day);
    QFETCH(bool, refused);
    AuditFixture f;
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    // A-2 carries the row's date and, being posted last, is the record that ändern, verlegen and
    // löschen act on.
    book(f.data, u"A-2"_s, day, u"10"_s, Erloese19);
    // Locked only after both bookings are stored, so the setup itself is never refused.
    PeriodLock(*f.data.database()).lock(Beispielfirma, LockDate);
    const QStringList entriesBefore = f.entries();
    const qint64 bookingsBefore = f.bookings();

    const QString error = errorOf([&] {
        if (operation == u"neu"_s) {
            book(f.data, u"A-3"_s, day, u"5"_s, Erloese19);
        } else if (operation == u"ändern"_s) {
            changeText(f.data, u"Nachtrag"_s);
        } else if (operation == u"verlegen"_s) {
            f.data.KasseTable.edit();
            f.data.KasseTable.fieldByName(u"Datum"_s).setAsString(u"31.03.2007"_s);
            f.data.KasseTable.post();
        } else {
            f.data.KasseTable.deleteRecord();
        }
    });
    if (!refused) {
        QCOMPARE(error, QString());
        // An allowed operation adds exactly one entry.
        QCOMPARE(f.entries().size(), entriesBefore.size() + 1);
        return;
    }
    QCOMPARE(error, u"Das Kassenbuch ist bis zum 31.03.2007 festgeschrieben. Buchungen mit einem Datum bis zu diesem Tag "
                    u"können nicht mehr erfasst, geändert oder gelöscht werden."_s);
    QCOMPARE(f.entries(), entriesBefore);
    QCOMPARE(f.bookings(), bookingsBefore);
    // What the user typed stays in editing for correction.
    QCOMPARE(f.data.KasseTable.isEditing(), operation != u"löschen"_s);
}

void TstBookingAudit::theLockOnlyMovesForward()
{
    AuditFixture f;
    PeriodLock lock(*f.data.database());
    lock.lock(Beispielfirma, LockDate);
    // Locking again on the same day or a day earlier fails with a refusal naming the present lock;
    // only a later day is accepted.
    for (const QDate &day : {LockDate, LockDate.addDays(-1)})
        QCOMPARE(errorOf([&] { lock.lock(Beispielfirma, day); }), PeriodLock::refusalToMoveBack(LockDate));
    lock.lock(Beispielfirma, LockDate.addDays(1));
    QCOMPARE(lock.lockDate(Beispielfirma), std::optional<QDate>(LockDate.addDays(1)));
    // Another company keeps its own cash book open.
    QCOMPARE(lock.lockDate(Beispielfirma + 1), std::nullopt);
}

// Deleting a company deletes its bookings: each is logged, and a locked cash book keeps its
// company.
void TstBookingAudit::bookingsDeletedWithTheirCompanyAreLoggedAndLocked()
{
    AuditFixture f;
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(f.data, u"A-2"_s, u"02.04.2007"_s, u"10"_s, Erloese19);
    PeriodLock(*f.data.database()).lock(Beispielfirma, LockDate);
    const QStringList entriesBefore = f.entries();

    // The company delete asks for a confirmation; a yes is queued so the delete goes on to the
    // company's bookings.
    f.ui.confirmations = {true};
    // A-1 lies before the lock, so the whole delete is refused: no new entry, and both bookings
    // and the company remain.
    QCOMPARE(errorOf([&] { f.data.FirmaTable.deleteRecord(); }),
             u"Das Kassenbuch ist bis zum 31.03.2007 festgeschrieben. Buchungen mit einem Datum bis zu diesem Tag "
             u"können nicht mehr erfasst, geändert oder gelöscht werden."_s);
    QCOMPARE(f.entries(), entriesBefore);
    QCOMPARE(f.bookings(), 2);
    QCOMPARE(f.data.FirmaTable.recordCount(), 1);

    // Clearing the lock table in SQL opens the cash book again, so the same delete now succeeds.
    f.data.database()->execute(u"DELETE FROM \"FESTSCHREIBUNG\""_s);
    f.ui.confirmations = {true};
    f.data.FirmaTable.deleteRecord();
    QCOMPARE(f.bookings(), 0);
    const QStringList added = f.entries().mid(entriesBefore.size());
    // Each of the two bookings gets its own delete entry.
    QCOMPARE(added.size(), 2);
    for (const QString &entry : added)
        QVERIFY2(entry.contains(u" gelöscht "_s), qPrintable(entry));
}

// Base balance: 100 on 1 March, then +10 and −12,50 on 10 March give 97,50. Spending 112,50 on 5
// March makes that day 100 − 112,50 = −12,50; deleting the opening balance leaves 10 − 12,50 =
// −2,50 on 10 March; spending 97,50 on 11 March leaves exactly 0, which draws no warning.
void TstBookingAudit::aNegativeBalanceIsWarnedOf_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("nachträglich gebuchte Ausgabe")
        << u"Ausgabe am 05.03."_s << QStringList{u"Der Kassenbestand ist am 05.03.2007 negativ: -12,50 €."_s};
    QTest::newRow("gelöschter Anfangsbestand")
        << u"Anfangsbestand löschen"_s << QStringList{u"Der Kassenbestand ist am 10.03.2007 negativ: -2,50 €."_s};
    QTest::newRow("Ausgabe aus dem Bestand") << u"Ausgabe am 11.03."_s << QStringList();
}

void TstBookingAudit::aNegativeBalanceIsWarnedOf()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, warnings);
    AuditFixture f;
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(f.data, u"A-2"_s, u"10.03.2007"_s, u"10"_s, Erloese19);
    book(f.data, u"A-3"_s, u"10.03.2007"_s, u"12,50"_s, Porto);
    // Counted before the operation to show that the warned booking is still stored.
    const qint64 bookings = f.bookings();
    if (operation == u"Ausgabe am 05.03."_s) {
        book(f.data, u"A-4"_s, u"05.03.2007"_s, u"112,50"_s, Porto);
        QCOMPARE(f.bookings(), bookings + 1); // a warning, not a refusal
    } else if (operation == u"Ausgabe am 11.03."_s) {
        book(f.data, u"A-4"_s, u"11.03.2007"_s, u"97,50"_s, Porto);
    } else {
        // Selects the opening balance by receipt number, since the current record is A-3.
        f.select(u"A-1"_s);
        f.data.KasseTable.deleteRecord();
    }
    // Only warnings are compared; none is expected when the balance stays at zero or above.
    QCOMPARE(f.ui.texts(ScriptedUiServices::Kind::Warning), warnings);
}

QTEST_MAIN(TstBookingAudit)
#include "tst_bookingaudit.moc"
