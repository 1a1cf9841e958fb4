/*
 * Checks how prepare turns a template and its datasets into pages: page breaks, room reserved at
 * the page foot, carried and brought-forward totals, group headers and footers, aggregates,
 * stretching and shrinking text, charts, errors and cancelling. Helpers build booking rows,
 * one-section templates and a ledger template, and they read back per-page detail sums and chart
 * slices from the prepared pages. Most datasets are CountingDataset instances, whose walks counter
 * lets a test check how often a dataset was read. Amounts are given in units, and the expected
 * texts show 10000 units as 1 (11000 units print as 1,10 €).
 */
#include "ReportTestSupport.h"

#include "Errors.h"

#include <QTest>

#include <cmath>

using namespace kb;
using namespace kb::report;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// Row i gets number i + 1, an amount of 11000 + 100·i units (1,10 €, 1,11 €, …) and group A for
// the first count / 2 rows, B for the rest. With 6 rows, A holds rows 1–3 and B rows 4–6.
std::vector<std::vector<Value>> bookings(int count)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({Value(qint64(i + 1)), Value(Money::fromUnits(11000 + i * 100)), Value(i < count / 2 ? u"A"_s : u"B"_s)});
    return rows;
}

// Numbered rows without amounts, the first inA of them in group A, the rest in group B.
std::vector<std::vector<Value>> groupRows(int inA, int count)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({Value(qint64(i + 1)), Value(Money()), Value(i < inA ? u"A"_s : u"B"_s)});
    return rows;
}

// The pages of one data band over the rows, in the groups given; the dataset "D" is the main one.
PreparedReport detailOnly(ReportDataset &rows, const Band &detail, const std::vector<Group> &groups = {})
{
    DatasetRegistry datasets;
    datasets.add(u"D"_s, rows);
    ReportTemplate t;
    DataSection section;
    section.groups = groups;
    section.detail = detail;
    t.data.push_back(section);
    return prepare(t, datasets, u"D"_s);
}

// A ledger-like list: numbered rows with amounts, running totals carried from page to page.
ReportTemplate carriedTemplate()
{
    ReportTemplate t;
    t.columnHeader = Band{6, {textObject({}, 0, 20, u"Nr"_s)}};
    // Brought forward shows the running sum up to the previous page. Carried forward shows the
    // page's own sum and then the running sum.
    t.broughtForward = Band{5, {textObject(u"Vortrag"_s, 0, 40, u"[SUM(Betrag, running)]"_s)}};
    DataSection section;
    section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s), textObject(u"Betrag"_s, 20, 30, u"[Betrag]"_s)}};
    t.data.push_back(section);
    t.carriedForward = Band{5, {textObject(u"Seite"_s, 0, 40, u"[SUM(Betrag, page)]"_s),
                                textObject(u"Uebertrag"_s, 40, 40, u"[SUM(Betrag, running)]"_s)}};
    t.pageFooter = Band{6, {textObject({}, 0, 60, u"Seite [PAGE] von [PAGES]"_s)}};
    return t;
}

Money detailSum(const PreparedPage &page)
{
    Money sum;
    for (const Primitive &p : page.items()) {
        // Only detail items with a non-negative tag and a Money raw value are summed, so items
        // such as the Nr texts are left out.
        if (p.band == BandKind::Detail && p.tag >= 0 && p.raw.type() == Value::Type::Money)
            sum += p.raw.toMoney();
    }
    return sum;
}

// Every chart a band shows on the page, one "label=total, …" entry per chart item.
QStringList charts(const PreparedReport &r, const PreparedPage &page, BandKind band)
{
    QStringList out;
    for (const Primitive &p : page.items()) {
        if (p.band != band || p.kind != ObjectKind::Chart)
            continue;
        QStringList slices;
        // p.chart indexes report.charts, and at() throws if the index is out of range.
        for (const ChartSlice &slice : r.charts.at(size_t(p.chart)).slices)
            slices << slice.label + u'=' + slice.text;
        out << slices.join(u", "_s);
    }
    return out;
}

} // namespace

class TstPreparation : public QObject
{
    Q_OBJECT

private slots:
    // Each page's own total and the running total carried to the next page, value by value.
    void carriedTotalOfAPageIsBroughtForwardOnTheNext()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(150));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        const PreparedReport r = prepare(carriedTemplate(), datasets, u"D"_s);
        QVERIFY(r.pageCount() >= 3);
        // The expected running total. A page's detail sum is added only after that page's
        // brought-forward text has been checked against it.
        Money running;
        for (int page = 0; page < r.pageCount(); ++page) {
            const PreparedPage &p = r.pages[size_t(page)];
            const QStringList brought = texts(p, BandKind::BroughtForward);
            const QStringList carried = texts(p, BandKind::CarriedForward);
            // The first page has no brought-forward band, and the last page has no carried-forward
            // band.
            QCOMPARE(brought.size(), page == 0 ? 0 : 1);
            if (page > 0)
                QCOMPARE(brought.first(), FormatSettings().formatCurrency(running));
            running += detailSum(p);
            QCOMPARE(carried.size(), page == r.pageCount() - 1 ? 0 : 1);
            if (!carried.isEmpty())
                QCOMPARE(carried.first(), FormatSettings().formatCurrency(detailSum(p)) + u'|' + FormatSettings().formatCurrency(running));
            QCOMPARE(texts(p, BandKind::PageFooter), QStringList{u"Seite %1 von %2"_s.arg(page + 1).arg(r.pageCount())});
        }
    }

    void rowsNeverReachIntoTheReservedFooter()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(150));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        const ReportTemplate t = carriedTemplate();
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        // The lowest point a detail row may reach: the page height minus the bottom margin, the
        // 5-high carried-forward band and the 6-high footer.
        const double reserved = t.page.height - t.page.marginBottom - 5 - 6;
        for (const PreparedPage &page : r.pages) {
            for (const Primitive &p : page.items()) {
                if (p.band == BandKind::Detail)
                    QVERIFY(p.y + p.height <= reserved + 0.001);
            }
        }
    }

    void dataBandWithoutDatasetPrintsTheMainDataset()
    {
        CountingDataset two({u"Nr"_s}, {{Value(qint64(1))}, {Value(qint64(2))}});
        CountingDataset three({u"Nr"_s}, {{Value(qint64(7))}, {Value(qint64(8))}, {Value(qint64(9))}});
        DatasetRegistry datasets;
        datasets.add(u"frDBDataSet1"_s, two);
        datasets.add(u"frDBDataSet3"_s, three);
        ReportTemplate t;
        DataSection section;
        section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s)}};
        t.data.push_back(section);
        // The section names no dataset, so the main one, frDBDataSet3, is printed.
        const PreparedReport r = prepare(t, datasets, u"frDBDataSet3"_s);
        QCOMPARE(texts(r.pages[0], BandKind::Detail), (QStringList{u"7"_s, u"8"_s, u"9"_s}));
        // The dataset that is not the main one is never walked.
        QCOMPARE(two.walks, 0);
    }

    void groupTotalsAreKnownInTheirHeaders()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(6));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        ReportTemplate t;
        DataSection section;
        // The header and the footer share this caption, so the header must already know the
        // group's count and sum.
        const QString caption = u"[Gruppe]: [COUNT(group)] Zeilen, [SUM(Betrag, group)]"_s;
        section.groups.push_back(Group{u"Gruppe"_s, false, false, Band{5, {textObject({}, 0, 100, caption)}},
                                       Band{5, {textObject({}, 0, 100, caption)}}});
        section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s)}};
        t.data.push_back(section);
        t.summary = Band{5, {textObject({}, 0, 100, u"[COUNT(report)] [MIN(Betrag, report)] [MAX(Betrag, report)] [AVG(Betrag, report)]"_s)}};
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        // A is 11000 + 11100 + 11200 = 33300 units (3,33 €), and B is 11300 + 11400 + 11500 =
        // 34200 units (3,42 €).
        const QStringList expected{u"A: 3 Zeilen, 3,33 €"_s, u"B: 3 Zeilen, 3,42 €"_s};
        QCOMPARE(texts(r.pages[0], BandKind::GroupHeader), expected);
        QCOMPARE(texts(r.pages[0], BandKind::GroupFooter), expected);
        // The average is 67500 / 6 = 11250 units, 1,125, printed as 1,13 €.
        QCOMPARE(texts(r.pages[0], BandKind::Summary), QStringList{u"6 1,10 € 1,15 € 1,13 €"_s});
    }

    void leastGreatestFirstAndLastOfDatesAndTexts_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // The rows come in the order Miete, Bank, Porto. FIRST and LAST follow row order, while
        // MIN and MAX compare the values, so MIN(Text) is Bank.
        QTest::newRow("least date") << u"[MIN(Datum)]"_s << u"01.03.2007"_s;
        QTest::newRow("greatest date") << u"[MAX(Datum)]"_s << u"31.03.2007"_s;
        QTest::newRow("first text") << u"[FIRST(Text)]"_s << u"Miete"_s;
        QTest::newRow("last text") << u"[LAST(Text)]"_s << u"Porto"_s;
        QTest::newRow("least text") << u"[MIN(Text)]"_s << u"Bank"_s;
        QTest::newRow("the same column twice") << u"[MIN(Datum)] [MAX(Datum)] [COUNT(report)]"_s << u"01.03.2007 31.03.2007 3"_s;
    }

    // Values that cannot be added have a least, a greatest, a first and a last one all the same.
    void leastGreatestFirstAndLastOfDatesAndTexts()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        CountingDataset rows({u"Datum"_s, u"Text"_s}, {{Value(QDate(2007, 3, 31)), Value(u"Miete"_s)},
                                                      {Value(QDate(2007, 3, 1)), Value(u"Bank"_s)},
                                                      {Value(QDate(2007, 3, 15)), Value(u"Porto"_s)}});
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        const PreparedReport r = prepare(listWithSummary(u"Text"_s, {textObject({}, 0, 100, expression)}), datasets, u"D"_s);
        QCOMPARE(texts(r.pages[0], BandKind::Summary), QStringList{expected});
    }

    // Totals only the end of a page or a group knows, printed above it: each page header shows its
    // own page's total, and a group's header repeated after a page break shows the whole group's.
    void pageAndGroupTotalsPrintedAboveTheirRowsAcrossPageBreaks()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(150));
        ReportTemplate t;
        t.pageHeaderOnFirstPage = true;
        t.pageHeader = Band{6, {textObject({}, 0, 60, u"[SUM(Betrag, page)]"_s)}};
        DataSection section;
        section.groups.push_back(Group{u"Gruppe"_s, false, false,
                                       Band{5, {textObject({}, 0, 100, u"[Gruppe]: [SUM(Betrag, group)]"_s)}}, std::nullopt});
        section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s), textObject(u"Betrag"_s, 20, 30, u"[Betrag]"_s)}};
        t.data.push_back(section);
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        // 150 rows, 75 in each group, make three pages.
        QCOMPARE(r.pageCount(), 3);
        Money a, b;
        // The expected group totals are summed straight from the same rows.
        for (const std::vector<Value> &row : bookings(150))
            (row[2] == Value(u"A"_s) ? a : b) += row[1].toMoney();
        const QString groupA = u"A: "_s + FormatSettings().formatCurrency(a);
        const QString groupB = u"B: "_s + FormatSettings().formatCurrency(b);
        // Page 1 shows A's header, page 2 shows A's header repeated plus B's, and page 3 shows B's
        // header repeated. Each carries the whole group's total.
        const QList<QStringList> headers{{groupA}, {groupA, groupB}, {groupB}};
        for (int page = 0; page < r.pageCount(); ++page) {
            const PreparedPage &p = r.pages[size_t(page)];
            // Each page header shows that page's own detail sum, which is known only once the page
            // is filled.
            QCOMPARE(texts(p, BandKind::PageHeader), QStringList{FormatSettings().formatCurrency(detailSum(p))});
            QCOMPARE(texts(p, BandKind::GroupHeader), headers[page]);
        }
    }

    void groupOnANewPageStartsOne()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(6));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        ReportTemplate t;
        DataSection section;
        // With the third field set to true, group B starts page 2.
        section.groups.push_back(Group{u"Gruppe"_s, false, true, Band{5, {textObject({}, 0, 100, u"[Gruppe]"_s)}}, std::nullopt});
        section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s)}};
        t.data.push_back(section);
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(texts(r.pages[1], BandKind::GroupHeader), QStringList{u"B"_s});
    }

    void groupKeptTogetherMovesWhole()
    {
        // 40 rows of group A fill most of the first page; B's 20 rows would be split.
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, groupRows(40, 60));
        // With the second field set, group B moves to page 2 whole, header included, leaving page
        // 1 with only A's 40 rows.
        const PreparedReport r = detailOnly(rows, Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s)}},
                                            {Group{u"Gruppe"_s, true, false, Band{5, {textObject({}, 0, 100, u"[Gruppe]"_s)}}, std::nullopt}});
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(texts(r.pages[0], BandKind::Detail).size(), 40);
        QCOMPARE(texts(r.pages[1], BandKind::GroupHeader), QStringList{u"B"_s});
        QCOMPARE(texts(r.pages[1], BandKind::Detail).size(), 20);
    }

    void wrappedTextStretchesItsBand()
    {
        // Splitting 40 x's by the empty string and joining with spaces gives 40 one-letter words,
        // far too many for a 30-wide box.
        CountingDataset rows({u"Text"_s}, {{Value(u"kurz"_s)}, {Value(QString(40, u'x').split(QString()).join(u' '))}, {Value(u"kurz"_s)}});
        ReportObject text = textObject(u"Text"_s, 0, 30, u"[Text]"_s);
        text.wordWrap = true;
        text.stretch = true;
        const PreparedReport r = detailOnly(rows, Band{5, {text, textObject(u"Rand"_s, 30, 10, u"[LINE]"_s)}});
        const std::vector<Primitive> items = r.pages[0].items();
        // Items come row by row: 0–1 are the first row, 2–3 the long row and 4–5 the last row.
        QCOMPARE(items[0].height, 5.0f);
        QVERIFY(items[2].height > 10.0f);
        QCOMPARE(items[3].height, items[2].height); // the neighbour grows with its row
        // The next row starts directly below the stretched one.
        QCOMPARE(items[4].y, items[2].y + items[2].height);
    }

    // More stretching texts in one band than the measuring keeps answers for: each keeps its own lines.
    void everyWrappedTextOfABandKeepsItsOwnLines()
    {
        QStringList words;
        std::vector<Value> row;
        std::vector<ReportObject> objects;
        for (int i = 0; i < 20; ++i) {
            words << u"Wort "_s.repeated(i % 4 + 1) + QString::number(i);
            row.push_back(Value(words.last()));
            ReportObject text = textObject(u"T%1"_s.arg(i), i * 9, 9, u"[T%1]"_s.arg(i));
            text.wordWrap = true;
            text.stretch = true;
            objects.push_back(text);
        }
        QStringList fields;
        for (const ReportObject &o : objects)
            fields << o.name;
        CountingDataset rows(fields, {row, row});
        const PreparedReport r = detailOnly(rows, Band{5, objects});
        QCOMPARE(r.pages[0].itemCount(), size_t(40));
        for (size_t i = 0; i < r.pages[0].itemCount(); ++i) {
            const Primitive p = r.pages[0].item(i);
            // Item i belongs to object i % 20. Spaces and line breaks are removed before
            // comparing, so wrapping must neither lose nor mix up text.
            QCOMPARE(QString(p.text).remove(u'\n').remove(u' '), QString(words[int(i % 20)]).remove(u' '));
        }
        // The second row starts one row height below the first, measured on the last object, which
        // holds one of the longest texts.
        QCOMPARE(r.pages[0].item(20).y, r.pages[0].item(0).y + r.pages[0].item(19).height);
    }

    void groupGoingOnOverAPageBreakShowsItsHeaderAgain()
    {
        // Group A: 70 rows, more than a page; group B: 3 rows.
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, groupRows(70, 73));
        const PreparedReport r = detailOnly(rows, Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s)}},
                                            {Group{u"Gruppe"_s, false, false, Band{5, {textObject(u"Gruppe"_s, 0, 100, u"Gruppe [Gruppe]"_s)}},
                                                   Band{5, {textObject({}, 0, 100, u"Summe [Gruppe]"_s)}}}});
        // A's 70 rows overflow page 1, so group A continues on page 2.
        QCOMPARE(r.pageCount(), 2);
        QCOMPARE(texts(r.pages[0], BandKind::GroupHeader), QStringList{u"Gruppe A"_s});
        QCOMPARE(texts(r.pages[1], BandKind::GroupHeader), (QStringList{u"Gruppe A"_s, u"Gruppe B"_s}));
        // The repeated header is the first item on page 2, ahead of A's remaining rows.
        const Primitive top = r.pages[1].item(0);
        QCOMPARE(top.band, BandKind::GroupHeader);
        QCOMPARE(r.pages[1].item(1).text, texts(r.pages[1], BandKind::Detail).first());
        QCOMPARE(texts(r.pages[1], BandKind::GroupFooter), (QStringList{u"Summe A"_s, u"Summe B"_s}));
    }

    void figureThatDoesNotFitIsDrawnSmallerThenItsBoxGrows_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("smallest"); // the font size expected at most
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<bool>("grows");
        // Row 1 keeps font size 9. Row 2 shrinks it to between 6 and 8.9. Row 3 reaches the floor
        // of 5.4, which is 60 % of 9, and widens the box.
        QTest::newRow("fits: unchanged") << 40.0 << 9.0 << 9.0 << false;
        QTest::newRow("a little too wide: a smaller font") << 20.0 << 8.9 << 6.0 << false;
        QTest::newRow("far too wide: 60 % and a wider box") << 8.0 << 5.4 << 5.4 << true;
    }

    // A right-aligned amount keeps its right edge: it shrinks, and grows to the left.
    void figureThatDoesNotFitIsDrawnSmallerThenItsBoxGrows()
    {
        QFETCH(double, width);
        QFETCH(double, smallest);
        QFETCH(double, fontSize);
        QFETCH(bool, grows);
        // 99999999900 units, printed as 9.999.999,99.
        CountingDataset rows({u"Betrag"_s}, {{Value(Money::fromUnits(99999999900))}});
        ReportObject amount = textObject(u"Betrag"_s, 50, width, u"[Betrag]"_s);
        amount.hAlign = HAlign::Right;
        amount.format = u"number:2"_s;
        const PreparedReport r = detailOnly(rows, Band{5, {amount}});
        const Primitive p = r.pages[0].item(0);
        QCOMPARE(p.text, u"9.999.999,99"_s);
        const double size = r.styleOf(p).font.size;
        QVERIFY2(size <= smallest + 1e-9 && size >= fontSize - 1e-9, qPrintable(QString::number(size)));
        // The right edge stays at the left margin + 50 + width, however the box changes.
        QVERIFY(std::abs(p.x + p.width - (PageSetup().marginLeft + 50 + width)) < 0.01);
        QCOMPARE(p.width > float(width), grows);
    }

    void textIsWrappedOrElidedNeverCutMidLetter()
    {
        const QString text = u"Geldtransit an Bank Geldtransitkontoverrechnung"_s;
        CountingDataset rows({u"Text"_s}, {{Value(text)}});
        ReportObject wrapped = textObject(u"Gewickelt"_s, 0, 22, u"[Text]"_s);
        wrapped.wordWrap = true;
        wrapped.stretch = true;
        const PreparedReport r = detailOnly(rows, Band{5, {wrapped, textObject(u"Gekuerzt"_s, 30, 22, u"[Text]"_s)}});
        // The 22-wide wrapped box must give at least three lines.
        const QStringList lines = r.pages[0].item(0).text.split(u'\n');
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
        const QString elided = r.pages[0].item(1).text;
        // The unwrapped box must show a prefix of the text followed by an ellipsis, while its raw
        // value keeps the full text.
        QVERIFY2(elided.endsWith(u'…') && text.startsWith(elided.chopped(1)), qPrintable(elided));
        QCOMPARE(r.pages[0].item(1).raw, Value(text));
    }

    void chartSumsTheValuePerLabelInOrderOfFirstAppearance_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<qint64>>("units");
        QTest::addColumn<QStringList>("slices");
        QTest::newRow("one label") << QStringList{u"A"_s} << QList<qint64>{11000} << QStringList{u"A=1,1"_s};
        // B is 10000 + 3000 = 13000 units (1,3), A is 20000 + 1 = 20001 (2,0001) and C is 500
        // (0,05). Slices follow the order of each label's first row.
        QTest::newRow("repeats in mixed order")
            << QStringList{u"B"_s, u"A"_s, u"B"_s, u"C"_s, u"A"_s} << QList<qint64>{10000, 20000, 3000, 500, 1}
            << QStringList{u"B=1,3"_s, u"A=2,0001"_s, u"C=0,05"_s};
        // A is −50000 + 25000 = −25000 units, shown as −2,5. The zero rows still get their own
        // slices.
        QTest::newRow("negative and zero values")
            << QStringList{u"A"_s, u"B"_s, u"A"_s, u"C"_s} << QList<qint64>{-50000, 0, 25000, 0}
            << QStringList{u"A=-2,5"_s, u"B=0"_s, u"C=0"_s};
        QTest::newRow("no rows") << QStringList() << QList<qint64>() << QStringList();
    }

    void chartSumsTheValuePerLabelInOrderOfFirstAppearance()
    {
        QFETCH(QStringList, labels);
        QFETCH(QList<qint64>, units);
        QFETCH(QStringList, slices);
        std::vector<std::vector<Value>> data;
        for (qsizetype i = 0; i < labels.size(); ++i)
            data.push_back({Value(labels[i]), Value(Money::fromUnits(units[i]))});
        CountingDataset rows({u"Konto"_s, u"Betrag"_s}, data);
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        ReportObject chart = chartObject(u"Torte"_s, u"Konto"_s, u"Betrag"_s);
        // The "number" format prints without trailing zeros, unlike the currency texts in other
        // tests.
        chart.format = u"number"_s;
        const PreparedReport r = prepare(listWithSummary(u"Konto"_s, {chart}), datasets, u"D"_s);
        QCOMPARE(charts(r, r.pages.back(), BandKind::Summary), QStringList{slices.join(u", "_s)});
        for (const ChartSlice &slice : r.charts.front().slices)
            QCOMPARE(slice.value.type(), Value::Type::Money);
        // The dataset is walked once, even though the rows and the chart both read it.
        QCOMPARE(rows.walks, 1);
    }

    void chartReadsTheRowsOfWhereItSits()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(6));
        CountingDataset other({u"Konto"_s, u"Wert"_s}, {{Value(u"X"_s), Value(qint64(5))}, {Value(u"Y"_s), Value(qint64(7))},
                                                       {Value(u"X"_s), Value(qint64(1))}});
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        datasets.add(u"K"_s, other);
        ReportTemplate t;
        // The title chart covers all rows, the group header chart covers its own group's rows, and
        // the summary chart reads dataset K.
        t.title = Band{75, {chartObject(u"Alle"_s, u"Gruppe"_s, u"Betrag"_s)}};
        DataSection section;
        section.groups.push_back(Group{u"Gruppe"_s, false, false, Band{75, {chartObject(u"Gruppe"_s, u"Nr"_s, u"Betrag"_s)}}, std::nullopt});
        section.detail = Band{5, {textObject(u"Nr"_s, 0, 20, u"[Nr]"_s)}};
        t.data.push_back(section);
        t.summary = Band{75, {chartObject(u"Andere"_s, u"Konto"_s, u"Wert"_s, u"K"_s)}};
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        QStringList groups, summary;
        for (const PreparedPage &page : r.pages) {
            groups << charts(r, page, BandKind::GroupHeader);
            summary << charts(r, page, BandKind::Summary);
        }
        // A = 3,33 € and B = 3,42 €, the same group sums as in groupTotalsAreKnownInTheirHeaders.
        QCOMPARE(charts(r, r.pages.front(), BandKind::Title), QStringList{u"A=3,33 €, B=3,42 €"_s});
        QCOMPARE(groups, (QStringList{u"1=1,10 €, 2=1,11 €, 3=1,12 €"_s, u"4=1,13 €, 5=1,14 €, 6=1,15 €"_s}));
        // X is 5 + 1 = 6 and Y is 7, in order of first appearance.
        QCOMPARE(summary, QStringList{u"X=6, Y=7"_s});
        // Each dataset is walked only once, however many charts read it.
        QCOMPARE(rows.walks, 1);
        QCOMPARE(other.walks, 1);
    }

    void chartErrorsNameTheObject_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // The rows cover an unknown dataset name, an empty label, a label field missing from the
        // dataset, and a text field used as the value.
        QTest::newRow("unknown dataset") << u"frDBDataSet9"_s << u"Gruppe"_s << u"Betrag"_s << u"unknown dataset \"frDBDataSet9\""_s;
        QTest::newRow("no label") << QString() << QString() << u"Betrag"_s << u"needs a label and a value expression"_s;
        QTest::newRow("unknown field") << QString() << u"Konto"_s << u"Betrag"_s << u"unknown field \"Konto\""_s;
        QTest::newRow("text as value") << QString() << u"Nr"_s << u"Gruppe"_s << u"\"Gruppe\": the value is not a number"_s;
    }

    void chartErrorsNameTheObject()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, error);
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(2));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        try {
            prepare(listWithSummary(u"Nr"_s, {chartObject(u"Torte"_s, label, value, dataset)}), datasets, u"D"_s);
            QFAIL("no error");
        } catch (const Error &e) {
            // The message must begin by naming the object and the band it sits in.
            QVERIFY2(e.text().startsWith(u"The object \"Torte\" in the summary"_s), qPrintable(e.text()));
            QVERIFY2(e.text().contains(error), qPrintable(e.text()));
        }
    }

    void templateWithoutBandsYieldsNoPage()
    {
        DatasetRegistry datasets;
        // An empty template, no datasets and an empty main dataset name give no page.
        QVERIFY(prepare(ReportTemplate(), datasets, {}).isEmpty());
    }

    // The template reader and the designer refuse such a template; made in code it still
    // prepares: bands below the page end print there, and every row after them on a page of its
    // own instead of each new page starting another.
    void pageHeaderBelowThePageEndStillPrepares()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(3));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        ReportTemplate t = carriedTemplate();
        // A 30-high page header on a 20-high page. Each of the 3 rows lands on a page of its own,
        // and each page still shows the header.
        t.page.height = 20;
        t.pageHeader = Band{30, {textObject({}, 0, 20, u"Kopf"_s)}};
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        QCOMPARE(r.pageCount(), 3);
        for (const PreparedPage &page : r.pages)
            QCOMPARE(texts(page, BandKind::PageHeader), QStringList{u"Kopf"_s});
    }

    void cancelStopsThePreparation()
    {
        CountingDataset rows({u"Nr"_s, u"Betrag"_s, u"Gruppe"_s}, bookings(150));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        // The callback answers true for pages 0 and 1 and false from page 2 on. The 150 rows need
        // more pages than that, so prepare throws Abort instead of returning a report.
        QVERIFY_THROWS_EXCEPTION(Abort, prepare(carriedTemplate(), datasets, u"D"_s, [](int page) { return page < 2; }));
    }
};

QTEST_MAIN(TstPreparation)
#include "tst_preparation.moc"
