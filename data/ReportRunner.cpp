/*
 * Makes the report components on first use, held by the data module, and loads a template into
 * frReport1 before it is shown or designed.
 */
#include "ReportRunner.h"

#include "ReportComponents.h"
#include "TDataForm.h"

namespace kb {

ReportComponents &ReportRunner::components(TDataForm &data, UiServices &ui, const FormatSettings &formats, QPrinter &printer)
{
    // Only the first call's ui, formats and printer are used; later calls return the existing
    // components whatever they pass.
    if (!data.Reports)
        data.Reports = std::make_unique<ReportComponents>(data, ui, formats, printer);
    return *data.Reports;
}

void ReportRunner::load(ReportComponents &reports, const QString &mainDataset, const QString &templateFile)
{
    reports.frReport1.setMainDataset(mainDataset);
    reports.frReport1.loadTemplate(reports.templatePath(templateFile));
}

void ReportRunner::design(ReportComponents &reports, const QString &mainDataset, const QString &templateFile)
{
    load(reports, mainDataset, templateFile);
    reports.frReport1.designReport();
}

} // namespace kb
