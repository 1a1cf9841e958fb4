#pragma once

#include "FormatSettings.h"
#include "Value.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace kb::report {

// The value summed per distinct label, the labels in the order they first appear. Money sums stay
// exact; an empty value counts as 0.
class ChartTotals
{
public:
    // Throws kb::Error when the value is neither a number nor empty.
    void add(const QString &label, const Value &value, const FormatSettings &formats);

    const QStringList &labels() const { return m_labels; }
    const std::vector<Value> &sums() const { return m_sums; }

private:
    QStringList m_labels;
    QHash<QString, qsizetype> m_index;
    std::vector<Value> m_sums;
};

} // namespace kb::report
