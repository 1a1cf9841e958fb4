/*
 * Observes a data source on behalf of one named field and turns the source's notifications into
 * the onChanged and onUpdateRecord callbacks of a control. A change notice that arrives while the
 * cursor is operating is only recorded in m_changeWaiting and is delivered once, when
 * cursorSettled arrives. field() looks the field up in the source's current cursor on every call,
 * so the result follows changes of row and state.
 */
#include "FieldLink.h"

#include "DataSource.h"
#include "Errors.h"
#include "Table.h"

namespace kb {

FieldLink::FieldLink(QObject *parent)
    : QObject(parent)
{
}

FieldLink::~FieldLink()
{
    // Deregistering keeps the source from calling back into a destroyed link.
    if (m_source)
        m_source->removeObserver(this);
}

void FieldLink::bind(DataSource *source, const QString &fieldName)
{
    if (m_source)
        m_source->removeObserver(this);
    m_source = source;
    m_fieldName = fieldName;
    if (m_source)
        m_source->addObserver(this);
    // Binding reports a change at once, so the control shows the new field immediately.
    changed();
}

Field *FieldLink::field() const
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    return cursor && cursor->isOpen() ? cursor->findField(m_fieldName) : nullptr;
}

bool FieldLink::isEditing() const
{
    Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    return cursor && cursor->isEditing();
}

void FieldLink::edit()
{
    if (isEditing())
        return;
    Table *table = m_source ? m_source->table() : nullptr;
    // With no table behind the source there is nothing to put into editing, so the call throws.
    if (!table)
        throw Error(QStringLiteral("Die Datenmenge kann nicht bearbeitet werden"));
    table->edit();
}

void FieldLink::changed()
{
    const Cursor *cursor = m_source ? m_source->cursor() : nullptr;
    // During an operation the notice is only recorded; cursorSettled delivers it, so an operation
    // of several steps costs a single refresh.
    if (cursor && cursor->isOperating()) {
        m_changeWaiting = true;
        return;
    }
    m_changeWaiting = false;
    if (onChanged)
        onChanged();
}

void FieldLink::cursorFieldChanged(Field &field)
{
    // The name first: every write of every field of the row comes here.
    if (field.name().compare(m_fieldName, Qt::CaseInsensitive) == 0 && &field == this->field())
        changed();
}

void FieldLink::cursorSettled()
{
    if (m_changeWaiting)
        changed();
}

void FieldLink::cursorUpdateRecord()
{
    if (onUpdateRecord)
        onUpdateRecord();
}

void FieldLink::dataSourceDestroyed()
{
    // The source is gone, so the destructor and bind skip removeObserver.
    m_source = nullptr;
}

} // namespace kb
