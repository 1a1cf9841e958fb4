#pragma once

#include "ChartPicture.h"

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace kb {

class Chart;
class UiServices;

// The chart window's file and clipboard commands: the chart as a picture file, on the printer and
// in the clipboard, drawn at the size it has on screen.
class ChartFileCommands
{
public:
    ChartFileCommands(UiServices &ui, QPrinter &printer, const Chart &chart, const QWidget &view);

    // One entry of the save dialog's type list.
    struct PictureType
    {
        QString description;
        QString pattern;
        PictureFormat format;
        QString extension;
    };
    static const QList<PictureType> &pictureTypes();
    // The default extension for the type at this index of the save dialog's list.
    static QString defaultExtension(int typeIndex);

    // Asks for a file and writes the chart in the chosen type, whatever the name's extension.
    void saveAs() const;
    // Without a printer in the system, and no PDF file chosen as the printer, the chart goes to a
    // PDF file the user names.
    void print(bool printerAvailable) const;
    void copyBitmap() const;
    void copyMetafile() const;

private:
    UiServices &m_ui;
    QPrinter &m_printer;
    const Chart &m_chart;
    const QWidget &m_view;
};

} // namespace kb
