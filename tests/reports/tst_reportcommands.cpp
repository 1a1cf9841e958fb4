/*
 * Drives the cash book, account overview and group overview commands of ReportPrintCommands
 * against a ReportFixture, and checks what the preview received through its text, CSV and PDF
 * exports. init builds a fresh fixture and a commands object whose period callback returns
 * m_period, so a test picks the period by setting that member; an empty optional acts as a
 * cancelled period dialog. Golden-file tests, journal-state checks, error paths, page-to-page
 * carried totals and figure widths all read the prepared report the fixture kept as shown. cleanup
 * fails a test that left scripted UI answers unused or problems unreported.
 */
#include "ReportFixture.h"

#include "CashReconciliation.h"
#include "CsvExport.h"
#include "DbGrid.h"
#include "CodePage1252.h"
#include "PdfExport.h"
#include "ReportPrintCommands.h"
#include "ReportSql.h"
#include "TextExport.h"
#include "TextForms.h"
#include "PageFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

// Registers Period with the meta-type system so data-driven tests can declare it as a QTest
// column.
Q_DECLARE_METATYPE(kb::Period)

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// The period init sets; the fixture holds five bookings in it and six in all, as the recordCount
// checks show.
const Period March2007{QDate(2007, 3, 1), QDate(2007, 3, 31)};
const Period April2007{QDate(2007, 4, 1), QDate(2007, 4, 30)};

// 400 bookings of April 2007 on income and expense accounts, most of them small, a few as large as
// a cash book column takes (9.999.999,99), so that the carried totals pass ten million.
QStringList longApril()
{
    // The three arrays are parallel and are indexed by kind = i % 4, so the four kinds take turns.
    const int accounts[] = {Erloese19, Buerobedarf, Erloese7, Porto};
    const int percents[] = {19, 19, 7, 0};
    const char16_t *names[] = {u"Erlöse 19 % USt", u"Bürobedarf", u"Erlöse 7 % USt", u"Porto"};
    QStringList rows;
    for (int i = 0; i < 400; ++i) {
        const int kind = i % 4;
        // Rows with i % 97 == 10 (i = 10, 107, 204, 301) get 999999999 cents; the rest get (i *
        // 7919) % 100000 + 1 cents, e.g. i = 1 gives 7920 cents, so at most 100000 cents.
        const qint64 cents = i % 97 == 10 ? 999999999 : qint64(i) * 7919 % 100000 + 1;
        // Splits the tax out of a gross amount with truncating integer division, e.g. 7920 cents
        // at 19 % gives 7920 * 19 / 119 = 1264 cents of tax and 6656 net.
        const qint64 vat = cents * percents[kind] / (100 + percents[kind]);
        // QString::arg fills the lowest placeholder first, so %1 is the zero-padded day 01..30, %2
        // (used twice) is i, and %3..%9 follow in order; amounts go through plainNumber with the
        // comma swapped for a dot for the SQL literal.
        rows << u"(1, '2007-04-%1', 'L-%2', %3, %4, %5, %6, 'Zeile %2', %7, '%9', %8)"_s
                    .arg(1 + i % 30, 2, 10, QChar(u'0')).arg(i)
                    .arg(TextForms::plainNumber(Money::fromUnits(cents * 100)).replace(u',', u'.'))
                    .arg(percents[kind])
                    .arg(TextForms::plainNumber(Money::fromUnits(vat * 100)).replace(u',', u'.'))
                    .arg(TextForms::plainNumber(Money::fromUnits((cents - vat) * 100)).replace(u',', u'.'))
                    .arg(accounts[kind])
                    .arg(kind == 1 || kind == 3 ? 1 : 0)
                    .arg(QString::fromUtf16(names[kind]));
    }
    // All 400 tuples go into one INSERT, returned as a one-element list.
    return {u"INSERT INTO KASSE (Firma_ID, Datum, BelegNr, Buchungsbetrag, UMSTinProzent, UMSTinEURO, "
            "Nettobuchungsbetrag, Text, KontoID, Kontoname, Minuskonto) VALUES "_s + rows.join(u", "_s)};
}

// What the database says of one booking, in the cash book's columns.
struct Booked
{
    // Exactly one of income and expense holds the amount, chosen by Minuskonto; balance is the
    // booking's Zeilenbestand.
    Money income, expense, vat, balance;
};

// The value of the item of that tag in the band on the page, once per band instance.
QList<report::Value> tagged(const report::PreparedReport &r, const report::PreparedPage &page, report::BandKind band, const QString &tag)
{
    // Collects raw values in page order, so the list is empty when the band is absent and has one
    // entry per band instance.
    QList<report::Value> values;
    for (const report::Primitive &p : page.items()) {
        if (p.band == band && r.tagOf(p) == tag)
            values << p.raw;
    }
    return values;
}

// Reads the company table's Print1 field, where the tests expect the printed period text, e.g.
// "01.03.2007 bis 31.03.2007".
QString print1(TDataForm &data)
{
    return data.FirmaTable.fieldByName(QStringLiteral("Print1")).asString();
}

} // namespace

// The commands object refers to the fixture's data, UI, formats and printer, so init creates it
// after the fixture and cleanup destroys it first.
class TstReportCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ReportFixture> m_f;
    // Read by the period callback on each command; std::nullopt stands for a cancelled period
    // dialog.
    std::optional<Period> m_period;
    std::unique_ptr<ReportPrintCommands> m_commands;

    // The cash book of April with the 400 bookings of longApril().
    const report::PreparedReport &printLongApril()
    {
        // The INSERT gives no lfdNr or Zeilenbestand, and the long cash book test later reads both
        // per row, so RenumberAndRebalance runs before printing.
        m_f->m_ledger.execute(longApril());
        m_f->data->RenumberAndRebalance();
        m_period = April2007;
        m_f->expectPreview();
        m_commands->Kassenbuch1Click();
        // A reference into the fixture, valid until cleanup resets it.
        return m_f->shown;
    }

    // Any name other than the first two runs the group overview.
    void runCommand(const QString &handler)
    {
        if (handler == QLatin1String("Kassenbuch1Click"))
            m_commands->Kassenbuch1Click();
        else if (handler == QLatin1String("Kontenbersicht1Click"))
            m_commands->Kontenbersicht1Click();
        else
            m_commands->Gruppenbersicht1Click();
    }

private slots:
    void init()
    {
        m_f = std::make_unique<ReportFixture>();
        m_period = March2007;
        m_commands = std::make_unique<ReportPrintCommands>(*m_f->data, m_f->ui, m_f->formats, m_f->printer,
                                                           [this] { return m_period; });
    }

    void cleanup()
    {
        // Each test must consume every scripted answer it queued, e.g. the preview or error box it
        // expected.
        QVERIFY(m_f->ui.allAnswersTaken());
        m_commands.reset();
        m_f.reset();
        QCOMPARE(ScriptedUiServices::takeLeftOverProblems(), QStringList());
    }

    void reportsExportAsTheirGoldenFiles_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("golden");
        QTest::newRow("cash book") << u"Kassenbuch1Click"_s << u"Kassenbuch"_s;
        QTest::newRow("account overview") << u"Kontenbersicht1Click"_s << u"Konten"_s;
        QTest::newRow("group overview") << u"Gruppenbersicht1Click"_s << u"Gruppen"_s;
        // An empty handler marks the cash count, which no command prints; the test body prints it
        // directly.
        QTest::newRow("cash count") << u""_s << u"BarKasse"_s;
    }

    void reportsExportAsTheirGoldenFiles()
    {
        QFETCH(QString, handler);
        QFETCH(QString, golden);
        m_f->expectPreview();
        if (handler.isEmpty()) {
            // Closing first lets the new SQL take effect on open, selecting the BKASSE row with ID
            // 1.
            m_f->data->Query.close();
            m_f->data->Query.setSql({QStringLiteral("SELECT * FROM \"BKASSE.ADT\" WHERE ID=1")});
            m_f->data->Query.open();
            const QDate day(2007, 3, 31);
            // Fills the reconciliation with a counted amount and a booked 650 on 31.03.2007 before
            // BarKasse.frf is loaded into frDBDataSet3 and shown.
            CashReconciliation::describe(m_f->reports->reconciliation, Money::fromUnits(6568700),
                                         CashReconciliation::Booked{Money::fromInteger(650), day}, day);
            ReportRunner::load(*m_f->reports, QStringLiteral("frDBDataSet3"), QStringLiteral("BarKasse.frf"));
            m_f->reports->frReport1.showReport();
        } else {
            runCommand(handler);
        }
        QCOMPARE(m_f->errors, QStringList());
        QCOMPARE(m_f->previews, 1);
        // Both exports are encoded with CodePage1252 before comparison; CSV lines are joined with
        // CRLF.
        QVERIFY(matchesGolden(golden + QStringLiteral(".txt"), CodePage1252::encode(report::TextExport::text(m_f->shown))));
        QVERIFY(matchesGolden(golden + QStringLiteral(".csv"),
                              CodePage1252::encode(report::CsvExport::lines(m_f->shown).join(QStringLiteral("\r\n")))));
    }

    void cashBookShowsOnlyThePeriodWhileOpenAndAllBookingsAfter()
    {
        // The -1 sentinel makes the compare fail if the preview never opens.
        int rowsDuringPreview = -1;
        m_f->onPreview = [&](QDialog &) { rowsDuringPreview = m_f->data->KasseTable.recordCount(); };
        m_f->expectPreview();
        m_commands->Kassenbuch1Click();
        // While the preview is open the journal holds only March's five bookings; afterwards all
        // six again with no filter left, Print1 keeps the period text and the company record stays
        // in edit mode.
        QCOMPARE(rowsDuringPreview, 5);
        QCOMPARE(m_f->data->KasseTable.recordCount(), 6);
        QVERIFY(!m_f->data->KasseTable.isFiltered());
        QCOMPARE(m_f->data->KasseTable.filter(), QString());
        QCOMPARE(print1(*m_f->data), u"01.03.2007 bis 31.03.2007"_s);
        QVERIFY(m_f->data->FirmaTable.isEditing());
    }

    // The report walks the journal's own cursor: the grid bound to it hears nothing per row, nor of
    // the filter, and after the preview shows the booking it showed before.
    void cashBookLeavesTheJournalGridOnTheBookingItShowed()
    {
        DbGrid grid(m_f->ui, m_f->formats);
        grid.bind(&m_f->data->KasseSource);
        Table &journal = m_f->data->KasseTable;
        QVERIFY(journal.locate(u"BelegNr"_s, u"B-003"_s));
        // Before the print the grid's current row is the located booking B-003.
        QCOMPARE(grid.currentIndex().row(), journal.position());
        QSignalSpy recordChanges(&m_f->data->KasseSource, &DataSource::recordChanged);
        QSignalSpy rowChanges(&m_f->data->KasseSource, &DataSource::rowsChanged);
        int changesWhileOpen = -1;
        // Counts both signals at the moment the preview opens, so any notification during
        // filtering or the row walk shows up as nonzero.
        m_f->onPreview = [&](QDialog &) { changesWhileOpen = int(recordChanges.count() + rowChanges.count()); };
        m_f->expectPreview();
        m_commands->Kassenbuch1Click();
        QCOMPARE(changesWhileOpen, 0);
        // After the preview exactly one record change and one rows change reach the grid, and it
        // is back on B-003.
        QCOMPARE(recordChanges.count(), 1);
        QCOMPARE(rowChanges.count(), 1);
        QCOMPARE(journal.fieldByName(u"BelegNr"_s).asString(), u"B-003"_s);
        QCOMPARE(grid.currentIndex().row(), journal.position());
        QCOMPARE(grid.model()->index(grid.currentIndex().row(), journal.fieldIndex(u"BelegNr"_s)).data().toString(), u"B-003"_s);
    }

    void cancelInThePeriodDialogChangesNothing_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("cash book") << u"Kassenbuch1Click"_s;
        QTest::newRow("account overview") << u"Kontenbersicht1Click"_s;
        QTest::newRow("group overview") << u"Gruppenbersicht1Click"_s;
    }

    void cancelInThePeriodDialogChangesNothing()
    {
        QFETCH(QString, handler);
        // No period means the dialog was cancelled: no preview, no edit of the company record,
        // Print1 empty and the journal unfiltered with all six rows.
        m_period.reset();
        runCommand(handler);
        QCOMPARE(m_f->previews, 0);
        QVERIFY(!m_f->data->FirmaTable.isEditing());
        QCOMPARE(print1(*m_f->data), QString());
        QVERIFY(!m_f->data->KasseTable.isFiltered());
        QCOMPARE(m_f->data->KasseTable.recordCount(), 6);
    }

    void missingTemplateNamesThePathAndTheNextCommandWorks()
    {
        const QString path = m_f->templatePath(QStringLiteral("Kassenbuch.frf"));
        // Without the template the command throws an Error naming the path instead of showing an
        // error box.
        QVERIFY(QFile::remove(path));
        try {
            m_commands->Kassenbuch1Click();
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.text(), u"Datei %1 kann nicht geöffnet werden"_s.arg(path));
        }
        QCOMPARE(m_f->previews, 0);
        QVERIFY(!m_f->data->KasseTable.isFiltered());
        QCOMPARE(m_f->data->KasseTable.recordCount(), 6);
        // Print1 holds the period text even though the print failed.
        QCOMPARE(print1(*m_f->data), u"01.03.2007 bis 31.03.2007"_s);
        m_f->expectPreview();
        // A later command still previews, so the failure left no state behind.
        m_commands->Kontenbersicht1Click();
        QCOMPARE(m_f->previews, 1);
    }

    void unreadableTemplateShowsUnsupportedFormatAndNoPreview_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("foreign content") << QByteArray("TfrReport\x01\x02 binary junk");
        QTest::newRow("another XML document") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
        QTest::newRow("newer format version") << QByteArray("<reportTemplate formatVersion=\"2\"/>");
    }

    void unreadableTemplateShowsUnsupportedFormatAndNoPreview()
    {
        QFETCH(QByteArray, content);
        const QString path = testfiles::writeBytes(m_f->templatePath(QStringLiteral("Konten.frf")), content);
        // Each of the four contents must yield the same "Unsupported FRF format" error box.
        m_f->expectErrorBox();
        m_commands->Kontenbersicht1Click();
        QCOMPARE(m_f->errors, QStringList{u"Unsupported FRF format"_s});
        QCOMPARE(m_f->ui.shown.first().caption, u"Error"_s);
        QCOMPARE(m_f->previews, 0);
        // The report keeps the file name it tried but holds no pages.
        QCOMPARE(m_f->reports->frReport1.fileName(), path);
        QVERIFY(!m_f->reports->frReport1.hasPages());
    }

    void expressionThatCannotBeEvaluatedShowsTheEngineErrorAndNoPreview()
    {
        QFile file(m_f->templatePath(QStringLiteral("Kassenbuch.frf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Renames the field the template reads so that frDBDataSet1 lacks it; the error names the
        // object, its band and the expression.
        const QByteArray broken = file.readAll().replace("[BelegNr]", "[Belegnummer]");
        file.close();
        testfiles::writeBytes(file.fileName(), broken);
        m_f->expectErrorBox();
        m_commands->Kassenbuch1Click();
        QCOMPARE(m_f->previews, 0);
        QCOMPARE(m_f->ui.shown.last().caption, u"Error"_s);
        QCOMPARE(m_f->errors, QStringList{u"The object \"Beleg\" in the detail band cannot be evaluated: "
                                          "\"[Belegnummer]\": unknown field \"Belegnummer\" in frDBDataSet1"_s});
        QVERIFY(!m_f->data->KasseTable.isFiltered());
    }

    void cashBookOpensWithTheBalanceBeforeThePeriod_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<int>("bookings");
        QTest::newRow("before the first booking") << Period{QDate(2006, 1, 1), QDate(2006, 1, 31)} << u"0,00 €"_s << u"0,00 €"_s << 0;
        // Opening 647,85 € is the March balance; the one April booking after 01.04 adds 100,00 €,
        // so the next row closes at 747,85 €.
        QTest::newRow("without bookings, after some") << Period{QDate(2007, 3, 16), QDate(2007, 4, 1)} << u"647,85 €"_s << u"647,85 €"_s << 0;
        QTest::newRow("with bookings, after some") << Period{QDate(2007, 4, 1), QDate(2007, 4, 30)} << u"647,85 €"_s << u"747,85 €"_s << 1;
        QTest::newRow("from the first booking") << March2007 << u"0,00 €"_s << u"647,85 €"_s << 5;
    }

    void cashBookOpensWithTheBalanceBeforeThePeriod()
    {
        QFETCH(Period, period);
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        QFETCH(int, bookings);
        m_period = period;
        m_f->expectPreview();
        m_commands->Kassenbuch1Click();
        QCOMPARE(m_f->previews, 1);
        const QString text = report::TextExport::text(m_f->shown);
        // The summary's label and amount, from the label on: the summary is the last line that
        // names it (a booking may carry the same text), and the booking count shares its line.
        const auto line = [&text](const QString &label) {
            // Searching from the last line finds the summary even when a booking text repeats the
            // label; an empty result fails the compare.
            const QStringList lines = text.split(u'\n');
            for (auto l = lines.rbegin(); l != lines.rend(); ++l)
                if (const qsizetype at = l->indexOf(label); at >= 0)
                    return l->mid(at).simplified();
            return QString();
        };
        QCOMPARE(line(u"Anfangsbestand"_s), u"Anfangsbestand "_s + opening);
        QCOMPARE(line(u"Endbestand"_s), u"Endbestand "_s + closing);
        QVERIFY2(text.contains(u"Buchungen im Zeitraum: %1"_s.arg(bookings)), qPrintable(text));
        QVERIFY(text.contains(ReportSql::periodText(period)));
        // After the print a design shows the whole journal again, which opens with nothing.
        QCOMPARE(m_f->reports->period.fields(), (QStringList{u"Von"_s, u"Bis"_s, u"Anfangsbestand"_s}));
        // The period table's third field, Anfangsbestand, is reset to a zero Money once the print
        // is over.
        m_f->reports->period.first();
        QCOMPARE(m_f->reports->period.value(2), report::Value(Money()));
    }

    void accountOverviewEndsWithAPieOfTheAccountTotals()
    {
        m_f->expectPreview();
        m_commands->Kontenbersicht1Click();
        QCOMPARE(m_f->shown.charts.size(), size_t(1));
        const report::PreparedChart &chart = m_f->shown.charts.front();
        QCOMPARE(chart.type, report::ChartType::Pie);
        QStringList slices;
        for (const report::ChartSlice &slice : chart.slices)
            slices << slice.label + u'=' + TextForms::plainNumber(slice.value.toMoney());
        // Slices come in account-name order, matching the ORDER BY KontoName of the account SQL;
        // e.g. Erlöse 19 % USt is 100 net plus 19 tax = 119.
        QCOMPARE(slices, (QStringList{u"Anfangsbestand=500"_s, u"Bürobedarf=23,8"_s, u"Erlöse 19 % USt=119"_s,
                                      u"Erlöse 7 % USt=53,5"_s, u"Porto=0,85"_s}));
        // The chart sits in the summary band of the last page and refers to chart index 0.
        const std::vector<report::Primitive> items = m_f->shown.pages.back().items();
        QVERIFY(std::any_of(items.begin(), items.end(), [](const report::Primitive &p) {
            return p.kind == report::ObjectKind::Chart && p.band == report::BandKind::Summary && p.chart == 0;
        }));
    }

    void accountSqlHasTheFiveLinesWithPeriodAndCompany()
    {
        // Dates in the SQL use dd.MM.yyyy and the company is filtered by Firma_ID.
        QCOMPARE(ReportSql::accounts(&March2007, 1),
                 (QStringList{u"SELECT * FROM \"KONTEN.ADT\", \"KASSE.ADT\""_s,
                              u"WHERE \"Kasse.adt\".\"KontoID\"=\"KontoNr\""_s,
                              u"and Datum>='01.03.2007' and Datum<='31.03.2007'"_s,
                              u"and Firma_ID=1"_s,
                              u"ORDER BY \"KONTEN.ADT\".KontoName"_s}));
        // Without a period the group SQL has three lines.
        QCOMPARE(ReportSql::groups(nullptr, 1).size(), 3);
    }

    // A few hundred bookings over many pages: every page's own totals, the totals it carries to the
    // next and the ones the next brings forward agree with the database to the ten-thousandth;
    // the whole text export is the golden file.
    void longCashBookCarriesEveryTotalFromPageToPage()
    {
        const report::PreparedReport &r = printLongApril();
        QVERIFY(r.pageCount() >= 8);

        // EditKasseTable is walked over all bookings to know each one's amounts independently of
        // the report.
        QHash<qint64, Booked> booked; // by lfdNr
        Table &kasse = m_f->data->EditKasseTable;
        kasse.open();
        for (kasse.first(); !kasse.eof(); kasse.next()) {
            const Money amount = kasse.fieldByName(u"Buchungsbetrag"_s).asMoney();
            const bool minus = kasse.fieldByName(u"Minuskonto"_s).asBoolean();
            booked.insert(kasse.fieldByName(u"lfdNr"_s).asInteger(),
                          {minus ? Money() : amount, minus ? amount : Money(), kasse.fieldByName(u"UMSTinEURO"_s).asMoney(),
                           kasse.fieldByName(u"Zeilenbestand"_s).asMoney()});
        }
        using report::BandKind;
        Booked running;
        int rows = 0;
        for (int n = 0; n < r.pageCount(); ++n) {
            const report::PreparedPage &page = r.pages[size_t(n)];
            // The first page has nothing brought forward, so only later pages are checked against
            // the running totals.
            if (n > 0) {
                QCOMPARE(tagged(r, page, BandKind::BroughtForward, u"Einnahme"_s), QList<report::Value>{running.income});
                QCOMPARE(tagged(r, page, BandKind::BroughtForward, u"Ausgabe"_s), QList<report::Value>{running.expense});
                QCOMPARE(tagged(r, page, BandKind::BroughtForward, u"USt"_s), QList<report::Value>{running.vat});
                QCOMPARE(tagged(r, page, BandKind::BroughtForward, u"Bestand"_s), QList<report::Value>{running.balance});
            }
            Booked onPage;
            for (const report::Value &lfdNr : tagged(r, page, BandKind::Detail, u"lfdNr"_s)) {
                const Booked &b = booked.value(lfdNr.toInteger());
                onPage.income += b.income;
                onPage.expense += b.expense;
                onPage.vat += b.vat;
                // The balance is not summed: it is the Zeilenbestand of the last booking printed
                // so far.
                running.balance = b.balance;
                ++rows;
            }
            running.income += onPage.income;
            running.expense += onPage.expense;
            running.vat += onPage.vat;
            // The last page carries nothing forward; all other pages must carry both their own
            // totals and the running ones.
            if (n == r.pageCount() - 1) {
                QVERIFY(tagged(r, page, BandKind::CarriedForward, u"Einnahme"_s).isEmpty());
                continue;
            }
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"EinnahmeSeite"_s), QList<report::Value>{onPage.income});
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"AusgabeSeite"_s), QList<report::Value>{onPage.expense});
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"UStSeite"_s), QList<report::Value>{onPage.vat});
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"Einnahme"_s), QList<report::Value>{running.income});
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"Ausgabe"_s), QList<report::Value>{running.expense});
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"USt"_s), QList<report::Value>{running.vat});
            QCOMPARE(tagged(r, page, BandKind::CarriedForward, u"Bestand"_s), QList<report::Value>{running.balance});
        }
        // 400 inserted bookings plus the fixture's one April booking give 401 detail rows.
        QCOMPARE(rows, 401);
        // The income bookings at i = 10 and i = 204 hold 9.999.999,99 each, so income passes ten
        // million.
        QVERIFY(running.income > Money::fromInteger(10000000));
        QVERIFY(matchesGolden(u"KassenbuchLang.txt"_s, CodePage1252::encode(report::TextExport::text(r))));
    }

    // No figure is cut: at the measuring resolution every number and date fits its box.
    void everyFigureOfTheLongCashBookFitsItsBox()
    {
        const report::PreparedReport &r = printLongApril();
        // A 1x1 image with dots per metre set from MeasuringDotsPerMm lets QFontMetricsF measure
        // at the report's measuring resolution.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDotsPerMeterX(int(report::MeasuringDotsPerMm * 1000));
        device.setDotsPerMeterY(int(report::MeasuringDotsPerMm * 1000));
        int figures = 0;
        for (const report::PreparedPage &page : r.pages) {
            for (const report::Primitive &p : page.items()) {
                if (p.kind != report::ObjectKind::Text || p.text.isEmpty()
                    || !(p.raw.isNumber() || p.raw.type() == report::Value::Type::Date))
                    continue;
                const QFontMetricsF metrics(report::toQFont(r.styleOf(p).font), &device);
                // Needed width in mm is the text advance divided by dots per mm plus padding on
                // both sides; 1e-3 mm of tolerance absorbs rounding.
                const double needed = metrics.horizontalAdvance(p.text) / report::MeasuringDotsPerMm + 2 * report::TextPadding;
                QVERIFY2(needed <= p.width + 1e-3, qPrintable(u"%1 needs %2 mm in %3 mm"_s.arg(p.text).arg(needed).arg(p.width)));
                ++figures;
            }
        }
        // The long cash book must yield more than 2400 measured figures, so the loop cannot pass
        // by skipping them.
        QVERIFY(figures > 6 * 400);
    }

    // The overviews' data rows name their account, and the group overview's their group.
    void overviewCsvNamesTheAccountAndGroupOfEveryRow_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("first");
        QTest::newRow("accounts") << u"Kontenbersicht1Click"_s
                                  << u"Konto;Kontoname;Art;Datum;Beleg;Text;UStProzent;USt;Netto;Betrag"_s
                                  << u"9000;Anfangsbestand;Einnahmen;01.03.2007;B-001;Anfangsbestand;;0;500;500"_s;
        QTest::newRow("groups") << u"Gruppenbersicht1Click"_s
                                << u"Gruppe;Konto;Kontoname;Art;Datum;Beleg;Text;UStProzent;USt;Netto;Betrag"_s
                                << u"Erlöse;8400;Erlöse 19 % USt;Einnahmen;02.03.2007;B-002;Tageseinnahmen;19;19;100;119"_s;
    }

    void overviewCsvNamesTheAccountAndGroupOfEveryRow()
    {
        QFETCH(QString, handler);
        QFETCH(QString, header);
        QFETCH(QString, first);
        m_f->expectPreview();
        runCommand(handler);
        // QStringList::value returns an empty string for a missing line, so a short export fails
        // the compare instead of crashing.
        const QStringList lines = report::CsvExport::lines(m_f->shown);
        QCOMPARE(lines.value(0), header);
        QCOMPARE(lines.value(1), first);
    }

    void cashBookPdfHasItsPagesAndSearchableText()
    {
        // Only pdftotext is checked, though the test also runs pdfinfo.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // 120 extra bookings on 20.03.2007 push the March cash book to at least three pages.
        for (int i = 0; i < 120; ++i)
            ReportFixture::book(*m_f->data, QStringLiteral("M-%1").arg(i), QStringLiteral("20.03.2007"), QStringLiteral("1,1"),
                                Erloese19, QStringLiteral("Zeile %1").arg(i));
        m_f->expectPreview();
        m_commands->Kassenbuch1Click();
        QVERIFY(m_f->shown.pageCount() >= 3);
        QTemporaryDir dir;
        // With KB_KEEP_PDF set the file goes to the working directory and outlives the test.
        const QString pdf = qEnvironmentVariableIsSet("KB_KEEP_PDF") ? QStringLiteral("kassenbuch.pdf") : dir.filePath(QStringLiteral("kassenbuch.pdf"));
        report::PdfExport::write(m_f->shown, pdf);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        // Takes the text after "Pages:" up to the line end from pdfinfo's output.
        const QString pages = QString::fromUtf8(info.readAllStandardOutput()).section(u"Pages:"_s, 1).section(u'\n', 0, 0).trimmed();
        QCOMPARE(pages, QString::number(m_f->shown.pageCount()));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(extracted.contains(u"Kassenbuch"_s), qPrintable(extracted.left(400)));
        QVERIFY(extracted.contains(u"Beispielfirma"_s));
        QVERIFY(extracted.contains(u"Seite 1 von %1"_s.arg(m_f->shown.pageCount())));
        QVERIFY(extracted.contains(u"Übertrag auf Seite 2"_s));
        QVERIFY(extracted.contains(u"Büromaterial;"_s));
        QVERIFY(extracted.contains(u"Ordner und Papier"_s));
    }
};

QTEST_MAIN(TstReportCommands)
#include "tst_reportcommands.moc"
