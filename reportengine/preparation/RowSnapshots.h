#pragma once

#include "ReportDataset.h"

#include <vector>

namespace kb::report {

// The values of the last row printed of each walked dataset, for the bands that print after the
// rows moved on: group footers, the brought- and carried-forward bands, the summary. Only the
// fields the template reads are kept.
class RowSnapshots
{
public:
    explicit RowSnapshots(int datasets) : m_datasets(size_t(datasets)) {}

    // The template reads this field (binding).
    void reference(int dataset, int field);
    // A section walks this dataset: in snapshot bands its fields read the last row printed.
    void markWalked(int dataset) { m_datasets[size_t(dataset)].walkable = true; }
    bool isWalked(int dataset) const { return m_datasets[size_t(dataset)].walkable; }

    void take(int dataset, const ReportDataset &source);
    // Empty until a row of the dataset was printed.
    Value value(int dataset, int field) const;

private:
    struct Dataset
    {
        bool walkable = false;
        bool taken = false;
        std::vector<int> fields;
        std::vector<Value> values; // by field index
    };
    std::vector<Dataset> m_datasets;
};

} // namespace kb::report
