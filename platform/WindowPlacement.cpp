#include "WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

namespace kb {

namespace {

bool isPlacedWindow(const QWidget &widget)
{
    const Qt::WindowType type = widget.windowType();
    const Qt::WindowStates fixed = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog) && !(widget.windowState() & fixed);
}

QMargins frameOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// A window not yet on the screen has no frame yet; the window manager will give it one like that
// of the window it belongs to.
QMargins expectedFrame(const QWidget &window, const QWidget *anchor)
{
    const QMargins own = frameOf(window);
    if (!own.isNull() || !anchor)
        return own;
    return frameOf(*anchor);
}

// Moves one edge range [start, start + length) into [low, high).
int clampedStart(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

WindowPlacement::WindowPlacement(QObject *parent)
    : QObject(parent)
{
}

QRect WindowPlacement::fitted(const QRect &inner, const QMargins &frame, const QRect &available)
{
    QRect outer = inner.marginsAdded(frame);
    outer.setWidth(std::min(outer.width(), available.width()));
    outer.setHeight(std::min(outer.height(), available.height()));
    outer.moveLeft(clampedStart(outer.left(), outer.width(), available.left(), available.left() + available.width()));
    outer.moveTop(clampedStart(outer.top(), outer.height(), available.top(), available.top() + available.height()));
    return outer.marginsRemoved(frame);
}

void WindowPlacement::place(QWidget &window)
{
    QWidget *anchor = window.parentWidget() ? window.parentWidget()->window() : QApplication::activeWindow();
    if (anchor == &window || (anchor && !anchor->isVisible()))
        anchor = nullptr;
    QScreen *screen = anchor ? anchor->screen() : window.screen();
    if (!screen)
        return;
    QRect inner = window.geometry();
    if (!window.testAttribute(Qt::WA_Moved) && !qobject_cast<QDialog *>(&window))
        inner.moveCenter(anchor ? anchor->geometry().center() : screen->availableGeometry().center());
    const QRect target = fitted(inner, expectedFrame(window, anchor), screen->availableGeometry());
    if (target != window.geometry())
        window.setGeometry(target);
}

// The window handles its show event first (a message box takes its final size there, a dialog its
// place over the parent); then it is placed, still before it reaches the screen.
bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()
        || m_showing.contains(watched))
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!isPlacedWindow(*window))
        return false;
    m_showing.insert(watched);
    QCoreApplication::sendEvent(watched, event);
    m_showing.remove(watched);
    place(*window);
    return true;
}

} // namespace kb
