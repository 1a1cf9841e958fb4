/*
 * Drives the cash-book program through start-up and shutdown against a scratch program directory.
 * Each test fills a ProgramDirectory with config files, SQL and bookings, starts a RunningProgram
 * on its path, then checks grid cells, caption, the scripted dialog texts and the journal that the
 * database holds afterwards. ScriptedUiServices answers confirmations and directory choices from
 * queued values, so a test queues exactly the answers the code will ask for. After every test
 * function, and after every data row, cleanup checks through verifyNoUiProblems.
 */
#include "ProgramFixture.h"
#include "UiCheck.h"

#include "Errors.h"
#include "TextForms.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void currencySymbol_data();
    void currencySymbol();
    void unreadableCurrencyFileLetsTheStartGoOn();
    void rememberedCompany_data();
    void rememberedCompany();
    void journalStandsOnTheFirstBooking();
    void aJournalNeedingWorkAtStart_data();
    void aJournalNeedingWorkAtStart();
    void startWithoutTablesFails();
    void pendingBookingAtExit_data();
    void pendingBookingAtExit();
    void bookingThatCannotBeStoredAtExitIsReported();
    void backupQuestionAtExit_data();
    void backupQuestionAtExit();
};

void TstStartup::cleanup()
{
    // QtTest calls cleanup after each data row as well, so every row of a data-driven test gets
    // this check.
    verifyNoUiProblems();
}

void TstStartup::currencySymbol_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("amount");
    // The file is CRLF text and only its first line counts, so the later "x" line must not show up
    // in the amount.
    QTest::newRow("first line exactly, further lines ignored") << QByteArray("CHF\r\nx\r\n") << u"12,50 CHF"_s;
    QTest::newRow("euro sign as the single byte of code page 1252") << QByteArray("\x80\r\n") << u"12,50 €"_s;
    // An empty file is still written here, unlike an absent one, and it gives the same result as
    // the euro byte.
    QTest::newRow("zero bytes give the euro") << QByteArray() << u"12,50 €"_s;
    // An empty first line wins over the CHF on the next line, and the amount then carries no
    // suffix at all.
    QTest::newRow("empty first line gives no symbol") << QByteArray("\r\nCHF\r\n") << u"12,50"_s;
}

void TstStartup::currencySymbol()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, amount);
    ProgramDirectory dir;
    dir.writeFile(u"currency.cfg"_s, file);
    // The last two arguments match the number and balance columns that journal() reports, as the
    // other tests show (for example 2 and "70" give "B-2 2 70").
    dir.addBooking(1, u"2007-03-15"_s, u"B-1"_s, u"12.5"_s, Erloese19, 1, u"12.5"_s);

    RunningProgram program(dir.path());
    QCOMPARE(program.cell(0, u"Betrag"_s), amount);
    // Column 5's header keeps € whatever the file says, so the currency file only changes how
    // amounts are shown.
    QCOMPARE(program.window().grid().model()->headerData(5, Qt::Horizontal).toString(), u"USt €"_s);
    QCOMPARE(program.ui.shown.size(), 0);
}

void TstStartup::unreadableCurrencyFileLetsTheStartGoOn()
{
    ProgramDirectory dir;
    // A directory named currency.cfg makes the file impossible to open as a file.
    QVERIFY(QDir(dir.path()).mkdir(u"currency.cfg"_s));
    dir.execute({u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweitfirma')"_s});
    // The remembered company proves that the start-up steps after the currency error still ran.
    dir.writeFile(u"program.cfg"_s, "[Firma]\r\nLetzte Firma=Zweitfirma\r\n");
    dir.addBooking(2, u"2007-03-15"_s, u"B-1"_s, u"12.5"_s, Erloese19, 1, u"12.5"_s);

    RunningProgram program(dir.path());
    QCOMPARE(program.ui.takeErrors(),
             QStringList{FileError::cannotOpen(dir.filePath(u"currency.cfg"_s)).text() + u'.'});
    QCOMPARE(program.cell(0, u"Betrag"_s), u"12,50 €"_s);
    QCOMPARE(program.window().windowTitle(), u"Vuno Kassenbuch (Zweitfirma)"_s);
}

void TstStartup::rememberedCompany_data()
{
    QTest::addColumn<QByteArray>("programCfg");
    QTest::addColumn<QString>("current");

    // The program.cfg lookup must match a company name exactly; any other row falls back to
    // Beispielfirma.
    QTest::newRow("name stored exactly") << QByteArray("[Firma]\r\nLetzte Firma=Zweitfirma\r\n") << u"Zweitfirma"_s;
    QTest::newRow("name in another case is not found") << QByteArray("[Firma]\r\nLetzte Firma=ZWEITFIRMA\r\n")
                                                      << u"Beispielfirma"_s;
    QTest::newRow("the beginning of a name is not found") << QByteArray("[Firma]\r\nLetzte Firma=Zweit\r\n")
                                                         << u"Beispielfirma"_s;
    QTest::newRow("no file") << QByteArray() << u"Beispielfirma"_s;
}

// The caption names the company whose journal is shown, whatever program.cfg says.
void TstStartup::rememberedCompany()
{
    QFETCH(QByteArray, programCfg);
    QFETCH(QString, current);
    ProgramDirectory dir;
    dir.execute({u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweitfirma')"_s});
    // An empty row writes no program.cfg at all, which is the "no file" case.
    if (!programCfg.isEmpty())
        dir.writeFile(u"program.cfg"_s, programCfg);
    dir.addBooking(1, u"2007-03-01"_s, u"Beispiel-1"_s, u"10"_s, Erloese19, 1, u"10"_s);
    dir.addBooking(2, u"2007-03-01"_s, u"Zweit-1"_s, u"20"_s, Erloese19, 1, u"20"_s);

    RunningProgram program(dir.path());
    QCOMPARE(program.data().FirmaTable.fieldByName(u"Firma"_s).asString(), current);
    QCOMPARE(program.window().windowTitle(), u"Vuno Kassenbuch (%1)"_s.arg(current));
    // Each company has one booking, so a count of 1 shows the journal is filtered to the current
    // company.
    QCOMPARE(program.kasse().recordCount(), 1);
    QCOMPARE(program.cell(0, u"BelegNr"_s), current == u"Zweitfirma"_s ? u"Zweit-1"_s : u"Beispiel-1"_s);
}

// Start-up numbers an old journal and leaves it on its first booking.
void TstStartup::journalStandsOnTheFirstBooking()
{
    ProgramDirectory dir;
    // The rows are inserted out of date order, with no running number or balance; B-2 has
    // Minuskonto 1, so numbering by date gives B-1 a balance of 100 and B-2 a balance of 100 - 30
    // = 70.
    dir.execute({u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"KontoID\", "
                 "\"Minuskonto\") VALUES (1, '2007-03-02', 'B-2', 30, 4, 1), (1, '2007-03-01', 'B-1', 100, 2, 0)"_s});

    RunningProgram program(dir.path());
    QCOMPARE(program.field(u"BelegNr"_s).asString(), u"B-1"_s);
    QCOMPARE(dir.journal(1), (QStringList{u"B-1 1 100"_s, u"B-2 2 70"_s}));
    // The progress bar is back at 0 once numbering is done.
    QCOMPARE(program.window().progressBar().value(), 0);
}

void TstStartup::aJournalNeedingWorkAtStart_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("journal");

    // Dropping the index and the lfdNr column makes the file look old, so the upgrade notice is
    // shown before the same numbering as in a sound file.
    QTest::newRow("an old file is upgraded, then numbered")
        << QStringList{u"DROP INDEX \"KASSE_BALANCE\""_s, u"ALTER TABLE \"KASSE\" DROP COLUMN \"lfdNr\""_s}
        << QStringList{u"Eine Aktualisierung wird durchgeführt.\n\nAbhängig von der Datenmenge kann dieser Vorgang einige "
                       "Minuten in Anspruch nehmen."_s}
        << QStringList{u"B-1 1 100"_s, u"B-2 2 70"_s};
    // 'gestern' cannot be read as a date and lfdNr is cleared, so B-2 keeps an empty number and
    // its stored 70, while B-1 is untouched.
    QTest::newRow("a booking without a usable date is named, nothing is written")
        << QStringList{u"UPDATE \"KASSE\" SET \"Datum\" = 'gestern', \"lfdNr\" = NULL WHERE \"BelegNr\" = 'B-2'"_s}
        << QStringList{u"In der Firma Beispielfirma hat 1 Buchung ein Datum oder einen Betrag, mit dem nicht gerechnet "
                       "werden kann:\n\nBeleg B-2: Datum „gestern“\n\nLaufende Nummern und Bestände dieser Firma werden "
                       "erst wieder berechnet, wenn diese Buchungen im Journal berichtigt und gespeichert sind."_s}
        << QStringList{u"B-1 1 100"_s, u"B-2  70"_s};
}

// The journal is checked while the window is built; what the check finds is said and repaired
// as the data module always did, and the window shows the journal on its first booking.
void TstStartup::aJournalNeedingWorkAtStart()
{
    QFETCH(QStringList, change);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, journal);
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"100"_s, Erloese19, 1, u"100"_s);
    dir.addBooking(1, u"2007-03-02"_s, u"B-2"_s, u"30"_s, Buerobedarf, 2, u"70"_s);
    dir.execute(change);

    RunningProgram program(dir.path());
    QCOMPARE(program.ui.texts(), shown);
    QCOMPARE(dir.journal(1), journal);
    QCOMPARE(program.field(u"BelegNr"_s).asString(), u"B-1"_s);
    // In both rows the first booking's balance reads 100,00 €, whatever happened to B-2.
    QCOMPARE(program.cell(0, u"Bestand / Saldo"_s), u"100,00 €"_s);
}

// The program cannot run without Data/: it says so in German, the engine's words in the details.
void TstStartup::startWithoutTablesFails()
{
    QTemporaryDir empty;
    ScriptedUiServices ui;
    try {
        // Program is built directly rather than through RunningProgram, so the constructor's Error
        // reaches the catch below.
        Program program(empty.path(), ui);
        QFAIL("started without Data/");
    } catch (const Error &error) {
        QCOMPARE(error.text(), u"Die Datenbank %1 kann nicht geöffnet werden: Die Datei fehlt. Ist das Verzeichnis Data "
                               "vorhanden? Eine Datensicherung (daten.zlb) kann mit „kassenbuch-archive extract“ in das "
                               "Verzeichnis Data zurückgeholt werden."_s.arg(empty.filePath(u"Data/kassenbuch.db"_s)));
        QCOMPARE(error.details(), u"unable to open database file"_s);
    }
}

void TstStartup::pendingBookingAtExit_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("journal");
    // "42,5" is typed with a German decimal comma; B-2 is stored as number 2 with balance 10 +
    // 42.5 = 52.5.
    QTest::newRow("with an amount it is stored and numbered") << u"42,5"_s << QStringList{u"B-1 1 10"_s, u"B-2 2 52.5"_s};
    QTest::newRow("without an amount it is discarded") << QString() << QStringList{u"B-1 1 10"_s};
}

// The user typed a new booking and closes the window with the focus still in the amount field.
void TstStartup::pendingBookingAtExit()
{
    QFETCH(QString, amount);
    QFETCH(QStringList, journal);
    ProgramDirectory dir;
    dir.addBooking(1, u"2007-03-01"_s, u"B-1"_s, u"10"_s, Erloese19, 1, u"10"_s);
    {
        RunningProgram program(dir.path());
        QVERIFY(program.isActive());
        QTest::mouseClick(program.control<QPushButton>(u"BtnAdd"_s), Qt::LeftButton);
        // Tab moves on from the field that BtnAdd focused; the new booking is then proposed as
        // B-2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(program.field(u"BelegNr"_s).asString(), u"B-2"_s);
        if (!amount.isEmpty()) {
            auto *betrag = program.control<QLineEdit>(u"EditBetrag"_s);
            betrag->setFocus();
            QTest::keyClicks(betrag, amount);
        }
        // Quitting with the focus still in the amount field must store or discard the booking
        // without asking anything.
        program.quit();
        QCOMPARE(program.ui.shown.size(), 0);
    }
    QCOMPARE(dir.journal(1), journal);
}

void TstStartup::bookingThatCannotBeStoredAtExitIsReported()
{
    // A fresh directory has no bookings, so an empty journal afterwards means nothing was stored.
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    QTest::mouseClick(program.control<QPushButton>(u"BtnAdd"_s), Qt::LeftButton);
    auto *betrag = program.control<QLineEdit>(u"EditBetrag"_s);
    betrag->setFocus();
    QTest::keyClicks(betrag, u"10"_s);
    auto *percent = program.control<QLineEdit>(u"EditUStP"_s);
    percent->setFocus();
    // An amount of 10 with -100 percent is the entry that cannot be stored when the window closes.
    QTest::keyClicks(percent, u"-100"_s);

    // Queued so that the confirmation close asks for gets a no; the one error is reported and the
    // window still hides.
    program.ui.confirmations << false;
    program.window().close();
    QCOMPARE(program.ui.takeErrors().size(), 1);
    QVERIFY(!program.window().isVisible());
    program.quit();
    QCOMPARE(dir.journal(1), QStringList());
}

void TstStartup::backupQuestionAtExit_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("chooseDirectory");
    QTest::addColumn<QStringList>("backup");
    // Yes plus a chosen directory writes the two backup files there; entryList sorts them by name.
    QTest::newRow("Ja and a directory: backup, then the end") << true << true
                                                              << QStringList{u"daten.zlb"_s, u"sikinfo.dat"_s};
    // An empty string from the chooser counts as cancelling: no backup is written, yet the program
    // still ends.
    QTest::newRow("Ja, then cancel in the chooser: the end all the same") << true << false << QStringList();
    QTest::newRow("Nein: the end") << false << false << QStringList();
}

void TstStartup::backupQuestionAtExit()
{
    QFETCH(bool, answer);
    QFETCH(bool, chooseDirectory);
    QFETCH(QStringList, backup);
    ProgramDirectory dir;
    QTemporaryDir target;
    RunningProgram program(dir.path());
    QVERIFY(program.isActive());
    program.ui.confirmations << answer;
    // A directory is queued only on yes, because the chooser is asked for only then;
    // allAnswersTaken fails if anything queued is left unused.
    if (answer)
        program.ui.directories << (chooseDirectory ? target.path() : QString());
    program.window().close();

    QCOMPARE(program.ui.texts(ScriptedUiServices::Kind::Confirmation),
             QStringList{u"Wollen Sie vor dem Beenden noch eine Datenkopie als Sicherung anlegen?"_s});
    QVERIFY(program.ui.allAnswersTaken());
    QVERIFY(!program.window().isVisible());
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), backup);
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
