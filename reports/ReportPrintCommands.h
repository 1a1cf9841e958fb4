#pragma once

#include "Period.h"

#include <functional>
#include <optional>

class QPrinter;

namespace kb {

class FormatSettings;
class ReportComponents;
class TDataForm;
class UiServices;

namespace report {
class Report;
}

// The three print commands: ask for a period, prepare the data of the cash book, the account
// overview or the group overview, put the period into the company's Print1 and show the report.
class ReportPrintCommands
{
public:
    enum class Printed { CashBook, Accounts, Groups };

    // Shows the period dialog; nullopt when the user cancelled.
    using AskPeriod = std::function<std::optional<Period>()>;

    ReportPrintCommands(TDataForm &data, UiServices &ui, const FormatSettings &formats, QPrinter &printer, AskPeriod askPeriod);

    // KasseTable filtered to the period during the report; the filter is removed in every case.
    void Kassenbuch1Click();
    void Kontenbersicht1Click();
    void Gruppenbersicht1Click();

    // What every print of a report does, from the menu or from the command-line tool: prepares
    // the data of the current company for the period, puts the period into Print1, loads the
    // report's template and hands the report object to use, which shows or writes it. The cash
    // book's filter holds while use runs and is removed afterwards in every case.
    void withReport(Printed printed, const Period &period, const std::function<void(report::Report &)> &use);

private:
    void cashBook(const Period &period, const std::function<void(report::Report &)> &use);
    void overview(const QStringList &sql, const Period &period, const QString &templateFile,
                  const std::function<void(report::Report &)> &use);
    void showReport(Printed printed);
    void setPrint1(const Period &period);
    qint64 companyId();
    ReportComponents &reports();

    TDataForm &m_data;
    UiServices &m_ui;
    const FormatSettings &m_formats;
    QPrinter &m_printer;
    AskPeriod m_askPeriod;
};

} // namespace kb
