/*
 * Adapts a Cursor to the report engine's dataset interface. first and fieldIndex open the cursor
 * through the given callback when it is closed. value converts the current record's field by its
 * type, giving an empty value for a closed cursor, an out-of-range index or a null field.
 */
#include "CursorDataset.h"

namespace kb {

void CursorDataset::ensureOpen()
{
    if (!m_cursor.isOpen())
        m_open();
}

void CursorDataset::first()
{
    ensureOpen();
    m_cursor.first();
}

int CursorDataset::fieldIndex(const QString &name)
{
    ensureOpen();
    return m_cursor.fieldIndex(name);
}

QStringList CursorDataset::fieldNames()
{
    // Reads the cursor's fields as they stand, without opening it first.
    QStringList names;
    for (int i = 0; i < m_cursor.fieldCount(); ++i)
        names << m_cursor.field(i).name();
    return names;
}

report::Value CursorDataset::value(int field) const
{
    if (!m_cursor.isOpen() || field < 0 || field >= m_cursor.fieldCount())
        return {};
    return valueOf(m_cursor.field(field));
}

report::Value CursorDataset::valueOf(const Field &field)
{
    if (field.isNull())
        return {};
    switch (field.type()) {
    case FieldType::AutoIncrement:
    case FieldType::Integer:
    case FieldType::ShortInteger: return report::Value(field.asInteger());
    case FieldType::Logical: return report::Value(field.asBoolean());
    case FieldType::Money: return report::Value(field.asMoney());
    case FieldType::Double: return report::Value(field.asFloat());
    case FieldType::Date: return report::Value(field.asDate());
    case FieldType::Text:
    case FieldType::Memo: return report::Value(field.asString());
    }
    // Reached only for a field type the switch does not list.
    return {};
}

} // namespace kb
