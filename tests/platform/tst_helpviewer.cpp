/*
 * Tests HelpFile parsing, keyword search and index order, and the HelpViewer window, using both
 * the help file built with the program (KB_HELP_FILE) and a small inline fixture written into a
 * temporary directory. The viewer tests find its widgets by object name (helpBrowser, helpTabs,
 * helpIndexFilter, helpIndex, helpNoMatch, helpContents), so these names must stay. cleanup
 * requires that no top-level widget remains after a test, so a viewer's window must not outlive
 * the HelpViewer. Link clicks go through the window system, which needs the window exposed first.
 * A damaged file must make every viewer command fail with one message and leave the file
 * unchanged.
 */
#include "ErrorOf.h"
#include "HelpFile.h"
#include "HelpViewer.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

using namespace kb;

namespace {

// Tests that use context numbers 11 and 16 to 21 depend on the content of this built file.
const QString builtHelpFile = QStringLiteral(KB_HELP_FILE);

// A small help file whose keywords exercise every rule of the keyword search.
const QByteArray fixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<help contents="1">
  <topic id="1" title="Inhalt">
    <keyword>Übersicht</keyword>
    <body><![CDATA[<p><a href="topic:2">Konten</a></p>]]></body>
  </topic>
  <book title="Stammdaten">
    <topic id="2" title="Konten">
      <keyword>Konto</keyword>
      <keyword>Konto anlegen</keyword>
      <keyword>Minuskonto</keyword>
      <keyword>Zahl</keyword>
      <body><![CDATA[<p>Konten</p>]]></body>
    </topic>
    <topic id="3" title="Kontakt">
      <keyword>Kontakt</keyword>
      <keyword>apfel</keyword>
      <body><![CDATA[<p>Kontakt</p>]]></body>
    </topic>
  </book>
  <topic id="4" title="Eingabe">
    <keyword>Kontoname</keyword>
    <keyword>minuskonto</keyword>
    <keyword>Ärger</keyword>
    <body><![CDATA[<p>Eingabe</p>]]></body>
  </topic>
</help>
)";

// Always names the file kasse.hlp inside dir, so each temporary directory holds one help file; a
// failed or short write aborts the whole run through qFatal instead of failing a single test.
QString writeHelpFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("kasse.hlp"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QTextBrowser *browserOf(const HelpViewer &viewer)
{
    // Dereferences viewer.window(), so call it only after the viewer has shown something.
    return viewer.window()->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
}

// Clicks the first link of the page on display that leads to href. The click goes through the
// window system, so a window blocked by a modal dialog does not receive it.
void clickLink(QTextBrowser *browser, const QString &href)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        // Each fragment is a run of text in one character format, so the first one carrying href
        // is the link text.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            // One character past the fragment's start lies inside the link, so the centre of
            // cursorRect falls on the link text and not on its left edge.
            cursor.setPosition(fragment.fragment().position() + 1);
            QWidget *window = browser->window();
            // cursorRect is in viewport coordinates; mapping it to the top-level window gives the
            // point that the window handle's mouse event expects.
            const QPoint point = browser->viewport()->mapTo(window, browser->cursorRect(cursor).center());
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no link to %1 on the page").arg(href)));
}

} // namespace

class TstHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void contextNumbersOpenTheirTopics_data();
    void contextNumbersOpenTheirTopics();
    void unknownContextNumberShowsTheContents();
    void keywordSearchInTheBuiltFile_data();
    void keywordSearchInTheBuiltFile();
    void keywordSearchUsesTheFirst255Characters();
    void bestTopic_data();
    void bestTopic();
    void indexIsInGermanOrderAndMergesCase();
    void linksLeadToTheirTopicsAndBack();
    void helpAskedForInAModalDialogCanBeUsed();
    void missingHelpFileDoesNothing();
    void damagedHelpFileIsReported_data();
    void damagedHelpFileIsReported();
    void closeHidesTheWindow();
};

void TstHelpViewer::cleanup()
{
    // Runs after every test: a viewer window or dialog left open makes that test fail.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TstHelpViewer::contextNumbersOpenTheirTopics_data()
{
    QTest::addColumn<int>("contextNumber");
    QTest::addColumn<QString>("title");
    // Numbers and titles as they stand in the built file; a renumbered or renamed topic fails
    // here.
    QTest::newRow("export") << 11 << QStringLiteral("Buchungen exportieren");
    QTest::newRow("accounts") << 16 << QStringLiteral("Konten");
    QTest::newRow("account groups") << 17 << QStringLiteral("Konten-Gruppen");
    QTest::newRow("standard texts") << 18 << QStringLiteral("Textvorgaben");
    QTest::newRow("companies") << 19 << QStringLiteral("Firmen");
    QTest::newRow("cash count") << 20 << QStringLiteral("Kasse auszählen");
    QTest::newRow("contact") << 21 << QStringLiteral("Kontakt");
}

void TstHelpViewer::contextNumbersOpenTheirTopics()
{
    QFETCH(int, contextNumber);
    QFETCH(QString, title);
    const std::optional<HelpFile> file = HelpFile::read(builtHelpFile);
    QVERIFY2(file.has_value(), qPrintable(builtHelpFile));
    const HelpTopic *topic = file->topic(contextNumber);
    QVERIFY(topic);
    QCOMPARE(topic->title, title);
    QVERIFY(!topic->html.trimmed().isEmpty());

    HelpViewer viewer(builtHelpFile);
    viewer.showTopic(contextNumber);
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.currentTopic(), contextNumber);
    // The page on display begins with the title, so the topic's page is shown and not only its
    // number recorded.
    QVERIFY(browserOf(viewer)->toPlainText().startsWith(title));
}

void TstHelpViewer::unknownContextNumberShowsTheContents()
{
    HelpViewer viewer(builtHelpFile);
    // A number that is no topic opens the contents topic without raising an error.
    viewer.showTopic(9999);
    QCOMPARE(viewer.currentTopic(), HelpFile::read(builtHelpFile)->contentsTopic());
}

void TstHelpViewer::keywordSearchInTheBuiltFile_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("topic");   // 0: the user must choose in the index
    QTest::addColumn<bool>("listed");
    QTest::newRow("keyword of one topic") << QStringLiteral("Kassenzählung") << 20 << true;
    QTest::newRow("other case, blanks around") << QStringLiteral("  kontakt ") << 21 << true;
    QTest::newRow("beginning of a keyword") << QStringLiteral("Export-Vor") << 11 << true;
    // Several topics share this keyword, so no topic is opened and the user must choose in the
    // listed index.
    QTest::newRow("keyword of several topics") << QStringLiteral("Minuskonto") << 0 << true;
    QTest::newRow("no keyword") << QStringLiteral("Xylophon") << 0 << false;
}

void TstHelpViewer::keywordSearchInTheBuiltFile()
{
    QFETCH(QString, word);
    QFETCH(int, topic);
    QFETCH(bool, listed);
    HelpViewer viewer(builtHelpFile);
    viewer.searchKeyword(word);
    QVERIFY(viewer.isVisible());
    // Without a single match the contents topic stays on display; for example, Xylophon leaves
    // currentTopic() at contentsTopic().
    const int shown = topic ? topic : HelpFile::read(builtHelpFile)->contentsTopic();
    QCOMPARE(viewer.currentTopic(), shown);

    QWidget *window = viewer.window();
    // Every search switches the tabs to index 1, whether or not it finds something.
    QCOMPARE(window->findChild<QTabWidget *>(QStringLiteral("helpTabs"))->currentIndex(), 1);
    // The filter shows the trimmed word, so "  kontakt " appears as "kontakt".
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("helpIndexFilter"))->text(), word.trimmed());
    const QTreeWidget *index = window->findChild<QTreeWidget *>(QStringLiteral("helpIndex"));
    QStringList shownKeywords;
    for (int row = 0; row < index->topLevelItemCount(); ++row) {
        if (!index->topLevelItem(row)->isHidden())
            shownKeywords << index->topLevelItem(row)->text(0);
    }
    // Each visible keyword contains the word, ignoring case; a keyword that does not contain it is
    // hidden.
    for (const QString &keyword : shownKeywords)
        QVERIFY2(keyword.contains(word.trimmed(), Qt::CaseInsensitive), qPrintable(keyword));
    QCOMPARE(!shownKeywords.isEmpty(), listed);
    // The no-match label is shown exactly when the filter leaves no keyword visible.
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("helpNoMatch"))->isHidden(), listed);
}

void TstHelpViewer::keywordSearchUsesTheFirst255Characters()
{
    // Kontakt is padded with blanks to 255 characters, and Rest lies beyond them and is cut off;
    // the trimmed remainder Kontakt finds topic 21, whereas all 259 characters would match no
    // keyword.
    const QString word = QStringLiteral("Kontakt").leftJustified(255) + QStringLiteral("Rest");
    HelpViewer viewer(builtHelpFile);
    viewer.searchKeyword(word);
    QCOMPARE(viewer.currentTopic(), 21);
}

void TstHelpViewer::bestTopic_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("topic");
    // Konto equals a keyword of topic 2, while Kontoname of topic 4 only begins with it; the equal
    // keyword wins.
    QTest::newRow("equal keyword beats longer ones") << QStringLiteral("Konto") << 2;
    QTest::newRow("case and umlaut case ignored") << QStringLiteral("ÜBERSICHT") << 1;
    // Only Konto anlegen, of topic 2, begins with "Konto a".
    QTest::newRow("beginnings all of one topic") << QStringLiteral("Konto a") << 2;
    // Kont begins keywords of topics 2 (Konto), 3 (Kontakt) and 4 (Kontoname), so no single topic
    // is best and the result is 0.
    QTest::newRow("beginnings of two topics") << QStringLiteral("Kont") << 0;
    // minuskonto is a keyword of topics 2 and 4 when case is ignored.
    QTest::newRow("keyword of two topics") << QStringLiteral("minusKONTO") << 0;
    // The blank word counts as empty and matches nothing rather than every keyword.
    QTest::newRow("blank word") << QStringLiteral("   ") << 0;
    QTest::newRow("unknown word") << QStringLiteral("Xylophon") << 0;
}

void TstHelpViewer::bestTopic()
{
    QFETCH(QString, word);
    QFETCH(int, topic);
    QCOMPARE(HelpFile::parse(fixture).bestTopicFor(word), topic);
}

void TstHelpViewer::indexIsInGermanOrderAndMergesCase()
{
    const HelpFile file = HelpFile::parse(fixture);
    QStringList keywords;
    for (const HelpIndexEntry &entry : file.index())
        keywords << entry.keyword;
    const QStringList germanOrder = QStringLiteral(
        "apfel|Ärger|Kontakt|Konto|Konto anlegen|Kontoname|Minuskonto|Übersicht|Zahl").split(u'|');
    QCOMPARE(keywords, germanOrder);
    // Entry 6 is the merged keyword, spelled Minuskonto and listing its topics in ascending order.
    const HelpIndexEntry &minus = file.index().at(6);
    QCOMPARE(minus.topics, QList<int>({2, 4}));
}

void TstHelpViewer::linksLeadToTheirTopicsAndBack()
{
    QTemporaryDir dir;
    HelpViewer viewer(writeHelpFile(dir, fixture));
    viewer.showContents();
    // clickLink sends a real mouse event, which reaches only an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(viewer.window()));
    QTextBrowser *browser = browserOf(viewer);
    clickLink(browser, QStringLiteral("topic:2"));
    QCOMPARE(viewer.currentTopic(), 2);
    const QTreeWidget *contents = viewer.window()->findChild<QTreeWidget *>(QStringLiteral("helpContents"));
    // Following a link also selects that topic in the contents tree.
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("Konten"));

    // The browser's history returns to the contents page, and currentTopic follows the page on
    // display.
    browser->backward();
    QCOMPARE(viewer.currentTopic(), 1);
}

void TstHelpViewer::helpAskedForInAModalDialogCanBeUsed()
{
    QTemporaryDir dir;
    HelpViewer viewer(writeHelpFile(dir, fixture));
    QDialog dialog;
    int shownAfterClick = 0;
    // A zero timer fires inside dialog.exec()'s event loop, so the viewer is used while the modal
    // dialog is open.
    QTimer::singleShot(0, &dialog, [&] {
        // The guard closes the dialog even when a QVERIFY returns early from the lambda, so exec()
        // ends and the test cannot hang.
        const auto closeDialog = qScopeGuard([&] { dialog.reject(); });
        viewer.showContents();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.window()));
        clickLink(browserOf(viewer), QStringLiteral("topic:2"));
        shownAfterClick = viewer.currentTopic();
    });
    dialog.exec();
    // The click reached the viewer although a modal dialog was open.
    QCOMPARE(shownAfterClick, 2);
}

void TstHelpViewer::missingHelpFileDoesNothing()
{
    QTemporaryDir dir;
    // The file is never written, so the viewer has nothing to show.
    HelpViewer viewer(dir.filePath(QStringLiteral("kasse.hlp")));
    QVERIFY(!viewer.isAvailable());
    viewer.showContents();
    viewer.searchKeyword(QStringLiteral("Konto"));
    viewer.showTopic(21);
    viewer.close();
    // No window is created for a missing file, and currentTopic stays 0.
    QVERIFY(!viewer.window());
    QCOMPARE(viewer.currentTopic(), 0);
}

void TstHelpViewer::damagedHelpFileIsReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Sie ist keine Hilfedatei dieses Programms.");
    QTest::newRow("not XML") << QByteArray("HLP\x01\x02") << QStringLiteral("Sie ist keine Hilfedatei dieses Programms.");
    QTest::newRow("other root element") << QByteArray("<html contents=\"1\"/>")
                                        << QStringLiteral("Sie ist keine Hilfedatei dieses Programms.");
    QTest::newRow("contents page is no topic") << QByteArray("<help contents=\"2\"><topic id=\"1\" title=\"A\"/></help>")
                                               << QStringLiteral("Ihre Inhaltsseite 2 fehlt.");
    QTest::newRow("context number given twice")
        << QByteArray("<help contents=\"1\"><topic id=\"1\" title=\"A\"/><topic id=\"1\" title=\"B\"/></help>")
        << QStringLiteral("Die Themennummer 1 kommt zweimal vor.");
    // Half the fixture stops inside the document; the reason gives the line where reading stopped.
    QTest::newRow("truncated") << fixture.left(fixture.size() / 2) << QStringLiteral("Sie ist beschädigt (Zeile 13).");
    // 60,000 levels of nesting must be refused with the 64-level limit instead of being read.
    QTest::newRow("60,000 nested books")
        << "<help contents=\"1\"><topic id=\"1\" title=\"A\"/>" + QByteArray("<book title=\"B\">").repeated(60000)
               + QByteArray("</book>").repeated(60000) + "</help>"
        << QStringLiteral("Ihre Bücher sind tiefer als 64 Ebenen verschachtelt.");
    // One byte more than 16 MB.
    QTest::newRow("larger than 16 MB") << QByteArray(16 * 1024 * 1024 + 1, ' ') << QStringLiteral("Sie ist größer als 16 MB.");
}

// The program starts all the same; every help command then says why there is no help.
void TstHelpViewer::damagedHelpFileIsReported()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeHelpFile(dir, content);
    // The common sentence with the path, followed by the row's reason.
    const QString message = QStringLiteral("Die Hilfedatei %1 kann nicht angezeigt werden. %2").arg(path, reason);

    HelpViewer viewer(path);
    QVERIFY(!viewer.isAvailable());
    QCOMPARE(test::errorOf([&] { viewer.showContents(); }), message);
    QCOMPARE(test::errorOf([&] { viewer.searchKeyword(QStringLiteral("Konto")); }), message);
    QCOMPARE(test::errorOf([&] { viewer.showTopic(21); }), message);
    // With no window ever created, close leaves window() null.
    viewer.close();
    QVERIFY(!viewer.window());
    // Reading the file to report it never changes its content.
    QCOMPARE(testfiles::readBytes(path), content);
}

void TstHelpViewer::closeHidesTheWindow()
{
    HelpViewer viewer(builtHelpFile);
    QVERIFY(viewer.isAvailable());
    // Closing before anything has been shown creates no window.
    viewer.close();
    QVERIFY(!viewer.window());

    viewer.showContents();
    QWidget *window = viewer.window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Vuno Kassenbuch - Hilfe"));
    QVERIFY(viewer.isVisible());
    viewer.close();
    // close hides the window but keeps it.
    QVERIFY(!viewer.isVisible());

    viewer.showTopic(16);
    // Showing again reuses the same window instead of building a new one.
    QCOMPARE(viewer.window(), window);
    QVERIFY(viewer.isVisible());
    QCOMPARE(viewer.currentTopic(), 16);
}

QTEST_MAIN(TstHelpViewer)
#include "tst_helpviewer.moc"
