#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kb {

// Finds a name in a list kept in name order by what the user types: the characters typed since
// the search began, or since a pause, select the first name that begins with them, compared as
// the journal's order compares (case, umlauts and ß folded). A character that would leave no
// name is not taken, so the search always describes the name found.
class PrefixSearch
{
public:
    // Keys further apart than this (milliseconds, by the keys' own time stamps) begin a new search.
    static constexpr quint64 PauseMs = 1000;

    void setNames(const QStringList &names);
    // The next key begins a new search.
    void restart();
    const QString &typed() const { return m_typed; }

    // The row of the first name that begins with the search and text, taking text into the
    // search; std::nullopt when no name does, and the search stays as it was.
    std::optional<int> type(const QString &text, quint64 timestamp);
    // Takes the last character back; the row the shorter search selects, none when it is empty.
    std::optional<int> backspace();

private:
    std::optional<int> firstStartingWith(const QString &prefix) const;

    QStringList m_folded;
    QString m_typed;
    std::optional<quint64> m_lastKey;
};

} // namespace kb
