/*
 * Builds and keeps the program's Data/ directory. create assembles a database file with the
 * schema, the sample rows and the report templates in a staging directory named Data.neu beside
 * the target, then renames it to Data. prepare makes the program directory and either calls create
 * or, when Data/ already exists, only adds the templates it lacks. The schema must exist before
 * insertSampleRows runs, and the sample rows are committed in one transaction.
 */
#include "DataDirectorySetup.h"

#include "Database.h"
#include "Errors.h"
#include "SchemaCatalogue.h"
#include "StandardTemplates.h"
#include "Statement.h"

#include <QDir>
#include <QFileInfo>

namespace kb {

namespace {

// One row of KONTEN: number and name stored as text, percent as KontoProzentSatz, and minus stored
// in Minuskonto as 1 or 0.
struct StandardAccount
{
    const char *number;
    const char *name;
    double percent;
    bool minus;
};

// Accounts a German shop books through its till, with their SKR03 numbers.
constexpr StandardAccount StandardAccounts[] = {
    {"9000", "Anfangsbestand", 0.0, false},
    {"8400", "Erlöse 19 % USt", 19.0, false},
    {"8300", "Erlöse 7 % USt", 7.0, false},
    {"4930", "Bürobedarf", 19.0, true},
    {"4910", "Porto", 0.0, true},
    {"4650", "Bewirtungskosten", 19.0, true},
    {"1800", "Privatentnahme", 0.0, true},
    {"1890", "Privateinlage", 0.0, false},
    {"1360", "Geldtransit an Bank", 0.0, true},
    {"2150", "Kassendifferenz", 0.0, true},
};

// Each entry becomes one row of TEXTE, in this order.
constexpr const char *StandardTexts[] = {
    "Tageseinnahmen",
    "Büromaterial",
    "Briefmarken",
    "Bewirtung von Geschäftsfreunden",
    "Privatentnahme",
    "Bareinzahlung auf das Bankkonto",
};

// Needs the tables made by SchemaCatalogue::createAll and runs inside the caller's transaction.
// Each table gets one prepared statement that is reset and rebound per row, so the ten accounts
// and six texts cost three prepares.
void insertSampleRows(Database &db)
{
    Statement company = db.prepare(QStringLiteral("INSERT INTO \"FIRMA\" (\"Firma\") VALUES (?1)"));
    company.bindText(1, QStringLiteral("Beispielfirma"));
    company.run();

    Statement account = db.prepare(QStringLiteral(
        "INSERT INTO \"KONTEN\" (\"Konto\", \"Kontoname\", \"KontoProzentSatz\", \"Minuskonto\") VALUES (?1, ?2, ?3, ?4)"));
    for (const StandardAccount &a : StandardAccounts) {
        // The reset lets the statement run again after the previous row's step; without it the
        // rebinding would apply to a finished statement.
        account.reset();
        account.bindText(1, QString::fromUtf8(a.number));
        account.bindText(2, QString::fromUtf8(a.name));
        account.bindDouble(3, a.percent);
        account.bindInteger(4, a.minus ? 1 : 0);
        account.run();
    }

    Statement text = db.prepare(QStringLiteral("INSERT INTO \"TEXTE\" (\"Text\") VALUES (?1)"));
    for (const char *t : StandardTexts) {
        text.reset();
        text.bindText(1, QString::fromUtf8(t));
        text.run();
    }
}

} // namespace

// For example, "C:/Kasse" gives "C:/Kasse/Data".
QString DataDirectorySetup::dataDirectory(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(QStringLiteral("Data"));
}

QString DataDirectorySetup::databasePath(const QString &programDirectory)
{
    return QDir(dataDirectory(programDirectory)).filePath(Database::fileName());
}

void DataDirectorySetup::create(const QString &programDirectory)
{
    const QString data = dataDirectory(programDirectory);
    if (QFileInfo::exists(data))
        throw Error(QStringLiteral("Das Datenverzeichnis %1 besteht bereits und wird nicht verändert").arg(data));
    // Built beside the target and renamed at the end, so a failure never leaves a half-made Data/.
    const QString staging = data + QStringLiteral(".neu");
    // Clears a staging directory left behind by an earlier failed run, so mkpath starts from
    // nothing.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        throw FileError::cannotCreate(staging);
    try {
        // Uses the same file name as databasePath, so after the rename databasePath points at this
        // file.
        Database db(QDir(staging).filePath(Database::fileName()), true);
        SchemaCatalogue::createAll(db);
        Transaction transaction(db);
        insertSampleRows(db);
        transaction.commit();
        // The templates are written after the commit; a failure here still removes the whole
        // staging directory.
        StandardTemplates::writeMissing(staging);
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    // The rename fails, for example, if a Data/ has appeared in the meantime; the staging copy is
    // then dropped rather than merged.
    if (!QDir().rename(staging, data)) {
        QDir(staging).removeRecursively();
        throw FileError::cannotCreate(data);
    }
}

void DataDirectorySetup::prepare(const QString &programDirectory)
{
    if (!QDir().mkpath(programDirectory))
        throw FileError::cannotCreate(programDirectory);
    // An existing Data/ never reaches create, which would throw for it.
    if (QFileInfo::exists(dataDirectory(programDirectory)))
        StandardTemplates::writeMissing(dataDirectory(programDirectory));
    else
        create(programDirectory);
}

} // namespace kb
