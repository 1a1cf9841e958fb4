/*
 * Exports a company's cash book for a tax audit: one CSV file per table and an XML index that
 * describes them. A single list of table descriptions (file, SELECT, typed columns, flags) drives
 * both the CSV writer and the index writer, so the two agree column for column. write renders
 * every CSV and the index to bytes in memory first, then writes each file through QSaveFile; a
 * failure part way removes the files already written and rethrows. Each field is formatted by its
 * column kind, so the text in the CSV matches the type the index declares for it.
 */
#include "AuditExport.h"

#include "Database.h"
#include "Errors.h"
#include "Money.h"
#include "Statement.h"
#include "TextForms.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace kb {

namespace {

using Kind = AuditExport::Kind;

// A private-use character no text of the description holds.
const QString RecordDelimiterMark = QString(QChar(0xE000));

// Doubles inner quotes to match the index's TextEncapsulator, e.g. Ab"c becomes "Ab""c".
QString quotedText(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Goes through Money and back so the printed value is the one Money holds, then fixes two decimals
// and swaps the point for a comma, e.g. 12.5 gives "12,50". QString::number adds no digit
// grouping, and a minus sign stays in front.
QString amountText(double value)
{
    return QString::number(Money::fromDouble(value).toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A NULL gives an empty, unquoted field, so it differs from an empty text, which gives "". Date
// columns expect ISO text in the database and are rendered by TextForms, which must match the
// DD.MM.YYYY format declared in the index.
QString fieldText(const Statement &row, int column, Kind kind)
{
    if (row.isNull(column))
        return {};
    switch (kind) {
    case Kind::Text: return quotedText(row.text(column));
    case Kind::Integer: return QString::number(row.integer(column));
    case Kind::Amount: return amountText(row.real(column));
    case Kind::Date: return TextForms::formatDate(QDate::fromString(row.text(column), Qt::ISODate));
    }
    // Reached only for a value outside the enum.
    return {};
}

// Builds 15 integer columns such as Anzahl_1_Cent, described as "Anzahl der Stücke zu 1 Cent". The
// part after the Anzahl_ prefix is the column name in BKASSE, which tables() relies on.
QList<AuditExport::Column> coinColumns()
{
    QList<AuditExport::Column> columns;
    for (const char *coin : {"1_Cent", "2_Cent", "5_Cent", "10_Cent", "20_Cent", "50_Cent", "1_Euro", "2_Euro",
                             "5_Euro", "10_Euro", "20_Euro", "50_Euro", "100_Euro", "200_Euro", "500_Euro"}) {
        const QString name = QString::fromLatin1(coin);
        columns.append({QStringLiteral("Anzahl_") + name, Kind::Integer,
                        QStringLiteral("Anzahl der Stücke zu ") + QString(name).replace(QLatin1Char('_'), QLatin1Char(' '))});
    }
    return columns;
}

// Quotes each identifier, e.g. sources {Nr, Datum} and rest FROM X give SELECT "Nr", "Datum" FROM
// X.
QString selectOf(const QStringList &sources, const QString &rest)
{
    QStringList quoted;
    for (const QString &source : sources)
        quoted << QLatin1Char('"') + source + QLatin1Char('"');
    return QStringLiteral("SELECT ") + quoted.join(u", ") + QLatin1Char(' ') + rest;
}

void writeElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeTextElement(name, text);
}

// Marks the column as VariablePrimaryKey or VariableColumn, then writes its name, description and
// type. Amounts declare Accuracy 2 to match amountText.
void writeColumn(QXmlStreamWriter &xml, const AuditExport::Column &column, bool key)
{
    xml.writeStartElement(key ? QStringLiteral("VariablePrimaryKey") : QStringLiteral("VariableColumn"));
    writeElement(xml, QStringLiteral("Name"), column.name);
    writeElement(xml, QStringLiteral("Description"), column.description);
    switch (column.kind) {
    case Kind::Text: xml.writeEmptyElement(QStringLiteral("AlphaNumeric")); break;
    case Kind::Integer: xml.writeEmptyElement(QStringLiteral("Numeric")); break;
    case Kind::Amount:
        xml.writeStartElement(QStringLiteral("Numeric"));
        writeElement(xml, QStringLiteral("Accuracy"), QStringLiteral("2"));
        xml.writeEndElement();
        break;
    case Kind::Date:
        xml.writeStartElement(QStringLiteral("Date"));
        writeElement(xml, QStringLiteral("Format"), QStringLiteral("DD.MM.YYYY"));
        xml.writeEndElement();
        break;
    }
    xml.writeEndElement();
}

} // namespace

// csv reads result columns by position, so each table's SELECT lists its columns in the order of
// its Column list. For most tables the SELECT is built from the column names themselves. Cash
// counts and the log are the exceptions, because their exported names differ from the source
// columns.
QList<AuditExport::Table> AuditExport::tables()
{
    const QList<Column> bookings{
        {QStringLiteral("Nr"), Kind::Integer, QStringLiteral("Buchungsnummer (eindeutig, vom Programm vergeben)")},
        {QStringLiteral("lfdNr"), Kind::Integer, QStringLiteral("Laufende Nummer im Kassenbuch")},
        {QStringLiteral("Datum"), Kind::Date, QStringLiteral("Buchungsdatum")},
        {QStringLiteral("BelegNr"), Kind::Text, QStringLiteral("Belegnummer")},
        {QStringLiteral("Buchungsbetrag"), Kind::Amount, QStringLiteral("Betrag brutto in Euro")},
        {QStringLiteral("Minuskonto"), Kind::Integer, QStringLiteral("1: Ausgabe, 0: Einnahme")},
        {QStringLiteral("UMSTinProzent"), Kind::Amount, QStringLiteral("Umsatzsteuersatz in Prozent")},
        {QStringLiteral("UMSTinEURO"), Kind::Amount, QStringLiteral("Umsatzsteuer in Euro")},
        {QStringLiteral("Nettobuchungsbetrag"), Kind::Amount, QStringLiteral("Betrag netto in Euro")},
        {QStringLiteral("Zeilenbestand"), Kind::Amount, QStringLiteral("Kassenbestand nach der Buchung in Euro")},
        {QStringLiteral("KontoID"), Kind::Integer, QStringLiteral("Nummer des Kontos (Konten.KontoNr)")},
        {QStringLiteral("Kontoname"), Kind::Text, QStringLiteral("Name des Kontos")},
        {QStringLiteral("Text"), Kind::Text, QStringLiteral("Buchungstext")},
    };
    const QList<Column> accounts{
        {QStringLiteral("KontoNr"), Kind::Integer, QStringLiteral("Nummer des Kontos")},
        {QStringLiteral("Konto"), Kind::Text, QStringLiteral("Kontobezeichnung (Kurzform)")},
        {QStringLiteral("Kontoname"), Kind::Text, QStringLiteral("Name des Kontos")},
        {QStringLiteral("KontoProzentSatz"), Kind::Amount, QStringLiteral("Umsatzsteuersatz in Prozent")},
        {QStringLiteral("Minuskonto"), Kind::Integer, QStringLiteral("1: Ausgabenkonto, 0: Einnahmenkonto")},
    };
    const QList<Column> groups{
        {QStringLiteral("GruppenNr"), Kind::Integer, QStringLiteral("Nummer der Kontengruppe")},
        {QStringLiteral("Gruppe"), Kind::Text, QStringLiteral("Name der Kontengruppe")},
        {QStringLiteral("Typ"), Kind::Text, QStringLiteral("Art der Kontengruppe")},
    };
    const QList<Column> links{
        {QStringLiteral("GruppenID"), Kind::Integer, QStringLiteral("Nummer der Kontengruppe (Gruppen.GruppenNr)")},
        {QStringLiteral("KontoID"), Kind::Integer, QStringLiteral("Nummer des Kontos (Konten.KontoNr)")},
        {QStringLiteral("Kontoname"), Kind::Text, QStringLiteral("Name des Kontos")},
        {QStringLiteral("Typ"), Kind::Text, QStringLiteral("Art der Zuordnung")},
    };
    // Not const: the coin columns and Summe are appended below, in step with countSources.
    QList<Column> counts{
        {QStringLiteral("ID"), Kind::Integer, QStringLiteral("Nummer der Kassenzählung")},
        {QStringLiteral("Datum"), Kind::Date, QStringLiteral("Tag der Kassenzählung")},
        {QStringLiteral("KassenName"), Kind::Text, QStringLiteral("Name der Kasse")},
        {QStringLiteral("Bemerkung"), Kind::Text, QStringLiteral("Bemerkung")},
    };
    QStringList countSources{QStringLiteral("ID"), QStringLiteral("Datum"), QStringLiteral("KassenName"),
                             QStringLiteral("Bemerkung")};
    for (const Column &coin : coinColumns()) {
        counts.append(coin);
        // Strips the Anzahl_ prefix to get the source column, e.g. Anzahl_2_Euro reads 2_Euro.
        countSources << coin.name.mid(QStringLiteral("Anzahl_").size());
    }
    counts.append({QStringLiteral("Summe"), Kind::Amount, QStringLiteral("Gezählter Kassenbestand in Euro")});
    countSources << QStringLiteral("Summe");
    const QList<Column> log{
        {QStringLiteral("Nr"), Kind::Integer, QStringLiteral("Laufende Nummer des Eintrags")},
        {QStringLiteral("Datum"), Kind::Date, QStringLiteral("Tag der Änderung")},
        {QStringLiteral("Uhrzeit"), Kind::Text, QStringLiteral("Uhrzeit der Änderung (HH:MM:SS)")},
        {QStringLiteral("BuchungNr"), Kind::Integer, QStringLiteral("Nummer der Buchung (Buchungen.Nr); leer bei einer Festschreibung")},
        {QStringLiteral("Art"), Kind::Text, QStringLiteral("neu, geändert, gelöscht oder festgeschrieben")},
        {QStringLiteral("Alt"), Kind::Text, QStringLiteral("Bisherige Werte der geänderten Felder")},
        {QStringLiteral("Neu"), Kind::Text, QStringLiteral("Neue Werte der geänderten Felder")},
        {QStringLiteral("Hash"), Kind::Text, QStringLiteral("SHA-256 über den Eintrag und den Hash des vorigen Eintrags (hexadezimal)")},
    };
    const auto sources = [](const QList<Column> &columns) {
        QStringList names;
        for (const Column &c : columns)
            names << c.name;
        return names;
    };
    // Only bookings and the log bind ?1 to the company. The links table is not keyed, because its
    // first column alone does not identify a row. The log's SELECT splits Zeit into its first ten
    // characters (the date, which the Date kind parses as ISO) and everything from the twelfth
    // character on (the time), skipping the separator between them.
    return {
        {QStringLiteral("buchungen.csv"), QStringLiteral("Buchungen"), QStringLiteral("Kassenbuchungen der Firma"),
         selectOf(sources(bookings), QStringLiteral("FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 ORDER BY \"Datum\", \"Nr\"")),
         bookings, true, true},
        {QStringLiteral("konten.csv"), QStringLiteral("Konten"), QStringLiteral("Konten"),
         selectOf(sources(accounts), QStringLiteral("FROM \"KONTEN\" ORDER BY \"KontoNr\"")),
         accounts, true, false},
        {QStringLiteral("gruppen.csv"), QStringLiteral("Kontengruppen"), QStringLiteral("Kontengruppen"),
         selectOf(sources(groups), QStringLiteral("FROM \"GRUPPEN\" ORDER BY \"GruppenNr\"")),
         groups, true, false},
        {QStringLiteral("gruppenkonten.csv"), QStringLiteral("Kontenzuordnungen"),
         QStringLiteral("Zuordnung der Konten zu den Kontengruppen"),
         selectOf(sources(links), QStringLiteral("FROM \"GRPLINK\" ORDER BY \"GruppenID\", \"KontoID\"")),
         links, false, false},
        {QStringLiteral("kassenzaehlungen.csv"), QStringLiteral("Kassenzaehlungen"), QStringLiteral("Kassenzählungen (Zählprotokolle)"),
         selectOf(countSources, QStringLiteral("FROM \"BKASSE\" ORDER BY \"Datum\", \"ID\"")),
         counts, true, false},
        {QStringLiteral("protokoll.csv"), QStringLiteral("Aenderungsprotokoll"),
         QStringLiteral("Änderungsprotokoll der Buchungen der Firma"),
         QStringLiteral("SELECT \"Nr\", substr(\"Zeit\", 1, 10), substr(\"Zeit\", 12), \"BuchungNr\", \"Art\", \"Alt\", "
                        "\"Neu\", \"Hash\" FROM \"PROTOKOLL\" WHERE \"Firma_ID\" = ?1 ORDER BY \"Nr\""),
         log, true, true},
    };
}

AuditExport::AuditExport(Database &db, qint64 company, QString companyName)
    : m_db(db), m_company(company), m_companyName(std::move(companyName))
{
}

// Every line ends in CR LF, the last one included. The output is UTF-8.
QByteArray AuditExport::csv(const Table &table) const
{
    QStringList lines;
    QStringList header;
    for (const Column &column : table.columns)
        header << quotedText(column.name);
    lines << header.join(QLatin1Char(';'));
    // A database without a PROTOKOLL table still yields protokoll.csv, holding just the header
    // line.
    if (table.file != QLatin1String("protokoll.csv") || m_db.hasTable(QStringLiteral("PROTOKOLL"))) {
        Statement rows = m_db.prepare(table.select);
        if (table.perCompany)
            rows.bindInteger(1, m_company);
        while (rows.step()) {
            QStringList fields;
            // Column i of the result is read with the kind of the table's i-th column.
            for (int column = 0; column < table.columns.size(); ++column)
                fields << fieldText(rows, column, table.columns.at(column).kind);
            lines << fields.join(QLatin1Char(';'));
        }
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Describes each table in the order tables() gives, with the same separators csv uses. The record
// delimiter is first written as a placeholder and replaced once the document is complete.
QByteArray AuditExport::index() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE DataSet SYSTEM \"gdpdu-01-08-2002.dtd\">"));
    xml.writeStartElement(QStringLiteral("DataSet"));
    writeElement(xml, QStringLiteral("Version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("DataSupplier"));
    writeElement(xml, QStringLiteral("Name"), m_companyName);
    writeElement(xml, QStringLiteral("Location"), QString());
    writeElement(xml, QStringLiteral("Comment"), QStringLiteral("Kassenbuch der Firma %1").arg(m_companyName));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Media"));
    writeElement(xml, QStringLiteral("Name"), QStringLiteral("Datenträger 1"));
    for (const Table &table : tables()) {
        xml.writeStartElement(QStringLiteral("Table"));
        writeElement(xml, QStringLiteral("URL"), table.file);
        writeElement(xml, QStringLiteral("Name"), table.name);
        writeElement(xml, QStringLiteral("Description"), table.description);
        xml.writeEmptyElement(QStringLiteral("UTF8"));
        writeElement(xml, QStringLiteral("DecimalSymbol"), QStringLiteral(","));
        writeElement(xml, QStringLiteral("DigitGroupingSymbol"), QStringLiteral("."));
        // The first line names the columns.
        xml.writeStartElement(QStringLiteral("Range"));
        writeElement(xml, QStringLiteral("From"), QStringLiteral("2"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("VariableLength"));
        writeElement(xml, QStringLiteral("ColumnDelimiter"), QStringLiteral(";"));
        writeElement(xml, QStringLiteral("RecordDelimiter"), RecordDelimiterMark);
        writeElement(xml, QStringLiteral("TextEncapsulator"), QStringLiteral("\""));
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            writeColumn(xml, table.columns.at(i), table.keyed && i == 0);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // As character references: a reader would take a CR LF written as such for a line feed.
    return out.replace(RecordDelimiterMark.toUtf8(), "&#13;&#10;");
}

// Renders everything before touching the directory, so a failing query throws while nothing has
// been written yet. On success it returns the table count plus the index, which is 7 with the
// tables above.
int AuditExport::write(const QString &directory) const
{
    const QDir target(directory);
    // A directory that does not exist gets the same "nicht leer" error. Hidden and system entries
    // also count as content.
    if (!target.exists() || !target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw Error(QStringLiteral("Das Verzeichnis %1 ist nicht leer. Bitte wählen Sie für den Datenexport ein leeres "
                                   "Verzeichnis.").arg(QDir::toNativeSeparators(directory)));
    QList<std::pair<QString, QByteArray>> files;
    for (const Table &table : tables())
        files.append({table.file, csv(table)});
    files.append({indexFileName(), index()});
    QStringList written;
    try {
        for (const auto &[name, bytes] : files) {
            const QString path = target.filePath(name);
            QSaveFile file(path);
            // QSaveFile writes to a temporary file and renames it only on commit, so a target
            // never appears half-written. A short write also counts as a failure.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                throw FileError::cannotCreate(path);
            written << path;
        }
    } catch (...) {
        // Only the files already committed are removed, before the original exception propagates.
        for (const QString &path : written)
            QFile::remove(path);
        throw;
    }
    return int(files.size());
}

} // namespace kb
