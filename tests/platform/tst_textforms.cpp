/*
 * Pins down TextForms, the conversions between values and their German text forms, with a decimal
 * comma and day.month.year dates. Failures are kb::ConversionError with fixed messages. Most slots
 * are data-driven: a _data function lists rows and the body converts and compares. Error rows are
 * recognised by the caught exception's text. Money results are checked through their units, four
 * decimal places per unit of one, so 1,5966 is 15966 units. Lenient date parsing gets a fixed
 * reference day passed in, so its results do not depend on the clock.
 */
#include "Errors.h"
#include "TextForms.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kb::Money;
using kb::TextForms;

class TstTextForms : public QObject
{
    Q_OBJECT

private slots:
    void plainNumber_data();
    void plainNumber();
    void parseInteger_data();
    void parseInteger();
    void parseFloat_data();
    void parseFloat();
    void parseMoney_data();
    void parseMoney();
    void conversionErrors_data();
    void conversionErrors();
    void formatDate();
    void parseDate_data();
    void parseDate();
    void parseDateLenient_data();
    void parseDateLenient();
    void parseDateLenientRefuses_data();
    void parseDateLenientRefuses();
    void encodeDate_data();
    void encodeDate();
};

void TstTextForms::plainNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("onGrid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zero dropped") << 12.50 << true << u"12,5"_s;
    QTest::newRow("whole number without decimals") << 100.0 << true << u"100"_s;
    QTest::newRow("zero") << 0.0 << true << u"0"_s;
    // Negative zero must not print as -0.
    QTest::newRow("negative zero") << -0.0 << true << u"0"_s;
    QTest::newRow("negative") << -3.2 << true << u"-3,2"_s;
    QTest::newRow("no thousands separator") << 1234567.89 << true << u"1234567,89"_s;
    // 0.1 + 0.2 is 0.30000000000000004 as a double; limiting output to 15 significant digits
    // prints 0,3.
    QTest::newRow("binary noise hidden by 15 digits") << 0.1 + 0.2 << true << u"0,3"_s;
    QTest::newRow("four decimals of a VAT amount") << 1.5966 << true << u"1,5966"_s;
    QTest::newRow("smallest negative amount") << -0.0001 << true << u"-0,0001"_s;
    // Rows with onGrid false lie off the four-decimal money grid or beyond its range, so only the
    // double overload is checked for them.
    QTest::newRow("15 significant digits") << 123456789.123456789 << false << u"123456789,123457"_s;
    // Very small and very large values switch to exponent form, still with a decimal comma.
    QTest::newRow("tiny value in exponent form") << 0.000015 << false << u"1,5E-5"_s;
    QTest::newRow("huge value in exponent form") << 1.5e20 << false << u"1,5E20"_s;
}

void TstTextForms::plainNumber()
{
    QFETCH(double, value);
    QFETCH(bool, onGrid);
    QFETCH(QString, expected);
    QCOMPARE(TextForms::plainNumber(value), expected);
    // The Money overload must give the same text, so both overloads agree for every value on the
    // grid.
    if (onGrid)
        QCOMPARE(TextForms::plainNumber(Money::fromDouble(value)), expected);
}

void TstTextForms::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << u"42"_s << qint64(42);
    QTest::newRow("signs") << u"-17"_s << qint64(-17);
    QTest::newRow("plus sign") << u"+5"_s << qint64(5);
    QTest::newRow("blanks around") << u" 7 "_s << qint64(7);
    QTest::newRow("leading zeros") << u"007"_s << qint64(7);
    // The limits of a signed 32-bit integer; one beyond the top is refused in conversionErrors.
    QTest::newRow("largest") << u"2147483647"_s << qint64(2147483647);
    QTest::newRow("smallest") << u"-2147483648"_s << qint64(-2147483648LL);
}

void TstTextForms::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(TextForms::parseInteger(text), value);
}

void TstTextForms::parseFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal comma") << u"12,5"_s << 12.5;
    QTest::newRow("whole") << u"100"_s << 100.0;
    QTest::newRow("negative") << u"-3,2"_s << -3.2;
    // A comma without digits on one side is still accepted, as ",5" and "5," show.
    QTest::newRow("leading comma") << u",5"_s << 0.5;
    QTest::newRow("trailing comma") << u"5,"_s << 5.0;
    QTest::newRow("exponent") << u"1,5E3"_s << 1500.0;
    // A lower-case e works as the exponent mark too.
    QTest::newRow("negative exponent") << u"25e-2"_s << 0.25;
    QTest::newRow("blanks around") << u" 7,25 "_s << 7.25;
}

void TstTextForms::parseFloat()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(TextForms::parseFloat(text), value);
}

void TstTextForms::parseMoney_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    // With four decimal places, 1,5966 is exactly 15966 units and 100 is 1000000.
    QTest::newRow("four decimals exactly") << u"1,5966"_s << qint64(15966);
    QTest::newRow("whole") << u"100"_s << qint64(1000000);
    QTest::newRow("negative") << u"-3,2"_s << qint64(-32000);
    // Rounding onto the grid is half to even: 0,00005 is half a unit and goes to 0, while 0,00015
    // is one and a half units and goes to 2.
    QTest::newRow("tie down to even") << u"0,00005"_s << qint64(0);
    QTest::newRow("tie up to even") << u"0,00015"_s << qint64(2);
    QTest::newRow("negative tie to even") << u"-0,00015"_s << qint64(-2);
    // Anything past the half, however little, rounds up to 1; anything below it rounds down to 0.
    QTest::newRow("just beyond the tie") << u"0,000050001"_s << qint64(1);
    QTest::newRow("below the tie") << u"0,00004999"_s << qint64(0);
    // Fourteen whole digits plus four decimals give 18 digits of units, within the qint64 range.
    QTest::newRow("fourteen whole digits") << u"12345678901234,5678"_s << qint64(123456789012345678);
    QTest::newRow("exponent form") << u"1,5E2"_s << qint64(1500000);
    QTest::newRow("leading comma") << u",5"_s << qint64(5000);
    // Unlike parseFloat, parseMoney accepts points as thousands separators between groups of three
    // digits.
    QTest::newRow("thousands points as the journal shows them") << u"1.234,56"_s << qint64(12345600);
    QTest::newRow("two groups, negative") << u"-1.234.567,8"_s << qint64(-12345678000);
    QTest::newRow("grouped whole amount") << u"1.000"_s << qint64(10000000);
}

void TstTextForms::parseMoney()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QCOMPARE(TextForms::parseMoney(text).units(), units);
}

void TstTextForms::conversionErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // kind selects the parser; parseMoney reports failures with the same Gleitkommawert message as
    // parseFloat.
    const QString integer = u"integer"_s;
    const QString decimal = u"float"_s;
    const QString amount = u"money"_s;
    QTest::newRow("empty integer") << integer << u""_s << u"'' ist kein gültiger Integerwert"_s;
    QTest::newRow("letters as integer") << integer << u"abc"_s << u"'abc' ist kein gültiger Integerwert"_s;
    QTest::newRow("decimal as integer") << integer << u"1,5"_s << u"'1,5' ist kein gültiger Integerwert"_s;
    // One beyond the 32-bit maximum is refused although it would fit the qint64 that parseInteger
    // returns.
    QTest::newRow("integer beyond 32 bits") << integer << u"2147483648"_s
                                            << u"'2147483648' ist kein gültiger Integerwert"_s;
    QTest::newRow("empty float") << decimal << u""_s << u"'' ist kein gültiger Gleitkommawert"_s;
    QTest::newRow("lone minus") << decimal << u"-"_s << u"'-' ist kein gültiger Gleitkommawert"_s;
    // Only the comma is a decimal separator for parseFloat; a point is refused.
    QTest::newRow("decimal point") << decimal << u"1.5"_s << u"'1.5' ist kein gültiger Gleitkommawert"_s;
    QTest::newRow("two commas") << decimal << u"1,2,3"_s << u"'1,2,3' ist kein gültiger Gleitkommawert"_s;
    // parseFloat accepts no grouping points, even in the form parseMoney takes.
    QTest::newRow("thousands separator") << decimal << u"1.234,5"_s
                                         << u"'1.234,5' ist kein gültiger Gleitkommawert"_s;
    QTest::newRow("blank amount") << amount << u" "_s << u"' ' ist kein gültiger Gleitkommawert"_s;
    QTest::newRow("amount with currency") << amount << u"12,50 €"_s
                                          << u"'12,50 €' ist kein gültiger Gleitkommawert"_s;
    // In money text a point must be followed by exactly three digits before the comma or the end;
    // 1.2,3 and 1.2345,6 break that.
    QTest::newRow("misplaced thousands point") << amount << u"1.2,3"_s << u"'1.2,3' ist kein gültiger Gleitkommawert"_s;
    QTest::newRow("group of four digits") << amount << u"1.2345,6"_s
                                          << u"'1.2345,6' ist kein gültiger Gleitkommawert"_s;
    // 12.5 is refused because .5 is no group of three, so a point can never act as the decimal
    // separator.
    QTest::newRow("point as decimal separator") << amount << u"12.5"_s << u"'12.5' ist kein gültiger Gleitkommawert"_s;
    // 1E20 is valid number syntax but exceeds what the money units can hold.
    QTest::newRow("amount beyond the grid") << amount << u"1E20"_s
                                            << u"'1E20' ist kein gültiger Gleitkommawert"_s;
}

void TstTextForms::conversionErrors()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        if (kind == u"integer")
            TextForms::parseInteger(text);
        else if (kind == u"float")
            TextForms::parseFloat(text);
        else
            TextForms::parseMoney(text);
        // Reached only when the parser returned normally.
        QFAIL("no conversion error");
    } catch (const kb::ConversionError &error) {
        QCOMPARE(error.text(), message);
    }
}

void TstTextForms::formatDate()
{
    QCOMPARE(TextForms::formatDate(QDate(2007, 3, 5)), u"05.03.2007"_s);
    // Years below 1000 are padded to four digits, so 812 prints as 0812.
    QCOMPARE(TextForms::formatDate(QDate(812, 12, 31)), u"31.12.0812"_s);
    // An invalid date formats as an empty string rather than failing.
    QCOMPARE(TextForms::formatDate(QDate()), QString());
}

void TstTextForms::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("error");
    QTest::newRow("two digit day and month") << u"05.03.2007"_s << QDate(2007, 3, 5) << QString();
    QTest::newRow("one digit day and month") << u"5.3.2007"_s << QDate(2007, 3, 5) << QString();
    QTest::newRow("leap day") << u"29.02.2008"_s << QDate(2008, 2, 29) << QString();
    // Strict parsing needs a four-digit year; two-digit years are left to parseDateLenient.
    QTest::newRow("two digit year refused") << u"05.03.07"_s << QDate()
                                            << u"'05.03.07' ist kein gültiges Datum"_s;
    QTest::newRow("no leap day") << u"29.02.2007"_s << QDate()
                                 << u"'29.02.2007' ist kein gültiges Datum"_s;
    QTest::newRow("month 13") << u"01.13.2007"_s << QDate() << u"'01.13.2007' ist kein gültiges Datum"_s;
    QTest::newRow("ISO form refused") << u"2007-03-05"_s << QDate()
                                      << u"'2007-03-05' ist kein gültiges Datum"_s;
    QTest::newRow("empty") << QString() << QDate() << u"'' ist kein gültiges Datum"_s;
}

void TstTextForms::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QString, error);
    try {
        QCOMPARE(TextForms::parseDate(text), date);
        // Reached only without an exception, so a row that expects an error fails here.
        QVERIFY2(error.isEmpty(), "no conversion error");
    } catch (const kb::ConversionError &e) {
        QCOMPARE(e.text(), error);
    }
}

void TstTextForms::parseDateLenient_data()
{
    const QDate today(2026, 6, 15);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full date") << u"05.03.2007"_s << QDate(2007, 3, 5);
    // Without a year, the reference day's year is taken.
    QTest::newRow("no year takes this year") << u"15.3."_s << QDate(today.year(), 3, 15);
    QTest::newRow("no year, no final dot") << u"15.3"_s << QDate(today.year(), 3, 15);
    QTest::newRow("two digit year of this century") << u"5.3.07"_s << QDate(2007, 3, 5);
    QTest::newRow("short day and month, long year") << u"5.4.2007"_s << QDate(2007, 4, 5);
    QTest::newRow("two digits each") << u"05.04.07"_s << QDate(2007, 4, 5);
    // Two-digit years fall in a window around the reference year: 75 lies 49 years ahead and stays
    // in the same century, 76 lies 50 ahead and falls back to the previous one.
    QTest::newRow("49 years ahead stays ahead") << u"1.1.75"_s << QDate(2075, 1, 1);
    QTest::newRow("50 years ahead is past") << u"1.1.76"_s << QDate(1976, 1, 1);
}

void TstTextForms::parseDateLenient()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // The reference day is passed explicitly, so the rows never depend on today's date.
    QCOMPARE(TextForms::parseDateLenient(text, QDate(2026, 6, 15)), date);
}

void TstTextForms::parseDateLenientRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // Year and month need a point between them; 32007 is not split into month 3 and a year.
    QTest::newRow("year glued to the month") << u"15.32007"_s << u"'15.32007' ist kein gültiges Datum"_s;
    // Only two-digit or four-digit years are accepted.
    QTest::newRow("three digit year") << u"1.1.200"_s << u"'1.1.200' ist kein gültiges Datum"_s;
    QTest::newRow("day only") << u"15"_s << u"'15' ist kein gültiges Datum"_s;
    // Lenient parsing still checks the day against the month: April has 30 days.
    QTest::newRow("no such day") << u"31.4."_s << u"'31.4.' ist kein gültiges Datum"_s;
}

void TstTextForms::parseDateLenientRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    try {
        TextForms::parseDateLenient(text, QDate(2026, 6, 15));
        QFAIL("no conversion error");
    } catch (const kb::ConversionError &e) {
        QCOMPARE(e.text(), error);
    }
}

void TstTextForms::encodeDate_data()
{
    QTest::addColumn<qint64>("year");
    QTest::addColumn<qint64>("month");
    QTest::addColumn<qint64>("day");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << qint64(2007) << qint64(3) << qint64(5) << true;
    QTest::newRow("leap day") << qint64(2000) << qint64(2) << qint64(29) << true;
    // 1900 is divisible by 100 but not by 400, so it has no leap day.
    QTest::newRow("no leap day in 1900") << qint64(1900) << qint64(2) << qint64(29) << false;
    QTest::newRow("month zero") << qint64(2007) << qint64(0) << qint64(5) << false;
    QTest::newRow("day 32") << qint64(2007) << qint64(1) << qint64(32) << false;
    // Accepted years run from 1 to 9999.
    QTest::newRow("year zero") << qint64(0) << qint64(1) << qint64(1) << false;
    QTest::newRow("year 10000") << qint64(10000) << qint64(1) << qint64(1) << false;
    // 4294967297 is 2^32 + 1; narrowed to a 32-bit int it would read as 1, a valid month, so the
    // 64-bit value must be refused as it stands.
    QTest::newRow("month beyond int") << qint64(2007) << qint64(4294967297LL) << qint64(1) << false;
}

void TstTextForms::encodeDate()
{
    QFETCH(qint64, year);
    QFETCH(qint64, month);
    QFETCH(qint64, day);
    QFETCH(bool, valid);
    try {
        // For invalid rows encodeDate throws, so this comparison never completes.
        QCOMPARE(TextForms::encodeDate(year, month, day), QDate(int(year), int(month), int(day)));
        QVERIFY2(valid, "no conversion error");
    } catch (const kb::ConversionError &e) {
        QVERIFY2(!valid, qPrintable(e.text()));
        // Every invalid input gives the same message, which names none of the values.
        QCOMPARE(e.text(), u"Ungültiges Argument zum Codieren des Datums"_s);
    }
}

QTEST_MAIN(TstTextForms)
#include "tst_textforms.moc"
