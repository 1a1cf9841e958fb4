#pragma once

#include "DataSource.h"
#include "DatevSettings.h"
#include "Table.h"

#include <QHash>
#include <QString>

#include <optional>

namespace kb {

class TDataForm;
struct TableDef;

// The two tables of our own beside the eight: DATEVFIRMA holds the DATEV settings of each
// company, DATEVKONTEN the tax key (BU-Schlüssel) of an account. A fresh Data/ has neither; the
// first store makes both, and until then they read as empty. Being part of the database file,
// they travel with every backup.
class DatevTables
{
public:
    explicit DatevTables(TDataForm &data);
    DatevTables(const DatevTables &) = delete;
    DatevTables &operator=(const DatevTables &) = delete;

    static const TableDef &companyTable();
    static const TableDef &accountTable();

    bool exist() const;
    // Makes whichever of the two is missing, in one transaction.
    void create();

    // Puts Settings on the current company's row, a new one with the defaults when it has none
    // yet (nothing is stored until the row is). Makes the tables first when they are missing.
    void openSettings();
    // A change of the chart of accounts takes the cash account along while it is the other
    // chart's default or empty, so that "SKR 04" never keeps the 1000 of SKR 03.
    void adoptChart(const QString &kontenrahmen);

    // The settings stored for the company; nullopt when there are none.
    std::optional<DatevSettings> settingsOf(qint64 company) const;

    // The tax key of every account that has one, by KontoNr.
    QHash<qint64, QString> taxKeys() const;
    QString taxKeyOf(qint64 kontoNr) const;
    // Stores the account the cursor edits (if it does) and its tax key together or not at all;
    // an empty key removes the account's key. A key that is no tax key throws Error first.
    void storeAccount(Table &accounts, const QString &taxKey);
    static void checkTaxKey(const QString &taxKey);

    // A detail of FirmaSource over DATEVFIRMA, for the settings dialog; open after openSettings.
    Table Settings;
    DataSource SettingsSource;

private:
    void SettingsAfterInsert(Table &table);
    void SettingsBeforePost(Table &table);
    // A cursor over one of the two tables, opened; the tables must exist.
    std::unique_ptr<Table> openTable(const TableDef &table) const;
    void writeTaxKey(qint64 kontoNr, const QString &taxKey);

    TDataForm &m_data;
};

} // namespace kb
