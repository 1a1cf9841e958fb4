/*
 * Edits the account KontenTable stands on, with four bound fields and a BU-Schlüssel line edit
 * that is not bound to the cursor. The key lives in DatevTables: showEvent loads it for the
 * account's KontoNr, and accept stores the account and the key together through m_datev. The
 * dialog closes only when that store succeeds. It asks to save or cancel rather than storing on
 * close.
 */
#include "TKontenEditForm.h"

#include "CommandGuard.h"
#include "HelpContexts.h"
#include "Hint.h"
#include "MasterDataIcons.h"
#include "TDataForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kb {

namespace {

constexpr int shortWidth = 80;

MasterDialogFrame::Frame frame()
{
    return {QStringLiteral("KontenEditForm"), QStringLiteral("Konten"), {538, 212},
            MasterDataIcons::icon(QStringLiteral("accounts")), QStringLiteral("Konten bearbeiten"),
            QStringLiteral("Geben Sie links die Daten der Konten ein, auf die Sie buchen wollen."), HelpContexts::Accounts.number};
}

} // namespace

TKontenEditForm::TKontenEditForm(const MasterDialogServices &services, TDataForm &data, QWidget *parent)
    : MasterEditDialog(services, data.KontenSource, Closing::SaveOrCancel, frame(), parent), m_data(data),
      m_datev(data)
{
    addRow({{QStringLiteral("Kontenbezeichnung"), QStringLiteral("Kontoname"), QStringLiteral("DBEdit1"), 0,
             QStringLiteral("Bezeichnung des Kontos")}});
    addRow({{QStringLiteral("Kontonummer"), QStringLiteral("Konto"), QStringLiteral("DBEdit2"), shortWidth,
             QStringLiteral("Nummer für die Buchhaltung")}});
    addRow({{QStringLiteral("Prozentsatz (MwSt)"), QStringLiteral("KontoProzentSatz"), QStringLiteral("DBEdit3"),
             shortWidth, QStringLiteral("MwSt Prozentsatz")}});
    addCheckBox(QStringLiteral("Minuskonto"), QStringLiteral("Minuskonto"), QStringLiteral("DBCheckBox1"),
                QStringLiteral("Minuskonto (z.B. Kosten, Ausgaben)"));
    addTaxKeyRow();
    form().addStretch(1);
}

void TKontenEditForm::addTaxKeyRow()
{
    auto *label = new QLabel(QStringLiteral("BU-Schlüssel"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_EditBUSchluessel = new QLineEdit(this);
    m_EditBUSchluessel->setObjectName(QStringLiteral("EditBUSchluessel"));
    m_EditBUSchluessel->setFixedWidth(shortWidth);
    // The validator allows zero to four digits: "" and "0120" pass, while "12345" or "A1" cannot
    // be typed.
    m_EditBUSchluessel->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_EditBUSchluessel));
    Hint::apply(*m_EditBUSchluessel, QStringLiteral("Steuerschlüssel für den DATEV-Export; leer bei Automatikkonten"));
    label->setBuddy(m_EditBUSchluessel);
    // addFormRow lays out the label like the bound rows and returns the row layout, which then
    // receives the edit and a trailing stretch.
    QHBoxLayout *row = addFormRow(label);
    row->addWidget(m_EditBUSchluessel);
    row->addStretch(1);
}

void TKontenEditForm::showEvent(QShowEvent *event)
{
    const Field &kontoNr = m_data.KontenTable.fieldByName(QStringLiteral("KontoNr"));
    // A null KontoNr gives an empty edit instead of a lookup. Otherwise the key stored for that
    // number is shown.
    m_EditBUSchluessel->setText(kontoNr.isNull() ? QString() : m_datev.taxKeyOf(kontoNr.asInteger()));
    // The base showEvent runs after the text is set, so the dialog appears with the key already
    // filled in.
    MasterEditDialog::showEvent(event);
}

void TKontenEditForm::accept()
{
    // The dialog closes only when guard returns true for the store. Otherwise it stays open with
    // what was typed.
    const bool stored = CommandGuard::guard(
        ui(), [this] { m_datev.storeAccount(m_data.KontenTable, m_EditBUSchluessel->text()); });
    if (stored)
        MasterEditDialog::accept();
}

} // namespace kb
