#pragma once

#include <QStringView>

namespace kb {

// A topic of the help file that the program opens by its context number; the title is the
// topic's title in the help file.
struct HelpContext
{
    QStringView title;
    int number;
};

// Every topic the program opens by number, in one table that a test checks against the help file.
namespace HelpContexts {

inline constexpr HelpContext Contents{u"Inhaltsübersicht", 1};
inline constexpr HelpContext BookingExport{u"Buchungen exportieren", 11};
inline constexpr HelpContext Accounts{u"Konten", 16};
inline constexpr HelpContext AccountGroups{u"Konten-Gruppen", 17};
inline constexpr HelpContext StandardTexts{u"Textvorgaben", 18};
inline constexpr HelpContext Companies{u"Firmen", 19};
inline constexpr HelpContext CashCount{u"Kasse auszählen", 20};
inline constexpr HelpContext Contact{u"Kontakt", 21};

inline constexpr HelpContext All[] = {Contents, BookingExport, Accounts,  AccountGroups,
                                      StandardTexts, Companies, CashCount, Contact};

} // namespace HelpContexts

} // namespace kb
