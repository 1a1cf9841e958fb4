#pragma once

#include "ReportTemplate.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace kb::report {

// One editable property of a report object, as the property panel lists it.
struct ObjectProperty
{
    // Template: a text with embedded [expressions]; Expression: one expression (a condition);
    // Dataset: the name of one of the report's datasets, empty for the main dataset.
    enum Type { Number, Text, Bool, Color, Choice, Template, Expression, Dataset };
    QString name;
    Type type;
    QStringList choices; // Choice: the values, in their enum's order
    std::function<QVariant(const ReportObject &)> get;
    std::function<void(ReportObject &, const QVariant &)> set;
};

// The properties of the object model, in the panel's order. The panel is generated from this list,
// so a property added here is editable without touching the window.
class ObjectProperties
{
public:
    static const std::vector<ObjectProperty> &all();
    static const ObjectProperty *find(const QString &name);
    // "Text", "Line", "Rectangle", "Picture", "Chart"
    static QString kindName(ObjectKind kind);
    // A new object of the palette: named after its kind, at the band's top left, in a size that
    // shows; a picture still without its file.
    static ReportObject prototype(ObjectKind kind);
};

} // namespace kb::report
