#pragma once

#include <QString>

#include <functional>

namespace kb {

// Where the program keeps what it reads and writes (Data/, program.cfg, currency.cfg, _Temp/) and
// where it finds its help file. A program started from a folder that holds Data/ (the build's
// program directory, an unpacked copy) is portable and keeps everything in that folder. An
// installed program keeps it in the user's data directory, $XDG_DATA_HOME/vuno-kassenbuch/
// (~/.local/share/vuno-kassenbuch/ when the variable is unset, empty or not absolute), and reads
// the help file from the installation's share directory beside its bin/.
class ProgramDirectory
{
public:
    // Reads an environment variable; empty when unset.
    using Environment = std::function<QString(const QString &name)>;

    static ProgramDirectory choose(const QString &executableDirectory, const Environment &environment);
    // The choice for the running program.
    static ProgramDirectory forThisProgram();
    // The help file of the program that keeps its files in programDirectory: an installed
    // program's in its share directory, otherwise the one in programDirectory.
    static QString helpFileFor(const QString &programDirectory);

    QString path() const { return m_path; }
    QString helpFile() const { return m_helpFile; }
    bool isInstalled() const { return m_installed; }

private:
    ProgramDirectory(const QString &path, const QString &helpFile, bool installed);

    QString m_path;
    QString m_helpFile;
    bool m_installed = false;
};

} // namespace kb
