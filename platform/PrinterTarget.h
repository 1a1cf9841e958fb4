#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace kb {

class UiServices;

// Where a print goes: to the printer chosen under "Drucker einrichten" (a printer of the system
// or a PDF file), or, when the system has no printer at all and no file was chosen, to a PDF file
// the user names for this one print.
class PrinterTarget
{
public:
    static bool systemHasPrinter();
    // True when the system has no printer and no PDF file was chosen for this one.
    static bool needsFile(const QPrinter &printer, bool systemHasPrinter);
    // Asks for a PDF file (the save dialog with title and filter) and points the printer at it
    // while print runs; a cancel prints nothing.
    static void printToChosenFile(QPrinter &printer, UiServices &ui, const QString &title, const QString &filter,
                                  const std::function<void()> &print);
};

} // namespace kb
