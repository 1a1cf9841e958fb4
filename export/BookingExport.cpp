#include "BookingExport.h"

#include "CodePage1252.h"
#include "CursorDataset.h"
#include "ForwardQuery.h"
#include "TDataForm.h"
#include "TextForms.h"

#include <QHash>

namespace kb {

namespace {

// The account number of each KontoID, looked up in KontenTable once per account: a period of
// many bookings on few accounts moves the account cursor only a few times.
class AccountNumbers
{
public:
    explicit AccountNumbers(Table &accounts) : m_accounts(accounts) {}

    const QString &of(qint64 kontoId)
    {
        const auto known = m_numbers.constFind(kontoId);
        if (known != m_numbers.cend())
            return *known;
        const QString number = m_accounts.locate(QStringLiteral("KontoNr"), kontoId)
            ? m_accounts.fieldByName(QStringLiteral("Konto")).asString()
            : BookingExport::missingAccount();
        return *m_numbers.insert(kontoId, number);
    }

    // Puts the cursor where a look-up of every booking in turn would have left it.
    void standOn(qint64 kontoId) { m_accounts.locate(QStringLiteral("KontoNr"), kontoId); }

private:
    Table &m_accounts;
    QHash<qint64, QString> m_numbers;
};

} // namespace

QStringList BookingExport::columnNames()
{
    return {QStringLiteral("Datum"), QStringLiteral("BelegNr"), QStringLiteral("Konto"),
            QStringLiteral("Gegenkonto"), QStringLiteral("Buchungsbetrag"), QStringLiteral("UMSTinProzent"),
            QStringLiteral("UMSTinEURO"), QStringLiteral("Nettobuchungsbetrag"), QStringLiteral("Bestand/Saldo"),
            QStringLiteral("Text")};
}

QStringList BookingExport::statement(const Period &period, qint64 companyId)
{
    return {
        QStringLiteral("SELECT * FROM \"KASSE.ADT\", \"KONTEN.ADT\""),
        QStringLiteral("WHERE \"Kasse.adt\".\"KontoID\"=\"KontoNr\""),
        QStringLiteral("      and Datum>='%1' and Datum<='%2'")
            .arg(TextForms::formatDate(period.first), TextForms::formatDate(period.last)),
        QStringLiteral("      and Firma_ID=") + QString::number(companyId),
        QStringLiteral("ORDER BY Nr"),
    };
}

// The last field is quoted, and a quote inside it doubled, as every CSV reader expects: a text
// ending in a quote would otherwise swallow the line break and the bookings after it.
QString BookingExport::quotedText(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

BookingExport::Bookings BookingExport::bookings(TDataForm &data, const Period &period, Form form)
{
    // The data module's Query gets the statement and stays open on it, as after every export; it
    // reads rows only as far as they are asked for. The export reads them with a cursor of its own
    // that moves forward and keeps none behind.
    const QStringList sql = statement(period, data.FirmaTable.fieldByName(QStringLiteral("ID")).asInteger());
    data.Query.setSql(sql);
    data.Query.open();
    ForwardQuery query(*data.Query.database());
    query.open(sql);
    const auto field = [&query](const char *name) -> const Field & {
        return query.fieldByName(QString::fromLatin1(name));
    };
    const Field &datum = field("Datum");
    const Field &belegNr = field("BelegNr");
    const Field &kontoId = field("KontoID");
    // The booking's own flag: the first column of that name in the result.
    const Field &minuskonto = field("Minuskonto");
    const Field *const numbers[] = {&field("Buchungsbetrag"), &field("UMSTinProzent"), &field("UMSTinEURO"),
                                    &field("Nettobuchungsbetrag"), &field("Zeilenbestand")};
    const Field &text = field("Text");

    AccountNumbers accounts(data.KontenTable);
    const QChar separator = QLatin1Char(';');
    Bookings out;
    if (form == Form::Table)
        out.table.columns = columnNames();
    qint64 lastKontoId = 0;
    bool any = false;
    QString line;
    for (; !query.eof(); query.next()) {
        any = true;
        lastKontoId = kontoId.asInteger();
        const QString &account = accounts.of(lastKontoId);
        const bool expense = minuskonto.asBoolean();
        const QString &debit = expense ? account : cashAccount();
        const QString &credit = expense ? cashAccount() : account;
        if (form == Form::Table) {
            std::vector<report::Value> row{CursorDataset::valueOf(datum), report::Value(belegNr.asString()),
                                           report::Value(debit), report::Value(credit)};
            for (const Field *number : numbers)
                row.push_back(CursorDataset::valueOf(*number));
            row.push_back(report::Value(text.asString()));
            out.table.rows.push_back(std::move(row));
            continue;
        }
        line.clear();
        line.reserve(160);
        line.append(datum.asString()).append(separator).append(belegNr.asString()).append(separator);
        line.append(debit).append(separator).append(credit);
        for (const Field *number : numbers)
            line.append(separator).append(number->asString());
        line.append(separator).append(quotedText(text.asString()));
        // A copy of its own size; the reserved buffer is reused for the next line.
        out.lines.append(QString(line.constData(), line.size()));
    }
    if (any)
        accounts.standOn(lastKontoId);
    return out;
}

int BookingExport::save(const QString &path, const QStringList &lines)
{
    CodePage1252::writeLines(path, lines);
    int affected = 0;
    for (const QString &line : lines) {
        if (CodePage1252::decode(CodePage1252::encode(line)) != line)
            ++affected;
    }
    return affected;
}

} // namespace kb
