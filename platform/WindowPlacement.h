#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSet>

class QWidget;

namespace kb {

// Keeps every window of the program inside the available area of its screen (the screen without
// panels and docks): each window, dialog and message box that is shown lies there with its frame,
// made smaller when it is larger than the area. A window without a place of its own opens centred
// over the window it belongs to, or over the active window; dialogs keep the place Qt gives them
// over their parent where it fits. Installed once for the whole application.
class WindowPlacement : public QObject
{
public:
    explicit WindowPlacement(QObject *parent = nullptr);

    // The inner rectangle of a window whose frame adds frame, moved and, if need be, shrunk so
    // that the whole lies within available.
    static QRect fitted(const QRect &inner, const QMargins &frame, const QRect &available);
    // Places a window that is being shown.
    static void place(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Windows whose show event is being delivered to them before they are placed.
    QSet<QObject *> m_showing;
};

} // namespace kb
