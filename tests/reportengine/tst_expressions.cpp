/*
 * Tests expression evaluation end to end. Each expression becomes a title text object over a
 * single-row memory dataset named D. The report is prepared, and the first item's printed text,
 * raw value or thrown error is compared. The data tables cover operator precedence, the typing of
 * integers, exact money and dates, formatting, and error texts. An error text must start with the
 * object and band, quote the expression and end with the reason. The depth tests check that deeply
 * nested input is refused with a position, and that the message box shown by Report cuts the
 * expression in the middle to stay short.
 */
#include "ErrorOf.h"
#include "ReportTestSupport.h"

#include "Errors.h"
#include "Report.h"
#include "ScriptedUiServices.h"

#include <QMessageBox>
#include <QPrinter>
#include <QTest>

using namespace kb;
using namespace kb::report;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstExpressions : public QObject
{
    Q_OBJECT

private:
    // The one row holds a money amount, an integer, a text, a date, an empty value, and a field
    // whose name contains a hyphen, so that field must be quoted when qualified.
    MemoryDataset m_row{{u"Betrag"_s, u"Anzahl"_s, u"Name"_s, u"Datum"_s, u"Leer"_s, u"E-mail"_s},
                        {{Value(Money::fromUnits(125000)), Value(qint64(3)), Value(u"Kasse"_s), Value(QDate(2007, 3, 15)),
                          Value(), Value(u"info@example.de"_s)}}};

    // The text a title object "[expression]" prints, with the row above as main dataset "D".
    PreparedReport evaluate(const QString &expression, const QString &format = {})
    {
        // Registry, template and object are rebuilt on each call, so the evaluations share nothing
        // but m_row.
        DatasetRegistry datasets;
        datasets.add(u"D"_s, m_row);
        ReportTemplate t;
        // The object is named Feld, and every error test expects that name quoted.
        ReportObject o = textObject(u"Feld"_s, 0, 100, u"[%1]"_s.arg(expression));
        // An empty format leaves the engine's default formatting for each type.
        o.format = format;
        t.title = Band{5, {o}};
        // D is passed as the main dataset, so unqualified names resolve in m_row.
        return prepare(t, datasets, u"D"_s);
    }

private slots:
    void valuesFollowPrecedenceTypesAndFormats_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::newRow("product before sum") << u"1 + 2 * 3"_s << u"7"_s;
        QTest::newRow("parentheses first") << u"(1 + 2) * 3"_s << u"9"_s;
        QTest::newRow("left to right") << u"10 - 4 - 3"_s << u"3"_s;
        // Dividing two integers gives a fractional number, shown with a decimal comma, not an
        // integer truncated to 2.
        QTest::newRow("integer quotient is a number") << u"10 / 4"_s << u"2,5"_s;
        // This reads as (-Anzahl) + 1: -3 + 1 gives -2.
        QTest::newRow("unary minus binds tightest") << u"-Anzahl + 1"_s << u"-2"_s;
        // 0.1 + 0.2 prints as 0,3 exactly, with no binary floating-point remainder.
        QTest::newRow("decimal literals are exact money") << u"FORMAT(0.1 + 0.2, 'number')"_s << u"0,3"_s;
        // Betrag holds 125000 units, which shows as 12,50 €, so doubling it gives 25,00 €.
        QTest::newRow("money shows in the currency format") << u"Betrag * 2"_s << u"25,00 €"_s;
        // 12,50 / 3 is 4,1666…, and the result is kept and shown at four decimals, 4,1667.
        QTest::newRow("money quotient on the grid") << u"FORMAT(Betrag / 3, 'number')"_s << u"4,1667"_s;
        QTest::newRow("comparison, and, not") << u"1 + 2 = 3 and not (2 > 3)"_s << u"Wahr"_s;
        QTest::newRow("or") << u"Anzahl < 1 or Name = 'Kasse'"_s << u"Wahr"_s;
        QTest::newRow("IF takes the then branch") << u"IF(Anzahl > 2, 'viele', 'wenige')"_s << u"viele"_s;
        // An empty value counts as false in a condition, so the else branch is taken.
        QTest::newRow("empty field is false") << u"IF(Leer, 'ja', 'nein')"_s << u"nein"_s;
        QTest::newRow("empty field counts as 0") << u"Leer + 1"_s << u"1"_s;
        QTest::newRow("plus joins texts") << u"'Konto ' + Name"_s << u"Konto Kasse"_s;
        // & turns non-text operands into text, so the integer 3 is joined as "3".
        QTest::newRow("ampersand joins anything") << u"Name & Anzahl"_s << u"Kasse3"_s;
        // A doubled single quote inside a literal stands for one quote.
        QTest::newRow("quote inside a text literal") << u"'Kasse''s'"_s << u"Kasse's"_s;
        QTest::newRow("date pattern") << u"FORMAT(Datum, 'date:MMMM yyyy')"_s << u"März 2007"_s;
        // Adding an integer to a date moves it by that many days, 30 here.
        QTest::newRow("date plus days") << u"Datum + 30"_s << u"14.04.2007"_s;
        // Subtracting one date from another gives the number of days between them as an integer.
        QTest::newRow("days between dates") << u"Datum - (Datum - 3)"_s << u"3"_s;
        QTest::newRow("fixed decimals with separators") << u"FORMAT(1234.5, 'number:2')"_s << u"1.234,50"_s;
        QTest::newRow("money format") << u"FORMAT(Betrag, 'money')"_s << u"12,50 €"_s;
        // 2.345 rounds up to 2,35. Decimal literals are exact, so no binary error pulls the value
        // below the half.
        QTest::newRow("round half away from zero") << u"FORMAT(ROUND(2.345, 2), 'number')"_s << u"2,35"_s;
        // LEN(Name) is 5 for Kasse and is joined after the upper-cased name.
        QTest::newRow("text functions") << u"UPPER(Name) & LEN(Name)"_s << u"KASSE5"_s;
        QTest::newRow("qualified field") << u"D.Name"_s << u"Kasse"_s;
        // Double quotes let a field name contain the hyphen.
        QTest::newRow("quoted field name") << u"D.\"E-mail\""_s << u"info@example.de"_s;
        QTest::newRow("page variables") << u"PAGE & '/' & PAGES"_s << u"1/1"_s;
        QTest::newRow("date of preparation") << u"DATE"_s << u"02.04.2007"_s;
    }

    void valuesFollowPrecedenceTypesAndFormats()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        const PreparedReport r = evaluate(expression);
        // Only item 0 of page 0 is checked, because the title object is the first and only item
        // placed.
        QCOMPARE(r.pages.at(0).item(0).text, text);
    }

    void objectFormatAppliesToASingleExpression()
    {
        // The object's format applies because the text is a single bracketed expression. The raw
        // value keeps the unformatted money.
        const PreparedReport r = evaluate(u"Betrag"_s, u"number:2"_s);
        QCOMPARE(r.pages[0].item(0).text, u"12,50"_s);
        QCOMPARE(r.pages[0].item(0).raw, Value(Money::fromUnits(125000)));
    }

    void errorsNameTheObjectAndTheExpression_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("reason");
        QTest::newRow("undefined field") << u"Unbekannt"_s << u"unknown field \"Unbekannt\" in D"_s;
        QTest::newRow("unknown dataset") << u"frDBDataSet9.Text"_s << u"unknown dataset \"frDBDataSet9\""_s;
        // Positions count from 1: the end is reached just past the three characters of "1 +".
        QTest::newRow("incomplete") << u"1 +"_s << u"unexpected end at position 4"_s;
        // The open quote runs on over the closing bracket of "['abc]", so the reason reported is
        // the missing ']'.
        QTest::newRow("unclosed string") << u"'abc"_s << u"missing ']'"_s;
        QTest::newRow("type mismatch") << u"Name * 2"_s << u"cannot apply '*' to text and integer"_s;
        // Dividing money by zero is refused instead of giving an infinite result.
        QTest::newRow("division by zero") << u"Betrag / 0"_s << u"division by zero"_s;
        QTest::newRow("unknown function") << u"FOO(1)"_s << u"unknown function FOO"_s;
        QTest::newRow("wrong argument count") << u"IF(1, 2)"_s << u"IF takes 3 argument(s)"_s;
        // The largest qint64 plus one must be refused, not wrapped around to the smallest.
        QTest::newRow("integer overflow") << u"9223372036854775807 + 1"_s << u"arithmetic overflow"_s;
        QTest::newRow("amount times the largest integer") << u"Betrag * 9223372036854775807"_s << u"arithmetic overflow"_s;
        // 125000 units times 10^14 is 1.25e19 units, more than the largest qint64, although the
        // factor itself is a valid integer.
        QTest::newRow("amount beyond the money range") << u"Betrag * 100000000000000"_s << u"arithmetic overflow"_s;
        // The smallest qint64 is written as -max - 1 because its magnitude is out of range as a
        // literal. Negating it has no positive counterpart.
        QTest::newRow("negated smallest integer") << u"-(-9223372036854775807 - 1)"_s << u"arithmetic overflow"_s;
        // Each literal is a 1 followed by 160 zeros and then .00001, about 1e160. Their product,
        // about 1e320, is past the largest double.
        QTest::newRow("infinite number") << u"1%1.00001 * 1%1.00001"_s.arg(QString(160, u'0')) << u"arithmetic overflow"_s;
        // A literal beyond the qint64 range is refused at parse time, with its position.
        QTest::newRow("literal beyond the integers")
            << u"99999999999999999999"_s << u"number 99999999999999999999 out of range at position 1"_s;
    }

    // Parsing, binding and evaluating recurse per level; past the limit the text is refused
    // before any of them could take the stack.
    void deepExpressionsAreRefused_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("reason");
        // Each row reports the position of the 257th nesting step. That is character 257 for
        // one-character prefixes, 4 × 256 + 1 = 1025 for four-character ones like "not " and
        // "ABS(", and 1027 for the + inside the 257th " + 1".
        const QString tooDeep = u"expression nested more than 256 levels deep at position %1"_s;
        QTest::newRow("sum of 20,000 terms") << u"1"_s + u" + 1"_s.repeated(20000) << tooDeep.arg(1027);
        QTest::newRow("20,000 nested parentheses")
            << QString(20000, u'(') + u'1' + QString(20000, u')') << tooDeep.arg(257);
        QTest::newRow("20,000 nots") << u"not "_s.repeated(20000) + u"1"_s << tooDeep.arg(1025);
        QTest::newRow("20,000 minus signs") << QString(20000, u'-') + u'1' << tooDeep.arg(257);
        QTest::newRow("nested calls") << u"ABS("_s.repeated(20000) + u'1' + QString(20000, u')') << tooDeep.arg(1025);
    }

    void deepExpressionsAreRefused()
    {
        QFETCH(QString, expression);
        QFETCH(QString, reason);
        // The thrown error's text is captured through errorOf and checked piece by piece below.
        const QString error = errorOf([&] { evaluate(expression); });
        // The message names the object, both ends of the expression and the reason, and stays
        // short enough for a message box and the report tool's standard error.
        QVERIFY2(error.size() < 600, qPrintable(QString::number(error.size())));
        // The start quotes the first 150 characters of the expression and the end quotes the last
        // 150, with " … " between them where the middle was left out.
        QVERIFY2(error.startsWith(u"The object \"Feld\" in the title cannot be evaluated: \"[%1"_s.arg(expression.left(150))), qPrintable(error));
        QVERIFY2(error.contains(u" … "_s), qPrintable(error));
        QVERIFY2(error.endsWith(u"%1]\": %2"_s.arg(expression.right(150), reason)), qPrintable(error));
    }

    // The engine's box quotes the expression; one of thousands of characters gives way in the
    // middle, so that the box fits the screen and still names the object and the reason.
    void aDeepExpressionFitsTheErrorBox()
    {
        // The scripted UI answers the expected QMessageBox with Ok and records its text, so no
        // real dialog blocks the test.
        ScriptedUiServices ui;
        QString shown;
        ui.expectDialog(u"QMessageBox"_s, [&](QDialog &dialog) {
            shown = static_cast<QMessageBox &>(dialog).text();
            return int(QMessageBox::Ok);
        });
        const FormatSettings formats;
        QPrinter printer;
        Report report(ui, formats, printer);
        report.showProgress = false;
        // 14,000 added terms give an expression of about 56,000 characters, far past the depth
        // limit.
        report.reportTemplate().title = Band{5, {textObject(u"Feld"_s, 0, 100, u"[1"_s + u" + 1"_s.repeated(14000) + u']')}};
        // prepareReport reports the failure by returning false, so the reason reaches the test
        // only through the recorded box text.
        QVERIFY(!report.prepareReport());
        QVERIFY2(shown.size() < 700, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.startsWith(u"The object \"Feld\" in the title cannot be evaluated: \"[1 + 1 + 1"_s));
        // This is the same position as the 20,000-term row: the limit is reached at the 257th +,
        // whatever the length of the expression.
        QVERIFY(shown.endsWith(u"expression nested more than 256 levels deep at position 1027"_s));
    }

    void expressionsWithinTheDepthLimitEvaluate()
    {
        // 200 levels stay under the limit of 256: 1 plus 200 ones is 201.
        QCOMPARE(evaluate(u"1"_s + u" + 1"_s.repeated(200)).pages.at(0).item(0).text, u"201"_s);
        // 200 pairs of parentheses around Anzahl still give its value, 3.
        QCOMPARE(evaluate(QString(200, u'(') + u"Anzahl"_s + QString(200, u')')).pages.at(0).item(0).text, u"3"_s);
    }

    void errorsNameTheObjectAndTheExpression()
    {
        QFETCH(QString, expression);
        QFETCH(QString, reason);
        try {
            evaluate(expression);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.text().startsWith(u"The object \"Feld\" in the title cannot be evaluated: "_s), qPrintable(e.text()));
            // The whole expression must appear in the message, so a short expression is not
            // shortened.
            QVERIFY2(e.text().contains(expression), qPrintable(e.text()));
            QVERIFY2(e.text().endsWith(reason), qPrintable(e.text()));
        }
    }

    void moneySumsStayExact()
    {
        // The table has 1000 rows. Their values are never read; only the number of rows matters to
        // the SUM.
        MemoryDataset rows({u"X"_s}, std::vector<std::vector<Value>>(1000, {Value(qint64(1))}));
        DatasetRegistry datasets;
        datasets.add(u"D"_s, rows);
        ReportTemplate t;
        DataSection section;
        // An empty detail band lets the section run through all 1000 rows, each adding to the
        // report-wide SUM, without printing anything.
        section.detail = Band{0, {}};
        t.data.push_back(section);
        t.summary = Band{5, {textObject(u"Summe"_s, 0, 50, u"[SUM(0.1 + 0.2, report)]"_s)}};
        const PreparedReport r = prepare(t, datasets, u"D"_s);
        // 0.3 added a thousand times must give exactly 300, which repeated binary floating-point
        // addition would miss.
        QCOMPARE(r.pages.back().items().back().raw, Value(Money::fromInteger(300)));
        QCOMPARE(r.pages.back().items().back().text, u"300,00 €"_s);
    }
};

QTEST_MAIN(TstExpressions)
#include "tst_expressions.moc"
