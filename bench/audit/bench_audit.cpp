// What the change log costs a store: a booking stored at the end of a journal of 1,000 / 10,000 /
// 100,000 bookings (1,000,000 with --max 1000000) through KasseTable with every rule and the walk,
// once with the audit trail hooked in (lock check, log entry with its hash, negative-balance check)
// and once without, in turn so that both see the same load.
// bench_audit [--max N]

#include "BookingAudit.h"
#include "Clock.h"
#include "DataDirectorySetup.h"
#include "Database.h"
#include "FormatSettings.h"
#include "ProcessorTime.h"
#include "ScriptedUiServices.h"
#include "SyntheticLedger.h"
#include "TDataForm.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kb;
using namespace Qt::StringLiterals;

namespace {

struct Figure
{
    int bookings;
    double withLogMs;
    double withoutLogMs;
    double withLogCpuMs;
    double withoutLogCpuMs;
};

// Wall time is mostly the commit's wait for the disk, which varies more than the log costs; the
// processor time shows the work the log itself adds.
struct StoreCost
{
    double ms;
    double cpuMs;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

StoreCost storeAtEnd(TDataForm &data, const QDate &date, int serial)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = bench::processorMs();
    Table &kasse = data.KasseTable;
    kasse.append();
    const std::pair<QString, QVariant> values[] = {
        {u"Datum"_s, date}, {u"BelegNr"_s, u"Z-%1"_s.arg(serial)}, {u"Buchungsbetrag"_s, u"12,34"_s},
        {u"KontoID"_s, 2}, {u"Text"_s, u"Tageseinnahmen"_s}};
    for (const auto &[field, value] : values)
        kasse.fieldByName(field).setAsVariant(value);
    kasse.post();
    return {double(timer.nsecsElapsed()) / 1e6, bench::processorMs() - cpuStart};
}

Figure measure(int n)
{
    QTemporaryDir directory;
    DataDirectorySetup::create(directory.path());
    {
        Database db(DataDirectorySetup::databasePath(directory.path()));
        SyntheticLedger::fill(db, n, true);
    }
    ScriptedUiServices ui;
    TDataForm data(directory.path(), ui);
    FormatSettings formats;
    Clock clock;
    BookingAudit audit(data, ui, formats, clock);
    const QDate end = QDate(2000, 1, 1).addDays((n - 1) / 8 + 1);
    const int runs = n >= 1000000 ? 21 : 101;
    std::vector<StoreCost> withLog;
    std::vector<StoreCost> withoutLog;
    int serial = 0;
    // The first store with the log creates its table and index: not a store's usual cost.
    data.bookingChangeHook = &audit;
    storeAtEnd(data, end, ++serial);
    for (int i = 0; i < runs; ++i) {
        data.bookingChangeHook = &audit;
        withLog.push_back(storeAtEnd(data, end, ++serial));
        data.bookingChangeHook = nullptr;
        withoutLog.push_back(storeAtEnd(data, end, ++serial));
    }
    const auto medianOf = [](const std::vector<StoreCost> &costs, double StoreCost::*part) {
        std::vector<double> values;
        for (const StoreCost &cost : costs)
            values.push_back(cost.*part);
        return median(std::move(values));
    };
    return {n, medianOf(withLog, &StoreCost::ms), medianOf(withoutLog, &StoreCost::ms),
            medianOf(withLog, &StoreCost::cpuMs), medianOf(withoutLog, &StoreCost::cpuMs)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption maxOption(u"max"_s, u"largest journal"_s, u"N"_s, u"100000"_s);
    parser.addOption(maxOption);
    parser.process(app);
    const int max = parser.value(maxOption).toInt();

    std::vector<Figure> figures;
    for (int n = 1000; n <= std::min(max, 1000000); n *= 10)
        figures.push_back(measure(n));
    for (const Figure &f : figures)
        std::printf("BENCH store_end n=%d ms=%.2f without_log_ms=%.2f ratio=%.2f cpu_ms=%.3f without_log_cpu_ms=%.3f "
                    "cpu_ratio=%.2f\n",
                    f.bookings, f.withLogMs, f.withoutLogMs, f.withLogMs / f.withoutLogMs, f.withLogCpuMs,
                    f.withoutLogCpuMs, f.withLogCpuMs / f.withoutLogCpuMs);
    return 0;
}
