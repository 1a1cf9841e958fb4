/*
 * Turns a Value into text under a format string in two steps: parse reads the string once into a
 * Parsed kind, and format applies it to each value. When a format does not fit the value, format
 * falls back to ownForm. Only an unknown format, or a bad number format met by a number, throws.
 */
#include "ValueFormat.h"

#include "Errors.h"
#include "TextForms.h"

#include <QLocale>

namespace kb::report {

namespace {

QString ownForm(const Value &value, const FormatSettings &formats)
{
    switch (value.type()) {
    case Value::Type::Null: return {};
    // Booleans print as the German words, whatever the locale.
    case Value::Type::Boolean: return value.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case Value::Type::Integer: return QString::number(value.toInteger());
    case Value::Type::Money: return formats.formatCurrency(value.toMoney());
    case Value::Type::Float: return TextForms::plainNumber(std::get<double>(value.data()));
    case Value::Type::Date: return TextForms::formatDate(value.toDate());
    case Value::Type::DateTime: {
        const QDateTime t = std::get<QDateTime>(value.data());
        // Seconds are dropped; the time shows as 24-hour hours and minutes after the date.
        return TextForms::formatDate(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm"));
    }
    case Value::Type::String: return std::get<QString>(value.data());
    }
    return {};
}

QString plainNumber(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Money: return TextForms::plainNumber(value.toMoney());
    case Value::Type::Float: return TextForms::plainNumber(value.toDouble());
    case Value::Type::Integer: return QString::number(value.toInteger());
    default: return {};
    }
}

QString fixedNumber(const Value &value, int decimals)
{
    // Integers and money with at most four decimals go through toMoney, so an integer too large
    // for money throws overflow here; floats and more decimals use the German locale's fixed form.
    if (value.type() != Value::Type::Float && decimals <= 4) {
        // The program's own display rounding, on the exact grid.
        FormatSettings grouped;
        grouped.currencySymbol.clear();
        grouped.currencyDecimals = decimals;
        return grouped.formatCurrency(value.toMoney());
    }
    return QLocale(QLocale::German, QLocale::Germany).toString(value.toDouble(), 'f', decimals);
}

} // namespace

ValueFormat::Parsed ValueFormat::parse(const QString &format)
{
    using Kind = Parsed::Kind;
    Parsed parsed;
    parsed.source = format;
    // An empty format keeps Kind::Own, the same as "text".
    if (format.isEmpty())
        return parsed;
    // The kind is the text before the first colon, trimmed and lower-cased; the argument is
    // everything after it, so "date:HH:mm" gives the pattern "HH:mm".
    const QString kind = format.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const QString argument = format.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("text")) {
        parsed.kind = Kind::Own;
    } else if (kind == QLatin1String("money")) {
        parsed.kind = Kind::Money;
    } else if (kind == QLatin1String("number")) {
        bool ok = false;
        parsed.decimals = argument.toInt(&ok);
        // "number" and "number:" give the plain form, "number:2" two decimals, "number:x" or
        // "number:11" BadNumber.
        parsed.kind = argument.isEmpty()                                    ? Kind::PlainNumber
                      : !ok || parsed.decimals < 0 || parsed.decimals > 10 ? Kind::BadNumber
                                                                            : Kind::FixedNumber;
    } else if (kind == QLatin1String("date")) {
        parsed.kind = argument.isEmpty() ? Kind::Date : Kind::DatePattern;
        parsed.argument = argument;
    } else {
        // Parsing never throws; the error is raised in format.
        parsed.kind = Kind::Unknown;
    }
    return parsed;
}

QString ValueFormat::format(const Value &value, const Parsed &format, const FormatSettings &formats)
{
    using Kind = Parsed::Kind;
    // Checked first, so even an unknown format gives empty text for Null.
    if (value.isNull())
        return {};
    switch (format.kind) {
    case Kind::Own: return ownForm(value, formats);
    case Kind::Money: return value.isNumber() ? formats.formatCurrency(value.toMoney()) : ownForm(value, formats);
    case Kind::PlainNumber: return value.isNumber() ? plainNumber(value) : ownForm(value, formats);
    case Kind::FixedNumber: return value.isNumber() ? fixedNumber(value, format.decimals) : ownForm(value, formats);
    case Kind::BadNumber:
        if (!value.isNumber())
            return ownForm(value, formats);
        // A number under a bad number format falls through to the throw below.
        break;
    case Kind::Date:
    case Kind::DatePattern: {
        const QDate date = value.toDate();
        // A value that is neither a date nor a timestamp has an invalid date here and keeps its
        // own form.
        if (!date.isValid())
            return ownForm(value, formats);
        // Under the German locale, month and day names in a pattern come out in German.
        return format.kind == Kind::Date ? TextForms::formatDate(date) : QLocale(QLocale::German).toString(date, format.argument);
    }
    case Kind::Unknown: break;
    }
    throw Error(QStringLiteral("unknown format \"%1\"").arg(format.source));
}

} // namespace kb::report
