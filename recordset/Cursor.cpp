/*
 * Holds the fields and current-row flags shared by every cursor kind and passes its events to
 * observers as plain calls. Subclasses fill the fields through setFields, loadRow and
 * fillMissingValues, and move with stepTarget. Field writes come back through beforeFieldWrite and
 * afterFieldWrite. A held ControlsHold keeps row and record notices back, and releaseControls
 * sends them once. An Operation counts nested spans, and endOperation tells cursorSettled when the
 * outermost one ends.
 */
#include "Cursor.h"

#include "Errors.h"

#include <algorithm>

namespace kb {

template <typename Event>
void Cursor::notify(Event event)
{
    if (m_observers.empty())
        return;
    // The copy lets an observer add or remove observers while being told; the membership check
    // skips one removed meanwhile, and one added meanwhile is first told at the next event.
    const std::vector<CursorObserver *> observers = m_observers;
    for (CursorObserver *observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            event(observer);
    }
}

Cursor::~Cursor()
{
    notify([](CursorObserver *o) { o->cursorDestroyed(); });
}

int Cursor::fieldIndex(const QString &name) const
{
    // Exact matches are tried before case-insensitive ones, so with fields "Nr" and "NR" the name
    // "NR" finds the second field rather than the first.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->name() == name)
            return int(i);
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

Field *Cursor::findField(const QString &name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? nullptr : m_fields[size_t(index)].get();
}

Field &Cursor::fieldByName(const QString &name) const
{
    Field *field = findField(name);
    if (!field)
        fail(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return *field;
}

void Cursor::addObserver(CursorObserver *observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Cursor::removeObserver(CursorObserver *observer)
{
    std::erase(m_observers, observer);
}

void Cursor::setFields(std::vector<std::unique_ptr<Field>> fields)
{
    m_fields = std::move(fields);
    // The back-pointer routes every write through the field into beforeFieldWrite and
    // afterFieldWrite on this cursor.
    for (auto &field : m_fields)
        field->m_cursor = this;
}

int Cursor::indexOf(const Field &field) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].get() == &field)
            return int(i);
    }
    return -1;
}

void Cursor::removeFields()
{
    m_fields.clear();
}

void Cursor::becomeClosed()
{
    // The position and flags are reset before the state changes, so observers told below already
    // see a cursor without rows.
    removeFields();
    m_position = -1;
    m_bof = true;
    m_eof = true;
    // A cursor that was already inactive tells nothing, so closing twice notifies only once.
    if (isOpen()) {
        setState(CursorState::Inactive);
        notifyRowsChanged();
        notifyRecordChanged();
    }
}

void Cursor::loadRow(const Row &row)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Field &field = *m_fields[i];
        // Fields beyond the end of a shorter row become null rather than keeping the previous
        // row's values.
        field.m_value = i < row.size() ? row[i] : FieldValue();
        field.m_modified = false;
    }
}

void Cursor::clearRow()
{
    for (auto &field : m_fields) {
        field->m_value = FieldValue();
        field->m_modified = false;
    }
}

void Cursor::markUnmodified()
{
    for (auto &field : m_fields)
        field->m_modified = false;
}

std::vector<Cursor::FieldState> Cursor::fieldStates() const
{
    std::vector<FieldState> states;
    states.reserve(m_fields.size());
    for (const auto &field : m_fields)
        states.push_back({field->m_value, field->m_modified});
    return states;
}

void Cursor::restoreFieldStates(const std::vector<FieldState> &states)
{
    // Only as many fields as both sides have are restored; extra states or extra fields are
    // ignored.
    for (size_t i = 0; i < m_fields.size() && i < states.size(); ++i) {
        m_fields[i]->m_value = states[i].value;
        m_fields[i]->m_modified = states[i].modified;
    }
}

// The base cursor has nothing to fetch, so unread values stay unread here.
void Cursor::loadMissingValues(const Field *)
{
}

bool Cursor::hasMissingValues() const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const auto &field) { return std::holds_alternative<Unread>(field->m_value); });
}

void Cursor::fillMissingValues(const Row &row)
{
    for (size_t i = 0; i < m_fields.size() && i < row.size(); ++i) {
        // Only unread values are replaced, so a value written since the row was loaded survives.
        if (std::holds_alternative<Unread>(m_fields[i]->m_value))
            m_fields[i]->m_value = row[i];
    }
}

Row Cursor::currentRow()
{
    if (hasMissingValues())
        loadMissingValues(nullptr);
    Row row;
    row.reserve(m_fields.size());
    for (const auto &field : m_fields)
        row.push_back(field->m_value);
    return row;
}

int Cursor::stepTarget(int step, int count)
{
    // Example: at position 4 of 5 rows, step +1 gives 5, which is out of range, so bof becomes
    // false, eof true, and -1 is returned; with 0 rows both flags become true. m_position itself
    // is left for the caller to change.
    const int target = m_position + step;
    if (target >= 0 && target < count)
        return target;
    m_bof = step < 0 || count == 0;
    m_eof = step > 0 || count == 0;
    return -1;
}

void Cursor::setState(CursorState state)
{
    // Unchanged states send no notice, so observers see each transition once.
    if (m_state == state)
        return;
    m_state = state;
    notify([](CursorObserver *o) { o->cursorStateChanged(); });
}

void Cursor::checkOpen() const
{
    if (!isOpen())
        fail(QStringLiteral("Die Operation ist bei einer geschlossenen Datenmenge nicht möglich"));
}

void Cursor::notifyRecordChanging()
{
    notify([](CursorObserver *o) { o->cursorRecordChanging(); });
}

void Cursor::notifyRecordChanged()
{
    // A change while controls are held is only remembered; releaseControls reports it later.
    m_changedWhileHeld = m_changedWhileHeld || controlsHeld();
    if (!controlsHeld())
        notify([](CursorObserver *o) { o->cursorRecordChanged(); });
}

void Cursor::notifyRowsChanged(const RowsChange &change)
{
    m_changedWhileHeld = m_changedWhileHeld || controlsHeld();
    if (!controlsHeld())
        notify([&change](CursorObserver *o) { o->cursorRowsChanged(change); });
}

void Cursor::releaseControls()
{
    // Only the last release reports anything, and only if something changed while held; it then
    // sends one rows notice and one record notice.
    if (--m_controlsHeld > 0 || !m_changedWhileHeld)
        return;
    m_changedWhileHeld = false;
    notifyRowsChanged();
    notifyRecordChanged();
}

void Cursor::endOperation()
{
    // Nested operations settle once, when the count drops back to zero.
    if (--m_operations == 0)
        notify([](CursorObserver *o) { o->cursorSettled(); });
}

void Cursor::notifyUpdateRecord()
{
    notify([](CursorObserver *o) { o->cursorUpdateRecord(); });
}

void Cursor::fail(const QString &message) const
{
    // Every message is prefixed with the cursor's display name and a colon.
    throw EngineError(QStringLiteral("%1: %2").arg(displayName(), message));
}

void Cursor::beforeFieldWrite(const Field &) const
{
    // Throws before the field's value is touched, so a refused write leaves the field as it was.
    if (!isEditing())
        fail(QStringLiteral("Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus"));
}

void Cursor::afterFieldWrite(Field &field)
{
    notify([&field](CursorObserver *o) { o->cursorFieldChanged(field); });
}

} // namespace kb
