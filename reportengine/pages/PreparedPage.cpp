/*
 * Packs each Primitive into a small Item on add or setItem and rebuilds the full Primitive on item
 * or items. Per-object fields go into a Shape shared by items matching one of the newest 64
 * shapes; texts are copied into one UTF-16 buffer and referred to by start and length; raw values
 * fold into 64 bits, date-times into a side list.
 */
#include "PreparedPage.h"

#include "Errors.h"

#include <bit>
#include <limits>

namespace kb::report {

namespace {

// A page's objects have few shapes, the band just placed the latest: a new item's shape is found
// among the last ones, or stored once more.
constexpr size_t ShapeSearch = 64;

quint64 spanBits(quint32 start, quint32 length)
{
    // The start fills the upper 32 bits and the length the lower: start 5, length 3 gives
    // 0x0000000500000003; rawOf splits it back the same way.
    return (quint64(start) << 32) | length;
}

} // namespace

quint32 PreparedPage::shapeOf(const Primitive &item)
{
    const Shape shape{item.kind, item.band, item.style, item.tag, item.picture, item.chart, item.x, item.width, item.height};
    // Only the newest ShapeSearch shapes are compared, newest first: with 100 shapes, indices 99
    // down to 36. An equal shape further back is simply stored again.
    const size_t last = m_shapes.size() > ShapeSearch ? m_shapes.size() - ShapeSearch : 0;
    for (size_t i = m_shapes.size(); i > last; --i) {
        if (m_shapes[i - 1] == shape)
            return quint32(i - 1);
    }
    m_shapes.push_back(shape);
    return quint32(m_shapes.size() - 1);
}

PreparedPage::Span PreparedPage::stored(const QString &text)
{
    // An empty text takes no room and gets span {0, 0}, which textOf reads back as a null QString.
    if (text.isEmpty())
        return {};
    // Starts and lengths are 32-bit, so the buffer may not grow past what quint32 can count.
    if (m_texts.size() + size_t(text.size()) > std::numeric_limits<quint32>::max())
        throw Error(QStringLiteral("a page holds too much text"));
    const Span span{quint32(m_texts.size()), quint32(text.size())};
    m_texts.insert(m_texts.end(), text.utf16(), text.utf16() + text.size());
    return span;
}

QString PreparedPage::textOf(Span span) const
{
    return span.length == 0 ? QString() : QString(reinterpret_cast<const QChar *>(m_texts.data() + span.start), qsizetype(span.length));
}

PreparedPage::Item PreparedPage::packed(const Primitive &item)
{
    Item packed;
    packed.shape = shapeOf(item);
    packed.y = item.y;
    packed.row = item.row;
    packed.text = stored(item.text);
    packed.rawType = item.raw.type();
    const Value::Data &raw = item.raw.data();
    switch (packed.rawType) {
    case Value::Type::Null:
        break;
    case Value::Type::Boolean:
        packed.raw = std::get<bool>(raw) ? 1 : 0;
        break;
    case Value::Type::Integer:
        // Signed integers and money units keep their two's-complement bits and are cast back in
        // rawOf; doubles are bit-cast, dates kept as their Julian day.
        packed.raw = quint64(std::get<qint64>(raw));
        break;
    case Value::Type::Money:
        packed.raw = quint64(std::get<Money>(raw).units());
        break;
    case Value::Type::Float:
        packed.raw = std::bit_cast<quint64>(std::get<double>(raw));
        break;
    case Value::Type::Date:
        packed.raw = quint64(std::get<QDate>(raw).toJulianDay());
        break;
    case Value::Type::DateTime:
        // A QDateTime does not fit eight bytes, so raw holds its index in m_dateTimes.
        packed.raw = m_dateTimes.size();
        m_dateTimes.push_back(std::get<QDateTime>(raw));
        break;
    case Value::Type::String: {
        // The text of an item is mostly its raw string as it was: stored once.
        const QString &string = std::get<QString>(raw);
        const Span span = string == item.text ? packed.text : stored(string);
        packed.raw = spanBits(span.start, span.length);
        break;
    }
    }
    return packed;
}

Value PreparedPage::rawOf(const Item &item, const QString &text) const
{
    switch (item.rawType) {
    case Value::Type::Null:
        return {};
    case Value::Type::Boolean:
        return Value(item.raw != 0);
    case Value::Type::Integer:
        return Value(qint64(item.raw));
    case Value::Type::Money:
        return Value(Money::fromUnits(qint64(item.raw)));
    case Value::Type::Float:
        return Value(std::bit_cast<double>(item.raw));
    case Value::Type::Date:
        return Value(QDate::fromJulianDay(qint64(item.raw)));
    case Value::Type::DateTime:
        return Value(m_dateTimes[size_t(item.raw)]);
    case Value::Type::String: {
        const Span span{quint32(item.raw >> 32), quint32(item.raw)};
        // When the raw span is the text's span, the QString just built for the text is reused
        // instead of reading the buffer again.
        return Value(span.start == item.text.start && span.length == item.text.length ? text : textOf(span));
    }
    }
    return {};
}

Primitive PreparedPage::item(size_t index) const
{
    const Item &packed = m_items.at(index);
    const Shape &shape = m_shapes[packed.shape];
    Primitive item;
    item.kind = shape.kind;
    item.band = shape.band;
    item.style = shape.style;
    item.tag = shape.tag;
    item.row = packed.row;
    item.picture = shape.picture;
    item.chart = shape.chart;
    item.x = shape.x;
    item.y = packed.y;
    item.width = shape.width;
    item.height = shape.height;
    item.text = textOf(packed.text);
    item.raw = rawOf(packed, item.text);
    return item;
}

std::vector<Primitive> PreparedPage::items() const
{
    std::vector<Primitive> all;
    all.reserve(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i)
        all.push_back(item(i));
    return all;
}

void PreparedPage::add(const Primitive &item)
{
    m_items.push_back(packed(item));
}

void PreparedPage::setItem(size_t index, const Primitive &item)
{
    // Repacking appends the item's texts to the buffer anew and may add a shape.
    m_items.at(index) = packed(item);
}

void PreparedPage::reserveLike(const PreparedPage &previous)
{
    // Reserves the previous page's item count plus 16 and its text plus an eighth: 800 text units
    // reserve 900.
    m_items.reserve(previous.m_items.size() + 16);
    m_texts.reserve(previous.m_texts.size() + previous.m_texts.size() / 8);
}

void PreparedPage::squeeze()
{
    m_shapes.shrink_to_fit();
    m_items.shrink_to_fit();
    m_texts.shrink_to_fit();
}

bool PreparedPage::operator==(const PreparedPage &other) const
{
    // Pages compare by their decoded items, so pages packed differently, such as with a shape
    // stored twice, are equal when every item matches.
    if (width != other.width || height != other.height || itemCount() != other.itemCount())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (item(i) != other.item(i))
            return false;
    }
    return true;
}

} // namespace kb::report
