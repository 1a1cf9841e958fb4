/*
 * Decides whether a print needs a PDF file from the user and, when it does, points the printer at
 * that file for a single print.
 */
#include "PrinterTarget.h"

#include "UiServices.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kb {

bool PrinterTarget::systemHasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrinterTarget::needsFile(const QPrinter &printer, bool systemHasPrinter)
{
    return !systemHasPrinter && printer.outputFileName().isEmpty();
}

void PrinterTarget::printToChosenFile(QPrinter &printer, UiServices &ui, const QString &title, const QString &filter,
                                      const std::function<void()> &print)
{
    const QString path = ui.saveFileName(title, QString(), filter, QString(), SaveOptions{QStringLiteral("pdf")});
    // An empty path means the dialog was cancelled, so nothing is printed.
    if (path.isEmpty())
        return;
    const QPrinter::OutputFormat format = printer.outputFormat();
    // The file is this print's only: the next one asks again rather than overwrite it unasked.
    struct Restore
    {
        QPrinter &printer;
        QPrinter::OutputFormat format;
        // Runs on every exit, a throwing print included, so the printer returns to its earlier
        // format with no file name.
        ~Restore()
        {
            printer.setOutputFileName(QString());
            printer.setOutputFormat(format);
        }
    } restore{printer, format};
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    print();
}

} // namespace kb
