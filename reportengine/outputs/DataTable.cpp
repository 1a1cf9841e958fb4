#include "DataTable.h"

#include <algorithm>
#include <map>

namespace kb::report {

namespace {

bool isData(const Primitive &p, BandKind band)
{
    return p.band == band && p.kind == ObjectKind::Text && p.tag >= 0;
}

// The tags of the group headers in the order they first appear.
QStringList groupColumns(const PreparedReport &report)
{
    QStringList columns;
    for (const PreparedPage &page : report.pages) {
        for (const Primitive &p : page.items()) {
            if (isData(p, BandKind::GroupHeader) && !columns.contains(report.tagOf(p)))
                columns << report.tagOf(p);
        }
    }
    return columns;
}

} // namespace

DataTable DataTable::of(const PreparedReport &report)
{
    DataTable table;
    table.columns = groupColumns(report);
    const qsizetype groupCount = table.columns.size();
    std::map<QString, Value> group; // the values of the group headers printed last, by tag
    std::vector<const Primitive *> row;
    const auto flush = [&] {
        if (row.empty())
            return;
        std::stable_sort(row.begin(), row.end(), [](const Primitive *a, const Primitive *b) { return a->x < b->x; });
        if (table.columns.size() == groupCount) {
            for (const Primitive *p : row)
                table.columns << report.tagOf(*p);
        }
        std::vector<Value> values;
        for (qsizetype i = 0; i < groupCount; ++i)
            values.push_back(group[table.columns[i]]);
        for (const Primitive *p : row)
            values.push_back(p->raw);
        table.rows.push_back(std::move(values));
        row.clear();
    };
    for (const PreparedPage &page : report.pages) {
        // The row points into the page's items until it is flushed at the page's end.
        const std::vector<Primitive> items = page.items();
        for (const Primitive &p : items) {
            if (isData(p, BandKind::GroupHeader)) {
                flush();
                group[report.tagOf(p)] = p.raw;
            } else if (isData(p, BandKind::Detail) && p.row >= 0) {
                if (!row.empty() && row.front()->row != p.row)
                    flush();
                row.push_back(&p);
            }
        }
        flush();
    }
    return table;
}

} // namespace kb::report
