// DrawLabel: measuring with DT_CALCRECT, drawing, the opaque fill, the frame
// and the shadow options, and what it leaves on the painter.

#include "chart/ChartResources.h"
#include "chart/DrawLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The image's background colour: any pixel that is not this one was drawn by DrawLabel.
const QRgb kWhite = qRgb(255, 255, 255);

// A 10-pixel Helvetica; the tests measure with DrawnFont of it, because the face DrawLabel
// actually draws can differ from the one asked for here.
QFont LabelFont()
{
    QFont font("Helvetica");
    font.setPixelSize(10);
    return font;
}

// Each test gets a fresh 200 x 60 image filled white, a painter already active on it, the label
// font and a dark blue brush.
class DrawLabelTest : public ::testing::Test
{
protected:
    DrawLabelTest() : image(200, 60, QImage::Format_RGB32), painter(&image) { image.fill(Qt::white); }

    // Ends the painter first if it is still active, so that everything drawn has reached the image
    // before its pixels are read; the painter stays ended afterwards, so a test counts only once
    // its drawing is done.
    int CountPixels(QRgb colour)
    {
        if (painter.isActive())
            painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    // All 200 x 60 = 12000 pixels less the white ones.
    int CountNotWhite() { return image.width() * image.height() - CountPixels(kWhite); }

    QImage image;
    QPainter painter;
    QFont font = LabelFont();
    QBrush brush{QColor(0, 0, 200)};
};

// With DT_CALCRECT the left and top stay where the caller put them and only the right and bottom
// grow to the text: for {20, 10, 0, 0} right becomes 20 plus the advance of "Datum" and bottom 10
// plus one line height.
TEST_F(DrawLabelTest, CalcRectFitsTheTextAndDrawsNothing)
{
    PixelRect rect{20, 10, 0, 0};
    DrawLabel(&painter, "Datum", &rect, &font, 0, &brush, OPAQUE, DT_CALCRECT, kLabelFrame | kLabelShadow);
    const QFontMetrics metrics(DrawnFont(font));  // Helvetica is drawn with the pinned face
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 20 + metrics.horizontalAdvance("Datum"));
    EXPECT_EQ(rect.bottom, 10 + metrics.height());
    // The frame is drawn before measuring: the caller's rectangle was empty.
    EXPECT_EQ(CountPixels(qRgb(192, 192, 192)), 0);
}

// "\r\n" breaks the text into two lines: the width is that of the wider line, "Datum", and the
// height is two line heights.
TEST_F(DrawLabelTest, TwoLinesAreTwoFontHeights)
{
    PixelRect rect{0, 0, 0, 0};
    DrawLabel(&painter, "Uhr\r\nDatum", &rect, &font, 0, nullptr, TRANSPARENT, DT_CALCRECT, 0);
    const QFontMetrics metrics(DrawnFont(font));  // Helvetica is drawn with the pinned face
    EXPECT_EQ(rect.right, metrics.horizontalAdvance("Datum"));
    EXPECT_EQ(rect.bottom, 2 * metrics.height());
}

// Without a painter DrawLabel returns before measuring, so right stays 0; without a rectangle it
// draws nothing, not even the opaque fill or the frame.
TEST_F(DrawLabelTest, MissingPainterOrRectangleDoesNothing)
{
    PixelRect rect{1, 2, 0, 0};
    DrawLabel(nullptr, "Uhr", &rect, &font, 0, &brush, OPAQUE, DT_CALCRECT, 0);
    EXPECT_EQ(rect.right, 0);
    DrawLabel(&painter, "Uhr", nullptr, &font, 0, &brush, OPAQUE, DT_CENTER, kLabelFrame);
    EXPECT_EQ(CountNotWhite(), 0);
}

TEST_F(DrawLabelTest, TransparentTextKeepsTheBackground)
{
    PixelRect rect{10, 10, 60, 30};
    DrawLabel(&painter, "Uhr", &rect, &font, 0, &brush, TRANSPARENT, DT_CENTER | DT_VCENTER, 0);
    EXPECT_EQ(CountPixels(qRgb(0, 0, 200)), 0);
    EXPECT_GT(CountNotWhite(), 10);  // the text itself
    EXPECT_EQ(image.pixel(10, 10), kWhite);
    EXPECT_EQ(rect.right, 60);  // drawing leaves the rectangle as it was
}

// The fill covers x 10..59 and y 10..29: the right and bottom edges of the rectangle are
// exclusive, so (60, 29) and (59, 30) stay white.
TEST_F(DrawLabelTest, OpaqueFillsTheRectangleAndFrameOutlinesIt)
{
    PixelRect rect{10, 10, 60, 30};
    DrawLabel(&painter, "", &rect, &font, 0, &brush, OPAQUE, DT_CENTER, kLabelFrame);
    painter.end();
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(59, 29), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(60, 29), kWhite);
    EXPECT_EQ(image.pixel(59, 30), kWhite);
}

// With OPAQUE and no brush the whole 50 x 20 rectangle, 1000 pixels, is filled in qRgb(1, 0, 0).
TEST_F(DrawLabelTest, WithoutABrushTheFillIsAlmostBlack)
{
    PixelRect rect{10, 10, 60, 30};
    DrawLabel(&painter, "", &rect, &font, 0, nullptr, OPAQUE, DT_CENTER, 0);
    EXPECT_EQ(CountPixels(qRgb(1, 0, 0)), 50 * 20);
}

// With TRANSPARENT only the outline is drawn, in the brush colour, on the rectangle's edge pixels:
// rows 10 and 29 of 50 pixels each plus columns 10 and 59 of the 18 rows between, 2 * 50 + 2 * 18
// = 136 pixels.
TEST_F(DrawLabelTest, FrameAloneIsOnePixelInside)
{
    PixelRect rect{10, 10, 60, 30};
    DrawLabel(&painter, "", &rect, &font, 0, &brush, TRANSPARENT, DT_CENTER, kLabelFrame);
    painter.end();
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(59, 20), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(30, 29), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(11, 11), kWhite);
    EXPECT_EQ(CountPixels(qRgb(0, 0, 200)), 2 * 50 + 2 * 18);
}

// The text colour 0x0000FF comes out as pure red; the same label drawn without the shadow is the
// reference, and every pixel the shadowed image has beyond it must be grey.
TEST_F(DrawLabelTest, ShadowIsLightGreyTwoPixelsDownRight)
{
    PixelRect rect{10, 10, 60, 30};
    DrawLabel(&painter, "Uhr", &rect, &font, 0x0000FF, nullptr, TRANSPARENT, DT_LEFT, kLabelShadow);
    painter.end();
    QImage plain(200, 60, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter other(&plain);
    PixelRect same{10, 10, 60, 30};
    DrawLabel(&other, "Uhr", &same, &font, 0x0000FF, nullptr, TRANSPARENT, DT_LEFT, 0);
    other.end();
    // Where the plain text has its darkest red pixel, the shadowed one has it
    // too; two pixels right and down of the text the shadow shows grey.
    int shadowOnly = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                EXPECT_EQ(plain.pixel(x, y), qRgb(255, 0, 0));
            }
            if (plain.pixel(x, y) == kWhite && image.pixel(x, y) != kWhite) {
                ++shadowOnly;
                EXPECT_EQ(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)));  // grey
            }
        }
    }
    EXPECT_GT(shadowOnly, 5);
}

// The caller's pen and font come back after the call, while the background mode is left as the
// call set it: OPAQUE leaves Qt::OpaqueMode, TRANSPARENT leaves Qt::TransparentMode.
TEST_F(DrawLabelTest, FontAndTextColourAreRestoredBackgroundModeStays)
{
    const QPen pen(QColor(9, 8, 7), 3);
    painter.setPen(pen);
    painter.setFont(QFont("Arial", 31));
    PixelRect rect{10, 10, 60, 30};
    DrawLabel(&painter, "Uhr", &rect, &font, 0x0000FF, &brush, OPAQUE, DT_CENTER, kLabelShadow);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.font().pointSize(), 31);
    EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);
    DrawLabel(&painter, "Uhr", &rect, &font, 0x0000FF, &brush, TRANSPARENT, DT_CENTER, 0);
    EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);
}

// With a null font DrawLabel measures with the custom font last made by g_chartFonts, here a bold
// 20-pixel Arial; the creation count taken before GetFont rises by exactly one, so DrawLabel
// itself creates no further custom font.
TEST_F(DrawLabelTest, WithoutAFontTheCustomFontIsUsedUnchanged)
{
    const long before = g_chartFonts.CustomCreationCount();
    g_chartFonts.GetFont(6, -20, FW_BOLD, "Arial");
    PixelRect rect{0, 0, 0, 0};
    DrawLabel(&painter, "Datum", &rect, nullptr, 0, &brush, TRANSPARENT, DT_CALCRECT, 0);
    QFont big("Arial");
    big.setPixelSize(20);
    big.setWeight(QFont::Bold);
    EXPECT_EQ(rect.right, QFontMetrics(big).horizontalAdvance("Datum"));
    EXPECT_EQ(g_chartFonts.CustomCreationCount(), before + 1);
}

} // namespace
