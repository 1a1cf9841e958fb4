#pragma once

#include "Period.h"
#include "ReportPrintCommands.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kb {

class BatchUiServices;
class ReportComponents;
class TDataForm;

// The command-line tool kassenbuch-report: prepares the cash book, the account overview or the
// group overview of a period from the same template and data as the menu command and writes it
// to a file, for a script or a scheduled job. Usage and errors are German; the file is written
// completely or not at all.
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
    };

    ReportTool(QTextStream &out, QTextStream &err);
    // arguments without the program name
    int run(const QStringList &arguments);

private:
    std::optional<Request> parse(const QStringList &arguments);
    void write(const Request &request);
    int usage(const QString &problem = {});

    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace kb
