/*
 * Turns an SQLite result code and message into the German text the user reads, and throws it as an
 * error. describe picks the case by the primary code, the low byte of the extended code; only
 * constraint failures look at the full extended code and at the column list parsed from SQLite's
 * message. raise wraps that text, SQLite's own message and the statement into an EngineError, or
 * into a DuplicateKeyError that also carries the table and columns when a unique or primary key
 * refused the row.
 */
#include "EngineFailure.h"

#include "Errors.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace kb {

namespace {

// Appended to the messages for a missing file and for a damaged or foreign file.
const QString RestoreHint = QStringLiteral(
    "Eine Datensicherung (daten.zlb) kann mit „kassenbuch-archive extract“ in das Verzeichnis Data zurückgeholt werden.");

// "BKASSE.Datum, BKASSE.KassenName" after SQLite's "UNIQUE constraint failed: ".
struct ColumnList
{
    // The prefix of the last qualified name that has a dot; empty when none has one.
    QString table;
    // The column part of each qualified name, in SQLite's order.
    QStringList columns;
};

ColumnList columnsOf(const QString &message)
{
    ColumnList list;
    // With no ": " the remainder is empty, and the single empty piece has no dot, so the list
    // stays empty.
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    const QStringList qualified = message.mid(colon < 0 ? message.size() : colon + 2).split(QLatin1String(", "));
    for (const QString &name : qualified) {
        // Names without a table prefix are skipped rather than counted as columns.
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        // Example: "UNIQUE constraint failed: BKASSE.Datum, BKASSE.KassenName" gives table BKASSE
        // and columns Datum and KassenName.
        list.table = name.left(dot);
        list.columns << name.mid(dot + 1);
    }
    return list;
}

// "Datum", "Datum und KassenName", "A, B und C".
QString enumeration(const QStringList &names)
{
    // No names gives an empty string, and one name gives that name alone.
    if (names.size() < 2)
        return names.value(0);
    // Example with three names: "A, B" from the first two, then " und C".
    return names.first(names.size() - 1).join(QLatin1String(", ")) + QStringLiteral(" und ") + names.last();
}

// The quoted word SQLite names in a message such as: near "FORM": syntax error.
QString quotedPart(const QString &message)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    const QRegularExpressionMatch match = quoted.match(message);
    // Only the first quoted pair counts; without one the result is empty, and the syntax message
    // then shows empty quotes.
    return match.hasMatch() ? match.captured(1) : QString();
}

QString afterPrefix(const QString &message, QLatin1String prefix)
{
    // Empty also when the message is exactly the prefix, so that case falls through to the next
    // test.
    return message.startsWith(prefix) ? message.mid(prefix.size()) : QString();
}

QString cannotOpen(const QString &path)
{
    // An empty path skips the existence check and gets the text about access rights.
    if (!path.isEmpty() && !QFileInfo::exists(path))
        return QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden: Die Datei fehlt. Ist das Verzeichnis Data "
                              "vorhanden? ")
                   .arg(path)
            + RestoreHint;
    return QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden. Bitte prüfen Sie, ob Sie die Datei und das "
                          "Verzeichnis Data lesen und schreiben dürfen.")
        .arg(path);
}

QString statementFailure(const QString &message)
{
    // The prefixes are tested in order, and the first that leaves a non-empty remainder chooses
    // the text.
    if (const QString table = afterPrefix(message, QLatin1String("no such table: ")); !table.isEmpty())
        return QStringLiteral("Die Tabelle %1 gibt es in der Datenbank nicht.").arg(table);
    if (const QString column = afterPrefix(message, QLatin1String("no such column: ")); !column.isEmpty())
        return QStringLiteral("Das Feld %1 gibt es nicht.").arg(column);
    if (const QString column = afterPrefix(message, QLatin1String("ambiguous column name: ")); !column.isEmpty())
        return QStringLiteral("Der Feldname %1 ist mehrdeutig.").arg(column);
    if (message.endsWith(QLatin1String("syntax error")))
        return QStringLiteral("Die SQL-Anweisung ist fehlerhaft (bei „%1“).").arg(quotedPart(message));
    if (message.startsWith(QLatin1String("unrecognized token")) || message == QLatin1String("incomplete input"))
        return QStringLiteral("Die SQL-Anweisung ist unvollständig oder enthält ein ungültiges Zeichen.");
    return QStringLiteral("Die Datenbank kann die Anweisung nicht ausführen.");
}

QString constraintFailure(int code, const QString &message)
{
    // Parsed before the switch, although only the unique, primary key and not-null cases use it.
    const ColumnList failed = columnsOf(message);
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("In der Tabelle %1 gibt es schon einen Datensatz mit denselben Werten in %2.")
            .arg(failed.table, enumeration(failed.columns));
    case SQLITE_CONSTRAINT_NOTNULL:
        // arg fills %1 with the table and %2 with the columns, so the placeholders may stand in
        // either order in the text.
        return QStringLiteral("Das Feld %2 der Tabelle %1 darf nicht leer sein.").arg(failed.table, enumeration(failed.columns));
    case SQLITE_CONSTRAINT_TRIGGER:
        // The text of a rule someone wrote into the file: it is the only explanation there is.
        return message;
    default:
        return QStringLiteral("Der Datensatz verletzt eine Regel der Datenbank und wird nicht gespeichert.");
    }
}

} // namespace

QString EngineFailure::describe(int code, const QString &message, const QString &databasePath)
{
    // Masking keeps the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT.
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
        return cannotOpen(databasePath);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datei %1 ist keine Datenbank dieses Programms oder sie ist beschädigt. ").arg(databasePath)
            + RestoreHint;
    case SQLITE_READONLY:
        return QStringLiteral("Die Datenbank %1 ist schreibgeschützt; die Änderung wurde nicht gespeichert. Bitte prüfen "
                              "Sie, ob Sie die Datei und das Verzeichnis Data schreiben dürfen.")
            .arg(databasePath);
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll; die Änderung wurde nicht gespeichert. Bitte schaffen Sie Platz "
                              "und versuchen Sie es noch einmal.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank %1 ist gesperrt, weil ein anderes Programm sie gerade benutzt. Bitte "
                              "schließen Sie es und versuchen Sie es noch einmal.")
            .arg(databasePath);
    case SQLITE_IOERR:
        return QStringLiteral("Die Datenbank %1 kann nicht gelesen oder geschrieben werden (Fehler des Datenträgers).")
            .arg(databasePath);
    case SQLITE_NOMEM:
        return QStringLiteral("Für die Datenbank ist nicht genug Arbeitsspeicher frei.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Der Wert ist zu groß für die Datenbank.");
    case SQLITE_CONSTRAINT:
        // Passes the unmasked code, since the kind of constraint lies only in the extended bits.
        return constraintFailure(code, message);
    case SQLITE_ERROR:
        return statementFailure(message);
    default:
        return QStringLiteral("Die Datenbank meldet einen Fehler.");
    }
}

void EngineFailure::raise(int code, const QString &message, const QString &statement, const QString &databasePath)
{
    const QString text = describe(code, message, databasePath);
    // SQLite's text, then a blank line, then the statement; only the message when there is no
    // statement.
    const QString details = statement.isEmpty() ? message : message + QStringLiteral("\n\n") + statement;
    // Compares the full extended code, so a constraint failure of any other kind becomes a plain
    // EngineError.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        const ColumnList failed = columnsOf(message);
        throw DuplicateKeyError(text, statement, details, failed.table, failed.columns);
    }
    throw EngineError(text, statement, details);
}

} // namespace kb
