#include "CommandRegistry.h"
#include "ScriptedUiServices.h"

#include <QAction>
#include <QTest>
#include <QWidget>

#include <stdexcept>

using namespace Qt::StringLiterals;
using kb::CommandRegistry;
using kb::ScriptedUiServices;

class TstCommandRegistry : public QObject
{
    Q_OBJECT

private slots:
    void controlRunsTheEntryPointOfItsHandler();
    void entryPointSetLateOrTwiceIsRefused();
};

namespace {

// A window with one menu item and the registry over it.
struct Window
{
    Window()
    {
        item->setObjectName(u"Item1"_s);
        item->setEnabled(false);
    }
    QWidget widget;
    QAction *item = new QAction(&widget);
    ScriptedUiServices ui;
    CommandRegistry registry{widget, ui};
};

} // namespace

// The control runs the entry point, which runs the command in its turn; a handler without entry
// point is run by its controls directly.
void TstCommandRegistry::controlRunsTheEntryPointOfItsHandler()
{
    Window window;
    QStringList ran;
    window.registry.setEntryPoint(u"Item1Click"_s, [&] {
        ran << u"entry"_s;
        window.registry.run(u"Item1Click"_s);
    });
    window.registry.install(u"Item1Click"_s, {u"Item1"_s}, [&] { ran << u"command"_s; });
    QVERIFY(window.item->isEnabled());

    window.item->trigger();
    QCOMPARE(ran, (QStringList{u"entry"_s, u"command"_s}));

    auto *other = new QAction(&window.widget);
    other->setObjectName(u"Item2"_s);
    window.registry.install(u"Item2Click"_s, {u"Item2"_s}, [&] { ran << u"other"_s; });
    ran.clear();
    other->trigger();
    QCOMPARE(ran, QStringList{u"other"_s});
}

// Controls already bound would run past an entry point set after their handler was installed.
void TstCommandRegistry::entryPointSetLateOrTwiceIsRefused()
{
    Window window;
    window.registry.setEntryPoint(u"Item1Click"_s, [] {});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, window.registry.setEntryPoint(u"Item1Click"_s, [] {}));
    window.registry.install(u"Item2Click"_s, {u"Item1"_s}, [] {});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, window.registry.setEntryPoint(u"Item2Click"_s, [] {}));
}

QTEST_MAIN(TstCommandRegistry)
#include "tst_commandregistry.moc"
