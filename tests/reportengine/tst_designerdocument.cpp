/*
 * Tests the designer's editing model through DesignerDocument, which edits a ReportTemplate that
 * the test owns and records each change on an undo stack. Each test builds a small template,
 * drives one or more document calls, then checks the template directly, the number of undo steps
 * and that undo and redo restore and reapply it. Data-driven tests pass each change as a
 * std::function row so that one body checks every case the same way. Refused changes are observed
 * through the document's refused signal. The clipboard, template file and expression checker are
 * used to show that designer output round-trips and that the engine can read it.
 */
#include "DesignerDocument.h"
#include "ExpressionCheck.h"
#include "ObjectClipboard.h"
#include "TemplateFile.h"

#include <QMimeData>

#include <QTest>

using namespace kb::report;
using namespace Qt::StringLiterals;

// BandRef is used as a QTest column type in fieldDrop_data, and QTest::addColumn needs the type
// registered with the meta-type system.
Q_DECLARE_METATYPE(kb::report::BandRef)

// The designer's changes on a small template: a page header with two texts and a detail band
// with one.
class tst_DesignerDocument : public QObject
{
    Q_OBJECT

private:
    // Builds a text object that shows its own name, so names and texts both identify the object in
    // checks.
    static ReportObject text(const QString &name, QRectF geometry)
    {
        ReportObject o;
        o.name = name;
        o.geometry = geometry;
        o.text = name;
        return o;
    }

    // Builds a line object with default geometry and no name, used to check that adding appends
    // with the right kind.
    static ReportObject line()
    {
        ReportObject o;
        o.kind = ObjectKind::Line;
        return o;
    }

    // Page header 20 mm high with A at 10,2 (30x5) and B at 50,8 (20x5), and one data section
    // whose 6 mm detail holds C at 0,0 (40x5).
    static ReportTemplate smallTemplate()
    {
        ReportTemplate t;
        t.pageHeader = Band{20.0, {text(QStringLiteral("A"), {10, 2, 30, 5}), text(QStringLiteral("B"), {50, 8, 20, 5})}};
        t.data.push_back(DataSection{});
        t.data[0].detail = Band{6.0, {text(QStringLiteral("C"), {0, 0, 40, 5})}};
        return t;
    }

    // Two data sections; the first groups by account and by date, the second reads the accounts.
    static ReportTemplate sectionsTemplate()
    {
        ReportTemplate t = smallTemplate();
        // The KontoName level has a 4 mm header and footer; the Datum level has a 3 mm header and
        // no footer, which is the footer that the "add the missing footer" row creates.
        t.data[0].groups = {Group{QStringLiteral("KontoName"), false, false, Band{4.0, {}}, Band{4.0, {}}},
                            Group{QStringLiteral("Datum"), false, false, Band{3.0, {}}, std::nullopt}};
        // The second section names frDBDataSet2 and has no groups, so it appears only as "Detail
        // 2".
        t.data.push_back(DataSection{QStringLiteral("frDBDataSet2"), {}, Band{7.0, {text(QStringLiteral("D"), {0, 0, 20, 5})}}});
        return t;
    }

    static DatasetCatalog catalog()
    {
        // The main dataset is frDBDataSet1; the "E-mail" and "1_Cent" fields are names that need
        // quoting when dropped as expressions.
        return DatasetCatalog({{QStringLiteral("frDBDataSet1"), {QStringLiteral("Datum"), QStringLiteral("Buchungsbetrag")}, {}},
                               {QStringLiteral("frDBDataSet2"), {QStringLiteral("KontoName")}, {}},
                               {QStringLiteral("frDBDataSet3"), {QStringLiteral("1_Cent")}, {}},
                               {QStringLiteral("Firma"), {QStringLiteral("Print1"), QStringLiteral("E-mail")}, {}}},
                              QStringLiteral("frDBDataSet1"));
    }

    // Returns the names in the band's stored order, which is the z-order that zOrder checks.
    static QStringList namesOf(const std::vector<ReportObject> &objects)
    {
        QStringList names;
        for (const ReportObject &o : objects)
            names << o.name;
        return names;
    }

    // A and B in the page header by index. The data functions declare their own copies so that
    // their lambdas capture plain values rather than the test object.
    const ObjectRef a{{BandRef::PageHeader}, 0};
    const ObjectRef b{{BandRef::PageHeader}, 1};

private slots:
    // With a single data section the names carry only the group level ("Group header 1",
    // "Detail"); with two sections, as in bandChanges, the section number is appended.
    void bandsInPrintOrder()
    {
        ReportTemplate t = smallTemplate();
        t.summary = Band{};
        t.data[0].groups.push_back(Group{QStringLiteral("[KontoName]"), false, false, Band{}, Band{}});
        DesignerDocument doc(t);
        QStringList names;
        for (const BandRef &ref : doc.bands())
            names << doc.bandName(ref);
        QCOMPARE(names, QStringList({QStringLiteral("Page header"), QStringLiteral("Group header 1"), QStringLiteral("Detail"),
                                     QStringLiteral("Group footer 1"), QStringLiteral("Summary")}));
    }

    // Moving by (5,1) takes A from 10,2 to 15,3 and B from 50,8 to 55,9. Both moves must form one
    // undo step, and undoing it back to the start must also clear the modified flag.
    void multiObjectMoveIsOneUndoStep()
    {
        ReportTemplate t = smallTemplate();
        const ReportTemplate original = t;
        DesignerDocument doc(t);
        doc.moveObjects({a, b}, {5, 1});
        QCOMPARE(doc.undoStack().count(), 1);
        QCOMPARE(t.pageHeader->objects[0].geometry, QRectF(15, 3, 30, 5));
        QCOMPARE(t.pageHeader->objects[1].geometry, QRectF(55, 9, 20, 5));
        QVERIFY(doc.isModified());
        doc.undoStack().undo();
        QCOMPARE(t, original);
        QVERIFY(!doc.isModified());
        doc.undoStack().redo();
        QCOMPARE(t.pageHeader->objects[1].geometry, QRectF(55, 9, 20, 5));
    }

    // Each row is a single document call plus a predicate on the template. changesAndTheirUndo
    // runs the step, checks it, and requires exactly one undo step that undo and redo fully
    // reverse.
    void changesAndTheirUndo_data()
    {
        QTest::addColumn<std::function<void(DesignerDocument &)>>("step");
        QTest::addColumn<std::function<bool(const ReportTemplate &)>>("done");
        using Step = std::function<void(DesignerDocument &)>;
        using Check = std::function<bool(const ReportTemplate &)>;
        const ObjectRef a{{BandRef::PageHeader}, 0};
        const ObjectRef b{{BandRef::PageHeader}, 1};
        QTest::newRow("resize") << Step([=](DesignerDocument &d) { d.setGeometry(a, {10, 2, 45, 7}); })
                                << Check([](const ReportTemplate &t) { return t.pageHeader->objects[0].geometry == QRectF(10, 2, 45, 7); });
        // A is the first object given, so B's left moves from 50 to A's left, 10.
        QTest::newRow("align left to the first") << Step([=](DesignerDocument &d) { d.align({a, b}, Alignment::Left); })
                                                 << Check([](const ReportTemplate &t) { return t.pageHeader->objects[1].geometry.left() == 10; });
        // A's bottom is 2 + 5 = 7, so B, 5 high, ends at 7 and its top moves from 8 to 2.
        QTest::newRow("align bottom") << Step([=](DesignerDocument &d) { d.align({a, b}, Alignment::Bottom); })
                                      << Check([](const ReportTemplate &t) { return t.pageHeader->objects[1].geometry.bottom() == 7; });
        QTest::newRow("band resize") << Step([](DesignerDocument &d) { d.resizeBand({BandRef::Detail, 0}, 9.5); })
                                     << Check([](const ReportTemplate &t) { return t.data[0].detail.height == 9.5; });
        // A height of -3 mm is clamped to 0 rather than refused.
        QTest::newRow("band never negative") << Step([](DesignerDocument &d) { d.resizeBand({BandRef::Detail, 0}, -3); })
                                             << Check([](const ReportTemplate &t) { return t.data[0].detail.height == 0; });
        QTest::newRow("add") << Step([](DesignerDocument &d) { d.addObject({BandRef::Detail, 0}, line()); })
                             << Check([](const ReportTemplate &t) {
                                    return t.data[0].detail.objects.size() == 2 && t.data[0].detail.objects[1].kind == ObjectKind::Line;
                                });
        // a is index 0 and b is index 1; if index 0 were removed first, index 1 would point past
        // the end, so the check passes only when both are gone.
        QTest::newRow("delete two, the later first") << Step([=](DesignerDocument &d) { d.deleteObjects({a, b}); })
                                                     << Check([](const ReportTemplate &t) { return t.pageHeader->objects.empty(); });
        QTest::newRow("delete one keeps the other") << Step([=](DesignerDocument &d) { d.deleteObjects({a}); })
                                                    << Check([](const ReportTemplate &t) {
                                                           return t.pageHeader->objects.size() == 1 && t.pageHeader->objects[0].name == QLatin1String("B");
                                                       });
        // The property is looked up by its display name and applied to both objects as one step.
        QTest::newRow("property on both") << Step([=](DesignerDocument &d) { d.setProperty({a, b}, *ObjectProperties::find(QStringLiteral("Bold")), true); })
                                          << Check([](const ReportTemplate &t) {
                                                 return t.pageHeader->objects[0].font.bold && t.pageHeader->objects[1].font.bold;
                                             });
        // Only the width changes: the left edge 10, the top 2 and the height 5 stay.
        QTest::newRow("width property keeps the left") << Step([=](DesignerDocument &d) { d.setProperty({a}, *ObjectProperties::find(QStringLiteral("Width")), 12.5); })
                                                       << Check([](const ReportTemplate &t) { return t.pageHeader->objects[0].geometry == QRectF(10, 2, 12.5, 5); });
        // B is given first, so it is the reference: A takes B's 20x5 while keeping its place at
        // 10,2.
        QTest::newRow("same size as the first given, not the first in the band")
            << Step([=](DesignerDocument &d) { d.makeSameSize({b, a}, SameSize::Both); })
            << Check([](const ReportTemplate &t) { return t.pageHeader->objects[0].geometry == QRectF(10, 2, 20, 5); });
        // A is the reference: B takes A's width 30 but keeps its height 5 and its place at 50,8.
        QTest::newRow("same width keeps the height")
            << Step([=](DesignerDocument &d) { d.makeSameSize({a, b}, SameSize::Width); })
            << Check([](const ReportTemplate &t) { return t.pageHeader->objects[1].geometry == QRectF(50, 8, 30, 5); });
        // The choice property takes an index; this row expects index 2 to mean right alignment.
        QTest::newRow("alignment choice") << Step([=](DesignerDocument &d) { d.setProperty({a}, *ObjectProperties::find(QStringLiteral("Horizontal alignment")), 2); })
                                          << Check([](const ReportTemplate &t) { return t.pageHeader->objects[0].hAlign == HAlign::Right; });
    }

    // Redo must produce the same result as the first run, so each step must hold enough state to
    // reapply itself after undo.
    void changesAndTheirUndo()
    {
        QFETCH(std::function<void(DesignerDocument &)>, step);
        QFETCH(std::function<bool(const ReportTemplate &)>, done);
        ReportTemplate t = smallTemplate();
        const ReportTemplate original = t;
        DesignerDocument doc(t);
        step(doc);
        QVERIFY(done(t));
        QCOMPARE(doc.undoStack().count(), 1);
        doc.undoStack().undo();
        QCOMPARE(t, original);
        doc.undoStack().redo();
        QVERIFY(done(t));
    }

    // Moving by zero, and aligning a single object against itself, leave the geometry as it was,
    // so no undo step is pushed and the document stays unmodified.
    void aChangeThatChangesNothingIsNoStep()
    {
        ReportTemplate t = smallTemplate();
        DesignerDocument doc(t);
        doc.moveObjects({a}, {0, 0});
        doc.align({a}, Alignment::Left);
        QCOMPARE(doc.undoStack().count(), 0);
        QVERIFY(!doc.isModified());
    }

    // What the designer would save must load again: a change beyond the limits of a template
    // file is taken back, recorded nowhere and refused with the reason.
    void changesBeyondTheTemplateLimitsAreRefused_data()
    {
        QTest::addColumn<std::function<void(DesignerDocument &)>>("step");
        QTest::addColumn<QString>("reason");
        using Step = std::function<void(DesignerDocument &)>;
        const ObjectRef a{{BandRef::PageHeader}, 0};
        // The two messages give the margins plus the other per-page bands as 24 mm: 280 + 24 = 304
        // here, and 20 + 24 = 44 in the next row.
        QTest::newRow("page header taller than the page")
            << Step([](DesignerDocument &d) { d.resizeBand({BandRef::PageHeader}, 280); })
            << u"The margins and the bands printed on every page (page header, column header, brought forward, "
               "carried forward, page footer) need 304 mm, which leaves no room for the rows on a page 297 mm high"_s;
        // An empty BandRef addresses the page's own properties, here its height.
        QTest::newRow("page lower than its page header")
            << Step([](DesignerDocument &d) { d.setBandProperty({}, *BandProperties::find(u"Page height"_s), 15); })
            << u"The margins and the bands printed on every page (page header, column header, brought forward, "
               "carried forward, page footer) need 44 mm, which leaves no room for the rows on a page 15 mm high"_s;
        // A width of 1e9 mm puts the right edge far beyond the page, and the message reports the
        // object's name, its band and all four geometry values.
        QTest::newRow("object far off the page")
            << Step([=](DesignerDocument &d) { d.setProperty({a}, *ObjectProperties::find(u"Width"_s), 1e9); })
            << u"The object \"A\" in the page header lies beyond its page (x 10 mm, y 2 mm, width 1e+09 mm, height 5 mm)"_s;
    }

    // The change must be taken back before anything is recorded: one refusal carrying the expected
    // reason, the template equal to the original, no undo step and no modified flag.
    void changesBeyondTheTemplateLimitsAreRefused()
    {
        QFETCH(std::function<void(DesignerDocument &)>, step);
        QFETCH(QString, reason);
        ReportTemplate t = smallTemplate();
        const ReportTemplate original = t;
        DesignerDocument doc(t);
        QStringList refusals;
        connect(&doc, &DesignerDocument::refused, this, [&](const QString &why) { refusals << why; });
        step(doc);
        QCOMPARE(refusals, QStringList{reason});
        QCOMPARE(t, original);
        QCOMPARE(doc.undoStack().count(), 0);
        QVERIFY(!doc.isModified());
    }

    // The grid step is 2.5 mm, as the results here and in the other snapping and drop tests show.
    // An edge near another object's edge snaps to that edge and draws a guide, which takes
    // precedence over the grid.
    void snapping_data()
    {
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<int>("guides");
        // A (10,2 30x5) is moved; B sits at 50..70 x 8..13.
        QTest::newRow("to the grid") << QPointF(1.1, -1.2) << QRectF(10, 0, 30, 5) << 0;
        // A moves to 20.6,1.0, so its right edge is at 50.6, near B's left edge 50; left becomes
        // 20, and the top 1.0 goes to the grid at 0.
        QTest::newRow("right edge onto B's left") << QPointF(10.6, -1.0) << QRectF(20, 0, 30, 5) << 1;
        // A moves to 50.4,12.7; the left snaps to B's left 50 and the top to B's bottom 13, one
        // guide for each axis.
        QTest::newRow("top onto B's bottom and left onto B's left") << QPointF(40.4, 10.7) << QRectF(50, 13, 30, 5) << 2;
    }

    // snapMove only reports the snapped result and its guides; moveObjects with snapping on then
    // applies the same snapping to the template.
    void snapping()
    {
        QFETCH(QPointF, delta);
        QFETCH(QRectF, expected);
        QFETCH(int, guides);
        ReportTemplate t = smallTemplate();
        DesignerDocument doc(t);
        QCOMPARE(int(doc.snapMove({a}, delta).guides.size()), guides);
        doc.moveObjects({a}, delta, true);
        const QRectF g = t.pageHeader->objects[0].geometry;
        // Snapped positions are compared within 1e-9 because they are computed in floating point;
        // the message prints the actual position when the check fails.
        QVERIFY2(qAbs(g.left() - expected.left()) < 1e-9 && qAbs(g.top() - expected.top()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(g.left()).arg(g.top())));
    }

    // Every band command on a template with two sections and two group levels, as one step that
    // undo takes back completely.
    void bandChanges_data()
    {
        QTest::addColumn<std::function<void(DesignerDocument &)>>("step");
        QTest::addColumn<QStringList>("bands");
        using Step = std::function<void(DesignerDocument &)>;
        // addBand returns the reference of the band it created; the title prints directly after
        // the page header.
        QTest::newRow("add a title below the page header")
            << Step([](DesignerDocument &d) { QCOMPARE(d.addBand({BandRef::Title}), std::optional<BandRef>(BandRef{BandRef::Title})); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Title"), QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"),
                           QStringLiteral("Detail 1"), QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2")};
        // Adds the footer of the Datum level in section 0; as the inner level, its footer prints
        // before the KontoName footer.
        QTest::newRow("add the missing footer of a group")
            << Step([](DesignerDocument &d) { QVERIFY(d.addBand({BandRef::GroupFooter, 0, 1})); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 2 1"), QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2")};
        // addGroup on section 1 returns the new header at level 0; its header and footer enclose
        // "Detail 2".
        QTest::newRow("add a group level, innermost")
            << Step([](DesignerDocument &d) { QCOMPARE(d.addGroup(1, QStringLiteral("KontoName")), std::optional<BandRef>(BandRef{BandRef::GroupHeader, 1, 0})); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 1 1"), QStringLiteral("Group header 1 2"), QStringLiteral("Detail 2"), QStringLiteral("Group footer 1 2")};
        // The new section is appended as index 2 and has no groups, so only "Detail 3" is added.
        QTest::newRow("add a data section")
            << Step([](DesignerDocument &d) { QCOMPARE(d.addDataSection(QStringLiteral("frDBDataSet3")), (BandRef{BandRef::Detail, 2})); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2"), QStringLiteral("Detail 3")};
        QTest::newRow("remove the page header with its objects")
            << Step([](DesignerDocument &d) { d.removeBand({BandRef::PageHeader}); })
            << QStringList{QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2")};
        // Section 1 becomes the only one left, so its band is named plain "Detail".
        QTest::newRow("remove a detail band with its section and groups")
            << Step([](DesignerDocument &d) { d.removeBand({BandRef::Detail, 0}); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Detail")};
        // The level keeps its footer, so "Group footer 1 1" stays and the Datum header keeps level
        // 2.
        QTest::newRow("remove a group header keeps its footer")
            << Step([](DesignerDocument &d) { d.removeBand({BandRef::GroupHeader, 0, 0}); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2")};
        // The Datum level has no footer, so removing its header leaves the level empty and the
        // level is removed with it.
        QTest::newRow("remove a group's last band takes the level")
            << Step([](DesignerDocument &d) {
                   d.removeBand({BandRef::GroupHeader, 0, 1});
                   QCOMPARE(d.reportTemplate().data[0].groups.size(), size_t(1));
               })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 1 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2")};
        // The sections swap places; the groups travel with their section, and the returned
        // reference points to the band's new place.
        QTest::newRow("move a data section down")
            << Step([](DesignerDocument &d) { QCOMPARE(d.moveBand({BandRef::Detail, 0}, 1), (BandRef{BandRef::Detail, 1})); })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Detail 1"), QStringLiteral("Group header 1 2"), QStringLiteral("Group header 2 2"),
                           QStringLiteral("Detail 2"), QStringLiteral("Group footer 1 2")};
        // Datum becomes the outer level. The KontoName level, which has the only footer, is now
        // level 2, so its footer is named "Group footer 2 1".
        QTest::newRow("move the inner group level out")
            << Step([](DesignerDocument &d) {
                   QCOMPARE(d.moveBand({BandRef::GroupHeader, 0, 1}, -1), (BandRef{BandRef::GroupHeader, 0, 0}));
                   QCOMPARE(d.reportTemplate().data[0].groups[0].condition, QStringLiteral("Datum"));
               })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 2 1"), QStringLiteral("Detail 2")};
        // Each earlier change is checked and undone, so the final page width of 100 is the row's
        // only recorded step, which bandChanges expects at undo index 1.
        QTest::newRow("band properties")
            << Step([](DesignerDocument &d) {
                   // Clearing the second section's dataset is one step and leaves the band list
                   // unchanged.
                   d.setBandProperty({BandRef::Detail, 1}, *BandProperties::find(QStringLiteral("Dataset")), QString());
                   QCOMPARE(d.undoStack().count(), 1);
                   d.undoStack().undo();
                   // Keep together is set through a group footer but is stored on the group
                   // itself.
                   d.setBandProperty({BandRef::GroupFooter, 0, 0}, *BandProperties::find(QStringLiteral("Keep together")), true);
                   QVERIFY(d.reportTemplate().data[0].groups[0].keepTogether);
                   d.undoStack().undo();
                   d.setBandProperty({BandRef::PageHeader}, *BandProperties::find(QStringLiteral("On first page")), false);
                   QVERIFY(!d.reportTemplate().pageHeaderOnFirstPage);
                   d.undoStack().undo();
                   // A centimetre at least, which the margins would fill: refused, nothing recorded.
                   d.setBandProperty({}, *BandProperties::find(QStringLiteral("Page width")), 0.0);
                   // The zero width is refused and the page keeps its 210 mm.
                   QCOMPARE(d.reportTemplate().page.width, 210.0);
                   d.setBandProperty({}, *BandProperties::find(QStringLiteral("Page width")), 100.0);
                   QCOMPARE(d.reportTemplate().page.width, 100.0);
               })
            << QStringList{QStringLiteral("Page header"), QStringLiteral("Group header 1 1"), QStringLiteral("Group header 2 1"), QStringLiteral("Detail 1"),
                           QStringLiteral("Group footer 1 1"), QStringLiteral("Detail 2")};
    }

    // The band names in print order must match the row, one step must be done, and undo and redo
    // must move between the original and the changed template exactly.
    void bandChanges()
    {
        QFETCH(std::function<void(DesignerDocument &)>, step);
        QFETCH(QStringList, bands);
        ReportTemplate t = sectionsTemplate();
        const ReportTemplate original = t;
        DesignerDocument doc(t);
        step(doc);
        QStringList names;
        for (const BandRef &ref : doc.bands())
            names << doc.bandName(ref);
        QCOMPARE(names, bands);
        // index() is the position after the last done step; the band properties row pushes after
        // undoing, so index rather than count is what this test checks.
        QCOMPARE(doc.undoStack().index(), 1);
        const ReportTemplate changed = t;
        doc.undoStack().undo();
        QCOMPARE(t, original);
        doc.undoStack().redo();
        QCOMPARE(t, changed);
    }

    // A page header already exists, section 0 has no level 5, there is no section 7, the second
    // detail is the last section so it cannot move down, and the page header cannot move; none of
    // these records a step.
    void bandsWithoutPlaceAreNotAdded()
    {
        ReportTemplate t = sectionsTemplate();
        DesignerDocument doc(t);
        QVERIFY(!doc.addBand({BandRef::PageHeader}));
        QVERIFY(!doc.addBand({BandRef::GroupHeader, 0, 5}));
        QVERIFY(!doc.addGroup(7, QStringLiteral("Datum")));
        QVERIFY(!doc.canMoveBand({BandRef::Detail, 1}, 1));
        QVERIFY(!doc.canMoveBand({BandRef::PageHeader}, 1));
        QCOMPARE(doc.undoStack().count(), 0);
    }

    // Distribution keeps the outer objects fixed and shares the free space equally between
    // neighbours in positional order.
    void distribute_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<double>>("starts");
        // Boxes at x 0 (10 wide), 15 (5 wide), 50 (10 wide); y 0 (5 high), 10 (5), 14 (2).
        QTest::newRow("horizontally: 17.5 mm between") << int(Qt::Horizontal) << QList<double>{0, 27.5, 50};
        // The span runs from 0 to 16, the heights add up to 12, so 4 mm is free, 2 per gap; B
        // starts at 5 + 2 = 7.
        QTest::newRow("vertically: 2 mm between") << int(Qt::Vertical) << QList<double>{0, 7, 14};
    }

    void distribute()
    {
        QFETCH(int, orientation);
        QFETCH(QList<double>, starts);
        ReportTemplate t;
        // C is stored before B, so the result is read as A, B, C by position: indices 0, 2 and 1.
        t.pageHeader = Band{20.0, {text(QStringLiteral("A"), {0, 0, 10, 5}), text(QStringLiteral("C"), {50, 14, 10, 2}),
                                    text(QStringLiteral("B"), {15, 10, 5, 5})}};
        t.summary = Band{10.0, {text(QStringLiteral("S"), {70, 3, 10, 5})}};
        DesignerDocument doc(t);
        const BandRef header{BandRef::PageHeader};
        // The summary's object counts horizontally only: heights are per band.
        const std::vector<ObjectRef> objects{{header, 0}, {header, 1}, {header, 2}};
        doc.distribute(objects, Qt::Orientation(orientation));
        const auto &o = t.pageHeader->objects;
        const bool horizontal = orientation == Qt::Horizontal;
        const auto start = [&](int i) { return horizontal ? o[size_t(i)].geometry.left() : o[size_t(i)].geometry.top(); };
        QCOMPARE((QList<double>{start(0), start(2), start(1)}), starts);
        QCOMPARE(doc.undoStack().count(), 1);

        // With only two objects there is no space between to share, so no step is added.
        doc.distribute({{header, 0}, {header, 1}}, Qt::Horizontal);
        // Vertically the summary object does not count, which leaves two objects and again no
        // step.
        doc.distribute({{header, 0}, {header, 1}, {{BandRef::Summary}, 0}}, Qt::Vertical);
        QCOMPARE(doc.undoStack().count(), 1);
    }

    // E is appended, so the page header holds A, B, E before the two z-order steps.
    void zOrder()
    {
        ReportTemplate t = smallTemplate();
        t.pageHeader->objects.push_back(text(QStringLiteral("E"), {0, 0, 5, 5}));
        const ReportTemplate original = t;
        DesignerDocument doc(t);
        const BandRef header{BandRef::PageHeader};
        // A goes to the end of its band and its returned reference follows it to index 2; C is
        // alone in the detail band and keeps index 0.
        QCOMPARE(doc.bringToFront({a, {{BandRef::Detail, 0}, 0}}), (std::vector<ObjectRef>{{header, 2}, {{BandRef::Detail, 0}, 0}}));
        QCOMPARE(namesOf(t.pageHeader->objects), (QStringList{QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("A")}));
        // E and A go to the back in their current relative order, and the returned references
        // point to their new indices 0 and 1.
        QCOMPARE(doc.sendToBack({{header, 1}, {header, 2}}), (std::vector<ObjectRef>{{header, 0}, {header, 1}}));
        QCOMPARE(namesOf(t.pageHeader->objects), (QStringList{QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(doc.undoStack().count(), 2);
        doc.undoStack().undo();
        doc.undoStack().undo();
        QCOMPARE(t, original);
    }

    // Copies of objects come back from the clipboard form equal; in their own band they move on
    // by the grid until none lies on another, in a band without them they keep their place.
    void pasteLandsEqualButOffset()
    {
        ReportTemplate t = smallTemplate();
        DesignerDocument doc(t);
        // The copies go through the clipboard's MIME form, and the objects read back must equal
        // the originals.
        std::unique_ptr<QMimeData> copied(ObjectClipboard::mimeData({t.pageHeader->objects[0], t.pageHeader->objects[1]}));
        const std::vector<ReportObject> objects = ObjectClipboard::objects(copied.get());
        QCOMPARE(objects, (std::vector<ReportObject>{t.pageHeader->objects[0], t.pageHeader->objects[1]}));

        const BandRef header{BandRef::PageHeader};
        // The copies are appended at indices 2 and 3, one grid step (2.5, 2.5) away from the
        // originals.
        QCOMPARE(doc.paste(header, objects), (std::vector<ObjectRef>{{header, 2}, {header, 3}}));
        ReportObject moved = objects[0];
        moved.geometry.translate(2.5, 2.5);
        QCOMPARE(t.pageHeader->objects[2], moved);
        QCOMPARE(t.pageHeader->objects[3].geometry, QRectF(52.5, 10.5, 20, 5));
        // The place 2.5 mm on is now taken, so the second pair moves 5 mm on: A to 15,7 and B to
        // 55,13, B's bottom at 18.
        doc.paste(header, objects);
        QCOMPARE(t.pageHeader->objects[4].geometry.topLeft(), QPointF(15, 7));
        // B's next copy would reach below the 20 mm band: all go right only.
        doc.paste(header, objects);
        // A 7.5 mm step down would put B's bottom at 20.5, past the band's 20 mm, so only x moves
        // on to 17.5 while y stays at 7.
        QCOMPARE(t.pageHeader->objects[6].geometry.topLeft(), QPointF(17.5, 7));

        // The detail band is 6 mm high: A (2 to 7) and B (8 to 13) move up to fit.
        const std::vector<ObjectRef> inDetail = doc.paste({BandRef::Detail, 0}, objects);
        // The original x positions are kept, and both tops become 1 so that the 5 mm boxes end at
        // 6.
        QCOMPARE(t.data[0].detail.objects[1].geometry, QRectF(10, 1, 30, 5));
        QCOMPARE(t.data[0].detail.objects[2].geometry, QRectF(50, 1, 20, 5));
        QCOMPARE(inDetail.size(), size_t(2));
        // Each paste is one undo step, four in all.
        QCOMPARE(doc.undoStack().count(), 4);
        // A null MIME object yields no objects rather than failing.
        QVERIFY(ObjectClipboard::objects(nullptr).empty());
    }

    // A box moved near a column of another band lines up with it; tops and bottoms of other
    // bands mean nothing to it.
    void snapsToColumnsOfOtherBands()
    {
        ReportTemplate t = smallTemplate();
        DesignerDocument doc(t);
        const ObjectRef c{{BandRef::Detail, 0}, 0};
        // C (0,0 40x5) by 30.4, 8.3: its right edge meets B's right (70) in the page header; its
        // top (8.3) is near B's top (8), which does not count, so it goes to the grid (7.5).
        const SnapResult snap = doc.snapMove({c}, {30.4, 8.3});
        QCOMPARE(snap.guides, (std::vector<SnapGuide>{{Qt::Vertical, 70}}));
        doc.moveObjects({c}, {30.4, 8.3}, true);
        // The right edge, 70.4, snaps to 70, so the left becomes 30; the top goes to the grid.
        QCOMPARE(t.data[0].detail.objects[0].geometry.topLeft(), QPointF(30, 7.5));
    }

    void fieldDrop_data()
    {
        QTest::addColumn<BandRef>("band");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const BandRef detail{BandRef::Detail, 0};
        // Section 0 names no dataset, so it reads the catalog's main one, frDBDataSet1; the
        // lowercase spelling still matches it, so the field stays unqualified.
        QTest::newRow("the band's own dataset: unqualified") << detail << u"frdbdataset1"_s << u"Datum"_s << u"[Datum]"_s;
        QTest::newRow("another dataset: qualified") << detail << u"frDBDataSet2"_s << u"KontoName"_s << u"[frDBDataSet2.KontoName]"_s;
        QTest::newRow("outside the data: qualified") << BandRef{BandRef::PageHeader} << u"frDBDataSet1"_s << u"Datum"_s
                                                     << u"[frDBDataSet1.Datum]"_s;
        // The hyphen makes "E-mail" no plain name, so it is quoted after the dataset prefix.
        QTest::newRow("company field that is no plain name") << BandRef{BandRef::PageHeader} << u"Firma"_s << u"E-mail"_s
                                                             << u"[Firma.\"E-mail\"]"_s;
        // A name that starts with a digit is quoted in the same way.
        QTest::newRow("name that starts with a digit") << detail << u"frDBDataSet3"_s << u"1_Cent"_s << u"[frDBDataSet3.\"1_Cent\"]"_s;
    }

    // A field dropped on a band: a text showing it, named after it, on the grid, one step, and
    // one the engine reads.
    void fieldDrop()
    {
        QFETCH(BandRef, band);
        QFETCH(QString, dataset);
        QFETCH(QString, field);
        QFETCH(QString, text);
        ReportTemplate t = smallTemplate();
        DesignerDocument doc(t, catalog());
        // The drop at 11.2,1.4 snaps to the grid at 10,2.5, and the new text takes a default size
        // of 30x5.
        const ObjectRef ref = doc.placeField(band, dataset, field, {11.2, 1.4});
        const ReportObject &dropped = *doc.object(ref);
        QCOMPARE(dropped.text, text);
        QCOMPARE(dropped.name, field);
        QCOMPARE(dropped.geometry, QRectF(10, 2.5, 30, 5));
        QCOMPARE(doc.undoStack().count(), 1);
        // An empty problem string means the expression checker accepts the text in the band's
        // dataset context.
        QCOMPARE(ExpressionCheck(doc.catalog()).problemInText(dropped.text, doc.datasetOf(band)), QString());
    }

    // The XML comparison catches anything undo restores only partly, such as object order or the
    // band height after the delete and the resize are undone in reverse order.
    void undoAfterDeleteRestoresTheFileForm()
    {
        ReportTemplate t = smallTemplate();
        const QByteArray before = TemplateFile::toXml(t);
        DesignerDocument doc(t);
        doc.deleteObjects({b});
        doc.resizeBand({BandRef::PageHeader}, 30);
        doc.undoStack().undo();
        doc.undoStack().undo();
        QCOMPARE(TemplateFile::toXml(t), before);
    }
};

// Generates the test program's main, which runs every private slot and each data row in turn.
QTEST_MAIN(tst_DesignerDocument)
#include "tst_designerdocument.moc"
