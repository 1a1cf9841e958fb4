/*
 * Drives QtUiServices' modal dialogs without a user. Before each call, a zero-delay timer is
 * queued. It fires once the dialog's own event loop runs, records what the dialog shows, and then
 * clicks, accepts or rejects it. What it records lands in locals that are compared after the
 * blocking call returns. A nested dialog, such as a question raised from inside a file dialog, is
 * handled by queuing a second timer from within the first callback. All slots share the one m_ui
 * instance.
 */
#include "QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using kb::QtUiServices;

namespace {

// Plays the user's part in the next modal dialog as soon as its event loop runs.
template <typename Dialog>
void onNextModal(std::function<void(Dialog *)> act)
{
    // The timer only fires once an event loop processes it, which is inside the dialog's exec; act
    // is captured by value because the parameter is gone by then. qobject_cast yields null when no
    // modal widget of type Dialog is active.
    QTimer::singleShot(0, qApp, [act] { act(qobject_cast<Dialog *>(QApplication::activeModalWidget())); });
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    // Sorting makes the comparison independent of the order in which the box lays out its buttons,
    // so expected lists are written alphabetically, e.g. &Ja before &Nein.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Button texts keep their mnemonic ampersand, so callers pass "&Ja", not "Ja".
void click(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button->click();
    }
    // When no button matches, as with the null text of the closed row, rejecting the box plays the
    // user closing it.
    box->reject();
}

// Types the name into the file dialog and presses its accept button; the dialog is cancelled when
// it stays open.
void chooseInDialog(QFileDialog *dialog, const QString &name)
{
    // Relies on the object name of the line edit inside QFileDialog's widget-based dialog.
    dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(name);
    static_cast<QDialog *>(dialog)->accept();
    // accept can leave the dialog open, for example after a nested question answered with Nein;
    // rejecting then ends exec so the call under test returns.
    if (dialog->isVisible())
        dialog->reject();
}

// Snapshot of a message box taken inside the timer callback, because the box is gone once the call
// under test returns.
struct SeenBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString details;
};

} // namespace

class TstQtUiServices : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxes_data();
    void messageBoxes();
    void errorDisplayOffersTheDetails();
    void confirmGoesOnOnlyWithJa_data();
    void confirmGoesOnOnlyWithJa();
    void inputBox_data();
    void inputBox();
    void chooseDirectoryCreatesATypedDirectory_data();
    void chooseDirectoryCreatesATypedDirectory();
    void saveFileName_data();
    void saveFileName();
    void chooseColor();

private:
    // One instance serves every slot; no slot relies on state left by another.
    QtUiServices m_ui;
};

void TstQtUiServices::messageBoxes_data()
{
    // Each row carries the call that opens its box, so one test body checks caption, text, icon
    // and buttons for every kind of message.
    QTest::addColumn<std::function<void(QtUiServices &)>>("show");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QStringList>("buttons");
    const QStringList ok{u"OK"_s};
    QTest::newRow("confirmation") << std::function([](QtUiServices &ui) { ui.confirm(u"Löschen?"_s); })
                                  << u"Bestätigung"_s << u"Löschen?"_s << QMessageBox::Question
                                  << QStringList{u"&Ja"_s, u"&Nein"_s};
    QTest::newRow("warning") << std::function([](QtUiServices &ui) { ui.warning(u"Achtung"_s); })
                             << u"Warnung"_s << u"Achtung"_s << QMessageBox::Warning << ok;
    QTest::newRow("information") << std::function([](QtUiServices &ui) { ui.information(u"Gesichert"_s); })
                                 << u"Information"_s << u"Gesichert"_s << QMessageBox::Information << ok;
    QTest::newRow("plain message") << std::function([](QtUiServices &ui) { ui.message(u"Hallo"_s); })
                                   << u"Vuno Kassenbuch"_s << u"Hallo"_s << QMessageBox::NoIcon << ok;
    // The error text is shown with a final full stop added: "Fehler" appears as "Fehler.".
    QTest::newRow("general error display") << std::function([](QtUiServices &ui) { ui.showError(u"Fehler"_s); })
                                           << u"Vuno Kassenbuch"_s << u"Fehler."_s << QMessageBox::Critical << ok;
}

// A translated failure keeps the original text behind a details button.
void TstQtUiServices::errorDisplayOffersTheDetails()
{
    SeenBox seen;
    onNextModal<QMessageBox>([&seen](QMessageBox *box) {
        // Setting detailed text makes QMessageBox add its own toggle button, hence two buttons, of
        // which only OK is checked by name.
        seen = {box->windowTitle(), box->text(), box->icon(), buttonTexts(box), box->detailedText()};
        click(box, u"OK"_s);
    });
    m_ui.showDetailedError(u"Der Datenträger ist voll"_s, u"database or disk is full"_s);
    QCOMPARE(seen.text, u"Der Datenträger ist voll."_s);
    QCOMPARE(seen.details, u"database or disk is full"_s);
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains(u"OK"_s));
}

void TstQtUiServices::messageBoxes()
{
    QFETCH(std::function<void(QtUiServices &)>, show);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QStringList, buttons);
    SeenBox seen;
    onNextModal<QMessageBox>([&seen](QMessageBox *box) {
        seen = {box->windowTitle(), box->text(), box->icon(), buttonTexts(box), box->detailedText()};
        // Clicking whichever button comes first ends exec; for the confirmation row the answer
        // given is not what this test checks.
        box->buttons().constFirst()->click();
    });
    show(m_ui);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.buttons, buttons);
    // No row here supplies details, so the details text must stay empty.
    QCOMPARE(seen.details, QString());
}

void TstQtUiServices::confirmGoesOnOnlyWithJa_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Ja") << u"&Ja"_s << true;
    QTest::newRow("Nein") << u"&Nein"_s << false;
    // A null text matches no button, so click rejects the box; closing it must count as a no.
    QTest::newRow("closed") << QString() << false;
}

void TstQtUiServices::confirmGoesOnOnlyWithJa()
{
    QFETCH(QString, button);
    QFETCH(bool, answer);
    onNextModal<QMessageBox>([button](QMessageBox *box) { click(box, button); });
    QCOMPARE(m_ui.confirm(u"Weiter?"_s), answer);
}

void TstQtUiServices::inputBox_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("result");
    QTest::newRow("OK returns the text typed") << true << u"CHF"_s;
    QTest::newRow("Abbrechen returns the default") << false << u"€"_s;
}

void TstQtUiServices::inputBox()
{
    QFETCH(bool, accept);
    QFETCH(QString, result);
    QStringList seen;
    onNextModal<QInputDialog>([&seen, accept](QInputDialog *dialog) {
        seen << dialog->windowTitle() << dialog->labelText() << dialog->textValue();
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            seen << button->text();
        // The new value is set in both rows, but only accepting lets it through; rejecting makes
        // inputBox return the default passed in.
        dialog->setTextValue(u"CHF"_s);
        accept ? dialog->accept() : dialog->reject();
    });
    // ok starts as the opposite of the expected outcome, so the check after the call proves
    // inputBox wrote it.
    bool ok = !accept;
    QCOMPARE(m_ui.inputBox(u"Eingabe"_s, u"Währungs-Kürzel:"_s, u"€"_s, &ok), result);
    QCOMPARE(ok, accept);
    // The dialog must open with the default text and the German button labels, listed in the order
    // findChildren returns them.
    QCOMPARE(seen, (QStringList{u"Eingabe"_s, u"Währungs-Kürzel:"_s, u"€"_s, u"OK"_s, u"Abbrechen"_s}));
}

void TstQtUiServices::chooseDirectoryCreatesATypedDirectory_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Ja creates it with its parents") << u"&Ja"_s << true;
    QTest::newRow("Nein keeps the chooser open") << u"&Nein"_s << false;
}

void TstQtUiServices::chooseDirectoryCreatesATypedDirectory()
{
    QFETCH(QString, answer);
    QFETCH(bool, chosen);
    QTemporaryDir root;
    // Two levels below the root, so creating it also needs its parent folder.
    const QString target = root.filePath(u"Sicherung/2026"_s);
    QString question;
    QString title;
    onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        // Queued from inside the file dialog's callback, so this timer fires in the event loop of
        // the question box that opens during chooseInDialog's accept.
        onNextModal<QMessageBox>([&question, answer](QMessageBox *box) {
            question = box->text();
            click(box, answer);
        });
        chooseInDialog(dialog, target);
    });
    const QString result = m_ui.chooseDirectory(u"Verzeichnis auswählen"_s, root.path());
    QCOMPARE(title, u"Verzeichnis auswählen"_s);
    QCOMPARE(question, u"Das angegebene Verzeichnis existiert nicht. Soll es angelegt werden?"_s);
    // After Nein the chooser stays open, chooseInDialog rejects it, the result is empty and no
    // folder is created.
    QCOMPARE(result, chosen ? target : QString());
    QCOMPARE(QDir(target).exists(), chosen);
}

void TstQtUiServices::saveFileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    // bericht has no suffix, so the default suffix csv passed in the options is appended.
    QTest::newRow("default suffix added") << u"bericht"_s << true << QString() << u"bericht.csv"_s;
    // alt.csv is created below before the dialog opens, so choosing it raises the overwrite
    // question.
    QTest::newRow("existing file replaced after Ja") << u"alt.csv"_s << true << u"&Ja"_s << u"alt.csv"_s;
    QTest::newRow("existing file kept after Nein") << u"alt.csv"_s << true << u"&Nein"_s << QString();
    // With confirmOverwrite false the existing file is returned without a question, and the empty
    // answer queues no message-box handler.
    QTest::newRow("no question when not asked for") << u"alt.csv"_s << false << QString() << u"alt.csv"_s;
}

void TstQtUiServices::saveFileName()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmOverwrite);
    QFETCH(QString, answer);
    QFETCH(QString, result);
    QTemporaryDir dir;
    QFile existing(dir.filePath(u"alt.csv"_s));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString question;
    onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        // A handler is queued only when the row expects a question; otherwise question stays empty
        // and is checked to be so.
        if (!answer.isEmpty()) {
            onNextModal<QMessageBox>([&question, answer](QMessageBox *box) {
                question = box->text();
                click(box, answer);
            });
        }
        chooseInDialog(dialog, typed);
    });
    QString filter;
    // The braced pair gives the default suffix and whether to ask before overwriting; filter
    // receives the selected filter line.
    const QString path = m_ui.saveFileName(u"Daten exporieren"_s, dir.path(),
                                           u"CSV-Dateien (*.csv *.txt);;alle Dateien (*)"_s, u"Export.csv"_s,
                                           {u"csv"_s, confirmOverwrite}, &filter);
    QCOMPARE(path, result.isEmpty() ? QString() : dir.filePath(result));
    // On cancel the filter stays empty; otherwise it is the first filter line, the one QFileDialog
    // selects by default.
    QCOMPARE(filter, result.isEmpty() ? QString() : u"CSV-Dateien (*.csv *.txt)"_s);
    QCOMPARE(question, answer.isEmpty() ? QString() : u"Die Datei alt.csv existiert bereits. Soll sie ersetzt werden?"_s);
}

void TstQtUiServices::chooseColor()
{
    QStringList seen;
    onNextModal<QColorDialog>([&seen](QColorDialog *dialog) {
        seen << dialog->windowTitle();
        const QDialogButtonBox *buttons = dialog->findChild<QDialogButtonBox *>();
        seen << buttons->button(QDialogButtonBox::Ok)->text() << buttons->button(QDialogButtonBox::Cancel)->text();
        dialog->accept();
    });
    // Accepting without changes returns the initial colour, while the title and the OK and
    // Abbrechen labels are recorded on the way.
    QCOMPARE(m_ui.chooseColor(QColor(0x12, 0x34, 0x56)), QColor(0x12, 0x34, 0x56));
    QCOMPARE(seen, (QStringList{u"Farbe"_s, u"OK"_s, u"Abbrechen"_s}));
    onNextModal<QColorDialog>([](QColorDialog *dialog) { dialog->reject(); });
    // Rejecting yields an invalid QColor, which is how callers tell a cancel from a choice.
    QVERIFY(!m_ui.chooseColor(Qt::red).isValid());
}

QTEST_MAIN(TstQtUiServices)
#include "tst_qtuiservices.moc"
