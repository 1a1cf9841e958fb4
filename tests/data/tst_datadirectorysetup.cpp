/*
 * Checks how the data directory is set up. create builds the database under a given root with
 * every catalogue table and the sample rows, and it refuses a root whose data directory already
 * exists. prepare makes the directory on a program's first start. On later starts it keeps the
 * data while putting back a missing file. A local helper counts a table's rows with a prepared
 * statement.
 */
#include "DataDirectorySetup.h"
#include "Database.h"
#include "Errors.h"
#include "SchemaCatalogue.h"
#include "Statement.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;

class TstDataDirectorySetup : public QObject
{
    Q_OBJECT

private slots:
    void createsEveryTableWithTheSampleRows();
    void refusesAnExistingDataDirectory();
    void firstStartOfAnInstalledProgramMakesItsDirectoryAndLaterStartsKeepTheData();
};

namespace {

qint64 count(const Database &db, const QString &table)
{
    // The table name is quoted, so catalogue names are used exactly as written.
    Statement s = db.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    // A count query yields one row, so the result of step is not checked.
    s.step();
    return s.integer(0);
}

} // namespace

void TstDataDirectorySetup::createsEveryTableWithTheSampleRows()
{
    QTemporaryDir dir;
    DataDirectorySetup::create(dir.path());

    Database db(DataDirectorySetup::databasePath(dir.path()));
    for (const TableDef &table : SchemaCatalogue::tables()) {
        QVERIFY2(db.hasTable(table.name), qPrintable(table.name));
        // Each table's column count must match its catalogue field list.
        QCOMPARE(db.columns(table.name).size(), table.fields.size());
    }
    Statement company = db.prepare(QStringLiteral("SELECT \"Firma\" FROM \"FIRMA\""));
    QVERIFY(company.step());
    QCOMPARE(company.text(0), QStringLiteral("Beispielfirma"));
    // There is exactly one company row.
    QVERIFY(!company.step());
    QVERIFY(count(db, QStringLiteral("KONTEN")) >= 8);
    QVERIFY(count(db, QStringLiteral("TEXTE")) >= 3);
    QCOMPARE(count(db, QStringLiteral("KASSE")), 0);

    // Sample account 4930 has Minuskonto 1 and a rate of 19.0.
    Statement minus = db.prepare(QStringLiteral("SELECT \"Minuskonto\", \"KontoProzentSatz\" FROM \"KONTEN\" WHERE \"Konto\"='4930'"));
    QVERIFY(minus.step());
    QCOMPARE(minus.integer(0), 1);
    QCOMPARE(minus.real(1), 19.0);
    // create leaves no directory with the suffix .neu behind.
    QVERIFY(!QFileInfo::exists(DataDirectorySetup::dataDirectory(dir.path()) + QStringLiteral(".neu")));
}

void TstDataDirectorySetup::refusesAnExistingDataDirectory()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Data")));
    QFile marker(dir.filePath(QStringLiteral("Data/mine.txt")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    // create throws, and the existing file stays the only file.
    QVERIFY_THROWS_EXCEPTION(Error, DataDirectorySetup::create(dir.path()));
    QCOMPARE(QDir(DataDirectorySetup::dataDirectory(dir.path())).entryList(QDir::Files),
             QStringList{QStringLiteral("mine.txt")});
}

void TstDataDirectorySetup::firstStartOfAnInstalledProgramMakesItsDirectoryAndLaterStartsKeepTheData()
{
    QTemporaryDir home;
    // The directory does not exist yet and sits two levels below home.
    const QString programDirectory = home.filePath(QStringLiteral(".local/share/vuno-kassenbuch"));
    DataDirectorySetup::prepare(programDirectory);
    {
        Database db(DataDirectorySetup::databasePath(programDirectory));
        QCOMPARE(count(db, QStringLiteral("FIRMA")), 1);
        db.execute(QStringLiteral("INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Meine Firma')"));
    }
    QDir data(DataDirectorySetup::dataDirectory(programDirectory));
    // With Konten.frf gone, the second prepare puts the file back but keeps the added company,
    // which makes 2 rows.
    QVERIFY(data.remove(QStringLiteral("Konten.frf")));

    DataDirectorySetup::prepare(programDirectory);

    Database db(DataDirectorySetup::databasePath(programDirectory));
    QCOMPARE(count(db, QStringLiteral("FIRMA")), 2);
    QVERIFY(data.exists(QStringLiteral("Konten.frf")));
}

QTEST_MAIN(TstDataDirectorySetup)
#include "tst_datadirectorysetup.moc"
