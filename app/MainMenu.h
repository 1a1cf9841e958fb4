#pragma once

#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

namespace kb {

// The main menu with every item, access key, hint and shortcut, and the pop-up menu of the tool
// button "Drucken". Every item carries the object name by which the command registry binds it to
// its command; items whose command is not installed stay disabled. The actions belong to their
// menus; the pop-up belongs to the window.
class MainMenu
{
public:
    MainMenu(QMenuBar &bar, QWidget &window);

    QMenu *PopupMenu1 = nullptr;

private:
    void createFileMenu(QMenuBar &bar);
    void createEditMenu(QMenuBar &bar);
    void createReportsMenu(QMenuBar &bar);
    void createMasterDataMenu(QMenuBar &bar);
    void createHelpMenu(QMenuBar &bar);
    void createPopupMenu(QWidget &window);
};

} // namespace kb
