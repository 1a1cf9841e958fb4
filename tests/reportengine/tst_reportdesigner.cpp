/*
 * Drives the report designer window and its document against a Report whose template is saved to,
 * and loaded from, a temporary directory, with two memory datasets registered. Before each test,
 * init writes a small template holding one text object in the page header and loads it, so every
 * test starts from smallTemplate. cleanup destroys the report before the UI services and the
 * directory it was built on. Dialogs are answered through ScriptedUiServices expectations that are
 * registered before the action that opens them. Each test then checks the template, the undo
 * stack, the modified flag or the file on disk after keyboard, mouse, drag and panel edits.
 */
#include "DesignerCanvas.h"
#include "ExpressionEditor.h"
#include "FieldListPanel.h"
#include "FormatSettings.h"
#include "ReportTestSupport.h"
#include "PropertyPanel.h"
#include "Report.h"
#include "ReportDesigner.h"
#include "ScriptedUiServices.h"
#include "TemplateFile.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

using namespace kb;
using namespace kb::report;
using namespace Qt::StringLiterals;

// The designer window on a report loaded from a template file of its own directory, over bookings
// (the main dataset) and accounts.
class tst_ReportDesigner : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for each test, so each test saves into a fresh directory; path() names the
    // one template file in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUiServices> m_ui;
    FormatSettings m_formats;
    QPrinter m_printer;
    std::unique_ptr<Report> m_report;
    // The main dataset: two columns and a single row.
    report::MemoryDataset m_bookings{{u"Datum"_s, u"Text"_s}, {{Value(QDate(2007, 3, 1)), Value(u"Anfangsbestand"_s)}}};
    // Has columns but no rows; it supplies the KontoName field that the drag test drops onto a
    // band.
    report::MemoryDataset m_accounts{{u"KontoName"_s}};
    // The first object of the page header, the Heading of smallTemplate; first() returns that
    // object from the live template.
    const ObjectRef m_first{{BandRef::PageHeader}, 0};

    QString path() const { return m_dir->filePath(QStringLiteral("Kassenbuch.frf")); }

    // The template each test starts from and the undo tests compare against: a page header 20 high
    // holding one text object at (10, 2), sized 60 by 6, plus one empty data section whose detail
    // band the tests paste and drop into.
    static ReportTemplate smallTemplate()
    {
        ReportTemplate t;
        ReportObject heading;
        heading.name = QStringLiteral("Heading");
        heading.geometry = {10, 2, 60, 6};
        heading.text = QStringLiteral("Kassenbuch [Firma.Print1]");
        t.pageHeader = Band{20.0, {heading}};
        t.data.push_back(DataSection{});
        return t;
    }

    // Reads the report's current template on each call, so it reflects edits made through the
    // designer.
    ReportObject &first() { return m_report->reportTemplate().pageHeader->objects.front(); }

private slots:
    // The template file is written first, and the datasets and the main dataset are set before
    // loadTemplate reads it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        TemplateFile::save(smallTemplate(), path());
        m_ui = std::make_unique<ScriptedUiServices>();
        m_report = std::make_unique<Report>(*m_ui, m_formats, m_printer);
        m_report->datasets().add(u"frDBDataSet1"_s, m_bookings);
        m_report->datasets().add(u"frDBDataSet2"_s, m_accounts);
        m_report->setMainDataset(u"frDBDataSet1"_s);
        m_report->showProgress = false;
        m_report->loadTemplate(path());
    }

    // Released in reverse order of creation: the report was built on *m_ui and loaded its template
    // from m_dir, so it goes first.
    void cleanup()
    {
        m_report.reset();
        m_ui.reset();
        m_dir.reset();
    }

    // The real widget: a click selects, the arrow keys move by the grid or by a tenth of a
    // millimetre with Shift, Ctrl+Z takes the last step back.
    void clickNudgeUndo()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        DesignerCanvas &canvas = designer.canvas();
        // Object geometry is measured from its band's top and the page's left margin, so the click
        // point adds both before it is mapped to widget pixels.
        const double bandTop = canvas.layout().front().top;
        const QPointF centre = canvas.toWidget(first().geometry.center() + QPointF(m_report->reportTemplate().page.marginLeft, bandTop));
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(canvas.selection(), std::vector<ObjectRef>{m_first});

        // Right moves by one grid step, so x goes from 10 to 12.5. Shift+Down moves by 0.1, so top
        // goes from 2 to 2.1, compared within 1e-9 because 2 + 0.1 is not exact in binary.
        QTest::keyClick(&canvas, Qt::Key_Right);
        QCOMPARE(first().geometry.topLeft(), QPointF(12.5, 2));
        QTest::keyClick(&canvas, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(qAbs(first().geometry.top() - 2.1) < 1e-9);
        QVERIFY(designer.document().isModified());
        QVERIFY(designer.windowTitle().endsWith(QLatin1String(" *")));
        QVERIFY(designer.action(QStringLiteral("Undo"))->isEnabled());

        // Two undos take back both moves and must restore smallTemplate exactly and clear the
        // modified flag; one redo brings back only the move to the right.
        designer.action(QStringLiteral("Undo"))->trigger();
        designer.action(QStringLiteral("Undo"))->trigger();
        QCOMPARE(m_report->reportTemplate(), smallTemplate());
        QVERIFY(!designer.document().isModified());
        designer.action(QStringLiteral("Redo"))->trigger();
        QCOMPARE(first().geometry.topLeft(), QPointF(12.5, 2));
        // The designer is still modified after the redo, so closing asks the save question; No
        // closes without writing the file.
        m_ui->expectDialog(QStringLiteral("SaveChangesQuestion"), [](QDialog &) { return int(QMessageBox::No); });
        designer.reject();
        QVERIFY(m_problemsFree());
    }

    // Ctrl+C and Ctrl+V copy the selection into its band where it shows beside the original,
    // selected; Ctrl+Z takes the paste back; Ctrl+X cuts.
    void copyAndPasteWithTheKeys()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        designer.activateWindow();
        // Waits for an active window, not just an exposed one, because the key shortcuts go to the
        // focused canvas.
        QVERIFY(QTest::qWaitForWindowActive(&designer));
        DesignerCanvas &canvas = designer.canvas();
        canvas.select({m_first});
        canvas.setFocus();
        QTest::keyClick(&canvas, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&canvas, Qt::Key_V, Qt::ControlModifier);
        const auto &objects = m_report->reportTemplate().pageHeader->objects;
        QCOMPARE(objects.size(), size_t(2));
        ReportObject expected = smallTemplate().pageHeader->objects.front();
        // The pasted copy sits 2.5 to the right of and 2.5 below the original, so the Heading at
        // (10, 2) becomes (12.5, 4.5), and only the copy, index 1, is selected.
        expected.geometry.translate(2.5, 2.5);
        QCOMPARE(objects[1], expected);
        QCOMPARE(canvas.selection(), (std::vector<ObjectRef>{{{BandRef::PageHeader}, 1}}));
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_report->reportTemplate(), smallTemplate());

        canvas.select({m_first});
        QTest::keyClick(&canvas, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(m_report->reportTemplate().pageHeader->objects.empty());
        // After the cut the page header is empty; a paste goes into the current band, so choosing
        // Detail 0 first puts the object into data[0].detail.
        canvas.setCurrentBand(BandRef{BandRef::Detail, 0});
        QTest::keyClick(&canvas, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_report->reportTemplate().data[0].detail.objects.size(), size_t(1));
        // Clears the clipboard so the copied object does not carry over into later tests.
        QApplication::clipboard()->clear();
        m_ui->expectDialog(u"SaveChangesQuestion"_s, [](QDialog &) { return int(QMessageBox::No); });
        designer.reject();
    }

    // A field dragged from the field list onto the detail band becomes a text showing it, where
    // it was dropped.
    void fieldDroppedOnABand()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        FieldListPanel &fields = designer.fieldList();
        QCOMPARE(fields.topLevelItem(0)->text(0), u"frDBDataSet1 (main dataset)"_s);
        // KontoName comes from the second dataset rather than the main one, so the dropped text
        // must name its dataset.
        QTreeWidgetItem *account = fields.findItems(u"KontoName"_s, Qt::MatchExactly | Qt::MatchRecursive).front();
        std::unique_ptr<QMimeData> dragged(fields.model()->mimeData({fields.indexFromItem(account)}));

        DesignerCanvas &canvas = designer.canvas();
        const DesignerCanvas::BandArea detail = canvas.layout().back();
        QCOMPARE(detail.band, (BandRef{BandRef::Detail, 0}));
        // The drop point is 20.4 and 0.6 into the band, yet the object lands at (20, 0), because
        // the position is rounded to the 2.5 grid: 20.4 / 2.5 = 8.16 gives 8 × 2.5 = 20, and 0.6
        // gives 0.
        const QPointF at = canvas.toWidget({m_report->reportTemplate().page.marginLeft + 20.4, detail.top + 0.6});
        // Qt delivers a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&canvas, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&canvas, &drop);
        const auto &objects = m_report->reportTemplate().data[0].detail.objects;
        QCOMPARE(objects.size(), size_t(1));
        QCOMPARE(objects[0].text, u"[frDBDataSet2.KontoName]"_s);
        QCOMPARE(objects[0].geometry.topLeft(), QPointF(20, 0));
        QCOMPARE(canvas.selection(), (std::vector<ObjectRef>{{detail.band, 0}}));
        // objects refers into the live template, so it shows the state right after the one undo
        // that takes the drop back.
        designer.action(u"Undo"_s)->trigger();
        QVERIFY(objects.empty());
    }

    // The text's "..." opens the expression editor, which refuses a field the dataset does not
    // have with the engine's "Error" box and gives the corrected text to the object, as one step.
    void textEditedInTheExpressionEditor()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        designer.canvas().select({m_first});
        auto *more = designer.properties().findChild<QToolButton *>(u"EditText"_s);
        QVERIFY(more);
        QString error;
        // The first accept, with a field the dataset lacks, raises the error box and the editor
        // stays open; the second accept, with the qualified field, closes it. Both together leave
        // a single undo step.
        m_ui->expectDialog(u"ExpressionEditor"_s, [&](QDialog &dialog) {
            auto &editor = static_cast<ExpressionEditor &>(dialog);
            // QCOMPARE returns from the function that contains it when it fails, so it sits in a
            // void lambda while the outer lambda returns an int.
            [&] { QCOMPARE(editor.text(), u"Kassenbuch [Firma.Print1]"_s); }();
            editor.setText(u"Kassenbuch [Datumm]"_s);
            editor.accept();
            editor.setText(u"Kassenbuch [frDBDataSet1.Datum]"_s);
            editor.accept();
            return editor.result();
        });
        // Answers the error box raised during the editor's first accept, and records its title and
        // text for the comparison below.
        m_ui->expectDialog(u"QMessageBox"_s, [&](QDialog &box) {
            error = box.windowTitle() + u": "_s + static_cast<QMessageBox &>(box).text();
            return int(QMessageBox::Ok);
        });
        more->click();
        QCOMPARE(error, u"Error: \"[Datumm]\": unknown field \"Datumm\" in frDBDataSet1"_s);
        QCOMPARE(first().text, u"Kassenbuch [frDBDataSet1.Datum]"_s);
        QCOMPARE(designer.document().undoStack().count(), 1);
        QVERIFY(m_ui->problems().isEmpty());
    }

    // Typed straight into the panel, a text the engine cannot read is refused with the same box
    // and the row returns to the text before; a good one is applied.
    void textTypedIntoThePanelIsChecked()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        designer.canvas().select({m_first});
        // The line edit is found as a sibling of the "..." button inside the same row widget.
        QLineEdit *edit = designer.properties().findChild<QToolButton *>(u"EditText"_s)->parentWidget()->findChild<QLineEdit *>();
        QVERIFY(edit);
        QString error;
        m_ui->expectDialog(u"QMessageBox"_s, [&](QDialog &box) {
            error = static_cast<QMessageBox &>(box).text();
            return int(QMessageBox::Ok);
        });
        edit->setText(u"Kassenbuch [Datumm]"_s);
        // setText does not emit editingFinished, so the signal is emitted by hand to make the
        // panel check and apply the text.
        emit edit->editingFinished();
        QCOMPARE(error, u"\"[Datumm]\": unknown field \"Datumm\" in frDBDataSet1"_s);
        QCOMPARE(first().text, u"Kassenbuch [Firma.Print1]"_s);
        QCOMPARE(edit->text(), u"Kassenbuch [Firma.Print1]"_s);
        // A refused text leaves no undo step, and the line edit shows the old text again.
        QCOMPARE(designer.document().undoStack().count(), 0);

        edit->setText(u"Kassenbuch [frDBDataSet1.Datum]"_s);
        emit edit->editingFinished();
        QCOMPARE(first().text, u"Kassenbuch [frDBDataSet1.Datum]"_s);
        QVERIFY(m_ui->problems().isEmpty());
    }

    // Without selected objects the panel shows the current band's properties, without a band the
    // page's; the band commands work on the current band.
    void bandAndPageProperties()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        DesignerCanvas &canvas = designer.canvas();
        PropertyPanel &panel = designer.properties();
        ReportTemplate &edited = m_report->reportTemplate();
        canvas.setCurrentBand(BandRef{BandRef::Detail, 0});
        // The Dataset row's second cell holds a combo box with three entries, one of them
        // frDBDataSet2; it starts on "(main dataset)".
        auto *datasets = qobject_cast<QComboBox *>(panel.cellWidget(panel.rowOf(u"Dataset"_s), 1));
        QVERIFY(datasets);
        QCOMPARE(datasets->currentText(), u"(main dataset)"_s);
        QCOMPARE(datasets->count(), 3);
        datasets->setCurrentIndex(datasets->findText(u"frDBDataSet2"_s));
        QCOMPARE(edited.data[0].dataset, u"frDBDataSet2"_s);

        // With no current band and no selection, the panel shows page rows, so Dataset is gone and
        // Margin left can be edited.
        canvas.setCurrentBand(std::nullopt);
        QCOMPARE(panel.rowOf(u"Dataset"_s), -1);
        panel.item(panel.rowOf(u"Margin left"_s), 1)->setText(u"20"_s);
        QCOMPARE(edited.page.marginLeft, 20.0);

        canvas.setCurrentBand(BandRef{BandRef::PageHeader});
        QVERIFY(designer.action(u"RemoveBand"_s)->isEnabled());
        QVERIFY(!designer.action(u"MoveBandUp"_s)->isEnabled());
        designer.action(u"RemoveBand"_s)->trigger();
        QVERIFY(!edited.pageHeader);
        // Three undo steps: the dataset choice, the left margin and the band removal. Undoing all
        // three restores smallTemplate.
        QCOMPARE(designer.document().undoStack().count(), 3);
        for (int i = 0; i < 3; ++i)
            designer.action(u"Undo"_s)->trigger();
        QCOMPARE(edited, smallTemplate());
    }

    // What the designer draws is what the engine prints: the saved template loads back equal, and
    // the engine's first page holds the designer's items, band by band, in the same places,
    // styles and texts.
    void savedTemplatePrintsAsDrawn()
    {
        // The designer is never shown here; every edit goes straight through its document.
        ReportDesigner designer(*m_report, *m_ui);
        DesignerDocument &doc = designer.document();
        doc.setProperty({m_first}, *ObjectProperties::find(u"Text"_s), u"Kassenbuch"_s);
        doc.setProperty({m_first}, *ObjectProperties::find(u"Bold"_s), true);
        doc.moveObjects({m_first}, {5, 3});
        const BandRef detail{BandRef::Detail, 0};
        ReportObject amount = ObjectProperties::prototype(ObjectKind::Text);
        amount.hAlign = HAlign::Right;
        amount.frame.bottom = true;
        doc.placeObject(detail, amount, {40, 0});
        ReportObject box = ObjectProperties::prototype(ObjectKind::Rectangle);
        box.fill = QColor(230, 230, 230);
        box.geometry.setHeight(4);
        doc.placeObject(detail, box, {80, 0.5});
        // addBand's result is dereferenced to get the reference of the new page footer band.
        const BandRef footer = *doc.addBand({BandRef::PageFooter});
        doc.placeObject(footer, ObjectProperties::prototype(ObjectKind::Line), {0, 1});
        doc.placeObject(footer, ObjectProperties::prototype(ObjectKind::Text), {120, 2.5});
        QVERIFY(designer.save());
        QCOMPARE(TemplateFile::load(path()), m_report->reportTemplate());

        // A second Report, holding only the bookings dataset, reads the saved file, so the printed
        // page comes from the file and not from m_report's template in memory.
        Report engine(*m_ui, m_formats, m_printer);
        engine.datasets().add(u"frDBDataSet1"_s, m_bookings);
        engine.setMainDataset(u"frDBDataSet1"_s);
        engine.showProgress = false;
        engine.loadTemplate(path());
        QVERIFY(engine.prepareReport());
        const PreparedReport &printed = engine.preparedReport();
        // sheet() gives the designer's drawing as a PreparedReport, so both sides are compared as
        // primitives on their first page.
        const PreparedReport drawn = designer.canvas().sheet();
        // Collects the first page's primitives of one band kind, in the order the page holds them.
        const auto band = [](const PreparedReport &report, BandKind kind) {
            std::vector<Primitive> items;
            for (const Primitive &p : report.pages.front().items()) {
                if (p.band == kind)
                    items.push_back(p);
            }
            return items;
        };
        for (BandKind kind : {BandKind::PageHeader, BandKind::Detail, BandKind::PageFooter}) {
            const std::vector<Primitive> d = band(drawn, kind), e = band(printed, kind);
            QCOMPARE(e.size(), d.size());
            QVERIFY(!d.empty());
            for (size_t i = 0; i < d.size(); ++i) {
                QCOMPARE(e[i].kind, d[i].kind);
                QCOMPARE(e[i].text, d[i].text);
                QCOMPARE(printed.styleOf(e[i]), drawn.styleOf(d[i]));
                // y is taken relative to the first item of its band on each side, so only
                // positions within the band must match; x, width and height are compared directly.
                QCOMPARE(QRectF(e[i].x, e[i].y - e[0].y, e[i].width, e[i].height), QRectF(d[i].x, d[i].y - d[0].y, d[i].width, d[i].height));
            }
        }
    }

    // Save goes back to the loaded file, which the engine then reads as the designer left it,
    // and leaves no other file behind.
    void saveWritesTheLoadedFile()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.document().moveObjects({m_first}, {5, 3});
        // Changes the Detail band's height to 7.5 as a second, band-level edit saved together with
        // the move.
        designer.document().resizeBand({BandRef::Detail, 0}, 7.5);
        QVERIFY(designer.save());
        QVERIFY(!designer.document().isModified());
        QCOMPARE(TemplateFile::load(path()), m_report->reportTemplate());
        // The directory holds only the template file after the save, with no temporary or backup
        // file beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Kassenbuch.frf")});
        Report reloaded(*m_ui, m_formats, m_printer);
        reloaded.loadTemplate(path());
        // The Heading, at (10, 2) and moved by (5, 3), must be at (15, 5) with its 60 by 6 size in
        // the file read back.
        QCOMPARE(reloaded.reportTemplate().pageHeader->objects.front().geometry, QRectF(15, 5, 60, 6));
    }

    // A write that fails half-way leaves the template as it was, no temporary file, the changes
    // unsaved and the error shown.
    void failedSaveKeepsTheOldFile()
    {
        const QByteArray before = testfiles::readBytes(path());
        ReportDesigner designer(*m_report, *m_ui);
        ReportObject big;
        // A 4000-character text makes the saved file larger than the 1024-byte limit set below.
        big.text = QString(4000, QLatin1Char('x'));
        designer.document().addObject({BandRef::Detail, 0}, big);

        // SIGXFSZ is ignored, so writing past RLIMIT_FSIZE makes the write fail with an error
        // instead of ending the process. The soft limit is lowered to 1024 bytes only around save
        // and restored right after it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = designer.save();
        setrlimit(RLIMIT_FSIZE, &old);

        QVERIFY(!saved);
        // Exactly one error is reported to the user.
        QCOMPARE(m_ui->takeErrors().size(), 1);
        QCOMPARE(testfiles::readBytes(path()), before);
        // QDir::Hidden is included so that a hidden temporary file left by the failed write would
        // also be listed.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kassenbuch.frf")});
        QVERIFY(designer.document().isModified());
    }

    // Yes saves and closes, keeping the changed template. No closes without writing, and the
    // template in memory is no longer the changed one. Cancel leaves the window open, the file
    // unchanged and the changed template in place.
    void closingWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("fileChanged");
        QTest::addColumn<bool>("templateKept");
        QTest::newRow("yes saves") << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow("no drops the changes") << int(QMessageBox::No) << true << false << false;
        QTest::newRow("cancel stays open") << int(QMessageBox::Cancel) << false << false << true;
    }

    void closingWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, fileChanged);
        QFETCH(bool, templateKept);
        const QByteArray before = testfiles::readBytes(path());
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        designer.document().moveObjects({m_first}, {5, 0});
        const ReportTemplate changed = m_report->reportTemplate();
        QString question;
        m_ui->expectDialog(QStringLiteral("SaveChangesQuestion"), [&](QDialog &box) {
            question = static_cast<QMessageBox &>(box).text();
            return answer;
        });
        designer.reject();
        // The question names the full path of the loaded file.
        QCOMPARE(question, QStringLiteral("Save changes to %1?").arg(path()));
        QCOMPARE(designer.isVisible(), !closes);
        // The file counts as changed when its bytes differ from those read before the designer
        // opened.
        QCOMPARE(testfiles::readBytes(path()) != before, fileChanged);
        QCOMPARE(m_report->reportTemplate() == changed, templateKept);
    }

    void closingWithoutChangesAsksNothing()
    {
        ReportDesigner designer(*m_report, *m_ui);
        designer.show();
        // No dialog expectation is registered; the unmodified designer is expected to close
        // without asking.
        designer.reject();
        QVERIFY(!designer.isVisible());
    }

    // A report without pages opens on one empty page, which the designer can fill and save to
    // the loaded file name.
    void reportWithoutPagesGetsOnePage()
    {
        // An empty ReportTemplate, saved and loaded back, gives a report without pages.
        TemplateFile::save(ReportTemplate(), path());
        m_report->loadTemplate(path());
        QVERIFY(!m_report->hasPages());
        // After install, designReport opens the designer as the "ReportDesigner" dialog, which the
        // expectation below drives.
        ReportDesigner::install(*m_report, *m_ui);
        int bands = -1;
        m_ui->expectDialog(QStringLiteral("ReportDesigner"), [&](QDialog &dialog) {
            auto &designer = static_cast<ReportDesigner &>(dialog);
            // The designer opens with one band, that of the one empty page; adding an object to it
            // and saving writes the file at the loaded path.
            bands = int(designer.document().bands().size());
            designer.document().addObject(designer.document().bands().front(), ReportObject{});
            return designer.save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        m_report->designReport();
        QCOMPARE(bands, 1);
        QVERIFY(m_report->hasPages());
        QCOMPARE(TemplateFile::load(path()), m_report->reportTemplate());
    }

private:
    // True when the scripted UI services have recorded no problems.
    bool m_problemsFree() const { return m_ui->problems().isEmpty(); }
};

QTEST_MAIN(tst_ReportDesigner)
#include "tst_reportdesigner.moc"
