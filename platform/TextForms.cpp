/*
 * Converts between German-style text and numbers, amounts and dates, using a decimal comma, an
 * upper-case "E" exponent and "dd.MM.yyyy". Each parser first matches the whole text, surrounding
 * whitespace allowed, against a regular expression. Any refusal throws a ConversionError naming
 * the text. parseMoney reads plain amounts exactly to four decimal places with half-to-even
 * rounding, and falls back to parseFloat for other forms. The Money and date formatters write
 * their digits straight into a local buffer.
 */
#include "TextForms.h"

#include "Errors.h"

#include <QRegularExpression>

#include <cmath>
#include <iterator>

namespace kb {

namespace {

const QChar DecimalComma = QLatin1Char(',');

// Qt writes "1.5e-05"; the system's plain form writes "1,5E-5".
QString germanExponentForm(QString text)
{
    // Only a lower-case e is searched, as QString::number writes it: "1,5e-05" becomes "1,5E-5"
    // and "1e+20" becomes "1E20".
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    // At least one digit is kept, so an exponent of "00" stays "0".
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// A text whose numbers form no date is no date: the message names the text.
QDate dateOf(const QString &text, int year, int month, int day)
{
    // Catches numbers that fit the pattern but form no day, such as 31.02.2024.
    if (!QDate::isValid(year, month, day))
        throw ConversionError::notADate(text);
    return QDate(year, month, day);
}

// Exponent forms and amounts too long for the exact reading; out of range is no valid number.
Money moneyFromFloatText(const QString &text)
{
    const double value = TextForms::parseFloat(text);
    try {
        // A range error from Money::fromDouble is replaced by one that names the original text.
        return Money::fromDouble(value);
    } catch (const ConversionError &) {
        throw ConversionError::notAFloat(text);
    }
}

// An amount as the journal shows it, "1.234,56": the points stand between groups of three digits
// and are dropped; any other point leaves the text as it is, to be refused.
QString withoutGrouping(const QString &text)
{
    // "1.234,56" matches and becomes "1234,56". "1.23" does not match and stays as it is, so the
    // later parsers refuse it for its point.
    static const QRegularExpression grouped(QStringLiteral("^\\s*[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?\\s*$"));
    if (!grouped.match(text).hasMatch())
        return text;
    QString plain = text;
    return plain.remove(QLatin1Char('.'));
}

} // namespace

QString TextForms::plainNumber(double value)
{
    // -0.0 compares equal too, so it is also written as "0" without a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // 15 significant digits; 'g' switches to exponent form for very large or very small
    // magnitudes.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), DecimalComma);
    return germanExponentForm(text);
}

// Written digit by digit: exports turn hundreds of thousands of amounts into text.
QString TextForms::plainNumber(Money value)
{
    const qint64 units = value.units();
    // Negating the most negative qint64 would overflow; -(units + 1) fits, and adding 1 in
    // unsigned arithmetic gives the exact magnitude.
    quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    char16_t buffer[32];
    char16_t *end = buffer + std::size(buffer);
    char16_t *begin = end;
    quint64 fraction = magnitude % Money::UnitsPerOne;
    magnitude /= Money::UnitsPerOne;
    // Trailing zeros of the four fraction places are dropped: a fraction of 1200 is written ",12",
    // while 5 keeps every place as ",0005". A zero fraction writes no comma at all.
    if (fraction != 0) {
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places, fraction /= 10)
            *--begin = char16_t(u'0' + fraction % 10);
        *--begin = DecimalComma.unicode();
    }
    // The do-while writes at least one digit, so an amount below one gets a leading "0", as in
    // "0,5".
    do {
        *--begin = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (units < 0)
        *--begin = u'-';
    return QString(reinterpret_cast<const QChar *>(begin), end - begin);
}

qint64 TextForms::parseInteger(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    bool ok = false;
    // toLongLong leaves ok false on 64-bit overflow, and the 32-bit bounds below refuse the rest
    // of the out-of-range values.
    const qint64 value = form.match(text).hasMatch() ? text.trimmed().toLongLong(&ok) : 0;
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        throw ConversionError::notAnInteger(text);
    return value;
}

double TextForms::parseFloat(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?(\\d+,?\\d*|,\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!form.match(text).hasMatch())
        throw ConversionError::notAFloat(text);
    QString c = text.trimmed();
    c.replace(DecimalComma, QLatin1Char('.'));
    bool ok = false;
    const double value = c.toDouble(&ok);
    // Overflowing input such as "1e999" is refused, whether by ok or by the finiteness test.
    if (!ok || !std::isfinite(value))
        throw ConversionError::notAFloat(text);
    return value;
}

Money TextForms::parseMoney(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?)(\\d*),?(\\d*)\\s*$"));
    const QRegularExpressionMatch m = plain.match(withoutGrouping(text));
    // Falls back to the float reading for anything the plain pattern cannot read exactly: a text
    // with no digits at all, one that fails the pattern such as an exponent form, or one with more
    // than 14 integer digits. Empty text therefore ends in parseFloat's notAFloat error.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()) || m.captured(2).size() > 14)
        return moneyFromFloatText(text);
    const QString fraction = m.captured(3);
    // The first four fraction digits are padded on the right, so "3,5" yields 3 * UnitsPerOne +
    // 5000.
    qint64 units = m.captured(2).toLongLong() * Money::UnitsPerOne
        + QString(fraction.left(4)).leftJustified(4, QLatin1Char('0')).toLongLong();
    const QString rest = fraction.mid(4);
    // Half-to-even rounding on the fifth fraction digit: "0,00005" is exactly half and stays 0
    // because 0 is even, while "0,00015" rounds 1 up to 2. Any non-zero digit after a 5 always
    // rounds up.
    if (!rest.isEmpty()) {
        const int first = rest.at(0).digitValue();
        const bool beyondHalf = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > 5 || (first == 5 && (beyondHalf || (units & 1) != 0)))
            units += 1;
    }
    // The sign is applied after rounding, so negative amounts round like their magnitudes.
    return Money::fromUnits(m.captured(1) == QLatin1String("-") ? -units : units);
}

QString TextForms::formatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const auto digits = [](char16_t *at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            at[i] = char16_t(u'0' + value % 10);
    };
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Only years 1 to 9999 fit the fixed ten-character buffer; other years use Qt's formatting.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    char16_t text[10] = {0, 0, u'.', 0, 0, u'.', 0, 0, 0, 0};
    digits(text, day, 2);
    digits(text + 3, month, 2);
    digits(text + 6, year, 4);
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QDate TextForms::encodeDate(qint64 year, qint64 month, qint64 day)
{
    // The range is checked before the casts to int, so a huge qint64 cannot wrap into a valid
    // date.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31
        || !QDate::isValid(int(year), int(month), int(day)))
        throw ConversionError::invalidDate();
    return QDate(int(year), int(month), int(day));
}

QDate TextForms::parseDate(const QString &text)
{
    // The strict form needs a four-digit year; day and month may have one or two digits.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        throw ConversionError::notADate(text);
    return dateOf(text, m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDate TextForms::parseDateLenient(const QString &text, const QDate &today)
{
    // The year is optional and a trailing dot is allowed, so "5.3", "5.3.", "5.3.24" and
    // "5.3.2024" all match; a missing year takes today's.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})(?:\\.(\\d{2}|\\d{4})?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        throw ConversionError::notADate(text);
    const QString yearText = m.captured(3);
    int year = yearText.isEmpty() ? today.year() : yearText.toInt();
    // A two-digit year lands in the window from today's year minus 50 to today's year plus 49.
    // With today in 2030, "85" first gives 2085, which exceeds 2079 and becomes 1985, while "10"
    // stays 2010.
    if (yearText.size() == 2) {
        const int century = today.year() / 100 * 100;
        year += century;
        if (year > today.year() + 49)
            year -= 100;
        else if (year < today.year() - 50)
            year += 100;
    }
    return dateOf(text, year, m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace kb
