/*
 * Drives the running program through its menu actions to check the audit commands: which entries
 * the menus offer, setting the period lock, checking the change log's checksums, printing the log
 * and writing the report template. Each test builds a fresh program directory, queues the answers
 * the dialogs will receive before an action is triggered, and then compares the texts that were
 * shown. Menus and actions are found by object name, so the names passed to itemTexts and trigger
 * must match the window's object names.
 */
#include "ApplicationContext.h"
#include "AuditCommands.h"
#include "ChangeLog.h"
#include "PeriodLock.h"
#include "ProgramFixture.h"
#include "ReportComponents.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

using Kind = ScriptedUiServices::Kind;

namespace {

// Company id passed to PeriodLock::lockDate to read back the lock that was set through the menu.
constexpr qint64 Beispielfirma = 1;
// Account id to book against; the logged values of such a booking show it as KontoID 1 with
// Kontoname Anfangsbestand.
constexpr int Anfangsbestand = 1;

// Appends a booking through KasseTable and stores it with every rule.
void book(TDataForm &data, const QString &belegNr, const QString &datum, const QString &amount, int account)
{
    // Goes through append and post rather than SQL, so the table's posting path sees the booking;
    // the amount is given as text in the German format, e.g. "100" or "12,5".
    data.KasseTable.append();
    data.KasseTable.fieldByName(u"BelegNr"_s).setAsString(belegNr);
    data.KasseTable.fieldByName(u"Datum"_s).setAsString(datum);
    data.KasseTable.fieldByName(u"Buchungsbetrag"_s).setAsString(amount);
    data.KasseTable.fieldByName(u"KontoID"_s).setAsInteger(account);
    data.KasseTable.post();
}

// Lists a menu's entries in order, writing each separator as "-" and appending " (aus)" to each
// disabled action, so one comparison checks order, texts and enabled state together.
QStringList itemTexts(QWidget &window, const QString &menu)
{
    QStringList texts;
    for (const QAction *action : window.findChild<QMenu *>(menu)->actions())
        texts << (action->isSeparator() ? u"-"_s : action->text() + (action->isEnabled() ? QString() : u" (aus)"_s));
    return texts;
}

// Triggers an action found by object name anywhere in the main window, without opening its menu.
void trigger(RunningProgram &program, const QString &item)
{
    program.window().findChild<QAction *>(item)->trigger();
}

} // namespace

class TstAuditCommands : public QObject
{
    Q_OBJECT

private slots:
    void theMenusOfferTheCommands();
    void theLockIsSetForwardWithAConfirmationAndLogged();
    void aBrokenChainIsNamedAtStartAndOnDemand();
    void theLogOfThePeriodIsPrinted();
    void theProgramDeliversTheTemplate();
};

void TstAuditCommands::theMenusOfferTheCommands()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    const QStringList file = itemTexts(program.window(), u"Datei1"_s);
    // Compares only from the export entry to the end of the Datei menu, so entries above it can
    // change without breaking the test.
    const QStringList tail = file.mid(file.indexOf(u"Datenexport für die Betriebs&prüfung ..."_s));
    QCOMPARE(tail, (QStringList{u"Datenexport für die Betriebs&prüfung ..."_s, u"-"_s, u"Kassenbuch &festschreiben ..."_s,
                                u"Pro&tokoll prüfen ..."_s, u"-"_s, u"&Beenden"_s}));
    const QStringList reports = itemTexts(program.window(), u"Berichte1"_s);
    // Checks only that the log report directly follows the group overview in the Berichte menu.
    QCOMPARE(reports.at(reports.indexOf(u"Gruppenübersicht..."_s) + 1), u"Änderungs&protokoll ..."_s);
}

void TstAuditCommands::theLockIsSetForwardWithAConfirmationAndLogged()
{
    ProgramDirectory dir;
    RunningProgram program(dir.path());
    // Both answers are queued before the action runs; the command first asks for the date, then
    // for the confirmation.
    program.ui.inputs << u"31.03.2007"_s;
    program.ui.confirmations << true;
    trigger(program, u"Kassenbuchfestschreiben1"_s);
    QCOMPARE(program.ui.texts(Kind::Confirmation),
             QStringList{u"Soll das Kassenbuch der Firma Beispielfirma bis einschließlich 31.03.2007 festgeschrieben "
                         u"werden?\n\nBuchungen bis zu diesem Tag können danach weder erfasst noch geändert oder gelöscht "
                         u"werden. Die Festschreibung kann nicht zurückgenommen werden."_s});
    QCOMPARE(program.ui.texts(Kind::Information),
             QStringList{u"Das Kassenbuch der Firma Beispielfirma ist bis zum 31.03.2007 festgeschrieben."_s});
    // The lock is read back through a separate PeriodLock on the database, so the command must
    // have stored it and not merely reported it.
    QCOMPARE(PeriodLock(*program.data().database()).lockDate(Beispielfirma), std::optional<QDate>(QDate(2007, 3, 31)));

    // The dialog names the present lock; a day before it is refused before anything is asked.
    program.ui.shown.clear();
    program.ui.inputs << u"30.03.2007"_s;
    trigger(program, u"Kassenbuchfestschreiben1"_s);
    QCOMPARE(program.ui.texts(Kind::Input),
             QStringList{u"Das Kassenbuch ist zur Zeit bis zum 31.03.2007 festgeschrieben.\nFestschreiben bis einschließlich:"_s});
    QCOMPARE(program.ui.takeErrors(), QStringList{PeriodLock::refusalToMoveBack(QDate(2007, 3, 31))});
    // Cancelled at the confirmation: nothing moves.
    program.ui.inputs << u"30.04.2007"_s;
    program.ui.confirmations << false;
    trigger(program, u"Kassenbuchfestschreiben1"_s);
    QCOMPARE(PeriodLock(*program.data().database()).lockDate(Beispielfirma), std::optional<QDate>(QDate(2007, 3, 31)));

    // Exactly one log entry is expected after all three attempts: only the lock that took effect
    // is logged, with no booking number, an empty old value and the new lock date as text.
    Statement entry = program.data().database()->prepare(u"SELECT Art, BuchungNr, Alt, Neu FROM PROTOKOLL"_s);
    QVERIFY(entry.step());
    QCOMPARE(entry.text(0), u"festgeschrieben"_s);
    QVERIFY(entry.isNull(1));
    QCOMPARE(entry.text(2), QString());
    QCOMPARE(entry.text(3), u"Festgeschrieben bis: 31.03.2007"_s);
    QVERIFY(!entry.step());
    QVERIFY(program.ui.problems().isEmpty());
}

void TstAuditCommands::aBrokenChainIsNamedAtStartAndOnDemand()
{
    // The directory outlives the first program, so the second run opens the same data after the
    // log has been altered outside the program.
    ProgramDirectory dir;
    {
        RunningProgram program(dir.path());
        book(program.data(), u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
        book(program.data(), u"A-2"_s, u"02.03.2007"_s, u"10"_s, Erloese19);
        // Two bookings give two log entries, and the check reports both as matching their
        // checksums.
        trigger(program, u"Protokollprfen1"_s);
        QCOMPARE(program.ui.texts(Kind::Information),
                 QStringList{u"Das Änderungsprotokoll ist unverändert: alle 2 Einträge stimmen mit ihren Prüfsummen überein."_s});
        program.quit();
    }
    // Edits entry 2 directly in SQL, bypassing the program: any "10" in its new values becomes
    // "1", so its stored checksum no longer matches.
    dir.execute({u"UPDATE PROTOKOLL SET Neu = replace(Neu, '10', '1') WHERE Nr = 2"_s});
    RunningProgram program(dir.path());
    const QString fault = u"Das Änderungsprotokoll ist außerhalb des Programms verändert worden: Eintrag 2 stimmt nicht "
                          u"mit seiner Prüfsumme überein."_s;
    // At start the fault comes as a warning with a pointer to the menu command; the on-demand
    // check below shows the same fault without that pointer.
    QCOMPARE(program.ui.texts(Kind::Warning),
             QStringList{fault + u" Bitte prüfen Sie das ganze Protokoll unter „Datei → Protokoll prüfen ...“."_s});
    program.ui.shown.clear();
    trigger(program, u"Protokollprfen1"_s);
    QCOMPARE(program.ui.texts(Kind::Warning), QStringList{fault});
}

void TstAuditCommands::theLogOfThePeriodIsPrinted()
{
    ProgramDirectory dir;
    ScriptedUiServices ui;
    // Built from Program with its own scripted services and a fixed clock instead of
    // RunningProgram, so the clock can be moved between the booking and the delete and each entry
    // gets a known time.
    FixedClock clock(QDateTime(QDate(2007, 4, 2), QTime(9, 30)));
    Program program(dir.path(), ui, clock);
    book(program.dataForm(), u"A-1"_s, u"01.03.2007"_s, u"100"_s, Anfangsbestand);
    clock.set(QDateTime(QDate(2007, 4, 3), QTime(8, 0)));
    // Deletes the booking that was just stored, which is still the current record, at the later
    // time.
    program.dataForm().KasseTable.deleteRecord();
    QStringList cells;
    // Intercepts the preview: the detail-band texts of the first page are collected with line
    // breaks turned into spaces, and the dialog is rejected so the test goes on.
    ui.expectDialog(u"PreviewWindow"_s, [&](QDialog &) {
        const report::PreparedReport &shown = program.dataForm().Reports->frReport1.preparedReport();
        for (const report::Primitive &item : shown.pages.at(0).items()) {
            if (item.band == report::BandKind::Detail)
                cells << QString(item.text).replace(u'\n', u' '); // wrapped lines
        }
        return int(QDialog::Rejected);
    });
    // Only the second day: the delete, with the booking's values as they were.
    AuditCommands::showLog(program.context(), Period{QDate(2007, 4, 3), QDate(2007, 4, 3)});
    // The detail cells come in the order entry number, time, booking number, kind, old values, new
    // values.
    QCOMPARE(cells.mid(0, 4), (QStringList{u"2"_s, u"03.04.2007 08:00:00"_s, u"1"_s, u"gelöscht"_s}));
    // The new values are empty.
    const QString oldValues = cells.at(4);
    QVERIFY2(oldValues.startsWith(u"Datum: 01.03.2007; BelegNr: A-1; Buchungsbetrag: 100; "_s), qPrintable(oldValues));
    QVERIFY2(oldValues.endsWith(u"Kontoname: Anfangsbestand; KontoID: 1; Minuskonto: Falsch"_s), qPrintable(oldValues));
    // A single cell follows the old values: for a delete the new values are an empty text.
    QCOMPARE(cells.mid(5), QStringList{QString()});
    QVERIFY(ui.problems().isEmpty());
}

void TstAuditCommands::theProgramDeliversTheTemplate()
{
    ProgramDirectory dir;
    // Removing the template before start makes the program write it again.
    QFile::remove(dir.filePath(u"Data/Protokoll.frf"_s));
    RunningProgram program(dir.path());
    QVERIFY(QFile::exists(dir.filePath(u"Data/Protokoll.frf"_s)));
    // One the user changed in the designer is kept.
    QVERIFY(!AuditCommands::writeTemplateIfMissing(dir.filePath(u"Data"_s)));
}

QTEST_MAIN(TstAuditCommands)
#include "tst_auditcommands.moc"
