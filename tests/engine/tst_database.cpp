/*
 * Checks the Database wrapper: how it runs statements, how transactions behave and how engine
 * failures become EngineError with German texts. Before each test, init opens a fresh t.db in a
 * temporary directory and creates the one-column table t, whose size the rows() helper reads back.
 * The tests cover execute accepting exactly one statement per text, and a destroyed inner
 * Transaction spoiling the outer one. They also cover a Transaction destroyed without commit
 * rolling back, errors carrying the user text, the engine's message with the statement, and
 * DuplicateKeyError for unique violations. Further tests cover locked databases, cached statements
 * that are reset and follow schema changes, and files that cannot be opened.
 */
#include "Database.h"
#include "Errors.h"
#include "Statement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace Qt::StringLiterals;

class TstDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneStatementPerText_data();
    void oneStatementPerText();
    void innerRollbackUndoesTheOuterTransaction();
    void destroyedTransactionRollsBack();
    void failuresSpeakGerman_data();
    void failuresSpeakGerman();
    void lockedDatabaseSpeaksGerman();
    void cachedStatementLeavesNoReadOpen();
    void cachedStatementFollowsSchemaChanges();
    void fileThatCannotBeOpenedSpeaksGerman_data();
    void fileThatCannotBeOpenedSpeaksGerman();

private:
    qint64 rows() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

void TstDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Each test gets its own file, so nothing written by one test is seen by the next.
    m_db = std::make_unique<Database>(m_dir->filePath(QStringLiteral("t.db")), true);
    m_db->execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
}

void TstDatabase::cleanup()
{
    // Closes the database before its directory is removed.
    m_db.reset();
    m_dir.reset();
}

qint64 TstDatabase::rows() const
{
    // count(*) always yields exactly one row, so a single step reaches the value.
    Statement s = m_db->prepare(QStringLiteral("SELECT count(*) FROM t"));
    s.step();
    return s.integer(0);
}

void TstDatabase::oneStatementPerText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("rowsAfter");
    QTest::newRow("one statement") << QStringLiteral("INSERT INTO t VALUES (1)") << true << qint64(1);
    // A semicolon followed only by blanks and a comment still counts as one statement.
    QTest::newRow("trailing semicolon, blanks and comment")
        << QStringLiteral("INSERT INTO t VALUES (1);  -- note\n") << true << qint64(1);
    // The whole text is refused before anything runs, so the INSERT leaves t empty.
    QTest::newRow("a second statement is refused, the first does not run")
        << QStringLiteral("INSERT INTO t VALUES (1); DELETE FROM t") << false << qint64(0);
    QTest::newRow("trailing garbage is refused")
        << QStringLiteral("INSERT INTO t VALUES (1); xyz") << false << qint64(0);
    // An empty text and a text holding only a comment are refused as well.
    QTest::newRow("an empty text is refused") << QString() << false << qint64(0);
    QTest::newRow("a text of blanks and a comment is refused") << QStringLiteral("  -- nichts\n") << false << qint64(0);
}

void TstDatabase::oneStatementPerText()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QFETCH(qint64, rowsAfter);
    // Starts as true; only a thrown EngineError marks the text as refused.
    bool ran = true;
    try {
        m_db->execute(sql);
    } catch (const EngineError &e) {
        ran = false;
        // The error carries the exact text that was passed, even when it was refused before
        // running.
        QCOMPARE(e.statement(), sql);
    }
    QCOMPARE(ran, accepted);
    // Counting afterwards shows that a refused text changed nothing.
    QCOMPARE(rows(), rowsAfter);
}

void TstDatabase::innerRollbackUndoesTheOuterTransaction()
{
    Transaction outer(*m_db);
    m_db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    {
        // The inner Transaction is destroyed without commit, which rolls back the whole open
        // transaction.
        Transaction inner(*m_db);
        m_db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
    }
    // Committing the outer transaction then throws and leaves no transaction open, and both
    // inserts are gone.
    QVERIFY_THROWS_EXCEPTION(EngineError, outer.commit());
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(rows(), 0);
}

void TstDatabase::destroyedTransactionRollsBack()
{
    {
        Transaction transaction(*m_db);
        m_db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    // Leaving the scope without commit undid the insert; the second half shows that a commit keeps
    // it.
    QCOMPARE(rows(), 0);
    Transaction transaction(*m_db);
    m_db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    transaction.commit();
    QCOMPARE(rows(), 1);
}

void TstDatabase::failuresSpeakGerman_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("original");
    // True only where the error must be the DuplicateKeyError subclass.
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("unique index of one column")
        << QStringList{u"CREATE UNIQUE INDEX tv ON t (v)"_s, u"INSERT INTO t VALUES (1)"_s} << u"INSERT INTO t VALUES (1)"_s
        << u"In der Tabelle t gibt es schon einen Datensatz mit denselben Werten in v."_s
        << u"UNIQUE constraint failed: t.v"_s << true;
    QTest::newRow("unique index of two columns")
        << QStringList{u"CREATE TABLE u (a, b)"_s, u"CREATE UNIQUE INDEX uab ON u (a, b)"_s, u"INSERT INTO u VALUES (1, 2)"_s}
        << u"INSERT INTO u VALUES (1, 2)"_s
        << u"In der Tabelle u gibt es schon einen Datensatz mit denselben Werten in a und b."_s
        << u"UNIQUE constraint failed: u.a, u.b"_s << true;
    QTest::newRow("empty required field") << QStringList{u"CREATE TABLE n (v INTEGER NOT NULL)"_s}
                                          << u"INSERT INTO n VALUES (NULL)"_s
                                          << u"Das Feld v der Tabelle n darf nicht leer sein."_s
                                          << u"NOT NULL constraint failed: n.v"_s << false;
    // max_page_count=2 caps the file at two pages, so a 100000-byte blob cannot be stored and the
    // engine reports a full disk.
    QTest::newRow("full disk") << QStringList{u"PRAGMA max_page_count=2"_s} << u"INSERT INTO t VALUES (zeroblob(100000))"_s
                               << u"Der Datenträger ist voll; die Änderung wurde nicht gespeichert. Bitte schaffen Sie "
                                  "Platz und versuchen Sie es noch einmal."_s
                               << u"database or disk is full"_s << false;
    // query_only makes any write fail as if the file were read-only; the %1 in the text stands for
    // the database path.
    QTest::newRow("read-only database") << QStringList{u"PRAGMA query_only=1"_s} << u"INSERT INTO t VALUES (1)"_s
                                        << u"Die Datenbank %1 ist schreibgeschützt; die Änderung wurde nicht gespeichert. "
                                           "Bitte prüfen Sie, ob Sie die Datei und das Verzeichnis Data schreiben dürfen."_s
                                        << u"attempt to write a readonly database"_s << false;
    QTest::newRow("unknown table") << QStringList() << u"SELECT * FROM KASSE"_s
                                   << u"Die Tabelle KASSE gibt es in der Datenbank nicht."_s << u"no such table: KASSE"_s
                                   << false;
    QTest::newRow("unknown column") << QStringList() << u"SELECT Betrag FROM t"_s << u"Das Feld Betrag gibt es nicht."_s
                                    << u"no such column: Betrag"_s << false;
    QTest::newRow("syntax error") << QStringList() << u"SELEKT 1"_s
                                  << u"Die SQL-Anweisung ist fehlerhaft (bei „SELEKT“)."_s
                                  << u"near \"SELEKT\": syntax error"_s << false;
}

// The German message for the user, the engine's own text and the statement behind it.
void TstDatabase::failuresSpeakGerman()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, statement);
    QFETCH(QString, text);
    QFETCH(QString, original);
    QFETCH(bool, duplicate);
    // Setup statements must succeed; if one throws, the test fails there.
    for (const QString &step : setup)
        m_db->execute(step);
    try {
        m_db->execute(statement);
        // Reached only if the statement ran without throwing.
        QFAIL("the statement did not fail");
    } catch (const EngineError &error) {
        // Replaces %1 with the database path; texts without %1 are unchanged.
        QCOMPARE(error.text(), QString(text).replace(u"%1"_s, m_db->path()));
        // Details are the engine's message, a blank line, then the statement.
        QCOMPARE(error.details(), original + u"\n\n"_s + statement);
        QCOMPARE(error.statement(), statement);
        // Only the unique rows expect the DuplicateKeyError subclass.
        QCOMPARE(dynamic_cast<const DuplicateKeyError *>(&error) != nullptr, duplicate);
    }
}

void TstDatabase::lockedDatabaseSpeaksGerman()
{
    // A second connection to the same file; BEGIN EXCLUSIVE holds the lock for as long as other
    // lives.
    Database other(m_db->path());
    other.execute(u"BEGIN EXCLUSIVE"_s);
    // Without waiting for the other connection.
    m_db->execute(u"PRAGMA busy_timeout=0"_s);
    try {
        m_db->execute(u"SELECT v FROM t"_s);
        QFAIL("read a locked database");
    } catch (const EngineError &error) {
        QCOMPARE(error.text(), u"Die Datenbank %1 ist gesperrt, weil ein anderes Programm sie gerade benutzt. Bitte "
                               "schließen Sie es und versuchen Sie es noch einmal."_s.arg(m_db->path()));
        // startsWith, since the details also carry the statement after the engine's message.
        QVERIFY2(error.details().startsWith(u"database is locked"_s), qPrintable(error.details()));
    }
}

void TstDatabase::cachedStatementLeavesNoReadOpen()
{
    m_db->execute(u"INSERT INTO t VALUES (1), (2)"_s);
    {
        // The cached statement is stepped to its first row only and then goes out of scope.
        const CachedStatement first = m_db->cached(u"SELECT v FROM t ORDER BY v"_s);
        QVERIFY(first->step());
        QCOMPARE(first->integer(0), 1);
    }
    // Left on its first row, the statement would keep a read open that blocks every writer.
    Database other(m_db->path());
    // With no busy timeout the insert would fail at once if a read were still open, instead of
    // waiting.
    other.execute(u"PRAGMA busy_timeout=0"_s);
    other.execute(u"INSERT INTO t VALUES (3)"_s);
    // Asking again for the same text starts from the first row, so the value is 1 again.
    const CachedStatement again = m_db->cached(u"SELECT v FROM t ORDER BY v"_s);
    QVERIFY(again->step());
    QCOMPARE(again->integer(0), 1);
}

void TstDatabase::cachedStatementFollowsSchemaChanges()
{
    // IF NOT EXISTS lets the same text run whether or not the table is there.
    const QString create = u"CREATE TABLE IF NOT EXISTS log (v INTEGER)"_s;
    m_db->cached(create)->run();
    m_db->execute(u"DROP TABLE log"_s);
    // Prepared while the table existed, the statement must still make it again.
    m_db->cached(create)->run();
    QVERIFY(m_db->hasTable(u"log"_s));
    {
        // This transaction is never committed, so destroying it rolls back both the drop and the
        // new create; the block checks that the cached statement runs after a drop inside an open
        // transaction, and the table from before remains.
        Transaction transaction(*m_db);
        m_db->execute(u"DROP TABLE log"_s);
        m_db->cached(create)->run();
    }
    QVERIFY(m_db->hasTable(u"log"_s));
}

void TstDatabase::fileThatCannotBeOpenedSpeaksGerman_data()
{
    // Appended to both messages, so either failure tells the user how to restore a backup.
    const QString restore = u"Eine Datensicherung (daten.zlb) kann mit „kassenbuch-archive extract“ in das Verzeichnis "
                            "Data zurückgeholt werden."_s;
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("original");
    // With no Data directory the file cannot be created, and the engine reports that it cannot
    // open it.
    QTest::newRow("missing Data directory")
        << QByteArray() << u"Die Datenbank %1 kann nicht geöffnet werden: Die Datei fehlt. Ist das Verzeichnis Data vorhanden? "_s + restore
        << u"unable to open database file"_s;
    // 4096 bytes of 'x' do not form a database header.
    QTest::newRow("a file that is no database")
        << QByteArray(4096, 'x') << u"Die Datei %1 ist keine Datenbank dieses Programms oder sie ist beschädigt. "_s + restore
        << u"file is not a database"_s;
}

void TstDatabase::fileThatCannotBeOpenedSpeaksGerman()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(QString, original);
    const QString path = m_dir->filePath(u"Data/kassenbuch.db"_s);
    // Empty content writes nothing, not even the Data directory.
    if (!content.isEmpty()) {
        QVERIFY(QDir(m_dir->path()).mkpath(u"Data"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        // Opening is expected to throw in the constructor.
        Database db(path);
        QFAIL("opened what is no database");
    } catch (const EngineError &error) {
        // Both texts hold %1 for the file's path.
        QCOMPARE(error.text(), text.arg(path));
        QVERIFY2(error.details().startsWith(original), qPrintable(error.details()));
    }
}

QTEST_MAIN(TstDatabase)
#include "tst_database.moc"
