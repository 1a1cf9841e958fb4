#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kb {

class Database;

// The lock of a company's cash book: no booking dated on or before the lock date may be stored,
// changed or deleted any more. Kept in the table FESTSCHREIBUNG beside the program's eight; a
// company without a row there has no lock. The lock only moves forward.
class PeriodLock
{
public:
    static QString tableName() { return QStringLiteral("FESTSCHREIBUNG"); }

    explicit PeriodLock(Database &db);

    std::optional<QDate> lockDate(qint64 company) const;
    // Sets the lock; a date on or before the present lock throws Error with refusalToMoveBack.
    void lock(qint64 company, const QDate &date);

    // Throws Error naming the lock date when date lies on or before the company's lock.
    void refuse(qint64 company, const QDate &date) const;

    static QString lockedText(const QDate &lockDate);
    static QString refusalToMoveBack(const QDate &lockDate);

private:
    Database &m_db;
};

} // namespace kb
