/*
 * Tests the master-data list and edit dialogs for companies, accounts, groups and texts, each test
 * on a new fixture with its own program directory and set-up data. A test usually seeds the
 * database file with SQL, opens the data module, builds a list dialog with listDialog and clicks
 * its buttons by object name. The modal edit dialogs that the list opens are answered by callbacks
 * registered with expectDialog, and the queued confirmations answer its questions. Each test then
 * compares the stored columns, the cursor states and the messages recorded by the scripted UI
 * services.
 */
#include "DatevTables.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "MasterDataFixture.h"
#include "TFirmaForm.h"
#include "TGruppeEditForm.h"
#include "TGruppeForm.h"
#include "TKontenForm.h"
#include "TTextForm.h"
#include "UiCheck.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kb;
using namespace kb::test;
using namespace Qt::StringLiterals;

using Shown = ScriptedUiServices::Shown;
using Kind = ScriptedUiServices::Kind;

// QTest runs every private slot as a test; a slot with a _data twin runs once per row that the
// twin adds, and reads that row with QFETCH.
class TstMasterDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before and cleanup after every test function, and for data-driven tests
    // before and after each row.
    void init();
    void cleanup();

    void newRecordProposesTheDefaultName_data();
    void newRecordProposesTheDefaultName();
    void cancellingANewRecordLeavesTheTable_data();
    void cancellingANewRecordLeavesTheTable();
    void doubleClickEditsExactlyThatCompany();
    void aHalfTypedBookingLandsInItsOwnCompany();
    void deletingACompanyWithBookingsAsksTwice_data();
    void deletingACompanyWithBookingsAsksTwice();
    void editingAnEmptyTableStartsANewCompany();
    void aRefusedStoreKeepsTheDialogOpenWithTheChange();
    void editDialogCaptionsFitInALargerFont_data();
    void editDialogCaptionsFitInALargerFont();
    void entryFieldsTakeNoMoreThanTheirField_data();
    void entryFieldsTakeNoMoreThanTheirField();

    void deletingAUsedAccountIsRefused();
    void deletingAnUnusedAccountKeepsItsGroupLinks();
    void anAccountKeepsItsTaxKey();
    void theCompanyDialogOffersTheDatevSettingsWhenTheProgramHasThem();

    void assigningAnAccountTwiceToOneGroup();
    void assignAndRemoveRefuseInTheirOrder_data();
    void assignAndRemoveRefuseInTheirOrder();
    void deletingAGroupRemovesExactlyItsLinks();
    void aLongAccountNameIsCutInTheLink();
    void closingTheGroupDialogByItsCloseBoxStoresTheName();

    void anUntouchedNewTextIsNotStored();
    void aTypedTextIsStoredWhenTheDialogCloses();
    void anUntouchedNewRowGoesWhenTheGridLosesTheFocus();
    void ctrlDeleteAsksBeforeDeletingAText_data();
    void ctrlDeleteAsksBeforeDeletingAText();
    void deletingFromAnEmptyTextTableIsRefused();

private:
    // Valid only after m_fixture->open(), because the fixture dereferences its data module without
    // a check.
    TDataForm &data() { return m_fixture->data(); }
    ScriptedUiServices &ui() { return m_fixture->ui; }
    // Any kind not matched below, such as "texts", yields the text list dialog; only the company
    // dialog receives the command registry.
    std::unique_ptr<MasterListDialog> listDialog(const QString &kind);
    // Puts the group cursor on a stored group of that name with links to the accounts.
    void makeGroup(const QString &name, const QList<int> &accounts);

    // Recreated for each test in init, so no test sees the rows or temporary directory of another.
    std::unique_ptr<MasterDataFixture> m_fixture;
};

void TstMasterDialogs::init()
{
    m_fixture = std::make_unique<MasterDataFixture>();
}

void TstMasterDialogs::cleanup()
{
    // The fixture, with its data module and window, is destroyed before verifyNoUiProblems runs.
    m_fixture.reset();
    verifyNoUiProblems();
}

std::unique_ptr<MasterListDialog> TstMasterDialogs::listDialog(const QString &kind)
{
    MasterDialogServices &services = m_fixture->services;
    if (kind == u"companies"_s)
        return std::make_unique<TFirmaForm>(services, m_fixture->formats, data(), m_fixture->commands,
                                            &m_fixture->window);
    if (kind == u"accounts"_s)
        return std::make_unique<TKontenForm>(services, m_fixture->formats, data(), &m_fixture->window);
    if (kind == u"groups"_s)
        return std::make_unique<TGruppeForm>(services, m_fixture->formats, data(), &m_fixture->window);
    // Fallback for every kind other than the three above.
    return std::make_unique<TTextForm>(services, m_fixture->formats, data(), &m_fixture->window);
}

void TstMasterDialogs::makeGroup(const QString &name, const QList<int> &accounts)
{
    Table &groups = data().GruppenTable;
    // The group is posted before its links are appended, so that the links can belong to a stored
    // group row.
    groups.append();
    groups.fieldByName(u"Gruppe"_s).setAsString(name);
    groups.post();
    // Only KontoID is set on each link; deletingAGroupRemovesExactlyItsLinks expects group IDs 1,
    // 1, 3, which shows that the data module fills the group from the current group row. An empty
    // list stores the group alone.
    for (int account : accounts) {
        data().GrpLinkTable.append();
        data().GrpLinkTable.fieldByName(u"KontoID"_s).setAsInteger(account);
        data().GrpLinkTable.post();
    }
}

// stored counts rows inserted with the proposed name itself. In the row with three companies all
// three are named "Neue Firma 4", and the proposal is still 3 + 1 = 4.
void TstMasterDialogs::newRecordProposesTheDefaultName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("editDialog");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("first company") << u"companies"_s << u"FIRMA"_s << u"Firma"_s << u"FirmaEditForm"_s << 0
                                   << u"Neue Firma 1"_s;
    QTest::newRow("three companies, the name taken already")
        << u"companies"_s << u"FIRMA"_s << u"Firma"_s << u"FirmaEditForm"_s << 3 << u"Neue Firma 4"_s;
    QTest::newRow("first account") << u"accounts"_s << u"KONTEN"_s << u"Kontoname"_s << u"KontenEditForm"_s << 0
                                   << u"Neues Konto 1"_s;
    QTest::newRow("five accounts") << u"accounts"_s << u"KONTEN"_s << u"Kontoname"_s << u"KontenEditForm"_s << 5
                                   << u"Neues Konto 6"_s;
    QTest::newRow("first group") << u"groups"_s << u"GRUPPEN"_s << u"Gruppe"_s << u"GruppeEditForm"_s << 0
                                 << u"Neue Gruppe 1"_s;
}

// Stored rows are named like the proposal of the last of them, so only the count can give the number.
void TstMasterDialogs::newRecordProposesTheDefaultName()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, nameField);
    QFETCH(QString, editDialog);
    QFETCH(int, stored);
    QFETCH(QString, proposed);
    // The table is emptied first, so that rows from the set-up data do not add to the count that
    // the proposal number comes from.
    QStringList statements{u"DELETE FROM \"%1\""_s.arg(table)};
    for (int i = 0; i < stored; ++i)
        statements << u"INSERT INTO \"%1\" (\"%2\") VALUES ('%3')"_s.arg(table, nameField, proposed);
    m_fixture->execute(statements);
    m_fixture->open();
    auto list = listDialog(kind);
    QString shownName;
    // Button3 in the edit dialog stores the new row, as the column check below expects stored + 1
    // names.
    ui().expectDialog(editDialog, [&](QDialog &dialog) {
        shownName = dialog.findChild<DbEdit *>(u"DBEdit1"_s)->text();
        return click(dialog, u"Button3"_s);
    });
    // Button1 on the list starts a new record and opens the edit dialog, which the callback above
    // answers.
    click(*list, u"Button1"_s);
    QCOMPARE(shownName, proposed);
    // For example, five stored accounts give six copies of "Neues Konto 6".
    QStringList expected(stored + 1, proposed);
    QCOMPARE(m_fixture->column(table, nameField), expected);
}

void TstMasterDialogs::cancellingANewRecordLeavesTheTable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("editDialog");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("company, Abbrechen") << u"companies"_s << u"FirmaEditForm"_s << u"FIRMA"_s << u"Firma"_s << false;
    QTest::newRow("company, close box") << u"companies"_s << u"FirmaEditForm"_s << u"FIRMA"_s << u"Firma"_s << true;
    QTest::newRow("account, Abbrechen") << u"accounts"_s << u"KontenEditForm"_s << u"KONTEN"_s << u"Kontoname"_s << false;
    QTest::newRow("account, close box") << u"accounts"_s << u"KontenEditForm"_s << u"KONTEN"_s << u"Kontoname"_s << true;
}

void TstMasterDialogs::cancellingANewRecordLeavesTheTable()
{
    QFETCH(QString, kind);
    QFETCH(QString, editDialog);
    QFETCH(QString, table);
    QFETCH(QString, nameField);
    QFETCH(bool, closeBox);
    m_fixture->open();
    // Snapshot of the column before the dialog starts a new row, to be compared after the cancel.
    const QStringList before = m_fixture->column(table, nameField);
    auto list = listDialog(kind);
    // Name at the list cursor before Button1, which the cursor must show again after the cancel.
    const QString current = list->table().fieldByName(nameField).asString();
    ui().expectDialog(editDialog, [&](QDialog &dialog) {
        // Typing makes the new record dirty, so that the cancel has a change to discard.
        QTest::keyClicks(dialog.findChild<DbEdit *>(u"DBEdit1"_s), u" neu"_s);
        // Button1 in the edit dialog is the cancel button, named "Abbrechen" in the data rows.
        if (!closeBox)
            return click(dialog, u"Button1"_s);
        // Shown and then closed as by the close box; the result read afterwards is the one the
        // dialog set while closing.
        dialog.show();
        dialog.close();
        return dialog.result();
    });
    click(*list, u"Button1"_s);
    QCOMPARE(m_fixture->column(table, nameField), before);
    // After the cancel the cursor must be in Browse again and back on the row it was on before.
    QCOMPARE(list->table().state(), CursorState::Browse);
    QCOMPARE(list->table().fieldByName(nameField).asString(), current);
}

void TstMasterDialogs::doubleClickEditsExactlyThatCompany()
{
    // With the company from the set-up data these two become rows 1 and 2, so Zeppelin is grid row
    // 2, and column 1 shows the place.
    m_fixture->execute({u"INSERT INTO \"FIRMA\" (\"Firma\", \"Ort\") VALUES ('Anton', 'Aachen'), ('Zeppelin', 'Zwickau')"_s});
    m_fixture->open();
    auto list = listDialog(u"companies"_s);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    DbGrid &grid = list->grid();
    const QModelIndex zeppelin = grid.model()->index(2, 1);
    QCOMPARE(zeppelin.data().toString(), u"Zwickau"_s);
    QString edited;
    ui().expectDialog(u"FirmaEditForm"_s, [&](QDialog &dialog) {
        edited = dialog.findChild<DbEdit *>(u"DBEdit1"_s)->text() + u" / "_s
            + dialog.findChild<DbEdit *>(u"DBEdit4"_s)->text();
        // Button1 cancels, so nothing is stored; only the fields shown are checked.
        return click(dialog, u"Button1"_s);
    });
    // The single click makes the Zeppelin row current before the double click opens the edit
    // dialog for it.
    const QPoint cell = grid.visualRect(zeppelin).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(edited, u"Zeppelin / Zwickau"_s);
}

// Selecting another company moves the booking cursor's master; the booking being typed must be
// stored with the rules of its own company, not of the one selected.
void TstMasterDialogs::aHalfTypedBookingLandsInItsOwnCompany()
{
    // Company 1 has bookings A1 with running balance 10 and A2 with 30; company 2 has Z1 with
    // balance 5, each booking with its own running number.
    m_fixture->execute({u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweite')"_s,
                        u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\", \"KontoID\", "
                        "\"lfdNr\", \"Zeilenbestand\") VALUES (1, '2007-03-01', 'A1', 10, 2, 1, 10), "
                        "(1, '2007-03-02', 'A2', 20, 2, 2, 30), (2, '2007-03-01', 'Z1', 5, 2, 1, 5)"_s});
    m_fixture->open();
    Table &bookings = data().KasseTable;
    // Appended to company 1, the company current after open, and left unposted while the other
    // company is selected.
    bookings.append();
    bookings.fieldByName(u"Datum"_s).setAsString(u"05.03.2007"_s);
    bookings.fieldByName(u"BelegNr"_s).setAsString(u"A3"_s);
    bookings.fieldByName(u"Buchungsbetrag"_s).setAsString(u"7"_s);
    bookings.fieldByName(u"KontoID"_s).setAsInteger(2);
    auto list = listDialog(u"companies"_s);
    // Making grid row 1 current moves the company cursor to Zweite, as the next line checks.
    list->grid().setCurrentIndex(list->grid().model()->index(1, 0));
    QCOMPARE(data().FirmaTable.fieldByName(u"Firma"_s).asString(), u"Zweite"_s);
    // One line per booking of a company, "BelegNr lfdNr Zeilenbestand", ordered by date and then
    // Nr.
    const auto journal = [this](int company) {
        Statement rows = data().database()->prepare(
            u"SELECT \"BelegNr\" || ' ' || \"lfdNr\" || ' ' || \"Zeilenbestand\" FROM \"KASSE\" "
            "WHERE \"Firma_ID\" = %1 ORDER BY \"Datum\", \"Nr\""_s.arg(company));
        QStringList lines;
        while (rows.step())
            lines << rows.text(0);
        return lines;
    };
    QCOMPARE(journal(2), QStringList{u"Z1 1 5.0"_s});
    // The pending booking was stored under company 1 with running number 3 and balance 30 + 7 =
    // 37, not under Zweite.
    QCOMPARE(journal(1), (QStringList{u"A1 1 10.0"_s, u"A2 2 30.0"_s, u"A3 3 37.0"_s}));
    // No message or question may appear while the selection changes.
    QCOMPARE(ui().shown, QList<Shown>());
}

void TstMasterDialogs::deletingACompanyWithBookingsAsksTwice_data()
{
    // answers are handed out in order, one for each confirmation the dialog asks for.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("companiesAfter");
    QTest::addColumn<int>("bookingsAfter");
    QTest::newRow("no to the first keeps everything") << QList<bool>{false} << 1 << QStringList{u"Beispielfirma"_s, u"Zweite"_s} << 3;
    QTest::newRow("no to the bookings question keeps everything")
        << QList<bool>{true, false} << 2 << QStringList{u"Beispielfirma"_s, u"Zweite"_s} << 3;
    QTest::newRow("yes to both deletes company and its bookings")
        << QList<bool>{true, true} << 2 << QStringList{u"Zweite"_s} << 1;
}

void TstMasterDialogs::deletingACompanyWithBookingsAsksTwice()
{
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(QStringList, companiesAfter);
    QFETCH(int, bookingsAfter);
    // Company 1 has two bookings and company 2 has one, three in all.
    m_fixture->execute({u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweite')"_s,
                        u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"Buchungsbetrag\", \"KontoID\") VALUES "
                        "(1, '2007-03-01', 10, 2), (1, '2007-03-02', 20, 2), (2, '2007-03-01', 5, 2)"_s});
    m_fixture->open();
    auto list = listDialog(u"companies"_s);
    ui().confirmations = answers;
    // Button2 on the company list deletes the current company, the set-up company in the first
    // row.
    click(*list, u"Button2"_s);
    const QStringList asked{u"Wollen Sie tatsächlich die Firma Beispielfirma löschen?"_s,
                            u"Es liegen 2 Buchung(en) für die zu löschende Firma vor.\n\nWollen Sie dennoch löschen?"_s};
    // Only the questions actually asked are expected: a "no" to the first question leaves only the
    // first text.
    QCOMPARE(ui().texts(), asked.mid(0, questions));
    QCOMPARE(m_fixture->column(u"FIRMA"_s, u"Firma"_s), companiesAfter);
    // After both answers are "yes" the two bookings of company 1 are gone, so 3 - 2 = 1 remains.
    QCOMPARE(m_fixture->count(u"KASSE"_s), bookingsAfter);
}

void TstMasterDialogs::editingAnEmptyTableStartsANewCompany()
{
    m_fixture->execute({u"DELETE FROM \"FIRMA\""_s});
    m_fixture->open();
    auto list = listDialog(u"companies"_s);
    ui().expectDialog(u"FirmaEditForm"_s, [&](QDialog &dialog) {
        auto *name = dialog.findChild<DbEdit *>(u"DBEdit1"_s);
        // A prefilled name means an existing record was opened instead of a new one; -1 makes the
        // column check fail.
        if (!name->text().isEmpty())
            return -1;
        QTest::keyClicks(name, u"Neu GmbH"_s);
        return click(dialog, u"Button3"_s);
    });
    // Button3 on the list edits the current record; with no company left it has to start a new
    // one.
    click(*list, u"Button3"_s);
    QCOMPARE(m_fixture->column(u"FIRMA"_s, u"Firma"_s), QStringList{u"Neu GmbH"_s});
}

// The engine's refusal must leave neither a half-stored row nor a closed dialog behind.
void TstMasterDialogs::aRefusedStoreKeepsTheDialogOpenWithTheChange()
{
    // The trigger aborts any update that sets the place to "Nirgendwo", with the message "Ort
    // abgelehnt".
    m_fixture->execute({u"CREATE TRIGGER refuse BEFORE UPDATE ON \"FIRMA\" WHEN NEW.\"Ort\" = 'Nirgendwo' "
                        "BEGIN SELECT RAISE(ABORT, 'Ort abgelehnt'); END"_s});
    m_fixture->open();
    auto list = listDialog(u"companies"_s);
    QStringList states;
    ui().expectDialog(u"FirmaEditForm"_s, [&](QDialog &dialog) {
        QTest::keyClicks(dialog.findChild<DbEdit *>(u"DBEdit1"_s), u" AG"_s);
        QTest::keyClicks(dialog.findChild<DbEdit *>(u"DBEdit4"_s), u"Nirgendwo"_s);
        // A result of -1 set here and still read after Button3 shows that the refused store did
        // not close the dialog.
        dialog.setResult(-1);
        click(dialog, u"Button3"_s);
        // Records the dialog result, the cursor state as an integer and the name at the cursor
        // right after the refused store.
        states << QString::number(dialog.result()) << QString::number(int(data().FirmaTable.state()))
               << data().FirmaTable.fieldByName(u"Firma"_s).asString();
        // Button1 then cancels, which must drop the kept change.
        return click(dialog, u"Button1"_s);
    });
    click(*list, u"Button3"_s);
    // After the refusal the dialog is still open, the cursor stays in Edit and the typed " AG" is
    // kept.
    QCOMPARE(states, (QStringList{u"-1"_s, QString::number(int(CursorState::Edit)), u"Beispielfirma AG"_s}));
    // takeErrors removes the recorded errors, so that they are not left over when cleanup runs.
    const QStringList errors = ui().takeErrors();
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(u"Ort abgelehnt"_s));
    // Nothing was stored: the name is unchanged and the place is still NULL, read as "-".
    QCOMPARE(m_fixture->column(u"FIRMA"_s, u"Firma"_s), QStringList{u"Beispielfirma"_s});
    QCOMPARE(m_fixture->column(u"FIRMA"_s, u"Ort"_s), QStringList{u"-"_s});
    QCOMPARE(data().FirmaTable.state(), CursorState::Browse);
}

void TstMasterDialogs::editDialogCaptionsFitInALargerFont_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("editDialog");
    QTest::newRow("company") << u"companies"_s << u"FirmaEditForm"_s;
    QTest::newRow("account") << u"accounts"_s << u"KontenEditForm"_s;
    QTest::newRow("group") << u"groups"_s << u"GruppeEditForm"_s;
}

// "Speichern und Schließen" and the other side buttons widen their column instead of being cut.
void TstMasterDialogs::editDialogCaptionsFitInALargerFont()
{
    QFETCH(QString, kind);
    QFETCH(QString, editDialog);
    // The list and the edit dialog are built after this object, while it is alive.
    const kb::test::LargerFont font(1.5);
    m_fixture->open();
    auto list = listDialog(kind);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    // cutCaptions lists the captions that do not fit; an empty join means every caption fits.
    QCOMPARE(kb::test::cutCaptions(*list).join(u"|"_s), QString());
    // "not shown" stays if the edit dialog never becomes exposed, so the final compare then fails.
    QString cut = u"not shown"_s;
    ui().expectDialog(editDialog, [&](QDialog &dialog) {
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            cut = kb::test::cutCaptions(dialog).join(u"|"_s);
        return click(dialog, u"Button3"_s);
    });
    click(*list, u"Button1"_s);
    QCOMPARE(cut, QString());
}

void TstMasterDialogs::entryFieldsTakeNoMoreThanTheirField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("editDialog");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("width");
    // width is the number of characters each field accepts.
    QTest::newRow("company name") << u"companies"_s << u"FirmaEditForm"_s << u"DBEdit1"_s << 50;
    QTest::newRow("postcode") << u"companies"_s << u"FirmaEditForm"_s << u"DBEdit3"_s << 8;
    QTest::newRow("account number") << u"accounts"_s << u"KontenEditForm"_s << u"DBEdit2"_s << 10;
    QTest::newRow("account name") << u"accounts"_s << u"KontenEditForm"_s << u"DBEdit1"_s << 70;
    QTest::newRow("group type") << u"groups"_s << u"GruppeEditForm"_s << u"DBEdit2"_s << 15;
}

void TstMasterDialogs::entryFieldsTakeNoMoreThanTheirField()
{
    QFETCH(QString, kind);
    QFETCH(QString, editDialog);
    QFETCH(QString, edit);
    QFETCH(int, width);
    m_fixture->open();
    // The group list needs a stored group for Button3 to edit; the other lists edit a row from the
    // set-up data.
    if (kind == u"groups"_s)
        makeGroup(u"Kosten"_s, {});
    auto list = listDialog(kind);
    QString typed;
    ui().expectDialog(editDialog, [&](QDialog &dialog) {
        auto *field = dialog.findChild<DbEdit *>(edit);
        field->clear();
        // Types five characters more than the field takes; for the postcode 13 are typed and 8
        // kept.
        QTest::keyClicks(field, QString(width + 5, u'x'));
        typed = field->text();
        return click(dialog, u"Button3"_s);
    });
    click(*list, u"Button3"_s);
    QCOMPARE(typed, QString(width, u'x'));
}

void TstMasterDialogs::deletingAUsedAccountIsRefused()
{
    // Account 5, named Porto, is used by one booking in each company, two in all.
    m_fixture->execute({u"INSERT INTO \"FIRMA\" (\"Firma\") VALUES ('Zweite')"_s,
                        u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"Buchungsbetrag\", \"KontoID\", \"Kontoname\") "
                        "VALUES (1, '2007-03-01', 10, 5, 'Porto'), (2, '2007-03-02', 20, 5, 'Porto')"_s});
    m_fixture->open();
    auto list = listDialog(u"accounts"_s);
    // The account list deletes the account at the cursor, so the cursor is placed on account 5
    // first.
    QVERIFY(data().KontenTable.locate(u"KontoNr"_s, 5));
    // One "yes" answers the question before the deletion; the refusal that follows is an error,
    // not a question.
    ui().confirmations = {true};
    click(*list, u"Button2"_s);
    QCOMPARE(ui().texts(), (QStringList{u"Wollen Sie tatsächlich das Konto Porto löschen?"_s,
                                        u"Das Konto Porto kann nicht gelöscht werden, weil es noch in 2 Buchung(en) "
                                        "verwendet wird."_s}));
    QCOMPARE(ui().shown.last().kind, Kind::Error);
    ui().takeErrors();
    // Both the account and its bookings remain.
    QVERIFY(m_fixture->column(u"KONTEN"_s, u"Kontoname"_s).contains(u"Porto"_s));
    QCOMPARE(m_fixture->count(u"KASSE"_s), 2);
}

// The tax key lives in a table of its own; it is stored with the account it belongs to, a new
// one too (its key exists only after the store), and only when the account is.
void TstMasterDialogs::anAccountKeepsItsTaxKey()
{
    m_fixture->open();
    auto list = listDialog(u"accounts"_s);
    // Opens the edit dialog with a list button, returns the tax key it shows, enters the given key
    // and closes with closeWith.
    const auto editAccount = [&](const QString &button, const QString &key, const QString &closeWith) {
        QString shown;
        ui().expectDialog(u"KontenEditForm"_s, [&](QDialog &dialog) {
            dialog.show();
            auto *edit = dialog.findChild<QLineEdit *>(u"EditBUSchluessel"_s);
            shown = edit->text();
            edit->setText(key);
            return click(dialog, closeWith);
        });
        click(*list, button);
        return shown;
    };
    const auto storedKeys = [this] { return DatevTables(data()).taxKeys(); };
    // New account, key 3, cancelled with Button1: the field was empty and the tax-key tables are
    // not even created.
    QCOMPARE(editAccount(u"Button1"_s, u"3"_s, u"Button1"_s), QString());
    QVERIFY(!DatevTables(data()).exist());
    // New account with key 9, stored with Button3; the key is stored under the account number,
    // known only after the store.
    QCOMPARE(editAccount(u"Button1"_s, u"9"_s, u"Button3"_s), QString());
    // After the store the cursor stays on the new account, whose number keys the stored tax key.
    const qint64 created = data().KontenTable.fieldByName(u"KontoNr"_s).asInteger();
    QCOMPARE(storedKeys(), (QHash<qint64, QString>{{created, u"9"_s}}));
    // Editing that account shows 9; storing it with an empty key removes its entry, leaving no key
    // at all.
    QCOMPARE(editAccount(u"Button3"_s, QString(), u"Button3"_s), u"9"_s);
    QCOMPARE(storedKeys(), (QHash<qint64, QString>()));
}

// The DATEV export is a subsystem of its own; the dialog reaches its settings through the
// command the export installs, and stores a new company first, whose settings they become.
void TstMasterDialogs::theCompanyDialogOffersTheDatevSettingsWhenTheProgramHasThem()
{
    m_fixture->open();
    // Builds a new list and edit dialog on each call, because whether BtnDatev exists is checked
    // on a newly built edit dialog.
    const auto offered = [this] {
        auto list = listDialog(u"companies"_s);
        bool found = false;
        ui().expectDialog(u"FirmaEditForm"_s, [&](QDialog &dialog) {
            found = dialog.findChild<QPushButton *>(u"BtnDatev"_s) != nullptr;
            return click(dialog, u"Button1"_s);
        });
        click(*list, u"Button3"_s);
        return found;
    };
    // With no command installed the edit dialog has no such button.
    QVERIFY(!offered());
    QStringList settingsOpenedFor;
    // The command records the name and ID at the company cursor when it runs, to show which
    // company the settings are for.
    m_fixture->commands.install(u"DatevEinstellungenClick"_s, {}, [&] {
        settingsOpenedFor << data().FirmaTable.fieldByName(u"Firma"_s).asString() + u" "_s
                                 + data().FirmaTable.fieldByName(u"ID"_s).asString();
    });
    QVERIFY(offered());
    auto list = listDialog(u"companies"_s);
    // A new company (Button1 on the list): the settings button is clicked and then the dialog is
    // cancelled.
    ui().expectDialog(u"FirmaEditForm"_s, [&](QDialog &dialog) {
        click(dialog, u"BtnDatev"_s);
        return click(dialog, u"Button1"_s);
    });
    click(*list, u"Button1"_s);
    // The new company was stored as ID 2 before the command ran, so the settings were opened for
    // it.
    QCOMPARE(settingsOpenedFor, QStringList{u"Neue Firma 2 2"_s});
    // The cancel after the settings leaves the stored company in place.
    QCOMPARE(m_fixture->column(u"FIRMA"_s, u"Firma"_s), (QStringList{u"Beispielfirma"_s, u"Neue Firma 2"_s}));
}

void TstMasterDialogs::deletingAnUnusedAccountKeepsItsGroupLinks()
{
    m_fixture->open();
    // Group Kosten links to account 5, whose name the link also holds.
    makeGroup(u"Kosten"_s, {5});
    const int accounts = m_fixture->count(u"KONTEN"_s);
    auto list = listDialog(u"accounts"_s);
    QVERIFY(data().KontenTable.locate(u"KontoNr"_s, 5));
    ui().confirmations = {true};
    click(*list, u"Button2"_s);
    QCOMPARE(m_fixture->count(u"KONTEN"_s), accounts - 1);
    // The only link survives the account's deletion, with its copied account name.
    QCOMPARE(m_fixture->column(u"GRPLINK"_s, u"Kontoname"_s), QStringList{u"Porto"_s});
}

void TstMasterDialogs::assigningAnAccountTwiceToOneGroup()
{
    m_fixture->open();
    // Group 1 and then group 2; after the second makeGroup the group cursor is on group 2.
    makeGroup(u"Erste"_s, {});
    makeGroup(u"Zweite"_s, {});
    TGruppeEditForm dialog(m_fixture->services, m_fixture->formats, data(), &m_fixture->window);
    QVERIFY(data().KontenTable.locate(u"KontoNr"_s, 5));
    // The first assignment links account 5 to group 2; the second is refused with the message
    // checked next.
    dialog.SpeedButton1Click();
    dialog.SpeedButton1Click();
    QCOMPARE(ui().texts(), QStringList{u"Dieses Konto ist bereits in der aktuellen Gruppe enthalten."_s});
    // Moves to group 1, where the same account is allowed once.
    data().GruppenTable.first();
    QVERIFY(data().KontenTable.locate(u"KontoNr"_s, 5));
    dialog.SpeedButton1Click();
    // The assignment to group 1 adds a link and no further message.
    QCOMPARE(ui().texts().size(), 1);
    // Links in stored order: account 5 in group 2, then in group 1.
    QCOMPARE(m_fixture->column(u"GRPLINK"_s, u"GruppenID"_s), (QStringList{u"2"_s, u"1"_s}));
    QCOMPARE(m_fixture->column(u"GRPLINK"_s, u"KontoID"_s), (QStringList{u"5"_s, u"5"_s}));
}

void TstMasterDialogs::assignAndRemoveRefuseInTheirOrder_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("accounts");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // The missing group is reported before missing accounts, so the row with neither gets the
    // group message.
    QTest::newRow("assign without group or accounts") << false << false << u"SpeedButton1"_s
                                                      << u"Sie müssen erst eine Gruppe anlegen."_s;
    QTest::newRow("assign without accounts") << true << false << u"SpeedButton1"_s
                                             << u"Sie müssen erst Konten anlegen, um diese zuordnen zu können."_s;
    // Removing reports a missing group even though accounts exist; with a group but no links it
    // reports an empty table.
    QTest::newRow("remove without group") << false << true << u"SpeedButton2"_s << u"Sie müssen erst eine Gruppe anlegen."_s;
    QTest::newRow("remove from an empty group") << true << true << u"SpeedButton2"_s << u"Die Tabelle ist bereits leer."_s;
}

void TstMasterDialogs::assignAndRemoveRefuseInTheirOrder()
{
    QFETCH(bool, group);
    QFETCH(bool, accounts);
    QFETCH(QString, button);
    QFETCH(QString, message);
    if (!accounts)
        m_fixture->execute({u"DELETE FROM \"KONTEN\""_s});
    m_fixture->open();
    if (group)
        makeGroup(u"Leer"_s, {});
    TGruppeEditForm dialog(m_fixture->services, m_fixture->formats, data(), &m_fixture->window);
    click(dialog, button);
    // Exactly one message, with the program title, and no question or error.
    QCOMPARE(ui().shown, (QList<Shown>{{Kind::Message, UiServices::programTitle(), message, {}}}));
    QCOMPARE(m_fixture->count(u"GRPLINK"_s), 0);
}

void TstMasterDialogs::deletingAGroupRemovesExactlyItsLinks()
{
    m_fixture->open();
    // Links: group 1 to accounts 2 and 4, group 2 to 2, 4 and 5, and group 3 to 5.
    makeGroup(u"Bleibt"_s, {2, 4});
    makeGroup(u"Geht"_s, {2, 4, 5});
    makeGroup(u"Auch"_s, {5});
    QVERIFY(data().GruppenTable.locate(u"Gruppe"_s, u"Geht"_s));
    auto list = listDialog(u"groups"_s);
    ui().confirmations = {true};
    click(*list, u"Button2"_s);
    QCOMPARE(ui().texts(), QStringList{u"Wollen Sie tatsächlich die Gruppe Geht löschen?"_s});
    QCOMPARE(m_fixture->column(u"GRUPPEN"_s, u"Gruppe"_s), (QStringList{u"Bleibt"_s, u"Auch"_s}));
    // Deleting group 2 removes its three links and keeps those of groups 1 and 3 in their order.
    QCOMPARE(m_fixture->column(u"GRPLINK"_s, u"GruppenID"_s), (QStringList{u"1"_s, u"1"_s, u"3"_s}));
    QCOMPARE(m_fixture->column(u"GRPLINK"_s, u"KontoID"_s), (QStringList{u"2"_s, u"4"_s, u"5"_s}));
}

void TstMasterDialogs::aLongAccountNameIsCutInTheLink()
{
    const QString name = u"Reisekosten Unternehmer Verpflegungsmehraufwand Inland"_s;
    // Guards the test data: the name must be longer than the cut, so that the cut shows in the
    // result.
    QVERIFY(name.size() > 41);
    m_fixture->execute({u"UPDATE \"KONTEN\" SET \"Kontoname\" = '%1' WHERE \"KontoNr\" = 5"_s.arg(name)});
    m_fixture->open();
    makeGroup(u"Reisen"_s, {});
    TGruppeEditForm dialog(m_fixture->services, m_fixture->formats, data(), &m_fixture->window);
    QVERIFY(data().KontenTable.locate(u"KontoNr"_s, 5));
    // Assigns the account at the cursor to the current group Reisen.
    click(dialog, u"SpeedButton1"_s);
    // The link stores and shows only the first 40 characters of the name.
    QCOMPARE(m_fixture->column(u"GRPLINK"_s, u"Kontoname"_s), QStringList{name.left(40)});
    QCOMPARE(dialog.linkGrid().model()->index(0, 0).data().toString(), name.left(40));
}

void TstMasterDialogs::closingTheGroupDialogByItsCloseBoxStoresTheName()
{
    m_fixture->open();
    auto list = listDialog(u"groups"_s);
    ui().expectDialog(u"GruppeEditForm"_s, [&](QDialog &dialog) {
        auto *name = dialog.findChild<DbEdit *>(u"DBEdit1"_s);
        name->clear();
        QTest::keyClicks(name, u"Buerokosten"_s);
        dialog.show();
        dialog.close();
        // A dialog still visible after close refused to close, reported as -1.
        return dialog.isVisible() ? -1 : dialog.result();
    });
    click(*list, u"Button1"_s);
    // The close box stores the typed name as the only group.
    QCOMPARE(m_fixture->column(u"GRUPPEN"_s, u"Gruppe"_s), QStringList{u"Buerokosten"_s});
}

void TstMasterDialogs::anUntouchedNewTextIsNotStored()
{
    m_fixture->open();
    const QStringList before = m_fixture->column(u"TEXTE"_s, u"Text"_s);
    auto list = listDialog(u"texts"_s);
    // Button1 on the text list adds a row in the grid itself and opens no edit dialog; the cursor
    // enters Insert.
    click(*list, u"Button1"_s);
    QCOMPARE(data().TexteTable.state(), CursorState::Insert);
    // A second Button1 while the new row is still untouched, then Button4 closes the dialog.
    click(*list, u"Button1"_s);
    click(*list, u"Button4"_s);
    // Neither untouched row was stored and the cursor is back in Browse.
    QCOMPARE(m_fixture->column(u"TEXTE"_s, u"Text"_s), before);
    QCOMPARE(data().TexteTable.state(), CursorState::Browse);
}

void TstMasterDialogs::aTypedTextIsStoredWhenTheDialogCloses()
{
    m_fixture->open();
    auto list = listDialog(u"texts"_s);
    list->show();
    // Waiting for activation makes the focus widget below the grid's editor for the new row.
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    click(*list, u"Button1"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"Aaa erster Text"_s);
    QCOMPARE(data().TexteTable.state(), CursorState::Insert);
    // A real mouse click moves the focus as a user's click does before Button4 acts.
    QTest::mouseClick(list->findChild<QAbstractButton *>(u"Button4"_s), Qt::LeftButton);
    QVERIFY(m_fixture->column(u"TEXTE"_s, u"Text"_s).contains(u"Aaa erster Text"_s));
    // The check on first() relies on the text starting with "Aaa" to come ahead of the set-up
    // texts in the cursor's order.
    data().TexteTable.first();
    QCOMPARE(data().TexteTable.fieldByName(u"Text"_s).asString(), u"Aaa erster Text"_s);
}

void TstMasterDialogs::anUntouchedNewRowGoesWhenTheGridLosesTheFocus()
{
    m_fixture->open();
    const int texts = m_fixture->count(u"TEXTE"_s);
    auto list = listDialog(u"texts"_s);
    list->show();
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    click(*list, u"Button1"_s);
    // After Button1 the focus is inside the grid, on the new row.
    QVERIFY(list->grid().isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(data().TexteTable.state(), CursorState::Insert);
    // Moving the focus alone, without a click, must cancel the untouched insert.
    list->findChild<QAbstractButton *>(u"Button4"_s)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(data().TexteTable.state(), CursorState::Browse);
    // The row count is back to the count from before Button1.
    QCOMPARE(data().TexteTable.recordCount(), texts);
}

void TstMasterDialogs::ctrlDeleteAsksBeforeDeletingAText_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK deletes") << true;
    QTest::newRow("Abbrechen keeps") << false;
}

void TstMasterDialogs::ctrlDeleteAsksBeforeDeletingAText()
{
    QFETCH(bool, ok);
    m_fixture->open();
    const QStringList before = m_fixture->column(u"TEXTE"_s, u"Text"_s);
    data().TexteTable.first();
    const QString first = data().TexteTable.fieldByName(u"Text"_s).asString();
    auto list = listDialog(u"texts"_s);
    ui().confirmations = {ok};
    // Ctrl+Delete in the grid asks before deleting the text at the cursor, the first one.
    QTest::keyClick(&list->grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(ui().texts(), QStringList{u"Datensatz löschen?"_s});
    QStringList after = before;
    // removeOne drops only the first occurrence of that text, as the deletion of a single row
    // does.
    if (ok)
        after.removeOne(first);
    QCOMPARE(m_fixture->column(u"TEXTE"_s, u"Text"_s), after);
}

void TstMasterDialogs::deletingFromAnEmptyTextTableIsRefused()
{
    m_fixture->execute({u"DELETE FROM \"TEXTE\""_s});
    m_fixture->open();
    auto list = listDialog(u"texts"_s);
    // Button2 on an empty text table must report an error instead of asking.
    click(*list, u"Button2"_s);
    QCOMPARE(ui().shown.size(), 1);
    QCOMPARE(ui().shown.first().kind, Kind::Error);
    // On failure the message shown is printed, to make a differing text easy to see.
    QVERIFY2(ui().shown.first().text.endsWith(u"Operation bei leerer Datenmenge nicht ausführbar."_s),
             qPrintable(ui().shown.first().text));
    ui().takeErrors();
}

// QTEST_MAIN creates the application and runs every test slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstMasterDialogs)
#include "tst_masterdialogs.moc"
