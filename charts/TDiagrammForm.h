#pragma once

#include "Chart.h"
#include "ChartFileCommands.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <random>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QStatusBar;
class QToolButton;

namespace kb {

class ChartDataGrid;
class ChartDataModel;
class ChartView;
class UiServices;

// The chart window "Vuno Diagramm": a chart data model edited in the value grid (SGrid: label,
// value, colour) beside a chart drawn from it that follows every keystroke, with title and axis
// fields, the 3D switch, legend, zoom, picture files, printing and the clipboard. Rows are
// numbered here as the user sees them: row 0 is the empty header row, data row r is chart point
// r − 1 and model row r − 1.
class TDiagrammForm : public QDialog
{
    Q_OBJECT

public:
    TDiagrammForm(UiServices &ui, QPrinter &printer, QWidget *parent = nullptr);
    ~TDiagrammForm() override;

    // The operations the chart commands use.
    void setElementCount(int count);
    int elementCount() const;
    // Writes the cell through SGridSetEditText, as if the user had typed it.
    void writeCell(int column, int row, const QString &text);
    QString cell(int column, int row) const;
    void pressPieButton();
    // Sets the "Titel:" field; its change handler makes it the chart's title.
    void setTitleText(const QString &text);

    const Chart &chart() const { return m_chart; }
    const Series &LSeries() const { return m_line; }
    const Series &BSeries() const { return m_bar; }
    const Series &PSeries() const { return m_pie; }
    // The series the handlers work on: the first attached one of line, pie, bar.
    Series *chartSeries();
    ChartDataModel &dataModel() { return *m_data; }
    ChartDataGrid &dataGrid() { return *SGrid; }

    // Whether the system has a printer; without one, and without a PDF file chosen as the printer,
    // printing asks for a PDF file.
    std::function<bool()> printerAvailable;

    void FormCreate();
    void SpinEdit1Change();
    // Throws the conversion error of a value or colour text that is not a number.
    void SGridSetEditText(int column, int row, const QString &text);
    void SGridSelectCell(int column, int row);
    void SGridDblClick();
    void EditTitleChange();
    void EditYAxisChange();
    void EditXAxisChange();
    void CB3DClick();
    void TBLegendTopClick();
    void TBLegendBottomClick();
    void TBLegendLeftClick();
    void TBLegendRightClick();
    void TBNoLegendClick();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton9Click();
    void ToolButton12Click();
    // The default extension for the type at this index of the save dialog's list.
    static QString PicSaveDlgTypeChange(int typeIndex);
    void ToolButton13Click();
    void Kopieren1Click();
    void SpeziellesKopieren1Click();
    void Datentabellekopieren1Click();
    void Info1Click();
    void Beenden1Click();

    // The text the data table copy puts into the clipboard.
    QString dataTableText() const;

private:
    QWidget *buildPanel();
    void connectHandlers();
    void rebuildChart();
    // The chart's points of model rows first … last follow the model.
    void showRows(int first, int last);
    void setLegend(bool visible, Legend::Alignment alignment);
    void redraw();

    UiServices &m_ui;
    Chart m_chart;
    Series &m_line;
    Series &m_bar;
    Series &m_pie;
    std::mt19937 m_random;
    ChartDataModel *m_data = nullptr;

    QCheckBox *CB3D = nullptr;
    QLineEdit *EditTitle = nullptr;
    QLineEdit *EditYAxis = nullptr;
    QLineEdit *EditXAxis = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    ChartDataGrid *SGrid = nullptr;
    ChartView *m_view = nullptr;  // the chart on screen, object name "Chart"
    QStatusBar *StatusBar1 = nullptr;
    QToolButton *ToolButton14 = nullptr;
    std::unique_ptr<ChartFileCommands> m_files;
};

} // namespace kb
