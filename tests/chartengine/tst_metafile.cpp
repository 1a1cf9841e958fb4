/*
 * Tests for exporting chart pictures. EMF and WMF output is parsed record by record and its
 * headers and object handling are checked. A zoomed 3D pie EMF is checked for clipping and text
 * positions under each substituted font family, and SVG, PDF and BMP outputs are read back.
 * ChartPicture::save is checked for which format it writes and for how it handles a path that
 * cannot be created. Shared helpers fill a chart with a two-line title and three coloured points,
 * read little-endian integers from the encoded bytes, and swap the family behind "Arial" for the
 * font-dependent rows.
 */
#include "Chart.h"
#include "ChartPicture.h"
#include "EmfPaintEngine.h"
#include "Errors.h"
#include "WmfPaintEngine.h"

#include <QFontInfo>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "TestFiles.h"

using namespace Qt::StringLiterals;
using kb::Chart;
using kb::ChartPicture;
using kb::PictureFormat;
using kb::Series;

class TstMetafile : public QObject
{
    Q_OBJECT

private slots:
    void emfRecordsFormAWellBuiltFile_data();
    void emfRecordsFormAWellBuiltFile();
    void wmfRecordsFormAWellBuiltFile_data();
    void wmfRecordsFormAWellBuiltFile();
    void zoomedPieIsClippedToItsArea_data();
    void zoomedPieIsClippedToItsArea();
    void zoomedPieTextsLieWhollyInsideThePicture_data();
    void zoomedPieTextsLieWhollyInsideThePicture();
    void svgAndPdfAreReadBack();
    void bitmapHasAWhiteGround();
    void saveWritesTheFormatWhateverTheName();
    void unwritablePathLeavesNoFile();
};

namespace {

// One size for every picture, so header fields and text positions can be checked against it.
const QSize pictureSize(320, 240);

// Axes are shown only for non-pie kinds. The title and labels contain ü, ä and ö, so the text
// checks can tell UTF-16 (EMF) from single-byte text (WMF).
void fill(Chart &chart, Series::Kind kind, bool threeD)
{
    chart.title = QStringList{u"Kontenübersicht"_s, u"März"_s};
    chart.view3D.enabled = threeD;
    chart.axesVisible = kind != Series::Kind::Pie;
    Series &series = chart.addSeries(kind, Qt::yellow);
    series.append(120, u"Büro"_s, QColor(200, 40, 40));
    series.append(80, u"Porto"_s, QColor(40, 160, 40));
    series.append(40, u"Erlöse"_s, QColor(40, 40, 200));
}

// The slices' colours in the metafile form 0x00BBGGRR.
QList<quint32> sliceColors()
{
    // The first point, QColor(200, 40, 40), has red 0xC8 and green and blue 0x28, so it appears as
    // 0x002828C8. The other two follow the same rule.
    return {0x002828C8, 0x0028A028, 0x00C82828};
}

// Reads a little-endian 32-bit value at byte offset at of bytes.
quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The charts ask for Arial; which family stands in for it depends on the desktop's fonts. While
// it lives, the chart engine gets the family of the test row; a family the machine lacks skips the row.
class ArialStandsFor
{
public:
    // After the substitution, the family that "Arial" actually resolves to is compared with the
    // requested one. A mismatch means the family is missing, and the test then skips the row.
    explicit ArialStandsFor(const QString &family)
    {
        QFont::insertSubstitution(u"Arial"_s, family);
        m_resolved = QFontInfo(QFont(u"Arial"_s)).family() == family;
    }
    // Removes every substitution for Arial, so the next row starts from the unchanged font setup.
    ~ArialStandsFor() { QFont::removeSubstitutions(u"Arial"_s); }
    bool resolved() const { return m_resolved; }

private:
    bool m_resolved = false;
};

void addFontFamilies()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("DejaVu Sans") << u"DejaVu Sans"_s;
    QTest::newRow("Liberation Sans") << u"Liberation Sans"_s;
}

// Builds the 3D pie EMF, zoomed to 140 %, that both font-dependent tests parse.
QByteArray zoomedPieMetafile()
{
    Chart chart;
    fill(chart, Series::Kind::Pie, true);
    chart.zoomPercent(140);
    return ChartPicture::encode(chart, pictureSize, PictureFormat::Emf);
}

// One EMF record: its type word and all of its bytes, including the 8-byte type and size prefix.
struct Record
{
    quint32 type;
    QByteArray bytes;
};

// The rows cover a 3D and a flat pie, 3D bars with axes, and a flat line chart.
void addPictureKinds()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("threeD");
    QTest::newRow("3D pie") << int(Series::Kind::Pie) << true;
    QTest::newRow("flat pie") << int(Series::Kind::Pie) << false;
    QTest::newRow("3D bars with axes") << int(Series::Kind::Bar) << true;
    QTest::newRow("line") << int(Series::Kind::Line) << false;
}

} // namespace

void TstMetafile::emfRecordsFormAWellBuiltFile_data()
{
    addPictureKinds();
}

void TstMetafile::emfRecordsFormAWellBuiltFile()
{
    QFETCH(int, kind);
    QFETCH(bool, threeD);
    using Emf = kb::EmfPaintEngine;
    Chart chart;
    fill(chart, Series::Kind(kind), threeD);
    const QByteArray file = ChartPicture::encode(chart, pictureSize, PictureFormat::Emf);

    QList<Record> records;
    // Each EMF record starts with its type at offset 0 and its byte size at offset 4. The size
    // must be at least 8, a multiple of 4, and must not run past the file, or the walk would step
    // out of bounds.
    for (qsizetype at = 0; at < file.size();) {
        QVERIFY2(at + 8 <= file.size(), "a record runs past the end");
        const quint32 size = u32(file, at + 4);
        QVERIFY2(size >= 8 && size % 4 == 0 && at + size <= file.size(), qPrintable(u"bad size at %1"_s.arg(at)));
        records.append({u32(file, at), file.mid(at, size)});
        at += size;
    }
    const QByteArray &header = records.first().bytes;
    QCOMPARE(records.first().type, quint32(Emf::Header));
    // Header fields checked: the signature at offset 40, the total byte count at 48 and the record
    // count at 52. The bounds' right edge at 16 is inclusive, hence width - 1.
    QCOMPARE(u32(header, 40), quint32(0x464D4520));
    QCOMPARE(u32(header, 48), quint32(file.size()));
    QCOMPARE(u32(header, 52), quint32(records.size()));
    QCOMPARE(u32(header, 16), quint32(pictureSize.width() - 1));
    QCOMPARE(records.last().type, quint32(Emf::Eof));

    // Every object selected or deleted was created before and is not yet deleted.
    QSet<quint32> live;
    QSet<quint32> types;
    QSet<quint32> brushColors;
    for (const Record &record : records) {
        types.insert(record.type);
        // In a CreateBrushIndirect record the colour follows the handle and the style, at offset
        // 16.
        if (record.type == Emf::CreateBrushIndirect)
            brushColors.insert(u32(record.bytes, 16));
        // The object handle follows the 8-byte prefix. Shorter records get 0, which only the
        // create, select and delete cases use.
        const quint32 handle = record.bytes.size() >= 12 ? u32(record.bytes, 8) : 0;
        switch (record.type) {
        case Emf::CreatePen:
        case Emf::CreateBrushIndirect:
        case Emf::ExtCreateFontIndirectW:
            QVERIFY2(!live.contains(handle), "a handle in use is created again");
            // Every handle must stay below the handle count that the header stores at offset 56.
            QVERIFY(handle < u16(header, 56));
            live.insert(handle);
            break;
        case Emf::SelectObject:
            QVERIFY(live.contains(handle));
            break;
        case Emf::DeleteObject:
            // QSet::remove returns false for a handle that is not live, so deleting twice or
            // deleting an unknown handle fails.
            QVERIFY(live.remove(handle));
            break;
        default:
            break;
        }
    }
    // Every picture kind must produce pens, brushes, fonts and wide-character text.
    for (quint32 type : {Emf::CreatePen, Emf::CreateBrushIndirect, Emf::ExtCreateFontIndirectW, Emf::ExtTextOutW})
        QVERIFY2(types.contains(type), qPrintable(u"no record of type %1"_s.arg(type)));
    if (threeD)
        QVERIFY2(types.contains(Emf::PolyPolygon16), "3D walls and faces are polygons");
    if (Series::Kind(kind) == Series::Kind::Pie)
        QVERIFY(types.contains(Emf::BeginPath) && types.contains(Emf::EndPath) && types.contains(Emf::StrokeAndFillPath));

    for (quint32 color : sliceColors())
        QVERIFY2(brushColors.contains(color), "every slice is filled in its colour");

    // The title's first line is there as UTF-16 text.
    QStringList texts;
    for (const Record &record : records) {
        if (record.type == Emf::ExtTextOutW) {
            // The character count is at offset 44 and the string's offset from the record start is
            // at 48.
            const quint32 chars = u32(record.bytes, 44);
            const quint32 offset = u32(record.bytes, 48);
            texts << QString::fromUtf16(reinterpret_cast<const char16_t *>(record.bytes.constData() + offset), chars);
        }
    }
    QVERIFY2(texts.contains(u"Kontenübersicht"_s), qPrintable(texts.join(u'|')));
}

void TstMetafile::wmfRecordsFormAWellBuiltFile_data()
{
    addPictureKinds();
}

void TstMetafile::wmfRecordsFormAWellBuiltFile()
{
    QFETCH(int, kind);
    QFETCH(bool, threeD);
    using Wmf = kb::WmfPaintEngine;
    Chart chart;
    fill(chart, Series::Kind(kind), threeD);
    const QByteArray file = ChartPicture::encode(chart, pictureSize, PictureFormat::Wmf);

    // The placeable header starts with the key. Its checksum at offset 20 is the XOR of the ten
    // 16-bit words before it, and offset 12 holds the bottom bound, which equals the height.
    QCOMPARE(u32(file, 0), Wmf::placeableKey);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= u16(file, 2 * i);
    QCOMPARE(u16(file, 20), checksum);
    QCOMPARE(u16(file, 12), quint16(pictureSize.height()));
    const qsizetype header = Wmf::placeableSize;
    // The standard header that follows has a header size of 9 words. Its size field at offset 6
    // counts, in 16-bit words, everything after the placeable header.
    QCOMPARE(u16(file, header + 2), quint16(9));
    QCOMPARE(u32(file, header + 6) * 2, quint32(file.size() - header));

    quint32 largest = 0;
    QSet<quint16> functions;
    QList<QByteArray> texts;
    // Records start after the 9-word (18-byte) standard header. Each record has a 32-bit size in
    // words, then the function at +4 and its parameters from +6.
    qsizetype at = header + 18;
    quint16 function = 0xFFFF;
    int objects = 0;
    QSet<quint32> brushColors;
    while (at < file.size()) {
        const quint32 words = u32(file, at);
        QVERIFY2(words >= 3 && at + words * 2 <= file.size(), qPrintable(u"bad record at %1"_s.arg(at)));
        function = u16(file, at + 4);
        functions.insert(function);
        largest = std::max(largest, words);
        if (function == Wmf::ExtTextOut)
            texts << file.mid(at + 14, u16(file, at + 10));
        if (function == Wmf::CreateBrushIndirect)
            brushColors.insert(u32(file, at + 8));
        if (function == Wmf::SelectObject)
            objects = std::max(objects, int(u16(file, at + 6)) + 1);
        at += words * 2;
        // Stopping at Eof, together with the check that at equals the file size, makes any bytes
        // after Eof fail the test.
        if (function == Wmf::Eof)
            break;
    }
    QCOMPARE(function, quint16(Wmf::Eof));
    QCOMPARE(at, file.size());
    // The header field at offset 12 must equal the largest record, in words.
    QCOMPARE(u32(file, header + 12), largest);
    QVERIFY(u16(file, header + 10) >= objects);
    for (quint16 expected : {Wmf::CreatePenIndirect, Wmf::CreateBrushIndirect, Wmf::CreateFontIndirect,
                             Wmf::PolyPolygon, Wmf::ExtTextOut, Wmf::SelectObject})
        QVERIFY2(functions.contains(expected), qPrintable(u"no record 0x%1"_s.arg(expected, 0, 16)));
    for (quint32 color : sliceColors())
        QVERIFY2(brushColors.contains(color), "every slice is filled in its colour");
    // Text is in code page 1252: ü is one byte.
    QVERIFY(texts.contains(QByteArray("Konten\xFC" "bersicht")));
}

void TstMetafile::zoomedPieIsClippedToItsArea_data()
{
    addFontFamilies();
}

// SaveDc and RestoreDc must balance and never go below zero. Every IntersectClipRect must lie
// inside the picture and start below its first row.
void TstMetafile::zoomedPieIsClippedToItsArea()
{
    using Emf = kb::EmfPaintEngine;
    QFETCH(QString, family);
    const ArialStandsFor font(family);
    if (!font.resolved())
        QSKIP("this font family is not installed");
    const QByteArray file = zoomedPieMetafile();
    int depth = 0;
    QList<QRect> clips;
    for (qsizetype at = 0; at < file.size(); at += u32(file, at + 4)) {
        switch (u32(file, at)) {
        case Emf::SaveDc: ++depth; break;
        case Emf::RestoreDc: QVERIFY(--depth >= 0); break;
        case Emf::IntersectClipRect:
            // EMF clip rectangles exclude their right and bottom edges, so 1 is subtracted to get
            // QRect's inclusive corners.
            clips << QRect(QPoint(u32(file, at + 8), u32(file, at + 12)), QPoint(u32(file, at + 16) - 1, u32(file, at + 20) - 1));
            break;
        }
    }
    QCOMPARE(depth, 0);
    QVERIFY(!clips.isEmpty());
    for (const QRect &clip : clips)
        QVERIFY(QRect(QPoint(0, 0), pictureSize).contains(clip) && clip.top() > 0);
}

void TstMetafile::zoomedPieTextsLieWhollyInsideThePicture_data()
{
    addFontFamilies();
}

// Every text record (title, legend, slice labels) starts and ends inside the picture, with the
// advances of the font really used, and the labels are shown whole.
void TstMetafile::zoomedPieTextsLieWhollyInsideThePicture()
{
    QFETCH(QString, family);
    const ArialStandsFor font(family);
    if (!font.resolved())
        QSKIP("this font family is not installed");
    const QByteArray file = zoomedPieMetafile();
    QStringList texts;
    for (qsizetype at = 0; at < file.size(); at += u32(file, at + 4)) {
        if (u32(file, at) != kb::EmfPaintEngine::ExtTextOutW)
            continue;
        // The reference point is read at offsets 36 (x) and 40 (y). The text's right end is x plus
        // the sum of the per-character advances, whose array offset is stored at 72.
        const qint32 left = qint32(u32(file, at + 36));
        const qint32 baseline = qint32(u32(file, at + 40));
        const quint32 length = u32(file, at + 44);
        QString text;
        qint32 right = left;
        for (quint32 i = 0; i < length; ++i) {
            text += QChar(u16(file, at + u32(file, at + 48) + 2 * i));
            right += qint32(u32(file, at + u32(file, at + 72) + 4 * i));
        }
        texts << text;
        QVERIFY2(left >= 0 && right <= pictureSize.width() && baseline > 0 && baseline <= pictureSize.height(),
                 qPrintable(u"%1 spans x %2..%3 at baseline %4"_s.arg(text).arg(left).arg(right).arg(baseline)));
    }
    QCOMPARE(texts.count(u"Erlöse"_s), 2);  // its slice label and its legend entry
    // Porto also appears twice: once as its slice label and once in the legend.
    QCOMPARE(texts.count(u"Porto"_s), 2);
}

void TstMetafile::svgAndPdfAreReadBack()
{
    Chart chart;
    fill(chart, Series::Kind::Pie, true);
    // The SVG output must parse, and its viewBox must equal the picture size.
    QSvgRenderer renderer(ChartPicture::encode(chart, pictureSize, PictureFormat::Svg));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), pictureSize));
    QVERIFY(ChartPicture::encode(chart, pictureSize, PictureFormat::Pdf).startsWith("%PDF-"));
}

// With the frame hidden, two opposite corners of the decoded BMP must show the white ground.
void TstMetafile::bitmapHasAWhiteGround()
{
    Chart chart;
    fill(chart, Series::Kind::Pie, true);
    chart.frameVisible = false;
    QImage image;
    QVERIFY(image.loadFromData(ChartPicture::encode(chart, pictureSize, PictureFormat::Bmp), "BMP"));
    QCOMPARE(image.size(), pictureSize);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(pictureSize.width() - 1, pictureSize.height() - 1), QColor(Qt::white));
}

// The name ends in .bmp, but the file must still carry the EMF header signature. The format
// argument, not the file extension, decides what is written.
void TstMetafile::saveWritesTheFormatWhateverTheName()
{
    QTemporaryDir dir;
    Chart chart;
    fill(chart, Series::Kind::Pie, true);
    const QString path = dir.filePath(u"chart.bmp"_s);
    ChartPicture::save(chart, pictureSize, PictureFormat::Emf, path);
    QCOMPARE(u32(kb::testfiles::readBytes(path), 40), quint32(0x464D4520));
}

// The parent directory missing does not exist. save must throw kb::FileError whose text names the
// path, and afterwards the temporary directory must be empty: no file and no directory left
// behind.
void TstMetafile::unwritablePathLeavesNoFile()
{
    QTemporaryDir dir;
    Chart chart;
    fill(chart, Series::Kind::Pie, true);
    const QString path = dir.filePath(u"missing/chart.emf"_s);
    try {
        ChartPicture::save(chart, pictureSize, PictureFormat::Emf, path);
        QFAIL("no error for a path that cannot be created");
    } catch (const kb::FileError &error) {
        QCOMPARE(error.text(), u"Datei %1 kann nicht erstellt werden"_s.arg(path));
    }
    QCOMPARE(kb::testfiles::tree(dir.path()), QStringList());
}

QTEST_MAIN(TstMetafile)
#include "tst_metafile.moc"
