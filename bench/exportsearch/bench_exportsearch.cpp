// The export preview and the booking search at 1,000 / 10,000 / 100,000 bookings of one company
// (more with --max): "Export-Vorschau" over a period holding every booking of the company,
// from the statement to the text shown in the preview, and "Suche starten" with one text
// criterion that 1 % of the bookings hold, from the statement to the filled hit list. The export
// preview's memory: the growth of the process's peak resident size while it is built, beside the
// size of the text it shows (its lines as held, two bytes a character).
// bench_exportsearch [--max N]

#include "Clock.h"
#include "CommandRegistry.h"
#include "DataDirectorySetup.h"
#include "Database.h"
#include "FormatSettings.h"
#include "HelpViewer.h"
#include "ProcessorTime.h"
#include "ScriptedUiServices.h"
#include "SyntheticLedger.h"
#include "TDataForm.h"
#include "TExportForm.h"
#include "TSearchForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace kb;
using namespace Qt::StringLiterals;

namespace {

constexpr int Runs = 5;

struct Figure
{
    QString name;
    int bookings;
    double ms;
    double cpuMs;
    int rows;
};

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Medians of the elapsed and the processor time over Runs runs.
std::pair<double, double> measureRuns(const std::function<void()> &work)
{
    std::vector<double> elapsed;
    std::vector<double> cpu;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = bench::processorMs();
        work();
        cpu.push_back(bench::processorMs() - cpuStart);
        elapsed.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {median(elapsed), median(cpu)};
}

double residentMb(const char *key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The peak resident size starts again from the current one.
void resetPeakResident()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Memory
{
    double grownMb = 0;
    double textMb = 0;
};

void setText(QWidget &dialog, const QString &name, const QString &text)
{
    dialog.findChild<QLineEdit *>(name)->setText(text);
}

std::vector<Figure> measure(int n, Memory &memory)
{
    QTemporaryDir directory;
    DataDirectorySetup::create(directory.path());
    {
        Database db(DataDirectorySetup::databasePath(directory.path()));
        SyntheticLedger::fill(db, n, true);
        // Every hundredth booking of the company carries the word the search looks for.
        db.execute(u"UPDATE \"KASSE\" SET \"Text\" = 'Sonderposten Büro' WHERE \"Firma_ID\" = 1 AND \"Nr\" % 100 = 0"_s);
    }
    ScriptedUiServices ui;
    TDataForm data(directory.path(), ui);
    data.FirmaTable.locate(u"ID"_s, SyntheticLedger::CompanyId);
    FixedClock clock(QDate(2007, 3, 5));
    HelpViewer help(directory.filePath(u"kasse.hlp"_s));

    std::vector<Figure> figures;
    const FormatSettings formats;
    QWidget window;
    const CommandRegistry commands(window, ui);
    TExportForm exportForm(data, ui, clock, help, formats, commands);
    for (const auto &[name, text] : {std::pair{u"VonT"_s, u"1"_s}, {u"VonM"_s, u"1"_s}, {u"VonJ"_s, u"1990"_s},
                                     {u"BisT"_s, u"31"_s}, {u"BisM"_s, u"12"_s}, {u"BisJ"_s, u"2099"_s}})
        setText(exportForm, name, text);
    resetPeakResident();
    const double before = residentMb("VmRSS:");
    exportForm.BtnPreviewClick();
    memory.grownMb = residentMb("VmHWM:") - before;
    for (const QString &line : exportForm.previewLines())
        memory.textMb += double(line.size()) * 2 / (1024.0 * 1024.0);
    std::printf("export preview %d: %.1f MB for %.1f MB of text\n", n, memory.grownMb, memory.textMb);
    std::fflush(stdout);
    const auto [exportMs, exportCpuMs] = measureRuns([&] { exportForm.BtnPreviewClick(); });
    figures.push_back({u"export"_s, n, exportMs, exportCpuMs, int(exportForm.previewLines().size()) - 1});

    TSearchForm searchForm(data, ui);
    setText(searchForm, u"EditText"_s, u"SONDERPOSTEN"_s);
    const auto [searchMs, searchCpuMs] = measureRuns([&] { searchForm.BtnStartClick(); });
    figures.push_back(
        {u"search"_s, n, searchMs, searchCpuMs, searchForm.findChild<QTreeWidget *>()->topLevelItemCount()});
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int max = 100000;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--max"_s)
            max = args[i + 1].toInt();
    }

    std::printf("%-12s %9s %10s %10s %9s\n", "figure", "bookings", "ms", "cpu_ms", "rows");
    std::vector<Figure> all;
    QStringList memoryLines;
    for (int n : {1000, 10000, 100000, 1000000}) {
        if (n > max)
            break;
        Memory memory;
        for (const Figure &f : measure(n, memory)) {
            std::printf("%-12s %9d %10.2f %10.2f %9d\n", qPrintable(f.name), f.bookings, f.ms, f.cpuMs, f.rows);
            all.push_back(f);
        }
        memoryLines << u"BENCH export_preview_memory n=%1 mb=%2 text_mb=%3 ratio=%4"_s.arg(n)
                           .arg(memory.grownMb, 0, 'f', 1).arg(memory.textMb, 0, 'f', 1)
                           .arg(memory.grownMb / std::max(memory.textMb, 0.001), 0, 'f', 2);
        std::fflush(stdout);
    }
    for (const Figure &f : all)
        std::printf("BENCH %s n=%d ms=%.2f floor_ms=0\n", qPrintable(f.name), f.bookings, f.ms);
    for (const QString &line : memoryLines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
