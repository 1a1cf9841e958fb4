/*
 * Qt Test cases for the chart engine's model and pie geometry: axis zoom and undo, index checks on
 * series points, which series get drawn, pie slice angles and label placement, and drawing through
 * ChartData. Each test builds a Chart, Series or ChartData directly. It then checks either
 * computed values (axisRange, PieRenderer::geometry, PieLabelLayout::place) or the pixels that
 * ChartPicture::bitmap or a QPainter on a QImage produce. Data-driven cases pair a _data method,
 * which declares columns and rows, with a test method that reads the current row through QFETCH.
 */
#include "Chart.h"
#include "ChartData.h"
#include "ChartPalette.h"
#include "ChartPicture.h"
#include "Errors.h"
#include "PieLabelLayout.h"
#include "PieRenderer.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using kb::AxisPosition;
using kb::AxisRange;
using kb::Chart;
using kb::Series;

class TstChart : public QObject
{
    Q_OBJECT

private slots:
    void zoomNarrowsAndWidensEveryAxis_data();
    void zoomNarrowsAndWidensEveryAxis();
    void undoZoomRestoresTheAutomaticRanges();
    void pointsBeyondTheLastAreRefused_data();
    void pointsBeyondTheLastAreRefused();
    void onlyAttachedSeriesAreDrawn();
    void pieLabelsNeverOverlapNorLeaveTheArea_data();
    void pieLabelsNeverOverlapNorLeaveTheArea();
    void pieSlicesFollowThePositiveValues();
    void layoutLeavesOutTheLightestLabelsWhenASideIsFull();
    void chartDataDrawsInsideItsRectangle_data();
    void chartDataDrawsInsideItsRectangle();
    void twentyFourSlicesShowTwentyFourColours();
};

namespace {

// Adds a bar series and appends one point per value, each labelled "p" in blue. The reference is
// returned so that callers can edit points or detach the series afterwards.
Series &barSeries(Chart &chart, const QList<double> &values)
{
    Series &series = chart.addSeries(Series::Kind::Bar, Qt::green);
    for (double value : values)
        series.append(value, u"p"_s, Qt::blue);
    return series;
}

} // namespace

void TstChart::zoomNarrowsAndWidensEveryAxis_data()
{
    QTest::addColumn<QList<double>>("percents");
    QTest::addColumn<AxisRange>("left");
    QTest::addColumn<AxisRange>("bottom");
    // Values 0…100 on the left, categories -0,5…3,5 at the bottom.
    QTest::newRow("110 % narrows by a tenth at both ends") << QList<double>{110} << AxisRange{10, 90} << AxisRange{-0.1, 3.1};
    // A second 110 % step works on the already zoomed range: 10…90 is 80 wide, so a tenth is 8 and
    // the result is 18…82. At the bottom, -0,1…3,1 is 3,2 wide, so 0,32 comes off each end, giving
    // 0,22…2,78.
    QTest::newRow("twice 110 % works on the zoomed range") << QList<double>{110, 110} << AxisRange{18, 82}
                                                          << AxisRange{0.22, 2.78};
    // 90 % moves each end outwards by a tenth of the width: 0…100 becomes -10…110, and -0,5…3,5 (4
    // wide) becomes -0,9…3,9.
    QTest::newRow("90 % widens by a tenth at both ends") << QList<double>{90} << AxisRange{-10, 110} << AxisRange{-0.9, 3.9};
}

void TstChart::zoomNarrowsAndWidensEveryAxis()
{
    QFETCH(QList<double>, percents);
    QFETCH(AxisRange, left);
    QFETCH(AxisRange, bottom);
    Chart chart;
    barSeries(chart, {0, 40, 100, 60});
    for (double percent : percents)
        chart.zoomPercent(percent);
    // The right axis must carry the same range as the left one, and the top axis the same as the
    // bottom one.
    for (auto [axis, expected] : {std::pair{AxisPosition::Left, left}, std::pair{AxisPosition::Right, left},
                                  std::pair{AxisPosition::Bottom, bottom}, std::pair{AxisPosition::Top, bottom}}) {
        // qFuzzyCompare is relative and does not work when a value is zero or close to it.
        // Shifting both minimums by 1000 keeps small results such as -0,1 comparable.
        QVERIFY(qFuzzyCompare(chart.axisRange(axis).minimum + 1000, expected.minimum + 1000));
        QVERIFY(qFuzzyCompare(chart.axisRange(axis).maximum, expected.maximum));
    }
}

// Records the automatic range and the picture before zooming, then checks that undoZoom brings
// both back exactly.
void TstChart::undoZoomRestoresTheAutomaticRanges()
{
    Chart chart;
    barSeries(chart, {5, -20, 80});
    const AxisRange left = chart.axisRange(AxisPosition::Left);
    const QImage before = kb::ChartPicture::bitmap(chart, QSize(200, 150));
    chart.zoomPercent(110);
    chart.zoomPercent(110);
    QVERIFY(chart.isZoomed());
    // This confirms that zooming changes the drawing, so the final equality really shows the
    // restore.
    QVERIFY(kb::ChartPicture::bitmap(chart, QSize(200, 150)) != before);
    chart.undoZoom();
    QVERIFY(!chart.isZoomed());
    QCOMPARE(chart.axisRange(AxisPosition::Left), left);
    // The automatic left range runs exactly from the smallest to the largest value, -20 to 80,
    // with no padding.
    QCOMPARE(left, (AxisRange{-20, 80}));
    QCOMPARE(kb::ChartPicture::bitmap(chart, QSize(200, 150)), before);
}

// The series under test has two points, so index 2 is one past the end. -1 and 100 fall outside on
// the other side and far beyond.
void TstChart::pointsBeyondTheLastAreRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("one past the last") << 2;
    QTest::newRow("far beyond") << 100;
    QTest::newRow("negative") << -1;
}

void TstChart::pointsBeyondTheLastAreRefused()
{
    QFETCH(int, index);
    Chart chart;
    Series &series = barSeries(chart, {1, 2});
    // Each setter must throw kb::Error for an index outside 0…count-1. The valid calls that follow
    // show that the setters change existing points and never append, since the count stays 2.
    QVERIFY_THROWS_EXCEPTION(kb::Error, series.setValue(index, 3));
    QVERIFY_THROWS_EXCEPTION(kb::Error, series.setLabel(index, u"x"_s));
    QVERIFY_THROWS_EXCEPTION(kb::Error, series.setPointColor(index, Qt::red));
    series.setValue(1, 7);
    series.setLabel(1, u"Bank"_s);
    QCOMPARE(series.points()[1].value, 7.0);
    QCOMPARE(series.points()[1].label, u"Bank"_s);
    QCOMPARE(series.count(), 2);
}

// Compares rendered pictures: detached series must leave no trace at all. A chart with a detached
// bar series beside a pie has to match a chart that holds the same pie alone.
void TstChart::onlyAttachedSeriesAreDrawn()
{
    const QSize size(240, 180);
    Chart pieOnly;
    Series &pie = pieOnly.addSeries(Series::Kind::Pie, Qt::yellow);
    pie.append(3, u"Bar"_s, Qt::red);
    pie.append(1, u"Bank"_s, Qt::blue);

    Chart withDetached;
    Series &bars = barSeries(withDetached, {9, 9});
    Series &samePie = withDetached.addSeries(Series::Kind::Pie, Qt::yellow);
    samePie.append(3, u"Bar"_s, Qt::red);
    samePie.append(1, u"Bank"_s, Qt::blue);
    bars.setAttached(false);
    QCOMPARE(kb::ChartPicture::bitmap(withDetached, size), kb::ChartPicture::bitmap(pieOnly, size));

    bars.setAttached(true);
    samePie.setAttached(false);
    // With the pie detached and the bars attached, the picture must differ, so attachment really
    // chooses what is drawn.
    QVERIFY(kb::ChartPicture::bitmap(withDetached, size) != kb::ChartPicture::bitmap(pieOnly, size));

    bars.setAttached(false);
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(Qt::white);
    withDetached.frameVisible = false;
    // With both series detached and the frame hidden, the picture must equal a plain white image.
    QCOMPARE(kb::ChartPicture::bitmap(withDetached, size), blank);
}

// The rows cover a single slice, a moderate pie and forty crowded slices, both flat and in 3D.
void TstChart::pieLabelsNeverOverlapNorLeaveTheArea_data()
{
    QTest::addColumn<int>("slices");
    QTest::addColumn<bool>("threeD");
    QTest::newRow("eight slices in 3D") << 8 << true;
    QTest::newRow("forty thin slices in 3D") << 40 << true;
    QTest::newRow("forty thin slices flat") << 40 << false;
    QTest::newRow("one slice") << 1 << true;
}

void TstChart::pieLabelsNeverOverlapNorLeaveTheArea()
{
    QFETCH(int, slices);
    QFETCH(bool, threeD);
    Series series(Series::Kind::Pie, Qt::yellow);
    for (int i = 0; i < slices; ++i)
        series.append(i % 3 ? 1 : 50, u"Konto mit einem langen Namen %1"_s.arg(i), Qt::red);
    kb::View3D view;
    view.enabled = threeD;
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF area(10, 20, 380, 260);
    // Only the layout is computed here. The painter supplies the drawing context, and no pixels
    // are checked.
    const kb::PieRenderer::Geometry geometry = kb::PieRenderer(series, view, 1).geometry(painter, area);

    QCOMPARE(geometry.slices.size(), slices);
    QList<QRectF> placed;
    // Labels are optional rectangles; an empty entry means the layout left that label out.
    for (const auto &label : geometry.labels) {
        if (label)
            placed.append(*label);
    }
    // Even forty slices must keep at least one label.
    QVERIFY(!placed.isEmpty());
    for (qsizetype i = 0; i < placed.size(); ++i) {
        QVERIFY2(area.contains(placed[i]), qPrintable(u"label %1 leaves the area"_s.arg(i)));
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            QVERIFY2(!placed[i].intersects(placed[j]), qPrintable(u"labels %1 and %2 overlap"_s.arg(i).arg(j)));
    }
    // The top ellipse's rectangle, extended downwards by the 3D depth, must fit inside the area.
    // The depth must be positive exactly when 3D is on.
    QVERIFY(area.contains(geometry.top.adjusted(0, 0, 0, geometry.depth)));
    QCOMPARE(geometry.depth > 0, threeD);
}

// Only positive values get slices. Here 30 and 10 make a total of 40, so point 0 spans 30/40 × 360
// = 270° from 0°, and point 3 starts at 270°. The zero and negative points 1 and 2 are skipped,
// and slice.point keeps the series index. A rotation of 360° gives the same start as 0°.
void TstChart::pieSlicesFollowThePositiveValues()
{
    Series series(Series::Kind::Pie, Qt::yellow);
    series.append(30, u"a"_s, Qt::red);
    series.append(0, u"zero"_s, Qt::green);
    series.append(-5, u"negative"_s, Qt::blue);
    series.append(10, u"b"_s, Qt::red);
    kb::View3D view;
    view.rotation = 360;
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    const auto geometry = kb::PieRenderer(series, view, 1).geometry(painter, QRectF(0, 0, 300, 200));
    QCOMPARE(geometry.slices.size(), 2);
    QCOMPARE(geometry.slices[0].point, 0);
    QCOMPARE(geometry.slices[0].startAngle, 0.0);
    QCOMPARE(geometry.slices[0].spanAngle, 270.0);
    QCOMPARE(geometry.slices[1].point, 3);
    QCOMPARE(geometry.slices[1].startAngle, 270.0);

    Series nothing(Series::Kind::Pie, Qt::yellow);
    nothing.append(0, u"zero"_s, Qt::green);
    // A pie whose only value is zero yields no slices at all.
    QVERIFY(kb::PieRenderer(nothing, view, 1).geometry(painter, QRectF(0, 0, 300, 200)).slices.isEmpty());
}

void TstChart::layoutLeavesOutTheLightestLabelsWhenASideIsFull()
{
    // Three labels of 40 on the right of a 100 high area: only two fit, the lightest gives way.
    QList<kb::PieLabelLayout::Label> labels;
    for (double weight : {5.0, 1.0, 9.0})
        labels.append({QPointF(60, 50), true, QSizeF(30, 40), weight});
    // The result holds one optional rectangle per input label, in input order. Index 1 is
    // therefore the label with weight 1.
    const auto placed = kb::PieLabelLayout::place(labels, QRectF(0, 0, 100, 100), 50, 4);
    QVERIFY(placed[0].has_value());
    QVERIFY(!placed[1].has_value());
    QVERIFY(placed[2].has_value());
    // The two kept labels must not overlap, and both must lie within the area.
    QVERIFY(!placed[0]->intersects(*placed[2]));
    QVERIFY(QRectF(0, 0, 100, 100).contains(*placed[0]) && QRectF(0, 0, 100, 100).contains(*placed[2]));
}

void TstChart::chartDataDrawsInsideItsRectangle_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("pie") << int(Series::Kind::Pie);
    QTest::newRow("bars") << int(Series::Kind::Bar);
}

// Runs for both pie and bar kinds. Every pixel outside rect must stay white, and red must cover
// more pixels than the palette colour because its value is 3 against 1.
void TstChart::chartDataDrawsInsideItsRectangle()
{
    QFETCH(int, kind);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    kb::ChartData data;
    data.kind = Series::Kind(kind);
    data.labels = QStringList{u"Bar"_s, u"Bank"_s};
    data.values = {3, 1};
    data.colors = {QColor(255, 0, 0)};  // the second colour comes from the palette
    const QRect rect(50, 40, 200, 120);
    data.draw(painter, rect);
    painter.end();
    int red = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (!rect.contains(x, y))
                QVERIFY2(pixel == QColor(Qt::white), qPrintable(u"drawn outside at %1, %2"_s.arg(x).arg(y)));
            red += pixel == QColor(255, 0, 0);
            // Pixels in (0, 128, 0) count as the second value's colour. A green count above zero
            // shows that the palette filled in the missing colour.
            green += pixel == QColor(0, 128, 0);
        }
    }
    QVERIFY(red > green && green > 0);
}

// Draws 24 equal, unlabelled slices with 3D and the legend off. Each of the first 24 palette
// colours must appear as an exact pixel value, and the set must hold 24 distinct colours, so the
// palette does not repeat within 24 entries.
void TstChart::twentyFourSlicesShowTwentyFourColours()
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    kb::ChartData data;
    data.threeD = false;
    data.legend = false;
    for (int i = 0; i < 24; ++i) {
        data.labels << QString();
        data.values << 1;
    }
    data.draw(painter, image.rect());
    painter.end();
    QSet<QRgb> shown;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            shown.insert(image.pixel(x, y));
    QSet<QRgb> slices;
    for (int i = 0; i < 24; ++i) {
        const QRgb color = kb::ChartPalette::color(i).rgb();
        QVERIFY2(shown.contains(color), qPrintable(u"slice %1 is not drawn in its own colour"_s.arg(i)));
        slices.insert(color);
    }
    QCOMPARE(slices.size(), 24);
}

QTEST_MAIN(TstChart)
#include "tst_chart.moc"
