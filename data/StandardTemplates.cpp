/*
 * Reads the delivered templates from the program's resources and writes out those a data directory
 * lacks.
 */
#include "StandardTemplates.h"

#include "TemplateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

// Resources of a static library must be registered by name, outside any namespace.
static void registerTemplates()
{
    Q_INIT_RESOURCE(standard_templates);
}

namespace kb {

QStringList StandardTemplates::fileNames()
{
    return {QStringLiteral("Kassenbuch.frf"), QStringLiteral("Konten.frf"), QStringLiteral("Gruppen.frf"),
            QStringLiteral("BarKasse.frf")};
}

QByteArray StandardTemplates::content(const QString &fileName)
{
    // Registered before every read, since resources of a static library are not reachable until
    // registered.
    registerTemplates();
    QFile file(QStringLiteral(":/templates/") + fileName);
    // A name with no resource here is a program error, not a file problem.
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error(QStringLiteral("No standard template %1").arg(fileName).toStdString());
    return file.readAll();
}

QStringList StandardTemplates::writeMissing(const QString &dataDirectory)
{
    QStringList written;
    for (const QString &name : fileNames()) {
        const QString path = QDir(dataDirectory).filePath(name);
        // An existing file is kept, even if it differs from the delivered one.
        if (QFileInfo::exists(path))
            continue;
        report::TemplateFile::save(report::TemplateFile::fromXml(content(name)), path);
        written << name;
    }
    return written;
}

} // namespace kb
