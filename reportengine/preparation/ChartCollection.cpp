/*
 * Gathers each chart's totals while the report is walked and turns them into prepared charts at
 * the end. Charts are registered with add, bound to a section by followSections, fed a row per
 * printed row through collect, reset and snapshotted per group instance by openGroup and
 * closeGroup, and placed on page items by place. resolve comes last, once the pages of the placed
 * items exist.
 */
#include "ChartCollection.h"

#include "Errors.h"

#include <algorithm>
#include <map>

namespace kb::report {

int ChartCollection::add(ChartSlot chart)
{
    m_charts.push_back(std::move(chart));
    return int(m_charts.size() - 1);
}

void ChartCollection::followSections(const std::vector<CompiledSection> &sections)
{
    // Slots with a section keep it; the others take the first section on their dataset, or stay
    // -1.
    for (ChartSlot &chart : m_charts) {
        if (chart.section >= 0)
            continue;
        const auto reading = std::find_if(sections.begin(), sections.end(),
                                          [&chart](const CompiledSection &s) { return s.dataset == chart.dataset; });
        chart.section = reading == sections.end() ? -1 : int(reading - sections.begin());
    }
}

void ChartCollection::collect(int section, const EvalContext &context)
{
    for (ChartSlot &chart : m_charts) {
        if (chart.section == section)
            addRow(chart, context);
    }
}

void ChartCollection::openGroup(int section, int level)
{
    for (ChartSlot &chart : m_charts) {
        // Opening a group clears charts of that level and every deeper one; charts of level -1 are
        // never cleared here.
        if (chart.section == section && chart.level >= level)
            chart.totals = {};
    }
}

void ChartCollection::closeGroup(int section, int level, int instance)
{
    for (ChartSlot &chart : m_charts) {
        if (chart.section == section && chart.level == level) {
            // groupFinals grows to hold the instance; skipped instances stay empty totals.
            if (chart.groupFinals.size() <= size_t(instance))
                chart.groupFinals.resize(size_t(instance) + 1);
            chart.groupFinals[size_t(instance)] = chart.totals;
        }
    }
}

void ChartCollection::place(size_t page, size_t item, int chart, int instance)
{
    m_placed.push_back({page, item, chart, instance});
}

void ChartCollection::addRow(ChartSlot &chart, const EvalContext &context)
{
    const ChartSetup &setup = chart.object->chart;
    // The label is evaluated and made plain text, so rows whose labels read alike sum together; an
    // adding error is reported under the chart's value expression.
    const QString label = ValueFormat::plain(evaluateNamed(*chart.labelExpression, context, chart.label, setup.label), m_formats);
    const Value value = evaluateNamed(*chart.valueExpression, context, chart.label, setup.value);
    try {
        chart.totals.add(label, value, m_formats);
    } catch (const Error &e) {
        throw evaluationError(chart.label, setup.value, e);
    }
}

void ChartCollection::walkUnread(const DatasetRegistry &datasets, const EvalContext &context)
{
    std::vector<int> walked;
    for (const ChartSlot &chart : m_charts) {
        // walked keeps each dataset to one pass, and each row of it feeds every chart without a
        // section on that dataset.
        if (chart.section >= 0 || std::find(walked.begin(), walked.end(), chart.dataset) != walked.end())
            continue;
        walked.push_back(chart.dataset);
        ReportDataset &dataset = datasets.at(chart.dataset);
        for (dataset.first(); !dataset.eof(); dataset.next()) {
            for (ChartSlot &reader : m_charts) {
                if (reader.section < 0 && reader.dataset == chart.dataset)
                    addRow(reader, context);
            }
        }
    }
}

void ChartCollection::resolve(PreparedReport &out) const
{
    std::map<std::pair<int, int>, int> made; // (chart, group instance) → index into the report's charts
    for (const Placed &placed : m_placed) {
        // try_emplace finds an earlier placing of the same chart and instance, so both point at
        // one prepared chart; a new pair takes the index the chart is about to get.
        const auto [at, fresh] = made.try_emplace({placed.chart, placed.instance}, int(out.charts.size()));
        if (fresh)
            out.charts.push_back(prepared(m_charts[size_t(placed.chart)], placed.instance));
        PreparedPage &page = out.pages[placed.page];
        // The item is read out, given its chart index and written back whole.
        Primitive item = page.item(placed.item);
        item.chart = at->second;
        page.setItem(placed.item, item);
    }
}

PreparedChart ChartCollection::prepared(const ChartSlot &slot, int instance) const
{
    static const ChartTotals none;
    // Instance -1 uses every row collected; an instance never closed yields empty totals and so a
    // chart without slices.
    const ChartTotals &totals = instance < 0 ? slot.totals
                                : size_t(instance) < slot.groupFinals.size() ? slot.groupFinals[size_t(instance)] : none;
    PreparedChart chart = PreparedChart::lookOf(slot.object->chart);
    chart.labelStyle = slot.labelStyle;
    chart.valueStyle = slot.valueStyle;
    const ValueFormat::Parsed format = ValueFormat::parse(slot.object->format);
    for (qsizetype i = 0; i < totals.labels().size(); ++i) {
        const Value &sum = totals.sums()[size_t(i)];
        try {
            chart.slices.push_back({totals.labels()[i], sum, ValueFormat::format(sum, format, m_formats)});
        } catch (const Error &e) {
            throw evaluationError(slot.label, slot.object->chart.value, e);
        }
    }
    return chart;
}

} // namespace kb::report
