/*
 * Tests the period dialog and the arithmetic behind its quick buttons. PeriodArithmetic::texts is
 * checked directly against fixed dates. Each form gets a FixedClock, so "today" never depends on
 * the real date, and a ScriptedUiServices to collect messages. Tests that go through
 * TTimeSpanForm::ask register a script under the object name "TimeSpanForm", which types, clicks
 * and returns dialog.result(); ask's optional Period is then compared. Other tests build the form
 * themselves and inspect its result, its finished signal and the errors taken from the UI
 * services.
 */
#include "Clock.h"
#include "PeriodArithmetic.h"
#include "ScriptedUiServices.h"
#include "TTimeSpanForm.h"
#include "UiCheck.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kb;
using namespace Qt::StringLiterals;

// These registrations let the QTest data columns below hold these types and let QFETCH read them
// back.
Q_DECLARE_METATYPE(kb::QuickPeriod)
Q_DECLARE_METATYPE(kb::PeriodTexts)
Q_DECLARE_METATYPE(kb::Period)

namespace {

// findChild returns null when no child has the name, so callers depend on the dialog's object
// names staying as written here.
QLineEdit *field(QDialog &dialog, const QString &name)
{
    return dialog.findChild<QLineEdit *>(name);
}

void click(QDialog &dialog, const QString &buttonName)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(buttonName), Qt::LeftButton);
}

// Types the six fields, von first.
void type(QDialog &dialog, const QStringList &texts)
{
    // The order matches the PeriodTexts members and the six-entry lists in the data tables; texts
    // must have at least six entries, because texts[i] is read for every name.
    const QStringList names = {u"VonT"_s, u"VonM"_s, u"VonJ"_s, u"BisT"_s, u"BisM"_s, u"BisJ"_s};
    for (int i = 0; i < names.size(); ++i)
        field(dialog, names[i])->setText(texts[i]);
}

} // namespace

class TstTimeSpanForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so a UI problem recorded by a row fails
    // that same row.
    void cleanup() { test::verifyNoUiProblems(); }
    void quickPeriod_data();
    void quickPeriod();
    void opensPresetToCurrentMonth();
    void quickButtonClosesWithOk_data();
    void quickButtonClosesWithOk();
    void typedPeriod_data();
    void typedPeriod();
    void refusedClose_data();
    void refusedClose();
    void escapeIsNoButton();
    void textsFitAlsoInALargerFont_data();
    void textsFitAlsoInALargerFont();
};

// The rows cross the awkward boundaries: 10 January 2008 gives December 2007; 2000 is divisible by
// 400, so its February has 29 days; 1900 is divisible by 100 but not 400, so 28. The first day is
// always "01", while months are unpadded except "01" in the year rows.
void TstTimeSpanForm::quickPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QuickPeriod>("period");
    QTest::addColumn<PeriodTexts>("texts");

    QTest::newRow("current month, March 2007")
        << QDate(2007, 3, 15) << QuickPeriod::CurrentMonth << PeriodTexts{u"01"_s, u"3"_s, u"2007"_s, u"31"_s, u"3"_s, u"2007"_s};
    QTest::newRow("current month, December ends in the same year")
        << QDate(2007, 12, 31) << QuickPeriod::CurrentMonth << PeriodTexts{u"01"_s, u"12"_s, u"2007"_s, u"31"_s, u"12"_s, u"2007"_s};
    QTest::newRow("current month of 30 days")
        << QDate(2007, 4, 1) << QuickPeriod::CurrentMonth << PeriodTexts{u"01"_s, u"4"_s, u"2007"_s, u"30"_s, u"4"_s, u"2007"_s};
    QTest::newRow("previous month of January is December of the year before")
        << QDate(2008, 1, 10) << QuickPeriod::PreviousMonth << PeriodTexts{u"01"_s, u"12"_s, u"2007"_s, u"31"_s, u"12"_s, u"2007"_s};
    QTest::newRow("previous month: February of a leap year")
        << QDate(2008, 3, 31) << QuickPeriod::PreviousMonth << PeriodTexts{u"01"_s, u"2"_s, u"2008"_s, u"29"_s, u"2"_s, u"2008"_s};
    QTest::newRow("previous month: February of a common year")
        << QDate(2007, 3, 1) << QuickPeriod::PreviousMonth << PeriodTexts{u"01"_s, u"2"_s, u"2007"_s, u"28"_s, u"2"_s, u"2007"_s};
    QTest::newRow("February 2000 is a leap month")
        << QDate(2000, 2, 5) << QuickPeriod::CurrentMonth << PeriodTexts{u"01"_s, u"2"_s, u"2000"_s, u"29"_s, u"2"_s, u"2000"_s};
    QTest::newRow("February 1900 is not")
        << QDate(1900, 3, 5) << QuickPeriod::PreviousMonth << PeriodTexts{u"01"_s, u"2"_s, u"1900"_s, u"28"_s, u"2"_s, u"1900"_s};
    QTest::newRow("current year")
        << QDate(2008, 6, 15) << QuickPeriod::CurrentYear << PeriodTexts{u"01"_s, u"01"_s, u"2008"_s, u"31"_s, u"12"_s, u"2008"_s};
    QTest::newRow("previous year")
        << QDate(2008, 1, 1) << QuickPeriod::PreviousYear << PeriodTexts{u"01"_s, u"01"_s, u"2007"_s, u"31"_s, u"12"_s, u"2007"_s};
}

void TstTimeSpanForm::quickPeriod()
{
    QFETCH(QDate, today);
    QFETCH(QuickPeriod, period);
    QFETCH(PeriodTexts, texts);
    const PeriodTexts actual = PeriodArithmetic::texts(period, today);
    // Comparing two string lists makes a failure print all six texts side by side rather than one
    // mismatched member.
    QCOMPARE(QStringList({actual.VonT, actual.VonM, actual.VonJ, actual.BisT, actual.BisM, actual.BisJ}),
             QStringList({texts.VonT, texts.VonM, texts.VonJ, texts.BisT, texts.BisM, texts.BisJ}));
}

// With today at 20 March 2007, the form opens with the same texts as the first current-month row
// of quickPeriod.
void TstTimeSpanForm::opensPresetToCurrentMonth()
{
    ScriptedUiServices ui;
    FixedClock clock(QDate(2007, 3, 20));
    TTimeSpanForm form(ui, clock);
    QCOMPARE(form.objectName(), u"TimeSpanForm"_s);
    QCOMPARE(form.windowTitle(), u"Zeitraum"_s);
    QStringList shown;
    for (const QString &name : {u"VonT"_s, u"VonM"_s, u"VonJ"_s, u"BisT"_s, u"BisM"_s, u"BisJ"_s})
        shown << field(form, name)->text();
    QCOMPARE(shown, QStringList({u"01"_s, u"3"_s, u"2007"_s, u"31"_s, u"3"_s, u"2007"_s}));
    // BtnOK being the default button is what lets Return in a field submit in typedPeriod.
    QVERIFY(form.findChild<QPushButton *>(u"BtnOK"_s)->isDefault());
}

// Each "today" puts the quick button across a boundary: 31 January 2008 reaches back into 2007,
// and 29 February 2008 is a leap day whose previous year has none.
void TstTimeSpanForm::quickButtonClosesWithOk_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Period>("period");

    QTest::newRow("Aktueller Monat in December 2007")
        << QDate(2007, 12, 5) << u"BtnMonth"_s << Period{QDate(2007, 12, 1), QDate(2007, 12, 31)};
    QTest::newRow("Voriger Monat in January 2008")
        << QDate(2008, 1, 31) << u"BtnLastMonth"_s << Period{QDate(2007, 12, 1), QDate(2007, 12, 31)};
    QTest::newRow("Aktuelles Jahr")
        << QDate(2008, 7, 1) << u"BtnYear"_s << Period{QDate(2008, 1, 1), QDate(2008, 12, 31)};
    QTest::newRow("Voriges Jahr in 2008")
        << QDate(2008, 2, 29) << u"BtnPrevJahr"_s << Period{QDate(2007, 1, 1), QDate(2007, 12, 31)};
}

// One click sets and accepts, even over fields the user had typed wrong.
void TstTimeSpanForm::quickButtonClosesWithOk()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(Period, period);
    ScriptedUiServices ui;
    FixedClock clock(today);
    ui.expectDialog(u"TimeSpanForm"_s, [&](QDialog &dialog) {
        // "x" and an empty month would be refused by BtnOK, so an accepted result shows the quick
        // button does not read these fields.
        type(dialog, {u"x"_s, u""_s, u"2007"_s, u"31"_s, u"2"_s, u"2007"_s});
        click(dialog, button);
        return dialog.result();
    });
    // Equality with a filled optional means the dialog was accepted and its period is exactly the
    // one in the row.
    QCOMPARE(TTimeSpanForm::ask(ui, clock, nullptr), std::optional<Period>(period));
}

// A two-digit year is taken literally ("07" is year 7). A "Von" date after the "Bis" date is kept
// without a swap. Leading zeros, surrounding blanks and a plus sign are all read as numbers.
void TstTimeSpanForm::typedPeriod_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<Period>("period");

    QTest::newRow("year 07 is the year 7")
        << QStringList{u"1"_s, u"1"_s, u"07"_s, u"31"_s, u"12"_s, u"07"_s} << Period{QDate(7, 1, 1), QDate(7, 12, 31)};
    QTest::newRow("first after last is taken unchanged")
        << QStringList{u"31"_s, u"12"_s, u"2008"_s, u"1"_s, u"1"_s, u"2008"_s} << Period{QDate(2008, 12, 31), QDate(2008, 1, 1)};
    QTest::newRow("leading zeros, blanks and a sign")
        << QStringList{u"005"_s, u" 03"_s, u"+2007"_s, u"29"_s, u"2"_s, u"2008 "_s} << Period{QDate(2007, 3, 5), QDate(2008, 2, 29)};
}

void TstTimeSpanForm::typedPeriod()
{
    QFETCH(QStringList, fields);
    QFETCH(Period, period);
    ScriptedUiServices ui;
    FixedClock clock(QDate(2007, 3, 5));
    ui.expectDialog(u"TimeSpanForm"_s, [&](QDialog &dialog) {
        // The dialog is shown so that the key press reaches a visible field; Return there triggers
        // the default BtnOK.
        dialog.show();
        type(dialog, fields);
        QTest::keyClick(field(dialog, u"BisJ"_s), Qt::Key_Return);
        return dialog.result();
    });
    QCOMPARE(TTimeSpanForm::ask(ui, clock, nullptr), std::optional<Period>(period));
}

// In the "xy" row the day of the last row is read before its month, so the message names 'xy'
// rather than month 13. Year 0 fails as a date, not as an integer.
void TstTimeSpanForm::refusedClose_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("error");

    const QString dateError = u"Ungültiges Argument zum Codieren des Datums."_s;
    QTest::newRow("31 April in the first row, Übernehmen")
        << QStringList{u"31"_s, u"4"_s, u"2007"_s, u"30"_s, u"4"_s, u"2007"_s} << u"BtnOK"_s << dateError;
    QTest::newRow("31 April in the last row, Abbrechen")
        << QStringList{u"1"_s, u"4"_s, u"2007"_s, u"31"_s, u"4"_s, u"2007"_s} << u"Button4"_s << dateError;
    QTest::newRow("empty year")
        << QStringList{u"1"_s, u"4"_s, u""_s, u"30"_s, u"4"_s, u"2007"_s} << u"BtnOK"_s
        << u"'' ist kein gültiger Integerwert."_s;
    QTest::newRow("letters in the last row's day, read before its wrong month")
        << QStringList{u"1"_s, u"4"_s, u"2007"_s, u"xy"_s, u"13"_s, u"2007"_s} << u"Button4"_s
        << u"'xy' ist kein gültiger Integerwert."_s;
    QTest::newRow("year 0")
        << QStringList{u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s, u"1"_s} << u"BtnOK"_s << dateError;
}

// The dialog stays open with the fields as typed and the result dates untouched, even when the
// first row converted; only a quick button gets out.
void TstTimeSpanForm::refusedClose()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, button);
    QFETCH(QString, error);
    ScriptedUiServices ui;
    FixedClock clock(QDate(2007, 4, 10));
    TTimeSpanForm form(ui, clock);
    // A count of zero after the click means neither BtnOK nor Button4 finished the dialog once
    // conversion failed.
    QSignalSpy finished(&form, &QDialog::finished);
    type(form, fields);
    click(form, button);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(form.result(), 0);
    // Exactly one message is expected for each refused click.
    QCOMPARE(ui.takeErrors(), QStringList{error});
    QCOMPARE(field(form, u"BisT"_s)->text(), fields[3]);
    // An empty Period shows that no date was kept, even in the row whose first line is valid.
    QCOMPARE(form.period(), Period());

    // With today at 10 April 2007, the previous month is March, 1 to 31.
    click(form, u"BtnLastMonth"_s);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.period(), (Period{QDate(2007, 3, 1), QDate(2007, 3, 31)}));
}

// Escape in a field leaves the dialog open and focus unchanged; only Button4 rejects it.
void TstTimeSpanForm::escapeIsNoButton()
{
    ScriptedUiServices ui;
    FixedClock clock(QDate(2007, 4, 10));
    TTimeSpanForm form(ui, clock);
    form.show();
    // The form must be exposed before the key press, or the field cannot hold focus and the focus
    // check below would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSignalSpy finished(&form, &QDialog::finished);
    QTest::keyClick(field(form, u"VonT"_s), Qt::Key_Escape);
    QCOMPARE(finished.count(), 0);
    QVERIFY(form.isVisible());
    QCOMPARE(QApplication::focusWidget(), field(form, u"VonT"_s));
    click(form, u"Button4"_s);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

// Supplies the "factor" column fetched by the test below.
void TstTimeSpanForm::textsFitAlsoInALargerFont_data()
{
    test::addFontFactors();
}

// The dialog keeps its size and grows only where a larger font needs the room; the widest date
// stays readable in its fields.
void TstTimeSpanForm::textsFitAlsoInALargerFont()
{
    QFETCH(qreal, factor);
    const test::LargerFont font(factor);
    ScriptedUiServices ui;
    // December 2026 gives a two-digit last day and a four-digit year, so every field holds its
    // longest text.
    FixedClock clock(QDate(2026, 12, 13));
    TTimeSpanForm form(ui, clock);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(field(form, u"BisT"_s)->text(), u"31"_s);
    // An empty join means neither check reported any caption or field text.
    QCOMPARE(test::cutCaptions(form).join(u"|"_s), QString());
    QCOMPARE(test::cutFieldTexts(form).join(u"|"_s), QString());
    // 362 by 203 is the exact size at the normal font; larger factors only may not shrink it.
    QVERIFY(form.width() >= 362 && form.height() >= 203);
    if (factor == 1.0)
        QCOMPARE(form.size(), QSize(362, 203));
    // Closes the shown form through Button4 before it is destroyed.
    click(form, u"Button4"_s);
}

// Supplies main(), which creates the application object and runs every slot of TstTimeSpanForm
// with its data rows.
QTEST_MAIN(TstTimeSpanForm)
#include "tst_timespanform.moc"
