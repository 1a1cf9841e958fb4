#pragma once

#include "ChartTotals.h"
#include "CompiledTemplate.h"
#include "DatasetRegistry.h"
#include "PreparedReport.h"

#include <vector>

namespace kb::report {

// The rows of one chart object: collected while a section walks its dataset (or, when no section
// reads that dataset, in a walk of its own at the end); per group instance when the chart sits in
// a group of its own section, like a group aggregate.
struct ChartSlot
{
    const ReportObject *object = nullptr;
    QString label; // names the object in errors
    int dataset = -1;
    int section = -1;
    int level = -1; // >= 0: only the rows of the current group of that level
    NodePtr labelExpression;
    NodePtr valueExpression;
    int labelStyle = 0;
    int valueStyle = 0;
    ChartTotals totals;
    std::vector<ChartTotals> groupFinals; // by group instance
};

// The charts of a report: their rows as the walk goes, where they were placed, and at the end the
// slices every placed chart shows.
class ChartCollection
{
public:
    explicit ChartCollection(const FormatSettings &formats) : m_formats(formats) {}

    // Returns the chart's number for the object that shows it.
    int add(ChartSlot chart);
    // A chart outside the bands of a section follows the first section that walks its dataset.
    void followSections(const std::vector<CompiledSection> &sections);
    int level(int chart) const { return m_charts.at(size_t(chart)).level; }

    // A row of the section was printed.
    void collect(int section, const EvalContext &context);
    void openGroup(int section, int level);
    void closeGroup(int section, int level, int instance);
    // The chart's object went to that item of that page, showing the rows of the group instance
    // (-1: all its rows).
    void place(size_t page, size_t item, int chart, int instance);

    // A dataset that no section walks is walked once, at the end, for the charts that read it.
    void walkUnread(const DatasetRegistry &datasets, const EvalContext &context);
    // Every placed chart gets the slices of its rows; placings of the same rows share one chart.
    void resolve(PreparedReport &out) const;

private:
    struct Placed
    {
        size_t page = 0;
        size_t item = 0;
        int chart = -1;
        int instance = -1;
    };

    void addRow(ChartSlot &chart, const EvalContext &context);
    PreparedChart prepared(const ChartSlot &slot, int instance) const;

    const FormatSettings &m_formats;
    std::vector<ChartSlot> m_charts;
    std::vector<Placed> m_placed;
};

} // namespace kb::report
