/*
 * A modal period dialog. ask builds it, runs it through UiServices and returns the period only
 * when the dialog is accepted. The fields start on the current month, taken from the injected
 * clock, and the quick buttons refill them. Every way of closing goes through done, which first
 * copies the fields' period into m_period via FormClose. If that copy fails inside CommandGuard,
 * the dialog does not close.
 */
#include "TTimeSpanForm.h"

#include "Clock.h"
#include "CommandGuard.h"
#include "DialogParts.h"
#include "PeriodFields.h"
#include "QuickPeriodButtons.h"
#include "UiServices.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {

namespace {

constexpr QSize ClientSize(362, 203);
constexpr int ButtonWidth = 80;

} // namespace

std::optional<Period> TTimeSpanForm::ask(UiServices &ui, const Clock &clock, QWidget *parent)
{
    TTimeSpanForm form(ui, clock, parent);
    // Any result other than Accepted, the cancel button included, gives nullopt.
    if (ui.runModal(form) != QDialog::Accepted)
        return std::nullopt;
    return form.period();
}

TTimeSpanForm::TTimeSpanForm(UiServices &ui, const Clock &clock, QWidget *parent)
    : NoEscapeDialog(parent), m_ui(ui), m_clock(clock)
{
    DialogParts::setUpFixed(*this, QStringLiteral("TimeSpanForm"), QStringLiteral("Zeitraum"), ClientSize);
    // The controls must exist before the tab order and the handlers refer to them, and before
    // FormCreate fills the fields.
    createControls();
    arrangeTabOrder();
    connectHandlers();
    FormCreate();
}

// The quick buttons beside the frame of fields, the two closing buttons below on the right.
void TTimeSpanForm::createControls()
{
    m_quickButtons = new QuickPeriodButtons(this);
    m_fields = new PeriodFields(QString(), this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_quickButtons, 0, Qt::AlignTop);
    top->addStretch();
    top->addWidget(m_fields, 0, Qt::AlignTop);

    m_BtnOK = DialogParts::addButton(*this, QStringLiteral("BtnOK"), QStringLiteral("Übernehmen"), ButtonWidth);
    m_BtnOK->setDefault(true);
    m_Button4 = DialogParts::addButton(*this, QStringLiteral("Button4"), QStringLiteral("Abbrechen"), ButtonWidth);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_BtnOK);
    buttons->addWidget(m_Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TTimeSpanForm::arrangeTabOrder()
{
    // The two year buttons come last, after the closing buttons, so tabbing on from Abbrechen
    // reaches them.
    const QList<QWidget *> order = {
        m_quickButtons->button(QuickPeriod::CurrentMonth), m_quickButtons->button(QuickPeriod::PreviousMonth),
        m_fields->VonT, m_fields->VonM, m_fields->VonJ, m_fields->BisT, m_fields->BisM, m_fields->BisJ,
        m_BtnOK, m_Button4,
        m_quickButtons->button(QuickPeriod::CurrentYear), m_quickButtons->button(QuickPeriod::PreviousYear),
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TTimeSpanForm::connectHandlers()
{
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::CurrentMonth), m_ui, [this] { BtnMonthClick(); });
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::PreviousMonth), m_ui, [this] { BtnLastMonthClick(); });
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::CurrentYear), m_ui, [this] { BtnYearClick(); });
    CommandGuard::connect(m_quickButtons->button(QuickPeriod::PreviousYear), m_ui, [this] { BtnPrevJahrClick(); });
    CommandGuard::connect(m_BtnOK, m_ui, [this] { accept(); });
    CommandGuard::connect(m_Button4, m_ui, [this] { reject(); });
}

void TTimeSpanForm::FormCreate()
{
    // The dialog opens on the current month relative to m_clock.today().
    fill(QuickPeriod::CurrentMonth);
}

void TTimeSpanForm::FormShow()
{
    m_fields->VonT->setFocus();
}

void TTimeSpanForm::FormClose()
{
    m_period = m_fields->period();
}

void TTimeSpanForm::fill(QuickPeriod period)
{
    // The quick period and today give the texts of all six fields together, so fill replaces both
    // bounds at once.
    m_fields->setTexts(PeriodArithmetic::texts(period, m_clock.today()));
}

void TTimeSpanForm::setAndAccept(QuickPeriod period)
{
    fill(period);
    accept();
}

void TTimeSpanForm::done(int result)
{
    // When the guard reports a failure of FormClose, the dialog stays open with result 0, so ask
    // never returns a period the fields could not give.
    if (!CommandGuard::guard(m_ui, [this] { FormClose(); })) {
        setResult(0);
        return;
    }
    QDialog::done(result);
}

void TTimeSpanForm::showEvent(QShowEvent *event)
{
    // Focus is set after the base class has shown the dialog, so the first day field keeps it.
    QDialog::showEvent(event);
    FormShow();
}

} // namespace kb
