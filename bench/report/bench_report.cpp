// The cash book report at 10,000 and 100,000 bookings of one company, each figure beside a floor
// measured in the same run on the same rows:
//  - report_prepare: preparing it from KasseTable through the standard template (both passes,
//    every page), processor time and the process's peak resident size, then a second preparation
//    in the same process; floor: the same rows walked and formatted as text.
//  - report_pdf: writing its PDF; floor: QPdfWriter drawing the same texts at the same places.
//  - cashbook_command: "Berichte → Kassenbuch…" in the program, its main window offscreen with the
//    journal's grid and entry panel bound, from the command until the preview would show; floor:
//    report_prepare of the same rows.
//  - report_first_page: the preview showing its first page; report_accounts_chart: the account
//    overview of the same bookings, with its pie of the account totals, prepared from Query.
// bench_report [--max N] [--no-pdf]

#include "ApplicationContext.h"
#include "CommandRegistry.h"
#include "CursorDataset.h"
#include "DataDirectorySetup.h"
#include "Database.h"
#include "FormatSettings.h"
#include "PageFonts.h"
#include "PageView.h"
#include "PdfExport.h"
#include "PreviewWindow.h"
#include "ProcessorTime.h"
#include "Program.h"
#include "ReportComponents.h"
#include "ScriptedUiServices.h"
#include "SyntheticLedger.h"
#include "TDataForm.h"
#include "ValueFormat.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace kb;
using namespace Qt::StringLiterals;

namespace {

struct Timing
{
    double ms = 0;
    double cpuMs = 0;
};

// Wall time and the processor time the process spent, which a machine shared with other work
// inflates less.
Timing measured(const std::function<void()> &work)
{
    QElapsedTimer timer;
    const double cpuStart = bench::processorMs();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e6, bench::processorMs() - cpuStart};
}

// The process's peak resident size since the last reset (VmHWM), in MB.
double peakResidentMb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Lets the next peak be that of the work that follows alone.
void resetPeakResident()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The floor of a preparation: every row of the cursor walked, each of its fields formatted as the
// report would show it and the row joined into one line of text.
qint64 rowsAsText(report::ReportDataset &rows, const FormatSettings &formats)
{
    qint64 characters = 0;
    const int fields = rows.fieldNames().size();
    QString line;
    for (rows.first(); !rows.eof(); rows.next()) {
        line.clear();
        for (int field = 0; field < fields; ++field)
            line.append(report::ValueFormat::plain(rows.value(field), formats)).append(u'|');
        characters += line.size();
    }
    return characters;
}

// The floor of the PDF: the prepared texts drawn at their places in their fonts, nothing else.
void textsAsPdf(const report::PreparedReport &prepared, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    const auto &first = prepared.pages.front();
    writer.setPageSize(QPageSize(QSizeF(first.width, first.height), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double dotsPerMm = 1200 / 25.4;
    int fontStyle = -1;
    for (size_t i = 0; i < prepared.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const report::Primitive &p : prepared.pages[i].items()) {
            if (p.kind != report::ObjectKind::Text || p.text.isEmpty())
                continue;
            if (p.style != fontStyle) {
                painter.setFont(report::toQFont(prepared.styleOf(p).font));
                fontStyle = p.style;
            }
            painter.drawText(QPointF(p.x * dotsPerMm, (p.y + p.height) * dotsPerMm), p.text);
        }
    }
}

struct Figures
{
    Timing floor, prepare, again;
    double peakMb = 0, againPeakMb = 0;
    int pages = 0;
    Timing pdf, pdfFloor;
    Timing firstPage;
    Timing accounts;
    int accountsPages = 0;
    Timing command;
};

QString fillLedger(const QTemporaryDir &dir, int bookings)
{
    DataDirectorySetup::create(dir.path());
    Database db(DataDirectorySetup::databasePath(dir.path()));
    SyntheticLedger::fill(db, bookings, true);
    return dir.path();
}

void measureEngine(const QString &directory, bool pdf, Figures &f)
{
    ScriptedUiServices ui;
    FormatSettings formats;
    QPrinter printer;
    TDataForm data(directory, ui);
    ReportComponents reports(data, ui, formats, printer);
    reports.frReport1.showProgress = false;
    reports.frReport1.loadTemplate(reports.templatePath(u"Kassenbuch.frf"_s));
    data.FirmaTable.edit();
    data.FirmaTable.fieldByName(u"Print1"_s).setAsString(u"01.01.1990 bis 31.12.2099"_s);

    f.floor = measured([&] { rowsAsText(reports.frDBDataSet1, formats); });
    resetPeakResident();
    f.prepare = measured([&] { reports.frReport1.prepareReport(); });
    f.peakMb = peakResidentMb();
    f.pages = reports.frReport1.preparedReport().pageCount();
    resetPeakResident();
    f.again = measured([&] { reports.frReport1.prepareReport(); });
    f.againPeakMb = peakResidentMb();
    if (pdf) {
        const QTemporaryDir out;
        f.pdf = measured([&] { report::PdfExport::write(reports.frReport1.preparedReport(), out.filePath(u"k.pdf"_s)); });
        f.pdfFloor = measured([&] { textsAsPdf(reports.frReport1.preparedReport(), out.filePath(u"floor.pdf"_s)); });
    }
    f.firstPage = measured([&] {
        report::PreviewWindow preview(reports.frReport1.preparedReport(), ui, printer, reports.frReport1.exports(), false, {});
        preview.resize(1200, 900);
        preview.show();
        QCoreApplication::processEvents();
        preview.view().viewport()->repaint();
    });

    data.Query.setSql({u"SELECT * FROM \"KONTEN.ADT\", \"KASSE.ADT\""_s, u"WHERE \"Kasse.adt\".\"KontoID\"=\"KontoNr\""_s,
                       u"and Firma_ID=1"_s, u"ORDER BY \"KONTEN.ADT\".KontoName"_s});
    reports.frReport1.setMainDataset(u"frDBDataSet3"_s);
    reports.frReport1.loadTemplate(reports.templatePath(u"Konten.frf"_s));
    f.accounts = measured([&] {
        data.Query.open();
        reports.frReport1.prepareReport();
    });
    f.accountsPages = reports.frReport1.preparedReport().pageCount();
}

// The menu command in the program as the user starts it, the period typed into its dialog; the
// time ends where the preview would show.
void measureCommand(const QString &directory, Figures &f)
{
    ScriptedUiServices ui;
    Program program(directory, ui);
    program.show();
    QCoreApplication::processEvents();
    ui.expectDialog(u"TimeSpanForm"_s, [](QDialog &dialog) {
        for (const auto &[name, text] : {std::pair{u"VonT"_s, u"1"_s}, {u"VonM"_s, u"1"_s}, {u"VonJ"_s, u"1990"_s},
                                         {u"BisT"_s, u"31"_s}, {u"BisM"_s, u"12"_s}, {u"BisJ"_s, u"2099"_s}})
            dialog.findChild<QLineEdit *>(name)->setText(text);
        dialog.findChild<QPushButton *>(u"BtnOK"_s)->click();
        return dialog.result();
    });
    QElapsedTimer timer;
    double cpuStart = 0;
    ui.expectDialog(u"PreviewWindow"_s, [&](QDialog &) {
        f.command = {double(timer.nsecsElapsed()) / 1e6, bench::processorMs() - cpuStart};
        return int(QDialog::Rejected);
    });
    cpuStart = bench::processorMs();
    timer.start();
    program.context().commands.run(u"Kassenbuch1Click"_s);
    for (const QString &problem : ui.problems())
        std::fprintf(stderr, "cash book command: %s\n", qPrintable(problem));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int max = 100000;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--max"_s)
            max = args[i + 1].toInt();
    }
    const bool pdf = !args.contains(u"--no-pdf"_s);
    std::printf("%-10s %9s %7s %9s %9s %9s %9s %9s %9s %10s\n", "figure", "bookings", "pages", "floor_cpu", "prep_cpu",
                "peak_mb", "again_cpu", "again_mb", "pdf_cpu", "command_ms");
    QStringList lines;
    for (const int n : {10000, 100000}) {
        if (n > max)
            continue;
        const QTemporaryDir dir;
        const QString directory = fillLedger(dir, n);
        Figures f;
        measureEngine(directory, pdf, f);
        measureCommand(directory, f);
        std::printf("%-10s %9d %7d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %10.1f\n", "cash book", n, f.pages, f.floor.cpuMs,
                    f.prepare.cpuMs, f.peakMb, f.again.cpuMs, f.againPeakMb, f.pdf.cpuMs, f.command.ms);
        std::fflush(stdout);
        lines << u"BENCH report_prepare n=%1 ms=%2 floor_ms=%3 cpu_ms=%4 floor_cpu_ms=%5 peak_rss_mb=%6 "
                 "second_cpu_ms=%7 second_peak_rss_mb=%8 pages=%9"_s
                     .arg(n).arg(f.prepare.ms, 0, 'f', 1).arg(f.floor.ms, 0, 'f', 1).arg(f.prepare.cpuMs, 0, 'f', 1)
                     .arg(f.floor.cpuMs, 0, 'f', 1).arg(f.peakMb, 0, 'f', 1).arg(f.again.cpuMs, 0, 'f', 1)
                     .arg(f.againPeakMb, 0, 'f', 1).arg(f.pages);
        if (pdf)
            lines << u"BENCH report_pdf n=%1 ms=%2 floor_ms=%3 cpu_ms=%4 floor_cpu_ms=%5"_s.arg(n)
                         .arg(f.pdf.ms, 0, 'f', 1).arg(f.pdfFloor.ms, 0, 'f', 1).arg(f.pdf.cpuMs, 0, 'f', 1)
                         .arg(f.pdfFloor.cpuMs, 0, 'f', 1);
        lines << u"BENCH cashbook_command n=%1 ms=%2 floor_ms=%3 cpu_ms=%4 floor_cpu_ms=%5"_s.arg(n)
                     .arg(f.command.ms, 0, 'f', 1).arg(f.prepare.ms, 0, 'f', 1).arg(f.command.cpuMs, 0, 'f', 1)
                     .arg(f.prepare.cpuMs, 0, 'f', 1);
        lines << u"BENCH report_first_page n=%1 ms=%2 floor_ms=0"_s.arg(n).arg(f.firstPage.ms, 0, 'f', 1);
        lines << u"BENCH report_accounts_chart n=%1 ms=%2 floor_ms=0 cpu_ms=%3 pages=%4"_s.arg(n)
                     .arg(f.accounts.ms, 0, 'f', 1).arg(f.accounts.cpuMs, 0, 'f', 1).arg(f.accountsPages);
    }
    for (const QString &line : lines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}
