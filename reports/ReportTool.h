#pragma once

#include "Period.h"
#include "ReportPrintCommands.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

namespace kb {

class BatchUiServices;
class Clock;
class ReportComponents;
class TDataForm;

// The command-line tool kassenbuch-report: prepares the cash book, the account overview or the
// group overview of a period from the same template and data as the menu command and writes it
// to a file, for a script or a scheduled job. Usage and errors are German; the file is written
// completely or not at all. Its formats are given to it: those of the prepared reports, and any a
// module above this one adds (the DATEV batch of the bookings, say).
class ReportTool
{
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    // What one run is asked for.
    struct Request
    {
        QString programDirectory;
        ReportPrintCommands::Printed printed = ReportPrintCommands::Printed::CashBook;
        Period period;
        std::optional<QString> company; // without: the company the program used last
        QString format;
        QString file;
    };

    // What a format writes from: the opened data of the chosen company, what the program would
    // have shown, the report commands and the report components.
    struct Job
    {
        const Request &request;
        TDataForm &data;
        BatchUiServices &ui;
        ReportPrintCommands &commands;
        ReportComponents &reports;
        const Clock &clock;
        // What the format has to say about the file beyond its being written, a line each.
        QStringList notes;
    };

    // A value of --format and what writes it.
    struct Format
    {
        QString name;
        std::function<void(Job &)> write;
        // The one report word it goes with; without: every report.
        std::optional<ReportPrintCommands::Printed> onlyFor;
        // Its lines in the usage text below those of the prepared reports' formats.
        QString usage;
    };

    // pdf, txt, rtf, csv, htm and xlsx: the prepared report through the preview's exports.
    static QList<Format> reportFormats();

    ReportTool(QTextStream &out, QTextStream &err, QList<Format> formats = reportFormats());
    // The clock gives the moment a format stamps into its file.
    ReportTool(QTextStream &out, QTextStream &err, QList<Format> formats, const Clock &clock);
    // arguments without the program name
    int run(const QStringList &arguments);

private:
    std::optional<Request> parse(const QStringList &arguments);
    // Writes the file; returns the format's notes.
    QStringList write(const Request &request);
    int usage(const QString &problem = {});
    const Format *formatNamed(const QString &name) const;

    QTextStream &m_out;
    QTextStream &m_err;
    QList<Format> m_formats;
    const Clock &m_clock;
};

} // namespace kb
