/*
 * Brings booking values into the text forms of the DATEV batch fields, and the functions share no
 * state. Amounts become unsigned whole cents before formatting. Receipt numbers and booking texts
 * are filtered character by character before the cut to field length. Percentages are rounded to
 * hundredths before their range is checked.
 */
#include "DatevFields.h"

#include "CodePage1252.h"

#include <cmath>

namespace kb {

namespace {

bool allowedInReceipt(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'$'
           || u == u'%' || u == u'-' || u == u'/';
}

// How a German letter outside A–Z is written in a receipt number; empty for any other character.
QString writtenOut(QChar c)
{
    switch (c.unicode()) {
    case u'Ä': return QStringLiteral("AE");
    case u'Ö': return QStringLiteral("OE");
    case u'Ü': return QStringLiteral("UE");
    case u'ä': return QStringLiteral("ae");
    case u'ö': return QStringLiteral("oe");
    case u'ü': return QStringLiteral("ue");
    case u'ß': return QStringLiteral("ss");
    default: return {};
    }
}

} // namespace

qint64 DatevFields::cents(Money amount)
{
    // The sign is dropped first, so adding half a cent and truncating rounds half away from zero
    // for either sign.
    const qint64 units = amount.units() < 0 ? -amount.units() : amount.units();
    constexpr qint64 unitsPerCent = Money::UnitsPerOne / 100;
    return (units + unitsPerCent / 2) / unitsPerCent;
}

QString DatevFields::amount(qint64 cents)
{
    // 123456 cents give "1234,56" and 5 cents give "0,05", the remainder padded to two digits.
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString DatevFields::documentDate(const QDate &date)
{
    return date.toString(QStringLiteral("ddMM"));
}

QString DatevFields::headerDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString DatevFields::creationTime(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

QString DatevFields::receiptNumber(const QString &belegNr)
{
    QString cleaned;
    for (const QChar c : belegNr) {
        if (allowedInReceipt(c))
            cleaned += c;
        else
            cleaned += writtenOut(c);
    }
    // The cut comes after writing out, so "R 12.5" becomes "R125" and an umlaut can push
    // characters past the 36th off the end.
    return cleaned.left(receiptLength);
}

QString DatevFields::bookingText(const QString &text)
{
    QString visible = text;
    for (QChar &c : visible) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return CodePage1252::decode(CodePage1252::encode(visible)).left(textLength);
}

QString DatevFields::quoted(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString DatevFields::percent(double value)
{
    const double hundredths = std::round(value * 100);
    // 19 gives 1900 hundredths and "19,00"; 99.996 rounds to 10000 and, like 0 or NaN, gives an
    // empty field.
    if (!(hundredths > 0 && hundredths < 10000))
        return {};
    return QString::number(hundredths / 100, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace kb
