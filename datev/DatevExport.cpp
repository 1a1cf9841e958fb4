/*
 * Turns the current company's journal rows for a period into a DATEV booking batch plus a summary.
 * The constructor checks settings and period, then readBookings runs one SQL statement on the
 * shared Query and hands each row to BookingReader. BookingReader fills a DatevBooking, counts
 * zero amounts, roundings and changed texts into the DatevExportSummary, and records problems. Any
 * problem, or an empty result, throws Error with a message for the user. Otherwise DatevBatch
 * turns header, titles and bookings into m_lines, which write stores in a file, and details feeds
 * the closing message.
 */
#include "DatevExport.h"

#include "CodePage1252.h"
#include "DatevFields.h"
#include "DatevTables.h"
#include "Errors.h"
#include "Query.h"
#include "TDataForm.h"
#include "TextForms.h"

#include <QHash>
#include <QSet>

namespace kb {

namespace {

// More problems than this are counted, not listed: the message must fit on the screen.
constexpr int listedProblems = 10;

// Picks singular only for exactly 1 and prefixes the number. counted(1, "Buchung", "Buchungen")
// gives "1 Buchung", while 0 and 3 take the plural.
QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QString wasOrWere(int n)
{
    return n == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden");
}

QString germanQuoted(const QString &text)
{
    return QStringLiteral("„%1“").arg(text);
}

QString periodText(const Period &period)
{
    return QStringLiteral("vom %1 bis %2").arg(TextForms::formatDate(period.first), TextForms::formatDate(period.last));
}

// Returns the SQL as lines. The LEFT JOIN keeps a booking whose KontoID matches no account, with
// KontoNr null, so BookingReader can report it instead of it vanishing. The company ID and both
// period ends go into the text directly, and both ends are included.
QStringList statement(const Period &period, qint64 company)
{
    return {
        QStringLiteral("SELECT \"Kasse.adt\".\"Datum\", \"Kasse.adt\".\"BelegNr\", \"Kasse.adt\".\"Buchungsbetrag\","),
        QStringLiteral("       \"Kasse.adt\".\"UMSTinProzent\", \"Kasse.adt\".\"Text\", \"Kasse.adt\".\"Minuskonto\","),
        QStringLiteral("       \"Kasse.adt\".\"KontoID\", \"Konten.adt\".\"KontoNr\", \"Konten.adt\".\"Konto\","),
        QStringLiteral("       \"Konten.adt\".\"Kontoname\""),
        QStringLiteral("FROM \"KASSE.ADT\" LEFT JOIN \"KONTEN.ADT\" ON \"Kasse.adt\".\"KontoID\"=\"Konten.adt\".\"KontoNr\""),
        QStringLiteral("WHERE Firma_ID=%1").arg(company),
        QStringLiteral("      and Datum>='%1' and Datum<='%2'")
            .arg(TextForms::formatDate(period.first), TextForms::formatDate(period.last)),
        QStringLiteral("ORDER BY Datum, Nr"),
    };
}

// Turns the rows of the statement into bookings of the batch, one row at a time, and gathers
// every problem on the way, each account's only once.
class BookingReader
{
public:
    // Binds the query's fields once; each read then uses them for the query's current row, so the
    // query must stay open and be moved on between calls.
    BookingReader(const Query &query, const DatevSettings &settings, QHash<qint64, QString> taxKeys,
                  DatevExportSummary &summary)
        : m_settings(settings), m_taxKeys(std::move(taxKeys)), m_summary(summary),
          m_datum(query.fieldByName(QStringLiteral("Datum"))),
          m_belegNr(query.fieldByName(QStringLiteral("BelegNr"))),
          m_betrag(query.fieldByName(QStringLiteral("Buchungsbetrag"))),
          m_prozent(query.fieldByName(QStringLiteral("UMSTinProzent"))),
          m_text(query.fieldByName(QStringLiteral("Text"))),
          m_minuskonto(query.fieldByName(QStringLiteral("Minuskonto"))),
          m_kontoId(query.fieldByName(QStringLiteral("KontoID"))),
          m_kontoNr(query.fieldByName(QStringLiteral("KontoNr"))),
          m_konto(query.fieldByName(QStringLiteral("Konto"))),
          m_kontoname(query.fieldByName(QStringLiteral("Kontoname")))
    {
    }

    // The booking of the current row; false when it is left out or has a problem.
    bool read(DatevBooking &booking)
    {
        const Money amount = m_betrag.asMoney();
        booking.cents = DatevFields::cents(amount);
        // A booking whose cents come out 0 is counted and left out, but it is not a problem.
        if (booking.cents == 0) {
            ++m_summary.zeroLeftOut;
            return false;
        }
        // The account is checked before the size, so a booking with both faults reports only its
        // account. Either way the booking is not kept, and any recorded problem later stops the
        // whole export.
        if (!accountIsUsable() || !amountFits(booking.cents))
            return false;
        // A remainder in units per cent means the stored amount has a fraction of a cent that
        // cents no longer carries.
        if (amount.units() % (Money::UnitsPerOne / 100) != 0)
            ++m_summary.amountsRounded;
        // Money comes in with every booking that is no expense, and with a negative expense.
        booking.cashDebited = (amount.units() > 0) != m_minuskonto.asBoolean();
        booking.account = m_konto.asString();
        // value gives an empty string for an account without a key, which leaves BU-Schlüssel
        // empty in the line.
        booking.taxKey = m_taxKeys.value(m_kontoNr.asInteger());
        booking.date = m_datum.asDate();
        booking.receipt = DatevFields::receiptNumber(m_belegNr.asString());
        // Each changed receipt number is kept as an old → new pair for the closing message.
        if (booking.receipt != m_belegNr.asString())
            m_summary.receiptChanges << QStringLiteral("%1 → %2").arg(germanQuoted(m_belegNr.asString()),
                                                                       germanQuoted(booking.receipt));
        booking.text = DatevFields::bookingText(m_text.asString());
        if (booking.text != m_text.asString())
            ++m_summary.textsChanged;
        booking.vatPercent = m_prozent.asFloat();
        return true;
    }

    const QStringList &problems() const { return m_problems; }
    int problemCount() const { return m_problemCount; }
    bool accountRefused() const { return !m_refusedAccounts.isEmpty(); }
    bool bookingRefused() const { return m_bookingRefused; }

private:
    // A null KontoNr means the LEFT JOIN found no account. A null KontoID means none was entered;
    // otherwise the key points to an account that no longer exists. Such bookings set the flag for
    // the journal hint.
    bool accountIsUsable()
    {
        if (m_kontoNr.isNull()) {
            m_bookingRefused = true;
            problem(m_kontoId.isNull() ? QStringLiteral("Die Buchung %1 hat kein Konto").arg(bookingName())
                                       : QStringLiteral("Die Buchung %1 hat kein Konto: Das Konto mit dem Schlüssel %2 "
                                                        "gibt es nicht mehr")
                                             .arg(bookingName(), m_kontoId.asString()));
            return false;
        }
        const QString number = m_konto.asString();
        const QString trouble = m_settings.accountNumberProblem(number);
        if (trouble.isEmpty())
            return true;
        // Each refused account is reported once, keyed by KontoNr. Its later bookings are refused
        // without another problem line, and the first problem already stops the export.
        if (!m_refusedAccounts.contains(m_kontoNr.asInteger())) {
            m_refusedAccounts.insert(m_kontoNr.asInteger());
            problem(QStringLiteral("Das Konto %1 %2").arg(germanQuoted(m_kontoname.asString()), trouble));
        }
        return false;
    }

    bool amountFits(qint64 cents)
    {
        if (cents <= DatevFields::maxCents)
            return true;
        problem(QStringLiteral("Der Betrag der Buchung %1 ist zu groß für das DATEV-Format").arg(bookingName()));
        return false;
    }

    QString bookingName() const
    {
        const QString belegNr = m_belegNr.asString();
        return QStringLiteral("%1 vom %2")
            .arg(belegNr.isEmpty() ? QStringLiteral("ohne Belegnummer") : germanQuoted(belegNr), m_datum.asString());
    }

    // Every problem is counted, but only the first ten are listed. With 13 problems, 10 are listed
    // and readBookings adds "… und 3 weitere Probleme".
    void problem(const QString &text)
    {
        if (++m_problemCount <= listedProblems)
            m_problems << QStringLiteral("- %1.").arg(text);
    }

    const DatevSettings &m_settings;
    const QHash<qint64, QString> m_taxKeys;
    DatevExportSummary &m_summary;
    const Field &m_datum;
    const Field &m_belegNr;
    const Field &m_betrag;
    const Field &m_prozent;
    const Field &m_text;
    const Field &m_minuskonto;
    const Field &m_kontoId;
    const Field &m_kontoNr;
    const Field &m_konto;
    const Field &m_kontoname;
    QSet<qint64> m_refusedAccounts;
    bool m_bookingRefused = false;
    QStringList m_problems;
    int m_problemCount = 0;
};

} // namespace

// The first line always states how many bookings were written; the other lines appear only when
// their count is above zero.
QStringList DatevExportSummary::details() const
{
    QStringList lines{QStringLiteral("%1 %2 exportiert.").arg(counted(written, "Buchung", "Buchungen"), wasOrWere(written))};
    if (zeroLeftOut > 0)
        lines << QStringLiteral("%1 mit dem Betrag 0,00 %2 ausgelassen.")
                     .arg(counted(zeroLeftOut, "Buchung", "Buchungen"), wasOrWere(zeroLeftOut));
    if (amountsRounded > 0)
        lines << QStringLiteral("%1 %2 auf volle Cent gerundet.")
                     .arg(counted(amountsRounded, "Betrag", "Beträge"), wasOrWere(amountsRounded));
    if (!receiptChanges.isEmpty()) {
        const int n = int(receiptChanges.size());
        // Shows at most ten changes and marks further ones with an ellipsis, while n still counts
        // them all.
        QStringList shown = receiptChanges.mid(0, listedProblems);
        if (n > listedProblems)
            shown << QStringLiteral("…");
        lines << QStringLiteral("%1 %2 für das DATEV-Format angepasst: %3.")
                     .arg(counted(n, "Belegnummer", "Belegnummern"), wasOrWere(n), shown.join(QStringLiteral(", ")));
    }
    if (textsChanged > 0)
        lines << QStringLiteral("%1 %2 auf 60 Zeichen gekürzt oder von Zeichen befreit, die das DATEV-Format nicht "
                                "kennt.")
                     .arg(counted(textsChanged, "Buchungstext", "Buchungstexte"), wasOrWere(textsChanged));
    return lines;
}

QString DatevExportSummary::closingMessage(const QString &path) const
{
    return QStringLiteral("Der DATEV-Buchungsstapel wurde in die Datei %1 geschrieben.\n\n").arg(path)
           + details().join(QLatin1Char('\n'));
}

// Settings and period are checked before any row is read, so a bad setting is reported even for a
// period without bookings. Each check throws Error, so no object results. The lines are the
// header, the titles, then the bookings in query order.
DatevExport::DatevExport(TDataForm &data, const DatevSettings &settings, const Period &period,
                         const QDateTime &created)
    : m_settings(settings), m_period(period)
{
    checkSettings();
    checkPeriod();
    m_yearStart = m_settings.financialYearStart(period.first);
    const QList<DatevBooking> bookings = readBookings(data);
    m_lines << DatevBatch::headerLine({m_settings, m_yearStart, period.first, period.last, created})
            << DatevBatch::titleLine();
    for (const DatevBooking &booking : bookings)
        m_lines << DatevBatch::bookingLine(m_settings, booking);
    m_summary.written = int(bookings.size());
}

void DatevExport::checkSettings() const
{
    try {
        // The inner message is kept and wrapped with where the user finds the settings.
        m_settings.validate();
    } catch (const Error &error) {
        throw Error(QStringLiteral("Die DATEV-Einstellungen der Firma sind nicht vollständig: %1. Sie stehen unter "
                                   "Stammdaten → Firmen → Firma bearbeiten → DATEV-Einstellungen.")
                        .arg(error.text()));
    }
}

void DatevExport::checkPeriod() const
{
    if (m_period.first > m_period.last)
        throw Error(QStringLiteral("Der Zeitraum %1 endet, bevor er beginnt.").arg(periodText(m_period)));
    const QDate yearStart = m_settings.financialYearStart(m_period.first);
    const QDate nextYear = yearStart.addYears(1);
    // The period may run at most to the day before yearStart's date a year later. If yearStart is
    // the first of a month M, the last allowed day is the day before M comes round again. The
    // message then names that day and the next year's first day as the split.
    if (m_period.last >= nextYear)
        throw Error(QStringLiteral("Der Zeitraum %1 umfasst zwei Wirtschaftsjahre (das Wirtschaftsjahr beginnt am %2). "
                                   "Ein DATEV-Buchungsstapel enthält nur Buchungen eines Wirtschaftsjahres: "
                                   "Exportieren Sie die Zeit bis zum %3 und die ab dem %4 getrennt.")
                        .arg(periodText(m_period), m_settings.financialYearStartText(),
                             TextForms::formatDate(nextYear.addDays(-1)), TextForms::formatDate(nextYear)));
}

QList<DatevBooking> DatevExport::readBookings(TDataForm &data)
{
    // Uses the form's shared Query and replaces its SQL, so whatever that query held before is
    // gone.
    Query &query = data.Query;
    query.setSql(statement(m_period, data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger()));
    query.open();
    BookingReader reader(query, m_settings, DatevTables(data).taxKeys(), m_summary);
    QList<DatevBooking> bookings;
    // Every row is read even after a problem, so the message can list all problems at once.
    for (; !query.eof(); query.next()) {
        DatevBooking booking;
        if (reader.read(booking))
            bookings << booking;
    }
    // Problems are checked before the empty case, so a period whose only bookings were refused
    // says why instead of reporting no bookings.
    if (reader.problemCount() > 0) {
        QStringList text{QStringLiteral("Der DATEV-Export ist nicht möglich:")};
        text << reader.problems();
        if (reader.problemCount() > listedProblems)
            text << QStringLiteral("… und %1.").arg(counted(reader.problemCount() - listedProblems, "weiteres Problem",
                                                            "weitere Probleme"));
        if (reader.accountRefused())
            text << QStringLiteral("Die Kontonummern stehen unter Stammdaten → Konten, die Sachkontenlänge in den "
                                   "DATEV-Einstellungen der Firma.");
        if (reader.bookingRefused())
            text << QStringLiteral("Das Konto einer Buchung tragen Sie im Journal ein.");
        throw Error(text.join(QLatin1Char('\n')));
    }
    // Reached when there are no problems but nothing was kept, such as no rows or only zero
    // amounts. The zero count is added to explain the latter.
    if (bookings.isEmpty()) {
        QString text = QStringLiteral("Im Zeitraum %1 gibt es keine Buchungen für den DATEV-Export").arg(periodText(m_period));
        if (m_summary.zeroLeftOut > 0)
            text += QStringLiteral(" (%1 mit dem Betrag 0,00 %2 nicht exportiert)")
                        .arg(counted(m_summary.zeroLeftOut, "Buchung", "Buchungen"),
                             m_summary.zeroLeftOut == 1 ? QStringLiteral("wird") : QStringLiteral("werden"));
        throw Error(text + QLatin1Char('.'));
    }
    return bookings;
}

void DatevExport::write(const QString &path) const
{
    // Writes the lines built in the constructor, without reading the data again.
    CodePage1252::writeLines(path, m_lines);
}

QString DatevExport::noSettingsText(const QString &company)
{
    return QStringLiteral("Für die Firma %1 sind noch keine DATEV-Einstellungen erfasst.").arg(company);
}

// Keeps letters, digits and hyphens, folds each run of other characters into one underscore, and
// trims underscores at both ends. "X & Co." becomes "X_Co", and a name left empty becomes "Firma".
QString DatevExport::defaultFileName(const QString &company, const Period &period)
{
    QString name;
    for (const QChar c : company) {
        const bool plain = c.isLetterOrNumber() || c == QLatin1Char('-');
        if (plain)
            name += c;
        else if (!name.endsWith(QLatin1Char('_')))
            name += QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('_')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Firma");
    return QStringLiteral("EXTF_Buchungsstapel_%1_%2-%3.csv")
        .arg(name, DatevFields::headerDate(period.first), DatevFields::headerDate(period.last));
}

} // namespace kb
