#pragma once

#include "DataSource.h"
#include "Field.h"
#include "FieldLink.h"
#include "PrefixSearch.h"

#include <QComboBox>
#include <QPointer>

#include <vector>

namespace kb {

class UiServices;

// A drop-down bound to a key field (KontoID) that lists the display field (Kontoname) of the rows
// of a list source (KontenSource), in that cursor's order. Choosing a row puts the cursor into
// editing and writes the row's key field (KontoNr) into the bound field at once; the drop-down
// shows the display text of the row whose key the bound field holds, nothing when there is none.
//
// Typing searches the list (see PrefixSearch): the characters typed since the drop-down was
// entered, or since a pause, choose the first name that begins with them; a key that fits no name
// beeps and changes nothing; Backspace takes the last one back. A space is part of the search;
// the list opens with Alt+Down or F4 only, and typing goes on the same way while it is open. So
// every key counts, however fast it comes, and what is shown is what the bound field holds.
class DbLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(UiServices &ui, QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const { return m_link->dataSource(); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }

    // The list is read again whenever the list source's rows change.
    void setList(DataSource *listSource, const QString &keyField, const QString &listField);
    // A field of the bound source that takes the chosen row's display text along with its key
    // (the booking's own copy of the account name), so that every view of the row agrees at once.
    void setCopyField(const QString &fieldName) { m_copyField = fieldName; }

    // The characters of the search now running.
    const QString &searchText() const { return m_search.typed(); }

signals:
    void entered();
    // The user moved the focus out of the drop-down; the choice is written already.
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // The keys typed into the open list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadList();
    void showField();
    void choose(int index);
    // True when the key belonged to the search.
    bool searchKey(QKeyEvent &event);
    // The row the user sees is the one the field holds, also if the list moved without a choice.
    void writeShownRow();

    UiServices &m_ui;
    FieldLink *m_link;
    QPointer<DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    QString m_copyField;
    std::vector<FieldValue> m_keys;
    // The keys in their text form, to find a key whatever its stored form.
    QStringList m_keyTexts;
    PrefixSearch m_search;
};

} // namespace kb
