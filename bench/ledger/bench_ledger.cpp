// The journal's figures at 1,000 / 10,000 / 100,000 bookings of one company (and 1,000,000 with
// --max 1000000), each beside the raw SQLite floor of the same run: opening KasseTable, moving
// through every booking, a walk writing two fields of every booking through a second cursor, the
// two balance sums. Then what the user waits for in the program, its main window shown
// (offscreen) with the journal's grid and entry panel bound to KasseTable: storing a booking at
// the end, deleting the last booking, storing one before all others (which renumbers every
// booking), each with every rule and walk and the window brought up to date. Their floors run
// on a copy of the same file through a raw connection with the program's pragmas: INSERT +
// COMMIT, DELETE + COMMIT, and INSERT + one ordered pass with a prepared UPDATE of every changed
// row in one transaction. Also the memory a cursor over the journal takes. Every figure gives the
// median wall time and processor time of its samples beside its floor's: the wall time of a store
// is mostly the commit's wait for the disk, which swings with the machine, while the processor
// time shows the work the program adds. Stores and deletes at the end take 101 samples each.
// bench_ledger [--max N] [--dir DIRECTORY] [--end-only]: the databases go into DIRECTORY (default:
// the system's temporary directory); on a memory file system such as /dev/shm a commit waits for no
// disk, so the figures of a store are the processor time of the program against the floor's.
// --end-only measures only the store and the delete at the end (for profiling them).

#include "DataDirectorySetup.h"
#include "Database.h"
#include "ProcessorTime.h"
#include "Program.h"
#include "ScriptedUiServices.h"
#include "Statement.h"
#include "SyntheticLedger.h"
#include "TDataForm.h"

#include <QApplication>
#include <QFile>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kb;
using namespace Qt::StringLiterals;

namespace {

// One run of a piece of work: its wall time and the processor time the process spent on it.
struct Sample
{
    double ms = 0;
    double cpuMs = 0;
};

struct Figure
{
    QString name;
    int bookings;
    Sample work;
    Sample floor;
};

Sample measured(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = bench::processorMs();
    work();
    return {double(timer.nsecsElapsed()) / 1e6, bench::processorMs() - cpuStart};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of the wall and of the processor times, each on its own.
Sample median(const std::vector<Sample> &samples)
{
    std::vector<double> ms;
    std::vector<double> cpuMs;
    for (const Sample &sample : samples) {
        ms.push_back(sample.ms);
        cpuMs.push_back(sample.cpuMs);
    }
    return {median(std::move(ms)), median(std::move(cpuMs))};
}

// Heap bytes in use: unlike the resident size, not hidden by memory freed earlier and reused.
qint64 heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Samples of a store and a delete at the end: their wall time swings with every commit's fsync.
constexpr int EndSamples = 101;

const QString JournalOrder = u" FROM \"KASSE\" WHERE \"Firma_ID\" = 1 ORDER BY \"Datum\", \"Nr\""_s;

// The floor of opening: the ordered row ids of the company.
void rawIds(const Database &db)
{
    Statement ids = db.prepare(u"SELECT rowid"_s + JournalOrder);
    while (ids.step())
        ids.integer(0);
}

// The floor of a scan: every column of every booking in journal order.
void rawScan(const Database &db)
{
    Statement rows = db.prepare(u"SELECT *"_s + JournalOrder);
    while (rows.step()) {
        for (int column = 0; column < rows.columnCount(); ++column)
            rows.value(column);
    }
}

// The floor of a walk: one transaction that reads the journal and writes lfdNr and
// Zeilenbestand of every booking by row id; offset shifts both so that every row really changes.
void rawWalk(Database &db, int offset)
{
    struct Booking { qint64 id; qint64 units; };
    std::vector<Booking> bookings;
    Statement rows = db.prepare(u"SELECT rowid, \"Buchungsbetrag\", \"Minuskonto\""_s + JournalOrder);
    while (rows.step()) {
        const qint64 units = Money::fromDouble(rows.real(1)).units();
        bookings.push_back({rows.integer(0), rows.integer(2) == 1 ? -units : units});
    }
    Transaction transaction(db);
    Statement update = db.prepare(u"UPDATE \"KASSE\" SET \"lfdNr\" = ?1, \"Zeilenbestand\" = ?2 WHERE rowid = ?3"_s);
    qint64 balance = offset;
    for (size_t k = 0; k < bookings.size(); ++k) {
        balance += bookings[k].units;
        update.reset();
        update.bindInteger(1, qint64(k) + 1 + offset);
        update.bindDouble(2, Money::fromUnits(balance).toDouble());
        update.bindInteger(3, bookings[k].id);
        update.run();
    }
    transaction.commit();
}

// The floor of the sums: the two statements of a store, straight to SQLite.
void rawSums(const Database &db)
{
    for (const QString &flag : {u"= 1"_s, u"<> 1"_s}) {
        Statement sum = db.prepare(
            u"SELECT sum(\"Buchungsbetrag\") FROM \"KASSE\" WHERE \"Minuskonto\" %1 AND \"Firma_ID\" = 1"_s.arg(flag));
        sum.step();
    }
}

// A booking as the synthetic journal holds them; the floors write the same columns.
const QString InsertBooking = u"INSERT INTO \"KASSE\" (\"Firma_ID\", \"Datum\", \"BelegNr\", \"Buchungsbetrag\","
                              " \"UMSTinProzent\", \"UMSTinEURO\", \"Nettobuchungsbetrag\", \"Zeilenbestand\", \"Text\","
                              " \"Kontoname\", \"KontoID\", \"Minuskonto\", \"lfdNr\")"
                              " VALUES (1, ?1, ?2, 12.34, 19, 1.97, 10.37, ?3, 'Tageseinnahmen', 'Erlöse 19 % USt', 2, 0, ?4)"_s;

qint64 rawInsert(Database &db, const QDate &date, int serial, double balance, qint64 lfdNr)
{
    Statement insert = db.prepare(InsertBooking);
    insert.bindText(1, date.toString(Qt::ISODate));
    insert.bindText(2, u"Z-%1"_s.arg(serial));
    insert.bindDouble(3, balance);
    insert.bindInteger(4, lfdNr);
    insert.run();
    return db.lastInsertRowId();
}

// The floor of a store at the end: INSERT of the booking + COMMIT.
qint64 rawStoreEnd(Database &db, const QDate &date, int serial)
{
    Transaction transaction(db);
    const qint64 id = rawInsert(db, date, serial, 0, 0);
    transaction.commit();
    return id;
}

// The floor of a delete at the end: DELETE + COMMIT.
void rawDeleteEnd(Database &db, qint64 id)
{
    Transaction transaction(db);
    Statement remove = db.prepare(u"DELETE FROM \"KASSE\" WHERE rowid = ?1"_s);
    remove.bindInteger(1, id);
    remove.run();
    transaction.commit();
}

// The floor of a store at the start: the booking, then one ordered pass that writes lfdNr and
// Zeilenbestand of every row whose values change by one prepared UPDATE, in one transaction.
void rawStoreStart(Database &db, int serial)
{
    Transaction transaction(db);
    rawInsert(db, QDate(1999, 12, 31), serial, 0, 0);
    Statement rows = db.prepare(u"SELECT rowid, \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\""_s
                                + JournalOrder);
    Statement update = db.prepare(u"UPDATE \"KASSE\" SET \"lfdNr\" = ?1, \"Zeilenbestand\" = ?2 WHERE rowid = ?3"_s);
    qint64 balance = 0;
    for (qint64 k = 1; rows.step(); ++k) {
        const qint64 units = Money::fromDouble(rows.real(3)).units();
        balance += rows.integer(4) != 0 ? -units : units;
        if (rows.integer(1) == k && Money::fromDouble(rows.real(2)).units() == balance)
            continue;
        update.reset();
        update.bindInteger(1, k);
        update.bindDouble(2, Money::fromUnits(balance).toDouble());
        update.bindInteger(3, rows.integer(0));
        update.run();
    }
    transaction.commit();
}

void scan(Table &table)
{
    const Field &amount = table.fieldByName(u"Buchungsbetrag"_s);
    for (table.first(); !table.eof(); table.next())
        amount.asMoney();
}

// The benchmark's own walk: two fields of every booking through EditKasseTable, one transaction.
void cursorWalk(TDataForm &data, int offset)
{
    Table &journal = data.EditKasseTable;
    Field &lfdNr = journal.fieldByName(u"lfdNr"_s);
    Field &balance = journal.fieldByName(u"Zeilenbestand"_s);
    Transaction transaction(*data.database());
    int k = 0;
    for (journal.first(); !journal.eof(); journal.next()) {
        journal.edit();
        lfdNr.setAsInteger(++k + offset);
        balance.setAsMoney(balance.asMoney() + Money::fromInteger(offset));
        journal.post();
    }
    transaction.commit();
}

void store(TDataForm &data, const QDate &date, int serial)
{
    Table &kasse = data.KasseTable;
    kasse.append();
    kasse.fieldByName(u"Datum"_s).setAsDate(date);
    kasse.fieldByName(u"BelegNr"_s).setAsString(u"Z-%1"_s.arg(serial));
    kasse.fieldByName(u"Buchungsbetrag"_s).setAsString(u"12,34"_s);
    kasse.fieldByName(u"KontoID"_s).setAsInteger(2);
    kasse.fieldByName(u"Text"_s).setAsString(u"Tageseinnahmen"_s);
    kasse.post();
}

// A cursor of its own over the company's journal, opened and moved through: what it holds.
double cursorMegabytes(TDataForm &data)
{
    const qint64 before = heapBytesInUse();
    Table cursor(data.database());
    cursor.setTableName(u"KASSE.ADT"_s);
    cursor.setIndexName(u"FIRMA_ID"_s);
    cursor.setMasterSource(&data.FirmaSource, {u"ID"_s}, {u"Firma_ID"_s});
    cursor.open();
    scan(cursor);
    return double(heapBytesInUse() - before) / (1024.0 * 1024.0);
}

// Samples of a figure and of its floor, taken in turn so that both see the same load.
struct Samples
{
    std::vector<Sample> work;
    std::vector<Sample> floor;
};

Figure figure(const QString &name, int n, const std::vector<Sample> &work, const std::vector<Sample> &floor)
{
    return {name, n, median(work), median(floor)};
}

Figure figure(const QString &name, int n, const Samples &samples)
{
    return figure(name, n, samples.work, samples.floor);
}

Figure alternating(const QString &name, int n, int runs, const std::function<void()> &work,
                   const std::function<void()> &floor)
{
    Samples samples;
    for (int i = 0; i < runs; ++i) {
        samples.work.push_back(measured(work));
        samples.floor.push_back(measured(floor));
    }
    return figure(name, n, samples);
}

// The store or delete through KasseTable with the window bound to it: every notification of the
// grid and the entry panel. The window's repaint, which Qt does once control is back in the event
// loop, is left out: it costs the same at any journal size and would make a figure of the machine's
// drawing speed rather than of the store.
Sample userSample(const std::function<void()> &work)
{
    const Sample sample = measured(work);
    QCoreApplication::processEvents();
    return sample;
}

// Stores and deletes in the program, each figure's sample taken in turn with its floor's: a store
// at the end and the delete of it keep the journal's size; a store at the start renumbers all and
// takes fewer samples.
void measureProgram(const QString &directory, int n, int runs, bool endOnly, std::vector<Figure> &figures)
{
    const QString copyPath = directory + u"/floor.db"_s;
    QFile::copy(DataDirectorySetup::databasePath(directory), copyPath);
    Database raw(copyPath);
    ScriptedUiServices ui;
    Program program(directory, ui);
    program.show();
    QCoreApplication::processEvents();
    Table &kasse = program.dataForm().KasseTable;
    const QDate last = QDate(2000, 1, 1).addDays((n - 1) / 8);
    int serial = 0;
    Samples storeEnd;
    Samples deleteEnd;
    for (int i = 0; i < EndSamples; ++i) {
        storeEnd.work.push_back(userSample([&] { store(program.dataForm(), last.addDays(1), ++serial); }));
        qint64 rawId = 0;
        storeEnd.floor.push_back(measured([&] { rawId = rawStoreEnd(raw, last.addDays(1), serial); }));
        kasse.last();
        QCoreApplication::processEvents();
        deleteEnd.work.push_back(userSample([&] { kasse.deleteRecord(); }));
        deleteEnd.floor.push_back(measured([&] { rawDeleteEnd(raw, rawId); }));
    }
    figures.push_back(figure(u"store_end"_s, n, storeEnd));
    figures.push_back(figure(u"delete_end"_s, n, deleteEnd));
    if (endOnly)
        return;
    Samples storeStart;
    for (int i = 0; i < runs; ++i) {
        storeStart.work.push_back(userSample([&] { store(program.dataForm(), QDate(1999, 12, 31), ++serial); }));
        storeStart.floor.push_back(measured([&] { rawStoreStart(raw, serial); }));
    }
    figures.push_back(figure(u"store_start"_s, n, storeStart));
}

std::vector<Figure> measure(int n, const QString &parent, bool endOnly, double &cursorMb)
{
    QTemporaryDir directory(parent + u"/bench_ledger-XXXXXX"_s);
    DataDirectorySetup::create(directory.path());
    {
        Database db(DataDirectorySetup::databasePath(directory.path()));
        SyntheticLedger::fill(db, n, true);
    }
    const int runs = n >= 1000000 ? 3 : 5;
    std::vector<Figure> figures;
    measureProgram(directory.path(), n, runs, endOnly, figures);
    if (endOnly)
        return figures;
    ScriptedUiServices ui;
    TDataForm data(directory.path(), ui);
    Database &db = *data.database();

    figures.push_back(alternating(u"open"_s, n, runs, [&] {
        data.KasseTable.close();
        data.KasseTable.open();
    }, [&] { rawIds(db); }));
    figures.push_back(alternating(u"scan"_s, n, runs, [&] { scan(data.KasseTable); }, [&] { rawScan(db); }));
    figures.push_back(alternating(u"sums"_s, n, runs, [&] { data.BalanceBefore(QString()); }, [&] { rawSums(db); }));

    // Every raw walk writes changed values; the one with offset 0 leaves the journal right again.
    std::vector<Sample> walkFloor;
    const auto sampleFloor = [&] {
        walkFloor.push_back(measured([&] { rawWalk(db, 1); }));
        walkFloor.push_back(measured([&] { rawWalk(db, 0); }));
    };
    std::vector<Sample> walk;
    std::vector<Sample> rebalance;
    for (int i = 0; i < runs; ++i) {
        data.EditKasseTable.refresh();
        walk.push_back(measured([&] { cursorWalk(data, 1); }));
        rebalance.push_back(measured([&] { data.RenumberAndRebalance(); }));
        sampleFloor();
    }
    figures.push_back(figure(u"walk"_s, n, walk, walkFloor));
    figures.push_back(figure(u"rebalance"_s, n, rebalance, walkFloor));

    cursorMb = cursorMegabytes(data);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int max = 100000;
    QString parent = QDir::tempPath();
    const QStringList args = app.arguments();
    const bool endOnly = args.contains(u"--end-only"_s);
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--max"_s)
            max = args[i + 1].toInt();
        else if (args[i] == u"--dir"_s)
            parent = args[i + 1];
    }

    std::printf("%-12s %9s %10s %10s %7s %10s %12s %9s\n", "figure", "bookings", "ms", "floor_ms", "ratio", "cpu_ms",
                "floor_cpu_ms", "cpu_ratio");
    std::vector<Figure> all;
    for (int n : {1000, 10000, 100000, 1000000}) {
        if (n > max)
            break;
        double cursorMb = 0;
        const std::vector<Figure> figures = measure(n, parent, endOnly, cursorMb);
        for (const Figure &f : figures) {
            std::printf("%-12s %9d %10.2f %10.2f %7.2f %10.2f %12.2f %9.2f\n", qPrintable(f.name), f.bookings,
                        f.work.ms, f.floor.ms, f.work.ms / f.floor.ms, f.work.cpuMs, f.floor.cpuMs,
                        f.work.cpuMs / f.floor.cpuMs);
            all.push_back(f);
        }
        if (!endOnly)
            std::printf("%-12s %9d %9.1f MB\n", "cursor", n, cursorMb);
        std::fflush(stdout);
    }
    for (const Figure &f : all)
        std::printf("BENCH %s n=%d ms=%.2f floor_ms=%.2f cpu_ms=%.2f floor_cpu_ms=%.2f\n", qPrintable(f.name),
                    f.bookings, f.work.ms, f.floor.ms, f.work.cpuMs, f.floor.cpuMs);
    return 0;
}
