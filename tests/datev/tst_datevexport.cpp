/*
 * Checks DatevExport on its own, on a ledger database without the program's windows. addBookings
 * fills KASSE with a spread of bookings, open builds a TDataForm on the fixture and gives account
 * 4 the tax key 9, and exportOf builds an export for a period with a fixed creation time. The
 * written file is compared byte for byte with a golden file. Further tests check the field count
 * of each line, the closing summary, the cleaning of receipt numbers and each refusal message,
 * read through errorOf from what building the export throws. Every change to the database is made
 * before open.
 */
#include "DatevBatch.h"
#include "DatevExport.h"
#include "DatevFields.h"
#include "DatevFixture.h"
#include "ErrorOf.h"
#include "LedgerFixture.h"
#include "TestFiles.h"
#include "UiCheck.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

// These declarations let DatevSettings and Period be columns of test data.
Q_DECLARE_METATYPE(kb::DatevSettings)
Q_DECLARE_METATYPE(kb::Period)

namespace {

const Period march2007{QDate(2007, 3, 1), QDate(2007, 3, 31)};
// Every export gets this creation time instead of the current one, so its output does not depend
// on the clock.
const QDateTime created(QDate(2007, 4, 2), QTime(14, 30, 5, 123));

QString goldenPath()
{
    // KB_DATEV_GOLDEN_DIR is a string macro from the build, pasted in front of the file name.
    return QStringLiteral(KB_DATEV_GOLDEN_DIR "/EXTF_Buchungsstapel_Beispielfirma_20070301-20070331.csv");
}

} // namespace

class TstDatevExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theFileMatchesItsGoldenFile();
    void everyLineHasTheFieldCountOfTheFormat();
    void theClosingMessageTellsWhatWasChangedOrLeftOut();
    void receiptNumbersAreCleaned_data();
    void receiptNumbersAreCleaned();
    void refusals_data();
    void refusals();

private:
    // Beispielfirma's bookings of March 2007 (one in April, one of a second company around them)
    // across income, expense and both VAT rates, with a negative amount, an amount of 0,00, one
    // with parts of a cent, receipt numbers the format cannot hold and a text too long for it.
    void addBookings() const;
    TDataForm &open();
    DatevExport exportOf(const Period &period, const DatevSettings &settings = exampleSettings());

    std::unique_ptr<LedgerFixture> m_fixture;
    std::unique_ptr<TDataForm> m_data;
};

void TstDatevExport::init()
{
    m_fixture = std::make_unique<LedgerFixture>();
}

void TstDatevExport::cleanup()
{
    m_data.reset();
    m_fixture.reset();
    verifyNoUiProblems();
}

void TstDatevExport::addBookings() const
{
    // The second company is inserted first so that the Z-0001 booking of company 2 belongs to an
    // existing company.
    QStringList statements{u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweite')"_s};
    const QStringList rows{
        u"1, '2007-03-01', 'B-0001', 500, 1, 'Anfangsbestand'"_s,
        u"1, '2007-03-05', 'R 12.5', 119, 2, 'Verkauf \"Spezial\"'"_s,
        u"1, '2007-03-06', 'B-0003', 10.7, 3, 'Bücher und Zeitschriften für die Stadtbibliothek, Lieferung Nr. 12'"_s,
        u"1, '2007-03-07', 'Ü/7', 23.8, 4, 'Papier; Toner'"_s,
        u"1, '2007-03-08', 'B-0005', -11.9, 2, 'Storno Verkauf'"_s,
        u"1, '2007-03-09', 'B-0006', 0, 5, 'Nichts'"_s,
        u"1, '2007-03-10', 'B-0007', -5, 4, 'Erstattung'"_s,
        u"1, '2007-03-10', 'B-0008', 1.2345, 5, 'Briefmarke'"_s,
        u"1, '2007-04-01', 'B-0009', 50, 2, 'April'"_s,
        u"2, '2007-03-05', 'Z-0001', 77, 2, 'Andere Firma'"_s,
    };
    // The fifth value of each row, its KontoID, selects the account whose tax rate and minus flag
    // are copied into the booking. For "1, '2007-03-05', 'R 12.5', 119, 2, …" section 4 is "2", so
    // the SELECT reads KONTEN where KontoNr = 2. Commas inside the text come after that section
    // and do not shift it.
    for (const QString &row : rows)
        statements << u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"KontoID\", "
                   "\"Text\", \"UMSTinProzent\", \"Minuskonto\") SELECT %1, \"KontoProzentSatz\", \"Minuskonto\" "
                   "FROM \"KONTEN\" WHERE \"KontoNr\" = %2"_s.arg(row, row.section(QLatin1Char(','), 4, 4).trimmed());
    m_fixture->execute(statements);
}

TDataForm &TstDatevExport::open()
{
    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_fixture->ui);
    // Account 4 gets tax key 9 before every export, through the same path as the account dialog.
    setTaxKey(*m_data, 4, u"9"_s);
    return *m_data;
}

DatevExport TstDatevExport::exportOf(const Period &period, const DatevSettings &settings)
{
    return DatevExport(*m_data, settings, period, created);
}

void TstDatevExport::theFileMatchesItsGoldenFile()
{
    addBookings();
    open();
    const QString path = QDir(m_fixture->path()).filePath(u"batch.csv"_s);
    exportOf(march2007).write(path);
    const QByteArray actual = testfiles::readBytes(path);
    // With KB_UPDATE_GOLDEN set, the golden file is rewritten from this output before the
    // comparison, so the test passes and the source tree holds the new file.
    if (qEnvironmentVariableIsSet("KB_UPDATE_GOLDEN"))
        testfiles::writeBytes(goldenPath(), actual);
    const QByteArray expected = testfiles::readBytes(goldenPath());
    const QList<QByteArray> actualLines = actual.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Comparing line by line names the first differing line instead of the whole file. Splitting
    // on '\n' keeps any '\r', so line endings are compared too.
    for (qsizetype i = 0; i < std::min(actualLines.size(), expectedLines.size()); ++i)
        QCOMPARE(actualLines.at(i), expectedLines.at(i));
    QCOMPARE(actualLines.size(), expectedLines.size());
    if (actual != expected)
        QFAIL("the file differs from the golden file; KB_UPDATE_GOLDEN=1 rewrites it when the change is intended");
}

void TstDatevExport::everyLineHasTheFieldCountOfTheFormat()
{
    addBookings();
    open();
    const QStringList lines = exportOf(march2007).lines();
    // Beispielfirma has 8 bookings in March. The one of 0,00 is left out, and the April booking
    // and company 2's fall outside, so 7 bookings follow the 2 header lines.
    QCOMPARE(lines.size(), 2 + 7);
    // The first header line has its own field count; the column titles and each booking have
    // columnCount fields.
    QCOMPARE(fieldsOf(lines.at(0)).size(), DatevBatch::headerFieldCount);
    QCOMPARE(DatevBatch::columnTitles().size(), DatevBatch::columnCount);
    for (const QString &line : lines.mid(1))
        QCOMPARE(fieldsOf(line).size(), DatevBatch::columnCount);
}

void TstDatevExport::theClosingMessageTellsWhatWasChangedOrLeftOut()
{
    addBookings();
    open();
    // From addBookings: B-0006 is the 0,00 booking left out, and 1.2345 is rounded to full cents.
    // Two receipt numbers change, and only the 66-character text counts as changed, so the quotes
    // in "Verkauf \"Spezial\"" and the semicolon in "Papier; Toner" stay. The path only goes into
    // the message; no file is written.
    QCOMPARE(exportOf(march2007).summary().closingMessage(u"/tmp/x.csv"_s),
             u"Der DATEV-Buchungsstapel wurde in die Datei /tmp/x.csv geschrieben.\n\n"
             "7 Buchungen wurden exportiert.\n"
             "1 Buchung mit dem Betrag 0,00 wurde ausgelassen.\n"
             "1 Betrag wurde auf volle Cent gerundet.\n"
             "2 Belegnummern wurden für das DATEV-Format angepasst: „R 12.5“ → „R125“, „Ü/7“ → „UE/7“.\n"
             "1 Buchungstext wurde auf 60 Zeichen gekürzt oder von Zeichen befreit, die das DATEV-Format nicht kennt."_s);
}

void TstDatevExport::receiptNumbersAreCleaned_data()
{
    QTest::addColumn<QString>("belegNr");
    QTest::addColumn<QString>("field");
    QTest::newRow("allowed characters stay") << u"Rg32029/2024-$%"_s << u"Rg32029/2024-$%"_s;
    // Each of blank, point, comma, colon and semicolon is dropped: "R 12.5,3:4;5" leaves R125345.
    QTest::newRow("blank, point, comma, colon and semicolon go") << u"R 12.5,3:4;5"_s << u"R125345"_s;
    QTest::newRow("umlauts and sharp s are written out") << u"Ä-Ö-Ü-ä-ö-ü-ß"_s << u"AE-OE-UE-ae-oe-ue-ss"_s;
    QTest::newRow("other letters and signs go") << u"é_1&2*3+4#5\"6"_s << u"123456"_s;
    QTest::newRow("cut to 36 characters") << QString(40, u'7') << QString(36, u'7');
    // A number of nothing but dropped characters gives an empty field.
    QTest::newRow("nothing left") << u"..."_s << QString();
}

void TstDatevExport::receiptNumbersAreCleaned()
{
    QFETCH(QString, belegNr);
    QFETCH(QString, field);
    QCOMPARE(DatevFields::receiptNumber(belegNr), field);
}

void TstDatevExport::refusals_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<DatevSettings>("settings");
    QTest::addColumn<Period>("period");
    QTest::addColumn<QString>("refusal");
    const QString accountHint =
        u"\nDie Kontonummern stehen unter Stammdaten → Konten, die Sachkontenlänge in den DATEV-Einstellungen der Firma."_s;
    // A financial year beginning on 1 July, for the refusal of June to July.
    DatevSettings fromJuly = exampleSettings();
    fromJuly.wjMonat = 7;
    DatevSettings noAdvisor = exampleSettings();
    // 0 lies below the lowest Beraternummer 1001.
    noAdvisor.beraternummer = 0;

    // Account 3 is booked on 6 March, inside the period.
    QTest::newRow("account without number")
        << QStringList{u"UPDATE \"KONTEN\" SET \"Konto\" = '' WHERE \"KontoNr\" = 3"_s} << exampleSettings() << march2007
        << u"Der DATEV-Export ist nicht möglich:\n- Das Konto „Erlöse 7 % USt“ hat keine Kontonummer."_s + accountHint;
    // The bookings of 5 and 8 March both use account 2, yet the message names it only once.
    QTest::newRow("account longer than the Sachkontenlänge, named once for two bookings")
        << QStringList{u"UPDATE \"KONTEN\" SET \"Konto\" = '84000' WHERE \"KontoNr\" = 2"_s} << exampleSettings()
        << march2007
        << u"Der DATEV-Export ist nicht möglich:\n- Das Konto „Erlöse 19 % USt“ hat die Kontonummer 84000, die länger "
           "ist als die Sachkontenlänge 4."_s + accountHint;
    QTest::newRow("account number with a letter")
        << QStringList{u"UPDATE \"KONTEN\" SET \"Konto\" = '49a0' WHERE \"KontoNr\" = 5"_s} << exampleSettings()
        << march2007
        << u"Der DATEV-Export ist nicht möglich:\n- Das Konto „Porto“ hat die Kontonummer \"49a0\", die nicht nur aus "
           "Ziffern besteht."_s + accountHint;
    // Inserted without the SELECT of addBookings, so the row exists although account 99 does not.
    QTest::newRow("booking whose account is gone")
        << QStringList{u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"KontoID\") "
                       "VALUES (1, '2007-03-11', 'B-0099', 9, 99)"_s}
        << exampleSettings() << march2007
        << u"Der DATEV-Export ist nicht möglich:\n- Die Buchung „B-0099“ vom 11.03.2007 hat kein Konto: Das Konto mit "
           "dem Schlüssel 99 gibt es nicht mehr.\nDas Konto einer Buchung tragen Sie im Journal ein."_s;
    QTest::newRow("booking without account or receipt number")
        << QStringList{u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"Buchungsbetrag\") VALUES (1, '2007-03-12', 9)"_s}
        << exampleSettings() << march2007
        << u"Der DATEV-Export ist nicht möglich:\n- Die Buchung ohne Belegnummer vom 12.03.2007 hat kein Konto.\n"
           "Das Konto einer Buchung tragen Sie im Journal ein."_s;
    QTest::newRow("period spanning two financial years")
        << QStringList{} << exampleSettings() << Period{QDate(2006, 12, 1), QDate(2007, 3, 31)}
        << u"Der Zeitraum vom 01.12.2006 bis 31.03.2007 umfasst zwei Wirtschaftsjahre (das Wirtschaftsjahr beginnt am "
           "01.01.). Ein DATEV-Buchungsstapel enthält nur Buchungen eines Wirtschaftsjahres: Exportieren Sie die Zeit "
           "bis zum 31.12.2006 und die ab dem 01.01.2007 getrennt."_s;
    QTest::newRow("financial year beginning in July")
        << QStringList{} << fromJuly << Period{QDate(2007, 6, 1), QDate(2007, 7, 31)}
        << u"Der Zeitraum vom 01.06.2007 bis 31.07.2007 umfasst zwei Wirtschaftsjahre (das Wirtschaftsjahr beginnt am "
           "01.07.). Ein DATEV-Buchungsstapel enthält nur Buchungen eines Wirtschaftsjahres: Exportieren Sie die Zeit "
           "bis zum 30.06.2007 und die ab dem 01.07.2007 getrennt."_s;
    QTest::newRow("period ending before it begins")
        << QStringList{} << exampleSettings() << Period{QDate(2007, 3, 31), QDate(2007, 3, 1)}
        << u"Der Zeitraum vom 31.03.2007 bis 01.03.2007 endet, bevor er beginnt."_s;
    QTest::newRow("period without bookings")
        << QStringList{} << exampleSettings() << Period{QDate(2007, 5, 1), QDate(2007, 5, 31)}
        << u"Im Zeitraum vom 01.05.2007 bis 31.05.2007 gibt es keine Buchungen für den DATEV-Export."_s;
    // 9 March holds only the booking of 0,00.
    QTest::newRow("period with amounts of 0,00 only")
        << QStringList{} << exampleSettings() << Period{QDate(2007, 3, 9), QDate(2007, 3, 9)}
        << u"Im Zeitraum vom 09.03.2007 bis 09.03.2007 gibt es keine Buchungen für den DATEV-Export (1 Buchung mit dem "
           "Betrag 0,00 wird nicht exportiert)."_s;
    QTest::newRow("settings out of range")
        << QStringList{} << noAdvisor << march2007
        << u"Die DATEV-Einstellungen der Firma sind nicht vollständig: Die Beraternummer muss zwischen 1001 und 9999999 "
           "liegen. Sie stehen unter Stammdaten → Firmen → Firma bearbeiten → DATEV-Einstellungen."_s;
}

void TstDatevExport::refusals()
{
    QFETCH(QStringList, statements);
    QFETCH(DatevSettings, settings);
    QFETCH(Period, period);
    QFETCH(QString, refusal);
    addBookings();
    // The extra statements run after the standard bookings and before open, so the export sees
    // them.
    m_fixture->execute(statements);
    open();
    QCOMPARE(errorOf([&] { exportOf(period, settings); }), refusal);
}

QTEST_MAIN(TstDatevExport)
#include "tst_datevexport.moc"
