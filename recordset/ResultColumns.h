#pragma once

#include "Cursor.h"

#include <memory>
#include <vector>

namespace kb {

class Statement;

// The fields of a SELECT's result and its current row in their types, for the cursors over SQL.
class ResultColumns
{
public:
    // Declared columns take their declared type; a column without one (an expression such as a sum)
    // the type of its first value (hasRow: the statement stands on it); an empty one reads as a
    // number, so an empty sum reads 0.
    static std::vector<std::unique_ptr<Field>> fields(const Statement &statement, bool hasRow);
    static Row currentRow(const Statement &statement, const Cursor &cursor);
};

} // namespace kb
