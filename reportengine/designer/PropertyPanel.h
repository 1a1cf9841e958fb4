#pragma once

#include "DesignerDocument.h"

#include <QTableWidget>

#include <functional>
#include <optional>

namespace kb::report {

// The properties of what is selected, one row each: of the selected objects (generated from the
// object model; the first one's values shown, an edit applies to all as one undo step), else of
// the current band, else of the page.
class PropertyPanel : public QTableWidget
{
    Q_OBJECT
public:
    explicit PropertyPanel(DesignerDocument &document, QWidget *parent = nullptr);

    void showSelection(const std::vector<ObjectRef> &objects, const std::optional<BandRef> &band);
    // The row of a property; -1 when it is not shown.
    int rowOf(const QString &name) const;

    // Edits a text with expressions (type Template) or a condition (Expression) of a band in the
    // expression editor; the result, nullopt when cancelled. Set, it gives those rows a "..." button.
    std::function<std::optional<QString>(const QString &text, ObjectProperty::Type type, const BandRef &band)> editExpression;
    // Whether such a text, typed into its row, may be applied; when not, it has shown why and the
    // row returns to the value before.
    std::function<bool(const QString &text, ObjectProperty::Type type, const BandRef &band)> acceptExpression;

private:
    struct Row
    {
        QString name;
        ObjectProperty::Type type;
        QStringList choices;
        QVariant value;
        std::function<void(const QVariant &)> apply;
    };

    std::vector<Row> rows();
    QString subject() const;
    void fill();
    QWidget *expressionCell(const Row &row);
    QWidget *datasetCell(const Row &row);
    void onItemChanged(QTableWidgetItem *item);
    static QString display(const Row &row);
    // The edited text as the property's value; nullopt when it is no valid value.
    static std::optional<QVariant> parse(const Row &row, const QString &text);

    DesignerDocument &m_document;
    std::vector<ObjectRef> m_objects;
    std::optional<BandRef> m_band;
    std::vector<Row> m_rows;
    bool m_filling = false;
};

} // namespace kb::report
