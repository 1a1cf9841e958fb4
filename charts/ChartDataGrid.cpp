#include "ChartDataGrid.h"

#include "ChartDataModel.h"
#include "CommandGuard.h"
#include "UiServices.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace kb {

namespace {

constexpr int startingColumnWidth = 58;
constexpr int cellHeight = 18;

bool becomesZero(QChar character)
{
    const char16_t c = character.unicode();
    return c == u'.' || c == u';' || c == u'=' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// Cell editors that report every keystroke, and the colour swatches of the colour column.
class ChartDataGrid::CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(ChartDataGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid)
    {
        connect(this, &QAbstractItemDelegate::closeEditor, &grid,
                [this](QWidget *, EndEditHint hint) { m_grid.cellLeft(hint != RevertModelCache); });
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->installEventFilter(&m_grid);
        const int row = index.row();
        const int column = index.column();
        m_grid.m_editStart = CellText{row, column, index.data(Qt::EditRole).toString()};
        connect(editor, &QLineEdit::textEdited, &m_grid,
                [this, row, column](const QString &text) { m_grid.cellEdited({row, column, text}); });
        return editor;
    }

    // The model already holds what the editor shows while the user types; setting it again would
    // throw the cursor to the end.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (static_cast<QLineEdit *>(editor)->text() != index.data(Qt::EditRole).toString())
            QStyledItemDelegate::setEditorData(editor, index);
    }

    // SGridDrawCell: the colour cell's text is covered by a swatch of its colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QColor color = index.data(ChartDataModel::ColorRole).value<QColor>();
        if (!color.isValid())
            return;
        painter->fillRect(option.rect, color);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
    }

private:
    ChartDataGrid &m_grid;
};

ChartDataGrid::ChartDataGrid(ChartDataModel &data, UiServices &ui, QWidget *parent)
    : QTableView(parent), beep(&QApplication::beep), m_data(data), m_ui(ui)
{
    setObjectName(QStringLiteral("SGrid"));
    setModel(&data);
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    connect(m_typingPause, &QTimer::timeout, this, [this] { reportPendingError(); });

    // The header row is the grid's row 0: empty, and the place to drag column widths.
    horizontalHeader()->setFixedHeight(cellHeight);
    horizontalHeader()->setDefaultSectionSize(startingColumnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(cellHeight);
    verticalHeader()->setMinimumSectionSize(cellHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new CellDelegate(*this));
    installEventFilter(this);
}

ChartDataGrid::~ChartDataGrid() = default;

void ChartDataGrid::allowEditingIn(int column)
{
    setEditTriggers(column == ChartDataModel::ColorColumn
                        ? NoEditTriggers
                        : DoubleClicked | AnyKeyPressed | EditKeyPressed);
}

void ChartDataGrid::chooseCurrentColor()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid() || cell.column() != ChartDataModel::ColorColumn)
        return;
    const QColor chosen = m_ui.chooseColor(m_data.color(cell.row()));
    if (chosen.isValid())
        m_data.setColor(cell.row(), chosen);
}

void ChartDataGrid::cellEdited(const CellText &edit)
{
    try {
        m_data.setText(edit.row, edit.column, edit.text);
        m_pendingError.reset();
        m_typingPause->stop();
    } catch (const std::exception &) {
        // Told once the typing pauses or the cell is left: a box raised at once would take the
        // keystrokes that make the text a number ("-" on the way to "-5").
        m_pendingError = edit;
        m_typingPause->start(typingPauseMs);
    }
}

// Reported right after the editor has closed, not from inside its closing.
void ChartDataGrid::cellLeft(bool keepsText)
{
    const std::optional<CellText> start = std::exchange(m_editStart, std::nullopt);
    if (keepsText && m_pendingError) {
        m_typingPause->start(0);
        return;
    }
    m_pendingError.reset();
    m_typingPause->stop();
    if (!keepsText && start)
        m_data.setData(m_data.index(start->row, start->column), start->text);
}

void ChartDataGrid::reportPendingError()
{
    m_typingPause->stop();
    if (!m_pendingError)
        return;
    const CellText edit = *std::exchange(m_pendingError, std::nullopt);
    CommandGuard::guard(m_ui, [&] { m_data.setText(edit.row, edit.column, edit.text); });
}

bool ChartDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // SGridKeyPress: in the value column, letters and ". ; =" become the digit 0 with a beep.
    if (event->type() == QEvent::KeyPress && currentIndex().column() == ChartDataModel::ValueColumn) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().size() == 1 && becomesZero(key->text().front())) {
            beep();
            QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
            QCoreApplication::sendEvent(watched, &zero);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace kb
