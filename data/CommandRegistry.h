#pragma once

#include "Period.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kb {

class UiServices;

// The commands of the main window by their handler names. A subsystem installs each of its
// commands here with the menu items and buttons that run it; every run goes through the one
// command guard, so no exception crosses the event loop.
class CommandRegistry
{
public:
    CommandRegistry(QWidget &window, UiServices &ui);
    CommandRegistry(const CommandRegistry &) = delete;
    CommandRegistry &operator=(const CommandRegistry &) = delete;

    // Binds the handler to the menu items, tool buttons and push buttons with these object names
    // (anywhere in the window, its menus and panels) and enables them. A name that matches no
    // control, or a handler installed twice, is a programming error (std::logic_error).
    void install(const QString &handler, const QStringList &controlNames, std::function<void()> command);
    // Makes the window's handler method the entry point of a handler: the controls installed for
    // it run the method, which runs the handler in its turn. Set before the handler is installed,
    // once (std::logic_error otherwise).
    void setEntryPoint(const QString &handler, std::function<void()> entryPoint);
    // Runs the handler guarded; true when it ran to its end.
    bool run(const QString &handler);
    // Runs the handler unguarded: its exceptions reach the caller.
    void invoke(const QString &handler) const;
    bool contains(const QString &handler) const;
    // The handlers of the plain commands (not the period commands), sorted.
    QStringList handlers() const;
    // Puts another command in an installed handler's place, its controls bound as before: a test
    // watches which command a control runs without running it.
    void replace(const QString &handler, std::function<void()> command);

    // A command that works on a period its caller already has, not asking for one: a dialog that
    // shows a period runs another subsystem's command for it by name, without including it.
    using PeriodCommand = std::function<void(const Period &)>;
    void install(const QString &handler, PeriodCommand command);
    // Runs it unguarded, for the period: its exceptions reach the caller.
    void invoke(const QString &handler, const Period &period) const;

private:
    void checkNew(const QString &handler) const;
    void bind(const QString &controlName, const QString &handler);

    QWidget &m_window;
    UiServices &m_ui;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, PeriodCommand> m_periodCommands;
    QHash<QString, std::function<void()>> m_entryPoints;
};

} // namespace kb
