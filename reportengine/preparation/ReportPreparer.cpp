/*
 * Runs one preparation of a report. Preparation binds the template in its constructor. run then
 * walks each data section row by row, printing group headers, details and group footers through
 * Paging, and ends with the summary, the last page footer, the charts and the second pass.
 * Preparation is also the evaluation context of the first pass: fields read the current row, or,
 * in snapshot mode, the last printed row of walked datasets. Group instance numbers, open headers
 * and snapshot mode are shared by newPage, printBand and the group methods, so a page break
 * repeats open headers and deferred texts record the groups they printed in.
 */
#include "ReportPreparer.h"

#include "ChartCollection.h"
#include "CompiledTemplate.h"
#include "Errors.h"
#include "Paging.h"
#include "RowSnapshots.h"
#include "SecondPass.h"
#include "TemplateBinding.h"
#include "Totals.h"

#include <map>

namespace kb::report {

namespace {

// The texts of a band's objects as printed now, and for the late ones the rest of their
// expressions that waits for the second pass.
struct BandTexts
{
    // Indexed like band.objects; entries for non-text objects stay empty, and so does the shown
    // entry of a late object.
    std::vector<ObjectText> shown;
    std::vector<std::vector<Segment>> deferred;
};

// One preparation: binds the template, walks the data sections printing their bands onto pages,
// then lets the charts and the second pass fill in what only the end knows. The stages live in
// files of their own: TemplateBinding, Totals (with the groups' instances), Paging,
// ChartCollection, SecondPass.
class Preparation : public EvalContext
{
public:
    // The members are initialised in declaration order: m_template is compiled into m_out,
    // m_totals, m_charts and m_snapshots, which come before it, and m_paging needs the compiled
    // heights of the page footer and the carried-forward band.
    Preparation(const ReportTemplate &report, const DatasetRegistry &datasets, const QString &mainDataset,
                const FormatSettings &formats, const QDateTime &now, const ReportPreparer::Progress &progress)
        : m_report(report), m_datasets(datasets), m_formats(formats), m_now(now), m_progress(progress), m_totals(formats),
          m_charts(formats), m_snapshots(datasets.size()),
          m_template(TemplateBinding(datasets, mainDataset.isEmpty() ? -1 : datasets.indexOf(mainDataset), m_out, m_totals,
                                     m_charts, m_snapshots)
                         .compile(report)),
          m_paging(report, m_out, CompiledTemplate::height(m_template.pageFooter), CompiledTemplate::height(m_template.carriedForward)),
          m_secondPass(*this, m_totals)
    {
    }

    PreparedReport run()
    {
        // An empty template yields a report without pages.
        if (m_report.isEmpty())
            return {};
        // The first page prints the title, and prints the page header only if
        // pageHeaderOnFirstPage is set.
        newPage(true);
        for (size_t s = 0; s < m_template.sections.size(); ++s)
            runSection(int(s));
        if (m_template.summary)
            printFromSnapshots(*m_template.summary);
        // The last page gets its page footer but no carried-forward band.
        finishPage(true);
        // Charts and deferred texts are resolved only after every page exists, so by then Pages
        // reads the final page count.
        m_charts.walkUnread(m_datasets, *this);
        m_secondPass.resolve(m_out, m_paging.fit());
        m_charts.resolve(m_out);
        return std::move(m_out);
    }

    // EvalContext, as the first pass reads: the current row (or in snapshot bands the last row
    // printed), the page being filled, the totals so far.
    Value field(const Node &ref) const override
    {
        // Snapshot mode applies only to datasets a section walks; any other dataset reads its
        // cursor where it stands.
        if (m_snapshotMode && m_snapshots.isWalked(ref.dataset))
            return m_snapshots.value(ref.dataset, ref.field);
        return m_datasets.at(ref.dataset).value(ref.field);
    }

    Value variable(Variable v) const override
    {
        switch (v) {
        case Variable::Page: return Value(qint64(m_paging.pageNumber()));
        case Variable::Pages: return Value(qint64(m_out.pages.size()));
        case Variable::Line: return Value(qint64(m_line));
        case Variable::Date: return Value(m_now.date());
        case Variable::Time: return Value(m_now.time().toString(QStringLiteral("HH:mm")));
        case Variable::Now: return Value(m_now);
        }
        return {};
    }

    Value aggregate(const Node &node) const override { return m_totals.current(node.slot); }

    const FormatSettings &formats() const override { return m_formats; }

private:
    // ---- walking the data

    void runSection(int index)
    {
        const CompiledSection &section = m_template.sections[size_t(index)];
        ReportDataset &dataset = m_datasets.at(section.dataset);
        // resize keeps instance numbers from earlier sections, while assign clears every open
        // header.
        m_groupInstances.resize(size_t(m_template.levels), -1);
        m_openHeaders.assign(size_t(m_template.levels), nullptr);
        std::vector<Value> keys(section.groups.size());
        bool firstRow = true;
        m_line = 0;
        for (dataset.first(); !dataset.eof(); dataset.next()) {
            ++m_line;
            // On the first row every level opens from 0. Otherwise changed is the outermost level
            // whose key changed, or groups.size() when none changed.
            const int changed = firstRow ? 0 : changedLevel(section, keys);
            if (!firstRow && changed < int(section.groups.size()))
                closeGroups(section, changed);
            for (int level = changed; level < int(section.groups.size()); ++level)
                openGroup(section, index, level, keys, firstRow);
            printBand(section.detail, m_line - 1);
            m_totals.collect(index, *this);
            m_charts.collect(index, *this);
            // The snapshot is taken after the detail prints, so when the next row changes group,
            // the footers still read this row.
            m_snapshots.take(section.dataset, dataset);
            firstRow = false;
        }
        // A dataset without rows prints no group footers.
        if (!firstRow)
            closeGroups(section, 0);
    }

    Value groupKey(const CompiledGroup &group) const
    {
        return evaluateNamed(*group.condition, *this, QStringLiteral("The group condition"), group.group->condition);
    }

    // Every level's key is stored, even after a change is found. Example: keys (A,1) and a row
    // (A,2) give 1; a row (B,2) after it gives 0, although the inner key is unchanged.
    int changedLevel(const CompiledSection &section, std::vector<Value> &keys) const
    {
        int changed = int(section.groups.size());
        for (size_t level = 0; level < section.groups.size(); ++level) {
            Value key = groupKey(section.groups[level]);
            if (changed == int(section.groups.size()) && !(key == keys[level]))
                changed = int(level);
            keys[level] = std::move(key);
        }
        return changed;
    }

    void openGroup(const CompiledSection &section, int index, int level, std::vector<Value> &keys, bool firstRow)
    {
        const CompiledGroup &group = section.groups[size_t(level)];
        // Clears this level and deeper levels, so a page break while opening does not repeat stale
        // inner headers.
        std::fill(m_openHeaders.begin() + level, m_openHeaders.end(), nullptr);
        // On the first row changedLevel has not run, so the key is computed here.
        if (firstRow)
            keys[size_t(level)] = groupKey(group);
        // startNewPage does not apply to the first group printed, nor when the body is still
        // empty, so no blank page is left.
        if (group.group->startNewPage && m_groupSeen && !m_paging.atBodyTop())
            newPage(false);
        else if (group.group->keepTogether && !m_paging.atBodyTop())
            keepTogether(section, level);
        m_groupSeen = true;
        // Counters are per level and run across all sections; the number identifies this group
        // instance to totals, charts and the second pass.
        ++m_groupCounter[level];
        m_groupInstances[size_t(level)] = m_groupCounter[level];
        m_totals.openGroup(index, level);
        m_charts.openGroup(index, level);
        if (group.header)
            printBand(*group.header, -1);
        // Set after the header prints, so a page break caused by the header itself does not print
        // it twice.
        m_openHeaders[size_t(level)] = group.header ? &*group.header : nullptr;
    }

    // A group that goes on over a page break shows its header again at the top of the new page,
    // outer groups first, with the values of the last row printed (the group's).
    void repeatOpenHeaders()
    {
        for (const CompiledBand *header : m_openHeaders) {
            if (header)
                printFromSnapshots(*header);
        }
    }

    void closeGroups(const CompiledSection &section, int downTo)
    {
        // The section's index is recovered from its address, so section must be an element of
        // m_template.sections.
        const int index = int(&section - m_template.sections.data());
        for (int level = int(section.groups.size()) - 1; level >= downTo; --level) {
            const CompiledGroup &group = section.groups[size_t(level)];
            if (group.footer)
                printFromSnapshots(*group.footer);
            // Cleared only after the footer prints, so a break before the footer still repeats
            // this header above it.
            m_openHeaders[size_t(level)] = nullptr;
            const int instance = m_groupInstances[size_t(level)];
            m_totals.closeGroup(index, level, instance);
            m_charts.closeGroup(index, level, instance);
        }
    }

    // Moves a group that does not fit on the rest of the page, but would on a page of its own, to
    // the next page.
    void keepTogether(const CompiledSection &section, int level)
    {
        ReportDataset &dataset = m_datasets.at(section.dataset);
        // The look-ahead reads rows while the group key matches, then returns to start. Example:
        // header 10, footer 8 and five rows of detail height 6 need 48. Stretching is not counted.
        const int start = dataset.position();
        const CompiledGroup &group = section.groups[size_t(level)];
        const Value key = groupKey(group);
        double needed = CompiledTemplate::height(group.header) + CompiledTemplate::height(group.footer);
        for (; !dataset.eof(); dataset.next()) {
            if (!(groupKey(group) == key))
                break;
            needed += section.detail.band->height;
        }
        dataset.moveTo(start);
        if (m_paging.fitsOnlyOnNewPage(needed))
            newPage(false);
    }

    // ---- pages

    void newPage(bool first)
    {
        if (!first)
            finishPage(false);
        const int page = m_paging.beginPage();
        // A progress callback that returns false aborts the preparation; without a callback the
        // preparation is never aborted.
        if (m_progress && !m_progress(page))
            throw Abort();
        // Page totals restart before the headers of the new page print.
        m_totals.startPage();
        if (m_template.pageHeader && (!first || m_report.pageHeaderOnFirstPage))
            printBand(*m_template.pageHeader, -1);
        if (first && m_template.title)
            printBand(*m_template.title, -1);
        if (m_template.columnHeader)
            printBand(*m_template.columnHeader, -1);
        if (!first && m_template.broughtForward)
            printFromSnapshots(*m_template.broughtForward);
        if (!first)
            repeatOpenHeaders();
        // Marked after all headers, so the first body band on a page never breaks.
        m_paging.bodyBegins();
    }

    void finishPage(bool last)
    {
        const bool snapshot = m_snapshotMode;
        // Footer bands read the last printed row; the previous mode is restored afterwards.
        m_snapshotMode = true;
        const std::optional<CompiledBand> &footer = m_template.pageFooter;
        const std::optional<CompiledBand> &carried = m_template.carriedForward;
        const double footerTop = m_paging.footerTop(CompiledTemplate::height(footer));
        if (!last && carried)
            emitBand(*carried, evaluateTexts(*carried), footerTop - carried->band->height, carried->band->height, -1);
        if (footer)
            emitBand(*footer, evaluateTexts(*footer), footerTop, footer->band->height, -1);
        m_snapshotMode = snapshot;
        // Page totals close after the footers are evaluated, so totals in those footers include
        // this page.
        m_totals.finishPage();
    }

    BandTexts evaluateTexts(const CompiledBand &band) const
    {
        BandTexts texts;
        texts.shown.resize(band.objects.size());
        texts.deferred.resize(band.objects.size());
        for (size_t i = 0; i < band.objects.size(); ++i) {
            const CompiledObject &object = band.objects[i];
            if (object.object->kind != ObjectKind::Text)
                continue;
            try {
                if (object.late) {
                    // Each expression goes through Evaluator::fold with the current context and is
                    // kept with its literal; the item stays empty until the second pass.
                    for (const Segment &segment : object.segments)
                        texts.deferred[i].push_back({segment.literal, segment.expr ? Evaluator::fold(segment.expr, *this) : NodePtr()});
                } else {
                    texts.shown[i] = evaluateText(object, object.segments, *this);
                }
            } catch (const Error &e) {
                // Any evaluation failure is rethrown with the object's label and text.
                throw objectError(object, e);
            }
        }
        return texts;
    }

    void printBand(const CompiledBand &band, int row)
    {
        BandTexts texts = evaluateTexts(band);
        // Deferred texts are still empty, so they do not stretch the band.
        const double h = m_paging.heightOf(band, texts.shown);
        // newPage may print headers that move y, so y is read only after the break.
        if (m_paging.breaksBefore(h))
            newPage(false);
        emitBand(band, std::move(texts), m_paging.y(), h, row);
        m_paging.advance(h);
    }

    // A band printed after its rows moved on reads the last row printed.
    void printFromSnapshots(const CompiledBand &band)
    {
        const bool snapshot = m_snapshotMode;
        m_snapshotMode = true;
        printBand(band, -1);
        m_snapshotMode = snapshot;
    }

    void emitBand(const CompiledBand &band, BandTexts texts, double top, double h, int row)
    {
        const size_t first = m_paging.place(band, texts.shown, top, h, row);
        const size_t page = m_out.pages.size() - 1;
        for (size_t i = 0; i < band.objects.size(); ++i) {
            const CompiledObject &c = band.objects[i];
            if (c.chart >= 0) {
                const int level = m_charts.level(c.chart);
                // A chart bound to a group level gets that level's current instance; other charts
                // get -1.
                m_charts.place(page, first + i, c.chart, level >= 0 ? m_groupInstances[size_t(level)] : -1);
            }
            if (!texts.deferred[i].empty())
                m_secondPass.defer(page, first + i, c, std::move(texts.deferred[i]), m_paging.pageNumber(), m_groupInstances);
        }
    }

    const ReportTemplate &m_report;
    const DatasetRegistry &m_datasets;
    const FormatSettings &m_formats;
    QDateTime m_now;
    ReportPreparer::Progress m_progress;

    PreparedReport m_out;
    Totals m_totals;
    ChartCollection m_charts;
    RowSnapshots m_snapshots;
    CompiledTemplate m_template;
    Paging m_paging;
    SecondPass m_secondPass;
    bool m_snapshotMode = false;

    // Keyed by level, starting at zero for each level the first time it is used.
    std::map<int, int> m_groupCounter;
    std::vector<int> m_groupInstances;
    std::vector<const CompiledBand *> m_openHeaders; // by level: the header of each group going on
    bool m_groupSeen = false;
    int m_line = 0;
};

} // namespace

// Each call to prepare builds a fresh Preparation, so no page, total or snapshot carries over
// between calls.
ReportPreparer::ReportPreparer(const ReportTemplate &report, const DatasetRegistry &datasets, const QString &mainDataset,
                               const FormatSettings &formats, const QDateTime &now)
    : m_report(report), m_datasets(datasets), m_mainDataset(mainDataset), m_formats(formats), m_now(now)
{
}

PreparedReport ReportPreparer::prepare(const Progress &progress)
{
    return Preparation(m_report, m_datasets, m_mainDataset, m_formats, m_now, progress).run();
}

} // namespace kb::report
