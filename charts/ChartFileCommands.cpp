/*
 * Carries out the chart window's save, print and clipboard commands through references held for
 * the object's whole life, so the UI services, printer, chart and view must outlive it. The view
 * only supplies its current size, and every picture is drawn at that size. saveAs builds the
 * dialog's filter list from the static type table and maps the chosen filter back to a format by
 * its position. Printing either draws straight to the printer or first lets PrinterTarget have a
 * PDF file chosen.
 */
#include "ChartFileCommands.h"

#include "PrinterTarget.h"
#include "UiServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace kb {

ChartFileCommands::ChartFileCommands(UiServices &ui, QPrinter &printer, const Chart &chart, const QWidget &view)
    : m_ui(ui), m_printer(printer), m_chart(chart), m_view(view)
{
}

const QList<ChartFileCommands::PictureType> &ChartFileCommands::pictureTypes()
{
    // The entries' order is the save dialog's filter order, and saveAs and defaultExtension both
    // index into it; the list is built once, on first use.
    static const QList<PictureType> types{
        {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("*.bmp"), PictureFormat::Bmp, QStringLiteral("bmp")},
        {QStringLiteral("Erweiterte Metadateien (*.emf)"), QStringLiteral("*.emf"), PictureFormat::Emf, QStringLiteral("emf")},
        {QStringLiteral("Metadateien (*.wmf)"), QStringLiteral("*.wmf"), PictureFormat::Wmf, QStringLiteral("wmf")},
        {QStringLiteral("PNG-Bilder (*.png)"), QStringLiteral("*.png"), PictureFormat::Png, QStringLiteral("png")},
        {QStringLiteral("SVG-Grafiken (*.svg)"), QStringLiteral("*.svg"), PictureFormat::Svg, QStringLiteral("svg")},
        {QStringLiteral("PDF-Dokumente (*.pdf)"), QStringLiteral("*.pdf"), PictureFormat::Pdf, QStringLiteral("pdf")},
    };
    return types;
}

QString ChartFileCommands::defaultExtension(int typeIndex)
{
    // An index outside the list falls back to the first type, so index 9 gives "bmp".
    return pictureTypes().value(typeIndex, pictureTypes().first()).extension;
}

void ChartFileCommands::saveAs() const
{
    QStringList filters;
    for (const PictureType &type : pictureTypes())
        filters << type.description;
    SaveOptions options;
    options.defaultSuffix = pictureTypes().first().extension;
    options.confirmOverwrite = true;
    options.suffixForFilter = &ChartFileCommands::defaultExtension;
    QString chosenType;
    const QString path = m_ui.saveFileName(QStringLiteral("Speichern unter"), QString(), filters.join(QStringLiteral(";;")),
                                           QString(), options, &chosenType);
    if (path.isEmpty())
        return;
    // indexOf gives -1 when the reported filter text matches none, for example an empty one; max
    // turns that into 0, so the bitmap type is used.
    const qsizetype typeIndex = std::max<qsizetype>(0, filters.indexOf(chosenType));
    ChartPicture::save(m_chart, m_view.size(), pictureTypes()[typeIndex].format, path);
}

void ChartFileCommands::print(bool printerAvailable) const
{
    // The drawing step is handed to printToChosenFile as a callback, so the same printing code
    // serves both routes.
    const auto print = [this] { ChartPicture::print(m_chart, m_printer); };
    if (PrinterTarget::needsFile(m_printer, printerAvailable))
        PrinterTarget::printToChosenFile(m_printer, m_ui, QStringLiteral("In PDF-Datei drucken"),
                                         QStringLiteral("PDF-Dokumente (*.pdf)"), print);
    else
        print();
}

void ChartFileCommands::copyBitmap() const
{
    QGuiApplication::clipboard()->setImage(ChartPicture::bitmap(m_chart, m_view.size()));
}

void ChartFileCommands::copyMetafile() const
{
    QGuiApplication::clipboard()->setMimeData(ChartPicture::metafileMimeData(m_chart, m_view.size()));
}

} // namespace kb
