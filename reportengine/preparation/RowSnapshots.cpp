/*
 * Keeps, for each dataset, the values of the fields the template references, as of the last take.
 * Values are stored at their field index, so value reads them directly. reference is called during
 * binding and must come before take for a field to be kept.
 */
#include "RowSnapshots.h"

#include <algorithm>

namespace kb::report {

void RowSnapshots::reference(int dataset, int field)
{
    Dataset &d = m_datasets[size_t(dataset)];
    if (std::find(d.fields.begin(), d.fields.end(), field) == d.fields.end())
        d.fields.push_back(field);
    // Sized to the highest referenced field plus one. Example: referencing field 7 makes values
    // hold 8 entries.
    if (d.values.size() <= size_t(field))
        d.values.resize(size_t(field) + 1);
}

void RowSnapshots::take(int dataset, const ReportDataset &source)
{
    Dataset &d = m_datasets[size_t(dataset)];
    for (int field : d.fields)
        d.values[size_t(field)] = source.value(field);
    d.taken = true;
}

Value RowSnapshots::value(int dataset, int field) const
{
    const Dataset &d = m_datasets[size_t(dataset)];
    // Before the first take, every field reads empty.
    return d.taken ? d.values[size_t(field)] : Value();
}

} // namespace kb::report
