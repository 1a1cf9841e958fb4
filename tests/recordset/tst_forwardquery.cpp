/*
 * Checks ForwardQuery against a fresh database for each test. init creates the schema in a
 * temporary directory and stores three KASSE rows, and cleanup drops the database before the
 * directory that holds its file. One data-driven test walks results of three rows, one row and no
 * rows. The other test checks which calls a forward-only cursor refuses.
 */
#include "Database.h"
#include "Errors.h"
#include "ForwardQuery.h"
#include "SchemaCatalogue.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace kb;

// The forward-only cursor an export reads its result with: every row once, in order, in the
// fields' types; nothing behind it to go back to.
class TstForwardQuery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = std::make_unique<Database>(m_dir->filePath(Database::fileName()), true);
        SchemaCatalogue::createAll(*m_db);
        m_db->execute(u"INSERT INTO KASSE (Firma_ID, Nr, Datum, BelegNr, Buchungsbetrag, Minuskonto, KontoID, lfdNr) VALUES"
                      " (1, 1, '2007-03-01', 'B1', 10, 1, 4, 1), (1, 2, '2007-03-02', 'B2', 2.5, 0, 4, 2),"
                      " (1, 3, '2007-03-05', 'B3', 1.5966, 0, 4, 3)"_s);
    }

    void cleanup()
    {
        m_db.reset();
        m_dir.reset();
    }

    void readsEveryRowOnceInOrder_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("rows");
        // Dates read as dd.MM.yyyy and amounts use a decimal comma with no trailing zeros: 2.5
        // reads "2,5", 10 reads "10", and all four places of 1.5966 are kept.
        QTest::newRow("three rows") << u"Firma_ID=1"_s << QStringList{u"B1 01.03.2007 10"_s, u"B2 02.03.2007 2,5"_s, u"B3 05.03.2007 1,5966"_s};
        QTest::newRow("one row") << u"Nr=2"_s << QStringList{u"B2 02.03.2007 2,5"_s};
        QTest::newRow("no row") << u"Nr=9"_s << QStringList{};
    }

    void readsEveryRowOnceInOrder()
    {
        QFETCH(QString, condition);
        QFETCH(QStringList, rows);
        ForwardQuery query(*m_db);
        // The SQL is passed as a list of parts, and the condition from the data row follows WHERE.
        query.open({u"SELECT BelegNr, Datum, Buchungsbetrag FROM \"KASSE.ADT\""_s, u"WHERE "_s + condition, u"ORDER BY Nr"_s});
        QStringList read;
        for (query.first(); !query.eof(); query.next()) {
            read << u"%1 %2 %3"_s.arg(query.fieldByName(u"BelegNr"_s).asString(), query.fieldByName(u"Datum"_s).asString(),
                                      query.fieldByName(u"Buchungsbetrag"_s).asString());
        }
        QCOMPARE(read, rows);
        // This is checked after the loop, so it also runs in the no-row case: the field's type is
        // known from the result's columns even when no row was read.
        QCOMPARE(query.fieldByName(u"Buchungsbetrag"_s).type(), FieldType::Money);
        query.next(); // past the end stays at the end
        QVERIFY(query.eof());
    }

    void refusesGoingBackAndStatementsWithoutResult()
    {
        ForwardQuery query(*m_db);
        query.open({u"SELECT Nr FROM \"KASSE.ADT\" ORDER BY Nr"_s});
        // next without first moves from Nr 1 to Nr 2, and none of the refused calls below moves
        // the cursor off that row.
        query.next();
        QCOMPARE(query.fieldByName(u"Nr"_s).asInteger(), qint64(2));
        QVERIFY_THROWS_EXCEPTION(EngineError, query.first());
        QVERIFY_THROWS_EXCEPTION(EngineError, query.prior());
        QVERIFY_THROWS_EXCEPTION(EngineError, query.recordCount());
        QCOMPARE(query.fieldByName(u"Nr"_s).asInteger(), qint64(2));
        // open refuses a statement that returns no result and leaves the query closed.
        QVERIFY_THROWS_EXCEPTION(EngineError, query.open({u"DELETE FROM \"KASSE.ADT\""_s}));
        QVERIFY(!query.isOpen());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

QTEST_MAIN(TstForwardQuery)
#include "tst_forwardquery.moc"
