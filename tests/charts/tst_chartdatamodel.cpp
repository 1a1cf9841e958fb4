/*
 * Checks the table model behind the chart, which holds label, value and colour text for each
 * point. setText throws a conversion error on text that is no number, setData refuses that text,
 * and an accepted edit emits one dataChanged for the edited cell. init builds a two-row model with
 * only row 0 filled and attaches a QAbstractItemModelTester that checks the model's signals and
 * answers against Qt's model rules. The last test checks that a TDiagrammForm's PSeries follows
 * its model.
 */
#include "ChartDataModel.h"
#include "Errors.h"
#include "ScriptedUiServices.h"
#include "TDiagrammForm.h"

#include <QAbstractItemModelTester>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using kb::ChartDataModel;

class TstChartDataModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editingKeepsTextAndReadsTheValue_data();
    void editingKeepsTextAndReadsTheValue();
    void badInputIsRefusedWithItsMessage_data();
    void badInputIsRefusedWithItsMessage();
    void rowsAddedAndRemovedKeepTheirCells();
    void placeholdersFillOnlyEmptyCells();
    void chartFollowsTheModel();

private:
    std::unique_ptr<ChartDataModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TstChartDataModel::init()
{
    // Two rows, with text only in row 0, so row 1 starts empty and later tests can see which cells
    // a resize or fill touches.
    m_model = std::make_unique<ChartDataModel>(2);
    // Built after the model. With QtTest reporting, any breach of Qt's model rules fails the
    // running test function.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_model->setText(0, ChartDataModel::LabelColumn, u"Bar"_s);
    m_model->setText(0, ChartDataModel::ValueColumn, u"10"_s);
    // 0x0000FF reads back below as QColor(255, 0, 0), because the colour number keeps red in its
    // lowest byte.
    m_model->setText(0, ChartDataModel::ColorColumn, QString::number(0x0000FF));
}

void TstChartDataModel::cleanup()
{
    // The tester goes first, the reverse of construction, so it never outlives the model it
    // watches.
    m_tester.reset();
    m_model.reset();
}

void TstChartDataModel::editingKeepsTextAndReadsTheValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The decimal comma makes "2,5" read as 2.5.
    QTest::newRow("decimal comma") << u"2,5"_s << 2.5;
    QTest::newRow("negative") << u"-1234,75"_s << -1234.75;
    // A null text leaves the cell empty, but value(0) keeps the 10 set in init.
    QTest::newRow("emptied cell keeps the value") << QString() << 10.0;
}

void TstChartDataModel::editingKeepsTextAndReadsTheValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    const QModelIndex cell = m_model->index(0, ChartDataModel::ValueColumn);
    QVERIFY(m_model->setData(cell, text));
    QCOMPARE(cell.data().toString(), text);
    QCOMPARE(m_model->value(0), value);
    QCOMPARE(changed.size(), 1);
    // The first argument of the one dataChanged is topLeft, which must be the edited cell.
    QCOMPARE(changed.first().first().value<QModelIndex>(), cell);
}

void TstChartDataModel::badInputIsRefusedWithItsMessage_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cellAfter");
    // Refused text stays in a value cell, so cellAfter equals text there, while a colour cell
    // keeps its old number.
    QTest::newRow("lone minus stays in the value cell") << int(ChartDataModel::ValueColumn) << u"-"_s
                                                        << u"'-' ist kein gültiger Gleitkommawert"_s << u"-"_s;
    QTest::newRow("two commas") << int(ChartDataModel::ValueColumn) << u"1,2,3"_s
                                << u"'1,2,3' ist kein gültiger Gleitkommawert"_s << u"1,2,3"_s;
    QTest::newRow("colour that is no number changes nothing") << int(ChartDataModel::ColorColumn) << u"rot"_s
                                                              << u"'rot' ist kein gültiger Integerwert"_s
                                                              << QString::number(0x0000FF);
}

// The point keeps its value and colour; the general error display shows the message.
void TstChartDataModel::badInputIsRefusedWithItsMessage()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, cellAfter);
    QString thrown;
    try {
        m_model->setText(0, column, text);
    } catch (const kb::ConversionError &error) {
        thrown = error.text();
    }
    // If setText raised no ConversionError, thrown stays empty and this comparison fails.
    QCOMPARE(thrown, message);
    QCOMPARE(m_model->text(0, column), cellAfter);
    // Whatever the refused text, value(0) and color(0) still hold init's 10 and red.
    QCOMPARE(m_model->value(0), 10.0);
    QCOMPARE(m_model->color(0), QColor(255, 0, 0));
    // setData refuses the same text by returning false.
    QVERIFY(!m_model->setData(m_model->index(0, column), text));
}

void TstChartDataModel::rowsAddedAndRemovedKeepTheirCells()
{
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    // Growing from 2 to 5 rows emits one rowsInserted with first 2 and last 4, which are the three
    // new rows.
    m_model->setRowCount(5);
    QCOMPARE(m_model->rowCount(), 5);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(inserted.first().at(2).toInt(), 4);
    QCOMPARE(m_model->text(4, ChartDataModel::LabelColumn), QString());
    // A new row has no colour, so its QColor is invalid.
    QVERIFY(!m_model->color(4).isValid());

    // Shrinking to 1 removes rows 1 to 4 in one rowsRemoved and keeps row 0's label.
    m_model->setRowCount(1);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(m_model->text(0, ChartDataModel::LabelColumn), u"Bar"_s);
    // Setting the current count again emits nothing, so each spy still holds one signal.
    m_model->setRowCount(1);
    QCOMPARE(inserted.size() + removed.size(), 2);
    QCOMPARE(m_model->columnCount(), 3);
}

void TstChartDataModel::placeholdersFillOnlyEmptyCells()
{
    // The fixed seed 7 gives the same placeholders on every run.
    std::mt19937 random(7);
    m_model->setRowCount(4);
    // Row 0 is already full and keeps its text. Rows 1 to 3 get a single letter from a to x, a
    // whole value from 0 to 99 whose text is QString::number of that value, and a colour whose
    // text is numberFromColor of that colour.
    m_model->fillEmptyCells(random);
    QCOMPARE(m_model->text(0, ChartDataModel::LabelColumn), u"Bar"_s);
    QCOMPARE(m_model->text(0, ChartDataModel::ValueColumn), u"10"_s);
    QCOMPARE(m_model->color(0), QColor(255, 0, 0));
    for (int row = 1; row < 4; ++row) {
        QVERIFY(QRegularExpression(u"^[a-x]$"_s).match(m_model->label(row)).hasMatch());
        QCOMPARE(m_model->text(row, ChartDataModel::ValueColumn), QString::number(m_model->value(row)));
        QVERIFY(m_model->value(row) >= 0 && m_model->value(row) <= 99);
        QCOMPARE(m_model->text(row, ChartDataModel::ColorColumn),
                 QString::number(ChartDataModel::numberFromColor(m_model->color(row))));
    }
}

// The window's chart draws from its model: cell edits, new rows and dropped rows all show.
void TstChartDataModel::chartFollowsTheModel()
{
    // Any error the form shows lands in ui.shown, and the last check expects none.
    kb::ScriptedUiServices ui;
    QPrinter printer;
    kb::TDiagrammForm form(ui, printer);
    form.setElementCount(2);
    ChartDataModel &model = form.dataModel();
    // Each edit made through the form's own model reaches points()[1] with no further call.
    model.setData(model.index(1, ChartDataModel::LabelColumn), u"Bank"_s);
    model.setData(model.index(1, ChartDataModel::ValueColumn), u"2,5"_s);
    model.setColor(1, Qt::blue);
    const kb::ChartPoint &point = form.PSeries().points()[1];
    QCOMPARE(point.label, u"Bank"_s);
    QCOMPARE(point.value, 2.5);
    QCOMPARE(point.color, QColor(Qt::blue));

    // Growing to 3 keeps row 1's label, and shrinking to 1 leaves one point.
    model.setRowCount(3);
    QCOMPARE(form.PSeries().count(), 3);
    QCOMPARE(form.PSeries().points()[1].label, u"Bank"_s);
    model.setRowCount(1);
    QCOMPARE(form.PSeries().count(), 1);
    QCOMPARE(ui.shown.size(), 0);
}

QTEST_MAIN(TstChartDataModel)
#include "tst_chartdatamodel.moc"
