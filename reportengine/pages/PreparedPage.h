#pragma once

#include "ReportTemplate.h"
#include "Value.h"

#include <QString>

#include <vector>

namespace kb::report {

// The band an item of a prepared page came from.
enum class BandKind : quint8 {
    PageHeader, Title, ColumnHeader, BroughtForward, GroupHeader, Detail, GroupFooter, Summary,
    CarriedForward, PageFooter
};

// One positioned item of a prepared page (millimetres from the page's top left), tagged with the
// band, the data row (-1 outside detail bands), the object's tag name and the raw value, so that
// data exports keep numbers as numbers.
struct Primitive
{
    ObjectKind kind = ObjectKind::Text;
    BandKind band = BandKind::Detail;
    qint32 style = 0;
    qint32 tag = -1;     // index into PreparedReport::tags
    qint32 row = -1;
    qint32 picture = -1; // index into PreparedReport::pictures
    qint32 chart = -1;   // index into PreparedReport::charts
    float x = 0, y = 0, width = 0, height = 0;
    QString text;
    Value raw;
    bool operator==(const Primitive &) const = default;
};

// The items of one page, held compactly: a long report holds hundreds of thousands. What the
// items of an object share on the page (kind, band, style, tag, x, size) is kept once as a shape;
// an item keeps its shape, its top, its row, its text as a span of the page's one text buffer and
// its raw value in eight bytes (a string raw value equal to the text is the text's span). Items
// are read and written whole, as Primitive.
class PreparedPage
{
public:
    PreparedPage(double width = 210.0, double height = 297.0) : width(width), height(height) {}

    double width;
    double height;

    size_t itemCount() const { return m_items.size(); }
    Primitive item(size_t index) const;
    // Every item, in the order they were added (the order they are drawn in).
    std::vector<Primitive> items() const;
    void add(const Primitive &item);
    // Replaces an item (its text given later, its chart once known).
    void setItem(size_t index, const Primitive &item);
    // Room for a page like the one before.
    void reserveLike(const PreparedPage &previous);
    // Gives back the room a finished page does not use.
    void squeeze();

    bool operator==(const PreparedPage &other) const;

private:
    struct Shape
    {
        ObjectKind kind;
        BandKind band;
        qint32 style, tag, picture, chart;
        float x, width, height;
        bool operator==(const Shape &) const = default;
    };
    struct Span
    {
        quint32 start = 0, length = 0;
    };
    struct Item
    {
        quint32 shape = 0;
        float y = 0;
        qint32 row = -1;
        Span text;
        Value::Type rawType = Value::Type::Null;
        quint64 raw = 0; // the value's bits, a Span of a string, an index into m_dateTimes
    };

    Item packed(const Primitive &item);
    quint32 shapeOf(const Primitive &item);
    Span stored(const QString &text);
    QString textOf(Span span) const;
    Value rawOf(const Item &item, const QString &text) const;

    std::vector<Shape> m_shapes;
    std::vector<Item> m_items;
    std::vector<char16_t> m_texts;
    std::vector<QDateTime> m_dateTimes;
};

} // namespace kb::report
