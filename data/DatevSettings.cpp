/*
 * Reads, checks and derives the DATEV settings of one company. fromRow copies a settings row's
 * fields into the struct. validate tests the values in a fixed order and throws on the first that
 * fails. The remaining members derive the chart's two digits, the financial year that holds a day,
 * and its start as text.
 */
#include "DatevSettings.h"

#include "Cursor.h"
#include "Errors.h"

namespace kb {

namespace {

// True for empty text; callers test for emptiness themselves.
bool onlyDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Only ASCII A to Z pass, so lower case and umlauts fail; empty text gives true.
bool onlyCapitals(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    }
    return true;
}

} // namespace

// The comparison is exact: "SKR03" without the space gives empty.
QString DatevSettings::defaultCashAccount(const QString &kontenrahmen)
{
    if (kontenrahmen == skr03())
        return QStringLiteral("1000");
    if (kontenrahmen == skr04())
        return QStringLiteral("1600");
    return {};
}

DatevSettings DatevSettings::fromRow(const Cursor &row)
{
    const auto field = [&row](const char *name) -> const Field & { return row.fieldByName(QString::fromLatin1(name)); };
    DatevSettings settings;
    settings.beraternummer = field("Beraternummer").asInteger();
    settings.mandantennummer = field("Mandantennummer").asInteger();
    // The three short fields are narrowed to int; their ranges are only checked by validate.
    settings.wjTag = int(field("WJTag").asInteger());
    settings.wjMonat = int(field("WJMonat").asInteger());
    settings.sachkontenlaenge = int(field("Sachkontenlaenge").asInteger());
    settings.kontenrahmen = field("Kontenrahmen").asString();
    settings.kassenkonto = field("Kassenkonto").asString();
    settings.diktatkuerzel = field("Diktatkuerzel").asString();
    settings.bezeichnung = field("Bezeichnung").asString();
    return settings;
}

void DatevSettings::validate() const
{
    if (beraternummer < 1001 || beraternummer > 9999999)
        throw Error(QStringLiteral("Die Beraternummer muss zwischen 1001 und 9999999 liegen"));
    if (mandantennummer < 1 || mandantennummer > 99999)
        throw Error(QStringLiteral("Die Mandantennummer muss zwischen 1 und 99999 liegen"));
    // A year without 29 February has every day a financial year can begin on every year.
    if (!QDate(2001, wjMonat, wjTag).isValid())
        throw Error(QStringLiteral("Der Beginn des Wirtschaftsjahres (Tag . Monat) muss ein Tag sein, den es in jedem "
                                   "Jahr gibt"));
    if (sachkontenlaenge < 4 || sachkontenlaenge > 8)
        throw Error(QStringLiteral("Die Sachkontenlänge muss zwischen 4 und 8 liegen"));
    if (kontenrahmen != skr03() && kontenrahmen != skr04())
        throw Error(QStringLiteral("Der Kontenrahmen muss SKR 03 oder SKR 04 sein"));
    // This comes after the length check because accountNumberProblem compares the number with
    // sachkontenlaenge.
    if (const QString problem = accountNumberProblem(kassenkonto); !problem.isEmpty())
        throw Error(QStringLiteral("Das Kassenkonto %1").arg(problem));
    if (!diktatkuerzel.isEmpty() && (diktatkuerzel.size() != 2 || !onlyCapitals(diktatkuerzel)))
        throw Error(QStringLiteral("Das Diktatkürzel besteht aus zwei Buchstaben von A bis Z"));
}

QString DatevSettings::accountNumberProblem(const QString &number) const
{
    if (number.isEmpty())
        return QStringLiteral("hat keine Kontonummer");
    if (!onlyDigits(number))
        return QStringLiteral("hat die Kontonummer \"%1\", die nicht nur aus Ziffern besteht").arg(number);
    // Every character is '0' here, as in "0000"; empty text was handled above.
    if (number.count(QLatin1Char('0')) == number.size())
        return QStringLiteral("hat die Kontonummer %1, die nur aus Nullen besteht").arg(number);
    // For example, "12345" with a Sachkontenlänge of 4 is refused.
    if (number.size() > sachkontenlaenge)
        return QStringLiteral("hat die Kontonummer %1, die länger ist als die Sachkontenlänge %2")
            .arg(number)
            .arg(sachkontenlaenge);
    return {};
}

QString DatevSettings::chartNumber() const
{
    // "SKR 03" gives "03"; this is meaningful only for a value validate accepts.
    return kontenrahmen.right(2);
}

QDate DatevSettings::financialYearStart(const QDate &day) const
{
    // With a start of 1.7., the day 15.3.2024 gives 1.7.2023, because 1.7.2024 lies after it; the
    // day 1.7.2024 gives itself.
    const QDate sameYear(day.year(), wjMonat, wjTag);
    return sameYear <= day ? sameYear : QDate(day.year() - 1, wjMonat, wjTag);
}

QString DatevSettings::financialYearStartText() const
{
    // Two digits each, zero-padded: day 1 and month 7 give "01.07.".
    return QStringLiteral("%1.%2.").arg(wjTag, 2, 10, QLatin1Char('0')).arg(wjMonat, 2, 10, QLatin1Char('0'));
}

} // namespace kb
