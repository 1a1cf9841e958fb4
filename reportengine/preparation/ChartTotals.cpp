/*
 * Sums values per label, labels in first-seen order.
 */
#include "ChartTotals.h"

#include "Errors.h"
#include "Evaluator.h"

namespace kb::report {

void ChartTotals::add(const QString &label, const Value &value, const FormatSettings &formats)
{
    if (!value.isNumber() && !value.isNull())
        throw Error(QStringLiteral("the value is not a number"));
    const auto found = m_index.constFind(label);
    if (found == m_index.constEnd()) {
        m_index.insert(label, m_labels.size());
        m_labels.append(label);
        // A first empty value starts the sum at integer 0; later values are added with the
        // evaluator's +, so money stays exact.
        m_sums.push_back(value.isNull() ? Value(qint64(0)) : value);
        return;
    }
    Value &sum = m_sums[size_t(*found)];
    sum = Evaluator::apply(QStringLiteral("+"), sum, value, formats);
}

} // namespace kb::report
