/*
 * Puts report objects on the clipboard by wrapping them in the page header of an otherwise default
 * template written with TemplateFile's XML, and reads them back from that band.
 */
#include "ObjectClipboard.h"

#include "TemplateFile.h"
#include "TemplateLimits.h"

#include <QMimeData>

namespace kb::report {

QString ObjectClipboard::mimeType()
{
    return QStringLiteral("application/x-kassenbuch-report-objects");
}

QMimeData *ObjectClipboard::mimeData(const std::vector<ReportObject> &objects)
{
    ReportTemplate holder;
    // The largest page: objects of any template fit on it; the band they land in checks them again.
    holder.page = PageSetup{TemplateLimits::MaxPageSize, TemplateLimits::MaxPageSize, 0, 0, 0, 0};
    holder.pageHeader = Band{0.0, objects};
    auto *data = new QMimeData;
    data->setData(mimeType(), TemplateFile::toXml(holder));
    return data;
}

bool ObjectClipboard::holdsObjects(const QMimeData *data)
{
    return data && data->hasFormat(mimeType());
}

std::vector<ReportObject> ObjectClipboard::objects(const QMimeData *data)
{
    if (!holdsObjects(data))
        return {};
    const ReportTemplate holder = TemplateFile::fromXml(data->data(mimeType()));
    // A template that comes back without a page header yields no objects.
    return holder.pageHeader ? holder.pageHeader->objects : std::vector<ReportObject>{};
}

} // namespace kb::report
