/*
 * Adds four commands to the main window's menus: an export of the books for a tax audit, locking
 * the cash book up to a day, checking the change log against its checksums, and printing the log
 * for a period. install builds the menu items first, then registers each handler under the object
 * name of the item it made. Every handler works on the ApplicationContext captured by reference
 * and, for company commands, on the current record of FirmaTable. At start install also hooks a
 * BookingAudit into the data module, writes the report template if it is missing and checks the
 * latest log entries.
 */
#include "AuditCommands.h"

#include "ApplicationContext.h"
#include "AuditExport.h"
#include "BookingAudit.h"
#include "ChangeLog.h"
#include "Clock.h"
#include "CommandGuard.h"
#include "CommandRegistry.h"
#include "Database.h"
#include "Errors.h"
#include "Hint.h"
#include "MainWindowServices.h"
#include "PeriodLock.h"
#include "ReportComponents.h"
#include "ReportRunner.h"
#include "ReportSql.h"
#include "TDataForm.h"
#include "TTimeSpanForm.h"
#include "TextForms.h"
#include "UiServices.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <memory>
#include <stdexcept>

// Resources of a static library must be registered by name, outside any namespace.
static void registerTemplateResource()
{
    // Without this call the paths under ":/audit/" do not resolve, so writeTemplateIfMissing makes
    // it before opening the delivered template.
    Q_INIT_RESOURCE(audit);
}

namespace kb {

namespace {

// A missing item throws std::logic_error, which ends addMenuItems at that point and leaves later
// items unadded.
QAction *findAction(QWidget &window, const QString &name)
{
    auto *action = window.findChild<QAction *>(name);
    if (!action)
        throw std::logic_error("No menu item " + name.toStdString());
    return action;
}

QMenu *findMenu(QWidget &window, const QString &name)
{
    auto *menu = window.findChild<QMenu *>(name);
    if (!menu)
        throw std::logic_error("No menu " + name.toStdString());
    return menu;
}

// The menu is the item's parent, so Qt deletes the item together with the menu.
QAction *newItem(QMenu &menu, const QString &name, const QString &text, const QString &hint)
{
    auto *item = new QAction(text, &menu);
    item->setObjectName(name);
    Hint::apply(*item, hint);
    return item;
}

// The export below the other exports; lock and check above the separator before "Beenden"; the
// printed log below the overviews.
void addMenuItems(QWidget &window)
{
    QMenu *file = findMenu(window, QStringLiteral("Datei1"));
    const QList<QAction *> fileItems = file->actions();
    const qsizetype quit = fileItems.indexOf(findAction(window, QStringLiteral("Beenden1")));
    // Example: for the actions [A, separator, Beenden1], quit is 2 and beforeQuit is the
    // separator. The inserts below then give [A, export, new separator, lock, check, separator,
    // Beenden1]. When Beenden1 is at position 0, the items go directly before it.
    QAction *beforeQuit = quit > 0 ? fileItems.at(quit - 1) : fileItems.at(quit);
    file->insertAction(beforeQuit, newItem(*file, QStringLiteral("DatenexportBetriebsprfung1"),
                                           QStringLiteral("Datenexport für die Betriebs&prüfung ..."),
                                           QStringLiteral("Datenexport für die Betriebsprüfung|Buchungen, Konten, "
                                                          "Kassenzählungen und Änderungsprotokoll mit Beschreibung "
                                                          "(index.xml) für die Prüfsoftware des Finanzamts schreiben")));
    // Each insert goes before the same beforeQuit, so the items keep the order in which they are
    // inserted.
    file->insertSeparator(beforeQuit);
    file->insertAction(beforeQuit, newItem(*file, QStringLiteral("Kassenbuchfestschreiben1"),
                                           QStringLiteral("Kassenbuch &festschreiben ..."),
                                           QStringLiteral("Kassenbuch festschreiben|Buchungen bis zu einem Tag gegen "
                                                          "Erfassen, Ändern und Löschen sperren")));
    file->insertAction(beforeQuit, newItem(*file, QStringLiteral("Protokollprfen1"), QStringLiteral("Pro&tokoll prüfen ..."),
                                           QStringLiteral("Protokoll prüfen|Das Änderungsprotokoll auf Veränderungen "
                                                          "außerhalb des Programms prüfen")));

    QMenu *reports = findMenu(window, QStringLiteral("Berichte1"));
    const QList<QAction *> reportItems = reports->actions();
    const qsizetype groups = reportItems.indexOf(findAction(window, QStringLiteral("Gruppenbersicht3")));
    // The new item goes right after Gruppenbersicht3. When that is the last action, groups + 1
    // equals the size and nullptr appends it at the end; for example, index 4 in 5 actions gives
    // 5.
    reports->insertAction(groups + 1 < reportItems.size() ? reportItems.at(groups + 1) : nullptr,
                          newItem(*reports, QStringLiteral("nderungsprotokoll1"), QStringLiteral("Änderungs&protokoll ..."),
                                  QStringLiteral("Änderungsprotokoll|Neue, geänderte und gelöschte Buchungen eines "
                                                 "Zeitraums")));
}

// The ID of the record FirmaTable currently stands on, so each command acts on the company
// selected there.
qint64 currentCompany(const TDataForm &data)
{
    return data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger();
}

QString companyName(const TDataForm &data)
{
    return data.FirmaTable.fieldByName(QStringLiteral("Firma")).asString();
}

// Every command of a company needs one to work on.
bool haveCompany(ApplicationContext &context)
{
    // With no company record, the user gets a message and the command stops before asking
    // anything.
    if (context.data.FirmaTable.recordCount() > 0)
        return true;
    context.ui.message(QStringLiteral("Es sind noch keine Firmen vorhanden."));
    return false;
}

QDate endOfLastMonth(const QDate &today)
{
    // Takes the first of the current month and goes back one day, which gives the last day of the
    // previous month. In January this lands in December of the year before.
    return QDate(today.year(), today.month(), 1).addDays(-1);
}

QStringList logSql(const Period &period, qint64 company)
{
    // Zeit is stored as ISO text: characters 9–10 are the day, 6–7 the month, 1–4 the year and the
    // rest from 12 the time, so this shows it as day.month.year time.
    return {QStringLiteral("SELECT \"Nr\", substr(\"Zeit\", 9, 2) || '.' || substr(\"Zeit\", 6, 2) || '.' || "
                           "substr(\"Zeit\", 1, 4) || ' ' || substr(\"Zeit\", 12) AS \"Zeitpunkt\", \"BuchungNr\", \"Art\", "
                           "\"Alt\", \"Neu\" FROM \"PROTOKOLL\""),
            QStringLiteral("WHERE \"Firma_ID\" = %1 AND \"Zeit\" >= '%2' AND \"Zeit\" < '%3'")
                .arg(QString::number(company), period.first.toString(Qt::ISODate),
                     period.last.addDays(1).toString(Qt::ISODate)),
            QStringLiteral("ORDER BY \"Nr\"")};
}

} // namespace

void AuditCommands::install(ApplicationContext &context)
{
    // The menu items must exist before the commands below are installed under their object names.
    addMenuItems(context.mainWindow.window());
    // The hook lives as long as the commands that hold it, which outlive the data module.
    auto audit = std::make_shared<BookingAudit>(context.data, context.ui, context.formats, context.clock);
    context.data.bookingChangeHook = audit.get();
    // Only this lambda captures audit, and it never uses it. The capture alone keeps the
    // BookingAudit behind the raw bookingChangeHook pointer alive.
    context.commands.install(QStringLiteral("DatenexportBetriebsprfung1Click"), {QStringLiteral("DatenexportBetriebsprfung1")},
                             [&context, audit] { DatenexportBetriebsprfung1Click(context); });
    context.commands.install(QStringLiteral("Kassenbuchfestschreiben1Click"), {QStringLiteral("Kassenbuchfestschreiben1")},
                             [&context] { Kassenbuchfestschreiben1Click(context); });
    context.commands.install(QStringLiteral("Protokollprfen1Click"), {QStringLiteral("Protokollprfen1")},
                             [&context] { Protokollprfen1Click(context); });
    context.commands.install(QStringLiteral("nderungsprotokoll1Click"), {QStringLiteral("nderungsprotokoll1")},
                             [&context] { nderungsprotokoll1Click(context); });
    // Neither may stop the start, nor the one keep the other from running.
    CommandGuard::guard(context.ui, [&context] { writeTemplateIfMissing(context.data.dataDirectory()); });
    CommandGuard::guard(context.ui, [&context] { checkRecentEntries(context); });
}

void AuditCommands::DatenexportBetriebsprfung1Click(ApplicationContext &context)
{
    if (!haveCompany(context))
        return;
    const QString directory = context.ui.chooseDirectory(QStringLiteral("Verzeichnis für den Datenexport wählen"), QString());
    // An empty directory means the choice was cancelled; nothing is written.
    if (directory.isEmpty())
        return;
    const AuditExport files(*context.data.database(), currentCompany(context.data), companyName(context.data));
    // The count of files written, reported in the message below.
    const int written = files.write(directory);
    context.ui.information(QStringLiteral("Der Datenexport für die Betriebsprüfung wurde in %1 geschrieben: %2 Dateien "
                                          "mit der Beschreibung index.xml.")
                               .arg(QDir::toNativeSeparators(directory))
                               .arg(written));
}

void AuditCommands::Kassenbuchfestschreiben1Click(ApplicationContext &context)
{
    if (!haveCompany(context))
        return;
    TDataForm &data = context.data;
    const qint64 company = currentCompany(data);
    PeriodLock lock(*data.database());
    const std::optional<QDate> present = lock.lockDate(company);
    const QString presentText = present ? QStringLiteral("Das Kassenbuch ist zur Zeit bis zum %1 festgeschrieben.")
                                              .arg(TextForms::formatDate(*present))
                                        : QStringLiteral("Das Kassenbuch ist noch nicht festgeschrieben.");
    bool ok = false;
    const QString typed = context.ui.inputBox(QStringLiteral("Kassenbuch festschreiben"),
                                              presentText + QStringLiteral("\nFestschreiben bis einschließlich:"),
                                              TextForms::formatDate(endOfLastMonth(context.clock.today())), &ok);
    if (!ok)
        return;
    const QDate date = TextForms::parseDate(typed.trimmed());
    // The lock only moves forward: a date equal to the present lock also throws. For example, a
    // book locked to the 31st refuses the 31st.
    if (present && date <= *present)
        throw Error(PeriodLock::refusalToMoveBack(*present));
    if (!context.ui.confirm(QStringLiteral("Soll das Kassenbuch der Firma %1 bis einschließlich %2 festgeschrieben "
                                           "werden?\n\nBuchungen bis zu diesem Tag können danach weder erfasst noch "
                                           "geändert oder gelöscht werden. Die Festschreibung kann nicht zurückgenommen "
                                           "werden.")
                                .arg(companyName(data), TextForms::formatDate(date))))
        return;
    Database &db = *data.database();
    // The lock and its log entry are committed together by commit() below, after both writes.
    Transaction transaction(db);
    lock.lock(company, date);
    ChangeLogEntry entry;
    entry.time = ChangeLog::timeText(context.clock.now());
    entry.company = company;
    entry.kind = ChangeLog::kindLocked();
    // oldValues is set only when an earlier lock existed; the first lock leaves it unset.
    if (present)
        entry.oldValues = QStringLiteral("Festgeschrieben bis: ") + TextForms::formatDate(*present);
    entry.newValues = QStringLiteral("Festgeschrieben bis: ") + TextForms::formatDate(date);
    ChangeLog(db).append(entry);
    transaction.commit();
    context.ui.information(QStringLiteral("Das Kassenbuch der Firma %1 ist bis zum %2 festgeschrieben.")
                               .arg(companyName(data), TextForms::formatDate(date)));
}

void AuditCommands::Protokollprfen1Click(ApplicationContext &context)
{
    const ChangeLog log(*context.data.database());
    // This number is read before verify and reported as the count of entries checked.
    const qint64 entries = log.lastNr();
    // A checksum fault is warned about and ends the command, ahead of the message for an empty
    // log.
    if (const std::optional<ChainFault> fault = log.verify()) {
        context.ui.warning(fault->text());
        return;
    }
    if (entries == 0) {
        context.ui.information(QStringLiteral("Das Änderungsprotokoll enthält noch keine Einträge."));
        return;
    }
    context.ui.information(QStringLiteral("Das Änderungsprotokoll ist unverändert: alle %1 Einträge stimmen mit ihren "
                                          "Prüfsummen überein.")
                               .arg(entries));
}

void AuditCommands::nderungsprotokoll1Click(ApplicationContext &context)
{
    if (!haveCompany(context))
        return;
    // No period means the dialog was left without a choice, and nothing is shown.
    if (const std::optional<Period> period = TTimeSpanForm::ask(context.ui, context.clock, &context.mainWindow.window()))
        showLog(context, *period);
}

void AuditCommands::showLog(ApplicationContext &context, const Period &period)
{
    TDataForm &data = context.data;
    // Makes sure the PROTOKOLL table exists, so the query also runs on a database with no log yet.
    ChangeLog(*data.database()).ensureTable();
    // The query is closed before its SQL is replaced and opened again.
    data.Query.close();
    data.Query.setSql(logSql(period, currentCompany(data)));
    data.Query.open();
    data.FirmaTable.edit();
    // FirmaTable is put into edit mode so its Print1 field can take the period's text.
    data.FirmaTable.fieldByName(QStringLiteral("Print1")).setAsString(ReportSql::periodText(period));
    ReportComponents &reports = ReportRunner::components(data, context.ui, context.formats, context.printer);
    // The report is loaded from templateFile() and bound to the dataset named frDBDataSet3.
    ReportRunner::load(reports, QStringLiteral("frDBDataSet3"), templateFile());
    reports.frReport1.showReport();
}

bool AuditCommands::writeTemplateIfMissing(const QString &dataDirectory)
{
    const QString path = QDir(dataDirectory).filePath(templateFile());
    // An existing file is kept unchanged and false is returned, so the template is written at most
    // once.
    if (QFile::exists(path))
        return false;
    registerTemplateResource();
    QFile delivered(QStringLiteral(":/audit/Protokoll.frf"));
    if (!delivered.open(QIODevice::ReadOnly))
        throw FileError::cannotOpen(delivered.fileName());
    const QByteArray bytes = delivered.readAll();
    QFile file(path);
    // A failed open and a short write both count as failures to create the file and throw.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw FileError::cannotCreate(path);
    return true;
}

void AuditCommands::checkRecentEntries(ApplicationContext &context)
{
    // Only the recent entries are checked here. A fault is warned about and points the user to the
    // full check under the file menu.
    if (const std::optional<ChainFault> fault = ChangeLog(*context.data.database()).verifyRecent())
        context.ui.warning(fault->text() + QStringLiteral(" Bitte prüfen Sie das ganze Protokoll unter "
                                                          "„Datei → Protokoll prüfen ...“."));
}

} // namespace kb
