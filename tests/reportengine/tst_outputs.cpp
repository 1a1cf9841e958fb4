/*
 * Checks what a prepared report becomes once it leaves preparation: the pixels PageRenderer draws,
 * the saved .frp file, the text, RTF, CSV, HTML, PDF and workbook exports, printing, and the
 * PreviewWindow actions that save, load, print and search. Helpers in the anonymous namespace
 * build fixed reports (a booking list of at least three pages and a one-page chart report) and
 * render a first page at four pixels per page unit. The test class keeps one prepared report and
 * one instance of each exporter, and hands the same exporter list to every preview window it
 * builds. Preview tests drive dialogs through ScriptedUiServices by queuing file names, filters
 * and dialog answers before they trigger an action. Tests that need pdftotext or pdfinfo are
 * skipped when the tool is not installed.
 */
#include "ReportTestSupport.h"

#include "CsvExport.h"
#include "Errors.h"
#include "FrpFile.h"
#include "HtmlExport.h"
#include "PageFonts.h"
#include "PageRenderer.h"
#include "PdfExport.h"
#include "PageView.h"
#include "PdfFileExport.h"
#include "PreviewWindow.h"
#include "PrintableReports.h"
#include "PrinterOutput.h"
#include "RtfExport.h"
#include "ScriptedUiServices.h"
#include "TestFiles.h"
#include "TextExport.h"
#include "WorkbookCells.h"
#include "XlsxExport.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace kb::report;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// Builds 130 rows whose text holds a semicolon and quotes, with an amount of 12345 units times the
// row number and a date cycling through the first 28 days of March 2007. With 5-high detail rows
// this fills at least three pages, which later tests rely on.
PreparedReport threePages()
{
    std::vector<std::vector<Value>> rows;
    // The last row, i = 129, gets 12345 × 130 = 1604850 units, which the CSV shows as 160,485. Its
    // day offset is 129 % 28 = 17, giving 18.03.2007.
    for (int i = 0; i < 130; ++i)
        rows.push_back({Value(u"Zeile %1; \"zitiert\""_s.arg(i)), Value(Money::fromUnits(12345 * (i + 1))), Value(QDate(2007, 3, 1).addDays(i % 28))});
    MemoryDataset data({u"Text"_s, u"Betrag"_s, u"Datum"_s}, rows);
    DatasetRegistry datasets;
    datasets.add(u"D"_s, data);
    ReportTemplate t;
    // The braces and the non-ASCII letters in the title exercise escaping in the RTF and HTML
    // exports.
    ReportObject title = textObject({}, 0, 100, u"Übersicht {Ä}"_s, 8);
    title.font.bold = true;
    t.pageHeader = Band{8, {title}};
    DataSection section;
    // The object names become the CSV and workbook column names, in band order: Datum, Text,
    // Betrag.
    ReportObject amount = textObject(u"Betrag"_s, 100, 30, u"[Betrag]"_s);
    amount.hAlign = HAlign::Right;
    amount.format = u"number:2"_s;
    section.detail = Band{5, {textObject(u"Datum"_s, 0, 25, u"[Datum]"_s), textObject(u"Text"_s, 25, 75, u"[Text]"_s), amount}};
    t.data.push_back(section);
    // [PAGE] and [PAGES] produce the "Seite 3 von N" that the HTML test looks for.
    t.pageFooter = Band{6, {textObject({}, 0, 60, u"Seite [PAGE] von [PAGES]"_s)}};
    return prepare(t, datasets, u"D"_s);
}

// One page: a row per booking with its amount, then a chart of the amounts per account.
PreparedReport chartPage(ChartType type, bool withRows = true)
{
    std::vector<std::vector<Value>> rows;
    if (withRows) {
        // Summed per account, Kasse is 100000 + 50000 = 150000 units (15,00 €), Bank is 205000 −
        // 10000 = 195000 (19,50 €) and Porto is 30000 (3,00 €). The export tests expect exactly
        // these sums.
        const std::pair<const char16_t *, qint64> bookings[] = {
            {u"Kasse", 100000}, {u"Bank", 205000}, {u"Porto", 30000}, {u"Kasse", 50000}, {u"Bank", -10000}};
        for (const auto &[account, units] : bookings)
            rows.push_back({Value(QString::fromUtf16(account)), Value(Money::fromUnits(units))});
    }
    MemoryDataset data({u"Konto"_s, u"Betrag"_s}, rows);
    DatasetRegistry datasets;
    datasets.add(u"D"_s, data);
    ReportObject chart = chartObject({}, u"Konto"_s, u"Betrag"_s);
    chart.chart.type = type;
    return prepare(listWithSummary(u"Betrag"_s, {chart}), datasets, u"D"_s);
}

// Returns the first chart primitive of the first page. If there is none, qFatal ends the whole
// test run at once.
Primitive chartItem(const PreparedReport &report)
{
    for (const Primitive &p : report.pages.front().items()) {
        if (p.kind == ObjectKind::Chart)
            return p;
    }
    qFatal("the page holds no chart");
}

// Paints the first page onto a white image at four pixels per page unit. Every render in a test
// uses the same size and resolution, so two renders can be compared pixel by pixel.
QImage rendered(const PreparedReport &report)
{
    const PreparedPage &page = report.pages.front();
    QImage image(int(page.width * 4), int(page.height * 4), QImage::Format_RGB32);
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    image.fill(Qt::white);
    QPainter painter(&image);
    PageRenderer::paint(painter, report, page);
    return image;
}

} // namespace

class TstOutputs : public QObject
{
    Q_OBJECT

private:
    // Prepared once per test object. Tests that need a changed report copy it first.
    PreparedReport m_report = threePages();
    TextExport m_text;
    RtfExport m_rtf;
    CsvExport m_csv;
    HtmlExport m_html;
    PdfFileExport m_pdf;
    FormatSettings m_formats;
    // m_formats is declared above m_xlsx, so it is already constructed when its reference is
    // handed to the workbook exporter.
    XlsxExport m_xlsx{m_formats};
    // The preview's save dialog offers the export formats in this order, after the report file, as
    // the save test checks.
    std::vector<const ReportExport *> m_exports{&m_text, &m_rtf, &m_csv, &m_html, &m_pdf, &m_xlsx};

private slots:
    // Each row gives the box alignment, the text and whether word wrap is on. The elided row
    // already carries its ellipsis, and the wrapped row is meant to stay on one line.
    void oneLineTextStandsWhereTheBoxLayoutPutsIt_data()
    {
        QTest::addColumn<int>("hAlign");
        QTest::addColumn<int>("vAlign");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("left, top") << int(HAlign::Left) << int(VAlign::Top) << u"Bürobedarf"_s << false;
        QTest::newRow("right, middle") << int(HAlign::Right) << int(VAlign::Middle) << u"-1.234,56 €"_s << false;
        QTest::newRow("centred, bottom") << int(HAlign::Center) << int(VAlign::Bottom) << u"Seite 3 von 12"_s << false;
        QTest::newRow("elided, right") << int(HAlign::Right) << int(VAlign::Top) << u"Geldtransit an B…"_s << false;
        QTest::newRow("wrapped, one line") << int(HAlign::Left) << int(VAlign::Middle) << u"Geldtransit an Bank"_s << true;
    }

    // A fitted line is drawn from its baseline, not through the painter's box layout: it must
    // stand exactly where that layout puts it, pixel for pixel.
    void oneLineTextStandsWhereTheBoxLayoutPutsIt()
    {
        QFETCH(int, hAlign);
        QFETCH(int, vAlign);
        QFETCH(QString, text);
        QFETCH(bool, wrapped);
        // A hand-built report with one style and one text primitive at fractional coordinates, so
        // any rounding in the fitted path would show in the pixels.
        PreparedReport report;
        Style style;
        style.wordWrap = wrapped;
        style.hAlign = HAlign(hAlign);
        style.vAlign = VAlign(vAlign);
        report.styles.push_back(style);
        Primitive item;
        // The comma operator chains the four assignments on one line.
        item.x = 10.3f, item.y = 7.7f, item.width = 45, item.height = 9;
        item.text = text;
        PreparedPage page(80, 30);
        page.add(item);
        report.pages.push_back(page);
        const auto image = [] {
            // 20 pixels per page unit, with a resolution set to the same scale.
            QImage image(80 * 20, 30 * 20, QImage::Format_RGB32);
            image.setDotsPerMeterX(20000);
            image.setDotsPerMeterY(20000);
            image.fill(Qt::white);
            return image;
        };
        QImage drawn = image(), expected = image();
        {
            QPainter painter(&drawn);
            // Texts::Fitted selects the baseline drawing path under test.
            PageRenderer::paint(painter, report, report.pages.front(), {}, -1, PageRenderer::Texts::Fitted);
        }
        {
            QPainter painter(&expected);
            // The reference draws the same text through QPainter's own rectangle layout, with the
            // same antialiasing, font and alignment flags.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(toQFont(style.font));
            const int flags = Qt::TextDontClip | (wrapped ? Qt::TextWordWrap : 0)
                              | (hAlign == int(HAlign::Right) ? Qt::AlignRight : hAlign == int(HAlign::Center) ? Qt::AlignHCenter : Qt::AlignLeft)
                              | (vAlign == int(VAlign::Bottom) ? Qt::AlignBottom : vAlign == int(VAlign::Middle) ? Qt::AlignVCenter : Qt::AlignTop);
            // The reference applies the text padding on the left and right only, scaled by 20. Top
            // and bottom use the full box height.
            const double pad = TextPadding * 20;
            painter.drawText(QRectF(item.x * 20 + pad, item.y * 20, item.width * 20 - 2 * pad, item.height * 20), flags, text);
        }
        // Guards against a pass in which both images are blank.
        QVERIFY(drawn != image());
        QCOMPARE(drawn, expected);
    }

    void preparedReportFileReadsBackEqual()
    {
        // The round trip is checked on a report of several pages.
        QVERIFY(m_report.pageCount() >= 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bericht.frp"_s);
        FrpFile::save(m_report, path);
        QCOMPARE(FrpFile::load(path), m_report);
        // Overwrites the file with a short byte string that is not a valid prepared report.
        // Loading it must throw Error rather than return a report.
        testfiles::writeBytes(path, "KBFRP but not really");
        QVERIFY_THROWS_EXCEPTION(Error, FrpFile::load(path));
    }

    // Both chart kinds, with and without rows. Even without rows, the chart must draw something
    // inside its box.
    void chartIsDrawnInItsRectangleOnly_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withRows");
        QTest::newRow("pie") << int(ChartType::Pie) << true;
        QTest::newRow("bars") << int(ChartType::Bar) << true;
        QTest::newRow("pie without rows") << int(ChartType::Pie) << false;
        QTest::newRow("bars without rows") << int(ChartType::Bar) << false;
    }

    void chartIsDrawnInItsRectangleOnly()
    {
        QFETCH(int, type);
        QFETCH(bool, withRows);
        const PreparedReport report = chartPage(ChartType(type), withRows);
        // A copy whose first page keeps every primitive except the chart. The pixel difference
        // between the two renders is therefore exactly what the chart drew.
        PreparedReport without = report;
        without.pages.front() = PreparedPage(report.pages.front().width, report.pages.front().height);
        for (const Primitive &p : report.pages.front().items()) {
            if (p.kind != ObjectKind::Chart)
                without.pages.front().add(p);
        }
        const QImage with = rendered(report);
        const QImage plain = rendered(without);
        const Primitive chart = chartItem(report);
        // toAlignedRect rounds outward to whole pixels, so antialiased pixels on the boundary
        // still count as inside.
        const QRect box = QRectF(chart.x * 4, chart.y * 4, chart.width * 4, chart.height * 4).toAlignedRect();
        int inside = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) == plain.pixel(x, y))
                    continue;
                QVERIFY2(box.contains(x, y), qPrintable(u"drawn outside at %1, %2"_s.arg(x).arg(y)));
                ++inside;
            }
        }
        // More than 1 % of the box's pixels must change. For example, a 400 × 300 pixel box needs
        // over 1200 changed pixels.
        QVERIFY2(inside > box.width() * box.height() / 100, qPrintable(QString::number(inside)));
    }

    void chartShowsInThePdfAndAsItsTableInTheDataExports()
    {
        // The per-account sums from chartPage must appear as table rows in each drawing-free
        // export.
        const PreparedReport report = chartPage(ChartType::Pie);
        // A regular expression is used because the text export pads the space between the label
        // and the amount.
        const QRegularExpression kasse(u"Kasse +15,00 €"_s);
        QVERIFY(TextExport::text(report).contains(kasse));
        QVERIFY(HtmlExport::html(report).contains(u">Bank</td><td style=\"text-align:right\">19,50 €</td>"_s));
        QVERIFY(RtfExport::rtf(report).contains("\\tab{\\f0\\fs18 Porto}\\tab{\\f0\\fs18 3,00 \\u8364?}"));
        QCOMPARE(CsvExport::lines(report).size(), 6);
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"chart.pdf"_s);
        // The PDF is checked through the text pdftotext extracts, so only the account labels are
        // compared, not the layout.
        PdfExport::write(report, path);
        QProcess text;
        // The "-" argument makes pdftotext write to standard output.
        text.start(u"pdftotext"_s, {path, u"-"_s});
        QVERIFY(text.waitForFinished());
        const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &account : {u"Kasse"_s, u"Bank"_s, u"Porto"_s})
            QVERIFY2(pdf.contains(account), qPrintable(pdf));
    }

    void chartSurvivesThePreparedReportFile()
    {
        const PreparedReport report = chartPage(ChartType::Bar);
        // The chart's data is held once in report.charts, apart from the page primitives, and the
        // file round trip must keep it.
        QCOMPARE(report.charts.size(), size_t(1));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"chart.frp"_s);
        FrpFile::save(report, path);
        QCOMPARE(FrpFile::load(path), report);
    }

    void preparedReportFileOfTheFirstVersionStillLoads()
    {
        // A file in the first format version from the test data directory. It has no chart table,
        // yet it must still load with its one page, an empty chart list and its band texts.
        const PreparedReport old = FrpFile::load(QStringLiteral(KB_DATA_DIR "/version1.frp"));
        QCOMPARE(old.pageCount(), 1);
        QVERIFY(old.charts.empty());
        QCOMPARE(texts(old.pages.front(), BandKind::Detail), (QStringList{u"Bürobedarf|23,80 €"_s, u"Porto|0,85 €"_s}));
        QCOMPARE(texts(old.pages.front(), BandKind::Summary), QStringList{u"24,65 €"_s});
    }

    // The CSV carries raw values, not formatted ones: 12345 units appear as 1,2345 rather than a
    // two-decimal currency. The field containing a semicolon and quotes is quoted, with its quotes
    // doubled.
    void csvHoldsTheRowsWithRawValues()
    {
        const QStringList lines = CsvExport::lines(m_report);
        // A header plus the 130 rows, with nothing from the page breaks between them.
        QCOMPARE(lines.size(), 131);
        QCOMPARE(lines[0], u"Datum;Text;Betrag"_s);
        QCOMPARE(lines[1], u"01.03.2007;\"Zeile 0; \"\"zitiert\"\"\";1,2345"_s);
        QCOMPARE(lines[130], u"18.03.2007;\"Zeile 129; \"\"zitiert\"\"\";160,485"_s);
    }

    // The rows of each group carry the group's values, whatever page they stand on.
    void dataRowsNameTheirGroups()
    {
        // 70 Kasse rows spill onto a second page, followed by 10 Bank rows. Amounts are 10000
        // units per row number, which the CSV writes as plain whole numbers.
        std::vector<std::vector<Value>> rows;
        for (int i = 0; i < 80; ++i)
            rows.push_back({Value(i < 70 ? u"Kasse"_s : u"Bank"_s), Value(qint64(i + 1)), Value(Money::fromUnits(10000 * (i + 1)))});
        MemoryDataset data({u"Konto"_s, u"Nr"_s, u"Betrag"_s}, rows);
        DatasetRegistry datasets;
        datasets.add(u"D"_s, data);
        ReportTemplate t;
        DataSection section;
        // The group header's object named Konto gives the CSV its first column, ahead of the
        // detail band's Nr and Betrag.
        section.groups.push_back(Group{u"Konto"_s, false, false,
                                       Band{5, {textObject({}, 0, 20, u"Konto:"_s), textObject(u"Konto"_s, 20, 40, u"[Konto]"_s)}},
                                       std::nullopt});
        section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s), textObject(u"Betrag"_s, 20, 30, u"[Betrag]"_s)}};
        t.data.push_back(section);
        const PreparedReport report = prepare(t, datasets, u"D"_s);
        QVERIFY(report.pageCount() >= 2);
        const QStringList lines = CsvExport::lines(report);
        QCOMPARE(lines.size(), 81);
        QCOMPARE(lines[0], u"Konto;Nr;Betrag"_s);
        QCOMPARE(lines[1], u"Kasse;1;1"_s);
        QCOMPARE(lines[70], u"Kasse;70;70"_s);
        QCOMPARE(lines[71], u"Bank;71;71"_s);
    }

    // The workbook must keep the header texts, dates as numbers with a date format, and amounts as
    // numbers with a currency format. Cells are looked up by A1-style references.
    void workbookHoldsTheDataRowsAsTyped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bericht.xlsx"_s);
        m_xlsx.write(m_report, path);
        const QMap<QString, testfiles::WorkbookCell> cells = testfiles::workbookCells(path);
        QCOMPARE(cells.value(u"A1"_s).value, u"Datum"_s);
        QCOMPARE(cells.value(u"B1"_s).value, u"Text"_s);
        QCOMPARE(cells.value(u"C1"_s).value, u"Betrag"_s);
        // The date cell holds a day number with the format dd.mm.yyyy, not a text.
        QCOMPARE(cells.value(u"A2"_s), (testfiles::WorkbookCell{u"39142"_s, u"dd.mm.yyyy"_s}));
        QCOMPARE(cells.value(u"B2"_s).value, u"Zeile 0; \"zitiert\""_s);
        // Row 131 is the last data row: 1604850 units written as 160.485 with a decimal point. The
        // currency appears only through the number format.
        QCOMPARE(cells.value(u"C131"_s), (testfiles::WorkbookCell{u"160.485"_s, u"#,##0.00 \"€\";-#,##0.00 \"€\""_s}));
        QVERIFY(!cells.contains(u"A132"_s));
        // A target directory that does not exist makes write throw Error.
        QVERIFY_THROWS_EXCEPTION(Error, m_xlsx.write(m_report, dir.filePath(u"fehlt/bericht.xlsx"_s)));
    }

    // Tab stops count from the paragraph's left edge: each one right of the one before and of the
    // edge, one per piece of text, so that a word processor keeps every value in its column.
    void rtfTabStopsStandWhereTheColumnsDo()
    {
        // The list report and the chart report are checked in one RTF byte stream.
        const QByteArray rtf = RtfExport::rtf(m_report) + RtfExport::rtf(chartPage(ChartType::Pie));
        // No left indent appears anywhere, so tab positions count from the paragraph's edge.
        QVERIFY(!rtf.contains("\\li"));
        const QRegularExpression stop(u"\\\\tx(\\d+)"_s);
        int paragraphs = 0;
        for (const QByteArray &paragraph : rtf.split('\n')) {
            if (!paragraph.startsWith("\\pard"))
                continue;
            ++paragraphs;
            // Each stop must be greater than the one before it, and the first must be above zero.
            long previous = 0;
            int stops = 0;
            for (const QRegularExpressionMatch &m : stop.globalMatch(QString::fromLatin1(paragraph))) {
                QVERIFY2(m.captured(1).toLong() > previous, paragraph.constData());
                previous = m.captured(1).toLong();
                ++stops;
            }
            // Each paragraph must hold as many \tab{ groups as it has \tx stops.
            QCOMPARE(paragraph.count("\\tab{"), stops);
        }
        // Ensures the checks ran over many paragraphs: more than three per page of the list
        // report.
        QVERIFY(paragraphs > 3 * m_report.pageCount());
    }

    // The text export widens a column rather than cutting a figure or a text.
    void textExportNeverCuts()
    {
        // 10026789000 units format as 1.002.678,90 and 164126000 as 16.412,60. Both are wider than
        // the 14-wide amount box, and the account text wraps in its 20-wide box.
        MemoryDataset data({u"Konto"_s, u"Betrag"_s}, {{Value(u"Geldtransit an Bank"_s), Value(Money::fromUnits(10026789000))},
                                                      {Value(u"Porto"_s), Value(Money::fromUnits(164126000))}});
        DatasetRegistry datasets;
        datasets.add(u"D"_s, data);
        ReportTemplate t;
        DataSection section;
        ReportObject amount = textObject(u"Betrag"_s, 20, 14, u"[Betrag]"_s);
        amount.hAlign = HAlign::Right;
        amount.format = u"number:2"_s;
        ReportObject account = textObject(u"Konto"_s, 0, 20, u"[Konto]"_s);
        account.wordWrap = true;
        account.stretch = true;
        // The "|" object marks the amount column's right edge. A line with the whole figure
        // directly before it shows that the figure was kept and still right-aligned.
        section.detail = Band{5, {account, amount, textObject(u"Rand"_s, 34, 10, u"|"_s)}};
        t.data.push_back(section);
        const QStringList lines = TextExport::text(prepare(t, datasets, u"D"_s)).split(u"\r\n"_s);
        QVERIFY2(lines.filter(u"1.002.678,90 |"_s).size() == 1, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(u"16.412,60 |"_s).size() == 1, qPrintable(lines.join(u'\n')));
        // The wrapped account may span several lines, but its words must appear in order.
        QVERIFY(lines.join(u' ').simplified().startsWith(u"Geldtransit"_s));
        QVERIFY(lines.join(u' ').contains(u"Bank"_s));
    }

    void drawingFreeExportsKeepPagesAndCharacters()
    {
        // Pages are separated by form feeds, so a report of n pages holds n − 1 of them.
        const QString text = TextExport::text(m_report);
        QCOMPARE(text.count(u'\f'), m_report.pageCount() - 1);
        // The text export pads the date column to its width before the text column.
        QVERIFY(text.contains(u"01.03.2007      Zeile 0; \"zitiert\""_s));
        const QByteArray rtf = RtfExport::rtf(m_report);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
        // RTF breaks pages with \pagebb, once between each pair of pages.
        QCOMPARE(rtf.count("\\pagebb"), m_report.pageCount() - 1);
        QVERIFY(rtf.contains("{\\f0\\fs18\\b \\u220?bersicht \\{\\u196?\\}}"));
        const QString html = HtmlExport::html(m_report, u"Bericht"_s);
        // HTML writes one page table per page, and double quotes become &quot;.
        QCOMPARE(html.count(u"<table class=\"page\">"_s), m_report.pageCount());
        QVERIFY(html.contains(u"Zeile 0; &quot;zitiert&quot;"_s));
        QVERIFY(html.contains(u"Seite 3 von %1"_s.arg(m_report.pageCount())));
    }

    void saveOffersTheFormatsInOrderAndGivesTheNameTheirExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // In every row the chosen filter decides the extension, replacing a different one or
        // adding one where the name has none. The report file filter writes the .frp format
        // whatever was typed.
        QTest::newRow("CSV under a .txt name") << u"CSV File (*.csv)"_s << u"x.txt"_s << u"x.csv"_s;
        QTest::newRow("text without extension") << u"ASCII Text file (*.txt)"_s << u"bericht"_s << u"bericht.txt"_s;
        QTest::newRow("report file") << u"Report file (*.frp)"_s << u"bericht.htm"_s << u"bericht.frp"_s;
        QTest::newRow("HTML") << u"HTML file (*.htm)"_s << u"b.html"_s << u"b.htm"_s;
        QTest::newRow("RTF") << u"Rich Text file (*.rtf)"_s << u"b"_s << u"b.rtf"_s;
        QTest::newRow("PDF") << u"PDF file (*.pdf)"_s << u"b"_s << u"b.pdf"_s;
        QTest::newRow("workbook") << u"Excel workbook (*.xlsx)"_s << u"b.csv"_s << u"b.xlsx"_s;
    }

    void saveOffersTheFormatsInOrderAndGivesTheNameTheirExtension()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QString, written);
        QTemporaryDir dir;
        ScriptedUiServices ui;
        QPrinter printer;
        PreviewWindow preview(m_report, ui, printer, m_exports, false, PreviewButtons{});
        // The report file comes first, then one filter per exporter in the order of m_exports.
        QCOMPARE(preview.saveFilters(), u"Report file (*.frp);;ASCII Text file (*.txt);;Rich Text file (*.rtf);;"
                                        "CSV File (*.csv);;HTML file (*.htm);;PDF file (*.pdf);;Excel workbook (*.xlsx)"_s);
        // The scripted save dialog answers with this name and this filter.
        ui.fileNames << dir.filePath(name);
        ui.selectedFilters << filter;
        preview.action(u"save"_s)->trigger();
        // No error message may be shown, and the directory must hold exactly one file, the one
        // with the filter's extension.
        QCOMPARE(ui.texts(ScriptedUiServices::Kind::Error), QStringList());
        QCOMPARE(testfiles::tree(dir.path()), QStringList{written});
    }

    void saveAsksBeforeReplacingTheFileItReallyWrites_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("replaced");
        // The typed name is x.txt, but the CSV filter makes x.csv the file actually written. Only
        // that file's existence may lead to the replace question.
        QTest::newRow("the typed name exists, the written one does not") << u"x.txt"_s << 0 << false;
        QTest::newRow("the written file exists, kept on No") << u"x.csv"_s << int(QMessageBox::No) << false;
        QTest::newRow("the written file exists, replaced on Yes") << u"x.csv"_s << int(QMessageBox::Yes) << true;
    }

    void saveAsksBeforeReplacingTheFileItReallyWrites()
    {
        QFETCH(QString, existing);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        testfiles::writeBytes(dir.filePath(existing), "old");
        ScriptedUiServices ui;
        QPrinter printer;
        PreviewWindow preview(m_report, ui, printer, m_exports, false, PreviewButtons{});
        ui.fileNames << dir.filePath(u"x.txt"_s);
        ui.selectedFilters << u"CSV File (*.csv)"_s;
        // Only rows that expect the question queue an answer for the dialog named
        // ReplaceFileQuestion.
        if (answer != 0)
            ui.expectDialog(u"ReplaceFileQuestion"_s, [answer](QDialog &) { return answer; });
        preview.action(u"save"_s)->trigger();
        // The old content changes only when the answer allowed replacing it.
        QCOMPARE(testfiles::readBytes(dir.filePath(existing)) != "old", replaced);
        QVERIFY(QFileInfo::exists(dir.filePath(u"x.csv"_s)));
    }

    void printWorksWithoutAnyPrinterInTheSystem_data()
    {
        QTest::addColumn<bool>("fileChosenInSetup");
        QTest::newRow("nothing set up: asks for a PDF file") << false;
        QTest::newRow("a PDF file set up: the print dialog prints to it") << true;
    }

    // Print is never disabled: without a printer the pages go to a PDF file, the one chosen under
    // "Drucker einrichten" or, without one, a file asked for this print.
    void printWorksWithoutAnyPrinterInTheSystem()
    {
        // Only the QPrinter handed to the preview is configured, so the test depends on no
        // installed printer.
        QFETCH(bool, fileChosenInSetup);
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"gedruckt.pdf"_s);
        ScriptedUiServices ui;
        QPrinter printer;
        if (fileChosenInSetup) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // When a PDF file is set up, the print dialog is expected and accepted, and no save
            // dialog may appear.
            ui.expectDialog(u"QPrintDialog"_s, [](QDialog &) { return int(QDialog::Accepted); });
        } else {
            ui.fileNames << path;
        }
        PreviewWindow preview(m_report, ui, printer, m_exports, false, PreviewButtons{});
        QVERIFY(preview.action(u"print"_s)->isEnabled());
        preview.action(u"print"_s)->trigger();
        // Every queued answer must have been consumed, which proves the expected dialog was really
        // shown.
        QVERIFY(ui.allAnswersTaken());
        // Without a file set up, the target comes from one save dialog that offers only the PDF
        // filter.
        QCOMPARE(ui.texts(ScriptedUiServices::Kind::SaveFile),
                 fileChosenInSetup ? QStringList() : QStringList{u"PDF file (*.pdf)"_s});
        QProcess info;
        info.start(u"pdfinfo"_s, {path});
        QVERIFY(info.waitForFinished());
        // The "Pages:" line from pdfinfo must give the report's page count.
        QCOMPARE(QString::fromUtf8(info.readAllStandardOutput()).section(u"Pages:"_s, 1).section(u'\n', 0, 0).trimmed(),
                 QString::number(m_report.pageCount()));
        // A file asked for just this print is not left in the printer's settings, while a file set
        // up beforehand stays.
        QCOMPARE(printer.outputFileName(), fileChosenInSetup ? path : QString());
    }

    void printingSendsThePageRangeAsOftenAsAsked()
    {
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QTemporaryDir dir;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"gedruckt.pdf"_s));
        // Pages 2 to 3 in two copies: 2 pages × 2 = 4 pages in the PDF.
        PrinterOutput::print(m_report, printer, 2, 3, 2);
        QProcess info;
        info.start(u"pdfinfo"_s, {printer.outputFileName()});
        QVERIFY(info.waitForFinished());
        QCOMPARE(QString::fromUtf8(info.readAllStandardOutput()).section(u"Pages:"_s, 1).section(u'\n', 0, 0).trimmed(), u"4"_s);
    }

    void loadShowsTheSavedReport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"alt.frp"_s);
        // The file to load is a one-page copy, so a successful load shows up as a change in the
        // page count.
        PreparedReport small = m_report;
        small.pages.resize(1);
        FrpFile::save(small, path);
        ScriptedUiServices ui;
        QPrinter printer;
        PreparedReport shown = m_report;
        // The preview is given shown, and the load action must replace that same report with the
        // file's content.
        PreviewWindow preview(shown, ui, printer, m_exports, false, PreviewButtons{});
        ui.fileNames << path;
        preview.action(u"load"_s)->trigger();
        QCOMPARE(shown, small);
    }

    void findMarksEveryHitAndStepsThroughThem()
    {
        ScriptedUiServices ui;
        QPrinter printer;
        PreviewWindow preview(m_report, ui, printer, m_exports, false, PreviewButtons{});
        preview.resize(800, 600);
        // The search ignores case: "ZEILE 12" matches row 12 and rows 120 to 129, which is 11
        // hits.
        QCOMPARE(preview.find(u"ZEILE 12"_s), 11); // 12 and 120 to 129
        // After find, the page holding the first hit is current.
        QCOMPARE(preview.currentPage(), 0);
        preview.findNext(1);
        // Stepping forward reaches row 120 on the third page, and stepping back returns to the
        // first page.
        QCOMPARE(preview.currentPage(), 2);
        preview.findNext(-1);
        QCOMPARE(preview.currentPage(), 0);
        // A term with no hit returns 0.
        QCOMPARE(preview.find(u"nirgends"_s), 0);
    }

    void pagesAreRenderedOnlyWhenInSight()
    {
        // Copies of the second page pad the report to 60 pages.
        PreparedReport big = m_report;
        while (big.pageCount() < 60)
            big.pages.push_back(m_report.pages[1]);
        ScriptedUiServices ui;
        QPrinter printer;
        PreviewWindow preview(big, ui, printer, m_exports, false, PreviewButtons{});
        preview.resize(800, 600);
        preview.show();
        // Pages are only rendered once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.goToPage(big.pageCount() - 1);
        QCoreApplication::processEvents();
        // After jumping to the last page, only the pages in sight may have been rendered: at least
        // one and at most four of the sixty.
        QVERIFY(preview.view().renderedPages() >= 1);
        QVERIFY(preview.view().renderedPages() <= 4);
        QCOMPARE(preview.currentPage(), big.pageCount() - 1);
    }
};

QTEST_MAIN(TstOutputs)
#include "tst_outputs.moc"
