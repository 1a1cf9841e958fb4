#pragma once

#include "DatasetCatalog.h"
#include "ReportTemplate.h"

#include <QString>

namespace kb::report {

// Whether a text or a group condition would prepare, told before the designer accepts it. The
// engine's own preparation compiles it over datasets that have the catalog's fields and no rows:
// every embedded expression is read by the engine's parser, every function and field looked up,
// and nothing is walked or printed. A dataset whose fields could not be read takes any field.
// Argument counts and types show only when a value is computed, so they are left to printing.
class ExpressionCheck
{
public:
    explicit ExpressionCheck(const DatasetCatalog &catalog) : m_catalog(catalog) {}

    // dataset: the dataset unqualified fields read, empty outside a data section (the main
    // dataset). Empty when the text is fine, else the engine's reason, with the expression.
    QString problemInText(const QString &text, const QString &dataset) const;
    QString problemInCondition(const QString &condition, const QString &dataset) const;

private:
    // probe holds only what is checked, in a place the preparation compiles but never prints.
    QString problem(const ReportTemplate &probe) const;

    const DatasetCatalog &m_catalog;
};

} // namespace kb::report
