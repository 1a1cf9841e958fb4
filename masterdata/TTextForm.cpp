/*
 * Edits standard texts directly in the list grid instead of through an edit dialog. A newly
 * appended row with no modified field is cancelled whenever focus leaves the grid, a new row is
 * started or the dialog is closed; any other pending row is posted. Ctrl+Delete in the grid asks
 * before deleting the current row, while deleteRecord deletes without asking. To do this, the
 * class watches application-wide focus changes and the grid's key presses.
 */
#include "TTextForm.h"

#include "CommandGuard.h"
#include "HelpContexts.h"
#include "MasterDataIcons.h"
#include "TDataForm.h"
#include "Table.h"
#include "UiServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace kb {

namespace {

MasterDialogFrame::Frame frame()
{
    return {QStringLiteral("TextForm"), QStringLiteral("Textvorgaben"), {458, 331},
            MasterDataIcons::icon(QStringLiteral("texts")), QStringLiteral("Textvorgaben bearbeiten"),
            QStringLiteral("Bearbeiten Sie links den Text direkt in der Tabelle."), HelpContexts::StandardTexts.number};
}

MasterListDialog::List list()
{
    MasterListDialog::List list;
    list.columns = {{QStringLiteral("Text"), {}, 250}};
    list.newCaption = QStringLiteral("Neuen Text anlegen ...");
    list.deleteCaption = QStringLiteral("Text löschen ...");
    list.editInPlace = true;
    return list;
}

// Returns true when no field of the current row is modified; a table without fields counts as
// untouched.
bool isUntouched(const Table &table)
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (table.field(i).isModified())
            return false;
    }
    return true;
}

} // namespace

TTextForm::TTextForm(const MasterDialogServices &services, const FormatSettings &formats, TDataForm &data,
                     QWidget *parent)
    : MasterListDialog(services, formats, data.TexteSource, frame(), list(), parent)
{
    helpButton()->setObjectName(QStringLiteral("Button3"));
    grid().installEventFilter(this);
    // The whole application is watched because focus can leave from the grid's cell editor, a
    // child widget, and not only from the grid itself.
    connect(qApp, &QApplication::focusChanged, this, &TTextForm::focusChanged);
}

// The focus leaves the grid, from the grid itself or from its cell editor.
void TTextForm::focusChanged(QWidget *old, QWidget *now)
{
    // A widget counts as in the grid when it is the grid or any descendant of it, such as the cell
    // editor; null counts as outside.
    const auto inGrid = [this](QWidget *widget) { return widget && (widget == &grid() || grid().isAncestorOf(widget)); };
    // Moving between the grid and its editor does nothing. Only leaving the grid cancels an
    // untouched insert, and a modified insert stays pending.
    if (inGrid(old) && !inGrid(now) && table().state() == CursorState::Insert && isUntouched(table()))
        table().cancel();
}

void TTextForm::newRecord()
{
    // The pending row is settled first. An untouched blank row is dropped, so pressing "new" twice
    // leaves a single blank row.
    finishPendingRow();
    table().append();
    grid().setFocus();
    // Opens the cell editor on the new row at once, because texts have no edit dialog.
    grid().edit(grid().currentIndex());
}

void TTextForm::deleteRecord()
{
    table().deleteRecord();
}

void TTextForm::reject()
{
    // The dialog closes only when guard returns true for settling the pending row.
    if (CommandGuard::guard(ui(), [this] { finishPendingRow(); }))
        MasterListDialog::reject();
}

void TTextForm::finishPendingRow()
{
    Table &texts = table();
    // An insert with no modified field is cancelled; every other state goes to post.
    if (texts.state() == CursorState::Insert && isUntouched(texts))
        texts.cancel();
    else
        texts.post();
}

void TTextForm::deleteAfterQuestion()
{
    if (ui().confirmOkCancel(deleteRowQuestion()))
        table().deleteRecord();
}

bool TTextForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &grid()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only Ctrl alone qualifies; with another modifier, such as Shift, the key goes on to
            // the base filter.
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
                CommandGuard::guard(ui(), [this] { deleteAfterQuestion(); });
                // Returning true consumes the key, so the grid does not handle it as well.
                return true;
            }
        }
    }
    return MasterListDialog::eventFilter(watched, event);
}

} // namespace kb
