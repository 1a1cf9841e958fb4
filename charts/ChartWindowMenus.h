#pragma once

class QMenuBar;
class QToolBar;
class QToolButton;

namespace kb {

class TDiagrammForm;
class UiServices;

// The chart window's menu bar and tool bar: every entry and button runs its handler of the window
// through the command guard. The legend entries of the menu leave the pressed legend button alone.
class ChartWindowMenus
{
public:
    static void buildMenuBar(TDiagrammForm &form, UiServices &ui, QMenuBar &bar);
    // Returns the pie button, the one the chart commands press.
    static QToolButton *buildToolBar(TDiagrammForm &form, UiServices &ui, QToolBar &bar);
};

} // namespace kb
