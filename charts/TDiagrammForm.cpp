/*
 * Builds the chart window: a fixed-width left panel (3D switch, title and axis fields, element
 * count, data grid over a ChartDataModel) beside a ChartView of m_chart, with menus and tool bar
 * from ChartWindowMenus. Edits reach the chart by two paths. Field and checkbox handlers set chart
 * properties and redraw. Model signals copy changed rows, or all rows after rows are inserted or
 * removed, into the series chartSeries picks. User handlers run through CommandGuard with m_ui.
 * The constructor must call buildPanel before connectHandlers, which connects to the widgets and
 * model it creates; FormCreate then attaches only the pie series.
 */
#include "TDiagrammForm.h"

#include "ChartDataGrid.h"
#include "ChartDataModel.h"
#include "ChartView.h"
#include "ChartWindowMenus.h"
#include "CommandGuard.h"
#include "PrinterTarget.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kb {

namespace {

constexpr int panelWidth = 201;
// Serves as both the spin box's first value and the model's first row count, so the two agree from
// the start.
constexpr int startingCount = 8;

// Grid rows as the user sees them: row 0 is the header row.
int modelRow(int gridRow)
{
    // Grid row 1 is model row 0. Grid row 0 would give -1, so cell() rejects rows below 1 before
    // calling this.
    return gridRow - 1;
}

} // namespace

TDiagrammForm::TDiagrammForm(UiServices &ui, QPrinter &printer, QWidget *parent)
    : QDialog(parent),
      printerAvailable(&PrinterTarget::systemHasPrinter),
      m_ui(ui),
      m_line(m_chart.addSeries(Series::Kind::Line, Qt::red)),
      m_bar(m_chart.addSeries(Series::Kind::Bar, Qt::green)),
      m_pie(m_chart.addSeries(Series::Kind::Pie, Qt::yellow)),
      m_random(std::random_device{}())
{
    setObjectName(QStringLiteral("DiagrammForm"));
    setWindowTitle(QStringLiteral("Vuno Diagramm"));
    resize(600, 480);

    m_line.setMarksVisible(false);
    m_line.setPointSymbolsVisible(false);
    m_chart.title = QStringList{QStringLiteral("Diagramm - Vuno Office")};
    m_chart.axesVisible = false;
    m_chart.frameVisible = false;
    m_chart.backWallColor = Qt::white;
    m_chart.backWallFilled = false;
    // The first field turns 3D on, matching CB3D, which starts checked.
    m_chart.view3D = View3D{true, 35, 315, 360, 0, false};
    m_chart.legend = Legend{true, Legend::Alignment::Top};
    m_chart.leftAxisTitle = QStringLiteral("Vuno Diagramm");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(toolBar);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(buildPanel());
    // Created after buildPanel and before m_files, which holds a reference to this view.
    m_view = new ChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("Chart"));
    body->addWidget(m_view, 1);
    layout->addLayout(body, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);

    m_files = std::make_unique<ChartFileCommands>(ui, printer, m_chart, *m_view);
    ChartWindowMenus::buildMenuBar(*this, ui, *menuBar);
    // Kept so pressPieButton can check the pie button that buildToolBar returns.
    ToolButton14 = ChartWindowMenus::buildToolBar(*this, ui, *toolBar);
    // Runs after buildPanel has set every widget pointer and m_data. The spin box value was set
    // before this, so setting it did not run SpinEdit1Change.
    connectHandlers();
    FormCreate();
}

// An editor still open commits its text when the dialog hides, after the chart is gone.
TDiagrammForm::~TDiagrammForm()
{
    // Removes every connection from the model to this window, both the dataChanged lambda and the
    // row lambdas.
    m_data->disconnect(this);
}

QWidget *TDiagrammForm::buildPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    CB3D = new QCheckBox(QStringLiteral("3D - Darstellung"), panel);
    CB3D->setObjectName(QStringLiteral("CB3D"));
    CB3D->setChecked(true);
    layout->addWidget(CB3D);
    const auto field = [&](const QString &name, const QString &caption, const QString &text) {
        layout->addWidget(new QLabel(caption, panel));
        auto *edit = new QLineEdit(text, panel);
        edit->setObjectName(name);
        layout->addWidget(edit);
        return edit;
    };
    EditTitle = field(QStringLiteral("EditTitle"), QStringLiteral("Titel:"), QStringLiteral("Vuno Diagramm"));
    EditYAxis = field(QStringLiteral("EditYAxis"), QStringLiteral("Y - Axe:"), QStringLiteral("Titel von Achse"));
    EditXAxis = field(QStringLiteral("EditXAxis"), QStringLiteral("X - Axe:"), QStringLiteral("Titel von Achse"));

    layout->addWidget(new QLabel(QStringLiteral("Anzahl graph. Elemente:"), panel));
    SpinEdit1 = new QSpinBox(panel);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The lower bound of 1 keeps at least one data row in the model.
    SpinEdit1->setRange(1, 100000);
    SpinEdit1->setValue(startingCount);
    // Disabled, so the count changes only through setElementCount.
    SpinEdit1->setEnabled(false);
    layout->addWidget(SpinEdit1);

    m_data = new ChartDataModel(startingCount, this);
    SGrid = new ChartDataGrid(*m_data, m_ui, panel);
    layout->addWidget(SGrid, 1);
    return panel;
}

void TDiagrammForm::connectHandlers()
{
    CommandGuard::connect(EditTitle, &QLineEdit::textChanged, m_ui, [this] { EditTitleChange(); });
    CommandGuard::connect(EditYAxis, &QLineEdit::textChanged, m_ui, [this] { EditYAxisChange(); });
    CommandGuard::connect(EditXAxis, &QLineEdit::textChanged, m_ui, [this] { EditXAxisChange(); });
    CommandGuard::connect(CB3D, &QCheckBox::clicked, m_ui, [this] { CB3DClick(); });
    CommandGuard::connect(SpinEdit1, &QSpinBox::valueChanged, m_ui, [this] { SpinEdit1Change(); });
    CommandGuard::connect(SGrid, &QAbstractItemView::doubleClicked, m_ui, [this] { SGridDblClick(); });
    connect(SGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // The grid reports model rows; adding 1 turns model row 2 into user row 3, the numbering
        // the handler uses.
        CommandGuard::guard(m_ui, [&] { SGridSelectCell(current.column(), current.row() + 1); });
    });
    connect(m_data, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) { showRows(topLeft.row(), bottomRight.row()); });
    for (const auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_data, rowsChanged, this, [this] { rebuildChart(); });
}

void TDiagrammForm::FormCreate()
{
    m_line.setAttached(false);
    m_bar.setAttached(false);
    m_pie.setAttached(true);
}

Series *TDiagrammForm::chartSeries()
{
    // Searches in the order line, pie, bar. After FormCreate only the pie is attached, so this
    // returns m_pie. It returns nullptr when none is attached, and rebuildChart, showRows and
    // SGridDblClick then do nothing.
    for (Series *series : {&m_line, &m_pie, &m_bar}) {
        if (series->isAttached())
            return series;
    }
    return nullptr;
}

void TDiagrammForm::redraw()
{
    m_view->update();
}

void TDiagrammForm::setElementCount(int count)
{
    // Blocks valueChanged so the guarded connected handler does not also run. SpinEdit1Change is
    // then called once, directly, and its exceptions reach the caller.
    const QSignalBlocker blocker(SpinEdit1);
    SpinEdit1->setValue(count);
    SpinEdit1Change();
}

int TDiagrammForm::elementCount() const
{
    return SpinEdit1->value();
}

QString TDiagrammForm::cell(int column, int row) const
{
    // Row 0, the header row, yields an empty string. Row 3 reads model row 2.
    return row < 1 ? QString() : m_data->text(modelRow(row), column);
}

void TDiagrammForm::writeCell(int column, int row, const QString &text)
{
    SGridSetEditText(column, row, text);
}

void TDiagrammForm::pressPieButton()
{
    ToolButton14->setChecked(true);
}

void TDiagrammForm::setTitleText(const QString &text)
{
    EditTitle->setText(text);
}

void TDiagrammForm::SpinEdit1Change()
{
    // Resizes the model first, so the random filling and the series refill see the new row count.
    m_data->setRowCount(SpinEdit1->value());
    m_data->fillEmptyCells(m_random);
    rebuildChart();
}

void TDiagrammForm::rebuildChart()
{
    if (Series *series = chartSeries()) {
        m_data->fillSeries(*series);
        redraw();
    }
}

void TDiagrammForm::showRows(int first, int last)
{
    if (Series *series = chartSeries()) {
        m_data->copyToSeries(*series, first, last);
        redraw();
    }
}

void TDiagrammForm::SGridSetEditText(int column, int row, const QString &text)
{
    m_data->setText(modelRow(row), column, text);
}

void TDiagrammForm::SGridSelectCell(int column, int)
{
    // Only the column matters here; the row argument is ignored.
    SGrid->allowEditingIn(column);
}

void TDiagrammForm::SGridDblClick()
{
    // The colour chooser opens only while a series is attached to take the colour.
    if (chartSeries())
        SGrid->chooseCurrentColor();
}

void TDiagrammForm::EditTitleChange()
{
    m_chart.title = QStringList{EditTitle->text()};
    redraw();
}

void TDiagrammForm::EditYAxisChange()
{
    m_chart.leftAxisTitle = EditYAxis->text();
    redraw();
}

void TDiagrammForm::EditXAxisChange()
{
    m_chart.bottomAxisTitle = EditXAxis->text();
    redraw();
}

void TDiagrammForm::CB3DClick()
{
    m_chart.view3D.enabled = CB3D->isChecked();
    redraw();
}

void TDiagrammForm::setLegend(bool visible, Legend::Alignment alignment)
{
    m_chart.legend = Legend{visible, alignment};
    redraw();
}

void TDiagrammForm::TBLegendTopClick()
{
    setLegend(true, Legend::Alignment::Top);
}

void TDiagrammForm::TBLegendBottomClick()
{
    setLegend(true, Legend::Alignment::Bottom);
}

void TDiagrammForm::TBLegendLeftClick()
{
    setLegend(true, Legend::Alignment::Left);
}

void TDiagrammForm::TBLegendRightClick()
{
    setLegend(true, Legend::Alignment::Right);
}

void TDiagrammForm::TBNoLegendClick()
{
    // Keeps the current alignment, so only visibility changes.
    setLegend(false, m_chart.legend.alignment);
}

void TDiagrammForm::ToolButton6Click()
{
    // 110 zooms in by ten percent; ToolButton7Click uses 90 to zoom out.
    m_chart.zoomPercent(110);
    redraw();
}

void TDiagrammForm::ToolButton7Click()
{
    m_chart.zoomPercent(90);
    redraw();
}

void TDiagrammForm::ToolButton9Click()
{
    m_chart.undoZoom();
    redraw();
}

QString TDiagrammForm::PicSaveDlgTypeChange(int typeIndex)
{
    return ChartFileCommands::defaultExtension(typeIndex);
}

void TDiagrammForm::ToolButton12Click()
{
    m_files->saveAs();
}

void TDiagrammForm::ToolButton13Click()
{
    // printerAvailable is a replaceable function defaulting to PrinterTarget::systemHasPrinter.
    // Its answer is taken at each print.
    m_files->print(printerAvailable());
}

void TDiagrammForm::Kopieren1Click()
{
    m_files->copyBitmap();
}

void TDiagrammForm::SpeziellesKopieren1Click()
{
    m_files->copyMetafile();
}

QString TDiagrammForm::dataTableText() const
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    // Runs to rowCount inclusive because user rows are 1 to rowCount. Row 0 adds an empty first
    // line. With labels A and B and values 1 and 2, the text is
    // "\r\nA\r\nB\r\n\r\n\r\n1\r\n2\r\n".
    for (int row = 0; row <= m_data->rowCount(); ++row)
        text += cell(ChartDataModel::LabelColumn, row) + lineEnd;
    // A blank line separates the label block from the value block.
    text += lineEnd;
    for (int row = 0; row <= m_data->rowCount(); ++row)
        text += cell(ChartDataModel::ValueColumn, row) + lineEnd;
    return text;
}

void TDiagrammForm::Datentabellekopieren1Click()
{
    QGuiApplication::clipboard()->setText(dataTableText());
}

void TDiagrammForm::Info1Click()
{
    m_ui.information(QStringLiteral("Vuno Diagramm"));
}

void TDiagrammForm::Beenden1Click()
{
    close();
}

} // namespace kb
