#pragma once

#include "ReportTemplate.h"

#include <QString>

namespace kb::report {

// What a template may hold, checked where a template is read and after every change in the
// designer: numbers finite and within reach of the page, room on every page for the rows beside
// the bands every page repeats, and a bounded amount of everything. Within these limits no
// template makes the preparation loop, an output build gigantic strings or a picture take the
// stack. Prepared reports keep to the same page, text and picture limits.
class TemplateLimits
{
public:
    static constexpr double MinPageSize = 10;     // mm, as the designer keeps it
    static constexpr double MaxPageSize = 5000;   // mm
    static constexpr double MaxFontSize = 1000;   // points
    static constexpr double MaxLineWidth = 50;    // mm
    static constexpr int MaxObjects = 10000;      // in the whole template
    static constexpr int MaxSections = 100;
    static constexpr int MaxGroups = 100;         // levels of one data section
    static constexpr qsizetype MaxTextLength = 65536;           // characters of one text
    static constexpr qsizetype MaxTotalText = 262144;           // characters of all texts together
    static constexpr qsizetype MaxFileSize = 32 * 1024 * 1024;  // bytes of a template or a picture
    static constexpr int MaxPictureNesting = 256;               // element levels of an SVG picture

    // Empty when the template keeps within every limit, else what does not, in English.
    static QString problemIn(const ReportTemplate &report);
    // The height taken on every page by the margins and the bands every page (but perhaps the
    // first or the last) prints.
    static double repeatedHeight(const ReportTemplate &report);

    // Shared with the prepared-report file. Empty when fine, else the problem in English (for a
    // text and a picture what is wrong with it: "a text of 70000 characters, more than 65536").
    static QString pageProblem(double width, double height);
    static QString textProblem(const QString &text);
    static QString pictureProblem(const QString &type, const QByteArray &data);
    static bool isFiniteWithin(double value, double low, double high);
};

} // namespace kb::report
