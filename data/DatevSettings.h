#pragma once

#include <QDate>
#include <QString>

namespace kb {

class Cursor;

// What the tax accountant's software needs to know of a company before it takes its cash book:
// the accountant's and the client's number, where the financial year begins, how long ledger
// account numbers are, the chart of accounts and the cash account the bookings run through.
struct DatevSettings
{
    qint64 beraternummer = 0;
    qint64 mandantennummer = 0;
    int wjTag = 1;
    int wjMonat = 1;
    int sachkontenlaenge = 4;
    QString kontenrahmen = skr03();
    QString kassenkonto = defaultCashAccount(skr03());
    QString diktatkuerzel;
    QString bezeichnung;

    static QString skr03() { return QStringLiteral("SKR 03"); }
    static QString skr04() { return QStringLiteral("SKR 04"); }
    // 1000 in SKR 03, 1600 in SKR 04; empty for anything else.
    static QString defaultCashAccount(const QString &kontenrahmen);

    // The values of a row of the settings table, as its fields read.
    static DatevSettings fromRow(const Cursor &row);

    // Throws Error with the German text of the first value out of its range.
    void validate() const;
    // Why number cannot stand for a ledger account of this length; empty when it can.
    QString accountNumberProblem(const QString &number) const;
    // The two digits the batch names the chart of accounts by: "03" or "04".
    QString chartNumber() const;

    // The first day of the financial year that holds day.
    QDate financialYearStart(const QDate &day) const;
    // The start of the financial year as the user writes it: "01.07.".
    QString financialYearStartText() const;
};

} // namespace kb
