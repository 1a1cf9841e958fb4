#pragma once

#include "DatasetCatalog.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kb::report {

// Edits a text with embedded [expressions] or a group condition. It lists the datasets' fields
// (the company record among them), the functions, the aggregates with their scopes and the
// variables; a double-click or "Insert" puts the entry at the cursor, in brackets for a text.
// "OK" accepts only what the engine can read: otherwise the engine's reason is shown and the
// editor stays open.
class ExpressionEditor : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Text, Condition };

    // dataset: the dataset the unqualified fields read (its fields are inserted without the
    // dataset's name), empty outside data sections. showError: the engine's error box.
    ExpressionEditor(const DatasetCatalog &catalog, Mode mode, const QString &dataset,
                     std::function<void(const QString &)> showError, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QTreeWidget &entries() { return *m_entries; }
    // Inserts what the entry stands for at the cursor; an entry that stands for nothing (a
    // heading) inserts nothing.
    void insert(const QTreeWidgetItem &entry);

    // Empty when the text may be accepted, else the engine's reason.
    static QString problemIn(const DatasetCatalog &catalog, Mode mode, const QString &text, const QString &dataset);

    void accept() override;

private:
    void addLanguage();
    QString insertion(const QTreeWidgetItem &entry) const;

    const DatasetCatalog &m_catalog;
    Mode m_mode;
    QString m_dataset;
    std::function<void(const QString &)> m_showError;
    QTreeWidget *m_entries;
    QPlainTextEdit *m_edit;
};

} // namespace kb::report
