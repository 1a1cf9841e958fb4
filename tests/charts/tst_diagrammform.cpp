/*
 * Drives the chart window through its widgets as a user would, then checks the cells, the pie
 * series, the files written and what ScriptedUiServices recorded as shown. The user actions are
 * typing into the data grid, double-clicking colour cells, clicking tool buttons and triggering
 * menu actions, each found by object name. init makes the services, the printer and the form in
 * that order, replaces the grid's beep with a counter, shortens the typing pause to 30 ms, claims
 * a printer is present and fills two rows. cleanup destroys them in reverse and then checks for UI
 * problems. The form's cell and writeCell calls count grid rows from 1, while model indexes count
 * from 0.
 */
#include "ChartDataGrid.h"
#include "ScriptedUiServices.h"
#include "TDiagrammForm.h"
#include "UiCheck.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "TestFiles.h"

using namespace Qt::StringLiterals;
using kb::ScriptedUiServices;
using kb::TDiagrammForm;

class TstDiagrammForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyFilterTurnsLettersIntoZero_data();
    void keyFilterTurnsLettersIntoZero();
    void loneMinusShowsOneErrorWhenTheTypingPauses();
    void fastTypingShowsNoErrorForATextThatBecameANumber();
    void leavingTheCellShowsTheErrorOnce_data();
    void leavingTheCellShowsTheErrorOnce();
    void escapeReturnsCellAndChartToTheOldValue();
    void clearedValueCellKeepsThePointsValue();
    void labelsFollowEveryKeystroke();
    void doubleClickOpensTheColourDialogOnlyOnColourCells_data();
    void doubleClickOpensTheColourDialogOnlyOnColourCells();
    void colourCellsAreReadOnly();
    void countFillsOnlyEmptyCellsEvenWhenUnchanged();
    void saveWritesTheChosenTypeWhateverTheName_data();
    void saveWritesTheChosenTypeWhateverTheName();
    void saveFailureIsShownAndLeavesNoFile();
    void defaultExtensionFollowsTheType();
    void printGoesToTheProgramsPrinterWithoutADialog();
    void withoutAnyPrinterPrintAsksForAPdfFileEachTime();
    void legendButtonsAndMenuEntries();
    void zoomInTwiceThenHundredPercentRestores();
    void dataTableTextByteForByte();
    void clipboardCarriesBitmapAndMetafile();
    void infoAndStartingState();

private:
    QLineEdit *startEditing(int column, int row);
    void type(const QString &keys);
    // Looks up a child of the form by object name. T picks the widget or action type, QAction by
    // default, and a wrong name gives null.
    template <typename T = QAction>
    T *control(const QString &name) const { return m_form->findChild<T *>(name); }

    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TDiagrammForm> m_form;
    // Belongs to the form and is looked up in init.
    kb::ChartDataGrid *m_grid = nullptr;
    // Counts rejected keys through the grid's beep hook.
    int m_beeps = 0;
};

void TstDiagrammForm::init()
{
    m_ui = std::make_unique<ScriptedUiServices>();
    m_printer = std::make_unique<QPrinter>();
    m_form = std::make_unique<TDiagrammForm>(*m_ui, *m_printer);
    m_beeps = 0;
    m_grid = control<kb::ChartDataGrid>(u"SGrid"_s);
    // Replaces the audible beep so the key-filter test can count rejected keys.
    m_grid->beep = [this] { ++m_beeps; };
    // 30 ms makes the pause-triggered error box quick to reach. Tests wait four times this to be
    // sure the pause has passed.
    m_grid->typingPauseMs = 30;
    // Print tests take the printer path unless a test sets this back to false.
    m_form->printerAvailable = [] { return true; };
    m_form->show();
    // Key and mouse events need a window that is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->setElementCount(2);
    m_form->writeCell(0, 1, u"Bar"_s);
    m_form->writeCell(1, 1, u"10"_s);
    m_form->writeCell(0, 2, u"Bank"_s);
    // Point 0 is Bar with 10, and point 1 is Bank with 2,5.
    m_form->writeCell(1, 2, u"2,5"_s);
}

void TstDiagrammForm::cleanup()
{
    m_form.reset();
    m_printer.reset();
    m_ui.reset();
    // Runs after the form, printer and services are destroyed.
    kb::test::verifyNoUiProblems();
}

// Selects the cell (grid row numbering: 1 is the first data row) and opens its editor.
QLineEdit *TstDiagrammForm::startEditing(int column, int row)
{
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_grid->model()->index(row - 1, column));
    // F2 opens the cell's editor, which takes focus. If no line edit opens, the function returns
    // null.
    QTest::keyClick(m_grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (editor)
        editor->clear();
    return editor;
}

void TstDiagrammForm::type(const QString &keys)
{
    // Sends the keys to whichever widget has focus, normally the editor opened by startEditing.
    QTest::keyClicks(QApplication::focusWidget(), keys);
}

void TstDiagrammForm::keyFilterTurnsLettersIntoZero_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("letter a becomes 0 with a beep") << u"a"_s << u"0"_s << 1;
    // '1' passes, then Z, point, semicolon and equals each become 0 with a beep, giving 1 and four
    // zeros with four beeps.
    QTest::newRow("capital letter, point, semicolon, equals") << u"1Z.;="_s << u"10000"_s << 4;
    // Digits, comma and minus pass unchanged with no beep.
    QTest::newRow("comma, minus and digits pass") << u"-1,5"_s << u"-1,5"_s << 0;
}

void TstDiagrammForm::keyFilterTurnsLettersIntoZero()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QLineEdit *editor = startEditing(1, 1);
    QVERIFY(editor);
    type(keys);
    QCOMPARE(editor->text(), text);
    QCOMPARE(m_beeps, beeps);

    // In the label column every key passes.
    QLineEdit *label = startEditing(0, 2);
    type(u"a."_s);
    QCOMPARE(label->text(), u"a."_s);
    // The label keys add no beep to the count from the value cell.
    QCOMPARE(m_beeps, beeps);
}

// "-" on the way to "-5": nothing is said while the keys come, the box comes once the typing pauses,
// and the next keystroke that makes a number counts.
void TstDiagrammForm::loneMinusShowsOneErrorWhenTheTypingPauses()
{
    startEditing(1, 1);
    type(u"-"_s);
    // One event pass is shorter than the pause, so nothing is shown yet. QTRY_COMPARE then waits
    // for the single box.
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->shown.size(), 0);
    QTRY_COMPARE(m_ui->shown.size(), 1);
    // The shown message ends with a full stop.
    QCOMPARE(m_ui->takeErrors(), QStringList{u"'-' ist kein gültiger Gleitkommawert."_s});
    // A lone minus is no number, so the point stays at 10.
    QCOMPARE(m_form->PSeries().points()[0].value, 10.0);
    startEditing(1, 1);
    type(u"-5"_s);
    // "-5" parses, so the point takes it as the keys arrive, and the later pause adds no second
    // box.
    QCOMPARE(m_form->PSeries().points()[0].value, -5.0);
    QTest::qWait(4 * m_grid->typingPauseMs);
    QCOMPARE(m_ui->shown.size(), 1);
}

void TstDiagrammForm::fastTypingShowsNoErrorForATextThatBecameANumber()
{
    QLineEdit *editor = startEditing(1, 1);
    for (const QChar key : u"-5,25"_s) {
        // The keys come with no 30 ms pause between them, so only the final text "-5,25", which is
        // a number, gets judged.
        QTest::keyClick(editor, key.toLatin1());
        QCoreApplication::processEvents();
    }
    QTest::qWait(4 * m_grid->typingPauseMs);
    QCOMPARE(m_ui->shown.size(), 0);
    QCOMPARE(editor->text(), u"-5,25"_s);
    QCOMPARE(m_form->PSeries().points()[0].value, -5.25);

    // Two commas typed fast: the text stays wrong, one box tells it.
    type(u",1,"_s);
    // The pause after ",1," finds text that is still not a number, and exactly one box follows.
    QTRY_COMPARE(m_ui->shown.size(), 1);
    QCOMPARE(m_ui->takeErrors(), QStringList{u"'-5,25,1,' ist kein gültiger Gleitkommawert."_s});
    // Waiting well past the pause again brings no second box for the same text.
    QTest::qWait(4 * m_grid->typingPauseMs);
    QCOMPARE(m_ui->shown.size(), 1);
    // The point keeps -5.25, the last value that parsed.
    QCOMPARE(m_form->PSeries().points()[0].value, -5.25);
}

void TstDiagrammForm::leavingTheCellShowsTheErrorOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("cell");
    QTest::newRow("Tab keeps the text and tells") << int(Qt::Key_Tab) << QStringList{u"'-' ist kein gültiger Gleitkommawert."_s} << u"-"_s;
    QTest::newRow("Enter keeps the text and tells") << int(Qt::Key_Return) << QStringList{u"'-' ist kein gültiger Gleitkommawert."_s} << u"-"_s;
    // Escape drops the edit, so the cell is back at 10 and there is nothing to report.
    QTest::newRow("Escape drops the text, nothing to tell") << int(Qt::Key_Escape) << QStringList() << u"10"_s;
}

void TstDiagrammForm::leavingTheCellShowsTheErrorOnce()
{
    QFETCH(int, key);
    QFETCH(QStringList, errors);
    QFETCH(QString, cell);
    // A one-minute pause keeps the typing timer out, so any box comes from leaving the cell.
    m_grid->typingPauseMs = 60000;
    QLineEdit *editor = startEditing(1, 1);
    type(u"-"_s);
    QTest::keyClick(editor, Qt::Key(key));
    // Leaves time for a queued error to show.
    QTest::qWait(50);
    QCOMPARE(m_ui->takeErrors(), errors);
    QCOMPARE(m_ui->shown.size(), errors.size());
    QCOMPARE(m_form->cell(1, 1), cell);
    // In every row the point stays at 10, because a kept "-" is not a number.
    QCOMPARE(m_form->PSeries().points()[0].value, 10.0);
}

// The chart follows the keys; Escape takes both the cell and the chart back.
void TstDiagrammForm::escapeReturnsCellAndChartToTheOldValue()
{
    QLineEdit *editor = startEditing(1, 2);
    type(u"7"_s);
    // The point takes each keystroke at once, before the edit is committed.
    QCOMPARE(m_form->PSeries().points()[1].value, 7.0);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(m_form->cell(1, 2), u"2,5"_s);
    QCOMPARE(m_form->PSeries().points()[1].value, 2.5);
}

void TstDiagrammForm::clearedValueCellKeepsThePointsValue()
{
    QLineEdit *editor = startEditing(1, 2);
    type(u"7"_s);
    QCOMPARE(m_form->PSeries().points()[1].value, 7.0);
    // Backspace empties the editor. An empty value cell keeps the point at its last value, 7, and
    // raises no error.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(editor->text(), QString());
    QCOMPARE(m_form->PSeries().points()[1].value, 7.0);
    QCOMPARE(m_ui->shown.size(), 0);
}

void TstDiagrammForm::labelsFollowEveryKeystroke()
{
    startEditing(0, 1);
    type(u"Ka"_s);
    // Labels follow each keystroke without waiting for a pause.
    QCOMPARE(m_form->PSeries().points()[0].label, u"Ka"_s);
    type(u"sse"_s);
    QCOMPARE(m_form->PSeries().points()[0].label, u"Kasse"_s);
}

void TstDiagrammForm::doubleClickOpensTheColourDialogOnlyOnColourCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<bool>("asked");
    QTest::newRow("label cell: nothing") << 0 << QColor() << false;
    QTest::newRow("value cell: nothing") << 1 << QColor() << false;
    QTest::newRow("colour cell, cancelled") << 2 << QColor() << true;
    // answer is the colour dialog's reply, and an invalid QColor is the cancelled answer.
    QTest::newRow("colour cell, blue chosen") << 2 << QColor(0, 0, 255) << true;
}

void TstDiagrammForm::doubleClickOpensTheColourDialogOnlyOnColourCells()
{
    QFETCH(int, column);
    QFETCH(QColor, answer);
    QFETCH(bool, asked);
    m_form->writeCell(2, 2, QString::number(0x0000FF));  // red in the platform form
    const QString before = m_form->cell(column, 2);
    // A reply is queued only for rows where the dialog should open.
    if (asked)
        m_ui->colors << answer;
    m_grid->setCurrentIndex(m_grid->model()->index(1, column));
    const QRect cell = m_grid->visualRect(m_grid->model()->index(1, column));
    // QTest sends no press before its double click; a real one follows a click.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());

    // The dialog is the one shown entry, and its preset is the cell's current colour, red, as a
    // colour name.
    QCOMPARE(m_ui->shown.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(m_ui->shown.first().preset, QColor(255, 0, 0).name());
    // A chosen blue writes its number into the colour cell and recolours point 1. A cancel or a
    // non-colour cell changes neither.
    if (answer.isValid()) {
        QCOMPARE(m_form->cell(2, 2), QString::number(0xFF0000));  // blue in the platform form
        QCOMPARE(m_form->PSeries().points()[1].color, answer);
    } else {
        QCOMPARE(m_form->cell(column, 2), before);
        QCOMPARE(m_form->PSeries().points()[1].color, QColor(255, 0, 0));
    }
}

void TstDiagrammForm::colourCellsAreReadOnly()
{
    m_grid->setCurrentIndex(m_grid->model()->index(0, 2));
    // Colour cells turn off every edit trigger, so typed keys leave the number as it is. Label
    // cells accept any key press.
    QCOMPARE(m_grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QString colour = m_form->cell(2, 1);
    m_grid->setFocus();
    QTest::keyClicks(m_grid, u"12"_s);
    QCOMPARE(m_form->cell(2, 1), colour);
    m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    QVERIFY(m_grid->editTriggers() & QAbstractItemView::AnyKeyPressed);
}

void TstDiagrammForm::countFillsOnlyEmptyCellsEvenWhenUnchanged()
{
    ScriptedUiServices ui;
    QPrinter printer;
    TDiagrammForm fresh(ui, printer);
    // A fresh form reports 8 elements but has no points until setElementCount is called, even with
    // the same 8.
    QCOMPARE(fresh.elementCount(), 8);
    QCOMPARE(fresh.PSeries().count(), 0);
    fresh.setElementCount(8);
    QCOMPARE(fresh.PSeries().count(), 8);
    QSet<QString> colours;
    for (int row = 1; row <= 8; ++row) {
        // Every empty row gets a letter label, a whole value from 0 to 99 and a colour, and each
        // point matches its cells.
        QVERIFY(QRegularExpression(u"^[a-x]$"_s).match(fresh.cell(0, row)).hasMatch());
        QVERIFY(fresh.cell(1, row).toInt() >= 0 && fresh.cell(1, row).toInt() <= 99);
        colours.insert(fresh.cell(2, row));
        QCOMPARE(fresh.PSeries().points()[row - 1].value, fresh.cell(1, row).toDouble());
        QCOMPARE(fresh.PSeries().points()[row - 1].label, fresh.cell(0, row));
    }
    QCOMPARE(colours.size(), 8);  // no two slices alike

    // Growing keeps what the cells hold and fills the new rows.
    m_form->setElementCount(3);
    QCOMPARE(m_form->cell(0, 1), u"Bar"_s);
    QCOMPARE(m_form->cell(1, 2), u"2,5"_s);
    // Row 3 is new, so it gets a placeholder label.
    QVERIFY(!m_form->cell(0, 3).isEmpty());
    QCOMPARE(m_form->PSeries().count(), 3);
    QCOMPARE(m_form->PSeries().points()[1].value, 2.5);
}

void TstDiagrammForm::saveWritesTheChosenTypeWhateverTheName_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("at");
    QTest::newRow("bitmap") << u"Bitmaps (*.bmp)"_s << QByteArray("BM") << 0;
    // The name ends in .bmp, but the chosen filter decides the format. For this type the signature
    // sits 40 bytes in.
    QTest::newRow("enhanced metafile named chart.bmp") << u"Erweiterte Metadateien (*.emf)"_s << QByteArray(" EMF") << 40;
    QTest::newRow("plain metafile") << u"Metadateien (*.wmf)"_s << QByteArray("\xD7\xCD\xC6\x9A") << 0;
    QTest::newRow("PNG") << u"PNG-Bilder (*.png)"_s << QByteArray("\x89PNG") << 0;
    QTest::newRow("PDF") << u"PDF-Dokumente (*.pdf)"_s << QByteArray("%PDF") << 0;
}

void TstDiagrammForm::saveWritesTheChosenTypeWhateverTheName()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, signature);
    QFETCH(int, at);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chart.bmp"_s);
    // These are the save dialog's queued answers: the path and the filter the user picks.
    m_ui->fileNames << path;
    m_ui->selectedFilters << type;
    control<QToolButton>(u"ToolButton12"_s)->click();
    // The one shown entry is the save dialog, and its text is the filter list in order.
    QCOMPARE(m_ui->shown.size(), 1);
    QCOMPARE(m_ui->shown.first().text,
             u"Bitmaps (*.bmp);;Erweiterte Metadateien (*.emf);;Metadateien (*.wmf);;PNG-Bilder (*.png);;"
             "SVG-Grafiken (*.svg);;PDF-Dokumente (*.pdf)"_s);
    // Compares signature.size() bytes starting at offset at.
    QCOMPARE(kb::testfiles::readBytes(path).mid(at, signature.size()), signature);
}

void TstDiagrammForm::saveFailureIsShownAndLeavesNoFile()
{
    QTemporaryDir dir;
    // The subdirectory is never made, so creating the file fails.
    const QString path = dir.filePath(u"gone/chart.emf"_s);
    m_ui->fileNames << path;
    m_ui->selectedFilters << u"Erweiterte Metadateien (*.emf)"_s;
    control(u"Speichernunter1"_s)->trigger();
    QCOMPARE(m_ui->takeErrors(),
             QStringList{u"Datei %1 kann nicht erstellt werden."_s.arg(path)});
    // The failed save leaves the temporary directory empty.
    QCOMPARE(kb::testfiles::tree(dir.path()), QStringList());
}

void TstDiagrammForm::defaultExtensionFollowsTheType()
{
    const QStringList expected{u"bmp"_s, u"emf"_s, u"wmf"_s, u"png"_s, u"svg"_s, u"pdf"_s};
    // Filter index i gives the i-th extension, in the same order as the save dialog's filter list.
    for (int index = 0; index < expected.size(); ++index)
        QCOMPARE(TDiagrammForm::PicSaveDlgTypeChange(index), expected[index]);
}

void TstDiagrammForm::printGoesToTheProgramsPrinterWithoutADialog()
{
    QTemporaryDir dir;
    // PDF output to a file lets the test check the print without a printer device.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(dir.filePath(u"chart.pdf"_s));
    control<QToolButton>(u"ToolButton13"_s)->click();
    // Printing opens no dialog of any kind.
    QCOMPARE(m_ui->shown.size(), 0);
    QVERIFY(kb::testfiles::readBytes(dir.filePath(u"chart.pdf"_s)).startsWith("%PDF"));
}

// With no printer in the system and none chosen, a print asks for a PDF file, for that print only.
void TstDiagrammForm::withoutAnyPrinterPrintAsksForAPdfFileEachTime()
{
    // With no printer in the system, and no output file set on the program's printer, each print
    // asks for a file.
    m_form->printerAvailable = [] { return false; };
    QTemporaryDir dir;
    // There are two save-file answers: the PDF path, then an empty name for the second print.
    m_ui->fileNames << dir.filePath(u"diagramm.pdf"_s) << QString();
    control<QToolButton>(u"ToolButton13"_s)->click();
    QVERIFY(kb::testfiles::readBytes(dir.filePath(u"diagramm.pdf"_s)).startsWith("%PDF"));
    // The chosen file serves that print only, so the printer's output name stays empty.
    QCOMPARE(m_printer->outputFileName(), QString());
    control<QToolButton>(u"ToolButton13"_s)->click();
    // Both prints opened the save dialog with the PDF filter.
    QCOMPARE(m_ui->texts(ScriptedUiServices::Kind::SaveFile),
             (QStringList{u"PDF-Dokumente (*.pdf)"_s, u"PDF-Dokumente (*.pdf)"_s}));
    // The empty second answer wrote no file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"diagramm.pdf"_s});
}

void TstDiagrammForm::legendButtonsAndMenuEntries()
{
    auto *top = control<QToolButton>(u"TBLegendTop"_s);
    QVERIFY(top->isChecked());
    QVERIFY(m_form->chart().legend.visible);

    // Menu entries change the legend but leave the tool buttons as they are.
    control(u"Ohne1"_s)->trigger();
    QVERIFY(!m_form->chart().legend.visible);
    QVERIFY(top->isChecked());  // menu entries leave the pressed button alone
    control(u"Oben1"_s)->trigger();
    QVERIFY(m_form->chart().legend.visible);
    QCOMPARE(m_form->chart().legend.alignment, kb::Legend::Alignment::Top);

    // A legend tool button moves the legend and unchecks the other buttons. TBNoLegend hides the
    // legend and keeps the last alignment.
    control<QToolButton>(u"TBLegendLeft"_s)->click();
    QCOMPARE(m_form->chart().legend.alignment, kb::Legend::Alignment::Left);
    QVERIFY(!top->isChecked());
    control<QToolButton>(u"TBNoLegend"_s)->click();
    QVERIFY(!m_form->chart().legend.visible);
    QCOMPARE(m_form->chart().legend.alignment, kb::Legend::Alignment::Left);
}

void TstDiagrammForm::zoomInTwiceThenHundredPercentRestores()
{
    const kb::AxisRange start = m_form->chart().axisRange(kb::AxisPosition::Left);
    // Two zoom-in steps scale the range by 0.8 each: 0.8 × 0.8 = 0.64, so the magnification is
    // 1/0.64.
    control<QToolButton>(u"ToolButton6"_s)->click();
    control(u"Vergrern1"_s)->trigger();
    QCOMPARE(m_form->chart().magnification(), 1 / 0.64);
    // ToolButton9 restores 100 %, meaning no zoom and the left axis range from before.
    control<QToolButton>(u"ToolButton9"_s)->click();
    QVERIFY(!m_form->chart().isZoomed());
    QCOMPARE(m_form->chart().axisRange(kb::AxisPosition::Left), start);
    // ToolButton7 zooms out from 100 % to a magnification of 1/1.2.
    control<QToolButton>(u"ToolButton7"_s)->click();
    QCOMPARE(m_form->chart().magnification(), 1 / 1.2);
}

void TstDiagrammForm::dataTableTextByteForByte()
{
    control(u"Datentabellekopieren1"_s)->trigger();
    // Lines are separated by CRLF: a blank line, the labels, two blank lines, then the values.
    const QString expected = u"\r\nBar\r\nBank\r\n\r\n\r\n10\r\n2,5\r\n"_s;
    QCOMPARE(m_form->dataTableText(), expected);
    // The menu entry puts the same text on the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TstDiagrammForm::clipboardCarriesBitmapAndMetafile()
{
    control(u"Kopieren1"_s)->trigger();
    const QImage bitmap = QGuiApplication::clipboard()->image();
    // The bitmap has the chart widget's size and a white background at pixel (1, 1).
    QCOMPARE(bitmap.size(), m_form->findChild<QWidget *>(u"Chart"_s)->size());
    QCOMPARE(bitmap.pixelColor(1, 1), QColor(Qt::white));

    control(u"SpeziellesKopieren1"_s)->trigger();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The special copy puts EMF, SVG and PNG on the clipboard together, each checked by its
    // signature.
    QCOMPARE(data->data(u"image/x-emf"_s).mid(40, 4), QByteArray(" EMF"));
    QVERIFY(data->data(u"image/svg+xml"_s).contains("<svg"));
    QVERIFY(data->data(u"image/png"_s).startsWith("\x89PNG"));
}

void TstDiagrammForm::infoAndStartingState()
{
    control(u"Info1"_s)->trigger();
    QCOMPARE(m_ui->shown.size(), 1);
    // Info shows one information message carrying the window title text.
    QCOMPARE(m_ui->shown.first().kind, ScriptedUiServices::Kind::Information);
    QCOMPARE(m_ui->shown.first().text, u"Vuno Diagramm"_s);

    QCOMPARE(m_form->windowTitle(), u"Vuno Diagramm"_s);
    QCOMPARE(m_form->size(), QSize(600, 480));
    // At start PSeries is attached, and LSeries and BSeries are not.
    QVERIFY(m_form->PSeries().isAttached());
    QVERIFY(!m_form->LSeries().isAttached() && !m_form->BSeries().isAttached());
    auto *pie = control<QToolButton>(u"ToolButton14"_s);
    // The pie button starts checked and disabled.
    QVERIFY(pie->isChecked() && !pie->isEnabled());
    QCOMPARE(pie->text(), u"Kreis"_s);
    QVERIFY(!control<QSpinBox>(u"SpinEdit1"_s)->isEnabled());
    QCOMPARE(control<QLineEdit>(u"EditTitle"_s)->text(), u"Vuno Diagramm"_s);
    QCOMPARE(control<QLineEdit>(u"EditYAxis"_s)->text(), u"Titel von Achse"_s);
    QVERIFY(!control(u"Hilfe1"_s)->isEnabled());

    control<QLineEdit>(u"EditTitle"_s)->setText(u"Umsätze"_s);
    // Editing the title field sets the chart title as a one-line list.
    QCOMPARE(m_form->chart().title, QStringList{u"Umsätze"_s});
}

QTEST_MAIN(TstDiagrammForm)
#include "tst_diagrammform.moc"
