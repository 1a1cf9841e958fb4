#pragma once

#include "PreparedPage.h"
#include "ReportTemplate.h"
#include "Value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kb::report {

// How an item is drawn; shared by every item that looks alike.
struct Style
{
    TextFont font;
    QColor color = Qt::black;
    QColor fill;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    Frame frame;
    double lineWidth = 0.2;
    bool operator==(const Style &) const = default;
};

struct Picture
{
    QString type; // "png" or "svg"
    QByteArray data;
    bool operator==(const Picture &) const = default;
};

// One slice or bar of a prepared chart: its label, its exact total and the total's text.
struct ChartSlice
{
    QString label;
    Value value;
    QString text;
    bool operator==(const ChartSlice &) const = default;
};

// A chart as it stands on a prepared page: its look and its slices, ready for every output.
struct PreparedChart
{
    ChartType type = ChartType::Pie;
    bool threeD = true;
    bool legend = true;
    QString title;
    std::vector<ChartSlice> slices;
    // The styles of its labels and of its right-aligned totals where the data exports list them.
    qint32 labelStyle = 0;
    qint32 valueStyle = 0;
    bool operator==(const PreparedChart &) const = default;

    // The template chart's look, without slices.
    static PreparedChart lookOf(const ChartSetup &setup);
    // The look with a few sample slices, for the designer, which has no rows to read.
    static PreparedChart placeholder(const ChartSetup &setup);
};

// The finished report: pages of primitives, ready for every output.
class PreparedReport
{
public:
    std::vector<PreparedPage> pages;
    std::vector<Style> styles;
    QStringList tags;
    std::vector<Picture> pictures;
    std::vector<PreparedChart> charts;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
    int styleIndex(const Style &style);
    int tagIndex(const QString &tag);
    const Style &styleOf(const Primitive &p) const { return styles.at(size_t(p.style)); }
    bool hasStyle(qint32 index) const { return index >= 0 && size_t(index) < styles.size(); }
    QString tagOf(const Primitive &p) const { return p.tag < 0 ? QString() : tags.at(p.tag); }

    bool operator==(const PreparedReport &) const = default;
};

} // namespace kb::report
