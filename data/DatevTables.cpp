/*
 * Manages the two DATEV tables in the database. create makes whichever one is missing, with its
 * indexes, and every reader tests exist first, so a database without them reads as empty. Settings
 * is a detail cursor over DATEVFIRMA tied to the form's company source: its insert hook fills in
 * defaults, and its post hook upper-cases the initials and runs DatevSettings::validate, so an
 * invalid row is never posted. storeAccount posts the account cursor and its tax key in one
 * transaction.
 */
#include "DatevTables.h"

#include "Database.h"
#include "Errors.h"
#include "SchemaCatalogue.h"
#include "TDataForm.h"

namespace kb {

namespace {

// Function-local statics, so the table definition and the field lookups share one name.
const QString &taxKeyField()
{
    static const QString name = QStringLiteral("BUSchluessel");
    return name;
}

const QString &accountField()
{
    static const QString name = QStringLiteral("KontoID");
    return name;
}

} // namespace

// The hooks capture this, which is why copying is deleted: a copy's hooks would still call the
// original.
DatevTables::DatevTables(TDataForm &data) : SettingsSource(&Settings), m_data(data)
{
    Settings.setTableName(companyTable().name);
    Settings.afterInsert = [this](Table &t) { SettingsAfterInsert(t); };
    Settings.beforePost = [this](Table &t) { SettingsBeforePost(t); };
}

const TableDef &DatevTables::companyTable()
{
    using T = FieldType;
    // One row per company, found through the index on Firma_ID. Kontenrahmen's six characters fit
    // "SKR 03".
    static const TableDef table{QStringLiteral("DATEVFIRMA"),
                                {{QStringLiteral("Firma_ID"), T::Integer},
                                 {QStringLiteral("Beraternummer"), T::Integer},
                                 {QStringLiteral("Mandantennummer"), T::Integer},
                                 {QStringLiteral("WJTag"), T::ShortInteger},
                                 {QStringLiteral("WJMonat"), T::ShortInteger},
                                 {QStringLiteral("Sachkontenlaenge"), T::ShortInteger},
                                 {QStringLiteral("Kontenrahmen"), T::Text, 6},
                                 {QStringLiteral("Kassenkonto"), T::Text, 8},
                                 {QStringLiteral("Diktatkuerzel"), T::Text, 2},
                                 {QStringLiteral("Bezeichnung"), T::Text, 30}},
                                {{QStringLiteral("FIRMA_ID"), {QStringLiteral("Firma_ID")}, true}}};
    return table;
}

const TableDef &DatevTables::accountTable()
{
    // A key of at most four characters, matching what checkTaxKey allows.
    static const TableDef table{QStringLiteral("DATEVKONTEN"),
                                {{accountField(), FieldType::Integer}, {taxKeyField(), FieldType::Text, 4}},
                                {{QStringLiteral("KONTOID"), {accountField()}, true}}};
    return table;
}

bool DatevTables::exist() const
{
    return m_data.database()->hasTable(companyTable().name) && m_data.database()->hasTable(accountTable().name);
}

void DatevTables::create()
{
    Database &db = *m_data.database();
    // Both tables and their indexes are committed together; a table that already exists is
    // skipped, so repeated calls are harmless.
    Transaction transaction(db);
    for (const TableDef *table : {&companyTable(), &accountTable()}) {
        if (db.hasTable(table->name))
            continue;
        db.execute(SchemaCatalogue::createTableStatement(*table));
        for (const QString &statement : SchemaCatalogue::createIndexStatements(*table))
            db.execute(statement);
    }
    transaction.commit();
}

void DatevTables::openSettings()
{
    if (!exist())
        create();
    // The master link is set before open, so the cursor shows only the current company's row.
    Settings.setMasterSource(&m_data.FirmaSource, {QStringLiteral("ID")}, {QStringLiteral("Firma_ID")});
    Settings.setDatabase(m_data.database());
    Settings.open();
    // The new row gets its defaults from SettingsAfterInsert and is stored only if it is posted.
    if (Settings.recordCount() == 0)
        Settings.append();
}

void DatevTables::adoptChart(const QString &kontenrahmen)
{
    Field &cashAccount = Settings.fieldByName(QStringLiteral("Kassenkonto"));
    const QString current = cashAccount.asString();
    const QString own = DatevSettings::defaultCashAccount(kontenrahmen);
    // For example, switching to "SKR 04" while the cash account is "1000" replaces it with "1600",
    // while a custom "1234" is kept. An unknown chart gives an empty default and changes nothing.
    if (own.isEmpty() || current == own)
        return;
    const bool otherDefault = current == DatevSettings::defaultCashAccount(DatevSettings::skr03())
                              || current == DatevSettings::defaultCashAccount(DatevSettings::skr04());
    if (!current.isEmpty() && !otherDefault)
        return;
    Settings.edit();
    cashAccount.setAsString(own);
}

std::optional<DatevSettings> DatevTables::settingsOf(qint64 company) const
{
    if (!exist())
        return std::nullopt;
    const std::unique_ptr<Table> settings = openTable(companyTable());
    if (!settings->locate(QStringLiteral("Firma_ID"), company))
        return std::nullopt;
    return DatevSettings::fromRow(*settings);
}

QHash<qint64, QString> DatevTables::taxKeys() const
{
    QHash<qint64, QString> keys;
    if (!exist())
        return keys;
    const std::unique_ptr<Table> accounts = openTable(accountTable());
    // Reads every row of DATEVKONTEN.
    for (accounts->first(); !accounts->eof(); accounts->next())
        keys.insert(accounts->fieldByName(accountField()).asInteger(), accounts->fieldByName(taxKeyField()).asString());
    return keys;
}

QString DatevTables::taxKeyOf(qint64 kontoNr) const
{
    // Builds the whole hash on each call; an account without a key gives an empty string.
    return taxKeys().value(kontoNr);
}

void DatevTables::storeAccount(Table &accounts, const QString &taxKey)
{
    // Checked before the transaction begins, so a bad key changes nothing.
    checkTaxKey(taxKey);
    Transaction transaction(*m_data.database());
    // The account is posted first, so the KontoNr read below is set even for a new account.
    if (accounts.isEditing())
        accounts.post();
    const Field &kontoNr = accounts.fieldByName(QStringLiteral("KontoNr"));
    // An empty key with no tables needs no write; skipping it avoids creating tables only to
    // delete nothing. The commit is reached only when both the post and the key write succeed.
    if (!kontoNr.isNull() && (!taxKey.isEmpty() || exist()))
        writeTaxKey(kontoNr.asInteger(), taxKey);
    transaction.commit();
}

void DatevTables::checkTaxKey(const QString &taxKey)
{
    // Empty text passes and means no key. "9" passes, while "12345" and "1a" fail.
    bool digits = taxKey.size() <= 4;
    for (const QChar c : taxKey)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        throw Error(QStringLiteral("Der BU-Schlüssel besteht aus höchstens vier Ziffern"));
}

void DatevTables::SettingsAfterInsert(Table &table)
{
    // The defaults come from DatevSettings's member initializers: 01.01., length 4, SKR 03 and
    // cash account 1000. The two numbers are left unset.
    const DatevSettings defaults;
    table.fieldByName(QStringLiteral("WJTag")).setAsInteger(defaults.wjTag);
    table.fieldByName(QStringLiteral("WJMonat")).setAsInteger(defaults.wjMonat);
    table.fieldByName(QStringLiteral("Sachkontenlaenge")).setAsInteger(defaults.sachkontenlaenge);
    table.fieldByName(QStringLiteral("Kontenrahmen")).setAsString(defaults.kontenrahmen);
    table.fieldByName(QStringLiteral("Kassenkonto")).setAsString(defaults.kassenkonto);
}

void DatevTables::SettingsBeforePost(Table &table)
{
    Field &initials = table.fieldByName(QStringLiteral("Diktatkuerzel"));
    // Upper-cased before validate, so "ab" is stored as "AB" instead of being refused.
    initials.setAsString(initials.asString().toUpper());
    DatevSettings::fromRow(table).validate();
}

std::unique_ptr<Table> DatevTables::openTable(const TableDef &table) const
{
    // The caller owns the cursor. The table must already exist, because open runs at once.
    auto cursor = std::make_unique<Table>(m_data.database());
    cursor->setTableName(table.name);
    cursor->open();
    return cursor;
}

void DatevTables::writeTaxKey(qint64 kontoNr, const QString &taxKey)
{
    // The tables are made on the first write, matching the claim that they read as empty until
    // then.
    if (!exist())
        create();
    const std::unique_ptr<Table> keys = openTable(accountTable());
    // Four cases: a found row with an empty key is deleted; a found row with a key is edited; no
    // row and an empty key does nothing; no row and a key appends a row with the KontoID.
    if (keys->locate(accountField(), kontoNr)) {
        if (taxKey.isEmpty()) {
            keys->deleteRecord();
            return;
        }
        keys->edit();
    } else {
        if (taxKey.isEmpty())
            return;
        keys->append();
        keys->fieldByName(accountField()).setAsInteger(kontoNr);
    }
    keys->fieldByName(taxKeyField()).setAsString(taxKey);
    keys->post();
}

} // namespace kb
