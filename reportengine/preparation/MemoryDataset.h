#pragma once

#include "ReportDataset.h"

#include <QStringList>

#include <vector>

namespace kb::report {

// Rows the program computes itself rather than reads from a cursor (a reconciliation, for
// instance), held in memory and walked like any other dataset.
class MemoryDataset : public ReportDataset
{
public:
    explicit MemoryDataset(QStringList fields = {}, std::vector<std::vector<Value>> rows = {});

    // Replaces the rows; every row holds one value per field, in the fields' order.
    void setRows(std::vector<std::vector<Value>> rows);
    const QStringList &fields() const { return m_fields; }
    // A further field, empty in every row; returns its index.
    int addField(const QString &name);

    void first() override { m_position = 0; }
    void next() override { ++m_position; }
    bool eof() const override { return m_position >= int(m_rows.size()); }
    int fieldIndex(const QString &name) override;
    QStringList fieldNames() override { return m_fields; }
    Value value(int field) const override;
    int position() const override { return m_position; }
    void moveTo(int position) override { m_position = position; }

private:
    QStringList m_fields;
    std::vector<std::vector<Value>> m_rows;
    int m_position = 0;
};

} // namespace kb::report
