// The thin lines of the true twilight beside the chart's curves, painted into
// an image without antialiasing: pixels at coordinates worked out by hand from
// the chart's integer geometry.

#include "ChartImage.h"
#include "ChartRowTexts.h"
#include "chart/ChartPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// In the plot area (left 40, top 45, right 480, bottom 313; Wp 440, Hp 268)
// a dot of minute m has its centre at y = 313 - (m * 268) / 1439 - 1.
constexpr int kBandTop = 44;     // the centre of a 23:59 dot
constexpr int kBandBottom = 312; // the centre of a 00:00 dot

ChartData MakeUniformData(ChartPeriod period, int rows, const char* morning = "06:00", const char* evening = "18:00")
{
    ChartData data;
    data.frame = kFrame;
    data.faceColour = kFace;
    data.period = period;
    data.rows.assign(std::size_t(rows), RowOfTexts(morning, evening));
    return data;
}

// 08:00 (480 min) lies at 313 - 89 - 1 = 223, 20:30 (1230 min) at 313 - 229 - 1 = 83.
TEST(TrueCurves, AreOnePixelLinesInTheCurveColours)
{
    ChartData data = MakeUniformData(ChartPeriod::Month, 30);
    data.trueHours.assign(30, ChartTrueHours{8.0, 20.5});
    const QImage image = Paint(data);
    for (int x = kLeft; x <= kRight; ++x) {
        ASSERT_EQ(image.pixel(x, 223), kBlue) << x;
        if (x == kLeft)
            continue;  // the time axis

        ASSERT_EQ(image.pixel(x, 222), kFaceRgb) << x;
        ASSERT_EQ(image.pixel(x, 224), kFaceRgb) << x;
        ASSERT_EQ(image.pixel(x, 83), kGreen) << x;
        ASSERT_EQ(image.pixel(x, 82), kFaceRgb) << x;
        ASSERT_EQ(image.pixel(x, 84), kFaceRgb) << x;
    }
    // Nothing beyond the plot's left and right edges.
    EXPECT_EQ(image.pixel(kLeft - 2, 83), kFaceRgb);  // (08:00 has an hour tick there)
    EXPECT_EQ(image.pixel(kRight + 1, 83), kFaceRgb);
    EXPECT_EQ(image.pixel(kRight + 1, 223), kFaceRgb);
}

TEST(TrueCurves, FollowTheColoursAndTheShownCurves)
{
    ChartData data = MakeUniformData(ChartPeriod::Month, 30);
    data.trueHours.assign(30, ChartTrueHours{8.0, 20.5});
    data.morningColour = MakeColour(255, 0, 0);
    data.showEvening = false;
    const QImage image = Paint(data);
    EXPECT_EQ(image.pixel(200, 223), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(200, 83), kFaceRgb);
}

// Rows at x 40, 150, 260, 370, 480; 07:00 (420 min) at 313 - 78 - 1 = 234.
TEST(TrueCurves, DaysWithoutTheEventLeaveGapsAndALonePointIsADash)
{
    ChartData data = MakeUniformData(ChartPeriod::Month, 5);
    data.trueHours = {{std::nullopt, std::nullopt}, {7.0, std::nullopt}, {std::nullopt, std::nullopt},
                      {7.0, std::nullopt}, {7.0, std::nullopt}};
    const QImage image = Paint(data);
    for (int x = 146; x <= 154; ++x)
        EXPECT_EQ(image.pixel(x, 234), kBlue) << x;
    EXPECT_EQ(image.pixel(145, 234), kFaceRgb);
    EXPECT_EQ(image.pixel(155, 234), kFaceRgb);
    EXPECT_EQ(image.pixel(95, 234), kFaceRgb);   // between rows 0 and 1
    EXPECT_EQ(image.pixel(205, 234), kFaceRgb);  // between rows 1 and 3
    EXPECT_EQ(image.pixel(315, 234), kFaceRgb);
    for (int x = 370; x <= 480; ++x)
        EXPECT_EQ(image.pixel(x, 234), kBlue) << x;
}

// A day's one row sits in the middle, x 260: its true time is a dash there.
TEST(TrueCurves, ADayShowsDashes)
{
    ChartData data = MakeUniformData(ChartPeriod::Day, 1);
    data.trueHours = {{8.0, 20.5}};
    const QImage image = Paint(data);
    for (int x = 256; x <= 264; ++x) {
        EXPECT_EQ(image.pixel(x, 223), kBlue) << x;
        EXPECT_EQ(image.pixel(x, 83), kGreen) << x;
    }
    EXPECT_EQ(image.pixel(255, 223), kFaceRgb);
    EXPECT_EQ(image.pixel(265, 83), kFaceRgb);
}

// A true evening after midnight or a morning before it lies on another day:
// the line stops at the band of 00:00..23:59 and nothing is drawn outside it.
TEST(TrueCurves, TimesBeyondTheDayAreCutOff)
{
    const ChartData plain = MakeUniformData(ChartPeriod::Year, 365);
    ChartData data = plain;
    for (int row = 0; row < 365; ++row) {
        const double ramp = double(row) / 364.0;
        data.trueHours.push_back(ChartTrueHours{1.0 - 2.0 * ramp, 23.0 + 2.0 * ramp});
    }
    const QImage with = Paint(data);
    const QImage without = Paint(plain);
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++changed;
            EXPECT_TRUE(x >= kLeft && x <= kRight && y >= kBandTop && y <= kBandBottom) << x << "," << y;
            EXPECT_TRUE(with.pixel(x, y) == kBlue || with.pixel(x, y) == kGreen) << x << "," << y;
        }
    }
    EXPECT_GT(changed, 200);
    // The morning reaches 00:00 at the middle of the year and the evening
    // 23:59 a little earlier: both lines end there.
    EXPECT_EQ(with.pixel(kRight - 10, kBandBottom + 1), without.pixel(kRight - 10, kBandBottom + 1));
    EXPECT_EQ(with.pixel(kRight - 10, kBandTop - 1), without.pixel(kRight - 10, kBandTop - 1));
}

// Rows without any true time draw nothing, and hidden curves hide their true
// lines too: the image is the chart's own.
TEST(TrueCurves, NoTrueTimeOrNoCurveChangesNoPixel)
{
    ChartData plain = MakeUniformData(ChartPeriod::Month, 31, "07:15", "19:40");
    ChartData data = plain;
    data.trueHours.assign(31, ChartTrueHours{});
    EXPECT_EQ(Paint(data), Paint(plain));

    plain.showMorning = false;
    plain.showEvening = false;
    data = plain;
    data.trueHours.assign(31, ChartTrueHours{8.0, 20.5});
    EXPECT_EQ(Paint(data), Paint(plain));
}

} // namespace
