#pragma once

#include "PreparedReport.h"
#include "ReportTemplate.h"
#include "TemplateFile.h"
#include "TextExport.h"

#include <QTest>

// What QCOMPARE prints when two templates or two prepared reports differ: the template's file
// form, and the report's page count with its text export, so the difference can be read.
namespace kb::report {

inline char *toString(const ReportTemplate &report)
{
    return QTest::toString(QString::fromUtf8(TemplateFile::toXml(report)));
}

inline char *toString(const PreparedReport &report)
{
    return QTest::toString(QStringLiteral("%1 pages:\n%2").arg(report.pageCount()).arg(TextExport::text(report)));
}

} // namespace kb::report
