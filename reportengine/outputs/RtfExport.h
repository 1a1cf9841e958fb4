#pragma once

#include "ReportExport.h"

namespace kb::report {

// Rich Text that a word processor lays out as the pages print: a paragraph per printed line with
// exact line height and the space above it, a tab stop per item, counted from the paragraph's
// left edge and strictly increasing (right stops for right-aligned items, centred ones for
// centred items), a wrapped item's lines in the paragraphs below at the same stop; font, size,
// bold and italic kept; each page begins a new page.
class RtfExport : public ReportExport
{
public:
    QString name() const override { return QStringLiteral("Rich Text file"); }
    QString extension() const override { return QStringLiteral("rtf"); }
    void write(const PreparedReport &report, const QString &path) const override;
    static QByteArray rtf(const PreparedReport &report);
};

} // namespace kb::report
