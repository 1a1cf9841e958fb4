/*
 * A command-line front for the report commands. run parses the arguments into a Request. write
 * then opens the company's data in the program directory with batch UI services and calls the
 * chosen Format's write function. The prepared-report formats all go through writeReport: it
 * prepares the report via ReportPrintCommands::withReport and passes it to the preview export
 * whose extension matches --format. A usage problem returns 2 before anything is opened. An Error
 * while writing becomes exit code 1 with its text on the error stream. Success prints the file
 * name and any notes the format collected.
 */
#include "ReportTool.h"

#include "BatchUiServices.h"
#include "Clock.h"
#include "CurrencySymbolFile.h"
#include "DataDirectorySetup.h"
#include "Errors.h"
#include "FormatSettings.h"
#include "ProgramSettings.h"
#include "ReportComponents.h"
#include "ReportRunner.h"
#include "TDataForm.h"
#include "TextForms.h"

#include <QDir>
#include <QPrinter>

#include <functional>

using namespace Qt::StringLiterals;

namespace kb {

namespace {

// %1 takes the format names joined by '|', and %2 the extra usage lines of added formats, placed
// just before the --datei line.
const QString UsageText = uR"(Aufruf:
  kassenbuch-report PROGRAMMVERZEICHNIS kassenbuch|konten|gruppen --von TT.MM.JJJJ --bis TT.MM.JJJJ
                    [--firma NAME] --format %1 --datei DATEI

Erstellt das Kassenbuch, die Kontenübersicht oder die Gruppenübersicht des Zeitraums aus derselben
Vorlage (Data/Kassenbuch.frf, Data/Konten.frf, Data/Gruppen.frf) und denselben Daten wie der Befehl
im Menü "Berichte" und schreibt den Bericht in die Datei.

  --von, --bis  erster und letzter Tag des Zeitraums, beide eingeschlossen
  --firma       die Firma; ohne Angabe die Firma, mit der das Programm zuletzt gearbeitet hat
  --format      pdf, txt (Text), rtf, csv (nur die Buchungszeilen), htm oder xlsx (Tabelle)
%2  --datei       die Datei, die geschrieben wird; eine vorhandene wird ersetzt

Die Datei wird ganz oder gar nicht geschrieben. Der Status ist 0, wenn sie vollständig geschrieben
ist, 1 bei einem Fehler und 2 bei falschem Aufruf.
)"_s;

// parse looks up the second argument here by word, and reportWord looks up a Printed value the
// other way round.
const QList<std::pair<QString, ReportPrintCommands::Printed>> Reports{
    {u"kassenbuch"_s, ReportPrintCommands::Printed::CashBook},
    {u"konten"_s, ReportPrintCommands::Printed::Accounts},
    {u"gruppen"_s, ReportPrintCommands::Printed::Groups},
};

// A report format writes the prepared report through the preview's export of that extension.
void writeReport(ReportTool::Job &job)
{
    job.commands.withReport(job.request.printed, job.request.period, [&job](report::Report &report) {
        // hasPages being false before prepare means the template could not be read; the messages
        // the batch UI services collected are appended, joined by blanks, to say why.
        if (!report.hasPages()) {
            const QString reason = job.ui.shown.isEmpty() ? QString() : u": "_s + job.ui.shown.join(u' ');
            throw Error(u"Die Vorlage %1 ist keine lesbare Druckvorlage%2"_s.arg(QDir::toNativeSeparators(report.fileName()), reason));
        }
        try {
            report.prepare();
        } catch (const Error &e) {
            throw Error(u"Der Bericht kann nicht erstellt werden: %1"_s.arg(e.text()));
        }
        if (report.preparedReport().isEmpty())
            throw Error(u"Der Bericht hat keine Seite"_s);
        // The first export whose extension equals the --format value writes the file. A format
        // name such as "pdf" must therefore match an export's extension, or the loop falls through
        // to the unknown-format error.
        for (const report::ReportExport *format : report.exports()) {
            if (format->extension() == job.request.format) {
                format->write(report.preparedReport(), job.request.file);
                return;
            }
        }
        throw Error(u"Das Format %1 ist unbekannt"_s.arg(job.request.format));
    });
}

const Clock &systemClock()
{
    // Built on first use and shared by every tool made with the three-argument constructor.
    static const Clock clock;
    return clock;
}

QString reportWord(ReportPrintCommands::Printed printed)
{
    const auto report = std::find_if(Reports.begin(), Reports.end(), [&](const auto &r) { return r.second == printed; });
    return report->first;
}

} // namespace

QList<ReportTool::Format> ReportTool::reportFormats()
{
    QList<Format> formats;
    // Each entry uses writeReport, fits every report because onlyFor is empty, and adds no usage
    // lines, so the usage text lists only their names.
    for (const QString &name : {u"pdf"_s, u"txt"_s, u"rtf"_s, u"csv"_s, u"htm"_s, u"xlsx"_s})
        formats.append({name, writeReport, std::nullopt, {}});
    return formats;
}

ReportTool::ReportTool(QTextStream &out, QTextStream &err, QList<Format> formats)
    : ReportTool(out, err, std::move(formats), systemClock())
{
}

ReportTool::ReportTool(QTextStream &out, QTextStream &err, QList<Format> formats, const Clock &clock)
    : m_out(out), m_err(err), m_formats(std::move(formats)), m_clock(clock)
{
}

const ReportTool::Format *ReportTool::formatNamed(const QString &name) const
{
    const auto format = std::find_if(m_formats.begin(), m_formats.end(), [&](const Format &f) { return f.name == name; });
    return format == m_formats.end() ? nullptr : &*format;
}

int ReportTool::usage(const QString &problem)
{
    // A blank line separates the problem from the usage text.
    if (!problem.isEmpty())
        m_err << problem << Qt::endl << Qt::endl;
    QStringList names;
    QString formatLines;
    for (const Format &format : m_formats) {
        names << format.name;
        if (!format.usage.isEmpty())
            formatLines += format.usage + u'\n';
    }
    m_err << UsageText.arg(names.join(u'|'), formatLines);
    m_err.flush();
    // Returns UsageError so that a caller can return it directly; parse ignores the value and
    // signals failure through nullopt instead.
    return UsageError;
}

std::optional<ReportTool::Request> ReportTool::parse(const QStringList &arguments)
{
    // At least the program directory and the report word are needed.
    if (arguments.size() < 2) {
        usage();
        return std::nullopt;
    }
    Request request;
    request.programDirectory = arguments.at(0);
    const auto printed = std::find_if(Reports.begin(), Reports.end(), [&](const auto &r) { return r.first == arguments.at(1); });
    if (printed == Reports.end()) {
        usage(u"Unbekannter Bericht: %1"_s.arg(arguments.at(1)));
        return std::nullopt;
    }
    request.printed = printed->second;
    QHash<QString, QString> options;
    // From index 2 on, the rest is read as name/value pairs: for "--format pdf --datei out.pdf", i
    // takes 2 and then 4. A repeated name overwrites the earlier value, because QHash::insert
    // replaces.
    for (qsizetype i = 2; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        if (!QStringList{u"--von"_s, u"--bis"_s, u"--firma"_s, u"--format"_s, u"--datei"_s}.contains(name)) {
            usage(u"Unbekannte Angabe: %1"_s.arg(name));
            return std::nullopt;
        }
        // An odd count leaves the last name without a value, for example "--bis" as the final
        // argument.
        if (i + 1 >= arguments.size()) {
            usage(u"Nach %1 fehlt der Wert."_s.arg(name));
            return std::nullopt;
        }
        options.insert(name, arguments.at(i + 1));
    }
    for (const QString &required : {u"--von"_s, u"--bis"_s, u"--format"_s, u"--datei"_s}) {
        if (!options.contains(required)) {
            usage(u"Es fehlt die Angabe %1."_s.arg(required));
            return std::nullopt;
        }
    }
    for (const QString &bound : {u"--von"_s, u"--bis"_s}) {
        try {
            (bound == u"--von"_s ? request.period.first : request.period.last) = TextForms::parseDate(options.value(bound));
        } catch (const Error &) {
            usage(u"Das Datum '%1' ist ungültig."_s.arg(options.value(bound)));
            return std::nullopt;
        }
    }
    request.format = options.value(u"--format"_s);
    const Format *format = formatNamed(request.format);
    if (!format) {
        usage(u"Unbekanntes Format: %1"_s.arg(request.format));
        return std::nullopt;
    }
    // A format tied to one report is refused for the others, and the message names the report word
    // it belongs to.
    if (format->onlyFor && *format->onlyFor != request.printed) {
        usage(u"Das Format %1 gibt es nur für den Bericht %2."_s.arg(request.format, reportWord(*format->onlyFor)));
        return std::nullopt;
    }
    request.file = options.value(u"--datei"_s);
    if (options.contains(u"--firma"_s))
        request.company = options.value(u"--firma"_s);
    return request;
}

int ReportTool::run(const QStringList &arguments)
{
    const std::optional<Request> request = parse(arguments);
    // parse has already printed the usage text.
    if (!request)
        return UsageError;
    QStringList notes;
    try {
        notes = write(*request);
    } catch (const Error &error) {
        // The text is shown in the form UiServices::errorDisplayText gives it.
        m_err << UiServices::errorDisplayText(error.text()) << Qt::endl;
        return Failure;
    }
    m_out << u"%1 geschrieben."_s.arg(QDir::toNativeSeparators(request->file)) << Qt::endl;
    for (const QString &note : notes)
        m_out << note << Qt::endl;
    return Success;
}

QStringList ReportTool::write(const Request &request)
{
    // This is checked before anything is opened, so a wrong directory gives one clear message.
    if (!QDir(DataDirectorySetup::dataDirectory(request.programDirectory)).exists())
        throw Error(u"Im Programmverzeichnis %1 gibt es kein Verzeichnis Data"_s.arg(QDir::toNativeSeparators(request.programDirectory)));
    FormatSettings formats;
    formats.currencySymbol = CurrencySymbolFile::read(CurrencySymbolFile::path(request.programDirectory));
    BatchUiServices ui;
    QPrinter printer;
    TDataForm data(request.programDirectory, ui);
    const QString company = request.company.value_or(ProgramSettings(request.programDirectory).lastCompany());
    // Only a company named by --firma must exist; without it, failing to locate the last company
    // is not an error.
    if (!data.FirmaTable.locate(u"Firma"_s, company) && request.company)
        throw Error(u"Die Firma %1 gibt es nicht"_s.arg(company));
    data.EnsureLfdNr();
    // The period callback stays empty, since withReport never asks for a period; only the menu
    // path does.
    ReportPrintCommands commands(data, ui, formats, printer, {});
    ReportComponents &reports = ReportRunner::components(data, ui, formats, printer);
    // No progress display while the report is prepared in batch.
    reports.frReport1.showProgress = false;
    Job job{request, data, ui, commands, reports, m_clock, {}};
    // The lookup cannot fail here, because parse accepted request.format from the same list.
    formatNamed(request.format)->write(job);
    // The period stays out of the database: the tables close with the company still being edited.
    return job.notes;
}

} // namespace kb
