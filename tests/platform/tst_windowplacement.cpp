/*
 * Tests WindowPlacement in two ways. fitted is checked as a pure function on a fixed 1280 × 1000
 * area with a window frame. Then real windows are shown on the primary screen while a QtUiServices
 * object exists, and their frames must end up inside the screen's available geometry. The second
 * test never calls WindowPlacement directly; constructing the ui object first is the only step
 * beyond plain Qt.
 */
#include "QtUiServices.h"
#include "WindowPlacement.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using kb::WindowPlacement;

class TstWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
    void everyWindowOpensInsideTheScreen_data();
    void everyWindowOpensInsideTheScreen();
};

void TstWindowPlacement::fitted_data()
{
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("expected");
    // On an area of 1280 × 1000, a frame with a title bar of 24 pixels.
    const QMargins frame(4, 24, 4, 4);
    QTest::newRow("a window that fits stays") << QRect(100, 100, 400, 300) << frame << QRect(100, 100, 400, 300);
    // The 4-pixel bottom frame must fit too, so the inner top becomes 1000 − 4 − 600 = 396.
    QTest::newRow("a help window reaching below the screen moves up")
        << QRect(230, 415, 820, 600) << frame << QRect(230, 1000 - 4 - 600, 820, 600);
    // The inner top must leave room for the 24-pixel title bar above it, so y 10 moves to 24.
    QTest::newRow("its title bar comes onto the screen") << QRect(100, 10, 400, 300) << frame << QRect(100, 24, 400, 300);
    // x −50 moves to 4, the width of the left frame.
    QTest::newRow("left of the screen moves right") << QRect(-50, 100, 400, 300) << frame << QRect(4, 100, 400, 300);
    QTest::newRow("right of the screen moves left")
        << QRect(1100, 100, 400, 300) << frame << QRect(1280 - 4 - 400, 100, 400, 300);
    // Height 1200 exceeds the area, so the inner height becomes 1000 − 24 − 4 = 972, with its top
    // just below the title bar.
    QTest::newRow("taller than the area shrinks to it")
        << QRect(100, 100, 400, 1200) << frame << QRect(100, 24, 400, 1000 - 28);
    // Without margins, the bottom at 900 + 300 = 1200 is pulled back to 1000, giving y 700.
    QTest::newRow("without a frame") << QRect(100, 900, 400, 300) << QMargins() << QRect(100, 700, 400, 300);
}

void TstWindowPlacement::fitted()
{
    QFETCH(QRect, inner);
    QFETCH(QMargins, frame);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::fitted(inner, frame, QRect(0, 0, 1280, 1000)), expected);
}

void TstWindowPlacement::everyWindowOpensInsideTheScreen_data()
{
    using Make = std::function<std::unique_ptr<QWidget>(QWidget &main, const QRect &area)>;
    // Each row builds its window from the main window and the screen area, so positions follow
    // whatever screen the test runs on.
    QTest::addColumn<Make>("make");
    QTest::newRow("a window larger than the screen") << Make([](QWidget &, const QRect &area) {
        auto window = std::make_unique<QWidget>();
        window->resize(area.size() + QSize(100, 100));
        return window;
    });
    QTest::newRow("a window placed below the screen") << Make([](QWidget &, const QRect &area) {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(area.left() + 20, area.bottom() - 50, 300, 200);
        return window;
    });
    QTest::newRow("a dialog over a window at the edge") << Make([](QWidget &main, const QRect &area) {
        // Moving main near the bottom-right corner means a dialog opened over it would reach past
        // the screen's edges.
        main.move(area.right() - 100, area.bottom() - 100);
        auto dialog = std::make_unique<QDialog>(&main);
        dialog->resize(400, 300);
        return std::unique_ptr<QWidget>(std::move(dialog));
    });
}

// The program's user-interface services keep every window of the application on the screen.
void TstWindowPlacement::everyWindowOpensInsideTheScreen()
{
    QFETCH(std::function<std::unique_ptr<QWidget>(QWidget &, const QRect &)>, make);
    kb::QtUiServices ui;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.resize(200, 150);
    main.show();
    // Waiting for exposure lets the window system settle the final geometry before frameGeometry
    // is read.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    std::unique_ptr<QWidget> window = make(main, area);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // On failure the message gives the window's position and size.
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(u"%1 %2 %3 × %4"_s.arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height())));
}

QTEST_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
