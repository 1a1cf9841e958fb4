/*
 * Builds the text lines of a DATEV booking batch as semicolon-joined fields: one header line from
 * the settings and dates, one line of column titles, and one line per booking. Each line is a
 * QStringList passed through join, with text fields quoted through DatevFields::quoted and numbers
 * left bare. The column titles are built once and kept in a function-local static that
 * columnTitles and titleLine share. bookingLine fills only the columns a cash book uses and leaves
 * the rest of the 125 fields empty.
 */
#include "DatevBatch.h"

#include "DatevFields.h"

namespace kb {

namespace {

// The columns a cash book fills, by their number in the format (from 1).
enum Column : int {
    // Numbers count from 1, as the format does, and must match the title positions in
    // buildColumnTitles: Konto is the 7th title, Festschreibung the 114th and Steuersatz the
    // 119th. Changing the title list without changing these shifts every booking field.
    Umsatz = 1,
    SollHaben = 2,
    WkzUmsatz = 3,
    Konto = 7,
    Gegenkonto = 8,
    BuSchluessel = 9,
    Belegdatum = 10,
    Belegfeld1 = 11,
    Buchungstext = 14,
    Festschreibung = 114,
    Steuersatz = 119,
};

// Returned by reference to a function-local static, so the header and every booking line share one
// string for the header's currency field and WKZ Umsatz.
const QString &currency()
{
    static const QString code = QStringLiteral("EUR");
    return code;
}

// Joins the fields as given, with nothing escaped; any quoting is left to the callers.
QString join(const QStringList &fields)
{
    return fields.join(QLatin1Char(';'));
}

// Lists the titles in format order: 20 single titles, 8 Beleginfo pairs, 11 more, 20
// Zusatzinformation pairs and 38 at the end. That gives 20+16+11+40+38 = 125, which matches
// columnCount and the Column numbers.
QStringList buildColumnTitles()
{
    QStringList titles{QStringLiteral("Umsatz (ohne Soll/Haben-Kz)"), QStringLiteral("Soll/Haben-Kennzeichen"),
                       QStringLiteral("WKZ Umsatz"), QStringLiteral("Kurs"), QStringLiteral("Basis-Umsatz"),
                       QStringLiteral("WKZ Basis-Umsatz"), QStringLiteral("Konto"),
                       QStringLiteral("Gegenkonto (ohne BU-Schlüssel)"), QStringLiteral("BU-Schlüssel"),
                       QStringLiteral("Belegdatum"), QStringLiteral("Belegfeld 1"), QStringLiteral("Belegfeld 2"),
                       QStringLiteral("Skonto"), QStringLiteral("Buchungstext"), QStringLiteral("Postensperre"),
                       QStringLiteral("Diverse Adressnummer"), QStringLiteral("Geschäftspartnerbank"),
                       QStringLiteral("Sachverhalt"), QStringLiteral("Zinssperre"), QStringLiteral("Beleglink")};
    for (int i = 1; i <= 8; ++i)
        titles << QStringLiteral("Beleginfo - Art %1").arg(i) << QStringLiteral("Beleginfo - Inhalt %1").arg(i);
    titles << QStringLiteral("KOST1 - Kostenstelle") << QStringLiteral("KOST2 - Kostenstelle")
           << QStringLiteral("Kost-Menge") << QStringLiteral("EU-Land u. UStID (Bestimmung)")
           << QStringLiteral("EU-Steuersatz (Bestimmung)") << QStringLiteral("Abw. Versteuerungsart")
           << QStringLiteral("Sachverhalt L+L") << QStringLiteral("Funktionsergänzung L+L")
           << QStringLiteral("BU 49 Hauptfunktionstyp") << QStringLiteral("BU 49 Hauptfunktionsnummer")
           << QStringLiteral("BU 49 Funktionsergänzung");
    for (int i = 1; i <= 20; ++i)
        titles << QStringLiteral("Zusatzinformation - Art %1").arg(i)
               << QStringLiteral("Zusatzinformation- Inhalt %1").arg(i);
    titles << QStringLiteral("Stück") << QStringLiteral("Gewicht") << QStringLiteral("Zahlweise")
           << QStringLiteral("Forderungsart") << QStringLiteral("Veranlagungsjahr")
           << QStringLiteral("Zugeordnete Fälligkeit") << QStringLiteral("Skontotyp") << QStringLiteral("Auftragsnummer")
           << QStringLiteral("Buchungstyp") << QStringLiteral("USt-Schlüssel (Anzahlungen)")
           << QStringLiteral("EU-Land (Anzahlungen)") << QStringLiteral("Sachverhalt L+L (Anzahlungen)")
           << QStringLiteral("EU-Steuersatz (Anzahlungen)") << QStringLiteral("Erlöskonto (Anzahlungen)")
           << QStringLiteral("Herkunft-Kz") << QStringLiteral("Buchungs GUID") << QStringLiteral("KOST-Datum")
           << QStringLiteral("SEPA-Mandatsreferenz") << QStringLiteral("Skontosperre")
           << QStringLiteral("Gesellschaftername") << QStringLiteral("Beteiligtennummer")
           << QStringLiteral("Identifikationsnummer") << QStringLiteral("Zeichnernummer")
           << QStringLiteral("Postensperre bis") << QStringLiteral("Bezeichnung SoBil-Sachverhalt")
           << QStringLiteral("Kennzeichen SoBil-Buchung") << QStringLiteral("Festschreibung")
           << QStringLiteral("Leistungsdatum") << QStringLiteral("Datum Zuord. Steuerperiode")
           << QStringLiteral("Fälligkeit") << QStringLiteral("Generalumkehr (GU)") << QStringLiteral("Steuersatz")
           << QStringLiteral("Land") << QStringLiteral("Abrechnungsreferenz") << QStringLiteral("BVV-Position")
           << QStringLiteral("EU-Mitgliedstaat u. UStID (Ursprung)") << QStringLiteral("EU-Steuersatz (Ursprung)")
           << QStringLiteral("Abw. Skontokonto");
    return titles;
}

} // namespace

// Fields 11 to 18 carry Beraternummer, Mandantennummer, financial year start, Sachkontenlänge,
// period from and to, Bezeichnung and Diktatkürzel; field 22 holds the currency and field 27 the
// chart number. The list has 31 entries, equal to headerFieldCount.
QString DatevBatch::headerLine(const Header &header)
{
    const DatevSettings &settings = header.settings;
    // empty leaves a field with no characters, while emptyText is what DatevFields::quoted makes
    // of an empty text. Each position keeps its own empty form.
    const QString empty;
    const QString emptyText = DatevFields::quoted({});
    return join({DatevFields::quoted(QStringLiteral("EXTF")), QStringLiteral("700"), QStringLiteral("21"),
                 DatevFields::quoted(QStringLiteral("Buchungsstapel")), QStringLiteral("13"),
                 DatevFields::creationTime(header.created), empty, DatevFields::quoted(QStringLiteral("RE")), emptyText,
                 emptyText, QString::number(settings.beraternummer), QString::number(settings.mandantennummer),
                 DatevFields::headerDate(header.financialYearStart), QString::number(settings.sachkontenlaenge),
                 DatevFields::headerDate(header.from), DatevFields::headerDate(header.to),
                 DatevFields::quoted(settings.bezeichnung), DatevFields::quoted(settings.diktatkuerzel),
                 // Buchungstyp 1: financial accounting; no purpose of accounts; not fixed, so the
                 // accountant can still correct the batch before fixing it.
                 QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), DatevFields::quoted(currency()), empty,
                 emptyText, empty, empty, DatevFields::quoted(settings.chartNumber()), empty, empty, emptyText,
                 emptyText});
}

// Built on the first call and kept for the program's life. C++ initialises the local static only
// once, even when several threads call at the same time.
const QStringList &DatevBatch::columnTitles()
{
    static const QStringList titles = buildColumnTitles();
    return titles;
}

// Titles are joined bare, unquoted, as buildColumnTitles wrote them.
QString DatevBatch::titleLine()
{
    return join(columnTitles());
}

// fields starts as 125 empty strings, so unset columns become empty fields between semicolons. set
// turns the 1-based Column into an index, so Steuersatz (119) lands at index 118. Konto and
// Gegenkonto go in bare, and the texts go in quoted.
QString DatevBatch::bookingLine(const DatevSettings &settings, const DatevBooking &booking)
{
    QStringList fields(columnCount);
    const auto set = [&fields](Column column, const QString &value) { fields[column - 1] = value; };
    set(Umsatz, DatevFields::amount(booking.cents));
    set(SollHaben, DatevFields::quoted(booking.cashDebited ? QStringLiteral("S") : QStringLiteral("H")));
    set(WkzUmsatz, DatevFields::quoted(currency()));
    set(Konto, settings.kassenkonto);
    set(Gegenkonto, booking.account);
    // Without a BU-Schlüssel, the field stays bare and empty rather than quoted and empty.
    if (!booking.taxKey.isEmpty())
        set(BuSchluessel, DatevFields::quoted(booking.taxKey));
    set(Belegdatum, DatevFields::documentDate(booking.date));
    set(Belegfeld1, DatevFields::quoted(booking.receipt));
    set(Buchungstext, DatevFields::quoted(booking.text));
    set(Festschreibung, QStringLiteral("0"));
    set(Steuersatz, DatevFields::percent(booking.vatPercent));
    return join(fields);
}

} // namespace kb
