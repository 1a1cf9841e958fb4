/*
 * Compares a counted till with the booked balance. lastBookingUpTo bisects the date-ordered cash
 * journal for the last booking on or before a day. message turns the counted amount and that
 * result into German information text. describe writes the same comparison as one report row in
 * the column order reportFields gives.
 */
#include "CashReconciliation.h"

#include "MemoryDataset.h"
#include "Table.h"
#include "TextForms.h"

namespace kb {

namespace {

QString euro(const Money &amount)
{
    return TextForms::plainNumber(amount);
}

// Counted 80 against booked 100 says 20 Euro too little. Equal amounts would read "0 Euro zu
// viel", so callers test for equality before calling this.
QString difference(const Money &counted, const Money &booked)
{
    if (counted < booked)
        return QStringLiteral("Es sind %1 Euro zu wenig in der Kasse.").arg(euro(booked - counted));
    return QStringLiteral("Es sind %1 Euro zu viel in der Kasse.").arg(euro(counted - booked));
}

} // namespace

std::optional<CashReconciliation::Booked> CashReconciliation::lastBookingUpTo(Table &kasse, const QDate &day)
{
    const auto dateAt = [&kasse](int position) {
        kasse.moveTo(position);
        return kasse.fieldByName(QStringLiteral("Datum")).asDate();
    };
    // Invariant: positions below low are on or before day, positions from high on after it.
    int low = 0;
    int high = kasse.recordCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // Dates 1, 2, 2, 5 at positions 0 to 3 with day 2: middle 2 is on day, so low becomes 3.
        // Middle 3 is after it, so high becomes 3. The loop stops with low 3.
        if (dateAt(middle) <= day)
            low = middle + 1;
        else
            high = middle;
    }
    // No booking on or before day: either the journal is empty or its first booking is already
    // later.
    if (low == 0)
        return std::nullopt;
    // Moves the cursor back to low - 1, because the last bisection read may have left it
    // elsewhere. The balance is read from that record.
    const QDate date = dateAt(low - 1);
    return Booked{kasse.fieldByName(QStringLiteral("Zeilenbestand")).asMoney(), date};
}

QString CashReconciliation::message(const Money &counted, const std::optional<Booked> &booked, const QDate &countDate)
{
    if (!booked) {
        const QString none = QStringLiteral("Bis zum %1 ist keine Buchung vorhanden, der gebuchte Kassenbestand ist 0 Euro.")
                                 .arg(TextForms::formatDate(countDate));
        // A zero count agrees with the assumed zero balance.
        if (counted.isZero())
            return none + QStringLiteral(" Der gezählte Kassenbestand stimmt damit überein.");
        return QStringLiteral("%1 Der gezählte Kassenbestand mit %2 Euro stimmt damit nicht überein.\n\n%3")
            .arg(none, euro(counted), difference(counted, Money()));
    }
    const QString date = TextForms::formatDate(booked->date);
    if (counted == booked->balance)
        return QStringLiteral("Der gezählte Kassenbestand stimmt mit dem letzten Kassenbestand vom %1 überein.").arg(date);
    return QStringLiteral("Der gezählte Kassenbestand mit %1 Euro stimmt mit dem letzten Kassenbestand über %2 Euro vom "
                          "%3 nicht überein.\n\n%4")
        .arg(euro(counted), euro(booked->balance), date, difference(counted, booked->balance));
}

QStringList CashReconciliation::reportFields()
{
    return {QStringLiteral("Gezaehlt"), QStringLiteral("Kassenbestand"), QStringLiteral("Bestandsdatum"),
            QStringLiteral("Differenz"), QStringLiteral("Ergebnis")};
}

QString CashReconciliation::describe(report::MemoryDataset &target, const Money &counted, const std::optional<Booked> &booked,
                                     const QDate &countDate)
{
    const Money balance = booked ? booked->balance : Money();
    const QString text = message(counted, booked, countDate);
    // The values follow reportFields' order. Without a booking, Bestandsdatum is an empty value
    // and Differenz equals the count.
    target.setRows({{counted, balance, booked ? report::Value(booked->date) : report::Value(), counted - balance, text}});
    return text;
}

} // namespace kb
