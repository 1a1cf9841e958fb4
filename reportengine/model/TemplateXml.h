#pragma once

#include "ReportTemplate.h"

#include <QString>

// Names the writing and the reading of template files share.
namespace kb::report::templatexml {

inline QString rootElement()
{
    return QStringLiteral("reportTemplate");
}

inline QString chartTypeName(ChartType type)
{
    return type == ChartType::Bar ? QStringLiteral("bar") : QStringLiteral("pie");
}

} // namespace kb::report::templatexml
