#include "DialogParts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kb {

namespace {

constexpr int IconSize = 32;

} // namespace

void DialogParts::setUpFixed(QDialog &dialog, const QString &objectName, const QString &title, QSize clientSize)
{
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QWidget *parent = dialog.parentWidget())
        dialog.setFont(parent->font());
    dialog.setFixedSize(clientSize);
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
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading->setFont(headingFont);
    auto *top = new QHBoxLayout;
    top->addWidget(image);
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
