#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>
#include <vector>

namespace kb {

class Database;
class Field;
class Progress;
class Statement;
class Table;

// The renumbering walk over the bookings a cursor shows, one company's journal in the order
// Datum, Nr: the k-th booking gets lfdNr k and Zeilenbestand the sum of the first k amounts, minus
// bookings subtracted, starting from 0. A row whose two values are already right is not written.
class JournalWalk
{
public:
    JournalWalk(Database &db, Table &journal, Progress &progress);

    // The positions (0-based) a store or delete can have changed: none before first; after last
    // the bookings are those that stood there before, so once one of them is right, the rest are.
    struct Change
    {
        int first;
        int last;
    };
    static Change everything() { return {0, std::numeric_limits<int>::max()}; }

    // A walk over fewer rows ends before a progress bar could be seen: telling the window would
    // only make it repaint inside the store. Longer walks tell their position at most every
    // ProgressInterval ms, and their last one.
    static constexpr int RowsWorthShowing = 1000;
    static constexpr qint64 ProgressInterval = 50;

    // Rewrites the rows from change.first on and ends at the first right row after change.last.
    // The rows before change.first are taken as right: the caller knows the journal was verified
    // or kept right by walks of this session. Only their last row's number is looked at; when it
    // does not fit, the whole journal is walked. The writes join the caller's transaction, or
    // form one of their own: a failure leaves every row as it was and propagates.
    // Returns the number of rows written.
    int run(Change change);

    // What one ordered pass over a company's journal finds: the position (0-based) of the first
    // booking whose lfdNr or Zeilenbestand is not what the invariant gives (none when every one is
    // right), and how many bookings hold a date or an amount that is no value of its kind (text
    // in Datum or a number field, an impossible date, no date at all): a journal with such
    // bookings has no order and no balances to rewrite. The pass also gives the bookings' row
    // ids in journal order, the range a cursor over the journal shows, and the connection's
    // change count it read them at. A long journal is read in two halves at once, the later on a
    // second thread with a connection of its own; an error there is thrown to the caller.
    struct State
    {
        std::optional<int> firstWrong;
        qint64 damaged = 0;
        std::vector<qint64> ids;
        qint64 stamp = -1;
    };
    static State check(const Database &db, qint64 company);

private:
    bool leadingRowsEndRight(int rows);
    int walk(int from, int settledAfter);
    // Binds the statement reading the journal's rows in order from position on (seek: from its
    // date and number, else from the start); returns how many rows it reads before the position.
    int bindRowsFrom(Statement &rows, int position, bool seek);
    // The stored value of a journal row's field, read without moving the cursor.
    Field storedField(int position, const QString &name);
    void showPosition(int position, bool last);
    void endProgress();

    Database &m_db;
    Table &m_journal;
    Progress &m_progress;
    bool m_showsProgress = false;
    QElapsedTimer m_sinceProgress;
};

} // namespace kb
