/*
 * Holds field names and rows of values in memory and serves them through the ReportDataset cursor
 * interface. The position is a plain row index that first, next, moveTo and setRows set, and that
 * value and eof read.
 */
#include "MemoryDataset.h"

namespace kb::report {

MemoryDataset::MemoryDataset(QStringList fields, std::vector<std::vector<Value>> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

void MemoryDataset::setRows(std::vector<std::vector<Value>> rows)
{
    m_rows = std::move(rows);
    // Rewinds, so the next walk starts at the new first row.
    m_position = 0;
}

int MemoryDataset::addField(const QString &name)
{
    m_fields << name;
    // Existing rows are not widened; value reads an empty Value for a field beyond the end of a
    // row.
    return int(m_fields.size()) - 1;
}

int MemoryDataset::fieldIndex(const QString &name)
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Value MemoryDataset::value(int field) const
{
    // Before the first row or past the last, for example after moveTo with an out-of-range index,
    // every field reads empty.
    if (m_position < 0 || m_position >= int(m_rows.size()))
        return {};
    const std::vector<Value> &row = m_rows[size_t(m_position)];
    return field >= 0 && field < int(row.size()) ? row[size_t(field)] : Value();
}

} // namespace kb::report
