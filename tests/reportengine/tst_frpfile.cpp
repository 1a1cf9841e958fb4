/*
 * Tests that loading a prepared-report file refuses damaged or oversized input with a specific
 * message and leaves the directory unchanged, and that a report at the limits loads back equal.
 * The inputs come from saving small reports with FrpFile::save and then altering the bytes:
 * changing the colour model, writing huge big-endian counts at fixed offsets, or cutting off the
 * end of the file. The fixed offsets assume the layout described beside StyleCount.
 */
#include "ErrorOf.h"
#include "FrpFile.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace kb;
using namespace kb::report;
using namespace Qt::StringLiterals;

namespace {

// One page with one text item of the given text and box.
PreparedReport onePage(const QString &text, QRectF box = {10, 10, 50, 5})
{
    PreparedReport report;
    // One default style, so the count at StyleCount is 1 before it is patched.
    report.styles.push_back(Style{});
    Primitive item;
    item.text = text;
    item.x = float(box.x());
    item.y = float(box.y());
    item.width = float(box.width());
    item.height = float(box.height());
    PreparedPage page;
    page.add(item);
    report.pages.push_back(page);
    return report;
}

QByteArray bytesOf(const PreparedReport &report)
{
    // The temporary directory is removed when it goes out of scope, so the bytes are read before
    // returning.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"r.frp"_s);
    FrpFile::save(report, path);
    return testfiles::readBytes(path);
}

// The file with a big-endian count put at offset.
QByteArray withCount(QByteArray bytes, int offset, quint32 count)
{
    // Four bytes are overwritten in place. The file length stays the same, so only the count
    // disagrees with the data that follows.
    qToBigEndian(count, bytes.data() + offset);
    return bytes;
}

// Magic (8 bytes) and version (4) come first, then the count of styles; with no style the count
// of tags follows at once.
constexpr int StyleCount = 12;
// 8 + 4 puts the style count at offset 12. With zero styles, the next four bytes, at 16, hold the
// tag count.
constexpr int TagCountWithoutStyles = 16;

} // namespace

class TstFrpFile : public QObject
{
    Q_OBJECT

private slots:
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString unsupported = u"Unsupported FRP format"_s;

        QByteArray colour = bytesOf(onePage(u"x"_s));
        // The text colour, black as the engine writes it: model RGB, alpha, red, green, blue, pad.
        const QByteArray black = QByteArray::fromHex("01ffff0000000000000000");
        // indexOf returns the first match, which the test takes to be the text colour of the
        // single item.
        const qsizetype at = colour.indexOf(black);
        QVERIFY(at > 0);
        colour[at] = 7; // no colour model Qt knows
        QTest::newRow("invalid colour for the renderer") << colour << unsupported;

        // A count past 65536 is refused with the limit in the message instead of being read.
        QTest::newRow("four billion styles")
            << withCount(bytesOf(onePage(u"x"_s)), StyleCount, 0xffffffffu) << unsupported + u": more than 65536 styles"_s;
        QTest::newRow("four billion tags")
            << withCount(bytesOf(PreparedReport()), TagCountWithoutStyles, 0xffffffffu) << unsupported + u": more than 65536 tags"_s;
        // A text of 1 << 20 characters can be saved, but loading enforces the limit of 65536
        // characters.
        QTest::newRow("text of a megabyte")
            << bytesOf(onePage(QString(1 << 20, u'x')))
            << unsupported + u": an item has a text of 1048576 characters, more than 65536"_s;
        QTest::newRow("huge width") << bytesOf(onePage(u"x"_s, {10, 10, 1e9, 5}))
                                    << unsupported + u": an item lies beyond its page"_s;
        // A NaN coordinate fails the same bounds test as a huge width and gives the same message.
        QTest::newRow("not a number") << bytesOf(onePage(u"x"_s, {std::numeric_limits<double>::quiet_NaN(), 10, 5, 5}))
                                      << unsupported + u": an item lies beyond its page"_s;
        PreparedReport wide = onePage(u"x"_s);
        // Only the width is changed; the message shows the height of 297 mm left at its default.
        wide.pages[0].width = 1e6;
        QTest::newRow("page of a kilometre")
            << bytesOf(wide) << unsupported + u": The page of 1e+06 mm by 297 mm is not between 10 mm and 5000 mm in width and height"_s;
        // A file three bytes short gives only the general message, with no detail.
        QTest::newRow("cut off") << bytesOf(onePage(u"x"_s)).chopped(3) << unsupported;
    }

    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = testfiles::writeBytes(dir.filePath(u"bericht.frp"_s), bytes);
        QCOMPARE(test::errorOf([&] { FrpFile::load(path); }), message);
        // A refused load must neither change the file nor leave extra files next to it.
        QCOMPARE(testfiles::readBytes(path), bytes);
        QCOMPARE(testfiles::tree(dir.path()), QStringList{u"bericht.frp"_s});
    }

    void reportWithinTheLimitsLoads()
    {
        QTemporaryDir dir;
        // Exactly 65536 characters is accepted. An item that overhangs the page edges by this much
        // still loads, so the bounds check allows some margin.
        const PreparedReport report = onePage(QString(65536, u'x'), {-200, -290, 600, 880});
        const QString path = dir.filePath(u"r.frp"_s);
        FrpFile::save(report, path);
        // The loaded report must compare equal to the report that was saved.
        QCOMPARE(FrpFile::load(path), report);
    }
};

QTEST_MAIN(TstFrpFile)
#include "tst_frpfile.moc"
