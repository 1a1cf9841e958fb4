#pragma once

#include "ReportTemplate.h"

#include <QString>

#include <vector>

class QMimeData;

namespace kb::report {

// Report objects on the clipboard: a template in the file format whose page header holds them,
// under a MIME type of the designer's own, so that the file's reader and writer serve here too.
class ObjectClipboard
{
public:
    static QString mimeType();
    // The caller owns the data (the clipboard, once set).
    static QMimeData *mimeData(const std::vector<ReportObject> &objects);
    static bool holdsObjects(const QMimeData *data);
    // None when the data holds no report objects. Throws UnsupportedFormat when it claims to
    // and does not.
    static std::vector<ReportObject> objects(const QMimeData *data);
};

} // namespace kb::report
