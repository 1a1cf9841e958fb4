#include "TemplateFile.h"

#include "TemplateLimits.h"

#include <QFile>
#include <QSaveFile>

namespace kb::report {

ReportTemplate TemplateFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError::cannotOpen(path);
    if (file.size() > TemplateLimits::MaxFileSize)
        throw UnsupportedFormat(QStringLiteral("The file is larger than %1 bytes").arg(TemplateLimits::MaxFileSize));
    return fromXml(file.readAll());
}

void TemplateFile::save(const ReportTemplate &report, const QString &path)
{
    // Unbuffered, so that a short write (disk full, file size limit) shows in write()'s result:
    // a buffered one is lost at commit, which then renames the truncated file into place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError::cannotCreate(path);
    const QByteArray xml = toXml(report);
    if (file.write(xml) != xml.size()) {
        file.cancelWriting();
        throw FileError::cannotCreate(path);
    }
    if (!file.commit())
        throw FileError::cannotCreate(path);
}

} // namespace kb::report
