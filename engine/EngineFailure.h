#pragma once

#include <QString>

namespace kb {

// The one translation of what SQLite reports into the German message the user reads. SQLite's
// own text stays in the error's details; the statement stays in the error. A unique index that
// refuses a row throws DuplicateKeyError, so that a caller can name the record in its own words.
class EngineFailure
{
public:
    // code: SQLite's extended result code; message: its text; databasePath: the file concerned.
    [[noreturn]] static void raise(int code, const QString &message, const QString &statement,
                                   const QString &databasePath);
    // The German text alone, for a code and message as above.
    static QString describe(int code, const QString &message, const QString &databasePath);
};

} // namespace kb
