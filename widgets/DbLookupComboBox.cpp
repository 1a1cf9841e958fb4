/*
 * Keeps a combo box's shown row and a bound key field in step. loadList reads the key and display
 * columns of the list source into m_keys, m_keyTexts and the items, which share one row index, and
 * showField selects the row whose key text equals the bound field's text. Every user choice goes
 * to choose: activation, an accepted search key, or leaving the box. choose writes the key, and
 * optionally the display text into a copy field, then shows the field again. Keys typed into the
 * box and keys typed into the open list both pass through searchKey, so one PrefixSearch state
 * serves both.
 */
#include "DbLookupComboBox.h"

#include "CommandGuard.h"
#include "DataSource.h"
#include "UiServices.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace kb {

namespace {

// Window activation and pop-ups are left out, so switching windows or opening the list does not
// count as entering or leaving the drop-down.
bool movesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Keys that move through the list themselves: the search typed so far no longer describes the row.
bool movesInList(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Qt reports Shift+Tab as Backtab, so both directions are caught.
bool isTab(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

} // namespace

DbLookupComboBox::DbLookupComboBox(UiServices &ui, QWidget *parent)
    : QComboBox(parent), m_ui(ui), m_link(new FieldLink(this))
{
    // The wheel must not change the account of a drop-down the user is not working in.
    setFocusPolicy(Qt::StrongFocus);
    // The shown row follows every change the link reports, whether it comes from another row, a
    // write or a change of cursor state.
    m_link->onChanged = [this] { showField(); };
    // activated is emitted only on user interaction, not by setCurrentIndex, so showField's own
    // row changes never write back.
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::choose);
    // While the popup is open, keys go to the view rather than to this widget; the filter catches
    // them there.
    view()->installEventFilter(this);
}

void DbLookupComboBox::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

void DbLookupComboBox::setList(DataSource *listSource, const QString &keyField, const QString &listField)
{
    // The old source is disconnected so its rowsChanged no longer reloads this box; a null
    // listSource leaves the list empty after loadList.
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = listSource;
    m_keyField = keyField;
    m_listField = listField;
    if (m_listSource)
        connect(m_listSource, &DataSource::rowsChanged, this, &DbLookupComboBox::loadList);
    loadList();
}

void DbLookupComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Each real entry starts a fresh search, so characters typed on an earlier visit do not prefix
    // the new ones.
    if (movesWithinWindow(event->reason())) {
        m_search.restart();
        emit entered();
    }
}

void DbLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Opening the list hands the focus to it: the user is still choosing.
    const bool intoList = view()->window()->isVisible();
    if (movesWithinWindow(event->reason()) && !intoList) {
        // The row is written before exited() is emitted, so handlers of the signal see the field
        // already holding the shown row.
        writeShownRow();
        m_search.restart();
        emit exited();
    }
}

void DbLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    // Keys the search takes never reach QComboBox, so its own keyboard handling cannot change the
    // row; a space is printable and is therefore taken by the search.
    if (!searchKey(*event))
        QComboBox::keyPressEvent(event);
}

void DbLookupComboBox::wheelEvent(QWheelEvent *event)
{
    // Without focus the event is ignored and so propagates to the parent widget.
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

bool DbLookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the popup view are handled here; everything else goes to QComboBox's own
    // filtering.
    if (watched != view() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    auto &key = static_cast<QKeyEvent &>(*event);
    if (isTab(key)) {
        // Tab leaves the drop-down with the list open as with the list closed.
        hidePopup();
        // The popup is already hidden, so the copied Tab sent to the combo box moves the focus as
        // it would from the closed box, and focusOutEvent then writes the shown row.
        QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
        QCoreApplication::sendEvent(this, &again);
        return true;
    }
    if (!searchKey(key))
        return QComboBox::eventFilter(watched, event);
    // After the search chose a row, the view's highlight moves to the box's current index in the
    // shown column, so the open list marks what the field holds.
    view()->setCurrentIndex(model()->index(currentIndex(), modelColumn()));
    return true;
}

bool DbLookupComboBox::searchKey(QKeyEvent &event)
{
    // Key combinations with Ctrl, Alt or Meta are left to QComboBox; this is how Alt+Down reaches
    // it and opens the list.
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (command)
        return false;
    // Navigation keys have no printable text, so they fall through to QComboBox after the search
    // is cleared, and the next character starts a fresh prefix.
    if (movesInList(event.key()))
        m_search.restart();
    std::optional<int> row;
    if (event.key() == Qt::Key_Backspace) {
        // Backspace on an empty search yields no row but still consumes the key.
        row = m_search.backspace();
    } else {
        const QString text = event.text();
        // Return, Escape and other keys whose text is empty or not printable are left to
        // QComboBox.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // Example: with the names Bank and Kasse, typing k selects Kasse (row 1); a following x
        // fits no name, so it beeps and Kasse stays shown.
        row = m_search.type(text, event.timestamp());
        if (!row)
            m_ui.beep();
    }
    // choose writes the key at once, so each accepted character updates the bound field, not only
    // leaving the box.
    if (row)
        choose(*row);
    event.accept();
    return true;
}

void DbLookupComboBox::loadList()
{
    // Signals are blocked so that clearing and refilling the items emits no index changes while
    // the arrays are half rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    m_keys.clear();
    m_keyTexts.clear();
    QStringList names;
    Cursor *list = m_listSource ? m_listSource->cursor() : nullptr;
    // Both fields must exist in an open cursor; otherwise the list stays empty and showField shows
    // nothing.
    const Field *key = list && list->isOpen() ? list->findField(m_keyField) : nullptr;
    const Field *shown = list && list->isOpen() ? list->findField(m_listField) : nullptr;
    if (key && shown) {
        const int keyIndex = list->fieldIndex(m_keyField);
        const int shownIndex = list->fieldIndex(m_listField);
        const int count = list->recordCount();
        for (int position = 0; position < count; ++position) {
            // m_keys, m_keyTexts and the items are appended in the same step; choose relies on
            // this to map a combo index to its key.
            m_keys.push_back(list->valueAt(position, keyIndex));
            // The key is turned into text through the key field itself, so it matches the bound
            // field's asString in showField whatever form the key is stored in.
            m_keyTexts.append(key->withValue(m_keys.back()).asString());
            names.append(shown->withValue(list->valueAt(position, shownIndex)).asString());
        }
    }
    addItems(names);
    m_search.setNames(names);
    m_search.restart();
    // The bound value is matched against the new rows; if its key is no longer listed, the box
    // shows nothing.
    showField();
}

void DbLookupComboBox::showField()
{
    const Field *field = m_link->field();
    const QSignalBlocker blocker(this);
    // indexOf gives -1 when the key text is absent, so a missing, null or unlisted value all clear
    // the box.
    setCurrentIndex(field && !field->isNull() ? int(m_keyTexts.indexOf(field->asString())) : -1);
}

void DbLookupComboBox::choose(int index)
{
    Field *field = m_link->field();
    // When the field already holds this row's key, nothing is written and the cursor is not put
    // into editing.
    const bool held = field && !field->isNull() && field->asString() == m_keyTexts.value(index);
    if (index >= 0 && size_t(index) < m_keys.size() && field && !held) {
        const FieldValue key = m_keys[size_t(index)];
        const QString name = itemText(index);
        // Putting the cursor into editing, writing the key and writing the optional copy all run
        // together inside CommandGuard::guard.
        CommandGuard::guard(m_ui, [this, &key, &name] {
            m_link->edit();
            m_link->field()->assign(key);
            if (!m_copyField.isEmpty())
                m_link->dataSource()->cursor()->fieldByName(m_copyField).setAsString(name);
        });
    }
    // This runs whether or not anything was written, so after a refused or failed write the box
    // returns to the field's actual value.
    showField();
}

void DbLookupComboBox::writeShownRow()
{
    // With no row shown (-1), leaving writes nothing, so an empty box never clears the field.
    if (currentIndex() >= 0)
        choose(currentIndex());
}

} // namespace kb
