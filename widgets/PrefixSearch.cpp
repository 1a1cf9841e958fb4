/*
 * Incremental prefix search over a list of names folded with Database::foldedText; it keeps the
 * characters typed and the time stamp of the last key between calls.
 */
#include "PrefixSearch.h"

#include "Database.h"

namespace kb {

void PrefixSearch::setNames(const QStringList &names)
{
    m_folded.clear();
    m_folded.reserve(names.size());
    for (const QString &name : names)
        m_folded.append(Database::foldedText(name));
}

void PrefixSearch::restart()
{
    m_typed.clear();
    m_lastKey.reset();
}

std::optional<int> PrefixSearch::type(const QString &text, quint64 timestamp)
{
    // Time stamps that run backwards come from another clock: that is a new search too.
    const bool continues = m_lastKey && timestamp >= *m_lastKey && timestamp - *m_lastKey <= PauseMs;
    m_lastKey = timestamp;
    if (!continues)
        m_typed.clear();
    // The text is kept only when some name still matches; otherwise m_typed stays unchanged,
    // although m_lastKey has already moved on.
    const std::optional<int> row = firstStartingWith(m_typed + text);
    if (row)
        m_typed += text;
    return row;
}

std::optional<int> PrefixSearch::backspace()
{
    m_typed.chop(1);
    // An empty search returns no row, even though every name would match the empty prefix.
    return m_typed.isEmpty() ? std::nullopt : firstStartingWith(m_typed);
}

std::optional<int> PrefixSearch::firstStartingWith(const QString &prefix) const
{
    const QString folded = Database::foldedText(prefix);
    // The scan runs from the top, so among several matches the earliest name in list order wins.
    for (qsizetype row = 0; row < m_folded.size(); ++row) {
        if (m_folded[row].startsWith(folded))
            return int(row);
    }
    return std::nullopt;
}

} // namespace kb
