/*
 * Tests the template format read and written by TemplateFile. A template setting every element
 * survives write, read and write again, byte for byte. Default values are not written. Unreadable
 * or unknown content is refused as UnsupportedFormat with one fixed text. Well-formed templates
 * beyond the page, size, nesting or count limits are refused with a reason that gives the numbers.
 * A missing file raises FileError naming its path. everything() sets a non-default value on each
 * element and attribute, so anything the reader or writer drops shows up as a comparison failure.
 */
#include "ErrorOf.h"
#include "PrintableReports.h"
#include "TemplateFile.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace kb::report;
using namespace Qt::StringLiterals;

namespace {

// A template using every element and attribute the file knows.
ReportTemplate everything()
{
    ReportTemplate t;
    t.name = u"Alles"_s;
    // Every page value differs from the defaults, so each one has to be written and read back.
    t.page = PageSetup{297, 210, 10, 11, 12, 13};
    t.pageHeaderOnFirstPage = false;
    ReportObject text;
    text.name = u"Titel"_s;
    text.geometry = QRectF(1.5, 2, 80, 6);
    // The angle brackets, ampersand, double quotes and non-ASCII letter check escaping in element
    // text and the UTF-8 encoding.
    text.text = u"[Firma.Firma] <&> \"Übersicht\""_s;
    text.format = u"money"_s;
    text.font = TextFont{u"DejaVu Serif"_s, 11, true, true, true};
    text.color = QColor(0x11, 0x22, 0x33);
    text.fill = QColor(0xee, 0xee, 0xee);
    text.hAlign = HAlign::Center;
    text.vAlign = VAlign::Bottom;
    text.wordWrap = true;
    text.stretch = true;
    text.frame = Frame{true, false, true, true, 0.5, Qt::red};
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.geometry = QRectF(0, 5, 100, 0);
    line.lineWidth = 0.4;
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.geometry = QRectF(0, 0, 20, 10);
    picture.pictureType = u"svg"_s;
    // The picture is held as raw bytes. The limit test further down puts an SVG into the file
    // base64-encoded.
    picture.picture = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    ReportObject rect;
    rect.kind = ObjectKind::Rectangle;
    rect.geometry = QRectF(0, 0, 30, 8);
    ReportObject chart;
    chart.kind = ObjectKind::Chart;
    chart.geometry = QRectF(0, 2, 120, 60);
    chart.format = u"number:2"_s;
    // The title and expressions hold <, >, & and a single quote, which checks escaping inside
    // attributes.
    chart.chart = ChartSetup{ChartType::Bar, false, false, u"Summen <je> Konto"_s, u"frDBDataSet2"_s,
                             u"Konto & ' ' & Kontoname"_s, u"IF(Minuskonto, 0 - Buchungsbetrag, Buchungsbetrag)"_s};
    t.pageHeader = Band{12, {text, line}};
    t.title = Band{8, {picture}};
    t.columnHeader = Band{6, {rect}};
    // Bands without objects, like this one, must come back as present bands of their height, not
    // as absent ones.
    t.broughtForward = Band{5, {}};
    DataSection section;
    section.dataset = u"frDBDataSet3"_s;
    section.groups.push_back(Group{u"KontoNr"_s, true, true, Band{7, {}}, Band{8, {}}});
    // This group has no header, but the first has one, so both the absent and present forms are
    // written and read.
    section.groups.push_back(Group{u"Datum"_s, false, false, std::nullopt, Band{4, {}}});
    section.detail = Band{5, {text}};
    t.data.push_back(section);
    // A second, default-built section checks that several data sections keep their order.
    t.data.push_back(DataSection{});
    t.summary = Band{70, {chart}};
    t.carriedForward = Band{6, {}};
    t.pageFooter = Band{7, {}};
    return t;
}

} // namespace

class TstTemplateFile : public QObject
{
    Q_OBJECT

private slots:
    // The first comparison proves nothing is lost when reading. The second proves the writer gives
    // the same bytes for an equal template.
    void everythingReadsBackAsWrittenAndWritesAgainTheSame()
    {
        const ReportTemplate t = everything();
        const QByteArray xml = TemplateFile::toXml(t);
        const ReportTemplate back = TemplateFile::fromXml(xml);
        QCOMPARE(back, t);
        QCOMPARE(TemplateFile::toXml(back), xml);
    }

    // Only geometry and text are set. The expected output pins the XML declaration, formatVersion
    // 1 and one space of indent per level. It has no page, name or font, and no height attribute
    // on the detail band, even though the band's height is 5.
    void defaultsAreNotWritten()
    {
        ReportTemplate t;
        DataSection section;
        ReportObject o;
        o.geometry = QRectF(0, 0, 10, 5);
        o.text = u"[Datum]"_s;
        section.detail = Band{5, {o}};
        t.data.push_back(section);
        const QByteArray xml = TemplateFile::toXml(t);
        QCOMPARE(xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<reportTemplate formatVersion=\"1\">\n"
                                 " <data>\n"
                                 "  <detail>\n"
                                 "   <text x=\"0\" y=\"0\" width=\"10\" height=\"5\">[Datum]</text>\n"
                                 "  </detail>\n"
                                 " </data>\n"
                                 "</reportTemplate>\n"));
    }

    // Only label and value differ from a default chart, so they are the only attributes beyond the
    // geometry.
    void chartWritesOnlyWhatDiffersFromAPie()
    {
        ReportTemplate t;
        ReportObject chart;
        chart.kind = ObjectKind::Chart;
        chart.geometry = QRectF(0, 4, 80, 50);
        chart.chart.label = u"Kontoname"_s;
        chart.chart.value = u"Buchungsbetrag"_s;
        t.summary = Band{60, {chart}};
        QCOMPARE(TemplateFile::toXml(t), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<reportTemplate formatVersion=\"1\">\n"
                                                    " <summary height=\"60\">\n"
                                                    "  <chart x=\"0\" y=\"4\" width=\"80\" height=\"50\" label=\"Kontoname\" value=\"Buchungsbetrag\"/>\n"
                                                    " </summary>\n"
                                                    "</reportTemplate>\n"));
    }

    // Each row holds file content that is either not XML at all, or XML with an unknown root,
    // version, band or chart type, a missing detail, a bad number or a cut-off end.
    void unreadableContentIsAnUnsupportedFormat_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("zero bytes") << QByteArray();
        // The NUL byte inside needs the explicit length 11, or the array would end at the first
        // byte.
        QTest::newRow("binary") << QByteArray("\x00\x01TfrReport", 11);
        QTest::newRow("another root") << QByteArray("<report formatVersion=\"1\"/>");
        QTest::newRow("newer version") << QByteArray("<reportTemplate formatVersion=\"2\"/>");
        QTest::newRow("no version") << QByteArray("<reportTemplate/>");
        QTest::newRow("unknown band") << QByteArray("<reportTemplate formatVersion=\"1\"><footnote/></reportTemplate>");
        QTest::newRow("data without detail") << QByteArray("<reportTemplate formatVersion=\"1\"><data/></reportTemplate>");
        QTest::newRow("bad number") << QByteArray("<reportTemplate formatVersion=\"1\"><title height=\"x\"/></reportTemplate>");
        QTest::newRow("cut off") << QByteArray("<reportTemplate formatVersion=\"1\"><title height=\"5\">");
        QTest::newRow("unknown chart type")
            << QByteArray("<reportTemplate formatVersion=\"1\"><summary><chart x=\"0\" y=\"0\" width=\"80\" height=\"50\" "
                          "chartType=\"donut\" label=\"Kontoname\" value=\"Buchungsbetrag\"/></summary></reportTemplate>");
    }

    // Only UnsupportedFormat is caught here. A different exception type escapes and fails the row,
    // and so does a load that succeeds.
    void unreadableContentIsAnUnsupportedFormat()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = testfiles::writeBytes(dir.filePath(u"x.frf"_s), content);
        try {
            TemplateFile::load(path);
            QFAIL("no error");
        } catch (const UnsupportedFormat &e) {
            QCOMPARE(e.text(), u"Unsupported FRF format"_s);
        }
    }

    // Templates that well-formed XML can hold but no engine should run: each is refused with the
    // reason, so the preparation and the outputs never see it.
    void templatesBeyondTheLimitsAreRefused_data()
    {
        // body is placed inside the reportTemplate root by the test function. reason is the text
        // expected after "Unsupported FRF format: ".
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // 2 + 2 mm of margins plus 10 mm of page header plus 8 mm of column header make 22 mm,
        // more than the 20 mm page height.
        QTest::newRow("small page whose page header does not fit")
            << QByteArray("<page height=\"20\" marginTop=\"2\" marginBottom=\"2\"/><pageHeader height=\"10\"/>"
                          "<columnHeader height=\"8\"/><data><detail/></data>")
            << u"The margins and the bands printed on every page (page header, column header, brought forward, "
               "carried forward, page footer) need 22 mm, which leaves no room for the rows on a page 20 mm high"_s;
        // The bands take 150 + 130 = 280 mm. The message's 304 mm adds the 24 mm of default top
        // and bottom margins, against the default height of 297 mm.
        QTest::newRow("page header and footer taller than the page")
            << QByteArray("<pageHeader height=\"150\"/><pageFooter height=\"130\"/>")
            << u"The margins and the bands printed on every page (page header, column header, brought forward, "
               "carried forward, page footer) need 304 mm, which leaves no room for the rows on a page 297 mm high"_s;
        // The message prints the width in exponent form: 1000000000 appears as 1e+09.
        QTest::newRow("huge width on a right-aligned text")
            << QByteArray("<title><text x=\"0\" y=\"0\" width=\"1000000000\" height=\"5\" align=\"right\">[PAGE]</text></title>")
            << u"An object in the title lies beyond its page (x 0 mm, y 0 mm, width 1e+09 mm, height 5 mm)"_s;
        QTest::newRow("not a number")
            << QByteArray("<title><line name=\"Strich\" x=\"nan\" y=\"0\" width=\"5\" height=\"0\"/></title>")
            << u"The object \"Strich\" in the title lies beyond its page (x nan mm, y 0 mm, width 5 mm, height 0 mm)"_s;
        // inf is refused as a band height. The message gives the default page height of 297 mm as
        // the upper bound.
        QTest::newRow("infinite band") << QByteArray("<summary height=\"inf\"/>")
                                       << u"The summary is inf mm high, not between 0 and the page height of 297 mm"_s;
        QTest::newRow("page of a kilometre") << QByteArray("<page width=\"1000000\"/>")
                                             << u"The page of 1e+06 mm by 297 mm is not between 10 mm and 5000 mm in width and height"_s;
        // 100 + 110 = 210 mm, exactly the default width, and a total equal to the width is already
        // refused.
        QTest::newRow("margins wider than the page") << QByteArray("<page marginLeft=\"100\" marginRight=\"110\"/>")
                                                     << u"The left and right margins take the whole page width of 210 mm"_s;
        // Zero is outside the range, which starts above 0 and goes up to 1000 points.
        QTest::newRow("font of no size")
            << QByteArray("<title><text x=\"0\" y=\"0\" width=\"5\" height=\"5\" size=\"0\">x</text></title>")
            << u"An object in the title has a font size of 0 points, outside the sizes above 0 up to 1000"_s;
        // Each such text is 60000 characters, under the 65536 limit for one object. Five of them
        // give 300000, over the 262144 total checked below.
        const QByteArray longText = "<text x=\"0\" y=\"0\" width=\"5\" height=\"5\">" + QByteArray(60000, 'x') + "</text>";
        // 70000 characters is over the 65536 limit for one object's text.
        QTest::newRow("text too long")
            << "<title><text x=\"0\" y=\"0\" width=\"5\" height=\"5\">" + QByteArray(70000, 'x') + "</text></title>"
            << u"An object in the title has a text of 70000 characters, more than 65536"_s;
        QTest::newRow("texts too long together") << "<title>" + longText.repeated(5) + "</title>"
                                                 << u"The report's texts have more than 262144 characters together"_s;
        // 300 nested <g> levels exceed the 256 allowed. The SVG is base64-encoded inside the
        // picture element, so the depth is only found after decoding.
        QTest::newRow("deeply nested picture")
            << "<title><picture x=\"0\" y=\"0\" width=\"5\" height=\"5\" type=\"svg\">"
                   + ("<svg>" + QByteArray("<g>").repeated(300) + QByteArray("</g>").repeated(300) + "</svg>").toBase64()
                   + "</picture></title>"
            << u"An object in the title has an SVG picture nested more than 256 levels deep"_s;
        // 10001 rectangles, one over the 10000-object limit.
        QTest::newRow("too many objects")
            << "<title>" + QByteArray("<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>").repeated(10001) + "</title>"
            << u"The report has more than 10000 objects"_s;
    }

    // Besides the message, the file's bytes are compared before and after, so a refused load must
    // leave the file untouched.
    void templatesBeyondTheLimitsAreRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = testfiles::writeBytes(dir.filePath(u"x.frf"_s),
                                                   "<reportTemplate formatVersion=\"1\">" + body + "</reportTemplate>");
        const QByteArray before = testfiles::readBytes(path);
        QCOMPARE(test::errorOf([&] { TemplateFile::load(path); }), u"Unsupported FRF format: "_s + reason);
        QCOMPARE(testfiles::readBytes(path), before);
    }

    void missingFileNamesThePath()
    {
        QTemporaryDir dir;
        // The Data subfolder does not exist in the new temporary directory, so opening fails.
        const QString path = dir.filePath(u"Data/Konten.frf"_s);
        try {
            TemplateFile::load(path);
            QFAIL("no error");
        } catch (const FileError &e) {
            QCOMPARE(e.text(), u"Datei %1 kann nicht geöffnet werden"_s.arg(path));
        }
    }
};

QTEST_MAIN(TstTemplateFile)
#include "tst_templatefile.moc"
