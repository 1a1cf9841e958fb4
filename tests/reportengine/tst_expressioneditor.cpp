/*
 * Tests the expression check and the expression editor against one fixed catalog of four datasets.
 * The data-driven check test passes a mode, a band dataset and an input to ExpressionCheck and
 * compares the problem string it returns. Where the syntax fails, the expected string is built
 * from the parser's own message, so only the part quoting the bracketed text is fixed here. The
 * editor tests build an ExpressionEditor whose callback receives each refusal. They drive setText,
 * accept and insert directly, and read the editor's entry tree and its child text widget named
 * ExpressionText.
 */
#include "Errors.h"
#include "Evaluator.h"
#include "Expression.h"
#include "ExpressionCheck.h"
#include "ExpressionEditor.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace kb::report;
using namespace Qt::StringLiterals;

// The check the expression editor runs before it accepts a text or a group condition, and the
// editor itself: what it offers and inserts, and that it refuses what the engine cannot read.
class tst_ExpressionEditor : public QObject
{
    Q_OBJECT

private:
    // Bookings as the main dataset, accounts, a query whose fields could not be read, the company.
    static DatasetCatalog catalog()
    {
        // The second constructor argument names the main dataset. An empty field list with a
        // non-empty reason marks a dataset whose fields could not be read; the check then lets
        // such a dataset take any field name.
        return DatasetCatalog({{u"frDBDataSet1"_s, {u"Datum"_s, u"Buchungsbetrag"_s, u"Text"_s}, {}},
                               {u"frDBDataSet2"_s, {u"KontoName"_s}, {}},
                               {u"frDBDataSet3"_s, {}, u"Query has no SQL"_s},
                               {u"Firma"_s, {u"Firma"_s, u"Print1"_s}, {}}},
                              u"frDBDataSet1"_s);
    }

    // The parser's own message for a text it cannot read.
    static QString parserMessage(const QString &expression)
    {
        // Returns the text of the kb::Error that parse throws, or an empty string if the text
        // parses. The expected rows therefore follow whatever wording the parser uses instead of
        // fixing it here.
        try {
            ExpressionParser::parse(expression);
        } catch (const kb::Error &e) {
            return e.text();
        }
        return {};
    }

    // Searches the whole tree, nested items included, for an exact text match and returns the
    // first hit, or null if there is none. Callers that dereference the result at once rely on the
    // entry existing.
    static QTreeWidgetItem *findEntry(QTreeWidget &tree, const QString &shown)
    {
        const QList<QTreeWidgetItem *> found = tree.findItems(shown, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

private slots:
    // condition chooses problemInCondition over problemInText. dataset is the band's dataset,
    // empty for objects outside any data band. problem is the expected message, empty when the
    // input is acceptable.
    void check_data()
    {
        QTest::addColumn<bool>("condition");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        const QString bookings = u"frDBDataSet1"_s;
        // A doubled opening bracket followed by plain text, next to real expressions, must raise
        // no problem.
        QTest::newRow("literal text and expressions") << false << bookings
                                                      << u"Summe [SUM(Buchungsbetrag, group)] am [DATE], [[netto]"_s << QString();
        QTest::newRow("another dataset's field, qualified") << false << bookings << u"[UPPER(frDBDataSet2.KontoName)]"_s << QString();
        QTest::newRow("company field outside the data") << false << QString() << u"Zeitraum: [Firma.Print1]"_s << QString();
        // With no band dataset, an unqualified field is looked up in the main dataset,
        // frDBDataSet1, which has Datum.
        QTest::newRow("unqualified outside the data: the main dataset") << false << QString() << u"[Datum]"_s << QString();
        QTest::newRow("a dataset whose fields are unknown takes any") << false << bookings << u"[frDBDataSet3.KontoName]"_s << QString();
        // A syntax error quotes the whole bracketed part, brackets included, then appends the
        // parser's message for the inner text alone.
        QTest::newRow("syntax: the parser's message") << false << bookings << u"Betrag: [Buchungsbetrag *]"_s
                                                      << u"\"[Buchungsbetrag *]\": "_s + parserMessage(u"Buchungsbetrag *"_s);
        QTest::newRow("unknown field of the band's dataset") << false << bookings << u"[Betrag]"_s
                                                             << u"\"[Betrag]\": unknown field \"Betrag\" in frDBDataSet1"_s;
        // Unqualified names resolve only in the band's dataset, so KontoName from frDBDataSet2 is
        // refused here.
        QTest::newRow("field of another dataset, unqualified") << false << bookings << u"[KontoName]"_s
                                                               << u"\"[KontoName]\": unknown field \"KontoName\" in frDBDataSet1"_s;
        QTest::newRow("unknown dataset") << false << bookings << u"[Kasse.Datum]"_s << u"\"[Kasse.Datum]\": unknown dataset \"Kasse\""_s;
        QTest::newRow("unknown function") << false << bookings << u"[SUMME(Buchungsbetrag)]"_s << u"\"[SUMME(Buchungsbetrag)]\": unknown function SUMME"_s;
        // A second opening bracket does not start a new expression. The part runs to the first
        // closing bracket, so the parser sees "PAGE von [PAGES".
        QTest::newRow("bracket left open") << false << QString() << u"Seite [PAGE von [PAGES]"_s
                                           << u"\"[PAGE von [PAGES]\": "_s + parserMessage(u"PAGE von [PAGES"_s);
        // With no closing bracket at all, the quote is the whole text, including what comes before
        // the bracket, and the reason is the missing ']'.
        QTest::newRow("no closing bracket") << false << QString() << u"Seite [PAGE"_s << u"\"Seite [PAGE\": missing ']'"_s;
        // A condition is a bare expression without brackets, checked against the dataset passed,
        // here frDBDataSet2.
        QTest::newRow("condition") << true << u"frDBDataSet2"_s << u"UPPER(KontoName)"_s << QString();
        // Problems in a condition still quote the text wrapped in brackets, in the same format as
        // text mode.
        QTest::newRow("condition: the parser's message") << true << bookings << u"Datum ="_s << u"\"[Datum =]\": "_s + parserMessage(u"Datum ="_s);
        // An empty condition is refused: it goes to the parser, and the parser's message for the
        // empty string is reported.
        QTest::newRow("empty condition") << true << bookings << QString() << u"\"[]\": "_s + parserMessage(QString());
    }

    void check()
    {
        QFETCH(bool, condition);
        QFETCH(QString, dataset);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const DatasetCatalog datasets = catalog();
        const ExpressionCheck check(datasets);
        QCOMPARE(condition ? check.problemInCondition(text, dataset) : check.problemInText(text, dataset), problem);
    }

    // OK with a broken text shows the engine's reason and keeps the editor open; with a good one
    // it closes.
    void okRefusesWhatTheEngineCannotRead()
    {
        const DatasetCatalog datasets = catalog();
        QStringList shown;
        // The last argument receives each refusal message. Collecting them into shown lets the
        // test count how often the editor reported one.
        ExpressionEditor editor(datasets, ExpressionEditor::Mode::Text, u"frDBDataSet1"_s, [&](const QString &text) { shown << text; });
        // The editor is shown so that isVisible can tell whether accept closed it.
        editor.show();
        editor.setText(u"[Buchungsbetrag *]"_s);
        editor.accept();
        QCOMPARE(shown, QStringList{u"\"[Buchungsbetrag *]\": "_s + parserMessage(u"Buchungsbetrag *"_s)});
        QVERIFY(editor.isVisible());
        // A refused accept leaves the result at Rejected, the dialog's initial result.
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        editor.setText(u"[Buchungsbetrag * 2]"_s);
        editor.accept();
        // The valid text adds no message, so the count stays at one.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    void insert_data()
    {
        // mode carries ExpressionEditor::Mode as an int. cursor is the expected caret position
        // after the insertion.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        const int text = int(ExpressionEditor::Mode::Text);
        const int condition = int(ExpressionEditor::Mode::Condition);
        // Insertion goes after "Am ". "Am [Datum]" is 10 characters, and the caret ends after the
        // closing bracket.
        QTest::newRow("field of the band's dataset") << text << u"Datum"_s << u"Am [Datum]"_s << 10;
        // A field outside the band's dataset is inserted qualified. 27 is the full length of "Am
        // [frDBDataSet2.KontoName]".
        QTest::newRow("field of another dataset") << text << u"KontoName"_s << u"Am [frDBDataSet2.KontoName]"_s << 27;
        QTest::newRow("company field") << text << u"Print1"_s << u"Am [Firma.Print1]"_s << 17;
        // "Am [UPPER(" is 10 characters, so the caret sits between the parentheses, ready for the
        // argument.
        QTest::newRow("function: the cursor in its parentheses") << text << u"UPPER"_s << u"Am [UPPER()]"_s << 10;
        // The entry's word value is dropped. "Am [SUM(" is 8 characters, which leaves the caret
        // where the value goes, before ", page".
        QTest::newRow("aggregate with scope: the cursor at its value") << text << u"SUM(value, page)"_s << u"Am [SUM(, page)]"_s << 8;
        QTest::newRow("variable") << text << u"PAGES"_s << u"Am [PAGES]"_s << 10;
        // In condition mode nothing is wrapped in brackets; 8 is the length of "Am Datum".
        QTest::newRow("condition: without brackets") << condition << u"Datum"_s << u"Am Datum"_s << 8;
        // The Functions heading is a group node. Inserting it leaves the text unchanged and the
        // caret at 3.
        QTest::newRow("a heading inserts nothing") << text << u"Functions"_s << u"Am "_s << 3;
    }

    void insert()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        const DatasetCatalog datasets = catalog();
        // Mode(mode) turns the int column back into the enum. The callback does nothing because
        // this test never accepts.
        ExpressionEditor editor(datasets, ExpressionEditor::Mode(mode), u"frDBDataSet1"_s, [](const QString &) {});
        editor.setText(u"Am "_s);
        // Each expected text puts the entry after "Am ", so the caret must be at the end of the
        // text set above.
        QTreeWidgetItem *item = findEntry(editor.entries(), entry);
        QVERIFY(item);
        editor.insert(*item);
        QCOMPARE(editor.text(), text);
        // The caret is read through the inner text widget, found by its object name, so renaming
        // that child breaks this test.
        QCOMPARE(editor.findChild<QPlainTextEdit *>(u"ExpressionText"_s)->textCursor().position(), cursor);
    }

    // What the editor lists: every dataset with its fields (or why not), and only functions the
    // engine knows.
    void entries()
    {
        const DatasetCatalog datasets = catalog();
        ExpressionEditor editor(datasets, ExpressionEditor::Mode::Text, {}, [](const QString &) {});
        QTreeWidget &tree = editor.entries();
        QVERIFY(findEntry(tree, u"frDBDataSet1 (main dataset)"_s));
        // Firma has exactly its two catalog fields as children.
        QCOMPARE(findEntry(tree, u"Firma"_s)->childCount(), 2);
        // A dataset without readable fields gets one child carrying the catalog's reason in place
        // of field entries.
        QCOMPARE(findEntry(tree, u"frDBDataSet3"_s)->child(0)->text(0), u"Fields not available: Query has no SQL"_s);
        QTreeWidgetItem *functions = findEntry(tree, u"Functions"_s);
        // Guards against an empty list passing the loop below trivially.
        QVERIFY(functions->childCount() > 10);
        // Every child of Functions must be a name the Evaluator knows, so the editor never offers
        // a function the engine would reject.
        for (int i = 0; i < functions->childCount(); ++i)
            QVERIFY2(Evaluator::knowsFunction(functions->child(i)->text(0)), qPrintable(functions->child(i)->text(0)));
        // An aggregate's entry lists its forms, with a scope, as children; the first here is
        // COUNT(group).
        QCOMPARE(findEntry(tree, u"COUNT"_s)->child(0)->text(0), u"COUNT(group)"_s);
    }
};

QTEST_MAIN(tst_ExpressionEditor)
#include "tst_expressioneditor.moc"
