/*
 * Starts the program as a Qt application with German texts for Qt's own dialogs. When the program
 * is installed, it prepares the data directory first. It then builds the program object, whose
 * main form becomes the parent window of the UI services, and runs the event loop. A kb::Error
 * thrown inside the try block is shown with its details and ends the program with status 1.
 */
#include "DataDirectorySetup.h"
#include "Errors.h"
#include "Program.h"
#include "ProgramDirectory.h"
#include "QtUiServices.h"
#include "TMainForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt's own dialogs (file, colour, printer) speak German like the rest of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    kb::QtUiServices ui;
    try {
        const kb::ProgramDirectory directory = kb::ProgramDirectory::forThisProgram();
        if (directory.isInstalled())
            kb::DataDirectorySetup::prepare(directory.path());
        kb::Program program(directory.path(), ui);
        ui.setParentWindow(&program.mainForm());
        program.show();
        return application.exec();
    } catch (const kb::Error &error) {
        ui.showDetailedError(error.text(), error.details());
        return 1;
    }
}
