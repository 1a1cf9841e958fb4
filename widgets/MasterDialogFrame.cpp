/*
 * Builds the shared frame of the master-data dialogs: a heading, then a middle row that holds a
 * body layout and a side column of top buttons, a word-wrapped note and bottom buttons. Buttons
 * come from makeButton, which makes them at least as wide as the side column and connects their
 * clicks through CommandGuard. below() creates an optional area under the middle row the first
 * time it is called, and that area takes over the vertical stretch. The help button shows the
 * frame's help topic through the shared help service.
 */
#include "MasterDialogFrame.h"

#include "CommandGuard.h"
#include "DialogParts.h"
#include "HelpViewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {

MasterDialogFrame::MasterDialogFrame(const MasterDialogServices &services, const Frame &frame, QWidget *parent)
    : QDialog(parent), m_services(services), m_helpTopic(frame.helpTopic), m_sideWidth(frame.sideWidth)
{
    // Done first, so the widgets created below are measured in the dialog's inherited font.
    DialogParts::setUpFixed(*this, frame.objectName, frame.title, frame.clientSize);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_Label1 = DialogParts::addHeading(*this, *m_layout, frame.icon, frame.heading);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_Label2 = new QLabel(frame.note, this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setWordWrap(true);
    m_Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed width keeps a long note from widening the side column; the note wraps instead.
    m_Label2->setFixedWidth(m_sideWidth);
    m_topButtons = new QVBoxLayout;
    m_bottomButtons = new QVBoxLayout;
    auto *side = new QVBoxLayout;
    side->addLayout(m_topButtons);
    side->addSpacing(8);
    side->addWidget(m_Label2);
    // The stretch pushes the bottom buttons to the foot of the side column.
    side->addStretch(1);
    side->addLayout(m_bottomButtons);

    m_middle = new QHBoxLayout;
    // Stretch 1 gives the body all the width left over beside the side column.
    m_middle->addLayout(m_body, 1);
    m_middle->addSpacing(8);
    m_middle->addLayout(side);

    m_layout->addLayout(m_middle, 1);
}

QVBoxLayout &MasterDialogFrame::below()
{
    if (!m_below) {
        m_below = new QVBoxLayout;
        // Once the area below exists, the middle row stops stretching and extra height goes to the
        // new area; later calls return the same layout.
        m_layout->setStretchFactor(m_middle, 0);
        m_layout->addLayout(m_below, 1);
    }
    return *m_below;
}

void MasterDialogFrame::showHelp()
{
    m_services.help.showTopic(m_helpTopic);
}

QPushButton *MasterDialogFrame::addTopButton(const QString &objectName, const QString &caption,
                                             std::function<void()> handler)
{
    return makeButton(*m_topButtons, objectName, caption, std::move(handler));
}

QPushButton *MasterDialogFrame::addBottomButton(const QString &objectName, const QString &caption,
                                                std::function<void()> handler)
{
    return makeButton(*m_bottomButtons, objectName, caption, std::move(handler));
}

QPushButton *MasterDialogFrame::addHelpButton(const QString &objectName)
{
    return addBottomButton(objectName, QStringLiteral("Hilfe ..."), [this] { showHelp(); });
}

QPushButton *MasterDialogFrame::makeButton(QBoxLayout &layout, const QString &objectName, const QString &caption,
                                           std::function<void()> handler)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // At least the side column's width, wider where the caption needs it; the column takes the widest.
    DialogParts::setUsualWidth(*button, m_sideWidth);
    // With autoDefault off, a side button does not become the default button when it has the
    // focus, so Return does not press it.
    button->setAutoDefault(false);
    layout.addWidget(button);
    // The click runs the handler through CommandGuard::connect with the dialog's ui services.
    CommandGuard::connect(button, ui(), std::move(handler));
    return button;
}

} // namespace kb
