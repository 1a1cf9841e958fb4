/*
 * Tests the DATEV settings dialog on its own over a ledger fixture, with DatevTables opened as the
 * command opens them. Tests type into the dialog's fields with real key events and press its
 * buttons. They then read back what settingsOf returns or count the rows of DATEVFIRMA. The last
 * test checks without any dialog that the DATEV tables are created only once something is stored.
 */
#include "Database.h"
#include "DatevFixture.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "HelpViewer.h"
#include "LedgerFixture.h"
#include "MasterDialogFrame.h"
#include "Statement.h"
#include "TDatevSettingsForm.h"
#include "UiCheck.h"

#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstDatevSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aCompanyWithoutSettingsIsOfferedTheDefaults();
    void typedSettingsAreStoredForTheCompany();
    void valuesOutOfRangeAreRefused_data();
    void valuesOutOfRangeAreRefused();
    void theChartOfAccountsTakesTheCashAccountAlong_data();
    void theChartOfAccountsTakesTheCashAccountAlong();
    void theTablesAreMadeOnlyWhenSomethingIsStored();

private:
    // The dialog on the current company, its tables opened as the command opens them.
    TDatevSettingsForm &openDialog();
    // Each name must exist in the dialog; the pointer findChild returns is dereferenced unchecked.
    DbEdit &edit(const QString &name) const { return *m_dialog->findChild<DbEdit *>(name); }
    DbComboBox &chart() const { return *m_dialog->findChild<DbComboBox *>(u"DBComboBox1"_s); }
    // Replaces the field's text as a user selecting it and typing does, then leaves the field.
    void retype(QWidget &control, const QString &text);
    // "Speichern und Schließen"; true when the dialog closed.
    bool save();
    // Counts the rows of DATEVFIRMA directly in the database, past the tables' cursor.
    int storedRows() const;

    // Members are destroyed in reverse order, dialog first and fixture last, the same order
    // cleanup uses: each goes before what it was built on.
    std::unique_ptr<LedgerFixture> m_fixture;
    std::unique_ptr<HelpViewer> m_help;
    std::unique_ptr<TDataForm> m_data;
    std::unique_ptr<DatevTables> m_tables;
    std::unique_ptr<TDatevSettingsForm> m_dialog;
};

void TstDatevSettings::init()
{
    m_fixture = std::make_unique<LedgerFixture>();
    // The path does not exist; the viewer is only needed to build the dialog's services.
    m_help = std::make_unique<HelpViewer>(u"/nonexistent/kasse.hlp"_s);
    m_data = std::make_unique<TDataForm>(m_fixture->path(), m_fixture->ui);
}

void TstDatevSettings::cleanup()
{
    m_dialog.reset();
    m_tables.reset();
    m_data.reset();
    m_help.reset();
    m_fixture.reset();
    verifyNoUiProblems();
}

TDatevSettingsForm &TstDatevSettings::openDialog()
{
    // The settings cursor must be open before the dialog is built on the tables.
    m_tables = std::make_unique<DatevTables>(*m_data);
    m_tables->openSettings();
    m_dialog = std::make_unique<TDatevSettingsForm>(MasterDialogServices{m_fixture->ui, *m_help}, *m_tables,
                                                    u"Beispielfirma"_s, nullptr);
    m_dialog->show();
    // Key events go to the focused field of the active window, so the dialog must be active before
    // typing. A timeout only warns.
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        qWarning("the settings dialog did not show");
    return *m_dialog;
}

void TstDatevSettings::retype(QWidget &control, const QString &text)
{
    control.setFocus(Qt::MouseFocusReason);
    // Ctrl+A selects the whole text and Delete clears it before typing. Tab then moves the focus
    // on, so whatever the field does when left runs before the next step.
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&control, Qt::Key_Delete);
    QTest::keyClicks(&control, text);
    QTest::keyClick(&control, Qt::Key_Tab);
}

bool TstDatevSettings::save()
{
    // Button3 is "Speichern und Schließen"; the result is Accepted only when saving closed the
    // dialog.
    m_dialog->findChild<QPushButton *>(u"Button3"_s)->click();
    return m_dialog->result() == QDialog::Accepted;
}

int TstDatevSettings::storedRows() const
{
    Statement rows = m_data->database()->prepare(u"SELECT COUNT(*) FROM \"DATEVFIRMA\""_s);
    // COUNT(*) always yields one row, so a single step is enough.
    rows.step();
    return int(rows.integer(0));
}

void TstDatevSettings::aCompanyWithoutSettingsIsOfferedTheDefaults()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), u"DATEV-Einstellungen"_s);
    const QStringList shown{edit(u"DBEdit1"_s).text(), edit(u"DBEdit2"_s).text(), edit(u"DBEdit3"_s).text(),
                            edit(u"DBEdit4"_s).text(), edit(u"DBEdit5"_s).text(), chart().currentText(),
                            edit(u"DBEdit6"_s).text(), edit(u"DBEdit7"_s).text(), edit(u"DBEdit8"_s).text()};
    // Defaults: financial year from 1.1., Sachkontenlänge 4, SKR 03 and cash account 1000; the
    // numbers, Diktatkürzel and Bezeichnung are empty. Button1 cancels, and no row may be stored.
    QCOMPARE(shown, (QStringList{{}, {}, u"1"_s, u"1"_s, u"4"_s, u"SKR 03"_s, u"1000"_s, {}, {}}));
    m_dialog->findChild<QPushButton *>(u"Button1"_s)->click();
    QCOMPARE(storedRows(), 0);
}

void TstDatevSettings::typedSettingsAreStoredForTheCompany()
{
    openDialog();
    retype(edit(u"DBEdit1"_s), u"29098"_s);
    retype(edit(u"DBEdit2"_s), u"55003"_s);
    // Day 1 and month 7 come back as the financial year start "01.07.".
    retype(edit(u"DBEdit3"_s), u"1"_s);
    retype(edit(u"DBEdit4"_s), u"7"_s);
    retype(edit(u"DBEdit5"_s), u"5"_s);
    retype(edit(u"DBEdit6"_s), u"10000"_s);
    // Typed in lower case, it is stored as "WD".
    retype(edit(u"DBEdit7"_s), u"wd"_s);
    retype(edit(u"DBEdit8"_s), u"Kasse"_s);
    QVERIFY(save());
    const std::optional<DatevSettings> stored = m_tables->settingsOf(1);
    QVERIFY(stored);
    QCOMPARE(stored->beraternummer, 29098);
    QCOMPARE(stored->mandantennummer, 55003);
    QCOMPARE(stored->financialYearStartText(), u"01.07."_s);
    QCOMPARE(stored->sachkontenlaenge, 5);
    QCOMPARE(stored->kontenrahmen, u"SKR 03"_s);
    QCOMPARE(stored->kassenkonto, u"10000"_s);
    QCOMPARE(stored->diktatkuerzel, u"WD"_s);
    QCOMPARE(stored->bezeichnung, u"Kasse"_s);
    // Only the dialog's company, 1, gets settings.
    QVERIFY(!m_tables->settingsOf(2));
}

void TstDatevSettings::valuesOutOfRangeAreRefused_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("refusal");
    const QString advisor = u"Die Beraternummer muss zwischen 1001 und 9999999 liegen."_s;
    const QString client = u"Die Mandantennummer muss zwischen 1 und 99999 liegen."_s;
    const QString yearStart =
        u"Der Beginn des Wirtschaftsjahres (Tag . Monat) muss ein Tag sein, den es in jedem Jahr gibt."_s;
    const QString length = u"Die Sachkontenlänge muss zwischen 4 und 8 liegen."_s;
    QTest::newRow("Beraternummer 1000") << QStringList{u"DBEdit1"_s, u"1000"_s} << advisor;
    QTest::newRow("Beraternummer 10000000") << QStringList{u"DBEdit1"_s, u"10000000"_s} << advisor;
    // Letters fail as a conversion before any range check, hence a different message.
    QTest::newRow("Beraternummer with letters") << QStringList{u"DBEdit1"_s, u"abc"_s}
                                                << u"'abc' ist kein gültiger Integerwert."_s;
    QTest::newRow("Mandantennummer 0") << QStringList{u"DBEdit2"_s, u"0"_s} << client;
    QTest::newRow("Mandantennummer 100000") << QStringList{u"DBEdit2"_s, u"100000"_s} << client;
    // 29 February and 31 April are missing in some or all years, so neither can start a financial
    // year.
    QTest::newRow("29 February") << QStringList{u"DBEdit3"_s, u"29"_s, u"DBEdit4"_s, u"2"_s} << yearStart;
    QTest::newRow("31 April") << QStringList{u"DBEdit3"_s, u"31"_s, u"DBEdit4"_s, u"4"_s} << yearStart;
    QTest::newRow("month 13") << QStringList{u"DBEdit4"_s, u"13"_s} << yearStart;
    QTest::newRow("Sachkontenlänge 3") << QStringList{u"DBEdit5"_s, u"3"_s} << length;
    QTest::newRow("Sachkontenlänge 9") << QStringList{u"DBEdit5"_s, u"9"_s} << length;
    QTest::newRow("chart of accounts typed") << QStringList{u"DBComboBox1"_s, u"SKR 05"_s}
                                             << u"Der Kontenrahmen muss SKR 03 oder SKR 04 sein."_s;
    QTest::newRow("cash account longer than the Sachkontenlänge")
        << QStringList{u"DBEdit6"_s, u"10000"_s}
        << u"Das Kassenkonto hat die Kontonummer 10000, die länger ist als die Sachkontenlänge 4."_s;
    QTest::newRow("cash account with a letter")
        << QStringList{u"DBEdit6"_s, u"10a0"_s}
        << u"Das Kassenkonto hat die Kontonummer \"10a0\", die nicht nur aus Ziffern besteht."_s;
    QTest::newRow("cash account empty") << QStringList{u"DBEdit6"_s, QString()} << u"Das Kassenkonto hat keine Kontonummer."_s;
    QTest::newRow("Diktatkürzel with a digit") << QStringList{u"DBEdit7"_s, u"W1"_s}
                                               << u"Das Diktatkürzel besteht aus zwei Buchstaben von A bis Z."_s;
}

// The company has valid settings; one value typed out of range refuses the store with its
// message, and the dialog stays open with the settings as they were stored.
void TstDatevSettings::valuesOutOfRangeAreRefused()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, refusal);
    storeSettings(*m_data, exampleSettings());
    openDialog();
    // typed holds pairs of a control's name and its text, hence the step of 2.
    for (qsizetype i = 0; i < typed.size(); i += 2)
        retype(*m_dialog->findChild<QWidget *>(typed.at(i)), typed.at(i + 1));
    QVERIFY(!save());
    QVERIFY(m_fixture->ui.takeErrors().contains(refusal));
    QVERIFY(m_dialog->isVisible());
    // After the refusal the user cancels; the stored values must still be those of
    // exampleSettings.
    m_dialog->findChild<QPushButton *>(u"Button1"_s)->click();
    QCOMPARE(m_tables->settingsOf(1)->beraternummer, exampleSettings().beraternummer);
    QCOMPARE(m_tables->settingsOf(1)->kassenkonto, exampleSettings().kassenkonto);
}

void TstDatevSettings::theChartOfAccountsTakesTheCashAccountAlong_data()
{
    QTest::addColumn<QString>("storedChart");
    QTest::addColumn<QString>("cashAccount");
    QTest::addColumn<QString>("chosenChart");
    QTest::addColumn<QString>("shown");
    const QString skr03 = DatevSettings::skr03();
    const QString skr04 = DatevSettings::skr04();
    // The cash account follows the chart of accounts, 1000 in SKR 03 and 1600 in SKR 04. Any other
    // number is left as typed.
    QTest::newRow("SKR 03's 1000 becomes SKR 04's 1600") << skr03 << u"1000"_s << skr04 << u"1600"_s;
    QTest::newRow("and back") << skr04 << u"1600"_s << skr03 << u"1000"_s;
    QTest::newRow("an account of the user's own stays") << skr03 << u"1010"_s << skr04 << u"1010"_s;
}

void TstDatevSettings::theChartOfAccountsTakesTheCashAccountAlong()
{
    QFETCH(QString, storedChart);
    QFETCH(QString, cashAccount);
    QFETCH(QString, chosenChart);
    QFETCH(QString, shown);
    DatevSettings settings = exampleSettings();
    settings.kontenrahmen = storedChart;
    settings.kassenkonto = cashAccount;
    storeSettings(*m_data, settings);
    openDialog();
    // What choosing the entry in the drop-down list does.
    chart().setFocus(Qt::MouseFocusReason);
    // setCurrentIndex does not emit textActivated, which Qt sends only on user interaction, so the
    // signal is emitted by hand as a choice in the list would.
    chart().setCurrentIndex(chart().findText(chosenChart));
    emit chart().textActivated(chosenChart);
    QCOMPARE(edit(u"DBEdit6"_s).text(), shown);
    QVERIFY(save());
    QCOMPARE(m_tables->settingsOf(1)->kassenkonto, shown);
    QCOMPARE(m_tables->settingsOf(1)->kontenrahmen, chosenChart);
}

void TstDatevSettings::theTablesAreMadeOnlyWhenSomethingIsStored()
{
    DatevTables tables(*m_data);
    // A fresh database has no DATEV tables; settingsOf and taxKeys then give nothing rather than
    // failing.
    QVERIFY(!tables.exist());
    QVERIFY(!tables.settingsOf(1));
    QCOMPARE(tables.taxKeys(), (QHash<qint64, QString>()));
    m_data->KontenTable.locate(u"KontoNr"_s, 4);
    // Storing an empty key for account 4 must not create the tables.
    tables.storeAccount(m_data->KontenTable, QString());
    QVERIFY(!tables.exist());
    tables.storeAccount(m_data->KontenTable, u"9"_s);
    QVERIFY(tables.exist());
    QCOMPARE(tables.taxKeys(), (QHash<qint64, QString>{{4, u"9"_s}}));
    // Storing an empty key again removes account 4's key from taxKeys.
    tables.storeAccount(m_data->KontenTable, QString());
    QCOMPARE(tables.taxKeys(), (QHash<qint64, QString>()));
}

QTEST_MAIN(TstDatevSettings)
#include "tst_datevsettings.moc"
