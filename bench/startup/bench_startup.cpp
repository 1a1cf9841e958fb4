// Start of the program on a company with 10,000 / 100,000 (/ 1,000,000 with --max 1000000)
// already numbered bookings: from constructing the application objects to the main window shown
// on the company's first booking, offscreen. The floor, taken in turn with each start: opening a
// raw connection with the program's pragmas and one ordered pass over the company's journal that
// checks every lfdNr and balance in C++.
// bench_startup [--max N]

#include "DataDirectorySetup.h"
#include "Errors.h"
#include "Database.h"
#include "Program.h"
#include "Statement.h"
#include "ScriptedUiServices.h"
#include "SyntheticLedger.h"
#include "TDataForm.h"
#include "TMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtMath>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int Runs = 5;

int bookingsFromArguments(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--max") == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    }
    return 100000;
}

// One start, in milliseconds; fails when the journal does not stand on the first booking.
qint64 timeStart(const QString &programDirectory)
{
    kb::ScriptedUiServices ui;
    QElapsedTimer timer;
    timer.start();
    kb::Program program(programDirectory, ui);
    program.show();
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    if (program.dataForm().KasseTable.fieldByName(QStringLiteral("lfdNr")).asInteger() != 1 || !ui.shown.isEmpty())
        throw kb::Error(QStringLiteral("the journal does not stand on its first booking"));
    return elapsed;
}

// The floor in milliseconds; fails when the journal is not right.
qint64 timeFloor(const QString &programDirectory)
{
    QElapsedTimer timer;
    timer.start();
    kb::Database db(kb::DataDirectorySetup::databasePath(programDirectory));
    kb::Statement rows = db.prepare(QStringLiteral(
        "SELECT \"lfdNr\", \"Zeilenbestand\", \"Buchungsbetrag\", \"Minuskonto\" FROM \"KASSE\""
        " WHERE \"Firma_ID\" = 1 ORDER BY \"Datum\", \"Nr\""));
    qint64 balance = 0;
    bool right = true;
    for (qint64 k = 1; rows.step(); ++k) {
        const qint64 units = qRound64(rows.real(2) * 10000);
        balance += rows.integer(3) != 0 ? -units : units;
        right = right && rows.integer(0) == k && qRound64(rows.real(1) * 10000) == balance;
    }
    const qint64 elapsed = timer.elapsed();
    if (!right)
        throw kb::Error(QStringLiteral("the floor found a wrong booking"));
    return elapsed;
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int max = bookingsFromArguments(argc, argv);
    try {
        std::printf("%-30s %10s %10s %10s %10s\n", "Start (Median von 5)", "Buchungen", "ms", "floor_ms", "ratio");
        QStringList lines;
        for (int bookings : {10000, 100000, 1000000}) {
            if (bookings > max)
                break;
            QTemporaryDir dir;
            kb::DataDirectorySetup::create(dir.path());
            {
                kb::Database db(kb::DataDirectorySetup::databasePath(dir.path()));
                kb::SyntheticLedger::fill(db, bookings, true);
            }
            std::vector<qint64> times;
            std::vector<qint64> floors;
            for (int run = 0; run < Runs; ++run) {
                times.push_back(timeStart(dir.path()));
                floors.push_back(timeFloor(dir.path()));
            }
            const qint64 ms = median(times);
            const qint64 floorMs = median(floors);
            std::printf("%-30s %10d %10lld %10lld %10.2f\n", "Hauptfenster auf 1. Buchung", bookings,
                        static_cast<long long>(ms), static_cast<long long>(floorMs),
                        floorMs > 0 ? double(ms) / double(floorMs) : 0.0);
            std::fflush(stdout);
            lines << QStringLiteral("BENCH startup n=%1 ms=%2 floor_ms=%3").arg(bookings).arg(ms).arg(floorMs);
        }
        for (const QString &line : lines)
            std::printf("%s\n", qPrintable(line));
    } catch (const kb::Error &error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
