#pragma once

#include "MasterListDialog.h"

#include <QDate>

#include <optional>

namespace kb {

struct ApplicationContext;

// The list of all cash counts of every till, by date and till: a new count for a day, editing
// and deleting the count the grid stands on.
class TBKasseForm : public MasterListDialog
{
    Q_OBJECT

public:
    TBKasseForm(ApplicationContext &context, QWidget *parent);

    // A new count asks for its day instead of taking a default name.
    void newRecord() override;

protected:
    std::unique_ptr<QDialog> createEditDialog() override;

private:
    // The day of a new count as the user entered it, or today's after an invalid text; nullopt
    // when the user cancelled. text receives what the warning about a counted day names.
    std::optional<QDate> askDate(QString &text);
    void warnIfCounted(const QDate &day, const QString &text);

    ApplicationContext &m_context;
};

} // namespace kb
