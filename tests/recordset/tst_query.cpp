/*
 * Checks Query, a cursor over a SELECT that can walk back and count its rows, and execSql for
 * statements with no result. init builds a fresh schema in a temporary directory. It stores one
 * KONTEN row and three KASSE rows whose Kontoname differs from the account's, so a join shows
 * which table a field came from. cleanup drops the query before the database it points to, and the
 * database before the directory that holds its file.
 */
#include "Database.h"
#include "Errors.h"
#include "Query.h"
#include "SchemaCatalogue.h"
#include "Statement.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace kb;

// Registers Money so that it can be a column of the data table in sums_data.
Q_DECLARE_METATYPE(kb::Money)

class TstQuery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldByNameFindsFirstColumn();
    void sums_data();
    void sums();
    void joinsLinesAndReadsDates();
    void walksResult();
    void executesStatementsWithoutResult();
    void refusesOpeningStatementWithoutResult();
    void reportsEngineError();
    void refusesWritingFields();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Query> m_query;
};

void TstQuery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<Database>(m_dir->filePath(Database::fileName()), true);
    SchemaCatalogue::createAll(*m_db);
    m_db->execute(u"INSERT INTO KONTEN (KontoNr, Kontoname) VALUES (4, 'Bürobedarf')"_s);
    m_db->execute(u"INSERT INTO KASSE (Firma_ID, Nr, Datum, BelegNr, Buchungsbetrag, Minuskonto, KontoID, Kontoname, lfdNr) VALUES"
                  " (1, 1, '2007-03-01', 'B1', 10, 1, 4, 'Büro (alt)', 1),"
                  " (1, 2, '2007-03-01', 'B2', 2.5, 0, 4, 'Büro (alt)', 2),"
                  " (1, 3, '2007-03-05', 'B3', 1.5966, 0, 4, 'Büro (alt)', 3)"_s);
    m_query = std::make_unique<Query>(m_db.get());
}

void TstQuery::cleanup()
{
    m_query.reset();
    m_db.reset();
    m_dir.reset();
}

void TstQuery::fieldByNameFindsFirstColumn()
{
    // Both tables have a Kontoname column. The name lookup ignores case and returns the first
    // match, KASSE's 'Büro (alt)'. The KONTEN one, third from the end of the joined columns, is
    // reached only by index.
    m_query->setSql({u"Select * from \"Kasse.adt\", \"KONTEN.ADT\" where \"Kasse.adt\".\"KontoID\" = \"KONTEN.ADT\".KontoNr"_s});
    m_query->open();
    QCOMPARE(m_query->fieldByName(u"KONTONAME"_s).asString(), u"Büro (alt)"_s);
    QCOMPARE(m_query->field(m_query->fieldCount() - 3).asString(), u"Bürobedarf"_s);
}

void TstQuery::sums_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Money>("amount");
    QTest::newRow("minus bookings") << u"Minuskonto=True and Firma_ID=1"_s << u"10"_s << Money::fromInteger(10);
    // Amounts keep four decimal places. fromUnits(40966) is 4.0966, the sum of 2.5 and 1.5966 from
    // rows 2 and 3. fromUnits(25000) is 2.5, because only row 2 has lfdNr below 3 and is not a
    // minus booking.
    QTest::newRow("other bookings") << u"Minuskonto<>True and Firma_ID=1"_s << u"4,0966"_s << Money::fromUnits(40966);
    QTest::newRow("before a sequence number") << u"lfdNr<3 and Minuskonto<>True and Firma_ID=1"_s << u"2,5"_s
                                              << Money::fromUnits(25000);
    // SUM over no rows still gives one row, holding NULL: the field is null, reads as empty text
    // and compares equal to a default Money.
    QTest::newRow("no rows: empty, reads 0") << u"Minuskonto=True and Firma_ID=7"_s << QString() << Money();
}

void TstQuery::sums()
{
    QFETCH(QString, condition);
    QFETCH(QString, text);
    QFETCH(Money, amount);
    m_query->setSql({u"Select sum(Buchungsbetrag) as buchgsum from \"Kasse.adt\" where "_s + condition});
    m_query->open();
    QCOMPARE(m_query->recordCount(), 1);
    const Field &sum = m_query->fieldByName(u"buchgsum"_s);
    QCOMPARE(sum.isNull(), text.isEmpty());
    QCOMPARE(sum.asString(), text);
    QCOMPARE(sum.asMoney(), amount);
}

void TstQuery::joinsLinesAndReadsDates()
{
    // The date condition is written in display form and still matches rows stored as '2007-03-01',
    // which are Nr 1 and Nr 2.
    m_query->setSql({u"SELECT Nr, BelegNr, Datum, Buchungsbetrag, Text, Kontoname FROM \"Kasse.adt\""_s, u"WHERE"_s,
                     u"Firma_ID=1 and DATUM='01.03.2007'"_s, u"ORDER By Nr"_s});
    // The four parts are joined with newlines, giving one newline fewer than there are parts.
    QCOMPARE(m_query->sqlText().count(u'\n'), 3);
    m_query->open();
    QCOMPARE(m_query->recordCount(), 2);
    QCOMPARE(m_query->fieldByName(u"Datum"_s).asString(), u"01.03.2007"_s);
    // After open the cursor stands on the first row in Nr order, Nr 1 with amount 10.
    QCOMPARE(m_query->fieldByName(u"Buchungsbetrag"_s).asString(), u"10"_s);
}

void TstQuery::walksResult()
{
    m_query->setSql({u"SELECT BelegNr FROM \"KASSE.ADT\" ORDER BY Nr DESC"_s});
    m_query->open();
    QStringList seen;
    for (m_query->first(); !m_query->eof(); m_query->next())
        seen.append(m_query->fieldByName(u"BelegNr"_s).asString());
    QCOMPARE(seen, (QStringList{u"B3"_s, u"B2"_s, u"B1"_s}));
    m_query->release();
    // After release, open gives the full result again with the cursor back at the start.
    m_query->open();
    QCOMPARE(m_query->recordCount(), 3);
    QVERIFY(m_query->bof());
    m_query->close();
    QCOMPARE(m_query->state(), CursorState::Inactive);
}

void TstQuery::executesStatementsWithoutResult()
{
    m_query->setSql({u"ALTER TABLE \"KASSE.ADT\" ADD EXTRA INTEGER"_s});
    // execSql runs the statement without opening the query, and the added column shows up as the
    // last column of KASSE.
    m_query->execSql();
    QVERIFY(!m_query->isOpen());
    const QList<ColumnInfo> columns = m_db->columns(u"KASSE"_s);
    QCOMPARE(columns.last().name, u"EXTRA"_s);
}

void TstQuery::refusesOpeningStatementWithoutResult()
{
    m_query->setSql({u"DELETE FROM \"Kasse.adt\""_s});
    // open throws before any row is deleted: the count read directly from the database afterwards
    // is still 3.
    QVERIFY_THROWS_EXCEPTION(EngineError, m_query->open());
    Statement count = m_db->prepare(u"SELECT count(*) FROM KASSE"_s);
    QVERIFY(count.step());
    QCOMPARE(count.integer(0), 3);

    // A query that was never given a text (a template reading it before any command did) is an
    // error the user sees, not a crash.
    m_query->setSql({});
    QVERIFY_THROWS_EXCEPTION(EngineError, m_query->open());
    QVERIFY(!m_query->isOpen());
}

void TstQuery::reportsEngineError()
{
    m_query->setSql({u"SELECT Gibtsnicht FROM \"Kasse.adt\""_s});
    try {
        m_query->open();
        QFAIL("no engine error");
    } catch (const EngineError &error) {
        // The engine's message names the unknown column, so the user sees which one failed.
        QVERIFY2(error.text().contains(u"Gibtsnicht"_s), qPrintable(error.text()));
    }
    QVERIFY(!m_query->isOpen());
}

void TstQuery::refusesWritingFields()
{
    m_query->setSql({u"SELECT BelegNr FROM \"Kasse.adt\""_s});
    m_query->open();
    // Fields of a query are read-only, so writing one throws EngineError.
    QVERIFY_THROWS_EXCEPTION(EngineError, m_query->fieldByName(u"BelegNr"_s).setAsString(u"X"_s));
}

QTEST_MAIN(TstQuery)
#include "tst_query.moc"
