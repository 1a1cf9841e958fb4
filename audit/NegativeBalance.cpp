/*
 * Finds a company's earliest KASSE row, by Datum and then Nr, whose running balance Zeilenbestand
 * is below zero, and turns it into a warning with the day and the formatted amount.
 */
#include "NegativeBalance.h"

#include "Database.h"
#include "FormatSettings.h"
#include "Statement.h"
#include "TextForms.h"

namespace kb {

std::optional<NegativeBalance> NegativeBalance::first(Database &db, qint64 company)
{
    db.cached(QStringLiteral("CREATE INDEX IF NOT EXISTS \"KASSE_NEGATIV\" ON \"KASSE\" (\"Firma_ID\", \"Datum\", \"Nr\") "
                             "WHERE \"Zeilenbestand\" < 0"))
        ->run();
    const CachedStatement row = db.cached(QStringLiteral("SELECT \"Datum\", \"Zeilenbestand\" FROM \"KASSE\" WHERE \"Firma_ID\" = ?1 "
                                                         "AND \"Zeilenbestand\" < 0 ORDER BY \"Datum\", \"Nr\" LIMIT 1"));
    row->bindInteger(1, company);
    if (!row->step())
        return std::nullopt;
    // Zeilenbestand is read as a floating value and converted to Money; an unparsable Datum gives
    // an invalid QDate.
    return NegativeBalance{QDate::fromString(row->text(0), Qt::ISODate), Money::fromDouble(row->real(1))};
}

QString NegativeBalance::warningText(const FormatSettings &formats) const
{
    return QStringLiteral("Der Kassenbestand ist am %1 negativ: %2.")
        .arg(TextForms::formatDate(day), formats.formatCurrency(balance));
}

} // namespace kb
