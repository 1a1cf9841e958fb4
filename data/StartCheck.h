#pragma once

#include "JournalWalk.h"

#include <QString>
#include <QtGlobal>

#include <future>
#include <memory>
#include <optional>

namespace kb {

class Database;

// The start's longest piece of work, begun before the main window is built, which needs no
// data: the database opened and the journal of the company the data module stands on first (the
// first in name order) checked in one pass, on threads of their own. The data module takes the
// connection and the pass over when it opens its tables. Nothing of it is shown: whatever fails
// here is done again by the data module and reported there as always.
class StartCheck
{
public:
    struct Result
    {
        std::unique_ptr<Database> db;
        qint64 company = 0;
        JournalWalk::State state;
    };

    explicit StartCheck(const QString &programDirectory);
    ~StartCheck();
    StartCheck(const StartCheck &) = delete;
    StartCheck &operator=(const StartCheck &) = delete;

    // Waits for the work; none when it failed or was taken before.
    std::optional<Result> take();

private:
    std::future<Result> m_result;
};

} // namespace kb
