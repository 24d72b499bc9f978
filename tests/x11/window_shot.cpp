// window_shot WINDOW FILE.png: saves what an X window shows as a PNG image.
// WINDOW is a window id as xdotool prints it (decimal) or "root" for the
// whole screen.  Exits 0 when the image was written, 1 otherwise.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_shot WINDOW|root FILE.png\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    const WId id = std::strcmp(argv[1], "root") == 0 ? 0 : std::strtoul(argv[1], nullptr, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap image = screen ? screen->grabWindow(id) : QPixmap();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "window_shot: no image of window %s in %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
