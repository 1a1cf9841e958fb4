/*
 * Checks the data export for tax audits: AuditExport writes one company's tables as CSV files and
 * an index.xml that describes them. The helpers read both back on their own: readIndex collects
 * each table's file name, column names, column types and format settings, readCsv splits a file
 * into records while keeping the quotes, and fits checks a field against its declared type. fill
 * puts data into the tables so every file has rows; the tests then match the index against the
 * files, check chosen values, and check that a directory that is not empty is refused.
 */
#include "AuditExport.h"
#include "AuditFixture.h"
#include "ErrorOf.h"
#include "PeriodLock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// A column as index.xml describes it: its name and its type, "AlphaNumeric", "Numeric",
// "Numeric 2" (with its accuracy) or "Date DD.MM.YYYY" (with its format).
struct Described
{
    // File name of the table's CSV, relative to the export directory.
    QString url;
    QStringList names;
    // One type per column, in the same order as names; it stays empty until a type element fills
    // it.
    QStringList types;
    QString decimalSymbol;
    QString columnDelimiter;
    QString recordDelimiter;
    QString firstRecord;
    bool utf8 = false;
};

// Walks the XML with a stack of open element names so that Name and Format are taken only under
// the right parent. Each Table starts a new entry that later elements fill; elements read with
// readElementText are popped at once because that call consumes their end element. An XML error
// yields an empty list, which the final file list comparison then catches.
QList<Described> readIndex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<Described> tables;
    QStringList open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            open.removeLast();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        const QString parent = open.isEmpty() ? QString() : open.last();
        open << name;
        // Each column first gets an empty type that the following AlphaNumeric, Numeric or Date
        // element overwrites; Accuracy or a date's Format is then appended, e.g. Numeric with
        // Accuracy 2 becomes "Numeric 2".
        if (name == u"Table"_s)
            tables.append(Described());
        else if (name == u"UTF8"_s)
            tables.last().utf8 = true;
        else if (name == u"VariableColumn"_s || name == u"VariablePrimaryKey"_s)
            tables.last().types << QString();
        else if (name == u"AlphaNumeric"_s || name == u"Numeric"_s || name == u"Date"_s)
            tables.last().types.last() = name;
        else if (name == u"Accuracy"_s || (name == u"Format"_s && parent == u"Date"_s))
            tables.last().types.last() += u' ' + xml.readElementText(), open.removeLast();
        else if (name == u"Name"_s && (parent == u"VariableColumn"_s || parent == u"VariablePrimaryKey"_s))
            tables.last().names << xml.readElementText(), open.removeLast();
        else if (name == u"URL"_s)
            tables.last().url = xml.readElementText(), open.removeLast();
        else if (name == u"DecimalSymbol"_s)
            tables.last().decimalSymbol = xml.readElementText(), open.removeLast();
        else if (name == u"ColumnDelimiter"_s)
            tables.last().columnDelimiter = xml.readElementText(), open.removeLast();
        else if (name == u"RecordDelimiter"_s)
            tables.last().recordDelimiter = xml.readElementText(), open.removeLast();
        else if (name == u"From"_s && parent == u"Range"_s)
            tables.last().firstRecord = xml.readElementText(), open.removeLast();
    }
    return xml.hasError() ? QList<Described>() : tables;
}

// The records of a file written with ";", CR LF and texts in double quotes; quotes are kept on
// the fields, so a text and a number differ.
QList<QStringList> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // Starts with one record holding one empty field; each ';' outside quotes opens a new field
    // and each CR LF outside quotes opens a new record.
    QList<QStringList> records{{QString()}};
    bool inText = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A doubled quote inside a text flips the state twice, so "" stays inside the text, and
        // every quote character is kept in the field.
        if (c == u'"')
            inText = !inText;
        if (!inText && c == u';')
            records.last() << QString();
        else if (!inText && c == u'\r' && text.mid(i, 2) == u"\r\n"_s)
            records << QStringList{QString()}, ++i;
        else
            records.last().last() += c;
    }
    records.removeLast(); // after the last CR LF
    return records;
}

// An empty field fits any type; a text must be in double quotes, a plain number is digits with an
// optional minus, a two-place number needs a comma and two decimals, e.g. "1234,56", and a date
// must parse as dd.MM.yyyy. An unknown type never fits, so a column without a known type fails the
// test.
bool fits(const QString &field, const QString &type)
{
    if (field.isEmpty())
        return true;
    if (type == u"AlphaNumeric"_s)
        return field.startsWith(u'"') && field.endsWith(u'"');
    if (type == u"Numeric"_s)
        return QRegularExpression(u"^-?\\d+$"_s).match(field).hasMatch();
    if (type == u"Numeric 2"_s)
        return QRegularExpression(u"^-?\\d+,\\d\\d$"_s).match(field).hasMatch();
    if (type == u"Date DD.MM.YYYY"_s)
        return QDate::fromString(field, u"dd.MM.yyyy"_s).isValid();
    return false;
}

// Bookings with texts that need quoting, a lock, a group with a link and a cash count.
void fill(AuditFixture &f)
{
    book(f.data, u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    book(f.data, u"A-2"_s, u"02.03.2007"_s, u"1234,56"_s, Erloese19);
    // Edits the booking just posted, so the log holds a change entry besides the inserts, and the
    // text needs both quoting and doubled quotes.
    f.data.KasseTable.edit();
    f.data.KasseTable.fieldByName(u"Text"_s).setAsString(u"Kaffee; \"Bohnen\" für Büro"_s);
    f.data.KasseTable.post();
    book(f.data, u"A-3"_s, u"05.03.2007"_s, u"12,5"_s, Porto);
    // Locked only after the bookings are stored, since A-1 falls on the locked day.
    PeriodLock(*f.data.database()).lock(Beispielfirma, QDate(2007, 3, 1));
    f.data.database()->execute(u"INSERT INTO GRUPPEN (Gruppe, Typ) VALUES ('Erlöse', 'Einnahmen')"_s);
    f.data.database()->execute(u"INSERT INTO GRPLINK (GruppenID, KontoID, Kontoname, Typ) VALUES (1, 2, 'Erlöse 19 %', 'Konto')"_s);
    // The cash count fills two coin columns and a sum with decimals, e.g. 6.5, so number
    // formatting is exercised.
    f.data.database()->execute(u"INSERT INTO BKASSE (Datum, KassenName, Bemerkung, \"2_Euro\", \"50_Cent\", Summe) "
                               u"VALUES ('2007-03-31', 'Laden', 'Abend', 3, 1, 6.5)"_s);
}

} // namespace

class TstAuditExport : public QObject
{
    Q_OBJECT

private slots:
    void indexNamesEveryColumnOfEveryFileWithItsType();
    void theFilesHoldTheCompanysData();
    void aDirectoryThatIsNotEmptyIsRefused();
};

void TstAuditExport::indexNamesEveryColumnOfEveryFileWithItsType()
{
    AuditFixture f;
    fill(f);
    QTemporaryDir out;
    QCOMPARE(AuditExport(*f.data.database(), Beispielfirma, u"Beispielfirma"_s).write(out.path()), 7);

    const QList<Described> tables = readIndex(QDir(out.path()).filePath(u"index.xml"_s));
    QStringList described{u"index.xml"_s};
    for (const Described &table : tables) {
        described << table.url;
        // Every table must declare UTF-8, a comma as decimal symbol and ';' between columns, the
        // settings that readCsv and fits rely on.
        QVERIFY2(table.utf8 && table.decimalSymbol == u","_s && table.columnDelimiter == u";"_s, qPrintable(table.url));
        QCOMPARE(table.recordDelimiter, u"\r\n"_s);
        QCOMPARE(table.firstRecord, u"2"_s); // after the header line
        const QList<QStringList> records = readCsv(QDir(out.path()).filePath(table.url));
        QVERIFY2(records.size() > 1, qPrintable(table.url)); // every table has rows here
        QStringList header;
        for (const QString &name : table.names)
            header << u'"' + name + u'"';
        // The header line holds the column names in the index's order, each in quotes.
        QCOMPARE(records.first(), header);
        for (const QStringList &record : records.mid(1)) {
            // Each data record must have one field per described column, and each field must fit
            // its column's type.
            QCOMPARE(record.size(), table.types.size());
            for (qsizetype i = 0; i < record.size(); ++i)
                QVERIFY2(fits(record.at(i), table.types.at(i)),
                         qPrintable(u"%1 %2: %3 is no %4"_s.arg(table.url, table.names.at(i), record.at(i), table.types.at(i))));
        }
    }
    // The directory must hold index.xml plus exactly the files the index names, no more and no
    // fewer.
    QDir dir(out.path());
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name), [&] { described.sort(); return described; }());
}

void TstAuditExport::theFilesHoldTheCompanysData()
{
    AuditFixture f;
    fill(f);
    // A second company's booking stays out of this company's files.
    f.data.database()->execute(u"INSERT INTO KASSE (Firma_ID, Datum, BelegNr, Buchungsbetrag) VALUES (2, '2007-03-01', 'X-1', 1)"_s);
    QTemporaryDir out;
    AuditExport(*f.data.database(), Beispielfirma, u"Beispielfirma"_s).write(out.path());
    const QList<QStringList> bookings = readCsv(QDir(out.path()).filePath(u"buchungen.csv"_s));
    // The header plus this company's three bookings; the other company's booking is not among
    // them.
    QCOMPARE(bookings.size(), 4);
    const QStringList second = bookings.at(2);
    const QStringList header = bookings.at(0);
    const auto value = [&](const QStringList &record, const char *column) {
        return record.at(header.indexOf(u'"' + QString::fromLatin1(column) + u'"'));
    };
    QCOMPARE(value(second, "Datum"), u"02.03.2007"_s);
    QCOMPARE(value(second, "Buchungsbetrag"), u"1234,56"_s);
    // The text keeps its ';' inside the quotes and has its inner quotes doubled.
    QCOMPARE(value(second, "Text"), u"\"Kaffee; \"\"Bohnen\"\" für Büro\""_s);
    // Running balance after the third booking: 100 + 1234,56 − 12,5 = 1322,06, so the Porto
    // booking lowers the balance.
    QCOMPARE(value(bookings.at(3), "Zeilenbestand"), u"1322,06"_s);
    // Column 4 of each log record holds the kind: three inserts and the one edit, in log order.
    const QList<QStringList> log = readCsv(QDir(out.path()).filePath(u"protokoll.csv"_s));
    QStringList kinds;
    for (const QStringList &record : log.mid(1))
        kinds << record.at(4);
    QCOMPARE(kinds, (QStringList{u"\"neu\""_s, u"\"neu\""_s, u"\"geändert\""_s, u"\"neu\""_s}));
    // The fixture's fixed clock shows up as the date column, unquoted as a date, and the time
    // column, quoted as text.
    QCOMPARE(log.at(1).at(1), u"02.04.2007"_s);
    QCOMPARE(log.at(1).at(2), u"\"09:30:00\""_s);
}

void TstAuditExport::aDirectoryThatIsNotEmptyIsRefused()
{
    AuditFixture f;
    fill(f);
    QTemporaryDir out;
    // A hidden file is enough for the directory to count as not empty.
    QFile earlier(QDir(out.path()).filePath(u".alt"_s));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    QCOMPARE(errorOf([&] { AuditExport(*f.data.database(), Beispielfirma, u"Beispielfirma"_s).write(out.path()); }),
             u"Das Verzeichnis %1 ist nicht leer. Bitte wählen Sie für den Datenexport ein leeres Verzeichnis."_s.arg(out.path()));
    // The refusal writes nothing: the hidden file is still the only file.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u".alt"_s});
}

QTEST_MAIN(TstAuditExport)
#include "tst_auditexport.moc"
