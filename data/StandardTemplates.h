#pragma once

#include <QByteArray>
#include <QStringList>

namespace kb {

// The four report templates the set-up delivers in Data/: the cash book, the account and group
// overviews and the printout of one cash count. They are files of the source tree (templates/),
// kept with the report designer and built into the program as resources.
class StandardTemplates
{
public:
    static QStringList fileNames(); // "Kassenbuch.frf", "Konten.frf", "Gruppen.frf", "BarKasse.frf"
    // The template file as delivered.
    static QByteArray content(const QString &fileName);
    // Writes every template dataDirectory lacks; never touches one that is there. Returns the
    // names written. Throws FileError::cannotCreate.
    static QStringList writeMissing(const QString &dataDirectory);
};

} // namespace kb
