#pragma once

#include "ProgramFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace kb::test {

// March 2007 as typed into the six period fields.
inline const QStringList march2007Fields{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2007"),
                                         QStringLiteral("31"), QStringLiteral("3"), QStringLiteral("2007")};

// Two bookings of Beispielfirma in March 2007: a sale and an expense with the receipt number given.
inline void addMarchBookings(const ProgramDirectory &dir, const QString &expenseReceipt)
{
    dir.addBooking(1, QStringLiteral("2007-03-05"), QStringLiteral("B-0001"), QStringLiteral("119"), Erloese19, 1,
                   QStringLiteral("119"));
    dir.addBooking(1, QStringLiteral("2007-03-06"), expenseReceipt, QStringLiteral("23.8"), Buerobedarf, 2,
                   QStringLiteral("95.2"));
}

// Types the six fields VonT … BisJ of a dialog showing a period.
inline void typePeriod(QDialog &dialog, const QStringList &fields)
{
    const QStringList names{QStringLiteral("VonT"), QStringLiteral("VonM"), QStringLiteral("VonJ"),
                            QStringLiteral("BisT"), QStringLiteral("BisM"), QStringLiteral("BisJ")};
    for (int i = 0; i < names.size(); ++i)
        dialog.findChild<QLineEdit *>(names.at(i))->setText(fields.at(i));
}

// The user's part in the period dialog: types the six fields and presses "Übernehmen".
inline void expectPeriod(ScriptedUiServices &ui, const QStringList &fields)
{
    ui.expectDialog(QStringLiteral("TimeSpanForm"), [fields](QDialog &dialog) {
        typePeriod(dialog, fields);
        dialog.findChild<QPushButton *>(QStringLiteral("BtnOK"))->click();
        return dialog.result();
    });
}

} // namespace kb::test
