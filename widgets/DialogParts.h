#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kb {

// What the program's fixed-size dialogs share, whatever their body looks like.
class DialogParts
{
public:
    // A dialog of fixed client size with title bar and close box only, in its parent's font. The
    // size grows where the dialog's layout needs more, so no caption is cut.
    static void setUpFixed(QDialog &dialog, const QString &objectName, const QString &title, QSize clientSize);
    // Gives a control its usual width, or the width its text needs in its font where that is more.
    static void setUsualWidth(QWidget &control, int usualWidth);
    // The width an entry field needs to show the sample text whole in its font, or its usual
    // width where that is more.
    static int fieldWidth(const QWidget &field, const QString &sample, int usualWidth);
    // A push button named and captioned, of its usual width at least.
    static QPushButton *addButton(QWidget &parent, const QString &objectName, const QString &caption, int usualWidth);
    // The heading: the icon (Image1) beside a bold, larger title (Label1) above a sunken rule
    // (Bevel1). Returns the title.
    static QLabel *addHeading(QDialog &dialog, QVBoxLayout &layout, const QIcon &icon, const QString &text);
};

} // namespace kb
