/*
 * A two-column table that edits the selected objects, the selected band, or the page when nothing
 * is selected. rows() turns the matching property list into Rows, each holding the current value
 * and an apply function that writes through DesignerDocument. fill() rebuilds every cell from
 * those Rows after any selection change or document change. Plain cells are parsed in
 * onItemChanged. Booleans get check boxes, and choices and datasets get combo boxes. Templates and
 * expressions get a line edit with an editor button when editExpression is set. m_filling stops
 * fill's own item changes from being applied back.
 */
#include "PropertyPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

namespace kb::report {

PropertyPanel::PropertyPanel(DesignerDocument &document, QWidget *parent) : QTableWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("PropertyPanel"));
    setColumnCount(2);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // itemChanged also fires while fill() creates items; m_filling makes onItemChanged ignore
    // those.
    connect(this, &QTableWidget::itemChanged, this, &PropertyPanel::onItemChanged);
    // Queued: a change made from a cell's own signal must not delete that cell under it.
    connect(&m_document, &DesignerDocument::changed, this, &PropertyPanel::fill, Qt::QueuedConnection);
    // With nothing selected yet, the first fill shows the page's properties.
    fill();
}

void PropertyPanel::showSelection(const std::vector<ObjectRef> &objects, const std::optional<BandRef> &band)
{
    m_objects = objects;
    m_band = band;
    fill();
}

int PropertyPanel::rowOf(const QString &name) const
{
    // A linear search over the current rows; -1 when no row has the name.
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (m_rows[size_t(row)].name == name)
            return row;
    }
    return -1;
}

std::vector<PropertyPanel::Row> PropertyPanel::rows()
{
    std::vector<Row> rows;
    ReportTemplate &report = m_document.reportTemplate();
    if (!m_objects.empty()) {
        // Values come from the first selected object only. apply captures this and reads m_objects
        // when it runs, so it writes to every object selected at that time. property refers into
        // the static table, so the reference stays valid.
        const ReportObject &shown = *m_document.object(m_objects.front());
        for (const ObjectProperty &property : ObjectProperties::all()) {
            rows.push_back({property.name, property.type, property.choices, property.get(shown),
                            [this, &property](const QVariant &v) { m_document.setProperty(m_objects, property, v); }});
        }
        return rows;
    }
    // The page has no band, so a default BandRef stands in for it in the getters and setters.
    const BandRef band = m_band.value_or(BandRef{});
    std::vector<const BandProperty *> properties;
    if (m_band) {
        properties = BandProperties::of(band);
    } else {
        for (const BandProperty &property : BandProperties::page())
            properties.push_back(&property);
    }
    for (const BandProperty *property : properties) {
        Row row{property->name, property->type, {}, property->get(report, band),
                [this, band, property](const QVariant &v) { m_document.setBandProperty(band, *property, v); }};
        if (property->type == ObjectProperty::Dataset) {
            // Index 0 stands for the main dataset, which is stored as an empty string; the
            // catalog's datasets follow.
            row.choices << QStringLiteral("(main dataset)");
            for (const DatasetCatalog::Dataset &dataset : m_document.catalog().datasets())
                row.choices << dataset.name;
            // A stored name the catalog does not know is appended, so the combo box can still show
            // it.
            if (!row.value.toString().isEmpty() && !m_document.catalog().find(row.value.toString()))
                row.choices << row.value.toString();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString PropertyPanel::subject() const
{
    // For example "3 objects" when three are selected.
    if (m_objects.size() > 1)
        return QStringLiteral("%1 objects").arg(m_objects.size());
    if (!m_objects.empty()) {
        const ReportObject &o = *m_document.object(m_objects.front());
        // An object named "Total" of kind Text is headed Text "Total"; an unnamed one shows its
        // kind only.
        return o.name.isEmpty() ? ObjectProperties::kindName(o.kind) : QStringLiteral("%1 \"%2\"").arg(ObjectProperties::kindName(o.kind), o.name);
    }
    return m_band ? m_document.bandName(*m_band) : QStringLiteral("Page");
}

QString PropertyPanel::display(const Row &row)
{
    switch (row.type) {
    // Up to 10 significant digits, so 12.5 shows as 12.5 and a stored 0.30000000000000004 shows as
    // 0.3.
    case ObjectProperty::Number: return QString::number(row.value.toDouble(), 'g', 10);
    case ObjectProperty::Color: {
        const QColor color = row.value.value<QColor>();
        // An invalid colour shows an empty cell, the same text that parse() reads back as no
        // colour.
        return color.isValid() ? color.name() : QString();
    }
    // QStringList::value returns an empty string for an index outside the choices.
    case ObjectProperty::Choice: return row.choices.value(row.value.toInt());
    case ObjectProperty::Text:
    case ObjectProperty::Template:
    case ObjectProperty::Expression:
    case ObjectProperty::Dataset:
    // Bool rows never show this text, since fill() gives them a check box instead.
    case ObjectProperty::Bool: return row.value.toString();
    }
    return {};
}

std::optional<QVariant> PropertyPanel::parse(const Row &row, const QString &text)
{
    switch (row.type) {
    case ObjectProperty::Number: {
        bool ok = false;
        // A comma counts as the decimal point, so "12,5" becomes 12.5; negative numbers and
        // unreadable text are refused.
        const double number = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok && number >= 0 ? std::optional<QVariant>(number) : std::nullopt;
    }
    case ObjectProperty::Color: {
        // Empty: no colour (transparent fill).
        const QColor color(text.trimmed());
        // An empty text gives an invalid QColor, stored as no colour. A name or "#rrggbb" that
        // QColor cannot read is refused.
        return text.trimmed().isEmpty() || color.isValid() ? std::optional<QVariant>(QVariant::fromValue(color)) : std::nullopt;
    }
    case ObjectProperty::Text:
    case ObjectProperty::Template:
    case ObjectProperty::Expression: return QVariant(text);
    case ObjectProperty::Bool:
    case ObjectProperty::Choice:
    // These types are edited through check boxes or combo boxes and never arrive here as typed
    // text.
    case ObjectProperty::Dataset: return std::nullopt;
    }
    return std::nullopt;
}

void PropertyPanel::fill()
{
    // References the document no longer holds are dropped first, so rows() and subject()
    // dereference only existing objects and bands.
    std::erase_if(m_objects, [this](const ObjectRef &ref) { return !m_document.contains(ref); });
    if (m_band && !m_document.band(*m_band))
        m_band.reset();
    m_filling = true;
    // clearContents deletes the old items and cell widgets; the rows are rebuilt before any new
    // cell is made.
    clearContents();
    m_rows = rows();
    setHorizontalHeaderLabels({subject(), QStringLiteral("Value")});
    setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const Row &row = m_rows[size_t(r)];
        auto *name = new QTableWidgetItem(row.name);
        name->setFlags(Qt::ItemIsEnabled);
        setItem(r, 0, name);
        auto *edit = new QTableWidgetItem;
        setItem(r, 1, edit);
        if (row.type == ObjectProperty::Bool) {
            // The check box is the only editor, and toggling it raises itemChanged, which applies
            // the new state.
            edit->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            edit->setCheckState(row.value.toBool() ? Qt::Checked : Qt::Unchecked);
        } else if (row.type == ObjectProperty::Choice) {
            auto *combo = new QComboBox;
            combo->addItems(row.choices);
            combo->setCurrentIndex(row.value.toInt());
            // apply is copied into the lambda, so the combo box keeps working when m_rows is
            // replaced. The index is passed as is and becomes the enum value through the
            // property's setter.
            connect(combo, &QComboBox::currentIndexChanged, this, [apply = row.apply](int index) { apply(index); });
            setCellWidget(r, 1, combo);
        } else if (row.type == ObjectProperty::Dataset) {
            setCellWidget(r, 1, datasetCell(row));
        } else if ((row.type == ObjectProperty::Template || row.type == ObjectProperty::Expression) && editExpression) {
            // The cell's own text would show around the editor's line.
            edit->setFlags(Qt::ItemIsEnabled);
            setCellWidget(r, 1, expressionCell(row));
        } else {
            edit->setText(display(row));
        }
    }
    m_filling = false;
}

QWidget *PropertyPanel::datasetCell(const Row &row)
{
    auto *combo = new QComboBox;
    combo->addItems(row.choices);
    // The search starts at 1, so a dataset named like the "(main dataset)" label is not matched to
    // index 0. An empty value selects index 0.
    const int current = row.value.toString().isEmpty() ? 0 : int(row.choices.indexOf(row.value.toString(), 1));
    // indexOf's -1 falls back to index 0.
    combo->setCurrentIndex(std::max(0, current));
    connect(combo, &QComboBox::currentIndexChanged, this, [apply = row.apply, combo](int index) {
        // Index 0 writes an empty string, the main dataset.
        apply(index == 0 ? QString() : combo->itemText(index));
    });
    return combo;
}

// The text in a line edit, and a button that opens it in the expression editor.
QWidget *PropertyPanel::expressionCell(const Row &row)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *edit = new QLineEdit(row.value.toString());
    edit->setFrame(false);
    auto *more = new QToolButton;
    more->setText(QStringLiteral("..."));
    // A property named "Text" gives a button named "EditText".
    more->setObjectName(QStringLiteral("Edit") + QString(row.name).remove(QLatin1Char(' ')));
    more->setToolTip(QStringLiteral("Open in the expression editor"));
    layout->addWidget(edit, 1);
    layout->addWidget(more);
    // The hooks receive the first selected object's band, the selected band, or a default BandRef
    // for the page.
    const BandRef band = m_objects.empty() ? m_band.value_or(BandRef{}) : m_objects.front().band;
    connect(edit, &QLineEdit::editingFinished, this, [this, apply = row.apply, type = row.type, edit, band, old = row.value.toString()] {
        const QString typed = edit->text();
        // editingFinished also fires on a plain loss of focus; unchanged text applies nothing.
        if (typed == old)
            return;
        // Back first: the box that refuses the text takes the focus and ends the editing again,
        // which must find nothing to apply or to refuse.
        edit->setText(old);
        // Without an acceptExpression hook the text is applied unchecked.
        if (!acceptExpression || acceptExpression(typed, type, band))
            apply(typed);
    });
    connect(more, &QToolButton::clicked, this, [this, apply = row.apply, type = row.type, edit, band] {
        // The editor opens with the line's current text, even before editing has finished.
        // nullopt, for example after Cancel, applies nothing.
        if (const std::optional<QString> edited = editExpression(edit->text(), type, band))
            apply(*edited);
    });
    return cell;
}

void PropertyPanel::onItemChanged(QTableWidgetItem *item)
{
    // Ignored during fill(), for the name column, and for a row beyond the current rows.
    if (m_filling || item->column() != 1 || item->row() >= int(m_rows.size()))
        return;
    // A copy: the change refills the rows, and with them the one applying it.
    const Row row = m_rows[size_t(item->row())];
    if (row.type == ObjectProperty::Bool) {
        // A check box change applies the new state directly, with no parsing.
        row.apply(item->checkState() == Qt::Checked);
        return;
    }
    if (const std::optional<QVariant> value = parse(row, item->text()))
        row.apply(*value);
    else
        QMetaObject::invokeMethod(this, &PropertyPanel::fill, Qt::QueuedConnection); // back to the valid value
}

} // namespace kb::report
