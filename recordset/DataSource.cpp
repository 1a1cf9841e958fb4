/*
 * Forwards each cursor event first to its own observers and then as a Qt signal. It registers
 * itself as an observer of at most one cursor at a time. If the cursor is destroyed first,
 * cursorDestroyed clears the pointer, so the data source can outlive it.
 */
#include "DataSource.h"

#include "Table.h"

#include <algorithm>

namespace kb {

DataSource::DataSource(Cursor *cursor, QObject *parent)
    : QObject(parent)
{
    setCursor(cursor);
}

DataSource::~DataSource()
{
    // Detaching first keeps the cursor from calling into this object after it is gone.
    if (m_cursor)
        m_cursor->removeObserver(this);
    tell([](DataSourceObserver *o) { o->dataSourceDestroyed(); });
}

Table *DataSource::table() const
{
    // The dynamic cast returns nullptr for any cursor that is not a table cursor.
    return dynamic_cast<Table *>(m_cursor);
}

void DataSource::setCursor(Cursor *cursor)
{
    if (cursor == m_cursor)
        return;
    if (m_cursor)
        m_cursor->removeObserver(this);
    m_cursor = cursor;
    if (m_cursor)
        m_cursor->addObserver(this);
    // Observers and controls are told of a full change even when the new cursor is null, so they
    // let go of the old rows.
    cursorRowsChanged({});
    cursorRecordChanged();
}

CursorState DataSource::state() const
{
    return m_cursor ? m_cursor->state() : CursorState::Inactive;
}

void DataSource::addObserver(DataSourceObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DataSource::removeObserver(DataSourceObserver *observer)
{
    std::erase(m_observers, observer);
}

template <typename Event>
void DataSource::tell(Event event)
{
    if (m_observers.empty())
        return;
    // An observer may remove itself or another one while being told.
    const std::vector<DataSourceObserver *> observers = m_observers;
    for (DataSourceObserver *observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            event(observer);
    }
}

void DataSource::cursorRecordChanging()
{
    tell([](DataSourceObserver *o) { o->cursorRecordChanging(); });
}

void DataSource::cursorRecordChanged()
{
    // If an observer throws, the exception leaves before the signal is emitted; the same holds for
    // every forwarding below.
    tell([](DataSourceObserver *o) { o->cursorRecordChanged(); });
    emit recordChanged();
}

void DataSource::cursorRowsChanged(const RowsChange &change)
{
    tell([&change](DataSourceObserver *o) { o->cursorRowsChanged(change); });
    emit rowsChanged(change);
}

void DataSource::cursorFieldChanged(Field &field)
{
    tell([&field](DataSourceObserver *o) { o->cursorFieldChanged(field); });
    emit fieldChanged(&field);
}

void DataSource::cursorStateChanged()
{
    tell([](DataSourceObserver *o) { o->cursorStateChanged(); });
    emit stateChanged(state());
}

void DataSource::cursorUpdateRecord()
{
    tell([](DataSourceObserver *o) { o->cursorUpdateRecord(); });
}

void DataSource::cursorSettled()
{
    tell([](DataSourceObserver *o) { o->cursorSettled(); });
    emit settled();
}

void DataSource::cursorDestroyed()
{
    // The pointer is cleared first, so state() reports Inactive to those told below. There is no
    // removeObserver call because the cursor is going away anyway.
    m_cursor = nullptr;
    cursorRowsChanged({});
    cursorStateChanged();
}

} // namespace kb
