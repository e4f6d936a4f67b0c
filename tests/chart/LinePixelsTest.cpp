// The wide-line rule of chart/LinePixels against Qt's raster engine, which
// paints the Linux chart: a painter that sets the rule's pixels (GDI in the
// Windows program) shows the same curves, pixel for pixel.

#include "chart/LinePixels.h"
#include "chart/ScenePainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Lines stay well inside the image: at its edges Qt clips a line's square end.
constexpr int kSize = 300;

// The pixels that differ between the line as DrawScene paints it and as the
// rule gives it, as text ("" when none).
std::string Differences(ScenePoint from, ScenePoint to, int width)
{
    QImage painted(kSize, kSize, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter p(&painted);
        Scene scene;
        scene.Line(from, to, width, 0x000001);
        DrawScene(p, scene);
    }
    QImage ruled(kSize, kSize, QImage::Format_RGB32);
    ruled.fill(Qt::white);
    for (const PixelRun& run : WideLineRuns(from, to, width)) {
        for (int x = run.left; x < run.right; ++x)
            ruled.setPixel(x, run.y, qRgb(1, 0, 0));
    }
    std::ostringstream text;
    int count = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (painted.pixel(x, y) != ruled.pixel(x, y) && ++count <= 5)
                text << " (" << x << ", " << y << ")" << (painted.pixel(x, y) == qRgb(255, 255, 255) ? " only ruled" : " only painted");
        }
    }
    if (count == 0)
        return "";
    std::ostringstream line;
    line << "(" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ") width " << width << ": "
         << count << " pixels differ:" << text.str();
    return line.str();
}

} // namespace

// The chart's joins: two pixels wide, from a dot's right to the next dot's
// left, a few pixels across and up to 100 pixels up or down; level, upright,
// backward and zero-length lines too.
TEST(LinePixels, RuleSetsThePixelsQtPaints)
{
    std::vector<std::string> faults;
    const std::vector<std::pair<ScenePoint, ScenePoint>> shapes = {
        {{120, 120}, {120, 120}}, {{120, 120}, {132, 120}}, {{120, 120}, {120, 160}}, {{120, 120}, {119, 80}},
        {{120, 120}, {118, 121}}, {{120, 120}, {121, 219}}, {{120, 120}, {135, 21}},  {{120, 120}, {180, 150}},
    };
    for (const auto& [from, to] : shapes) {
        for (const int width : {2, 3, 4}) {
            if (std::string fault = Differences(from, to, width); !fault.empty())
                faults.push_back(fault);
        }
    }
    std::mt19937 random(20091221);
    for (int i = 0; i < 3000; ++i) {
        const ScenePoint from{120 + int(random() % 20), 120 + int(random() % 20)};
        const ScenePoint to{from.x + int(random() % 40) - 8, from.y + int(random() % 201) - 100};
        if (std::string fault = Differences(from, to, 2); !fault.empty())
            faults.push_back(fault);
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}
