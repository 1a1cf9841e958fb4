/*
 * Reads the first sheet of a workbook file into a map from cell reference to its value and number
 * format, going through three members of the ZIP file in turn. Shared strings are gathered first,
 * then the format code of each cell style by its index, so that each sheet cell can look up both
 * by the indexes it stores. A missing member is read as an empty document and adds nothing.
 */
#pragma once

#include "TestFiles.h"
#include "ZipMembers.h"

#include <QMap>
#include <QXmlStreamReader>

// What a spreadsheet program reads from the first sheet of a workbook file.
namespace kb::testfiles {

// The defaulted equality lets a test compare whole maps of cells in one QCOMPARE.
struct WorkbookCell
{
    QString value;  // a text as it reads, a number or a date as the stored number
    QString format; // the number format code, empty for "General"
    bool operator==(const WorkbookCell &) const = default;
};

inline QMap<QString, WorkbookCell> workbookCells(const QString &path)
{
    const QMap<QString, QByteArray> members = zipMembers(readBytes(path));
    QStringList strings;
    // Each t element adds one string, in document order, so a cell of type s whose value is 2
    // reads the third string gathered here.
    for (QXmlStreamReader xml(members.value(QStringLiteral("xl/sharedStrings.xml"))); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            strings << xml.readElementText();
    }
    // An xf whose numFmtId has no numFmt entry of its own, as with the built-in General, looks up
    // an empty code.
    QMap<QString, QString> codes; // numFmtId → formatCode
    QStringList cellFormats;      // by style index: its format code
    // The start tag of cellXfs sets this and its end tag clears it, so xf elements under other
    // parents, such as cellStyleXfs, are not taken as cell styles.
    bool inCellXfs = false;
    for (QXmlStreamReader xml(members.value(QStringLiteral("xl/styles.xml"))); !xml.atEnd();) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("numFmt"))
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toString(),
                         xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellXfs = token == QXmlStreamReader::StartElement;
        else if (inCellXfs && token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("xf"))
            cellFormats << codes.value(xml.attributes().value(QLatin1String("numFmtId")).toString());
    }
    QMap<QString, WorkbookCell> cells;
    for (QXmlStreamReader xml(members.value(QStringLiteral("xl/worksheets/sheet1.xml"))); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c"))
            continue;
        const QString reference = xml.attributes().value(QLatin1String("r")).toString();
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        // A cell without an s attribute gives 0 here and so takes the format of the first cell
        // style.
        const int style = xml.attributes().value(QLatin1String("s")).toInt();
        QString value;
        // Reads the cell's children up to its end tag; only v is kept, and every other child is
        // skipped whole, so the reader ends on the cell's end.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
        // For type s the value is an index into the shared strings, and an index out of range
        // gives an empty text.
        cells.insert(reference, {type == QLatin1String("s") ? strings.value(value.toInt()) : value, cellFormats.value(style)});
    }
    return cells;
}

} // namespace kb::testfiles
