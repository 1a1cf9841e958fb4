/*
 * Tests the change log kept in the PROTOKOLL table, whose entries are chained by hashes. The
 * fixture fills it through ordinary bookings, an edit and a delete. ChangeLog::verify then checks
 * the whole chain, and verifyRecent(2) checks only its tail. One test fixes a single entry and key
 * to pin the hash function, so logs that already exist keep verifying. Data-driven rows alter or
 * delete one log row with raw SQL, outside the program's own table operations. Each row expects
 * the full check to name that entry by number, and the recent check to report it only when the
 * damage reaches its window.
 */
#include "AuditFixture.h"
#include "ChangeLog.h"

#include <QTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstChangeLog : public QObject
{
    Q_OBJECT

private slots:
    void anUntouchedChainHolds();
    void theHashOfAnEntryStaysTheSame();
    void anEditOrRemovalOutsideTheProgramIsNamed_data();
    void anEditOrRemovalOutsideTheProgramIsNamed();
};

namespace {

// Five entries: three new bookings, a change and a delete.
void fiveEntries(AuditFixture &f)
{
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(f.data, u"A-2"_s, u"02.03.2007"_s, u"10"_s, Erloese19);
    book(f.data, u"A-3"_s, u"03.03.2007"_s, u"10"_s, Erloese19);
    // The edit and post on the current row add the change entry, and the delete adds the fifth;
    // anUntouchedChainHolds relies on exactly this count.
    f.data.KasseTable.edit();
    f.data.KasseTable.fieldByName(u"Text"_s).setAsString(u"Kaffee"_s);
    f.data.KasseTable.post();
    f.data.KasseTable.deleteRecord();
}

} // namespace

void TstChangeLog::anUntouchedChainHolds()
{
    AuditFixture f;
    const ChangeLog log(*f.data.database());
    QCOMPARE(log.verify(), std::nullopt); // no table yet
    fiveEntries(f);
    // lastNr 5 confirms one entry per booking, one for the edit and one for the delete.
    QCOMPARE(log.lastNr(), 5);
    QCOMPARE(log.verify(), std::nullopt);
    // With two recent entries, entries 4 and 5 are checked, with entry 3 taken as their link.
    QCOMPARE(log.verifyRecent(2), std::nullopt);
}

// The logs of files written by earlier versions must still verify: the hash of an entry is fixed.
void TstChangeLog::theHashOfAnEntryStaysTheSame()
{
    ChangeLogEntry entry;
    entry.nr = 7;
    entry.time = u"2007-03-01T09:30:00"_s;
    entry.company = 1;
    entry.booking = 42;
    entry.kind = u"Änderung"_s;
    entry.oldValues = u"Text: Tee; Buchungsbetrag: 10"_s;
    entry.newValues = u"Text: Kaffee; Buchungsbetrag: 12,5"_s;
    // The key and the expected digest are fixed values. Any change to which fields are hashed,
    // their order or their encoding makes this comparison fail.
    QCOMPARE(ChangeLog::hash(entry, "ab12"), QByteArray("c3ceb21a9570a1c2e341806b1dd792bd37827a3f9503955169dc679c9c6e9ba9"));
}

void TstChangeLog::anEditOrRemovalOutsideTheProgramIsNamed_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("fault");
    // The check at start covers the last two entries, trusting the one before them as the link.
    QTest::addColumn<QString>("recentFault");
    const QString changed = u"Das Änderungsprotokoll ist außerhalb des Programms verändert worden: "
                            u"Eintrag %1 stimmt nicht mit seiner Prüfsumme überein."_s;
    const QString missing = u"Das Änderungsprotokoll ist außerhalb des Programms verändert worden: Eintrag %1 fehlt."_s;
    QTest::newRow("alter Wert geändert")
        << u"UPDATE PROTOKOLL SET Alt = 'Text: Tee' WHERE Nr = 4"_s << changed.arg(4) << changed.arg(4);
    // Entry 1 lies before the recent window of entries 4 and 5, so only the whole check sees it
    // and recentFault stays empty.
    QTest::newRow("Betrag einer neuen Buchung geändert")
        << u"UPDATE PROTOKOLL SET Neu = replace(Neu, '100', '10') WHERE Nr = 1"_s << changed.arg(1) << QString();
    QTest::newRow("Zeit geändert") << u"UPDATE PROTOKOLL SET Zeit = '2007-04-01T09:30:00' WHERE Nr = 2"_s
                                   << changed.arg(2) << QString();
    // The full check finds entry 3 itself wrong. The recent check trusts entry 3 as its link, so
    // it is entry 4, chained from the altered hash, that no longer matches.
    QTest::newRow("Hash des Bindeglieds geändert")
        << u"UPDATE PROTOKOLL SET Hash = '00' WHERE Nr = 3"_s << changed.arg(3) << changed.arg(4);
    QTest::newRow("Eintrag gelöscht") << u"DELETE FROM PROTOKOLL WHERE Nr = 2"_s << missing.arg(2) << QString();
    // Entry 4 is inside the window, so both checks report it as missing.
    QTest::newRow("letzter geänderter Eintrag gelöscht")
        << u"DELETE FROM PROTOKOLL WHERE Nr = 4"_s << missing.arg(4) << missing.arg(4);
    QTest::newRow("erster Eintrag gelöscht") << u"DELETE FROM PROTOKOLL WHERE Nr = 1"_s << missing.arg(1) << QString();
}

void TstChangeLog::anEditOrRemovalOutsideTheProgramIsNamed()
{
    QFETCH(QString, statement);
    QFETCH(QString, fault);
    QFETCH(QString, recentFault);
    AuditFixture f;
    fiveEntries(f);
    // The statement runs as raw SQL after all five entries exist; the ChangeLog built next reads
    // the altered table.
    f.data.database()->execute(statement);
    const ChangeLog log(*f.data.database());
    const std::optional<ChainFault> whole = log.verify();
    QVERIFY(whole);
    QCOMPARE(whole->text(), fault);
    const std::optional<ChainFault> recent = log.verifyRecent(2);
    // An empty QString stands for no fault from the recent check, which matches the rows where the
    // damage lies before entry 4.
    QCOMPARE(recent ? recent->text() : QString(), recentFault);
}

QTEST_MAIN(TstChangeLog)
#include "tst_changelog.moc"
