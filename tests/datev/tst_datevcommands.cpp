/*
 * Drives the running program through its menus and dialogs to check the DATEV export commands from
 * end to end. Each test starts from a program directory holding two March 2007 bookings, starts
 * the program, and queues the user's answers on the scripted UI services (dialogs to expect,
 * confirmations, file names) before triggering an action. Afterwards it checks that every queued
 * answer was taken, then inspects what was shown and the batch file written. Cleanup quits the
 * program before dropping its directory and then checks that no UI problems were reported.
 */
#include "CodePage1252.h"
#include "DatevFixture.h"
#include "DatevProgram.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "TestFiles.h"
#include "UiCheck.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

using Kind = ScriptedUiServices::Kind;
using Shown = ScriptedUiServices::Shown;

namespace {

// The user's part in the settings dialog: types the numbers and presses "Speichern und Schließen",
// or "Abbrechen" when there are none.
void expectSettings(ScriptedUiServices &ui, const QString &beraternummer, const QString &mandantennummer)
{
    // An empty Beraternummer stands for the user cancelling: nothing is typed and Button1 is
    // pressed. Either way the script hands back the result the pressed button left on the dialog.
    ui.expectDialog(u"DatevSettingsForm"_s, [=](QDialog &dialog) {
        if (beraternummer.isEmpty()) {
            dialog.findChild<QPushButton *>(u"Button1"_s)->click();
            return dialog.result();
        }
        // keyClicks sends key events to the edits, so their own input handling runs as for a user,
        // unlike setting the text.
        QTest::keyClicks(dialog.findChild<DbEdit *>(u"DBEdit1"_s), beraternummer);
        QTest::keyClicks(dialog.findChild<DbEdit *>(u"DBEdit2"_s), mandantennummer);
        dialog.findChild<QPushButton *>(u"Button3"_s)->click();
        return dialog.result();
    });
}

// The user's part in the booking export dialog: types the six fields, presses "DATEV-Export ..."
// and, the batch written, "Abbrechen".
void expectBookingExport(ScriptedUiServices &ui, const QStringList &fields)
{
    ui.expectDialog(u"ExportForm"_s, [fields](QDialog &dialog) {
        // Pressing BtnDatev writes the batch from within this dialog, taking the file name the
        // test queued. Only then does BtnCancel close the dialog.
        dialog.show();
        typePeriod(dialog, fields);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"BtnDatev"_s), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"BtnCancel"_s), Qt::LeftButton);
        return dialog.result();
    });
}

} // namespace

class TstDatevCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theMenuItemStandsBelowTheBookingExport();
    void theExportWritesTheBatchOfThePeriod_data();
    void theExportWritesTheBatchOfThePeriod();
    void missingSettingsAreAskedForFirst_data();
    void missingSettingsAreAskedForFirst();
    void aRefusalComesBeforeAFileIsChosen();
    void theCompanyEditDialogOpensTheSettings();

private:
    void start();
    // Triggering the action stands in for choosing Datei → DATEV-Export ....
    void exportFromTheMenu() { m_program->control<QAction>(u"DATEVExport1"_s)->trigger(); }
    // The file name queued for the save dialog; it lies in the test's program directory.
    QString batchPath() const { return m_dir->filePath(u"batch.csv"_s); }

    std::unique_ptr<ProgramDirectory> m_dir;
    std::unique_ptr<RunningProgram> m_program;
};

// Bookings are added to the directory before any test starts the program on it. The expense gets
// receipt B-0002, which the export test then looks for in the batch.
void TstDatevCommands::init()
{
    m_dir = std::make_unique<ProgramDirectory>();
    addMarchBookings(*m_dir, u"B-0002"_s);
}

void TstDatevCommands::start()
{
    m_program = std::make_unique<RunningProgram>(m_dir->path());
    QVERIFY(m_program->isActive());
}

// quit runs only if a test started the program. The program goes before the directory it was
// started on, and the UI check comes last, so problems reported while quitting count too.
void TstDatevCommands::cleanup()
{
    if (m_program)
        m_program->quit();
    m_program.reset();
    m_dir.reset();
    verifyNoUiProblems();
}

void TstDatevCommands::theMenuItemStandsBelowTheBookingExport()
{
    start();
    // The new item must sit directly after Buchungenexportieren1 in the Datei menu.
    const QList<QAction *> items = m_program->control<QMenu>(u"Datei1"_s)->actions();
    const qsizetype bookingExport = items.indexOf(m_program->control<QAction>(u"Buchungenexportieren1"_s));
    QAction *item = items.value(bookingExport + 1);
    QCOMPARE(item->objectName(), u"DATEVExport1"_s);
    QCOMPARE(item->text(), u"DATE&V-Export ..."_s);
    QVERIFY(item->isEnabled());
}

void TstDatevCommands::theExportWritesTheBatchOfThePeriod_data()
{
    // Both routes to the export must write the same batch: the menu item asking for a period, or
    // the button in the booking export dialog using that dialog's fields.
    QTest::addColumn<bool>("fromTheBookingExport");
    QTest::newRow("Datei → DATEV-Export ..., the period asked for") << false;
    QTest::newRow("Buchungen exportieren, DATEV-Export ... for the period of its fields") << true;
}

void TstDatevCommands::theExportWritesTheBatchOfThePeriod()
{
    QFETCH(bool, fromTheBookingExport);
    start();
    storeSettings(m_program->data(), exampleSettings());
    ScriptedUiServices &ui = m_program->ui;
    // One file name is queued; the save dialog of either route takes it.
    ui.fileNames << batchPath();
    if (fromTheBookingExport) {
        expectBookingExport(ui, march2007Fields);
        m_program->control<QAction>(u"Buchungenexportieren1"_s)->trigger();
    } else {
        expectPeriod(ui, march2007Fields);
        exportFromTheMenu();
    }

    QVERIFY(ui.allAnswersTaken());
    // On both routes the save dialog is the second thing shown, after the period or export dialog.
    const Shown save = ui.shown.at(1);
    QCOMPARE(save.kind, Kind::SaveFile);
    // The proposed name joins the company name with the period's first and last day as yyyyMMdd.
    QCOMPARE(save.preset, u"EXTF_Buchungsstapel_Beispielfirma_20070301-20070331.csv"_s);
    QCOMPARE(ui.texts(Kind::Information),
             QStringList{u"Der DATEV-Buchungsstapel wurde in die Datei %1 geschrieben.\n\n2 Buchungen wurden exportiert."_s
                             .arg(batchPath())});
    // The batch is decoded from Windows-1252 and split on CRLF. Two header lines, two bookings and
    // the empty piece after the final CRLF give 5.
    const QStringList lines = CodePage1252::decode(testfiles::readBytes(batchPath())).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 2 + 2 + 1);
    QCOMPARE(lines.last(), QString());
    const QStringList header = fieldsOf(lines.at(0));
    // Header fields 10 to 15: Beraternummer, Mandantennummer, the financial year's start (1
    // January, as exampleSettings leaves the start unset), Sachkontenlänge 4, then the period's
    // first and last day.
    QCOMPARE(header.mid(10, 6), (QStringList{u"29098"_s, u"55003"_s, u"20070101"_s, u"4"_s, u"20070301"_s, u"20070331"_s}));
    // The amount has a decimal comma and S or H tells sale from expense. Next come the cash
    // account 1000 and the booking's account, then the date as ddMM (0503 is 5 March) and the
    // receipt number in quotes.
    QCOMPARE(fieldsOf(lines.at(2)).mid(0, 11),
             (QStringList{u"119,00"_s, u"\"S\""_s, u"\"EUR\""_s, {}, {}, {}, u"1000"_s, u"8400"_s, {}, u"0503"_s,
                          u"\"B-0001\""_s}));
    QCOMPARE(fieldsOf(lines.at(3)).mid(0, 11),
             (QStringList{u"23,80"_s, u"\"H\""_s, u"\"EUR\""_s, {}, {}, {}, u"1000"_s, u"4930"_s, {}, u"0603"_s,
                          u"\"B-0002\""_s}));
}

void TstDatevCommands::missingSettingsAreAskedForFirst_data()
{
    // enterThem answers the question about missing settings. An empty Beraternummer means
    // Abbrechen in the settings dialog, and exported says whether a batch should follow.
    QTest::addColumn<bool>("enterThem");
    QTest::addColumn<QString>("beraternummer");
    QTest::addColumn<bool>("exported");
    QTest::newRow("Nein: nothing more") << false << QString() << false;
    QTest::newRow("Ja, then Abbrechen in the settings: nothing more") << true << QString() << false;
    QTest::newRow("Ja, then the settings stored: the export goes on") << true << u"29098"_s << true;
}

void TstDatevCommands::missingSettingsAreAskedForFirst()
{
    QFETCH(bool, enterThem);
    QFETCH(QString, beraternummer);
    QFETCH(bool, exported);
    start();
    ScriptedUiServices &ui = m_program->ui;
    // The Ja or Nein to the question about missing settings.
    ui.confirmations << enterThem;
    if (enterThem)
        expectSettings(ui, beraternummer, u"55003"_s);
    // The period dialog and the file name are queued only when the export should go on.
    // allAnswersTaken then shows that each was used, and in the other cases that nothing more was
    // asked.
    if (exported) {
        expectPeriod(ui, march2007Fields);
        ui.fileNames << batchPath();
    }
    exportFromTheMenu();
    QCOMPARE(ui.texts(Kind::Confirmation),
             QStringList{u"Für die Firma Beispielfirma sind noch keine DATEV-Einstellungen erfasst. Wollen Sie sie "
                         "jetzt eintragen?"_s});
    QVERIFY(ui.allAnswersTaken());
    // Whether the file exists shows whether the export ran to its end.
    QCOMPARE(QFile::exists(batchPath()), exported);
}

void TstDatevCommands::aRefusalComesBeforeAFileIsChosen()
{
    start();
    storeSettings(m_program->data(), exampleSettings());
    ScriptedUiServices &ui = m_program->ui;
    // No file name is queued: a save dialog would fail the test.
    expectPeriod(ui, {u"1"_s, u"12"_s, u"2006"_s, u"31"_s, u"3"_s, u"2007"_s});
    exportFromTheMenu();
    const QStringList errors = ui.takeErrors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(u"Der Zeitraum vom 01.12.2006 bis 31.03.2007 umfasst zwei Wirtschaftsjahre"_s),
             qPrintable(errors.first()));
    QCOMPARE(ui.texts(Kind::SaveFile), QStringList());
}

// Stammdaten → Firmen, "Firma bearbeiten ...", "DATEV-Einstellungen ...", as the user goes.
void TstDatevCommands::theCompanyEditDialogOpensTheSettings()
{
    start();
    ScriptedUiServices &ui = m_program->ui;
    // The dialogs are expected in the order they open. The company list opens the edit dialog
    // through Button3 and is then closed as rejected. In the edit dialog, BtnDatev opens the
    // settings dialog that expectSettings answers, and Button1 closes the edit dialog afterwards.
    ui.expectDialog(u"FirmaForm"_s, [](QDialog &list) {
        list.findChild<QPushButton *>(u"Button3"_s)->click();
        return int(QDialog::Rejected);
    });
    ui.expectDialog(u"FirmaEditForm"_s, [](QDialog &edit) {
        edit.findChild<QPushButton *>(u"BtnDatev"_s)->click();
        edit.findChild<QPushButton *>(u"Button1"_s)->click();
        return edit.result();
    });
    expectSettings(ui, u"29098"_s, u"55003"_s);
    m_program->control<QAction>(u"Firmen1"_s)->trigger();
    QVERIFY(ui.allAnswersTaken());
    // Company 1 is Beispielfirma. Cash account 1000 was never typed, so it comes from the dialog's
    // default.
    const std::optional<DatevSettings> stored = DatevTables(m_program->data()).settingsOf(1);
    QVERIFY(stored);
    QCOMPARE(stored->beraternummer, 29098);
    QCOMPARE(stored->mandantennummer, 55003);
    QCOMPARE(stored->kassenkonto, u"1000"_s);
}

QTEST_MAIN(TstDatevCommands)
#include "tst_datevcommands.moc"
