#pragma once

#include "ChartCollection.h"
#include "CompiledTemplate.h"
#include "DatasetRegistry.h"
#include "PreparedReport.h"
#include "RowSnapshots.h"
#include "Totals.h"

namespace kb::report {

// Binds a template to the datasets: splits every text into literals and expressions, binds each
// field to its dataset and field index, gives each aggregate a slot and each chart its rows, and
// registers the styles, tags and pictures of the prepared report. Throws kb::Error naming the
// object and the expression that cannot be bound.
class TemplateBinding
{
public:
    TemplateBinding(const DatasetRegistry &datasets, int mainDataset, PreparedReport &out, Totals &totals,
                    ChartCollection &charts, RowSnapshots &snapshots);

    CompiledTemplate compile(const ReportTemplate &report);

private:
    // Where an expression is bound: the dataset its bare fields read, the section and group level
    // its aggregates total.
    struct BindScope
    {
        int dataset = -1;
        int section = -1;
        int level = -1;
    };

    CompiledSection compileSection(const DataSection &data, int index, int &levels);
    std::optional<CompiledBand> compileBand(const std::optional<Band> &band, BandKind kind, const BindScope &scope, bool snapshot);
    CompiledBand compileBand(const Band &band, BandKind kind, const BindScope &scope, bool snapshot);
    CompiledObject compileObject(const ReportObject &object, BandKind kind, const BindScope &scope);
    void compileText(CompiledObject &c, const BindScope &scope);
    int compileChart(const ReportObject &object, const QString &label, const BindScope &scope);
    NodePtr compileExpression(const QString &text, const BindScope &scope, const QString &label);
    NodePtr bind(const Node &node, const BindScope &scope);
    void bindField(Node &node, const BindScope &scope);

    const DatasetRegistry &m_datasets;
    int m_mainDataset;
    PreparedReport &m_out;
    Totals &m_totals;
    ChartCollection &m_charts;
    RowSnapshots &m_snapshots;
};

} // namespace kb::report
