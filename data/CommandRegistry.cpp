/*
 * Maps handler names to plain commands, period commands and optional entry points, and wires the
 * window's named controls to them. install rejects a name used in either command map, stores the
 * command and binds each listed control. bind connects every QAction and QAbstractButton with that
 * object name through CommandGuard, running the handler's entry point if one was set, else invoke.
 * Entry points are read only at binding time, so setEntryPoint must precede install.
 */
#include "CommandRegistry.h"

#include "CommandGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include <stdexcept>

namespace kb {

namespace {

[[noreturn]] void notInstalled(const QString &handler)
{
    throw std::logic_error(QStringLiteral("%1 is not installed").arg(handler).toStdString());
}

} // namespace

CommandRegistry::CommandRegistry(QWidget &window, UiServices &ui) : m_window(window), m_ui(ui) {}

void CommandRegistry::install(const QString &handler, const QStringList &controlNames,
                              std::function<void()> command)
{
    checkNew(handler);
    m_commands.insert(handler, std::move(command));
    for (const QString &name : controlNames)
        bind(name, handler);
}

void CommandRegistry::setEntryPoint(const QString &handler, std::function<void()> entryPoint)
{
    // An entry point set after install would never reach controls already bound, so it is refused.
    if (contains(handler) || m_entryPoints.contains(handler))
        throw std::logic_error(QStringLiteral("Entry point of %1 set late or twice").arg(handler).toStdString());
    m_entryPoints.insert(handler, std::move(entryPoint));
}

void CommandRegistry::install(const QString &handler, PeriodCommand command)
{
    checkNew(handler);
    m_periodCommands.insert(handler, std::move(command));
}

void CommandRegistry::checkNew(const QString &handler) const
{
    if (contains(handler))
        throw std::logic_error(QStringLiteral("%1 is installed twice").arg(handler).toStdString());
}

void CommandRegistry::bind(const QString &controlName, const QString &handler)
{
    // The entry point is copied at binding. The fallback lambda looks the handler up on each
    // click, so a later replace reaches controls bound earlier.
    const std::function<void()> run = m_entryPoints.value(handler, [this, handler] { invoke(handler); });
    const QList<QAction *> actions = m_window.findChildren<QAction *>(controlName);
    const QList<QAbstractButton *> buttons = m_window.findChildren<QAbstractButton *>(controlName);
    // By this point install has already stored the command, so it stays installed even when this
    // throws.
    if (actions.isEmpty() && buttons.isEmpty())
        throw std::logic_error(QStringLiteral("No control %1 for %2").arg(controlName, handler).toStdString());
    for (QAction *action : actions) {
        CommandGuard::connect(action, m_ui, run);
        action->setEnabled(true);
    }
    for (QAbstractButton *button : buttons) {
        CommandGuard::connect(button, m_ui, run);
        button->setEnabled(true);
    }
}

bool CommandRegistry::run(const QString &handler)
{
    return CommandGuard::guard(m_ui, [this, &handler] { invoke(handler); });
}

void CommandRegistry::invoke(const QString &handler) const
{
    const auto command = m_commands.constFind(handler);
    if (command == m_commands.cend())
        notInstalled(handler);
    (*command)();
}

void CommandRegistry::invoke(const QString &handler, const Period &period) const
{
    const auto command = m_periodCommands.constFind(handler);
    if (command == m_periodCommands.cend())
        notInstalled(handler);
    (*command)(period);
}

bool CommandRegistry::contains(const QString &handler) const
{
    return m_commands.contains(handler) || m_periodCommands.contains(handler);
}

QStringList CommandRegistry::handlers() const
{
    // Period commands are left out; contains still covers them.
    QStringList names = m_commands.keys();
    names.sort();
    return names;
}

void CommandRegistry::replace(const QString &handler, std::function<void()> command)
{
    // Only plain commands can be replaced; an unknown name throws std::logic_error.
    const auto installed = m_commands.find(handler);
    if (installed == m_commands.end())
        notInstalled(handler);
    *installed = std::move(command);
}

} // namespace kb
