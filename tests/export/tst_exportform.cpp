/*
 * Checks the booking export dialog TExportForm together with its helpers for short dates, the SQL
 * text and CSV quoting. init fills a ledger with Bookings, opens the data module on Beispielfirma
 * and builds the help viewer, window and command registry the dialog needs. form() fixes the clock
 * at a given day, creates the dialog and shows it, which builds the preview of that day's month.
 * Tests drive the dialog by the object names of its fields and buttons. They queue file names and
 * filters on the scripted UI to answer the save dialog, then compare preview lines, written bytes,
 * workbook cells and the messages shown.
 */
#include "BookingExport.h"
#include "Clock.h"
#include "CommandRegistry.h"
#include "FormatSettings.h"
#include "ExportCommands.h"
#include "HelpViewer.h"
#include "LedgerFixture.h"
#include "LineView.h"
#include "ScriptedUiServices.h"
#include "ShortDateText.h"
#include "TExportForm.h"
#include "TestFiles.h"
#include "UiCheck.h"
#include "WorkbookCells.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

namespace {

// Must equal one of the filters the save dialog offers; choosing it selects the CSV format.
const QString CsvFilter = u"CSV-Dateien (*.csv *.txt)"_s;

// The column row, used both as the preview's first line and as the list of columns.
const QString Header = u"Datum;BelegNr;Konto;Gegenkonto;Buchungsbetrag;UMSTinProzent;UMSTinEURO;"
                       "Nettobuchungsbetrag;Bestand/Saldo;Text"_s;

// Beispielfirma's March in the order of entry: an expense on 4650, an income on 8400, an opening
// balance entered last but dated first, a booking whose account is gone; around it bookings
// outside March and one of another company.
const QStringList Bookings = {
    u"INSERT INTO FIRMA (ID, Firma) VALUES (2, 'Zweite Firma')"_s,
    u"INSERT INTO KASSE (Firma_ID, Nr, Datum, BelegNr, Buchungsbetrag, UMSTinProzent, UMSTinEURO,"
    " Nettobuchungsbetrag, Zeilenbestand, Text, Kontoname, KontoID, Minuskonto) VALUES"
    " (1, 1, '2007-03-05', '17', 11.9, 19, 1.9, 10, 229.45, 'Kaffee \"Spezial\"', 'Bewirtungskosten', 6, 1),"
    " (1, 2, '2007-03-31', 'R-2', 100, 19, 15.9664, 84.0336, 324.45, 'Trinkgeld 5 €', 'Erlöse 19 % USt', 2, 0),"
    " (1, 3, '2007-03-01', '3', 242.35, 0, 0, 242.35, 241.35, 'Anfang', 'Anfangsbestand', 1, 0),"
    " (1, 4, '2007-03-10', '4', 5, 0, 0, 5, 224.45, 'weg', 'Gelöscht', 99, 1),"
    " (1, 5, '2007-04-01', '5', 1, 0, 0, 1, 323.45, 'April', 'Porto', 5, 1),"
    " (1, 6, '2007-02-28', '6', 1, 0, 0, 1, -1, 'Februar', 'Porto', 5, 1),"
    " (2, 7, '2007-03-15', '7', 1, 0, 0, 1, -1, 'fremd', 'Porto', 5, 1)"_s,
};

// The expected March lines in order of entry, Nr 1 to 3; booking 4 with the vanished account does
// not appear. Where Minuskonto is 1 the booking's account comes first and 1000 second; otherwise
// 1000 comes first. Decimals use a comma, and quotes inside the text are doubled.
const QStringList March = {
    u"05.03.2007;17;4650;1000;11,9;19;1,9;10;229,45;\"Kaffee \"\"Spezial\"\"\""_s,
    u"31.03.2007;R-2;1000;8400;100;19;15,9664;84,0336;324,45;\"Trinkgeld 5 €\""_s,
    u"01.03.2007;3;1000;9000;242,35;0;0;242,35;241,35;\"Anfang\""_s,
};

// Fills day, month and year of the start, then of the end; texts must hold six entries in that
// order.
void type(QDialog &dialog, const QStringList &texts)
{
    const QStringList names = {u"VonT"_s, u"VonM"_s, u"VonJ"_s, u"BisT"_s, u"BisM"_s, u"BisJ"_s};
    for (int i = 0; i < names.size(); ++i)
        dialog.findChild<QLineEdit *>(names[i])->setText(texts[i]);
}

void click(QDialog &dialog, const QString &name)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(name), Qt::LeftButton);
}

// Reads a semicolon file as a spreadsheet does: a quoted field runs to its closing quote, line
// breaks included, and "" inside it is one quote.
QList<QStringList> readAsSpreadsheet(const QString &text)
{
    // Starts with one record holding one empty field, so the first character has a field to go
    // into.
    QList<QStringList> records{{QString()}};
    const auto next = [&text](qsizetype i) { return i + 1 < text.size() ? text.at(i + 1) : QChar(); };
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes, a doubled quote adds one quote and skips the second.
        if (quoted && c == u'"' && next(i) == u'"') {
            records.last().last() += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u';') {
            records.last() << QString();
        } else if (!quoted && c == u'\r' && next(i) == u'\n') {
            records << QStringList{QString()};
            ++i;
        } else {
            records.last().last() += c;
        }
    }
    // A final CR LF leaves an empty record behind, which is dropped; "a;\"b\"\"c\"\r\n" gives one
    // record, a and b"c.
    if (records.last() == QStringList{QString()})
        records.removeLast();
    return records;
}

QString shownPreview(QDialog &dialog)
{
    return dialog.findChild<LineView *>(u"ExpList"_s)->text();
}

} // namespace

class TstExportForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortDate_data();
    void shortDate();
    void statement();
    void opensWithTheCurrentMonth();
    void periods_data();
    void periods();
    void unreadablePeriodKeepsThePreview();
    void accountNotSeenByTheAccountCursor();
    void savesThePreviewAsLastBuilt();
    void cannotCreateFileKeepsTheDialogOpen();
    void charactersOutsideTheCodePage();
    void cancelledSaveDialogKeepsTheDialogOpen();
    void quotedLastField_data();
    void quotedLastField();
    void csvReaderGetsEveryBookingBack();
    void savesTheBookingsAsAWorkbook();
    void textsFitAlsoInALargerFont_data();
    void textsFitAlsoInALargerFont();

private:
    std::unique_ptr<TExportForm> form(const QDate &today);

    std::unique_ptr<LedgerFixture> m_fixture;
    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<TDataForm> m_data;
    std::unique_ptr<HelpViewer> m_help;
    // Kept as a member so the clock outlives form() and the dialog it is handed to.
    std::unique_ptr<FixedClock> m_clock;
    FormatSettings m_formats;
    // No DATEV export is installed: the dialog offers none.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CommandRegistry> m_commands;
};

void TstExportForm::init()
{
    m_fixture = std::make_unique<LedgerFixture>();
    m_fixture->execute(Bookings);
    m_ui = std::make_unique<ScriptedUiServices>();
    m_data = std::make_unique<TDataForm>(m_fixture->path(), *m_ui);
    // Positions the company table on Beispielfirma, whose bookings the export reads.
    QVERIFY(m_data->FirmaTable.locate(u"ID"_s, Beispielfirma));
    m_help = std::make_unique<HelpViewer>(m_fixture->path() + u"/kasse.hlp"_s);
    m_window = std::make_unique<QWidget>();
    m_commands = std::make_unique<CommandRegistry>(*m_window, *m_ui);
}

void TstExportForm::cleanup()
{
    // Releases in the reverse order of creation, then checks for leftover UI problems.
    m_commands.reset();
    m_window.reset();
    m_data.reset();
    m_ui.reset();
    m_fixture.reset();
    verifyNoUiProblems();
}

std::unique_ptr<TExportForm> TstExportForm::form(const QDate &today)
{
    m_clock = std::make_unique<FixedClock>(today);
    auto dialog = std::make_unique<TExportForm>(*m_data, *m_ui, *m_clock, *m_help, m_formats, *m_commands);
    dialog->FormShow();
    return dialog;
}

void TstExportForm::shortDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    // Two-digit years fall in a window: 00 to 56 become 20xx, 57 to 99 become 19xx.
    QTest::newRow("07 is 2007") << u"5.3.07"_s << QDate(2007, 3, 5);
    QTest::newRow("56 is 2056, the last year of the window") << u"5.3.56"_s << QDate(2056, 3, 5);
    QTest::newRow("57 is 1957, the first year of the window") << u"5.3.57"_s << QDate(1957, 3, 5);
    // A single digit is read like two, so 7 gives 2007.
    QTest::newRow("one digit") << u"5.3.7"_s << QDate(2007, 3, 5);
    // Three and four digits are taken as written, leading zeros included.
    QTest::newRow("three digits as written") << u"5.3.207"_s << QDate(207, 3, 5);
    QTest::newRow("four digits with leading zeros") << u"5.3.0007"_s << QDate(7, 3, 5);
    QTest::newRow("blanks around the numbers, a closing dot") << u" 05 . 03 . 2007 ."_s << QDate(2007, 3, 5);
    // Impossible dates, empty parts, year 0, five digits and letters all give no date.
    QTest::newRow("31 February") << u"31.2.2007"_s << QDate();
    QTest::newRow("empty day") << u".3.2007"_s << QDate();
    QTest::newRow("year 0") << u"1.1.0000"_s << QDate();
    QTest::newRow("five-digit year") << u"1.1.20070"_s << QDate();
    QTest::newRow("letters") << u"a.3.2007"_s << QDate();
}

void TstExportForm::shortDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // A failed read yields an empty optional, compared here as an invalid QDate.
    QCOMPARE(ShortDateText::read(text, QDate(2007, 3, 5)).value_or(QDate()), date);
}

void TstExportForm::statement()
{
    // Dates go into the text as dd.MM.yyyy with inclusive bounds, and the order is Nr, the order
    // of entry. That is why the opening balance, dated first, appears third.
    QCOMPARE(BookingExport::statement({QDate(2007, 3, 1), QDate(2007, 3, 31)}, 12),
             QStringList({u"SELECT * FROM \"KASSE.ADT\", \"KONTEN.ADT\""_s,
                          u"WHERE \"Kasse.adt\".\"KontoID\"=\"KontoNr\""_s,
                          u"      and Datum>='01.03.2007' and Datum<='31.03.2007'"_s,
                          u"      and Firma_ID=12"_s,
                          u"ORDER BY Nr"_s}));
}

// The command shows the dialog, whose show builds the current month; Abbrechen ends it.
void TstExportForm::opensWithTheCurrentMonth()
{
    FixedClock clock(QDate(2007, 3, 5));
    QString preview;
    QStringList columns;
    bool openAfterEscape = false;
    // The scripted dialog is shown, its preview and column list are read, and then Escape is
    // pressed before Abbrechen.
    m_ui->expectDialog(u"ExportForm"_s, [&](QDialog &dialog) {
        dialog.show();
        preview = shownPreview(dialog);
        const auto *list = dialog.findChild<QListWidget *>(u"ListBox2"_s);
        for (int i = 0; i < list->count(); ++i)
            columns << list->item(i)->text();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Escape must not close the dialog; only the cancel button ends it.
        openAfterEscape = dialog.isVisible();
        click(dialog, u"BtnCancel"_s);
        return dialog.result();
    });
    ExportCommands::Buchungenexportieren1Click(*m_data, *m_ui, clock, *m_help, m_formats, *m_commands, nullptr);
    // The month is March 2007, taken from the fixed clock.
    QCOMPARE(preview, (QStringList{Header} + March).join(u'\n'));
    QCOMPARE(columns.join(u';'), Header);
    QVERIFY(openAfterEscape);
}

void TstExportForm::periods_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("fields"); // typed before the button, when it is "Export-Vorschau"
    QTest::addColumn<bool>("withoutHeader");
    QTest::addColumn<QStringList>("preview");

    // From 20 March, the previous-month button gives February, which holds only booking 6.
    QTest::newRow("Voriger Monat: February only")
        << QDate(2007, 3, 20) << u"BtnLastMonth"_s << QStringList() << false
        << QStringList{Header, u"28.02.2007;6;4910;1000;1;0;0;1;-1;\"Februar\""_s};
    QTest::newRow("Voriges Jahr: nothing in 2006")
        << QDate(2007, 3, 20) << u"BtnPrevJahr"_s << QStringList() << false << QStringList{Header};
    // With the header turned off and no bookings, the preview is an empty list.
    QTest::newRow("no bookings and no header: empty")
        << QDate(2007, 3, 20) << u"BtnPrevJahr"_s << QStringList() << true << QStringList{};
    // Two-digit years in the fields are read through the same window, 07 giving 2007.
    QTest::newRow("typed with two-digit years, header left out")
        << QDate(2007, 3, 20) << u"BtnPreview"_s << QStringList{u"1"_s, u"3"_s, u"07"_s, u"31"_s, u"03"_s, u"07"_s}
        << true << March;
    // Starting on 05.03 drops booking 3, dated 01.03; both bounds, 05.03 and 31.03, are included.
    QTest::newRow("bounds included")
        << QDate(2007, 3, 20) << u"BtnPreview"_s << QStringList{u"5"_s, u"3"_s, u"2007"_s, u"31"_s, u"3"_s, u"2007"_s}
        << true << QStringList{March[0], March[1]};
}

// A quick button fills the fields and rebuilds the preview without closing the dialog.
void TstExportForm::periods()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    QFETCH(bool, withoutHeader);
    QFETCH(QStringList, preview);
    auto dialog = form(today);
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // Set before the click, so the rebuild uses it.
    dialog->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(withoutHeader);
    if (!fields.isEmpty())
        type(*dialog, fields);
    click(*dialog, button);
    QCOMPARE(dialog->previewLines(), preview);
    QCOMPARE(shownPreview(*dialog), preview.join(u'\n'));
    // The quick button rebuilds the preview without finishing the dialog, and nothing is shown to
    // the user.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_ui->shown, QList<ScriptedUiServices::Shown>());
    // The data module's SQL cursor stays open on the previewed bookings.
    QVERIFY(m_data->Query.isOpen());
    // Every preview line except the header is one record of the cursor.
    QCOMPARE(m_data->Query.recordCount(), int(preview.size()) - (withoutHeader ? 0 : 1));
}

void TstExportForm::unreadablePeriodKeepsThePreview()
{
    auto dialog = form(QDate(2007, 3, 20));
    const QStringList before = dialog->previewLines();
    // 31 February cannot be read, so a message is shown and the preview stays as built on show.
    type(*dialog, {u"31"_s, u"2"_s, u"2007"_s, u"31"_s, u"3"_s, u"2007"_s});
    click(*dialog, u"BtnPreview"_s);
    QCOMPARE(m_ui->shown, (QList<ScriptedUiServices::Shown>{
                              {ScriptedUiServices::Kind::Message, UiServices::programTitle(),
                               u"Das Datum wurde falsch eingetragen."_s, {}}}));
    QCOMPARE(dialog->previewLines(), before);
    QCOMPARE(shownPreview(*dialog), before.join(u'\n'));
}

// The join saw the account, the account cursor does not: the export goes on with "< Fehler >".
void TstExportForm::accountNotSeenByTheAccountCursor()
{
    // Hides account 4650 from the account cursor only; the SQL join still finds it.
    m_data->KontenTable.setFilter(u"Konto<>'4650'"_s);
    m_data->KontenTable.setFiltered(true);
    auto dialog = form(QDate(2007, 3, 20));
    // The cell that the account cursor cannot fill reads "< Fehler >", and the following bookings
    // are still exported.
    QCOMPARE(dialog->previewLines().value(1), u"05.03.2007;17;< Fehler >;1000;11,9;19;1,9;10;229,45;\"Kaffee \"\"Spezial\"\"\""_s);
    QCOMPARE(dialog->previewLines().value(2).left(26), u"31.03.2007;R-2;1000;8400;1"_s);
    // The account cursor is left on 9000, the account of the last exported booking.
    QCOMPARE(m_data->KontenTable.fieldByName(u"Konto"_s).asString(), u"9000"_s);
}

// Ticking the box after the preview changes nothing: the file is the preview, CR LF, code page
// 1252, the euro sign as byte 0x80.
void TstExportForm::savesThePreviewAsLastBuilt()
{
    auto dialog = form(QDate(2007, 3, 5));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(true);
    QTemporaryDir target;
    const QString path = target.filePath(u"März.csv"_s);
    // Queued answers for the save dialog: the file name and the chosen filter.
    m_ui->fileNames << path;
    m_ui->selectedFilters << CsvFilter;
    click(*dialog, u"BtnOK"_s);

    // The save dialog's title, its filters and a proposed name built from the clock's date.
    QCOMPARE(m_ui->shown, (QList<ScriptedUiServices::Shown>{
                              {ScriptedUiServices::Kind::SaveFile, u"Daten exporieren"_s,
                               u"CSV-Dateien (*.csv *.txt);;Excel-Arbeitsmappe (*.xlsx);;alle Dateien (*)"_s,
                               u"Export20070305.csv"_s}}));
    QCOMPARE(testfiles::readBytes(path),
             QByteArray("Datum;BelegNr;Konto;Gegenkonto;Buchungsbetrag;UMSTinProzent;UMSTinEURO;"
                        "Nettobuchungsbetrag;Bestand/Saldo;Text\r\n"
                        "05.03.2007;17;4650;1000;11,9;19;1,9;10;229,45;\"Kaffee \"\"Spezial\"\"\"\r\n"
                        "31.03.2007;R-2;1000;8400;100;19;15,9664;84,0336;324,45;\"Trinkgeld 5 \x80\"\r\n"
                        "01.03.2007;3;1000;9000;242,35;0;0;242,35;241,35;\"Anfang\"\r\n"));
    // Saving finishes the dialog once, as accepted.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TstExportForm::cannotCreateFileKeepsTheDialogOpen()
{
    auto dialog = form(QDate(2007, 3, 5));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    QTemporaryDir target;
    // The directory "fehlt" does not exist, so the file cannot be created and the dialog stays
    // open.
    const QString path = target.filePath(u"fehlt/Export.csv"_s);
    m_ui->fileNames << path;
    m_ui->selectedFilters << CsvFilter;
    click(*dialog, u"BtnOK"_s);
    QCOMPARE(m_ui->takeErrors(), QStringList{u"Datei %1 kann nicht erstellt werden."_s.arg(path)});
    QCOMPARE(finished.count(), 0);
    // The header and the three March lines are still there.
    QCOMPARE(dialog->previewLines().size(), 4);
}

void TstExportForm::charactersOutsideTheCodePage()
{
    m_data->KasseTable.locate(u"Nr"_s, 3);
    m_data->KasseTable.edit();
    // Arrow and omega are not in Windows-1252.
    m_data->KasseTable.fieldByName(u"Text"_s).setAsString(u"Anfang → Kasse Ω"_s);
    m_data->KasseTable.post();
    QTemporaryDir target;
    const QString path = target.filePath(u"Export.csv"_s);
    m_ui->fileNames << path;
    m_ui->selectedFilters << CsvFilter;
    auto dialog = form(QDate(2007, 3, 5));
    click(*dialog, u"BtnOK"_s);
    // Each character that cannot be written becomes "?".
    QVERIFY(testfiles::readBytes(path).endsWith(";\"Anfang ? Kasse ?\"\r\n"));
    // The message counts the affected bookings, not the characters.
    QCOMPARE(m_ui->texts(ScriptedUiServices::Kind::Information),
             QStringList{u"1 Buchung enthält Zeichen, die der Zeichensatz Windows-1252 nicht kennt; "
                         "sie stehen in der Datei als \"?\"."_s});
}

void TstExportForm::cancelledSaveDialogKeepsTheDialogOpen()
{
    auto dialog = form(QDate(2007, 3, 5));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // An empty name stands for a cancelled save dialog.
    m_ui->fileNames << QString();
    click(*dialog, u"BtnOK"_s);
    QCOMPARE(finished.count(), 0);
}

void TstExportForm::quotedLastField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // The field is always quoted, so a semicolon inside it does not split it.
    QTest::newRow("without a quote the bytes stay") << u"Bewirtung; Kunde"_s << u"\"Bewirtung; Kunde\""_s;
    QTest::newRow("a quote at the end is doubled") << u"Fachzeitschrift \"Back-Journal\""_s
                                                   << u"\"Fachzeitschrift \"\"Back-Journal\"\"\""_s;
    // A lone quote is doubled and enclosed: four quotes in all.
    QTest::newRow("a lone quote") << u"\""_s << u"\"\"\"\""_s;
    // Empty text still gives a quoted, empty field.
    QTest::newRow("empty text") << QString() << u"\"\""_s;
}

void TstExportForm::quotedLastField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(BookingExport::quotedText(text), field);
}

// A text ending in a quote once pulled the next booking into its cell, so that bookings went
// missing from a spreadsheet's sums.
void TstExportForm::csvReaderGetsEveryBookingBack()
{
    m_fixture->execute({u"UPDATE KASSE SET Text = 'Fachzeitschrift \"Back-Journal\"' WHERE Nr = 2"_s});
    auto dialog = form(QDate(2007, 3, 5));
    QTemporaryDir target;
    const QString path = target.filePath(u"Export.csv"_s);
    m_ui->fileNames << path;
    m_ui->selectedFilters << CsvFilter;
    click(*dialog, u"BtnOK"_s);
    // Latin-1 decoding is enough here: after the update every text is ASCII.
    const QList<QStringList> records = readAsSpreadsheet(QString::fromLatin1(testfiles::readBytes(path)));
    // The header and three bookings, each exactly ten fields; a quote at the end of a text does
    // not swallow the next record.
    QCOMPARE(records.size(), 4);
    QStringList texts;
    for (const QStringList &record : records) {
        QCOMPARE(record.size(), 10);
        texts << record.last();
    }
    QCOMPARE(texts, (QStringList{u"Text"_s, u"Kaffee \"Spezial\""_s, u"Fachzeitschrift \"Back-Journal\""_s, u"Anfang"_s}));
}

// The workbook holds the preview's bookings with their header; its name gets the extension of
// the type chosen. Dates are dates, amounts are money, texts stay whole.
void TstExportForm::savesTheBookingsAsAWorkbook()
{
    auto dialog = form(QDate(2007, 3, 5));
    QTemporaryDir target;
    // The name ends in .csv but the workbook filter is chosen, so the extension becomes .xlsx and
    // no CSV file is written.
    m_ui->fileNames << target.filePath(u"März.csv"_s);
    m_ui->selectedFilters << u"Excel-Arbeitsmappe (*.xlsx)"_s;
    click(*dialog, u"BtnOK"_s);
    QVERIFY(!QFileInfo::exists(target.filePath(u"März.csv"_s)));
    const QMap<QString, testfiles::WorkbookCell> cells = testfiles::workbookCells(target.filePath(u"März.xlsx"_s));
    const QString money = u"#,##0.00 \"€\";-#,##0.00 \"€\""_s;
    QCOMPARE(cells.value(u"A1"_s).value, u"Datum"_s);
    QCOMPARE(cells.value(u"J1"_s).value, u"Text"_s);
    // The date is stored as a number with a date format, not as text.
    QCOMPARE(cells.value(u"A2"_s), (testfiles::WorkbookCell{u"39146"_s, u"dd.mm.yyyy"_s}));
    // The voucher number and account stay plain values without a money format.
    QCOMPARE(cells.value(u"B2"_s), (testfiles::WorkbookCell{u"17"_s, {}}));
    QCOMPARE(cells.value(u"C2"_s), (testfiles::WorkbookCell{u"4650"_s, {}}));
    QCOMPARE(cells.value(u"E2"_s), (testfiles::WorkbookCell{u"11.9"_s, money}));
    QCOMPARE(cells.value(u"F2"_s), (testfiles::WorkbookCell{u"19"_s, {}}));
    // In the workbook, amounts use a decimal point and carry the euro format.
    QCOMPARE(cells.value(u"I3"_s), (testfiles::WorkbookCell{u"324.45"_s, money}));
    QCOMPARE(cells.value(u"J2"_s).value, u"Kaffee \"Spezial\""_s);
    QCOMPARE(cells.value(u"J3"_s).value, u"Trinkgeld 5 €"_s);
    // Row 4 holds the third booking, and nothing comes after it.
    QVERIFY(cells.contains(u"J4"_s));
    QVERIFY(!cells.contains(u"A5"_s));
    // Only the save dialog was shown; writing the workbook brings no message.
    QCOMPARE(m_ui->shown.size(), 1);
}

void TstExportForm::textsFitAlsoInALargerFont_data()
{
    addFontFactors();
}

// The dialog keeps its size and grows only where a larger font needs the room; the widest date
// stays readable in its fields.
void TstExportForm::textsFitAlsoInALargerFont()
{
    QFETCH(qreal, factor);
    const LargerFont font(factor);
    // In December 2026 the end date's fields hold a four-digit year and two-digit day and month.
    const auto dialog = form(QDate(2026, 12, 13));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->findChild<QLineEdit *>(u"BisJ"_s)->text(), u"2026"_s);
    QCOMPARE(cutCaptions(*dialog).join(u"|"_s), QString());
    QCOMPARE(cutFieldTexts(*dialog).join(u"|"_s), QString());
    // The dialog may grow with the font but never shrink; at factor 1 it keeps exactly 530 by 500.
    QVERIFY(dialog->width() >= 530 && dialog->height() >= 500);
    if (factor == 1.0)
        QCOMPARE(dialog->size(), QSize(530, 500));
}

QTEST_MAIN(TstExportForm)
#include "tst_exportform.moc"
