/*
 * Tests DesignCommands, the handlers that open a report template in the designer. init builds a
 * fresh ledger for each test and replaces frReport1's designer callback with one that stores a
 * snapshot. The snapshot holds the main dataset, the file name, the companies, dates and count of
 * the main cursor's rows, Print1, and the company and booking tables' states. Each test runs one
 * handler and checks the snapshot, or checks that none was taken when the command fails.
 */
#include "DatasetCatalog.h"
#include "DesignCommands.h"
#include "Errors.h"
#include "FormatSettings.h"
#include "LedgerFixture.h"
#include "ReportComponents.h"
#include "ReportRunner.h"
#include "ScriptedUiServices.h"

#include <QFile>
#include <QPrinter>
#include <QTest>

using namespace kb;
using namespace kb::test;

// What the design commands hand to the designer: the main dataset, the loaded template, the data
// behind it and Print1. The designer is replaced by one that notes what it was opened on.
class TstDesignCommands : public QObject
{
    Q_OBJECT

private:
    // The designer's view as noted at the moment it opened. The sets drop duplicates, and rows
    // counts every row read.
    struct Opened
    {
        QString mainDataset;
        QString fileName;
        QSet<qint64> companies;
        QSet<QString> dates;
        int rows = 0;
        QString print1;
        bool companyInEdit = false;
        bool kasseFiltered = false;
    };

    // Three bookings of the company and one of a second company; two account groups.
    struct Fixture
    {
        // Adds two account groups with one account each, and a booking of company 2 from November
        // 2006. The three bookings made through book() belong to the data form's company, the only
        // one the cash book design sees.
        Fixture()
        {
            ledger.execute({
                QStringLiteral("INSERT INTO \"GRUPPEN\" (\"Gruppe\", \"Typ\") VALUES ('Erlöse', 'E'), ('Kosten', 'A')"),
                QStringLiteral("INSERT INTO \"GRPLINK\" (\"GruppenID\", \"KontoID\", \"Kontoname\", \"Typ\") VALUES "
                               "(1, 2, 'Erlöse 19 % USt', 'E'), (2, 5, 'Porto', 'A')"),
                QStringLiteral("INSERT INTO \"KASSE\" (\"Firma_ID\", \"lfdNr\", \"BelegNr\", \"Datum\", \"Buchungsbetrag\", \"KontoID\", \"Text\") "
                               "VALUES (2, 1, 'Z-001', '2006-11-20', 42, 2, 'Andere Firma')"),
            });
            data = std::make_unique<TDataForm>(ledger.path(), ui);
            book(*data, QStringLiteral("B-001"), QStringLiteral("01.03.2007"), QStringLiteral("500"), Anfangsbestand);
            book(*data, QStringLiteral("B-002"), QStringLiteral("02.03.2007"), QStringLiteral("119"), Erloese19);
            book(*data, QStringLiteral("B-003"), QStringLiteral("02.04.2007"), QStringLiteral("0,85"), Porto);
            // This pointer comes from ReportRunner::components. The tests read and replace
            // frReport1's designer through it.
            reports = &ReportRunner::components(*data, ui, formats, printer);
        }
        QString templatePath(const QString &name) const { return reports->templatePath(name); }

        // Declaration order matters: ledger and ui exist before data is built from ledger.path()
        // and ui, and data is destroyed before them.
        LedgerFixture ledger;
        ScriptedUiServices ui;
        FormatSettings formats;
        QPrinter printer;
        std::unique_ptr<TDataForm> data;
        ReportComponents *reports = nullptr;
    };

    std::unique_ptr<Fixture> m_f;
    std::unique_ptr<DesignCommands> m_commands;
    std::optional<Opened> m_opened;

    // Walks the cursor from first to eof, so it moves the cursor. The field test therefore uses
    // its own callback to check the position.
    Opened snapshot(report::Report &report, Cursor &rows)
    {
        Opened o;
        o.mainDataset = report.mainDataset();
        o.fileName = report.fileName();
        for (rows.first(); !rows.eof(); rows.next()) {
            o.companies << rows.fieldByName(QStringLiteral("Firma_ID")).asInteger();
            o.dates << rows.fieldByName(QStringLiteral("Datum")).asString();
            ++o.rows;
        }
        o.print1 = m_f->data->FirmaTable.fieldByName(QStringLiteral("Print1")).asString();
        o.companyInEdit = m_f->data->FirmaTable.state() == CursorState::Edit;
        o.kasseFiltered = m_f->data->KasseTable.isFiltered();
        return o;
    }

private slots:
    void init()
    {
        m_f = std::make_unique<Fixture>();
        m_commands = std::make_unique<DesignCommands>(*m_f->data, m_f->ui, m_f->formats, m_f->printer);
        m_opened.reset();
        // frDBDataSet1 is read from the booking table, and any other main dataset from Query.
        m_f->reports->frReport1.designer = [this](report::Report &report) {
            Cursor &rows = report.mainDataset() == QLatin1String("frDBDataSet1") ? static_cast<Cursor &>(m_f->data->KasseTable)
                                                                                  : static_cast<Cursor &>(m_f->data->Query);
            m_opened = snapshot(report, rows);
        };
    }

    // m_commands was built from fixture members, so it is destroyed before the fixture.
    void cleanup()
    {
        m_commands.reset();
        m_f.reset();
    }

    void overviewDesignsSeeAllCompaniesAndDates_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<int>("rows");
        // Four bookings; the group overview leaves out the opening balance, whose account is in no group.
        QTest::newRow("accounts") << QStringLiteral("Kontenbersicht2Click") << QStringLiteral("Konten.frf") << 4;
        // Three rows: the booking on the opening-balance account drops out because that account is
        // in no group.
        QTest::newRow("groups") << QStringLiteral("Gruppenbersicht2Click") << QStringLiteral("Gruppen.frf") << 3;
    }

    // Runs the handler named by the row. Both overviews must reach the bookings of both companies
    // across dates in different months and years.
    void overviewDesignsSeeAllCompaniesAndDates()
    {
        QFETCH(QString, handler);
        QFETCH(QString, templateFile);
        QFETCH(int, rows);
        if (handler == QLatin1String("Kontenbersicht2Click"))
            m_commands->Kontenbersicht2Click();
        else
            m_commands->Gruppenbersicht2Click();
        QVERIFY(m_opened);
        QCOMPARE(m_opened->mainDataset, QStringLiteral("frDBDataSet3"));
        QCOMPARE(m_opened->fileName, m_f->templatePath(templateFile));
        QCOMPARE(m_opened->companies, (QSet<qint64>{1, 2}));
        QVERIFY(m_opened->dates.contains(QStringLiteral("02.04.2007")));
        QVERIFY(m_opened->dates.contains(QStringLiteral("20.11.2006")));
        QCOMPARE(m_opened->rows, rows);
        // Overview designs see this placeholder in Print1, not a period.
        QCOMPARE(m_opened->print1, QStringLiteral("... bis ..."));
        QVERIFY(m_opened->companyInEdit);
    }

    // Print1 gets a period and is posted first, so the test shows the cash book design leaves an
    // existing value alone and the company record out of edit.
    void cashBookDesignSeesTheUnfilteredBookingsAndLeavesPrint1()
    {
        m_f->data->FirmaTable.edit();
        m_f->data->FirmaTable.fieldByName(QStringLiteral("Print1")).setAsString(QStringLiteral("01.03.2007 bis 31.03.2007"));
        m_f->data->FirmaTable.post();
        m_commands->Kassenbuch4Click();
        QVERIFY(m_opened);
        QCOMPARE(m_opened->mainDataset, QStringLiteral("frDBDataSet1"));
        QCOMPARE(m_opened->fileName, m_f->templatePath(QStringLiteral("Kassenbuch.frf")));
        QVERIFY(!m_opened->kasseFiltered);
        QCOMPARE(m_opened->companies, QSet<qint64>{1});
        QCOMPARE(m_opened->rows, 3);
        QCOMPARE(m_opened->print1, QStringLiteral("01.03.2007 bis 31.03.2007"));
        QVERIFY(!m_opened->companyInEdit);
    }

    // What the designer's field list and expression check read: the fields of every dataset the
    // report names, the company record's among them, without moving the booking cursor. A query
    // that is not open is left closed (it may hold no statement yet) and its fields unknown.
    void theDesignerReadsTheDatasetsFields()
    {
        // Replaces the designer with one that records the booking cursor's position and a dataset
        // catalog, without walking any rows.
        std::optional<report::DatasetCatalog> catalog;
        int position = -1;
        m_f->reports->frReport1.designer = [&](report::Report &report) {
            position = m_f->data->KasseTable.position();
            catalog.emplace(report.datasets(), report.mainDataset());
        };
        // Closes Query and clears its SQL, so the catalog must mark frDBDataSet3 unavailable and
        // the query must stay closed.
        m_f->data->Query.close();
        m_f->data->Query.setSql({});
        m_commands->Kassenbuch4Click();
        QVERIFY(catalog);
        QCOMPARE(m_f->data->KasseTable.position(), position);
        QCOMPARE(catalog->mainDataset(), QStringLiteral("frDBDataSet1"));
        QVERIFY(catalog->find(QStringLiteral("frDBDataSet1"))->fields.contains(QStringLiteral("Buchungsbetrag")));
        QVERIFY(catalog->find(QStringLiteral("frDBDataSet2"))->fields.contains(QStringLiteral("Kontoname")));
        QVERIFY(catalog->find(QStringLiteral("Firma"))->fields.contains(QStringLiteral("Print1")));
        QVERIFY(!catalog->find(QStringLiteral("frDBDataSet3"))->unavailable.isEmpty());
        QVERIFY(!m_f->data->Query.isOpen());

        // The account overview calls the designer again, and emplace replaces the catalog. This
        // time the opened query's fields are known.
        m_commands->Kontenbersicht2Click();
        const report::DatasetCatalog::Dataset *query = catalog->find(QStringLiteral("frDBDataSet3"));
        QVERIFY(query->unavailable.isEmpty());
        QVERIFY(query->fields.contains(QStringLiteral("KontoNr")));
        QVERIFY(query->fields.contains(QStringLiteral("Buchungsbetrag")));
    }

    void missingTemplateEndsTheCommand()
    {
        // With Gruppen.frf removed, the command must throw FileError before the designer callback
        // runs.
        QFile::remove(m_f->templatePath(QStringLiteral("Gruppen.frf")));
        QVERIFY_THROWS_EXCEPTION(FileError, m_commands->Gruppenbersicht2Click());
        QVERIFY(!m_opened);
    }
};

QTEST_MAIN(TstDesignCommands)
#include "tst_designcommands.moc"
