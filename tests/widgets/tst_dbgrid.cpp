/*
 * Tests the journal grid bound to the ledger fixture's table, built fresh for each test with six
 * columns and "CHF" as currency symbol. The helpers open or type into cells, append and store
 * bookings through the cursor, and check whether a cell's text fits. The tests check the cell
 * texts and editor texts, the column widths, how the grid's current row and the cursor's position
 * follow each other, and how stores, deletes and failed writes change the rows. Some read model
 * and header signals through spies; others grab painted pixels from the viewports.
 */
#include "UiCheck.h"
#include "DbGrid.h"
#include "FormatSettings.h"
#include "LedgerFixture.h"
#include "RowIndicatorHeader.h"
#include "TableModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kb;
using namespace kb::test;

// The journal grid with the currency symbol set to "CHF", on the three bookings of the fixture.
class TstDbGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsCellsInTheirDisplayFormAndEditsWithoutSymbol_data();
    void showsCellsInTheirDisplayFormAndEditsWithoutSymbol();
    void columnsHaveTitlesWidthsAndReadOnlyBackground();
    void currentRowFollowsTheCursorBothWays();
    void storeOrDeleteMovesOnlyTheRowsAfterIt_data();
    void storeOrDeleteMovesOnlyTheRowsAfterIt();
    void leavingAnEditedRowStoresIt_data();
    void leavingAnEditedRowStoresIt();
    void failedWriteKeepsTheTextInItsCell_data();
    void failedWriteKeepsTheTextInItsCell();
    void storesAndDeletesAtTheEndLeaveTheRowSectionsAlone();
    void gridEndsAtItsLastRow();
    void nothingIsPaintedBelowTheLastRow();

private:
    // Indexes in the order the columns are given to setColumns in init.
    enum Column { Datum, BelegNr, Betrag, UStEuro, Netto, Minus };
    QModelIndex cell(int row, int column) const { return m_grid->model()->index(row, column); }
    QLineEdit *openEditor(int row, int column) const;
    // Types into the current cell as a user does: the first key opens the editor.
    QLineEdit *typeIntoCell(const QString &text) const;
    // Reads the record the cursor stands on, not the grid's current cell.
    QString belegNr() const { return m_ledger->field(u"BelegNr"_s).asString(); }
    // Whether the cell's text, painted now, is wider than the room its column gives it.
    bool isCutShort(const QModelIndex &cell) const;
    // Appends a booking through the cursor and stores it.
    void store(const QString &date, const QString &belegNr);

    std::unique_ptr<LedgerFixture> m_ledger;
    // Set to "CHF" in each init before being handed to the grid.
    FormatSettings m_formats;
    DbGrid *m_grid = nullptr;
};

void TstDbGrid::init()
{
    m_ledger = std::make_unique<LedgerFixture>();
    m_ledger->openSampleJournal();
    m_formats.currencySymbol = u"CHF"_s;
    m_grid = new DbGrid(m_ledger->ui, m_formats, &m_ledger->window());
    // Each entry gives field, title and width. The true on Netto makes its cells not editable, as
    // columnsHaveTitlesWidthsAndReadOnlyBackground checks, and Minus, with no width, gets the
    // header's default section size.
    m_grid->setColumns({{u"Datum"_s, u"Datum"_s, 70},
                        {u"BelegNr"_s, u"BelegNr"_s, 70},
                        {u"Buchungsbetrag"_s, u"Betrag"_s, 70},
                        {u"UMSTinEURO"_s, u"USt €"_s, 70},
                        {u"Nettobuchungsbetrag"_s, u"Netto"_s, 70, true},
                        {u"Minuskonto"_s, u"Minus"_s}});
    m_grid->bind(&m_ledger->source());
    (new QVBoxLayout(&m_ledger->window()))->addWidget(m_grid);
    QVERIFY(m_ledger->showWindow());
    // Key clicks sent to the grid reach it only with the focus.
    m_grid->setFocus();
}

void TstDbGrid::cleanup()
{
    m_ledger.reset();
    kb::test::verifyNoUiProblems();
}

bool TstDbGrid::isCutShort(const QModelIndex &cell) const
{
    m_grid->viewport()->repaint();
    // Style margin plus one on each side: with a margin of 2, a 70-pixel cell leaves 70 - 2 * 3 =
    // 64 pixels for the text.
    const int margin = m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1;
    const int room = m_grid->visualRect(cell).width() - 2 * margin;
    return m_grid->fontMetrics().horizontalAdvance(cell.data().toString()) > room;
}

void TstDbGrid::store(const QString &date, const QString &belegNr)
{
    m_ledger->kasse().append();
    // The store sets the company, the date and BelegNr; the date decides where the stored row
    // lands.
    m_ledger->field(u"Firma_ID"_s).setAsInteger(1);
    m_ledger->field(u"Datum"_s).setAsString(date);
    m_ledger->field(u"BelegNr"_s).setAsString(belegNr);
    m_ledger->kasse().post();
}

QLineEdit *TstDbGrid::openEditor(int row, int column) const
{
    m_grid->setCurrentIndex(cell(row, column));
    // Returns the first line edit under the grid, or null when no editor opened.
    m_grid->edit(cell(row, column));
    return m_grid->findChild<QLineEdit *>();
}

QLineEdit *TstDbGrid::typeIntoCell(const QString &text) const
{
    // The first key goes to the view and opens the editor on the current cell; the rest go to that
    // editor. If no editor opened, null comes back and the rest is not typed.
    QTest::keyClicks(m_grid, text.left(1));
    QLineEdit *editor = m_grid->findChild<QLineEdit *>();
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

void TstDbGrid::showsCellsInTheirDisplayFormAndEditsWithoutSymbol_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edited");
    QTest::newRow("amount with the set symbol") << 0 << int(Betrag) << u"12,50 CHF"_s << u"12,50"_s;
    // The thousands separator appears only in the shown form; the editor gets "1234,56".
    QTest::newRow("thousands separated only when shown") << 1 << int(Betrag) << u"1.234,56 CHF"_s << u"1234,56"_s;
    // An empty amount gets no currency symbol.
    QTest::newRow("empty amount stays empty") << 0 << int(UStEuro) << QString() << QString();
    QTest::newRow("date") << 0 << int(Datum) << u"01.03.2007"_s << u"01.03.2007"_s;
    QTest::newRow("logical true") << 1 << int(Minus) << u"Wahr"_s << u"Wahr"_s;
    QTest::newRow("logical false") << 0 << int(Minus) << u"Falsch"_s << u"Falsch"_s;
}

void TstDbGrid::showsCellsInTheirDisplayFormAndEditsWithoutSymbol()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(QString, edited);
    QCOMPARE(cell(row, column).data().toString(), shown);
    QLineEdit *editor = openEditor(row, column);
    QVERIFY(editor);
    QCOMPARE(editor->text(), edited);

    QTest::keyClick(editor, Qt::Key_Return);
    // Polls, since the editor may close only after the event loop runs; Return without changes
    // leaves the cursor in Browse.
    QTRY_VERIFY(!m_grid->findChild<QLineEdit *>());
    QCOMPARE(m_ledger->kasse().state(), CursorState::Browse);
}

void TstDbGrid::columnsHaveTitlesWidthsAndReadOnlyBackground()
{
    QStringList titles;
    QList<int> widths;
    for (int column = 0; column < m_grid->model()->columnCount(); ++column) {
        titles.append(m_grid->model()->headerData(column, Qt::Horizontal).toString());
        widths.append(m_grid->columnWidth(column));
    }
    // The width Minus gets, having none of its own.
    const int standard = m_grid->horizontalHeader()->defaultSectionSize();
    QCOMPARE(titles, QStringList({u"Datum"_s, u"BelegNr"_s, u"Betrag"_s, u"USt €"_s, u"Netto"_s, u"Minus"_s}));
    // "1.234,56 CHF" does not fit 70 pixels: the amount column is as wide as it needs.
    const int betrag = widths[Betrag];
    QVERIFY(betrag > 70);
    QCOMPARE(widths, QList<int>({70, 70, betrag, 70, 70, standard}));
    // Row 1 holds "1.234,56 CHF", the widest amount of the three.
    QVERIFY(!isCutShort(cell(1, Betrag)));

    // A store reads the rows again; the widths survive it, and a wider amount widens its column.
    m_ledger->kasse().refresh();
    m_ledger->kasse().append();
    m_ledger->field(u"Datum"_s).setAsString(u"04.03.2007"_s);
    // Wider than any amount before, so the amount column must grow again while the date column
    // keeps its 70 pixels.
    m_ledger->field(u"Buchungsbetrag"_s).setAsString(u"9.876.543,21"_s);
    m_ledger->kasse().post();
    QCOMPARE(m_grid->columnWidth(Datum), 70);
    QVERIFY(!isCutShort(cell(3, Betrag)));
    QVERIFY(m_grid->columnWidth(Betrag) > betrag);

    QVERIFY(!(cell(0, Netto).flags() & Qt::ItemIsEditable));
    QVERIFY(cell(0, Betrag).flags() & Qt::ItemIsEditable);
    // The current cell is moved to row 2, so row 0 is painted without the current row's look and
    // each sample, 3 pixels inside its cell's top left, shows the plain background.
    const QColor marker(0x12, 0x34, 0x56);
    m_grid->setReadOnlyBackground(marker);
    m_grid->setCurrentIndex(cell(2, Datum));
    const QImage image = m_grid->viewport()->grab().toImage();
    const auto backgroundOf = [&](int column) {
        return image.pixelColor(m_grid->visualRect(cell(0, column)).topLeft() + QPoint(3, 3));
    };
    QCOMPARE(backgroundOf(Netto), marker);
    QVERIFY(backgroundOf(Betrag) != marker);
}

void TstDbGrid::currentRowFollowsTheCursorBothWays()
{
    QCOMPARE(m_grid->currentIndex().row(), 0);
    m_ledger->kasse().last();
    QCOMPARE(m_grid->currentIndex().row(), 2);

    m_grid->setCurrentIndex(cell(0, BelegNr));
    QCOMPARE(belegNr(), u"B-0001"_s);
    // Down in the grid moves the cursor along to position 1.
    QTest::keyClick(m_grid, Qt::Key_Down);
    QCOMPARE(m_ledger->kasse().position(), 1);
    QCOMPARE(belegNr(), u"B-0002"_s);

    m_ledger->kasse().append();
    // Appending adds a fourth row, and the grid moves to it at row 3.
    QCOMPARE(m_grid->model()->rowCount(), 4);
    QCOMPARE(m_grid->currentIndex().row(), 3);
    m_ledger->kasse().cancel();
    QCOMPARE(m_grid->model()->rowCount(), 3);
    // After cancel the grid is back on row 1, where the cursor stood before the append.
    QCOMPARE(m_grid->currentIndex().row(), 1);
}

// A booking stored at the end or deleted anywhere comes or goes as one row, so the grid does not
// read every row again; a store that lands elsewhere reads them again. Either way the grid shows
// the rows the cursor holds and stands on the cursor's row.
void TstDbGrid::storeOrDeleteMovesOnlyTheRowsAfterIt_data()
{
    QTest::addColumn<QString>("storedDate"); // empty: delete instead
    QTest::addColumn<int>("deletedRow");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("readAgain");
    // In the store rows, the new booking B-0009 lands by date: on 04.03 after the three others,
    // with no reset; on 28.02 before all, which reads the rows again. In the delete rows, removing
    // row 2 leaves the cursor on the new last row 1, and removing row 1 keeps it at 1, now on
    // B-0003.
    QTest::newRow("store at the end") << u"04.03.2007"_s << -1
                                      << QStringList{u"B-0001"_s, u"B-0002"_s, u"B-0003"_s, u"B-0009"_s} << 3 << false;
    QTest::newRow("store before all") << u"28.02.2007"_s << -1
                                      << QStringList{u"B-0009"_s, u"B-0001"_s, u"B-0002"_s, u"B-0003"_s} << 0 << true;
    QTest::newRow("delete the last") << QString() << 2 << QStringList{u"B-0001"_s, u"B-0002"_s} << 1 << false;
    QTest::newRow("delete in the middle") << QString() << 1 << QStringList{u"B-0001"_s, u"B-0003"_s} << 1 << false;
}

void TstDbGrid::storeOrDeleteMovesOnlyTheRowsAfterIt()
{
    QFETCH(QString, storedDate);
    QFETCH(int, deletedRow);
    QFETCH(QStringList, shown);
    QFETCH(int, currentRow);
    QFETCH(bool, readAgain);
    Table &kasse = m_ledger->kasse();
    // A model reset means the grid read every row again; inserting or removing rows sends none.
    QSignalSpy resets(m_grid->model(), &QAbstractItemModel::modelReset);
    if (storedDate.isEmpty()) {
        kasse.moveTo(deletedRow);
        kasse.deleteRecord();
    } else {
        store(storedDate, u"B-0009"_s);
    }

    QCOMPARE(resets.size() > 0, readAgain);
    QStringList rows;
    for (int row = 0; row < m_grid->model()->rowCount(); ++row)
        rows.append(cell(row, BelegNr).data().toString());
    QCOMPARE(rows, shown);
    QCOMPARE(m_grid->currentIndex().row(), currentRow);
    QCOMPARE(kasse.position(), currentRow);
    // The grid's row and the cursor's record agree.
    QCOMPARE(belegNr(), shown[currentRow]);
}

void TstDbGrid::leavingAnEditedRowStoresIt_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("storedRow");
    QTest::addColumn<QString>("arrivedAt");
    QTest::addColumn<int>("arrivedRow");
    // An amount of "20" shows as "20,00 CHF" on the same row. A date of 05.03.2007 moves the
    // booking to the end, to row 2, so B-0002 moves up to row 0.
    QTest::newRow("amount") << int(Betrag) << u"20"_s << u"20,00 CHF"_s << 0 << u"B-0002"_s << 1;
    QTest::newRow("date that moves the row to the end")
        << int(Datum) << u"05.03.2007"_s << u"05.03.2007"_s << 2 << u"B-0002"_s << 0;
}

void TstDbGrid::leavingAnEditedRowStoresIt()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, storedRow);
    QFETCH(QString, arrivedAt);
    QFETCH(int, arrivedRow);
    m_grid->setCurrentIndex(cell(0, column));
    QLineEdit *editor = typeIntoCell(typed);
    QVERIFY(editor);
    QCOMPARE(m_ledger->kasse().state(), CursorState::Edit);
    QTest::keyClick(editor, Qt::Key_Return);
    // Closing the editor with Return keeps the row in Edit; only leaving the row stores it.
    QCOMPARE(m_ledger->kasse().state(), CursorState::Edit);

    QTest::keyClick(m_grid, Qt::Key_Down);
    QCOMPARE(m_ledger->kasse().state(), CursorState::Browse);
    QCOMPARE(belegNr(), arrivedAt);
    QCOMPARE(m_grid->currentIndex().row(), arrivedRow);
    // Moving to the next row keeps the column.
    QCOMPARE(m_grid->currentIndex().column(), column);
    QCOMPARE(cell(storedRow, column).data().toString(), shown);
    // The stored row is still B-0001, now wherever it landed.
    QCOMPARE(cell(storedRow, BelegNr).data().toString(), u"B-0001"_s);
    QCOMPARE(m_ledger->ui.shown.size(), 0);
}

void TstDbGrid::failedWriteKeepsTheTextInItsCell_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("moving to the next row") << int(Qt::Key_Down);
}

void TstDbGrid::failedWriteKeepsTheTextInItsCell()
{
    QFETCH(int, key);
    m_grid->setCurrentIndex(cell(0, Betrag));
    // typeIntoCell's editor gets the key that should commit it, Return or Down.
    QTest::keyClick(typeIntoCell(u"abc"_s), Qt::Key(key));

    // The item view commits an editor closed by Enter from the event loop.
    QTRY_VERIFY(!m_ledger->ui.texts(ScriptedUiServices::Kind::Error).isEmpty());
    QCOMPARE(m_ledger->ui.takeErrors(), QStringList{u"'abc' ist kein gültiger Gleitkommawert."_s});
    // The editor is open again on the same cell with the rejected text, and neither the cell nor
    // the cursor moved. The field keeps "12,5".
    QTRY_VERIFY(m_grid->findChild<QLineEdit *>() && m_grid->findChild<QLineEdit *>()->isVisible());
    QCOMPARE(m_grid->findChild<QLineEdit *>()->text(), u"abc"_s);
    QCOMPARE(m_grid->currentIndex(), cell(0, Betrag));
    QCOMPARE(m_ledger->kasse().position(), 0);
    QCOMPARE(m_ledger->field(u"Buchungsbetrag"_s).asString(), u"12,5"_s);

    QLineEdit *editor = m_grid->findChild<QLineEdit *>();
    editor->selectAll();
    QTest::keyClicks(editor, u"13"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Polls, since the commit after Return happens from the event loop.
    QTRY_COMPARE(m_ledger->field(u"Buchungsbetrag"_s).asString(), u"13"_s);
    // The one box is the error taken above; the corrected write shows none.
    QCOMPARE(m_ledger->ui.shown.size(), 1);
}

// Qt's row header walks all its sections for every row that comes or goes, which at a million
// bookings costs milliseconds per store; the grid's header keeps spare sections past the last row,
// so that once they are there, rows coming and going leave them alone.
void TstDbGrid::storesAndDeletesAtTheEndLeaveTheRowSectionsAlone()
{
    Table &kasse = m_ledger->kasse();
    // The first store at the end creates the spare sections before the spy starts counting.
    store(u"04.03.2007"_s, u"B-0004"_s);
    QSignalSpy sectionChanges(m_grid->verticalHeader(), &QHeaderView::sectionCountChanged);
    // Three times the last row is deleted and a new one stored at the end. The row count stays at
    // four, then the middle delete makes it three: B-0001, B-0003, B-0005.
    for (int i = 0; i < 3; ++i) {
        kasse.last();
        kasse.deleteRecord();
        store(u"05.03.2007"_s, u"B-0005"_s);
    }
    kasse.moveTo(1);
    kasse.deleteRecord();

    // None of these stores and deletes changed the header's section count.
    QCOMPARE(sectionChanges.size(), 0);
    QCOMPARE(m_grid->model()->rowCount(), 3);
    QCOMPARE(cell(2, BelegNr).data().toString(), u"B-0005"_s);
    QCOMPARE(m_grid->currentIndex().row(), kasse.position());
}

// Past the last row lie the header's spare sections: scrolling, paging and the last page end at
// the last row, which is at the bottom as in any scrolled-down grid.
void TstDbGrid::gridEndsAtItsLastRow()
{
    // Forty bookings, dated April 2 to 28 and then April 1 to 13, written straight to the data and
    // read in by refresh. The store on 01.05 then lands last, so the grid holds 3 + 40 + 1 = 44
    // rows and Z-1 is row 43.
    for (int day = 1; day <= 40; ++day)
        m_ledger->addBooking(u"2007-04-%1"_s.arg(day % 28 + 1, 2, 10, QLatin1Char('0')), u"C-%1"_s.arg(day), 1, false);
    m_ledger->kasse().refresh();
    store(u"01.05.2007"_s, u"Z-1"_s);
    const int last = m_grid->model()->rowCount() - 1;
    // The header holds sections past the last row.
    QVERIFY(m_grid->verticalHeader()->count() > last + 1);
    const auto lastRowBottom = [&] { return m_grid->rowViewportPosition(last) + m_grid->rowHeight(last); };

    m_grid->scrollToTop();
    m_grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // One more step after the maximum still leaves the last row's bottom at the viewport's bottom,
    // not any spare section.
    m_grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(lastRowBottom(), m_grid->viewport()->height());

    m_grid->setCurrentIndex(cell(last - 3, BelegNr));
    // PageDown from three rows above the end stops at the last row and takes the cursor there.
    QTest::keyClick(m_grid, Qt::Key_PageDown);
    QCOMPARE(m_grid->currentIndex(), cell(last, BelegNr));
    QCOMPARE(belegNr(), u"Z-1"_s);

    m_grid->setCurrentIndex(cell(0, BelegNr));
    // Ctrl+End also ends with the last row at the bottom of the viewport.
    QTest::keyClick(m_grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_grid->currentIndex().row(), last);
    QCOMPARE(lastRowBottom(), m_grid->viewport()->height());
}

// With the master lists' row indicator: it marks the current row, and neither it nor the grid
// paints anything below the last row.
void TstDbGrid::nothingIsPaintedBelowTheLastRow()
{
    auto *indicator = new RowIndicatorHeader(*m_grid);
    // The indicator header replaces the grid's own row header.
    m_grid->setVerticalHeader(indicator);
    store(u"04.03.2007"_s, u"B-0004"_s);
    m_ledger->kasse().moveTo(1);
    QVERIFY(indicator->count() > m_grid->model()->rowCount());
    // The bottom edge of row 3, the last of the four rows after the store.
    const int below = m_grid->rowViewportPosition(3) + m_grid->rowHeight(3);
    const int middle = RowIndicatorHeader::indicatorWidth / 2;
    const QImage cells = m_grid->viewport()->grab().toImage();
    const QImage marks = indicator->viewport()->grab().toImage();
    // The viewport's background colour, what unpainted space shows, taken separately for the cells
    // and the marks.
    const QColor empty = m_grid->viewport()->palette().color(m_grid->viewport()->backgroundRole());
    const QColor emptyMarks = indicator->viewport()->palette().color(indicator->viewport()->backgroundRole());
    // The viewport reaches at least three rows' height below the last row, so the checks cover
    // space where spare sections lie.
    QVERIFY(cells.height() > below + 3 * m_grid->rowHeight(3));
    for (int y = below; y < cells.height(); ++y) {
        // Two columns of pixels, near the left edge and in the middle.
        for (int x : {2, cells.width() / 2})
            QCOMPARE(cells.pixelColor(x, y), empty);
        QCOMPARE(marks.pixelColor(middle, y), emptyMarks);
    }
    // The mark is a dark triangle in the middle of its row's section.
    const auto marked = [&](int row) {
        // Samples one pixel left of the section's middle at the row's vertical centre; a grey
        // value under 128 counts as dark.
        return qGray(marks.pixel(middle - 1, m_grid->rowViewportPosition(row) + m_grid->rowHeight(row) / 2)) < 128;
    };
    QVERIFY(marked(1));
    QVERIFY(!marked(0));
    // Neither row 0 nor the last row carries the mark; row 1, where the cursor stands, does.
    QVERIFY(!marked(3));
}

QTEST_MAIN(TstDbGrid)
#include "tst_dbgrid.moc"
