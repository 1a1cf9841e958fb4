/*
 * Builds the report components and wires them to frReport1. Each cursor dataset gets a callback
 * that opens its table, and every dataset is registered under the name templates read it by. The
 * six export formats are added for the preview's save. The period starts cleared, so a report
 * printed before setPeriod sees invalid dates and a zero opening balance.
 */
#include "ReportComponents.h"

#include "CashReconciliation.h"
#include "DataDirectorySetup.h"
#include "TDataForm.h"

#include <QDir>

namespace kb {

// Each callback captures the form by reference, so the form must outlive these components.
ReportComponents::ReportComponents(TDataForm &data, UiServices &ui, const FormatSettings &formats, QPrinter &printer)
    : frReport1(ui, formats, printer),
      frDBDataSet1(data.KasseTable, [&data] { data.KasseTable.open(); }),
      frDBDataSet2(data.KontenTable, [&data] { data.KontenTable.open(); }),
      frDBDataSet3(data.Query, [&data] { data.Query.open(); }),
      companyRecord(data.FirmaTable, [&data] { data.FirmaTable.open(); }),
      period({QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Anfangsbestand")}),
      reconciliation(CashReconciliation::reportFields()),
      xlsxExport(formats),
      m_programDirectory(data.programDirectory())
{
    frReport1.datasets().add(QStringLiteral("frDBDataSet1"), frDBDataSet1);
    frReport1.datasets().add(QStringLiteral("frDBDataSet2"), frDBDataSet2);
    frReport1.datasets().add(QStringLiteral("frDBDataSet3"), frDBDataSet3);
    frReport1.datasets().add(companyRecordName(), companyRecord);
    frReport1.datasets().add(periodName(), period);
    frReport1.datasets().add(reconciliationName(), reconciliation);
    // Called only after the period dataset is registered, so its one row of invalid dates and zero
    // already stands when any template reads Zeitraum.
    clearPeriod();
    frReport1.setMainDataset(QStringLiteral("frDBDataSet1"));
    frReport1.previewButtons = report::PreviewButtons{};
    frReport1.initialZoom = report::InitialZoom::Default;
    frReport1.modalPreview = true;
    frReport1.showProgress = true;
    frReport1.addExport(frTextExport1);
    frReport1.addExport(frRTFExport1);
    frReport1.addExport(frCSVExport1);
    frReport1.addExport(frHTMExport1);
    frReport1.addExport(pdfExport);
    frReport1.addExport(xlsxExport);
}

void ReportComponents::setPeriod(const QDate &first, const QDate &last, const Money &opening)
{
    period.setRows({{first, last, opening}});
}

QString ReportComponents::templatePath(const QString &fileName) const
{
    return QDir(DataDirectorySetup::dataDirectory(m_programDirectory)).filePath(fileName);
}

} // namespace kb
