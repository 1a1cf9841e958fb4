#pragma once

#include "UiServices.h"

#include <QStringList>

namespace kb {

// The user-interface services of a program run without anybody at the screen: every question is
// answered "no" or cancelled, and every text shown (message boxes included) is kept, in order,
// for the program to report.
class BatchUiServices : public UiServices
{
public:
    QStringList shown;

    bool confirm(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    void warning(const QString &text) override { shown << text; }
    void information(const QString &text) override { shown << text; }
    void informationWithYes(const QString &text) override { shown << text; }
    void warningWithYes(const QString &text) override { shown << text; }
    void message(const QString &text) override { shown << text; }
    void showError(const QString &text) override { shown << errorDisplayText(text); }
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText, bool *ok = nullptr) override;
    QString chooseDirectory(const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, const QString &, const SaveOptions & = {},
                         QString * = nullptr) override
    {
        return {};
    }
    QColor chooseColor(const QColor &) override { return {}; }
    // A message box gives its text and is closed; any other dialog is cancelled unseen.
    int runModal(QDialog &dialog) override;
};

} // namespace kb
