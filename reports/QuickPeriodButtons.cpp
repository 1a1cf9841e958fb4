/*
 * Builds a column of four push buttons, Gap apart and held at the top by a closing stretch. Each
 * button is made by DialogParts::addButton with the usual width of 105. The buttons are stored in
 * the order of their captions, the index that button() reads.
 */
#include "QuickPeriodButtons.h"

#include "DialogParts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kb {

namespace {

constexpr int UsualWidth = 105;
constexpr int Gap = 8;

} // namespace

QuickPeriodButtons::QuickPeriodButtons(QWidget *parent)
    : QWidget(parent)
{
    struct Caption { const char *name; QString text; };
    const std::array<Caption, 4> captions = {{
        {"BtnMonth", QStringLiteral("Aktueller Monat")},
        {"BtnLastMonth", QStringLiteral("Voriger Monat")},
        {"BtnYear", QStringLiteral("Aktuelles Jahr")},
        {"BtnPrevJahr", QStringLiteral("Voriges Jahr")},
    }};
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Gap);
    for (size_t i = 0; i < captions.size(); ++i) {
        QPushButton *button = DialogParts::addButton(*this, QString::fromLatin1(captions[i].name), captions[i].text, UsualWidth);
        // Not auto-default, so Enter in the dialog does not press one of these buttons.
        button->setAutoDefault(false);
        column->addWidget(button);
        m_buttons[i] = button;
    }
    column->addStretch();
}

} // namespace kb
