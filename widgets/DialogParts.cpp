/*
 * Builds the common parts of the program's fixed-size dialogs: window setup, widths for controls
 * and fields, and a heading made of an icon and a title above a rule. setUpFixed fixes the dialog
 * at its client size and attaches a FitToLayout filter, owned by the dialog, that raises the fixed
 * size whenever the layout's minimum outgrows it. The width helpers take the larger of a usual
 * width and what the font needs, so a larger font widens controls instead of cutting their text.
 */
#include "DialogParts.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kb {

namespace {

// Edge of the icon in pixels; the label is fixed to this size as well.
constexpr int IconSize = 32;

// Keeps a fixed-size dialog at its client size, grown where its layout needs more room: with a
// larger font, captions would otherwise be cut.
class FitToLayout : public QObject
{
public:
    FitToLayout(QDialog &dialog, QSize clientSize) : QObject(&dialog), m_dialog(dialog), m_clientSize(clientSize)
    {
        // The size is set at once, so the dialog has its client size even before the first Show
        // event.
        dialog.setFixedSize(clientSize);
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Show covers the first layout and LayoutRequest covers later changes; expandedTo keeps
        // each dimension at least the client size, e.g. client 400x300 with a layout minimum of
        // 450x280 gives 450x300.
        if ((event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) && m_dialog.layout())
            m_dialog.setFixedSize(m_clientSize.expandedTo(m_dialog.layout()->totalMinimumSize()));
        // Returning false lets the dialog still handle the event itself.
        return false;
    }

private:
    QDialog &m_dialog;
    QSize m_clientSize;
};

} // namespace

void DialogParts::setUpFixed(QDialog &dialog, const QString &objectName, const QString &title, QSize clientSize)
{
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    // Only a title, system menu and close box are requested, together with the Windows fixed-size
    // hint, so the dialog offers no minimise, maximise or resizing.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QWidget *parent = dialog.parentWidget())
        dialog.setFont(parent->font());
    // The filter is parented to the dialog and is deleted along with it.
    new FitToLayout(dialog, clientSize);
}

void DialogParts::setUsualWidth(QWidget &control, int usualWidth)
{
    // Example: a usual width of 75 with a size hint of 90 gives a minimum width of 90.
    control.setMinimumWidth(std::max(usualWidth, control.sizeHint().width()));
}

int DialogParts::fieldWidth(const QWidget &field, const QString &sample, int usualWidth)
{
    // The frame and the edit's own margins on both sides.
    constexpr int frameAndMargins = 8;
    // Example: a sample advance of 60 px plus 8 gives 68, which is less than a usual width of 80,
    // so 80 is returned.
    return std::max(usualWidth, field.fontMetrics().horizontalAdvance(sample) + frameAndMargins);
}

QPushButton *DialogParts::addButton(QWidget &parent, const QString &objectName, const QString &caption, int usualWidth)
{
    auto *button = new QPushButton(caption, &parent);
    button->setObjectName(objectName);
    setUsualWidth(*button, usualWidth);
    return button;
}

QLabel *DialogParts::addHeading(QDialog &dialog, QVBoxLayout &layout, const QIcon &icon, const QString &text)
{
    auto *image = new QLabel(&dialog);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(icon.pixmap(IconSize, IconSize));
    image->setFixedSize(IconSize, IconSize);
    auto *heading = new QLabel(text, &dialog);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // Scaling the point size keeps the heading 25 percent larger than whatever font the dialog
    // uses.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading->setFont(headingFont);
    auto *top = new QHBoxLayout;
    top->addWidget(image);
    // Stretch 1 lets the title take the rest of the row while the icon keeps its fixed size.
    top->addWidget(heading, 1);
    layout.addLayout(top);

    auto *rule = new QFrame(&dialog);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout.addWidget(rule);
    return heading;
}

} // namespace kb
