#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kb {

class Database;
class FormatSettings;

// The first booking of a company after which the cash in hand is below zero, which a cash book
// must never show.
struct NegativeBalance
{
    QDate day;
    Money balance;

    // Read from the running balances the journal walk keeps. A partial index of the negative
    // balances, made when first needed, keeps this a few steps however long the journal is.
    static std::optional<NegativeBalance> first(Database &db, qint64 company);

    QString warningText(const FormatSettings &formats) const;
};

} // namespace kb
