// list_rows FILE.png: finds the lists in a screenshot of a window and prints
// one line per list, left to right:
//     X0 Y0 X1 Y1 HASH CLICK_X ROW0_Y ROW1_Y ...
// (X0, Y0)-(X1, Y1) is the white inside of the list, HASH a checksum of its
// pixels, and the row positions are the middles of the text lines in it, a
// place where a click hits that row.
// list_rows FILE.png X0 Y0 X1 Y1: prints only the checksum of that rectangle,
// to see whether a list changed.
// A list is a white area at least 60 pixels high and wide; a highlighted row
// cuts it, so find the rows before anything is chosen.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

bool white(QRgb p) { return qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250; }

unsigned long hashOf(const QImage &img, int x0, int y0, int x1, int y1)
{
    unsigned long h = 5381;
    for (int y = y0; y <= y1 && y < img.height(); ++y)
        for (int x = x0; x <= x1 && x < img.width(); ++x)
            h = h * 33 + (img.pixel(x, y) & 0xffffffu);
    return h & 0xffffffffu;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: list_rows FILE.png [X0 Y0 X1 Y1]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QImage img = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) {
        std::fprintf(stderr, "list_rows: cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 6) {
        std::printf("%lu\n", hashOf(img, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])));
        return 0;
    }
    const int w = img.width(), h = img.height();
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    struct Area { int x0, y0, x1, y1; };
    std::vector<Area> lists;
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            if (seen[sy * w + sx] || !white(img.pixel(sx, sy)))
                continue;
            Area a{sx, sy, sx, sy};
            long count = 0;
            std::deque<std::pair<int, int>> todo{{sx, sy}};
            seen[sy * w + sx] = 1;
            while (!todo.empty()) {
                const auto [x, y] = todo.front();
                todo.pop_front();
                ++count;
                a.x0 = std::min(a.x0, x), a.x1 = std::max(a.x1, x);
                a.y0 = std::min(a.y0, y), a.y1 = std::max(a.y1, y);
                const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                        continue;
                    char &s = seen[ny[k] * w + nx[k]];
                    if (!s && white(img.pixel(nx[k], ny[k]))) {
                        s = 1;
                        todo.emplace_back(nx[k], ny[k]);
                    }
                }
            }
            const long area = static_cast<long>(a.x1 - a.x0 + 1) * (a.y1 - a.y0 + 1);
            if (a.x1 - a.x0 >= 60 && a.y1 - a.y0 >= 60 && count * 2 >= area)
                lists.push_back(a);
        }
    std::sort(lists.begin(), lists.end(), [](const Area &a, const Area &b) {
        return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0;
    });
    for (const Area &a : lists) {
        std::string line = std::to_string(a.x0) + " " + std::to_string(a.y0) + " " + std::to_string(a.x1) + " " +
                           std::to_string(a.y1) + " " + std::to_string(hashOf(img, a.x0, a.y0, a.x1, a.y1)) + " " +
                           std::to_string(a.x0 + 12);
        int start = -1;
        for (int y = a.y0; y <= a.y1 + 1; ++y) {
            bool ink = false;
            for (int x = a.x0; x <= a.x1 && y <= a.y1 && !ink; ++x)
                ink = !white(img.pixel(x, y));
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                line += " " + std::to_string((start + y - 1) / 2);
                start = -1;
            }
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
