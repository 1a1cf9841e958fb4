#pragma once

#include "DatevSettings.h"
#include "DatevTables.h"
#include "TDataForm.h"
#include "Table.h"

#include <QStringList>

namespace kb::test {

// The settings of the example company of these tests: the numbers of the format's own example.
inline DatevSettings exampleSettings()
{
    DatevSettings settings;
    settings.beraternummer = 29098;
    settings.mandantennummer = 55003;
    settings.diktatkuerzel = QStringLiteral("WD");
    settings.bezeichnung = QStringLiteral("Kasse März 2007");
    return settings;
}

// Stores the settings of the current company through the settings cursor, as the dialog does.
inline void storeSettings(TDataForm &data, const DatevSettings &settings)
{
    DatevTables tables(data);
    tables.openSettings();
    Table &row = tables.Settings;
    row.edit();
    const auto set = [&row](const char *field, const QVariant &value) {
        row.fieldByName(QString::fromLatin1(field)).setAsVariant(value);
    };
    set("Beraternummer", settings.beraternummer);
    set("Mandantennummer", settings.mandantennummer);
    set("WJTag", settings.wjTag);
    set("WJMonat", settings.wjMonat);
    set("Sachkontenlaenge", settings.sachkontenlaenge);
    set("Kontenrahmen", settings.kontenrahmen);
    set("Kassenkonto", settings.kassenkonto);
    set("Diktatkuerzel", settings.diktatkuerzel);
    set("Bezeichnung", settings.bezeichnung);
    row.post();
}

// Gives the account its tax key as the account dialog does.
inline void setTaxKey(TDataForm &data, qint64 kontoNr, const QString &key)
{
    data.KontenTable.locate(QStringLiteral("KontoNr"), kontoNr);
    DatevTables(data).storeAccount(data.KontenTable, key);
}

// The fields of a line of a batch as the format reads them: ";" between fields, a text in double
// quotes with inner double quotes doubled. Quotes are kept, so "" and an empty field differ.
inline QStringList fieldsOf(const QString &line)
{
    QStringList fields{QString()};
    bool inText = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            inText = !inText;
        if (c == QLatin1Char(';') && !inText)
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

} // namespace kb::test
