/*
 * Converts a field's held value between its storage forms and the typed getters and setters,
 * following the field's declared type. Setters check range, width and convertibility, then write
 * through store. Store lets the owning cursor refuse the write first and tells its observers
 * afterwards. Getters visit the held variant; a date never converts to a number or boolean, and
 * text parses through TextForms, throwing ConversionError on bad input.
 */
#include "Field.h"

#include "Cursor.h"
#include "Errors.h"
#include "TextForms.h"

#include <cmath>
#include <limits>

namespace kb {

namespace {

template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};

// The stored form of a date; anything else is no stored date.
QDate storedDate(const QString &text)
{
    // Only the exact form YYYY-MM-DD is accepted; impossible numbers such as month 13 give an
    // invalid QDate, which callers treat as no stored date.
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    int digits[8];
    int n = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const int d = text.at(i).digitValue();
        if (d < 0)
            return {};
        digits[n++] = d;
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    // Example: "2007-04-05" becomes 5 April 2007.
    return QDate(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
}

// Rounds to the nearest whole number, ties to even.
qint64 wholeNumberOf(double value)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4; NaN, infinities and magnitudes
    // of 2^63 or more throw because they cannot fit a qint64.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 0x1p63)
        throw ConversionError::notAnInteger(TextForms::plainNumber(value));
    return static_cast<qint64>(rounded);
}

// An integer's money value; one whose ten-thousandths lie beyond money's range fails as a double
// beyond it does.
Money moneyOfInteger(qint64 value)
{
    std::int64_t units = 0;
    // On overflow the double path is taken only so that the error matches the one a double beyond
    // money's range gives.
    if (__builtin_mul_overflow(value, Money::UnitsPerOne, &units))
        return Money::fromDouble(double(value));
    return Money::fromUnits(units);
}

QString cutToWidth(const QString &text, int width)
{
    // A width of zero or less means unlimited.
    if (width <= 0 || text.size() <= width)
        return text;
    // The cut never splits a surrogate pair: with width 3 and a pair at positions 2 and 3, only 2
    // characters are kept.
    const int length = text.at(width - 1).isHighSurrogate() ? width - 1 : width;
    return text.left(length);
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::AutoIncrement || type == FieldType::Integer || type == FieldType::ShortInteger;
}

} // namespace

Field::Field(QString name, FieldType type, int width)
    : m_name(std::move(name)), m_type(type), m_width(type == FieldType::Text ? width : 0)
{
}

Field::Field(const Field &other)
    : m_name(other.m_name), m_type(other.m_type), m_width(other.m_width), m_value(other.value()),
      m_modified(other.m_modified)
{
}

bool Field::isNumeric() const
{
    return isIntegerType(m_type) || m_type == FieldType::Money || m_type == FieldType::Double;
}

Field Field::withValue(const FieldValue &value) const
{
    // The copy takes its value directly, skipping store, so no cursor check or notice is involved
    // and the copy counts as unmodified.
    Field copy(*this);
    copy.m_value = value;
    copy.m_modified = false;
    return copy;
}

QString Field::asString() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [this](qint64 v) {
                              // Logical fields show their true or false text for any nonzero or
                              // zero number.
                              if (m_type == FieldType::Logical)
                                  return v != 0 ? trueText() : falseText();
                              return QString::number(v);
                          },
                          [this](double v) {
                              if (m_type == FieldType::Logical)
                                  return v != 0 ? trueText() : falseText();
                              // A double held by a money field is shown as money, rounded onto the
                              // money grid.
                              return m_type == FieldType::Money ? TextForms::plainNumber(Money::fromDouble(v))
                                                                : TextForms::plainNumber(v);
                          },
                          [](Money v) { return TextForms::plainNumber(v); },
                          [](const QDate &v) { return TextForms::formatDate(v); },
                          [this](const QString &v) {
                              // Text in a date field that has the stored form is shown as
                              // DD.MM.YYYY, and other text is shown as it is.
                              const QDate date = m_type == FieldType::Date ? storedDate(v) : QDate();
                              return date.isValid() ? TextForms::formatDate(date) : v;
                          },
                          [](Unread) -> QString { return {}; },
                      },
                      value());
}

qint64 Field::asInteger() const
{
    // Null and unread values give 0; empty text also gives 0 rather than a parse error.
    return std::visit(Overloaded{
                          [](std::monostate) -> qint64 { return 0; },
                          [](qint64 v) { return v; },
                          [](double v) { return wholeNumberOf(v); },
                          [](Money v) { return wholeNumberOf(v.toDouble()); },
                          [this](const QDate &) -> qint64 { failConversion(QStringLiteral("Integer")); },
                          [](const QString &v) { return v.isEmpty() ? 0 : TextForms::parseInteger(v); },
                          [](Unread) -> qint64 { return 0; },
                      },
                      value());
}

bool Field::asBoolean() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](qint64 v) { return v != 0; },
                          [](double v) { return v != 0; },
                          [](Money v) { return !v.isZero(); },
                          [this](const QDate &) -> bool { failConversion(QStringLiteral("Boolean")); },
                          [this](const QString &v) { return booleanOf(v); },
                          [](Unread) { return false; },
                      },
                      value());
}

Money Field::asMoney() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return Money(); },
                          [](qint64 v) { return moneyOfInteger(v); },
                          [](double v) { return Money::fromDouble(v); },
                          [](Money v) { return v; },
                          [this](const QDate &) -> Money { failConversion(QStringLiteral("Currency")); },
                          [](const QString &v) { return v.isEmpty() ? Money() : TextForms::parseMoney(v); },
                          [](Unread) { return Money(); },
                      },
                      value());
}

double Field::asFloat() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](qint64 v) { return double(v); },
                          [](double v) { return v; },
                          [](Money v) { return v.toDouble(); },
                          [this](const QDate &) -> double { failConversion(QStringLiteral("Float")); },
                          [](const QString &v) { return v.isEmpty() ? 0.0 : TextForms::parseFloat(v); },
                          [](Unread) { return 0.0; },
                      },
                      value());
}

QDate Field::asDate() const
{
    // Dates are returned as they are, text is read by dateOf, and null gives an invalid date;
    // every number fails.
    if (const auto *date = std::get_if<QDate>(&value()))
        return *date;
    if (const auto *text = std::get_if<QString>(&m_value))
        return dateOf(*text);
    if (isNull())
        return {};
    failConversion(QStringLiteral("Date"));
}

void Field::clear()
{
    store(std::monostate());
}

void Field::setAsString(const QString &text)
{
    // Empty text makes any field null, so even a text field never holds an empty string through
    // this path.
    if (text.isEmpty()) {
        clear();
        return;
    }
    switch (m_type) {
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    case FieldType::ShortInteger: {
        const qint64 value = TextForms::parseInteger(text);
        // The range is checked before store, so an out-of-range number leaves the field unchanged.
        checkRange(value);
        store(value);
        break;
    }
    // booleanOf throws on unrecognised text, so nothing is stored then.
    case FieldType::Logical: store(qint64(booleanOf(text) ? 1 : 0)); break;
    case FieldType::Money: store(TextForms::parseMoney(text)); break;
    case FieldType::Double: store(TextForms::parseFloat(text)); break;
    // Users type dates quickly: 5.4.07 and 05.04.2007 name the same day.
    case FieldType::Date: store(TextForms::parseDateLenient(text, QDate::currentDate())); break;
    case FieldType::Text:
    case FieldType::Memo: store(cutToWidth(text, m_width)); break;
    }
}

void Field::setAsInteger(qint64 value)
{
    switch (m_type) {
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    case FieldType::ShortInteger:
        checkRange(value);
        store(value);
        break;
    case FieldType::Logical: store(qint64(value != 0 ? 1 : 0)); break;
    case FieldType::Money: store(moneyOfInteger(value)); break;
    case FieldType::Double: store(double(value)); break;
    case FieldType::Text:
    case FieldType::Memo: store(cutToWidth(QString::number(value), m_width)); break;
    // Dates never take numbers, so this throws.
    case FieldType::Date: failConversion(QStringLiteral("Integer"));
    }
}

void Field::setAsBoolean(bool value)
{
    // Money, double and date fields reject booleans.
    if (isIntegerType(m_type) || m_type == FieldType::Logical)
        store(qint64(value ? 1 : 0));
    else if (m_type == FieldType::Text || m_type == FieldType::Memo)
        store(cutToWidth(value ? trueText() : falseText(), m_width));
    else
        failConversion(QStringLiteral("Boolean"));
}

void Field::setAsMoney(Money value)
{
    switch (m_type) {
    case FieldType::Money: store(value); break;
    case FieldType::Double: store(value.toDouble()); break;
    case FieldType::Logical: store(qint64(value.isZero() ? 0 : 1)); break;
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    // Integer fields go through setAsInteger so the range check applies; a money value of 2.5
    // becomes 2, ties to even.
    case FieldType::ShortInteger: setAsInteger(wholeNumberOf(value.toDouble())); break;
    case FieldType::Text:
    case FieldType::Memo: store(cutToWidth(TextForms::plainNumber(value), m_width)); break;
    case FieldType::Date: failConversion(QStringLiteral("Currency"));
    }
}

void Field::setAsFloat(double value)
{
    // Infinities and NaN are refused before the type switch, for every field type, including text.
    if (!std::isfinite(value))
        throw ConversionError::notAFloat(QString::number(value));
    switch (m_type) {
    case FieldType::Money: store(Money::fromDouble(value)); break;
    case FieldType::Double: store(value); break;
    case FieldType::Logical: store(qint64(value != 0 ? 1 : 0)); break;
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    case FieldType::ShortInteger: setAsInteger(wholeNumberOf(value)); break;
    case FieldType::Text:
    case FieldType::Memo: store(cutToWidth(TextForms::plainNumber(value), m_width)); break;
    case FieldType::Date: failConversion(QStringLiteral("Float"));
    }
}

void Field::setAsDate(const QDate &date)
{
    // An invalid date clears a field of any type rather than failing.
    if (!date.isValid())
        clear();
    else if (m_type == FieldType::Date)
        store(date);
    else if (m_type == FieldType::Text || m_type == FieldType::Memo)
        store(cutToWidth(TextForms::formatDate(date), m_width));
    else
        failConversion(QStringLiteral("Date"));
}

void Field::setAsVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: clear(); break;
    // Bool is handled before the integer types, so true becomes the true text in a text field, not
    // "1".
    case QMetaType::Bool: setAsBoolean(value.toBool()); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: setAsInteger(value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: setAsFloat(value.toDouble()); break;
    case QMetaType::QDate: setAsDate(value.toDate()); break;
    default:
        // A null variant of any other type clears the field; otherwise its text form goes through
        // setAsString.
        if (value.isNull())
            clear();
        else
            setAsString(value.toString());
    }
}

void Field::assign(const FieldValue &value)
{
    std::visit(Overloaded{
                   [this](std::monostate) { clear(); },
                   [this](qint64 v) { setAsInteger(v); },
                   [this](double v) { setAsFloat(v); },
                   [this](Money v) { setAsMoney(v); },
                   [this](const QDate &v) { setAsDate(v); },
                   [this](const QString &v) {
                       // Text in the stored date form goes to a date field as a date, because
                       // setAsString would read it as a typed DD.MM entry.
                       const QDate date = m_type == FieldType::Date ? storedDate(v) : QDate();
                       if (date.isValid())
                           setAsDate(date);
                       else
                           setAsString(v);
                   },
                   [](Unread) {},
               },
               value);
}

void Field::fetchValue() const
{
    // A field without a cursor has nothing to fetch.
    if (m_cursor)
        m_cursor->loadMissingValues(this);
}

void Field::store(FieldValue value)
{
    // The cursor may throw here, for example when it is not editing, before the value or the
    // modified flag changes.
    if (m_cursor)
        m_cursor->beforeFieldWrite(*this);
    m_value = std::move(value);
    m_modified = true;
    // Observers are told only after the new value and flag are in place, so they read the written
    // value.
    if (m_cursor)
        m_cursor->afterFieldWrite(*this);
}

void Field::checkRange(qint64 value) const
{
    const bool isShort = m_type == FieldType::ShortInteger;
    // Short integers allow the 16-bit range and all other integer types the 32-bit range; 40000 in
    // a short integer field fails naming -32768 to 32767.
    const qint64 lowest = isShort ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
    const qint64 highest = isShort ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    if (value < lowest || value > highest)
        throw ConversionError(QStringLiteral("%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4.")
                                  .arg(QString::number(value), m_name, QString::number(lowest),
                                       QString::number(highest)));
}

void Field::failConversion(const QString &target) const
{
    throw ConversionError(QStringLiteral("Das Feld '%1' kann nicht als %2 verwendet werden.").arg(m_name, target));
}

QDate Field::dateOf(const QString &text) const
{
    if (text.isEmpty())
        return {};
    const QDate stored = storedDate(text);
    // Text not in the stored form must pass the strict DD.MM.YYYY parse, which throws on anything
    // else.
    return stored.isValid() ? stored : TextForms::parseDate(text);
}

bool Field::booleanOf(const QString &text) const
{
    if (text.isEmpty())
        return false;
    // Matching ignores case, so "TRUE" and "true" count. The field's true text is checked before
    // its false text, and text matching neither list throws.
    for (const QString &yes : {trueText(), QStringLiteral("True"), QStringLiteral("1")}) {
        if (text.compare(yes, Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const QString &no : {falseText(), QStringLiteral("False"), QStringLiteral("0")}) {
        if (text.compare(no, Qt::CaseInsensitive) == 0)
            return false;
    }
    throw ConversionError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(text));
}

} // namespace kb
