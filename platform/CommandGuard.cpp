/*
 * Runs a user command and turns any exception it throws into a message, or into silence for Abort,
 * and returns whether the command finished. connect ties the signal of an action or button to such
 * a guarded command.
 */
#include "CommandGuard.h"

#include "Errors.h"

namespace kb {

bool CommandGuard::guard(UiServices &ui, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const Abort &) {
    } catch (const Error &error) {
        // Error is caught before std::exception, its base, so its details reach the detailed
        // display.
        ui.showDetailedError(error.text(), error.details());
    } catch (const std::exception &error) {
        ui.showError(QString::fromUtf8(error.what()));
    } catch (...) {
        ui.showError(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

QMetaObject::Connection CommandGuard::connect(QAction *action, UiServices &ui, std::function<void()> command)
{
    return connect(action, &QAction::triggered, ui, std::move(command));
}

QMetaObject::Connection CommandGuard::connect(QAbstractButton *button, UiServices &ui,
                                              std::function<void()> command)
{
    return connect(button, &QAbstractButton::clicked, ui, std::move(command));
}

} // namespace kb
