/*
 * Lists the cash counts of BKasseSource in a master list dialog by date and sum, and creates a new
 * count by asking for its day first. The frame and list descriptions are built by free functions
 * and handed straight to the base constructor. newRecord asks for the date and warns when that day
 * is already counted. It then creates the edit dialog, appends a record, fills in the till name
 * and the date, and runs the dialog modally on that appended record.
 */
#include "TBKasseForm.h"

#include "ApplicationContext.h"
#include "Clock.h"
#include "DenominationPicture.h"
#include "Errors.h"
#include "HelpContexts.h"
#include "TBKasseEditForm.h"
#include "TDataForm.h"
#include "TextForms.h"
#include "UiServices.h"

namespace kb {

namespace {

MasterDialogFrame::Frame frame()
{
    MasterDialogFrame::Frame frame{QStringLiteral("BKasseForm"), QStringLiteral("Kasse auszählen"), {460, 330},
                                   QIcon(DenominationPicture::icon(QSize(32, 32))),
                                   QStringLiteral("Kasse auszählen / Bargeld-Inventuren"),
                                   QStringLiteral("Wählen Sie links die Inventur aus, für die Sie Bargeldbestände eintragen wollen."),
                                   HelpContexts::CashCount.number};
    frame.sideWidth = 172;
    return frame;
}

MasterListDialog::List list()
{
    MasterListDialog::List list;
    list.columns = {{QStringLiteral("Datum"), {}, 120}, {QStringLiteral("Summe"), {}, 120}};
    list.newCaption = QStringLiteral("Neue Auszählung anlegen ...");
    list.editCaption = QStringLiteral("Auszählung bearbeiten ...");
    list.deleteCaption = QStringLiteral("Auszählung löschen ...");
    list.nameField = QStringLiteral("Datum");
    list.deleteObject = QStringLiteral("die Auszählung vom ");
    list.pluralName = QStringLiteral("Auszählungen");
    return list;
}

} // namespace

TBKasseForm::TBKasseForm(ApplicationContext &context, QWidget *parent)
    : MasterListDialog({context.ui, context.help}, context.formats, context.data.BKasseSource, frame(), list(), parent),
      m_context(context)
{
}

std::unique_ptr<QDialog> TBKasseForm::createEditDialog()
{
    // The edit dialog is parented to this list and works on the table's current record, so it has
    // to be created for the record the list stands on or has just appended.
    return std::make_unique<TBKasseEditForm>(m_context, this);
}

std::optional<QDate> TBKasseForm::askDate(QString &text)
{
    const QDate today = m_context.clock.today();
    bool ok = false;
    // The box starts with today's date in text form. ok stays false when the user cancels, which
    // becomes nullopt, and newRecord then adds nothing.
    text = m_context.ui.inputBox(QStringLiteral("Eingabe"), QStringLiteral("Datum:"), TextForms::formatDate(today), &ok);
    if (!ok)
        return std::nullopt;
    // A text that doesn't convert throws ConversionError. The catch falls back to today and
    // rewrites text, so the later warning names the date actually used, not the invalid input.
    try {
        return TextForms::parseDateLenient(text.trimmed(), today);
    } catch (const ConversionError &) {
        m_context.ui.message(QStringLiteral("Das Datum %1 ist ungültig. Das heutige Datum wird anstelle dessen verwendet.").arg(text));
        text = TextForms::formatDate(today);
        return today;
    }
}

void TBKasseForm::warnIfCounted(const QDate &day, const QString &text)
{
    // The search is on Datum alone, so a count of another till on the same day also triggers the
    // warning. The warning's answer is not checked, so the new count is created either way.
    if (table().locate(QStringLiteral("Datum"), day))
        m_context.ui.warningWithYes(QStringLiteral("Eine Kassenauszählung vom %1 liegt bereits vor.").arg(text));
}

void TBKasseForm::newRecord()
{
    QString text;
    const std::optional<QDate> day = askDate(text);
    if (!day)
        return;
    warnIfCounted(*day, text);
    std::unique_ptr<QDialog> form = createEditDialog();
    Table &bkasse = table();
    // The new record is appended and filled before the dialog is shown, so the dialog opens on it
    // with its till and date already set. Whether it is kept depends on the dialog's store or
    // discard.
    bkasse.append();
    // The till name is taken from the Firma field of the company table's current record.
    bkasse.fieldByName(QStringLiteral("KassenName"))
        .setAsString(m_context.data.FirmaTable.fieldByName(QStringLiteral("Firma")).asString());
    bkasse.fieldByName(QStringLiteral("Datum")).setAsDate(*day);
    m_context.ui.runModal(*form);
}

} // namespace kb
