/*
 * Implements the scripted test user. Each question is first recorded in the public shown list,
 * then answered from the front of its queue. An empty queue or an unexpected dialog adds a message
 * to m_unanswered and throws Unanswered out of the code under test. Modal dialogs must match the
 * next expectDialog entry by object name or unqualified class name before its queued part runs.
 * Problems still open when an object dies go to a process-wide list that takeLeftOverProblems()
 * empties.
 */
#include "ScriptedUiServices.h"

#include <QDialog>

#include <utility>

namespace kb {

namespace {

QStringList &leftOver()
{
    // A function-local static shared by every instance and kept until the process ends.
    static QStringList problems;
    return problems;
}

QString className(const QDialog &dialog)
{
    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    // Without a colon lastIndexOf gives -1 and mid(0) keeps the whole name; "kb::ExportDialog"
    // becomes "ExportDialog".
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

ScriptedUiServices::~ScriptedUiServices()
{
    // Untaken errors and never-shown dialogs only become problems at this point, when the object
    // dies.
    leftOver() << problems();
}

QStringList ScriptedUiServices::takeLeftOverProblems()
{
    // Swaps in an empty list and returns the old contents, so each problem is reported once.
    return std::exchange(leftOver(), {});
}

template <typename Answer>
Answer ScriptedUiServices::take(QList<Answer> &queue, const QString &question)
{
    // fail never returns, so takeFirst only runs on a non-empty queue.
    if (queue.isEmpty())
        fail(question);
    return queue.takeFirst();
}

void ScriptedUiServices::fail(const QString &question)
{
    const Unanswered problem(question);
    // Recorded before the throw, so the problem still appears in problems() if the code under test
    // catches the exception.
    m_unanswered << QString::fromUtf8(problem.what());
    throw problem;
}

void ScriptedUiServices::expectDialog(const QString &nameOrClass, DialogPart part)
{
    m_dialogs.append({nameOrClass, std::move(part)});
}

QStringList ScriptedUiServices::takeErrors()
{
    const QStringList errors = texts(Kind::Error);
    // With 3 error boxes shown and 1 taken earlier, this returns the last 2 and sets the count to
    // 3.
    const QStringList fresh = errors.mid(m_errorsTaken);
    m_errorsTaken = errors.size();
    return fresh;
}

QStringList ScriptedUiServices::problems() const
{
    // Lists unanswered questions first, then error boxes after m_errorsTaken, then dialogs still
    // queued.
    QStringList result = m_unanswered;
    for (const QString &error : texts(Kind::Error).mid(m_errorsTaken))
        result << QStringLiteral("Unexpected error box: %1").arg(error);
    for (const ExpectedDialog &dialog : m_dialogs)
        result << QStringLiteral("The dialog %1 was queued but never shown").arg(dialog.nameOrClass);
    return result;
}

ScriptedUiServices::Unanswered::Unanswered(const QString &question)
    : std::logic_error(QStringLiteral("No scripted answer for %1").arg(question).toStdString())
{
}

QStringList ScriptedUiServices::texts() const
{
    QStringList result;
    for (const Shown &entry : shown)
        result << entry.text;
    return result;
}

QStringList ScriptedUiServices::texts(Kind kind) const
{
    QStringList result;
    for (const Shown &entry : shown) {
        if (entry.kind == kind)
            result << entry.text;
    }
    return result;
}

bool ScriptedUiServices::allAnswersTaken() const
{
    // Queued dialogs and beeps are not part of this check.
    return confirmations.isEmpty() && inputs.isEmpty() && directories.isEmpty() && fileNames.isEmpty()
        && selectedFilters.isEmpty() && colors.isEmpty();
}

void ScriptedUiServices::record(Kind kind, const QString &caption, const QString &text, const QString &preset)
{
    shown.append({kind, caption, text, preset});
}

bool ScriptedUiServices::confirm(const QString &text)
{
    record(Kind::Confirmation, confirmationCaption(), text);
    return take(confirmations, QStringLiteral("the question \"%1\"").arg(text));
}

bool ScriptedUiServices::confirmOkCancel(const QString &text)
{
    // Recorded as a Confirmation and answered from the same queue as confirm.
    return confirm(text);
}

void ScriptedUiServices::warning(const QString &text)
{
    record(Kind::Warning, warningCaption(), text);
}

void ScriptedUiServices::information(const QString &text)
{
    record(Kind::Information, informationCaption(), text);
}

void ScriptedUiServices::informationWithYes(const QString &text)
{
    record(Kind::Information, informationCaption(), text, QStringLiteral("&Ja"));
}

void ScriptedUiServices::warningWithYes(const QString &text)
{
    record(Kind::Warning, warningCaption(), text, QStringLiteral("&Ja"));
}

void ScriptedUiServices::message(const QString &text)
{
    record(Kind::Message, programTitle(), text);
}

void ScriptedUiServices::showError(const QString &text)
{
    showDetailedError(text, {});
}

void ScriptedUiServices::showDetailedError(const QString &text, const QString &details)
{
    record(Kind::Error, programTitle(), errorDisplayText(text), details);
}

QString ScriptedUiServices::inputBox(const QString &caption, const QString &prompt, const QString &defaultText,
                                     bool *ok)
{
    record(Kind::Input, caption, prompt, defaultText);
    // A queued std::nullopt acts as a cancel: ok becomes false and the default text is returned,
    // as the Qt input box does.
    const std::optional<QString> answer = take(inputs, QStringLiteral("the input box \"%1\"").arg(prompt));
    if (ok)
        *ok = answer.has_value();
    return answer.value_or(defaultText);
}

QString ScriptedUiServices::chooseDirectory(const QString &title, const QString &start)
{
    record(Kind::Directory, title, {}, start);
    return take(directories, QStringLiteral("the directory chooser \"%1\"").arg(title));
}

QString ScriptedUiServices::openFileName(const QString &title, const QString &, const QString &filter,
                                         const QString &defaultName)
{
    record(Kind::OpenFile, title, filter, defaultName);
    return take(fileNames, QStringLiteral("the open dialog \"%1\"").arg(title));
}

QString ScriptedUiServices::saveFileName(const QString &title, const QString &, const QString &filter,
                                         const QString &defaultName, const SaveOptions &, QString *selectedFilter)
{
    record(Kind::SaveFile, title, filter, defaultName);
    const QString name = take(fileNames, QStringLiteral("the save dialog \"%1\"").arg(title));
    // selectedFilters is only consumed when the caller asks for the filter and the file name is
    // not a cancel. The save options are ignored, so no overwrite check or suffix is applied.
    if (selectedFilter && !name.isEmpty())
        *selectedFilter = take(selectedFilters, QStringLiteral("the filter of \"%1\"").arg(title));
    return name;
}

QColor ScriptedUiServices::chooseColor(const QColor &initial)
{
    record(Kind::Color, {}, {}, initial.name());
    return take(colors, QStringLiteral("the colour dialog"));
}

int ScriptedUiServices::runModal(QDialog &dialog)
{
    // Recorded before matching, so a dialog that fails to match still appears in shown.
    record(Kind::Modal, dialog.windowTitle(), {});
    const QString question = QStringLiteral("the dialog \"%1\" (%2, %3)")
                                 .arg(dialog.windowTitle(), dialog.objectName(), className(dialog));
    if (m_dialogs.isEmpty())
        fail(question);
    const QString expected = m_dialogs.first().nameOrClass;
    // A mismatch throws before takeFirst, so the queued entry stays and is later also reported as
    // never shown.
    if (expected != dialog.objectName() && expected != className(dialog))
        fail(QStringLiteral("%1 where %2 was queued").arg(question, expected));
    // The entry leaves the queue before its part runs, so a modal dialog opened inside the part is
    // matched against the next queued entry.
    return m_dialogs.takeFirst().part(dialog);
}

} // namespace kb
