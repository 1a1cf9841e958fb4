// Draws a tool bar icon at the size the window shows it, at build time: the window's first paint
// then shows a finished picture instead of reading and drawing a vector drawing.
// render-icon <drawing.svg> <picture.png> <pixels>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render-icon <drawing.svg> <picture.png> <pixels>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    const int pixels = std::atoi(argv[3]);
    if (!drawing.isValid() || pixels <= 0) {
        std::fprintf(stderr, "render-icon: cannot draw %s\n", argv[1]);
        return 1;
    }
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawing.render(&painter);
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "render-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
