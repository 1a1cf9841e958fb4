/*
 * Implements the user-interface services with Qt dialogs. Message boxes get explicitly labelled
 * German buttons, and inputs and colours use Qt's input and colour dialogs. File and folder
 * choosers use ChooserDialog, a QFileDialog that runs a check callback before it accepts. The
 * choosers route that check to acceptsDirectory or acceptsFile, which may open a confirmation or
 * warning box on top of the still-open chooser. Every box is parented to m_parent, which may be
 * null. The constructor installs the WindowPlacement filter on the whole application.
 */
#include "QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

namespace kb {

namespace {

// Qt's own file dialog, so that its texts can be German and the choice checked before it closes.
class ChooserDialog : public QFileDialog
{
public:
    using Check = std::function<bool(const QString &)>;

    // The check runs on each attempt to accept; a false result keeps the dialog open with its
    // current selection.
    ChooserDialog(QWidget *parent, const QString &title, const QString &directory, Check check)
        : QFileDialog(parent, title, directory), m_check(std::move(check))
    {
        // The labels set below only apply to Qt's widget-based dialog. Qt's own overwrite question
        // is switched off because acceptsFile asks it in German when confirmOverwrite is set.
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
        setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
        setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
        setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
        setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    }

    // An empty filter leaves the dialog's name filters as they are.
    void setFilter(const QString &filter)
    {
        if (!filter.isEmpty())
            setNameFilter(filter);
    }

    void accept() override
    {
        // value(0) yields an empty string when nothing is selected, so the check always receives a
        // path.
        if (m_check(selectedFiles().value(0)))
            QFileDialog::accept();
    }

private:
    Check m_check;
};

// The box starts with no buttons and gets exactly one custom AcceptRole button, so its text can
// differ from "OK", as with "&Ja". The result of exec() is not needed because there is only one
// way to close the box.
void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
             const QString &button = QStringLiteral("OK"))
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

// The colour dialog's buttons are reached through its child button boxes, and any OK and Cancel
// buttons found are relabelled.
void setGermanButtons(QDialog &dialog)
{
    for (QDialogButtonBox *buttons : dialog.findChildren<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
        if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("Abbrechen"));
    }
}

QString chosenPath(ChooserDialog &dialog)
{
    // A rejected dialog yields an empty string, which callers read as a cancelled choice.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

QtUiServices::QtUiServices(QWidget *parent)
    : m_parent(parent), m_placement(std::make_unique<WindowPlacement>())
{
    // Installed on the application object, so the filter sees the events of every window, not only
    // those of m_parent. Destroying m_placement together with this object ends the filtering.
    QCoreApplication::instance()->installEventFilter(m_placement.get());
}

QtUiServices::~QtUiServices() = default;

bool QtUiServices::confirm(const QString &text)
{
    return ask(text, QStringLiteral("&Ja"), QStringLiteral("&Nein"));
}

bool QtUiServices::confirmOkCancel(const QString &text)
{
    return ask(text, QStringLiteral("OK"), QStringLiteral("Abbrechen"));
}

bool QtUiServices::ask(const QString &text, const QString &accept, const QString &decline)
{
    // Enter picks the accept button. Esc or closing the box counts as the decline button. Only a
    // click on the accept button returns true.
    QMessageBox box(QMessageBox::Question, confirmationCaption(), text, QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(accept, QMessageBox::YesRole);
    QPushButton *no = box.addButton(decline, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtUiServices::warning(const QString &text)
{
    showBox(m_parent, QMessageBox::Warning, warningCaption(), text);
}

void QtUiServices::information(const QString &text)
{
    showBox(m_parent, QMessageBox::Information, informationCaption(), text);
}

void QtUiServices::informationWithYes(const QString &text)
{
    showBox(m_parent, QMessageBox::Information, informationCaption(), text, QStringLiteral("&Ja"));
}

void QtUiServices::warningWithYes(const QString &text)
{
    showBox(m_parent, QMessageBox::Warning, warningCaption(), text, QStringLiteral("&Ja"));
}

void QtUiServices::message(const QString &text)
{
    showBox(m_parent, QMessageBox::NoIcon, programTitle(), text);
}

void QtUiServices::showError(const QString &text)
{
    showDetailedError(text, {});
}

void QtUiServices::showDetailedError(const QString &text, const QString &details)
{
    QMessageBox box(QMessageBox::Critical, programTitle(), errorDisplayText(text), QMessageBox::NoButton, m_parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // The button that shows them is Qt's own, German through the program's Qt translation.
    box.setDetailedText(details);
    box.exec();
}

QString QtUiServices::inputBox(const QString &caption, const QString &prompt, const QString &defaultText, bool *ok)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // On cancel the default text comes back unchanged, so a caller that passes no ok pointer
    // cannot tell a cancel from accepting the default.
    return accepted ? dialog.textValue() : defaultText;
}

// Runs while the directory chooser is still open. An existing directory passes at once. A missing
// one is created after a Yes, with mkpath also creating missing parent folders. A No or a failed
// creation keeps the chooser open.
bool QtUiServices::acceptsDirectory(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!confirm(QStringLiteral("Das angegebene Verzeichnis existiert nicht. Soll es angelegt werden?")))
        return false;
    if (QDir().mkpath(path))
        return true;
    warning(QStringLiteral("Verzeichnis kann nicht angelegt werden: %1").arg(path));
    return false;
}

// A directory passes so that QFileDialog::accept can handle it; in file modes that enters the
// folder rather than closing. A missing file fails only when mustExist is set, with a warning
// naming just the file name. Answering No to the overwrite question keeps the chooser open.
bool QtUiServices::acceptsFile(const QString &path, bool mustExist, bool confirmOverwrite)
{
    const QFileInfo file(path);
    if (file.isDir())
        return true;
    if (mustExist && !file.exists()) {
        warning(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(file.fileName()));
        return false;
    }
    if (confirmOverwrite && file.exists())
        return confirm(QStringLiteral("Die Datei %1 existiert bereits. Soll sie ersetzt werden?").arg(file.fileName()));
    return true;
}

QString QtUiServices::chooseDirectory(const QString &title, const QString &start)
{
    // The check calls back into this object, so its question and warning boxes have the same
    // parent as every other box.
    ChooserDialog dialog(m_parent, title, start, [this](const QString &path) { return acceptsDirectory(path); });
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Verzeichnis:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Auswählen"));
    return chosenPath(dialog);
}

QString QtUiServices::openFileName(const QString &title, const QString &directory, const QString &filter,
                                   const QString &defaultName)
{
    ChooserDialog dialog(m_parent, title, directory,
                         [this](const QString &path) { return acceptsFile(path, true, false); });
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFilter(filter);
    // Puts the default name into the file name field.
    dialog.selectFile(defaultName);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Ö&ffnen"));
    return chosenPath(dialog);
}

QString QtUiServices::saveFileName(const QString &title, const QString &directory, const QString &filter,
                                   const QString &defaultName, const SaveOptions &options, QString *selectedFilter)
{
    ChooserDialog dialog(m_parent, title, directory, [this, options](const QString &path) {
        return acceptsFile(path, false, options.confirmOverwrite);
    });
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFilter(filter);
    // Applies until the user picks another filter.
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (options.suffixForFilter) {
        // On each filter switch, the chosen filter's index in nameFilters() is passed to
        // suffixForFilter, and its result becomes the suffix Qt appends to names typed without
        // one. indexOf gives -1 for a text not in the list. Capturing dialog and options by
        // reference holds because both outlive the exec() call.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &options](const QString &chosen) {
            dialog.setDefaultSuffix(options.suffixForFilter(int(dialog.nameFilters().indexOf(chosen))));
        });
    }
    dialog.selectFile(defaultName);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Speichern"));
    const QString path = chosenPath(dialog);
    // The filter is reported only for an accepted dialog, leaving *selectedFilter untouched on
    // cancel.
    if (selectedFilter && !path.isEmpty())
        *selectedFilter = dialog.selectedNameFilter();
    return path;
}

QColor QtUiServices::chooseColor(const QColor &initial)
{
    QColorDialog dialog(initial, m_parent);
    dialog.setWindowTitle(QStringLiteral("Farbe"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    setGermanButtons(dialog);
    // An invalid QColor tells the caller the dialog was cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

// Routing modal dialogs through this service lets the scripted test user play a dialog instead of
// showing it.
int QtUiServices::runModal(QDialog &dialog)
{
    return dialog.exec();
}

void QtUiServices::beep()
{
    QApplication::beep();
}

} // namespace kb
