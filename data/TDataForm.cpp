/*
 * Opens the cash book's database and its cursors, links the journal cursors and the group links to
 * their master rows, and attaches the rules that run when bookings, accounts, group links, cash
 * counts and companies are stored or deleted. The constructor binds the cursors, attaches the
 * handlers, observes FirmaSource and opens everything; OpenTables finishes by following the
 * current company, which verifies its journal. A store through KasseTable fills the derived values
 * in its before-post handler, and the after-post and after-delete handlers hand a range to
 * walkFrom, which runs JournalWalk over EditKasseTable. m_balancedCompanies records which
 * companies' journals are trusted, each with the connection's rollback count, and every walk
 * removes the company first and puts it back only on success.
 */
#include "TDataForm.h"

#include "BookingChangeHook.h"
#include "CashCount.h"
#include "CashReconciliation.h"
#include "DamagedValues.h"
#include "DataDirectorySetup.h"
#include "Database.h"
#include "Errors.h"
#include "ReportComponents.h"
#include "SchemaCatalogue.h"
#include "StartCheck.h"
#include "UiServices.h"
#include "Vat.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace kb {

namespace {

// Separates the paragraphs of the messages shown to the user.
const QString ParagraphBreak = QStringLiteral("\n\n");

// Re-reads a cursor after a failed walk without hiding the walk's error behind a second one.
void refreshQuietly(Table &table) noexcept
{
    try {
        // Any pending edit is dropped first, so the refresh reads the stored rows and not the
        // half-written one.
        table.cancel();
        table.refresh();
    } catch (...) {
    }
}

// A value of a damaged row that cannot be read is unlike every value, so a store replaces it.
template <typename Read, typename Value>
bool readsAs(Read read, const Value &expected)
{
    // Only a ConversionError counts as a mismatch; any other error of read reaches the caller.
    try {
        return read() == expected;
    } catch (const ConversionError &) {
        return false;
    }
}

// None when the stored text cannot be converted, so provisionalBalanceBefore falls back to the two
// sums for a damaged lfdNr.
std::optional<qint64> readsAsInteger(const Field &field)
{
    try {
        return field.asInteger();
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

// Nothing when the field holds no date the program can read (a damaged row).
std::optional<QDate> readableDate(const Field &field)
{
    try {
        const QDate date = field.asDate();
        // A date that converts but is not valid is treated like one that cannot be read.
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

} // namespace

TDataForm::TDataForm(const QString &programDirectory, UiServices &ui, Progress *progress, StartCheck *startCheck)
    : FirmaSource(&FirmaTable), KasseSource(&KasseTable), KontenSource(&KontenTable), TexteSource(&TexteTable),
      GruppenSource(&GruppenTable), GrpLinkSource(&GrpLinkTable), BKasseSource(&BKasseTable),
      MailSource(&MailTable), SQLSource(&Query), m_programDirectory(programDirectory), m_ui(ui),
      m_progress(progress ? progress : &m_noProgress)
{
    // File names, indexes and master links must be in place before any cursor opens.
    bindCursors();
    // The handlers are attached before any row can be stored or deleted.
    attachHandlers();
    // After the detail tables: they have followed a company change when the journal is verified.
    FirmaSource.addObserver(this);
    // Once anything is open, a failure closes it all again, so no file of the database stays held,
    // and the error still reaches the caller.
    try {
        // Taken before OpenTables, so OpenTables keeps the check's connection instead of making
        // one, and openJournalCursors can reuse its pass.
        if (startCheck)
            takeOverStartCheck(*startCheck);
        OpenTables();
        // Needs the open connection, so it runs after OpenTables.
        reportDamagedCashCounts();
        KasseTable.last();
        // The last booking's values become the defaults for the next entry.
        RememberLastEntry();
    } catch (...) {
        CloseTables();
        throw;
    }
}

TDataForm::~TDataForm()
{
    CloseTables();
    FirmaSource.removeObserver(this);
}

void TDataForm::setProgress(Progress *progress)
{
    // Null restores the progress that reports nothing.
    m_progress = progress ? progress : &m_noProgress;
}

QString TDataForm::dataDirectory() const
{
    return DataDirectorySetup::dataDirectory(m_programDirectory);
}

void TDataForm::bindCursors()
{
    const auto bind = [](Table &table, const char *name, const char *index) {
        table.setTableName(QString::fromLatin1(name));
        table.setIndexName(QString::fromLatin1(index));
    };
    // GRUPPEN.ADT and MAIL.ADT are read without an index.
    bind(FirmaTable, "FIRMA.ADT", "FIRMA");
    bind(KasseTable, "KASSE.ADT", "FIRMA_ID");
    bind(EditKasseTable, "KASSE.ADT", "FIRMA_ID");
    bind(KontenTable, "KONTEN.ADT", "KONTONAME");
    bind(TexteTable, "TEXTE.ADT", "TEXT");
    bind(GruppenTable, "GRUPPEN.ADT", "");
    bind(GrpLinkTable, "GRPLINK.ADT", "GRUPPENID");
    bind(BKasseTable, "BKASSE.ADT", "DATUM");
    bind(MailTable, "MAIL.ADT", "");
    const QStringList companyKey{QStringLiteral("ID")};
    const QStringList bookingCompany{QStringLiteral("Firma_ID")};
    // Both journal cursors follow the current company: ID of FirmaSource selects Firma_ID, so they
    // hold only that company's bookings.
    KasseTable.setMasterSource(&FirmaSource, companyKey, bookingCompany);
    EditKasseTable.setMasterSource(&FirmaSource, companyKey, bookingCompany);
    // Every booking stored or deleted goes into the walk's cursor at once: a store at the end
    // costs no reading of the journal's range.
    KasseTable.addFollower(&EditKasseTable);
    // A group's links are selected by GruppenNr, so GrpLinkTable shows only the current group's
    // links.
    GrpLinkTable.setMasterSource(&GruppenSource, {QStringLiteral("GruppenNr")}, {QStringLiteral("GruppenID")});
}

void TDataForm::attachHandlers()
{
    FirmaTable.beforeDelete = [this](Table &t) { FirmaTableBeforeDelete(t); };
    KasseTable.afterInsert = [this](Table &t) { KasseTableAfterInsert(t); };
    KasseTable.beforePost = [this](Table &t) { KasseTableBeforePost(t); };
    KasseTable.afterPost = [this](Table &t) { KasseTableAfterPost(t); };
    KasseTable.afterDelete = [this](Table &t) { KasseTableAfterDelete(t); };
    // Bookings deleted with their company pass the same hook as a single delete: logged, and
    // refused inside a locked period.
    const Table::Event bookingDeleted = [this](Table &t) {
        if (bookingChangeHook)
            bookingChangeHook->beforeDelete(t);
    };
    KasseTable.beforeDelete = [this, bookingDeleted](Table &t) {
        bookingDeleted(t);
        // Taken before the row goes: afterwards journalPosition can no longer find its Nr, and
        // KasseTableAfterDelete needs the place to start the walk.
        m_positionBeforeDelete = journalPosition();
    };
    // EditKasseTable gets only the hook: no after-delete handler is attached to it, so deleting
    // through it starts no walk.
    EditKasseTable.beforeDelete = bookingDeleted;
    KontenTable.afterInsert = [this](Table &t) { KontenTableAfterInsert(t); };
    KontenTable.beforePost = [this](Table &t) { KontenTableBeforePost(t); };
    GrpLinkTable.beforePost = [this](Table &t) { GrpLinkTableBeforePost(t); };
    BKasseTable.beforePost = [this](Table &t) { BKasseTableBeforePost(t); };
    KontenTable.beforeDelete = [this](Table &t) { KontenTableBeforeDelete(t); };
    GruppenTable.beforeDelete = [this](Table &t) { GruppenTableBeforeDelete(t); };
}

QList<Table *> TDataForm::tablesInOpeningOrder()
{
    // Masters come before their details and the two journal cursors come last; CloseTables lets go
    // of them in reverse.
    return {&MailTable, &FirmaTable, &KontenTable, &TexteTable, &GruppenTable,
            &GrpLinkTable, &BKasseTable, &KasseTable, &EditKasseTable};
}

void TDataForm::OpenTables()
{
    // A connection taken over from the start check is kept; a new one is made only when none
    // exists.
    if (!m_db)
        m_db = std::make_unique<Database>(DataDirectorySetup::databasePath(m_programDirectory));
    const QList<Table *> tables = tablesInOpeningOrder();
    // Every closed cursor gets the connection first, because UpgradeKasseTable reads KasseTable's
    // database before anything is opened.
    for (Table *table : tables) {
        if (!table->isOpen())
            table->setDatabase(m_db.get());
    }
    // The column is added before KasseTable opens, so the cursor sees it from the start.
    UpgradeKasseTable();
    for (Table *table : tables) {
        // The journal cursors are left to openJournalCursors, which can fill them from the
        // verifying pass.
        if (!table->isOpen() && table != &KasseTable && table != &EditKasseTable)
            table->open();
    }
    openJournalCursors();
    if (!Query.isOpen())
        Query.setDatabase(m_db.get());
    // Last, because followCompany does nothing until EditKasseTable is open.
    followCompany();
}

void TDataForm::takeOverStartCheck(StartCheck &startCheck)
{
    // Without a result nothing is taken, and OpenTables makes its own connection.
    if (std::optional<StartCheck::Result> result = startCheck.take()) {
        m_db = std::move(result->db);
        m_journalCheck = {result->company, std::move(result->state)};
    }
}

void TDataForm::openJournalCursors()
{
    const std::optional<qint64> company = currentCompany();
    const auto wholeJournal = [](const Table &table) {
        // The pass covers the company's whole journal, so it can fill only a closed cursor with no
        // filter, or a filter that is only blanks.
        return !table.isOpen() && (!table.isFiltered() || table.filter().trimmed().isEmpty());
    };
    if (company && wholeJournal(KasseTable) && wholeJournal(EditKasseTable)) {
        // One ordered pass verifies the journal and gives both cursors their rows.
        JournalWalk::State state = checkJournal(*company);
        // The first cursor gets a copy of the ids, the second the moved originals; both carry the
        // pass's change stamp.
        KasseTable.open({state.ids, state.stamp});
        EditKasseTable.open({std::move(state.ids), state.stamp});
        // Emptied after the move, so the state kept for checkJournal holds no rows.
        state.ids = {};
        // Kept so that the verification started by followCompany reuses this pass instead of
        // reading the journal again.
        m_journalCheck = {*company, std::move(state)};
    }
    // Without a current company, or when a filter is set, the cursors open in the ordinary way
    // here.
    KasseTable.open();
    EditKasseTable.open();
}

JournalWalk::State TDataForm::checkJournal(qint64 company)
{
    // Taken out in every case, so a stored pass is used at most once.
    std::optional<JournalCheck> check = std::exchange(m_journalCheck, std::nullopt);
    // Reused only for the same company and only while the connection's change count still equals
    // the pass's stamp: with stamp 40 and totalChanges 40 the pass stands; after one store, 41, a
    // new check is run.
    if (check && check->company == company && check->state.stamp == m_db->totalChanges())
        return std::move(check->state);
    return JournalWalk::check(*m_db, company);
}

void TDataForm::CloseTables()
{
    // Details first: a master that closes first would make its details store their pending rows.
    const QList<Table *> tables = tablesInOpeningOrder();
    // Reverse opening order, so details let go before their masters.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table)
        (*table)->setDatabase(nullptr);
    Query.setDatabase(nullptr);
    // The connection goes only after every cursor has let go of it.
    m_db.reset();
    // Every cache of a verified state is dropped, so the next OpenTables verifies the current
    // company again.
    m_balancedCompanies.clear();
    m_followedCompany.reset();
    m_journalCheck.reset();
}

void TDataForm::RememberLastEntry()
{
    // Reads KasseTable's current row, so it must stand on the booking to remember.
    const auto text = [this](const char *name) { return KasseTable.fieldByName(QString::fromLatin1(name)).asString(); };
    m_lastEntry = {text("Datum"), text("BelegNr"), text("Buchungsbetrag"),
                   text("Kontoname"), text("KontoID"), text("Text")};
}

void TDataForm::KasseTableAfterInsert(Table &table)
{
    // A new booking starts as a plus booking; its account may change the flag when it is stored.
    table.fieldByName(QStringLiteral("Minuskonto")).setAsBoolean(false);
}

void TDataForm::KasseTableBeforePost(Table &table)
{
    // Both flags are reset on every store, so nothing from a previous store leaks into
    // KasseTableAfterPost.
    m_positionBeforeStore.reset();
    m_changeDiscarded = false;
    if (table.state() == CursorState::Edit)
        m_positionBeforeStore = journalPosition().value_or(0);
    if (table.fieldByName(QStringLiteral("Buchungsbetrag")).isNull()) {
        // An empty amount discards the change instead of storing it, and KasseTableAfterPost is
        // told nothing was written.
        table.cancel();
        m_changeDiscarded = true;
        return;
    }
    refuseWithoutCompany();
    // Account values first: the VAT below is computed from the percentage they may have just set.
    ApplyAccountToBooking();
    ApplyVatToBooking();
    // Balance and number come after the amount and flag are final; the hook runs last so it sees
    // the booking as it will be written.
    setProvisionalBalance();
    resolveAccount();
    RememberLastEntry();
    if (bookingChangeHook)
        bookingChangeHook->beforeStore(table);
}

void TDataForm::KasseTableAfterPost(Table &table)
{
    // After a store, damaged bookings of the company are reported again at the next verification.
    m_damageReported.reset();
    const std::optional<int> before = std::exchange(m_positionBeforeStore, std::nullopt);
    if (std::exchange(m_changeDiscarded, false)) {
        // walkFrom still runs, so a company not yet verified gets its check even when nothing was
        // stored.
        walkFrom([this] { return JournalWalk::Change{EditKasseTable.recordCount(), 0}; }); // nothing written
        return;
    }
    rebalanceAfterChange(before);
    if (bookingChangeHook)
        bookingChangeHook->afterStore(table);
}

void TDataForm::KasseTableAfterDelete(Table &table)
{
    m_damageReported.reset();
    // The bookings after the deleted one move up into its place; after the last booking nothing
    // moves. Without its place the cursor's booking tells it: the one after the deleted one (or
    // the last), which now holds that place.
    if (const std::optional<int> deleted = std::exchange(m_positionBeforeDelete, std::nullopt))
        walkFrom([deleted] { return JournalWalk::Change{*deleted, *deleted}; });
    else
        rebalanceAfterChange(std::nullopt);
    if (bookingChangeHook)
        bookingChangeHook->afterDelete(table);
}

void TDataForm::refuseWithoutCompany() const
{
    // A negative position means FirmaTable has no row, so there is no company to book under.
    if (FirmaTable.position() < 0)
        throw Error(QStringLiteral("Die Buchung kann nicht gespeichert werden, weil keine Firma angelegt ist. "
                                   "Bitte legen Sie zuerst eine Firma an."));
}

bool TDataForm::locateAccount(const Field &kontoId)
{
    // A null KontoID finds nothing; a match leaves KontenTable on that account, which
    // ApplyAccountToBooking, resolveAccount and GrpLinkTableBeforePost then read.
    return !kontoId.isNull() && KontenTable.locate(QStringLiteral("KontoNr"), kontoId.asInteger());
}

void TDataForm::ApplyAccountToBooking()
{
    if (!locateAccount(KasseTable.fieldByName(QStringLiteral("KontoID"))))
        return;
    Field &percent = KasseTable.fieldByName(QStringLiteral("UMSTinProzent"));
    const Money accountPercent = KontenTable.fieldByName(QStringLiteral("KontoProzentSatz")).asMoney();
    // Through readsAs, a stored value that cannot be read counts as different and is overwritten.
    if (!readsAs([&] { return percent.asMoney(); }, accountPercent)) {
        KasseTable.edit();
        percent.setAsMoney(accountPercent);
    }
    Field &minus = KasseTable.fieldByName(QStringLiteral("Minuskonto"));
    const bool accountMinus = KontenTable.fieldByName(QStringLiteral("Minuskonto")).asBoolean();
    if (!readsAs([&] { return minus.asBoolean(); }, accountMinus)) {
        KasseTable.edit();
        minus.setAsBoolean(accountMinus);
    }
}

void TDataForm::ApplyVatToBooking()
{
    const Money gross = KasseTable.fieldByName(QStringLiteral("Buchungsbetrag")).asMoney();
    const Money percent = KasseTable.fieldByName(QStringLiteral("UMSTinProzent")).asMoney();
    const Money vat = Vat::contained(gross, percent);
    // Both fields are written together from the same vat, so afterwards they always add up to
    // gross.
    const Money net = gross - vat;
    Field &vatField = KasseTable.fieldByName(QStringLiteral("UMSTinEURO"));
    Field &netField = KasseTable.fieldByName(QStringLiteral("Nettobuchungsbetrag"));
    if (!readsAs([&] { return vatField.asMoney(); }, vat) || !readsAs([&] { return netField.asMoney(); }, net)) {
        KasseTable.edit();
        vatField.setAsMoney(vat);
        netField.setAsMoney(net);
    }
}

void TDataForm::setProvisionalBalance()
{
    // The balance after this booking: with 500 before and 20 gross, a minus booking gives 480 and
    // any other 520.
    const Money gross = KasseTable.fieldByName(QStringLiteral("Buchungsbetrag")).asMoney();
    const bool minus = KasseTable.fieldByName(QStringLiteral("Minuskonto")).asBoolean();
    // Read while lfdNr is still as stored: for a new booking it is null, which numberAtTheEnd
    // fills only afterwards.
    const Money before = provisionalBalanceBefore(KasseTable.fieldByName(QStringLiteral("lfdNr")));
    KasseTable.fieldByName(QStringLiteral("Zeilenbestand")).setAsMoney(minus ? before - gross : before + gross);
    numberAtTheEnd();
}

void TDataForm::numberAtTheEnd()
{
    Field &lfdNr = KasseTable.fieldByName(QStringLiteral("lfdNr"));
    const std::optional<QDate> date = readableDate(KasseTable.fieldByName(QStringLiteral("Datum")));
    // Only a new booking whose number is still empty and whose date can be read is numbered here.
    if (KasseTable.state() != CursorState::Insert || !lfdNr.isNull() || !date)
        return;
    const int count = EditKasseTable.recordCount();
    if (count > 0) {
        // Moves EditKasseTable to its last row to read that booking's date.
        EditKasseTable.last();
        const std::optional<QDate> last = readableDate(EditKasseTable.fieldByName(QStringLiteral("Datum")));
        // With 12 bookings, the last dated 3 May, a new booking of 5 May gets lfdNr 13; one of 1
        // May stays unnumbered and the walk places it. An unreadable last date also leaves the
        // number empty.
        if (!last || *last > *date)
            return;
    }
    // An empty journal gives 1.
    lfdNr.setAsInteger(count + 1);
}

void TDataForm::resolveAccount()
{
    Field &kontoId = KasseTable.fieldByName(QStringLiteral("KontoID"));
    Field &kontoname = KasseTable.fieldByName(QStringLiteral("Kontoname"));
    // A known KontoID wins: the name is replaced by the account's, and an unknown id leaves the
    // typed name as it is.
    if (!kontoId.isNull()) {
        if (locateAccount(kontoId))
            kontoname.setAsString(KontenTable.fieldByName(QStringLiteral("Kontoname")).asString());
        return;
    }
    const QString typed = kontoname.asString();
    if (typed.isEmpty())
        return;
    // The typed text matches the start of an account name without regard to case.
    if (!KontenTable.locate(QStringLiteral("Kontoname"), typed, LocateOption::CaseInsensitivePrefix)) {
        m_ui.message(QStringLiteral("Das Konto ") + typed + QStringLiteral(" konnte nicht gefunden werden.")
                     + ParagraphBreak + QStringLiteral("Bitte legen Sie es neu an oder beachten Sie dessen Schreibweise."));
        // Only a message: the store goes on with the name as typed and no KontoID.
        return;
    }
    kontoId.setAsInteger(KontenTable.fieldByName(QStringLiteral("KontoNr")).asInteger());
    const QString accountName = KontenTable.fieldByName(QStringLiteral("Kontoname")).asString();
    // The account's own spelling replaces the typed prefix.
    if (typed != accountName)
        kontoname.setAsString(accountName);
}

Money TDataForm::BalanceBefore(const QString &lfdNr)
{
    const QString company = FirmaTable.fieldByName(QStringLiteral("ID")).asString();
    const QString head = QStringLiteral("Select sum(Buchungsbetrag) as buchgsum from \"Kasse.adt\" where ");
    // The lfdNr text and the company ID are placed into the statement as they are, e.g. where
    // lfdNr<5 and Minuskonto=True and Firma_ID=3; without lfdNr the sums cover every booking of
    // the company.
    const QString range = lfdNr.isEmpty() ? QString() : QStringLiteral("lfdNr<") + lfdNr + QStringLiteral(" and ");
    const QString tail = QStringLiteral(" and Firma_ID=") + company;
    // Minus bookings lower the balance and all others raise it.
    Money result = -openSum(head + range + QStringLiteral("Minuskonto=True") + tail);
    const QString second = head + range + QStringLiteral("Minuskonto<>True") + tail;
    try {
        result += openSum(second);
    } catch (const Error &) {
        m_ui.message(QStringLiteral("Fehler beim Ermitteln der Buchungssumme."));
        writeFailedStatement(second);
        throw;
    }
    return result;
}

Money TDataForm::provisionalBalanceBefore(const Field &lfdNr)
{
    // In a journal kept right the balance before booking k is booking k-1's: one row read by its
    // position instead of two sums over the company.
    const std::optional<qint64> company = currentCompany();
    // The stored balances are trusted only for a company verified since it became current and
    // while EditKasseTable is open.
    if (company && isBalanced(*company) && EditKasseTable.isOpen()) {
        const int count = EditKasseTable.recordCount();
        // A booking without a number goes to the end, so with 10 bookings k is 11.
        const std::optional<qint64> k = lfdNr.isNull() ? std::optional<qint64>(count + 1)
                                                       : readsAsInteger(lfdNr);
        if (k == 1)
            return Money();
        if (k && *k > 1 && *k <= count + 1) {
            const Field &balance = EditKasseTable.fieldByName(QStringLiteral("Zeilenbestand"));
            // Booking k sits at position k-1, so k-2 is its predecessor: for k 11 the balance of
            // position 9, the tenth booking. A k outside 1 to count+1, or one that cannot be read,
            // falls back to the sums.
            return balance.withValue(EditKasseTable.valueAt(int(*k - 2), EditKasseTable.fieldIndex(balance.name()))).asMoney();
        }
    }
    return BalanceBefore(lfdNr.asString());
}

Money TDataForm::balanceAtStartOf(const QDate &day)
{
    // The last booking dated up to the day before; none means the journal starts at 0.
    const auto before = CashReconciliation::lastBookingUpTo(EditKasseTable, day.addDays(-1));
    return before ? before->balance : Money();
}

Money TDataForm::openSum(const QString &statement)
{
    // The one Query is reused: each sum replaces the statement before it and closes the result
    // after reading it.
    Query.setSql({statement});
    Query.open();
    // The REAL sum is taken onto the grid before it is used, so float drift never reaches a balance.
    const Money sum = Query.fieldByName(QStringLiteral("buchgsum")).asMoney();
    Query.close();
    return sum;
}

void TDataForm::writeFailedStatement(const QString &statement) const
{
    // For diagnosis only: a file that cannot be written must not hide the error being reported.
    QFile file(QDir(m_programDirectory).filePath(QStringLiteral("_sql.txt")));
    // The file is truncated, so it keeps only the latest failed statement.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(statement.toUtf8() + "\r\n");
}

void TDataForm::KontenTableAfterInsert(Table &table)
{
    // A new account starts as a plus account.
    table.fieldByName(QStringLiteral("Minuskonto")).setAsBoolean(false);
}

void TDataForm::KontenTableBeforePost(Table &table)
{
    // Only a message: the store still goes ahead.
    if (table.fieldByName(QStringLiteral("Kontoname")).asString().isEmpty())
        m_ui.message(QStringLiteral("Geben Sie bitte unbedingt einen Kontonamen ein, bevor Sie den Datensatz speichern "
                                    "oder löschen Sie diesen leeren Datensatz wieder."));
}

void TDataForm::GrpLinkTableBeforePost(Table &table)
{
    // Without a known account the link keeps the name it has.
    if (locateAccount(table.fieldByName(QStringLiteral("KontoID"))))
        table.fieldByName(QStringLiteral("Kontoname"))
            .setAsString(KontenTable.fieldByName(QStringLiteral("Kontoname")).asString());
}

void TDataForm::BKasseTableBeforePost(Table &table)
{
    CashCount::completeBeforePost(table);
}

// Reports, overviews, charts and the export join bookings with their account: deleting an account
// in use would make its bookings drop out of all of them without a word.
void TDataForm::KontenTableBeforeDelete(Table &table)
{
    // The count covers every company, because the statement has no company condition; the thrown
    // Error stops the delete.
    const int bookings = bookingsOfAccount(table.fieldByName(QStringLiteral("KontoNr")).asInteger());
    if (bookings > 0)
        throw Error(QStringLiteral("Das Konto %1 kann nicht gelöscht werden, weil es noch in %2 Buchung(en) verwendet wird.")
                        .arg(table.fieldByName(QStringLiteral("Kontoname")).asString())
                        .arg(bookings));
}

int TDataForm::bookingsOfAccount(qint64 kontoNr)
{
    Query.setSql({QStringLiteral("Select count(*) as anzahl from \"Kasse.adt\" where KontoID=%1").arg(kontoNr)});
    Query.open();
    const int count = Query.fieldByName(QStringLiteral("anzahl")).asInteger();
    Query.close();
    return count;
}

// A group goes with its links, and only with its own: the link cursor follows the group.
void TDataForm::GruppenTableBeforeDelete(Table &)
{
    GrpLinkTable.last();
    // Runs before the group row goes, while the master link still selects only this group's links.
    while (GrpLinkTable.recordCount() > 0)
        GrpLinkTable.deleteRecord();
}

void TDataForm::FirmaTableBeforeDelete(Table &)
{
    // Read again so the count includes rows written past the cursor.
    EditKasseTable.refresh();
    const int bookings = EditKasseTable.recordCount();
    if (bookings == 0)
        return;
    if (!m_ui.confirm(QStringLiteral("Es liegen %1 Buchung(en) für die zu löschende Firma vor.").arg(bookings)
                      + ParagraphBreak + QStringLiteral("Wollen Sie dennoch löschen?")))
        throw Abort();
    {
        // All bookings go or none: each delete passes the hook, and a refusal or error leaves the
        // transaction uncommitted.
        Transaction transaction(*m_db);
        EditKasseTable.last();
        while (EditKasseTable.recordCount() > 0)
            EditKasseTable.deleteRecord();
        transaction.commit();
    }
    // The rows went through EditKasseTable, and only KasseTable's changes are passed on to the
    // other cursor, so KasseTable must read again.
    KasseTable.refresh();
}

std::optional<int> TDataForm::journalPosition()
{
    // No row, no Nr field or a null Nr leaves the place unknown.
    const Field *nr = KasseTable.position() >= 0 ? KasseTable.findField(QStringLiteral("Nr")) : nullptr;
    if (!nr || nr->isNull())
        return std::nullopt;
    // The walk's cursor holds the journal's rows: looked up by row id without a statement.
    if (const int position = EditKasseTable.positionOf(nr->asInteger()); position >= 0)
        return position;
    // The fallback moves EditKasseTable onto the booking and reads its place from there.
    if (!EditKasseTable.locate(QStringLiteral("Nr"), nr->asInteger()))
        return std::nullopt;
    return EditKasseTable.position();
}

void TDataForm::RenumberAndRebalance()
{
    // Rows written past the cursors (a restored file, SQL) count too.
    if (EditKasseTable.isOpen())
        EditKasseTable.refresh();
    walkFrom([] { return JournalWalk::everything(); });
}

void TDataForm::rebalanceAfterChange(std::optional<int> positionBefore)
{
    walkFrom([this, positionBefore] {
        // A filtered KasseTable may stand on a booking far from the one that changed.
        if (KasseTable.isFiltered())
            return JournalWalk::everything();
        // A booking moved from place 7 to place 3 gives the range 3 to 7; a new booking at place
        // 12 gives 12 to 12.
        const int now = journalPosition().value_or(0);
        const int before = positionBefore.value_or(now);
        return JournalWalk::Change{std::min(now, before), std::max(now, before)};
    });
}

void TDataForm::walkFrom(const std::function<JournalWalk::Change()> &changed)
{
    const std::optional<qint64> company = currentCompany();
    if (!company)
        return;
    // The company is removed before the walk, so a failure at any point leaves it unverified; it
    // returns only after a walk succeeds.
    const bool verified = isBalanced(*company);
    m_balancedCompanies.remove(*company);
    int written = 0;
    try {
        std::optional<JournalWalk::Change> change;
        if (verified) {
            // changed is asked only for a verified company; otherwise the check decides where the
            // walk starts.
            change = changed();
        } else {
            const JournalWalk::State state = checkJournal(*company);
            // Bookings without a date or amount give no order or balance to write: the user
            // corrects them first, and the company stays unverified until then.
            if (state.damaged > 0) {
                // Said once per company: again only after another company was reported or a store
                // or delete cleared the mark.
                if (std::exchange(m_damageReported, company) != company)
                    reportDamagedBookings(*company, state.damaged);
                return;
            }
            if (state.firstWrong) {
                EditKasseTable.refresh();
                // From the first wrong booking to the end of the journal; with nothing wrong,
                // nothing is walked and the company still counts as verified.
                change = JournalWalk::Change{*state.firstWrong, JournalWalk::everything().last};
            }
        }
        if (change)
            written = JournalWalk(*m_db, EditKasseTable, *m_progress).run(*change);
    } catch (...) {
        refreshQuietly(EditKasseTable);
        refreshQuietly(KasseTable);
        throw;
    }
    // The rollback count after the walk: a rollback from here on makes the company unverified
    // again.
    m_balancedCompanies.insert(*company, m_db->rollbackCount());
    // The walk writes lfdNr and Zeilenbestand only: the rows and their order stay unless a
    // filter or an order of KasseTable looks at them. Without a row written every cursor
    // already shows every value.
    if (written > 0) {
        EditKasseTable.refreshValues();
        if (KasseTable.dependsOn({QStringLiteral("lfdNr"), QStringLiteral("Zeilenbestand")}))
            KasseTable.refresh();
        else
            KasseTable.refreshValues();
    }
}

void TDataForm::reportDamagedBookings(qint64 company, qint64 count)
{
    constexpr int Named = 5;
    const QString name = FirmaTable.fieldByName(QStringLiteral("Firma")).asString();
    // Up to five bookings are named; with 8 the text adds und 3 weitere.
    QString text = count == 1 ? QStringLiteral("In der Firma %1 hat 1 Buchung").arg(name)
                              : QStringLiteral("In der Firma %1 haben %2 Buchungen").arg(name).arg(count);
    text += QStringLiteral(" ein Datum oder einen Betrag, mit dem nicht gerechnet werden kann:") + ParagraphBreak
            + DamagedValues::bookings(*m_db, company, Named).join(QLatin1Char('\n'));
    if (count > Named)
        text += QStringLiteral("\nund %1 weitere").arg(count - Named);
    m_ui.warning(text + ParagraphBreak
                 + QStringLiteral("Laufende Nummern und Bestände dieser Firma werden erst wieder berechnet, wenn diese "
                                  "Buchungen im Journal berichtigt und gespeichert sind."));
}

void TDataForm::reportDamagedCashCounts()
{
    constexpr int Named = 5;
    qint64 count = 0;
    // The total number of damaged cash counts comes back through count; the list holds at most
    // five of them.
    const QStringList named = DamagedValues::cashCounts(*m_db, Named, count);
    if (count == 0)
        return;
    QString text = count == 1 ? QStringLiteral("1 Kassenzählung hat") : QStringLiteral("%1 Kassenzählungen haben").arg(count);
    text += QStringLiteral(" ein Datum, mit dem nicht gerechnet werden kann:") + ParagraphBreak + named.join(QLatin1Char('\n'));
    if (count > Named)
        text += QStringLiteral("\nund %1 weitere").arg(count - Named);
    m_ui.warning(text + ParagraphBreak
                 + QStringLiteral("Bitte berichtigen Sie das Datum unter „Berichte → Kassenauszählung...“."));
}

std::optional<qint64> TDataForm::currentCompany() const
{
    if (!FirmaTable.isOpen() || FirmaTable.position() < 0)
        return std::nullopt;
    const Field &id = FirmaTable.fieldByName(QStringLiteral("ID"));
    // None also for a company row whose ID is null.
    return id.isNull() ? std::nullopt : std::optional<qint64>(id.asInteger());
}

bool TDataForm::isBalanced(qint64 company) const
{
    const auto found = m_balancedCompanies.constFind(company);
    // A rollback since the verification may have taken back a repair, so the company then counts
    // as unverified.
    return found != m_balancedCompanies.constEnd() && *found == m_db->rollbackCount();
}

void TDataForm::verifyJournal()
{
    if (const std::optional<qint64> company = currentCompany())
        m_balancedCompanies.remove(*company);
    walkFrom([] { return JournalWalk::Change{0, 0}; });
}

void TDataForm::followCompany()
{
    // Until the last table is open (OpenTables calls again) nothing can be walked.
    if (!EditKasseTable.isOpen())
        return;
    const std::optional<qint64> company = currentCompany();
    // A row change that stays on the same company verifies nothing again.
    if (!company || company == m_followedCompany)
        return;
    m_followedCompany = company;
    verifyJournal();
}

void TDataForm::EnsureLfdNr()
{
    if (const std::optional<qint64> company = currentCompany(); company && !isBalanced(*company))
        verifyJournal();
    // Leaves KasseTable on its first row whenever it has rows.
    if (KasseTable.recordCount() > 0)
        KasseTable.first();
}

void TDataForm::UpgradeKasseTable()
{
    // The user is told, because adding the column can take long on a large journal.
    AddFieldIfMissing(KasseTable, QStringLiteral("lfdNr"), QStringLiteral("ALTER TABLE \"KASSE.ADT\" ADD LFDNR INTEGER"),
                      true);
}

void TDataForm::AddFieldIfMissing(Table &table, const QString &fieldName, const QString &statement, bool showMessage)
{
    // The file's own column list: the table is not opened for it.
    Database &db = *table.database();
    const QString catalogued = SchemaCatalogue::fileNameToTable(table.tableName());
    const QList<ColumnInfo> columns = db.columns(catalogued.isEmpty() ? table.tableName() : catalogued);
    // An empty column list is taken as a missing table; opening it raises the engine's error.
    if (columns.isEmpty())
        table.open(); // fails with the engine's message for a missing table
    const bool found = std::any_of(columns.begin(), columns.end(), [&fieldName](const ColumnInfo &column) {
        return column.name.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
    if (found)
        return;
    if (showMessage)
        m_ui.message(QStringLiteral("Eine Aktualisierung wird durchgeführt.") + ParagraphBreak
                     + QStringLiteral("Abhängig von der Datenmenge kann dieser Vorgang einige Minuten in Anspruch nehmen."));
    const bool wasOpen = table.isOpen();
    table.close();
    // Query may still have no connection here, because OpenTables gives it one only after the
    // upgrade.
    Query.setDatabase(&db);
    Query.setSql({statement});
    Query.execSql();
    Query.close();
    if (wasOpen)
        table.open();
}

QString TDataForm::NextBelegNr(const QString &belegNr)
{
    qsizetype start = belegNr.size();
    // Scans back over the trailing digits: for RE-0099 the run starts at 0099.
    while (start > 0 && belegNr.at(start - 1) >= QLatin1Char('0') && belegNr.at(start - 1) <= QLatin1Char('9'))
        --start;
    if (start == belegNr.size())
        return belegNr;
    // Counted up as decimal text, so a run of any length works: 20071231000099 is a common form.
    QString number = belegNr.mid(start);
    qsizetype digit = number.size() - 1;
    // Trailing nines turn to zeros: 0099 becomes 0000 with the carry at the second digit.
    while (digit >= 0 && number.at(digit) == QLatin1Char('9'))
        number[digit--] = QLatin1Char('0');
    if (digit >= 0)
        number[digit] = QChar(number.at(digit).unicode() + 1);
    else
        number.prepend(QLatin1Char('1'));
    return belegNr.left(start) + number;
}

} // namespace kb
