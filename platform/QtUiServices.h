/*
 * Declares the Qt implementation of UiServices. Each instance holds a guarded pointer to the
 * window its boxes are parented to, and setParentWindow can change that window between calls. It
 * also owns a WindowPlacement filter for its whole lifetime. The private helpers are shared by
 * several overrides: ask backs both confirmation styles, and the two accepts checks run inside the
 * choosers before they close.
 */
#pragma once

#include "UiServices.h"
#include "WindowPlacement.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kb {

// The program's user-interface services: Qt's message boxes and dialogs with German captions
// and buttons, centred on the parent window. While it lives, every window of the application
// opens inside the available area of its screen.
class QtUiServices : public UiServices
{
public:
    explicit QtUiServices(QWidget *parent = nullptr);
    ~QtUiServices() override;

    // Affects only the boxes opened after the call.
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    bool confirm(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    void informationWithYes(const QString &text) override;
    void warningWithYes(const QString &text) override;
    void message(const QString &text) override;
    void showError(const QString &text) override;
    void showDetailedError(const QString &text, const QString &details) override;
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText,
                     bool *ok = nullptr) override;
    QString chooseDirectory(const QString &title, const QString &start) override;
    QString openFileName(const QString &title, const QString &directory, const QString &filter,
                         const QString &defaultName) override;
    QString saveFileName(const QString &title, const QString &directory, const QString &filter,
                         const QString &defaultName, const SaveOptions &options = {},
                         QString *selectedFilter = nullptr) override;
    QColor chooseColor(const QColor &initial) override;
    int runModal(QDialog &dialog) override;
    void beep() override;

private:
    bool ask(const QString &text, const QString &accept, const QString &decline);
    bool acceptsDirectory(const QString &path);
    bool acceptsFile(const QString &path, bool mustExist, bool confirmOverwrite);

    // QPointer turns null when the widget is deleted, so later boxes then open without a parent
    // instead of using a dangling pointer.
    QPointer<QWidget> m_parent;
    // Owning the filter ties the application-wide event filtering to this object's lifetime.
    std::unique_ptr<WindowPlacement> m_placement;
};

} // namespace kb
