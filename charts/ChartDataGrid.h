#pragma once

#include <QTableView>

#include <functional>
#include <optional>

class QTimer;

namespace kb {

class ChartDataModel;
class UiServices;

// The chart window's value grid "SGrid": edits the chart data model cell by cell. Every keystroke
// in a cell editor reaches the model at once; in the value column letters and ". ; =" become the
// digit 0 with a beep; colour cells show a swatch and are chosen in the colour dialog.
class ChartDataGrid : public QTableView
{
    Q_OBJECT

public:
    ChartDataGrid(ChartDataModel &data, UiServices &ui, QWidget *parent = nullptr);
    ~ChartDataGrid() override;

    // Plays the beep of the key filter; tests listen here.
    std::function<void()> beep;
    // How long typing in a value cell must pause before a text that is no number is reported.
    int typingPauseMs = 800;

    // Typing opens the editor in every column but the colour column.
    void allowEditingIn(int column);
    // The colour dialog for the current cell, if it is a colour cell.
    void chooseCurrentColor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class CellDelegate;
    struct CellText
    {
        int row;
        int column;
        QString text;
    };

    // A text that is no number is reported once, when the typing pauses or the cell is left, and
    // only if it still is none.
    void cellEdited(const CellText &edit);
    // The cell editor closed; a text thrown away (Escape) returns the cell to what it held.
    void cellLeft(bool keepsText);
    void reportPendingError();

    ChartDataModel &m_data;
    UiServices &m_ui;
    std::optional<CellText> m_editStart;   // the cell as it was when its editor opened
    std::optional<CellText> m_pendingError; // the last edit, while its text is no number
    QTimer *m_typingPause = nullptr;
};

} // namespace kb
