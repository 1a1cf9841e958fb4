/*
 * Confirmations answer false, input boxes return their default with ok cleared, and modal dialogs
 * come back rejected; each prompt and message-box text is appended to shown.
 */
#include "BatchUiServices.h"

#include <QDialog>
#include <QMessageBox>

namespace kb {

bool BatchUiServices::confirm(const QString &text)
{
    shown << text;
    return false;
}

bool BatchUiServices::confirmOkCancel(const QString &text)
{
    shown << text;
    return false;
}

QString BatchUiServices::inputBox(const QString &, const QString &prompt, const QString &defaultText, bool *ok)
{
    shown << prompt;
    if (ok)
        *ok = false;
    return defaultText;
}

int BatchUiServices::runModal(QDialog &dialog)
{
    if (const auto *box = qobject_cast<QMessageBox *>(&dialog))
        shown << box->text();
    return QDialog::Rejected;
}

} // namespace kb
