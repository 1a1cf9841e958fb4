#include "StartCheck.h"

#include "DataDirectorySetup.h"
#include "Database.h"
#include "Statement.h"

namespace kb {

namespace {

StartCheck::Result openAndCheck(const QString &path)
{
    StartCheck::Result result;
    result.db = std::make_unique<Database>(path);
    // The company cursor's order: its index on the name, in the cursors' collation, then the row.
    {
        Statement first = result.db->prepare(
            QStringLiteral("SELECT \"ID\" FROM \"FIRMA\" ORDER BY \"Firma\" COLLATE %1, rowid LIMIT 1")
                .arg(Database::textCollation()));
        if (!first.step() || first.storageClass(0) != Statement::StorageClass::Integer)
            return {};
        result.company = first.integer(0);
    }
    result.state = JournalWalk::check(*result.db, result.company);
    return result;
}

} // namespace

StartCheck::StartCheck(const QString &programDirectory)
    : m_result(std::async(std::launch::async, openAndCheck, DataDirectorySetup::databasePath(programDirectory)))
{
}

StartCheck::~StartCheck() = default;

std::optional<StartCheck::Result> StartCheck::take()
{
    if (!m_result.valid())
        return std::nullopt;
    try {
        Result result = m_result.get();
        if (!result.db)
            return std::nullopt;
        return result;
    } catch (...) {
        // Done again by the data module, which reports the failure.
        return std::nullopt;
    }
}

} // namespace kb
