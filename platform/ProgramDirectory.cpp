/*
 * Decides where the program reads and writes its files and where it finds its help file. choose()
 * looks for a Data folder beside the executable and returns either a portable or an installed
 * layout. forThisProgram() feeds choose() the running executable's folder and the process
 * environment. helpFileFor() repeats that choice to map a program directory to its help file.
 */
#include "ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kb {

namespace {

const QString HelpFileName = QStringLiteral("kasse.hlp");
const QString PackageName = QStringLiteral("vuno-kassenbuch");

// A relative XDG_DATA_HOME is ignored like an unset one, as desktop programs treat it.
QString userDataHome(const ProgramDirectory::Environment &environment)
{
    const QString configured = environment(QStringLiteral("XDG_DATA_HOME"));
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    // With HOME "/home/u" and no usable XDG_DATA_HOME this gives "/home/u/.local/share"; cleanPath
    // removes doubled and trailing separators.
    return QDir::cleanPath(environment(QStringLiteral("HOME")) + QStringLiteral("/.local/share"));
}

} // namespace

ProgramDirectory::ProgramDirectory(const QString &path, const QString &helpFile, bool installed)
    : m_path(path), m_helpFile(helpFile), m_installed(installed)
{
}

ProgramDirectory ProgramDirectory::choose(const QString &executableDirectory, const Environment &environment)
{
    const QDir executable(executableDirectory);
    // Portable case: the data path and the help file both stay in the executable's folder, and the
    // result is not marked installed.
    if (QFileInfo(executable.filePath(QStringLiteral("Data"))).isDir())
        return ProgramDirectory(QDir::cleanPath(executableDirectory), executable.filePath(HelpFileName), false);
    // For an executable in "/usr/bin" this cleans to "/usr/share/vuno-kassenbuch".
    const QString share = QDir::cleanPath(executable.filePath(QStringLiteral("../share/") + PackageName));
    return ProgramDirectory(userDataHome(environment) + QLatin1Char('/') + PackageName,
                            share + QLatin1Char('/') + HelpFileName, true);
}

ProgramDirectory ProgramDirectory::forThisProgram()
{
    // qEnvironmentVariable returns an empty string for an unset variable, which matches the
    // Environment contract.
    return choose(QCoreApplication::applicationDirPath(),
                  [](const QString &name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); });
}

QString ProgramDirectory::helpFileFor(const QString &programDirectory)
{
    const ProgramDirectory running = forThisProgram();
    // Both paths are cleaned before comparing. Only the running installed program's own data
    // directory gets the share help file. Any other directory, such as a portable copy, gets
    // kasse.hlp inside it.
    if (running.isInstalled() && running.path() == QDir::cleanPath(programDirectory))
        return running.helpFile();
    return QDir(programDirectory).filePath(HelpFileName);
}

} // namespace kb
