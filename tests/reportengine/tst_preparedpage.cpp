/*
 * Tests that a PreparedPage gives back its primitives exactly as they were added, over a table of
 * raw values that includes edge cases such as the largest 64-bit integer, minus zero and an empty
 * string. The tests also check that replacing one item with setItem changes only that item.
 * textItem builds text primitives of one fixed shape, so the items differ only in their text, raw
 * value, vertical position and row.
 */
#include "PreparedPage.h"

#include <QTest>

#include <limits>

using namespace kb;
using namespace kb::report;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(kb::report::Value)

namespace {

// Fixes style, tag, x, width and height, so items built here share all fields except text, raw, y
// and row.
Primitive textItem(const QString &text, const Value &raw, float y = 10, qint32 row = 0)
{
    Primitive p;
    p.style = 1;
    p.tag = 2;
    p.row = row;
    p.x = 20;
    p.y = y;
    p.width = 30;
    p.height = 5;
    p.text = text;
    p.raw = raw;
    return p;
}

} // namespace

class TstPreparedPage : public QObject
{
    Q_OBJECT

private slots:
    void itemsReadBackAsAdded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Value>("raw");
        QTest::newRow("null") << QString() << Value();
        QTest::newRow("boolean") << u"ja"_s << Value(true);
        QTest::newRow("integer, negative") << u"-7"_s << Value(qint64(-7));
        QTest::newRow("largest integer") << u"max"_s << Value(std::numeric_limits<qint64>::max());
        QTest::newRow("money") << u"-12,50"_s << Value(Money::fromUnits(-125000));
        QTest::newRow("float, minus zero") << u"-0"_s << Value(-0.0);
        QTest::newRow("date") << u"31.12.2099"_s << Value(QDate(2099, 12, 31));
        QTest::newRow("date and time") << u"x"_s << Value(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7), Qt::UTC));
        QTest::newRow("string, the text") << u"Büro…"_s << Value(u"Büro…"_s);
        // The raw string differs from the displayed text, so the page has to keep text and raw
        // apart rather than store one value for both.
        QTest::newRow("string, other than the text") << u"Bür…"_s << Value(u"Bürobedarf"_s);
        QTest::newRow("string, empty") << QString() << Value(QString());
        QTest::newRow("multi-line text") << u"a\nb"_s << Value(u"a b"_s);
    }

    // Around each item others of the same shape and a different one, so that shared shapes and
    // spans of the one text buffer are read back for the right item.
    void itemsReadBackAsAdded()
    {
        QFETCH(QString, text);
        QFETCH(Value, raw);
        PreparedPage page(100, 200);
        const Primitive before = textItem(u"vorher"_s, Value(u"vorher"_s), 5, 1);
        Primitive line;
        line.kind = ObjectKind::Line;
        line.band = BandKind::PageFooter;
        line.x = 1, line.y = 2, line.width = 3, line.height = 0;
        const Primitive item = textItem(text, raw, 15, 2);
        const Primitive after = textItem(u"nachher"_s, Value(Money::fromUnits(1)), 25, 3);
        for (const Primitive &p : {before, line, item, after})
            page.add(p);
        // Items are read only after squeeze, so whatever squeeze does to the page's storage must
        // leave every item unchanged.
        page.squeeze();
        QCOMPARE(page.itemCount(), size_t(4));
        QCOMPARE(page.items(), (std::vector<Primitive>{before, line, item, after}));
        // Equal items alone do not show that the raw value kept its kind, so the Value's type is
        // compared on its own.
        QCOMPARE(page.item(2).raw.type(), raw.type());
    }

    // The second pass gives an item its text later; the others keep theirs.
    void replacedItemTakesItsNewText()
    {
        PreparedPage page;
        page.add(textItem(u"a"_s, Value(u"a"_s)));
        page.add(textItem(QString(), Value(), 20));
        page.add(textItem(u"c"_s, Value(u"c"_s), 30));
        // Copies item 1, gives it a text, a raw value and a width of 60, and writes it back in
        // place; items 0 and 2 must keep their texts and their width of 30.
        Primitive total = page.item(1);
        total.text = u"Seite 1 von 3"_s;
        total.raw = Value(qint64(3));
        total.width = 60;
        page.setItem(1, total);
        QCOMPARE(page.item(1), total);
        QCOMPARE(page.item(0).text, u"a"_s);
        QCOMPARE(page.item(2).text, u"c"_s);
        QCOMPARE(page.item(0).width, 30.0f);
    }
};

QTEST_GUILESS_MAIN(TstPreparedPage)
#include "tst_preparedpage.moc"
