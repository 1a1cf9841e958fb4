/*
 * Tests Table, a cursor that browses a table in index order, edits, inserts and deletes rows, and
 * runs event hooks around each step. init gives every test a fresh database with two companies and
 * five bookings. It uses a FIRMA cursor as master and m_kasse as a detail cursor limited to the
 * master's current company. bookingCursor builds further detail cursors on the same master, so a
 * test can write through one cursor and watch another. stored reads a value straight from the
 * table, past any cursor. Most tests check the state, position and stored values after a move, or
 * after an event throws or cancels.
 */
#include "DataSource.h"
#include "Database.h"
#include "Errors.h"
#include "SchemaCatalogue.h"
#include "Statement.h"
#include "Table.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace kb;

// Registers LocateOption so that it can be a column of the data table in locates_data.
Q_DECLARE_METATYPE(kb::LocateOption)

// Two companies; Alpha's bookings in journal order (date, then Nr) are B2, B1, B3, B4.
class TstTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ordersByIndexWithinMasterRange();
    void ordersTextKeysWithoutCaseAndUmlauts();
    void emptyCursorIsAtStartAndEnd();
    void setsFlagsAtTheEnds();
    void walksAcrossFetchBatches();
    void locates_data();
    void locates();
    void locateFailureLeavesCursor();
    void appendFillsMasterLink();
    void detailFollowsMaster();
    void postAndCancelOutsideEditDoNothing();
    void movingPostsFirst_data();
    void movingPostsFirst();
    void editingEmptyTableInserts();
    void refusesFieldWriteWhileBrowsing();
    void deleteLandsOnNeighbour_data();
    void deleteLandsOnNeighbour();
    void beforePostCancelStoresNothing_data();
    void beforePostCancelStoresNothing();
    void failingBeforePostKeepsEditing();
    void abortInBeforeDeleteKeepsRow();
    void failingAfterEventTakesBackEverything_data();
    void failingAfterEventTakesBackEverything();
    void failingBeforeInsertInsertsNothing();
    void postWritesOnlyChangedFields();
    void postOfVanishedRowFails();
    void firstReadWhileEditingKeepsChanges();
    void refreshShowsRowsOfOtherCursor();
    void valuesWrittenPastTheCursorShowAtTheNextRead_data();
    void valuesWrittenPastTheCursorShowAtTheNextRead();
    void followerTakesTheLeadersWrites_data();
    void followerTakesTheLeadersWrites();
    void filterComparesDates();
    void unreadableFilterKeepsRows();
    void storesTextCutToWidth();
    void postedRowTakesItsPlace();
    void insertShowsAtCursor();
    void postJoinsOuterTransaction();
    void walkInTransactionWritesEveryRow();
    void findsFieldsWithoutRegardToCase();
    void readsFieldListFromFile();

private:
    void exec(const QString &sql) { m_db->execute(sql); }
    // Runs the query and returns the first column of its first row.
    QString stored(const QString &sql);
    QStringList walk(Table &table, const QString &field);
    // Returns a new KASSE cursor tied to the same FIRMA master as m_kasse, opened on Alpha's
    // range.
    std::unique_ptr<Table> bookingCursor();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Table> m_firma;
    // Connects the master cursor to the detail cursors that bookingCursor creates.
    std::unique_ptr<DataSource> m_firmaSource;
    std::unique_ptr<Table> m_kasse;
};

void TstTable::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<Database>(m_dir->filePath(Database::fileName()), true);
    SchemaCatalogue::createAll(*m_db);
    exec(u"INSERT INTO FIRMA (ID, Firma) VALUES (1, 'Alpha'), (2, 'Beta')"_s);
    exec(u"INSERT INTO KASSE (Firma_ID, Nr, Datum, BelegNr, Buchungsbetrag, Text) VALUES"
         " (1, 1, '2007-03-02', 'B1', 100, 'Tageseinnahmen'),"
         " (1, 2, '2007-03-01', 'B2', 30, 'Büromaterial'),"
         " (1, 3, '2007-03-02', 'B3', 20, 'büro klammern'),"
         " (1, 4, '2007-04-01', 'B4', 5, 'Porto'),"
         " (2, 5, '2007-03-01', 'B5', 7, 'Porto')"_s);
    m_firma = std::make_unique<Table>(m_db.get());
    // The .adt name and the FIRMA index choose the table and its order, and the cursor opens on
    // the first company, Alpha.
    m_firma->setTableName(u"Firma.adt"_s);
    m_firma->setIndexName(u"FIRMA"_s);
    m_firma->open();
    // The DataSource must exist before bookingCursor runs, because the detail cursor is linked to
    // it.
    m_firmaSource = std::make_unique<DataSource>(m_firma.get());
    m_kasse = bookingCursor();
}

void TstTable::cleanup()
{
    // The detail cursor goes first, then the source and master it points to, then the database,
    // and finally the directory that holds its file.
    m_kasse.reset();
    m_firmaSource.reset();
    m_firma.reset();
    m_db.reset();
    m_dir.reset();
}

QString TstTable::stored(const QString &sql)
{
    Statement statement = m_db->prepare(sql);
    return statement.step() ? statement.text(0) : u"<none>"_s;
}

QStringList TstTable::walk(Table &table, const QString &field)
{
    QStringList values;
    // The walk starts from first(), so the earlier position doesn't matter, and it leaves the
    // cursor at eof.
    for (table.first(); !table.eof(); table.next())
        values.append(table.fieldByName(field).asString());
    return values;
}

std::unique_ptr<Table> TstTable::bookingCursor()
{
    auto table = std::make_unique<Table>(m_db.get());
    table->setTableName(u"KASSE"_s);
    table->setIndexName(u"FIRMA_ID"_s);
    // Whenever the FIRMA cursor moves, this cursor shows only rows whose Firma_ID equals the
    // master's ID.
    table->setMasterSource(m_firmaSource.get(), {u"ID"_s}, {u"Firma_ID"_s});
    table->open();
    return table;
}

void TstTable::ordersByIndexWithinMasterRange()
{
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), (QStringList{u"B2"_s, u"B1"_s, u"B3"_s, u"B4"_s}));
    QCOMPARE(m_kasse->recordCount(), 4);
    // Moving the master to Beta changes the detail's range and count at once, without any call on
    // m_kasse.
    m_firma->next();
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), QStringList{u"B5"_s});
    QCOMPARE(m_kasse->recordCount(), 1);
}

void TstTable::ordersTextKeysWithoutCaseAndUmlauts()
{
    exec(u"INSERT INTO KONTEN (Kontoname) VALUES ('Porto'), ('Bürobedarf'), ('buchhaltung'), ('Bank'), ('Älteste Kasse')"_s);
    Table konten(m_db.get());
    konten.setTableName(u"KONTEN"_s);
    konten.setIndexName(u"KONTONAME"_s);
    konten.open();
    // The order ignores case and umlauts: "Älteste" sorts as "Alteste", before Bank, and
    // lower-case "buchhaltung" comes before "Bürobedarf" because c sorts before r.
    QCOMPARE(walk(konten, u"Kontoname"_s),
             (QStringList{u"Älteste Kasse"_s, u"Bank"_s, u"buchhaltung"_s, u"Bürobedarf"_s, u"Porto"_s}));
}

void TstTable::emptyCursorIsAtStartAndEnd()
{
    Table texte(m_db.get());
    texte.setTableName(u"TEXTE"_s);
    texte.open();
    // TEXTE is opened without an index name and holds no rows.
    QCOMPARE(texte.recordCount(), 0);
    QVERIFY(texte.bof() && texte.eof());
    texte.next();
    QVERIFY(texte.bof() && texte.eof());
    texte.last();
    QVERIFY(texte.bof() && texte.eof());
    // With no row to read, a field reads as null.
    QVERIFY(texte.fieldByName(u"Text"_s).isNull());
}

void TstTable::setsFlagsAtTheEnds()
{
    QVERIFY(m_kasse->bof());
    QVERIFY(!m_kasse->eof());
    // prior on the first row keeps the cursor there with bof still set.
    m_kasse->prior();
    QVERIFY(m_kasse->bof());
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B2"_s);
    m_kasse->next();
    QVERIFY(!m_kasse->bof());
    // last sets eof even though the cursor stands on a row, whereas reaching B4 with next in a
    // walk does not.
    m_kasse->last();
    QVERIFY(m_kasse->eof());
    m_kasse->next();
    QVERIFY(m_kasse->eof());
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B4"_s);
    m_kasse->prior();
    QVERIFY(!m_kasse->eof());
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B3"_s);
}

void TstTable::walksAcrossFetchBatches()
{
    // printf pads the numbers to three digits, so the text index orders T001 to T150 the same way
    // the numbers run.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)"
         " INSERT INTO TEXTE (Text) SELECT printf('T%03d', i) FROM n"_s);
    Table texte(m_db.get());
    texte.setTableName(u"TEXTE"_s);
    texte.setIndexName(u"TEXT"_s);
    texte.open();
    QStringList forward = walk(texte, u"Text"_s);
    QStringList backward;
    // prior onto T001 doesn't set bof; only a prior tried on T001 does, and it leaves the cursor
    // there. So the loop prepends T001, stops, and the next line prepends T001 a second time,
    // which mid(1) then drops.
    for (texte.last(); !texte.bof(); texte.prior())
        backward.prepend(texte.fieldByName(u"Text"_s).asString());
    backward.prepend(texte.fieldByName(u"Text"_s).asString());
    QCOMPARE(forward.size(), 150);
    QCOMPARE(forward.first(), u"T001"_s);
    QCOMPARE(forward.last(), u"T150"_s);
    QCOMPARE(backward.mid(1), forward);
}

void TstTable::locates_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<LocateOption>("option");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact text") << u"BelegNr"_s << QVariant(u"B3"_s) << LocateOption::Exact << u"B3"_s;
    // An exact match respects case, so "b3" finds nothing.
    QTest::newRow("exact text minds case") << u"BelegNr"_s << QVariant(u"b3"_s) << LocateOption::Exact << QString();
    // A date is given in display form and matches B4, dated 2007-04-01.
    QTest::newRow("exact date") << u"Datum"_s << QVariant(u"01.04.2007"_s) << LocateOption::Exact << u"B4"_s;
    // The field name is matched regardless of case, and the value is an integer.
    QTest::newRow("exact integer") << u"nr"_s << QVariant(3) << LocateOption::Exact << u"B3"_s;
    // "BÜRO" matches both "Büromaterial" (B2) and "büro klammern" (B3), and the first of them in
    // index order wins.
    QTest::newRow("prefix ignores case, first in order")
        << u"Text"_s << QVariant(u"BÜRO"_s) << LocateOption::CaseInsensitivePrefix << u"B2"_s;
    QTest::newRow("longer prefix") << u"Text"_s << QVariant(u"büro K"_s) << LocateOption::CaseInsensitivePrefix << u"B3"_s;
    QTest::newRow("prefix is no exact match") << u"Text"_s << QVariant(u"büro"_s) << LocateOption::Exact << QString();
    // Several fields are separated by ';' and take a list of values in the same order.
    QTest::newRow("several fields") << u"Datum;BelegNr"_s << QVariant(QVariantList{u"02.03.2007"_s, u"B3"_s})
                                    << LocateOption::Exact << u"B3"_s;
    // B5 belongs to Beta, so it is outside Alpha's range and can't be found.
    QTest::newRow("other company's row is outside the range")
        << u"BelegNr"_s << QVariant(u"B5"_s) << LocateOption::Exact << QString();
}

void TstTable::locates()
{
    QFETCH(QString, fields);
    QFETCH(QVariant, value);
    QFETCH(LocateOption, option);
    QFETCH(QString, found);
    QCOMPARE(m_kasse->locate(fields, value, option), !found.isEmpty());
    // A miss leaves the cursor on B2, where open left it.
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), found.isEmpty() ? u"B2"_s : found);
}

void TstTable::locateFailureLeavesCursor()
{
    m_kasse->last();
    QVERIFY(!m_kasse->locate(u"BelegNr"_s, u"B9"_s));
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B4"_s);
    // A miss also keeps the eof flag that last set.
    QVERIFY(m_kasse->eof());
}

void TstTable::appendFillsMasterLink()
{
    int inserts = 0;
    m_kasse->beforeInsert = [&](Table &) { ++inserts; };
    // Both insert events run inside append. afterInsert can already write a field because the
    // state is Insert by then.
    m_kasse->afterInsert = [&](Table &t) {
        ++inserts;
        t.fieldByName(u"Minuskonto"_s).setAsBoolean(false);
    };
    // The master moves to Beta, ID 2, so append fills Firma_ID with 2.
    m_firma->last();
    m_kasse->append();
    QCOMPARE(inserts, 2);
    QCOMPARE(m_kasse->state(), CursorState::Insert);
    QCOMPARE(m_kasse->fieldByName(u"Firma_ID"_s).asInteger(), 2);
    m_kasse->fieldByName(u"Datum"_s).setAsString(u"01.01.2007"_s);
    m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"B6"_s);
    m_kasse->post();
    // The stored row gets Nr 6, one above the highest Nr 5, and its date 01.01.2007 puts it first
    // in Beta's range.
    QCOMPARE(m_kasse->fieldByName(u"Nr"_s).asInteger(), 6);
    QCOMPARE(m_kasse->position(), 0);
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), (QStringList{u"B6"_s, u"B5"_s}));
    QCOMPARE(stored(u"SELECT Firma_ID || '/' || Minuskonto FROM KASSE WHERE BelegNr = 'B6'"_s), u"2/0"_s);
}

void TstTable::detailFollowsMaster()
{
    m_firma->next();
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B5"_s);
    // A new master row matches no detail rows. cancel returns the master to Beta, and the detail
    // range is filled again.
    m_firma->append();
    QCOMPARE(m_kasse->recordCount(), 0);
    QVERIFY(m_kasse->bof() && m_kasse->eof());
    m_firma->cancel();
    QCOMPARE(m_kasse->recordCount(), 1);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B5"_s);
}

void TstTable::postAndCancelOutsideEditDoNothing()
{
    int events = 0;
    m_kasse->beforePost = [&](Table &) { ++events; };
    m_kasse->afterPost = [&](Table &) { ++events; };
    m_kasse->next();
    // Both calls do nothing in Browse: no events run and the cursor stays on B1.
    m_kasse->post();
    m_kasse->cancel();
    QCOMPARE(events, 0);
    QCOMPARE(m_kasse->state(), CursorState::Browse);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B1"_s);
}

void TstTable::movingPostsFirst_data()
{
    QTest::addColumn<QString>("move");
    for (const char *move : {"first", "last", "next", "prior", "moveTo", "locate", "refresh", "append"})
        QTest::newRow(move) << QString::fromLatin1(move);
}

void TstTable::movingPostsFirst()
{
    QFETCH(QString, move);
    const QHash<QString, std::function<void()>> moves{
        {u"first"_s, [&] { m_kasse->first(); }},
        {u"last"_s, [&] { m_kasse->last(); }},
        {u"next"_s, [&] { m_kasse->next(); }},
        {u"prior"_s, [&] { m_kasse->prior(); }},
        {u"moveTo"_s, [&] { m_kasse->moveTo(3); }},
        {u"locate"_s, [&] { m_kasse->locate(u"BelegNr"_s, u"B4"_s); }},
        {u"refresh"_s, [&] { m_kasse->refresh(); }},
        {u"append"_s, [&] { m_kasse->append(); }},
    };
    int posts = 0;
    m_kasse->afterPost = [&](Table &) { ++posts; };
    m_kasse->next();
    m_kasse->edit();
    m_kasse->fieldByName(u"Text"_s).setAsString(u"geändert"_s);
    // Every move, including refresh, locate and append, first posts the pending edit of B1,
    // exactly once.
    moves.value(move)();
    QCOMPARE(posts, 1);
    QCOMPARE(stored(u"SELECT Text FROM KASSE WHERE BelegNr = 'B1'"_s), u"geändert"_s);
}

void TstTable::editingEmptyTableInserts()
{
    Table texte(m_db.get());
    texte.setTableName(u"TEXTE"_s);
    texte.open();
    bool inserted = false;
    texte.afterInsert = [&](Table &) { inserted = true; };
    // With no row to edit, edit starts an insert and fires the insert events.
    texte.edit();
    QCOMPARE(texte.state(), CursorState::Insert);
    QVERIFY(inserted);
    texte.fieldByName(u"Text"_s).setAsString(u"Porto"_s);
    texte.post();
    QCOMPARE(texte.recordCount(), 1);
    QCOMPARE(stored(u"SELECT Text FROM TEXTE"_s), u"Porto"_s);
}

void TstTable::refusesFieldWriteWhileBrowsing()
{
    // Writing a field in Browse throws and leaves the value as it was read.
    QVERIFY_THROWS_EXCEPTION(EngineError, m_kasse->fieldByName(u"Text"_s).setAsString(u"x"_s));
    QCOMPARE(m_kasse->fieldByName(u"Text"_s).asString(), u"Büromaterial"_s);
}

void TstTable::deleteLandsOnNeighbour_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("landsOn");
    QTest::addColumn<QStringList>("left");
    // Positions index the range B2, B1, B3, B4. A delete lands on the following row, or on the
    // preceding row when the last row is deleted.
    QTest::newRow("first lands on the next") << 0 << u"B1"_s << QStringList{u"B1"_s, u"B3"_s, u"B4"_s};
    QTest::newRow("middle lands on the next") << 1 << u"B3"_s << QStringList{u"B2"_s, u"B3"_s, u"B4"_s};
    QTest::newRow("last lands on the previous") << 3 << u"B3"_s << QStringList{u"B2"_s, u"B1"_s, u"B3"_s};
}

void TstTable::deleteLandsOnNeighbour()
{
    QFETCH(int, position);
    QFETCH(QString, landsOn);
    QFETCH(QStringList, left);
    QString seenAfterDelete;
    // afterDelete runs with the cursor already on the row it landed on.
    m_kasse->afterDelete = [&](Table &t) { seenAfterDelete = t.fieldByName(u"BelegNr"_s).asString(); };
    m_kasse->moveTo(position);
    m_kasse->deleteRecord();
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), landsOn);
    QCOMPARE(seenAfterDelete, landsOn);
    QCOMPARE(m_kasse->recordCount(), 3);
    // The table loses one of its five rows, and Beta's B5 stays.
    QCOMPARE(stored(u"SELECT count(*) FROM KASSE"_s), u"4"_s);
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), left);
}

void TstTable::beforePostCancelStoresNothing_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("changed row") << false;
    QTest::newRow("new row") << true;
}

void TstTable::beforePostCancelStoresNothing()
{
    QFETCH(bool, inserting);
    bool afterPostRan = false;
    // cancel inside beforePost drops the store, yet afterPost still runs, as the assertion below
    // requires.
    m_kasse->beforePost = [](Table &t) { t.cancel(); };
    m_kasse->afterPost = [&](Table &) { afterPostRan = true; };
    if (inserting)
        m_kasse->append();
    else
        m_kasse->edit();
    m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"X"_s);
    m_kasse->post();
    QVERIFY(afterPostRan);
    QCOMPARE(m_kasse->state(), CursorState::Browse);
    QCOMPARE(stored(u"SELECT count(*) FROM KASSE WHERE BelegNr = 'X'"_s), u"0"_s);
    QCOMPARE(m_kasse->recordCount(), 4);
    // Both cases end on B2 with its stored number: the edit was dropped, or the appended row was
    // removed.
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B2"_s);
}

void TstTable::failingBeforePostKeepsEditing()
{
    m_kasse->beforePost = [](Table &) { throw ConversionError(u"Division durch Null"_s); };
    m_kasse->edit();
    m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"X"_s);
    // The exception from beforePost comes out of next, so the move doesn't happen. The cursor
    // stays in Edit with X, and the table keeps B2.
    QVERIFY_THROWS_EXCEPTION(ConversionError, m_kasse->next());
    QCOMPARE(m_kasse->state(), CursorState::Edit);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"X"_s);
    QCOMPARE(stored(u"SELECT BelegNr FROM KASSE WHERE Nr = 2"_s), u"B2"_s);
}

void TstTable::abortInBeforeDeleteKeepsRow()
{
    bool afterDeleteRan = false;
    // An Abort thrown in beforeDelete propagates, skips afterDelete and deletes nothing.
    m_kasse->beforeDelete = [](Table &) { throw Abort(); };
    m_kasse->afterDelete = [&](Table &) { afterDeleteRan = true; };
    QVERIFY_THROWS_EXCEPTION(Abort, m_kasse->deleteRecord());
    QVERIFY(!afterDeleteRan);
    QCOMPARE(m_kasse->recordCount(), 4);
    QCOMPARE(stored(u"SELECT count(*) FROM KASSE"_s), u"5"_s);
}

void TstTable::failingAfterEventTakesBackEverything_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("store of a new row") << false;
    QTest::newRow("delete") << true;
}

// What the after-event wrote goes with the store or delete, and a second cursor that read the
// rows inside the failed transaction reads them again at its next move.
void TstTable::failingAfterEventTakesBackEverything()
{
    QFETCH(bool, deleting);
    std::unique_ptr<Table> other = bookingCursor();
    const auto failAfterWriting = [&](Table &) {
        // Nr 5 is Beta's row, outside m_kasse's range, so this write shows only in the stored
        // texts.
        exec(u"UPDATE KASSE SET Text = 'geändert' WHERE Nr = 5"_s);
        other->refresh();
        throw EngineError(u"Platte voll"_s);
    };
    if (deleting) {
        m_kasse->afterDelete = failAfterWriting;
        QVERIFY_THROWS_EXCEPTION(EngineError, m_kasse->deleteRecord());
        QCOMPARE(m_kasse->state(), CursorState::Browse);
    } else {
        m_kasse->afterPost = failAfterWriting;
        m_kasse->append();
        m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"B9"_s);
        QVERIFY_THROWS_EXCEPTION(EngineError, m_kasse->post());
        // A failed post leaves the new row in Insert with its typed value; a failed delete leaves
        // the cursor in Browse.
        QCOMPARE(m_kasse->state(), CursorState::Insert);
        QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B9"_s);
    }
    // All five rows remain with their original texts, so the new row, the delete and the
    // after-event's UPDATE were all taken back.
    QCOMPARE(stored(u"SELECT count(*) || ' ' || group_concat(Text, '/') FROM KASSE"_s),
             u"5 Tageseinnahmen/Büromaterial/büro klammern/Porto/Porto"_s);
    other->first();
    QCOMPARE(walk(*other, u"BelegNr"_s), QStringList({u"B2"_s, u"B1"_s, u"B3"_s, u"B4"_s}));
}

void TstTable::failingBeforeInsertInsertsNothing()
{
    m_kasse->beforeInsert = [](Table &) { throw Abort(); };
    // append fails before the state changes, so the cursor is still in Browse on B2.
    QVERIFY_THROWS_EXCEPTION(Abort, m_kasse->append());
    QCOMPARE(m_kasse->state(), CursorState::Browse);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B2"_s);
}

void TstTable::postWritesOnlyChangedFields()
{
    std::unique_ptr<Table> other = bookingCursor();
    m_kasse->edit();
    m_kasse->fieldByName(u"Text"_s).setAsString(u"mein Text"_s);
    other->edit();
    other->fieldByName(u"BelegNr"_s).setAsString(u"B2a"_s);
    other->post();
    // m_kasse stores only Text, the field it changed, so other's B2a survives.
    m_kasse->post();
    QCOMPARE(stored(u"SELECT BelegNr || ' ' || Text FROM KASSE WHERE Nr = 2"_s), u"B2a mein Text"_s);

    other->edit();
    other->fieldByName(u"Text"_s).setAsString(u"anderer Text"_s);
    other->post();
    // edit shows the value that other stored after m_kasse's post, not the value m_kasse last
    // wrote.
    m_kasse->edit();
    QCOMPARE(m_kasse->fieldByName(u"Text"_s).asString(), u"anderer Text"_s);
}

void TstTable::postOfVanishedRowFails()
{
    std::unique_ptr<Table> other = bookingCursor();
    m_kasse->edit();
    m_kasse->fieldByName(u"Text"_s).setAsString(u"zu spät"_s);
    // other deletes B2, the row m_kasse is editing. The later post finds no row, throws, and
    // leaves m_kasse in Edit.
    other->deleteRecord();
    QVERIFY_THROWS_EXCEPTION(EngineError, m_kasse->post());
    QCOMPARE(m_kasse->state(), CursorState::Edit);
}

void TstTable::firstReadWhileEditingKeepsChanges()
{
    // A walk that reads few fields fetches only those for its rows; the rest comes when asked.
    for (m_kasse->first(); !m_kasse->eof(); m_kasse->next())
        m_kasse->fieldByName(u"Buchungsbetrag"_s).asMoney();
    // From eof on B4, prior moves to B3.
    m_kasse->prior();
    m_kasse->edit();
    m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"B3a"_s);
    // Reading a field that the walk never fetched must not overwrite the pending BelegNr.
    QCOMPARE(m_kasse->fieldByName(u"Text"_s).asString(), u"büro klammern"_s);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B3a"_s);
    m_kasse->post();
    QCOMPARE(stored(u"SELECT BelegNr || ' ' || Text FROM KASSE WHERE Nr = 3"_s), u"B3a büro klammern"_s);
}

void TstTable::refreshShowsRowsOfOtherCursor()
{
    std::unique_ptr<Table> other = bookingCursor();
    m_kasse->moveTo(2);
    other->append();
    other->fieldByName(u"Datum"_s).setAsString(u"01.02.2007"_s);
    other->fieldByName(u"BelegNr"_s).setAsString(u"B0"_s);
    other->post();
    other->locate(u"BelegNr"_s, u"B3"_s);
    other->edit();
    other->fieldByName(u"Text"_s).setAsString(u"neu"_s);
    other->post();

    // Until it refreshes, m_kasse still counts the range it read.
    QCOMPARE(m_kasse->recordCount(), 4);
    // refresh keeps the cursor on B3, which is now at position 3 because B0, dated 01.02.2007,
    // sorts before it.
    m_kasse->refresh();
    QCOMPARE(m_kasse->recordCount(), 5);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B3"_s);
    QCOMPARE(m_kasse->fieldByName(u"Text"_s).asString(), u"neu"_s);
    QCOMPARE(m_kasse->position(), 3);
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), (QStringList{u"B0"_s, u"B2"_s, u"B1"_s, u"B3"_s, u"B4"_s}));
}

void TstTable::followerTakesTheLeadersWrites_data()
{
    QTest::addColumn<QString>("belegNr");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("followerOn");
    QTest::addColumn<QStringList>("followerRows");

    // An empty receipt number appends a new booking dated value; an empty field deletes.
    QTest::newRow("new row before the current one") << QString() << u"Datum"_s << u"01.02.2007"_s << u"B3"_s
                                                    << QStringList{u"NEU"_s, u"B2"_s, u"B1"_s, u"B3"_s, u"B4"_s};
    // B2, redated to 05.04.2007, sorts after B4.
    QTest::newRow("row moved behind the current one") << u"B2"_s << u"Datum"_s << u"05.04.2007"_s << u"B3"_s
                                                      << QStringList{u"B1"_s, u"B3"_s, u"B4"_s, u"B2"_s};
    // Setting Firma_ID to 2 takes B1 out of Alpha's range.
    QTest::newRow("row moved to another company") << u"B1"_s << u"Firma_ID"_s << u"2"_s << u"B3"_s
                                                  << QStringList{u"B2"_s, u"B3"_s, u"B4"_s};
    QTest::newRow("text changed") << u"B1"_s << u"Text"_s << u"neu"_s << u"B3"_s
                                  << QStringList{u"B2"_s, u"B1"_s, u"B3"_s, u"B4"_s};
    QTest::newRow("row deleted before the current one") << u"B1"_s << QString() << QString() << u"B3"_s
                                                        << QStringList{u"B2"_s, u"B3"_s, u"B4"_s};
    // When the follower's own row is deleted, it moves on to the next row, B4.
    QTest::newRow("current row deleted") << u"B3"_s << QString() << QString() << u"B4"_s
                                         << QStringList{u"B2"_s, u"B1"_s, u"B4"_s};
}

// A follower shows its leader's stores and deletes in its own order without a refresh and stays
// on its row while rows before it come and go.
void TstTable::followerTakesTheLeadersWrites()
{
    QFETCH(QString, belegNr);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, followerOn);
    QFETCH(QStringList, followerRows);

    std::unique_ptr<Table> follower = bookingCursor();
    // Through addFollower, the follower takes m_kasse's stores and deletes, unlike the separate
    // cursor in refreshShowsRowsOfOtherCursor, which needs refresh.
    m_kasse->addFollower(follower.get());
    follower->moveTo(2);
    if (belegNr.isEmpty()) {
        m_kasse->append();
        m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"NEU"_s);
    } else {
        QVERIFY(m_kasse->locate(u"BelegNr"_s, belegNr));
        m_kasse->edit();
    }
    if (field.isEmpty()) {
        // With no field given, the located row is deleted while in Edit.
        m_kasse->deleteRecord();
    } else {
        m_kasse->fieldByName(field).setAsString(value);
        m_kasse->post();
    }

    QCOMPARE(follower->fieldByName(u"BelegNr"_s).asString(), followerOn);
    QCOMPARE(follower->recordCount(), int(followerRows.size()));
    QCOMPARE(walk(*follower, u"BelegNr"_s), followerRows);
    // Destroying the leader leaves the follower's rows as they were.
    m_kasse.reset();
    QCOMPARE(follower->recordCount(), int(followerRows.size()));
}

void TstTable::filterComparesDates()
{
    m_kasse->last();
    m_kasse->setFilter(u"Datum>='01.03.2007' and Datum<='31.03.2007'"_s);
    // setFilter alone changes nothing. setFiltered(true) applies the filter and moves the cursor
    // from the last row back to the start.
    QCOMPARE(m_kasse->recordCount(), 4);
    m_kasse->setFiltered(true);
    QVERIFY(m_kasse->bof());
    QCOMPARE(m_kasse->recordCount(), 3);
    // Dates in display form compare as dates, so B4, dated April, drops out.
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), (QStringList{u"B2"_s, u"B1"_s, u"B3"_s}));
    m_firma->next();
    // The filter stays in force when the master moves, and Beta's B5 is dated March.
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), QStringList{u"B5"_s});
    m_firma->first();
    m_kasse->setFiltered(false);
    QCOMPARE(m_kasse->recordCount(), 4);
}

void TstTable::unreadableFilterKeepsRows()
{
    m_kasse->setFiltered(true);
    // 31.02.2007 is not a date, so setFilter throws and keeps the empty filter and all rows, even
    // with filtering switched on.
    QVERIFY_THROWS_EXCEPTION(EngineError, m_kasse->setFilter(u"Datum>='31.02.2007'"_s));
    QCOMPARE(m_kasse->filter(), QString());
    QCOMPARE(m_kasse->recordCount(), 4);
}

void TstTable::storesTextCutToWidth()
{
    const QString name = QString(70, u'k');
    m_kasse->edit();
    m_kasse->fieldByName(u"Kontoname"_s).setAsString(name);
    m_kasse->post();
    // The 70 characters are cut to 60, KASSE's Kontoname width.
    QCOMPARE(stored(u"SELECT Kontoname FROM KASSE WHERE Nr = 2"_s), name.left(60));
}

void TstTable::postedRowTakesItsPlace()
{
    m_kasse->last();
    m_kasse->edit();
    m_kasse->fieldByName(u"Datum"_s).setAsString(u"01.01.2007"_s);
    m_kasse->post();
    // Redated to 01.01.2007, B4 moves to the start, and the cursor moves with it.
    QCOMPARE(m_kasse->position(), 0);
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B4"_s);
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), (QStringList{u"B4"_s, u"B2"_s, u"B1"_s, u"B3"_s}));
}

void TstTable::insertShowsAtCursor()
{
    m_kasse->last();
    m_kasse->insert();
    // insert shows the new row at the cursor's position but doesn't count it until it is posted.
    QCOMPARE(m_kasse->position(), 3);
    QCOMPARE(m_kasse->recordCount(), 4);
    m_kasse->fieldByName(u"Datum"_s).setAsString(u"02.03.2007"_s);
    m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"B6"_s);
    m_kasse->post();
    QCOMPARE(m_kasse->recordCount(), 5);
    // B6 is dated 02.03.2007 like B1 and B3 and gets Nr 6, above theirs, so it lands after B3 at
    // position 3.
    QCOMPARE(m_kasse->position(), 3);
    QCOMPARE(walk(*m_kasse, u"BelegNr"_s), (QStringList{u"B2"_s, u"B1"_s, u"B3"_s, u"B6"_s, u"B4"_s}));
}

void TstTable::valuesWrittenPastTheCursorShowAtTheNextRead_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("belegNr");
    QTest::newRow("row changed") << u"UPDATE KASSE SET BelegNr = 'X' WHERE Nr = 2"_s << u"X"_s;
    // SQLite empties a table at once without naming a row: the cache must go all the same.
    QTest::newRow("table emptied") << u"DELETE FROM KASSE"_s << QString();
    // A write to another table leaves the KASSE values unchanged.
    QTest::newRow("another table written") << u"UPDATE FIRMA SET Firma = 'Gamma' WHERE ID = 2"_s << u"B2"_s;
}

void TstTable::valuesWrittenPastTheCursorShowAtTheNextRead()
{
    QFETCH(QString, statement);
    QFETCH(QString, belegNr);
    const Field &field = m_kasse->fieldByName(u"BelegNr"_s);
    const int column = m_kasse->fieldIndex(u"BelegNr"_s);
    // valueAt reads the cursor's cached row 0, and withValue reads that value through the field's
    // type.
    QCOMPARE(field.withValue(m_kasse->valueAt(0, column)).asString(), u"B2"_s);
    exec(statement);
    // After DELETE the row is gone and reads as empty text.
    QCOMPARE(field.withValue(m_kasse->valueAt(0, column)).asString(), belegNr);
}

void TstTable::postJoinsOuterTransaction()
{
    {
        // Leaving this scope without commit rolls the transaction back.
        Transaction transaction(*m_db);
        m_kasse->edit();
        m_kasse->fieldByName(u"BelegNr"_s).setAsString(u"X"_s);
        m_kasse->post();
        // Inside the transaction, the post is already visible in the table.
        QCOMPARE(stored(u"SELECT BelegNr FROM KASSE WHERE Nr = 2"_s), u"X"_s);
    }
    QCOMPARE(stored(u"SELECT BelegNr FROM KASSE WHERE Nr = 2"_s), u"B2"_s);
    // The cursor must not keep showing the value the rollback took back.
    m_kasse->first();
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).asString(), u"B2"_s);
}

void TstTable::walkInTransactionWritesEveryRow()
{
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
         " INSERT INTO KASSE (Firma_ID, Datum, Buchungsbetrag, Minuskonto) SELECT 1, '2008-01-01', 1.25, i % 2 FROM n"_s);
    std::unique_ptr<Table> walker = bookingCursor();
    // Field references taken before the walk read and write the current row at every step.
    Field &lfdNr = walker->fieldByName(u"lfdNr"_s);
    Field &balance = walker->fieldByName(u"Zeilenbestand"_s);
    {
        Transaction transaction(*m_db);
        Money sum;
        qint64 k = 0;
        for (walker->first(); !walker->eof(); walker->next()) {
            // Each next posts the previous row's edit; the last row is posted by the next that
            // reaches eof.
            walker->edit();
            lfdNr.setAsInteger(++k);
            const Money amount = walker->fieldByName(u"Buchungsbetrag"_s).asMoney();
            // The four 2007 rows have no Minuskonto and count as positive, giving 30+100+20+5 =
            // 155. The 200 new rows at 1.25 alternate minus and plus and net to 0.
            sum += walker->fieldByName(u"Minuskonto"_s).asBoolean() ? -amount : amount;
            balance.setAsMoney(sum);
        }
        // The commit keeps all the posts made by the walk.
        transaction.commit();
    }
    // All 204 of Alpha's rows were numbered, including the last one, and the four 2007 rows
    // precede the 2008 ones.
    QCOMPARE(stored(u"SELECT count(*) FROM KASSE WHERE Firma_ID = 1 AND lfdNr IS NOT NULL"_s), u"204"_s);
    QCOMPARE(stored(u"SELECT group_concat(BelegNr) FROM (SELECT BelegNr FROM KASSE WHERE lfdNr <= 4 AND Firma_ID = 1 ORDER BY lfdNr)"_s),
             u"B2,B1,B3,B4"_s);
    // SQLite stores the sum as a real, which reads back as 155.0.
    QCOMPARE(stored(u"SELECT Zeilenbestand FROM KASSE WHERE lfdNr = 204"_s), u"155.0"_s);
    m_kasse->refresh();
    m_kasse->last();
    // m_kasse is not a follower, so it needs refresh to show the walker's writes; the Money field
    // reads 155.
    QCOMPARE(m_kasse->fieldByName(u"Zeilenbestand"_s).asString(), u"155"_s);
}

void TstTable::findsFieldsWithoutRegardToCase()
{
    // The lookup ignores case and returns the name as the table declares it.
    QCOMPARE(m_kasse->fieldByName(u"umstinprozent"_s).name(), u"UMSTinProzent"_s);
    try {
        m_kasse->fieldByName(u"Gibtsnicht"_s);
        QFAIL("no error for an unknown field");
    } catch (const EngineError &error) {
        // The error names the table and the name as it was asked for.
        QCOMPARE(error.text(), u"KASSE: Feld 'Gibtsnicht' nicht gefunden"_s);
    }
}

void TstTable::readsFieldListFromFile()
{
    // findField returns null for an unknown name instead of throwing.
    QVERIFY(!m_kasse->findField(u"Extra"_s));
    m_kasse->close();
    exec(u"ALTER TABLE \"KASSE\" ADD EXTRA INTEGER"_s);
    // The field list is read at open, so the column added while the cursor was closed appears with
    // its type.
    m_kasse->open();
    QCOMPARE(m_kasse->fieldByName(u"extra"_s).type(), FieldType::Integer);
    // BelegNr keeps its declared width of 20.
    QCOMPARE(m_kasse->fieldByName(u"BelegNr"_s).width(), 20);
}

QTEST_MAIN(TstTable)
#include "tst_table.moc"
