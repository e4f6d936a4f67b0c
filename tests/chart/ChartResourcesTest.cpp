// The request rules of the three drawing-object holders. Each test uses its
// own holder objects, so the globals the other tests paint with stay apart.

#include "chart/ChartResources.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

TEST(ChartBrush, StartsSolidBlackAndTakesOnlyPlainColours)
{
    // Each test has its own holder; the first request counts as one creation.
    CChartBrush holder;
    // 0x01000000 has a nonzero high byte, so it is not applied and the new brush stays solid
    // black.
    QBrush* brush = holder.GetBrush(0x01000000);
    EXPECT_EQ(brush->style(), Qt::SolidPattern);
    EXPECT_EQ(brush->color(), Rgb(0, 0, 0));
    EXPECT_EQ(holder.CreationCount(), 1);

    EXPECT_EQ(holder.GetBrush(0x00FFFFFF), brush);  // always the holder's own member
    EXPECT_EQ(brush->color(), Rgb(255, 255, 255));
    EXPECT_EQ(holder.GetBrush(0x00456789)->color(), Rgb(0x89, 0x67, 0x45));  // 0x00BBGGRR

    // Neither 0xFFFFFFFF nor 0x01000000 is applied: the colour stays at 0x456789's and the count
    // at 3, one for the start brush and one for each plain colour.
    holder.GetBrush(0xFFFFFFFF);
    holder.GetBrush(0x01000000);
    EXPECT_EQ(brush->color(), Rgb(0x89, 0x67, 0x45));
    EXPECT_EQ(holder.CreationCount(), 3);
}

TEST(ChartPen, StartsFourPixelsBlackAndIgnoresWidthZero)
{
    CChartPen holder;
    // A width of 0 drops the whole request, so the pen keeps its start state despite the dash
    // style and red colour.
    QPen* pen = holder.GetPen(PS_DASH, 0, 0x0000FF);
    EXPECT_EQ(pen->style(), Qt::SolidLine);
    EXPECT_EQ(pen->width(), 4);
    EXPECT_EQ(pen->color(), Rgb(0, 0, 0));

    EXPECT_EQ(holder.GetPen(PS_SOLID, 2, 0x0000FF), pen);
    EXPECT_EQ(pen->width(), 2);
    // 0x0000FF is red, read as 0x00BBGGRR.
    EXPECT_EQ(pen->color(), Rgb(255, 0, 0));
    EXPECT_EQ(pen->capStyle(), Qt::SquareCap);  // reaches past the ends like the platform's wide pens

    // Ignored again for width 0. The count of 2 is the start pen plus the width-2 request.
    holder.GetPen(PS_DOT, 0, 0x00FF00);
    EXPECT_EQ(pen->style(), Qt::SolidLine);
    EXPECT_EQ(pen->color(), Rgb(255, 0, 0));
    EXPECT_EQ(holder.CreationCount(), 2);
}

TEST(ChartPen, BlackBecomesRedOne)
{
    CChartPen holder;
    EXPECT_EQ(holder.GetPen(PS_SOLID, 2, 0)->color(), Rgb(1, 0, 0));
    EXPECT_EQ(holder.GetPen(PS_DASH, 1, 0)->style(), Qt::DashLine);
    EXPECT_EQ(holder.GetPen(PS_NULL, 1, 0)->style(), Qt::NoPen);
}

struct FontExpectation
{
    const char* name;
    int kind;
    int pixelSize;
    int weight;
};

void PrintTo(const FontExpectation& e, std::ostream* os)
{
    *os << e.name;
}

class ChartFontsAtStart : public ::testing::TestWithParam<FontExpectation>
{
};

TEST_P(ChartFontsAtStart, KindGivesItsArialFont)
{
    const FontExpectation& e = GetParam();
    CChartFonts holder;
    const QFont* font = holder.GetFont(e.kind, 0, 0, QString());
    EXPECT_EQ(font->family(), "Arial");
    EXPECT_EQ(font->pixelSize(), e.pixelSize);
    EXPECT_EQ(font->weight(), e.weight);
}

// Kinds 1..5 and 7 have fixed Arial sizes and weights; kind 6, kind 8 and unknown kinds start at
// pixel size 1.
const FontExpectation kStartFonts[] = {
    {"Kind1", 1, 12, 400}, {"Kind2", 2, 13, 700}, {"Kind3", 3, 9, 400},  {"Kind4", 4, 17, 700},
    {"Kind5", 5, 27, 700}, {"Kind6", 6, 1, 400},  {"Kind7", 7, 60, 700}, {"Kind8", 8, 1, 400},
    {"Kind0", 0, 1, 400},  {"Kind9", 9, 1, 400},  {"KindMinus1", -1, 1, 400},
};

INSTANTIATE_TEST_SUITE_P(Chart, ChartFontsAtStart, ::testing::ValuesIn(kStartFonts),
                         [](const auto& info) { return std::string(info.param.name); });

// Kind 0 and unknown kinds such as 42 return kind 6's font, while kind 8 has its own.
TEST(ChartFonts, KindsAreNotSlotsPlusOne)
{
    CChartFonts holder;
    EXPECT_EQ(holder.GetFont(7, 0, 0, QString()), holder.GetFont(7, 0, 0, QString()));
    EXPECT_NE(holder.GetFont(7, 0, 0, QString()), holder.GetFont(6, 0, 0, QString()));
    EXPECT_EQ(holder.GetFont(6, 0, 0, QString()), holder.GetFont(0, 0, 0, QString()));
    EXPECT_EQ(holder.GetFont(6, 0, 0, QString()), holder.GetFont(42, 0, 0, QString()));
    EXPECT_NE(holder.GetFont(8, 0, 0, QString()), holder.GetFont(6, 0, 0, QString()));
}

// The first four kind 6 requests each lack a size, a weight or a face, and none of them changes
// the font.
TEST(ChartFonts, CustomFontIsRecreatedOnlyFromCompleteRequests)
{
    CChartFonts holder;
    QFont* custom = holder.GetFont(6, 0, 0, QString());
    holder.GetFont(6, 0, 400, "Helvetica");
    holder.GetFont(6, -10, 0, "Helvetica");
    holder.GetFont(6, -10, 400, QString());
    holder.GetFont(5, -10, 400, "Helvetica");  // only kind 6 re-creates
    holder.GetFont(9, -10, 400, "Helvetica");
    EXPECT_EQ(custom->family(), "Arial");
    EXPECT_EQ(custom->pixelSize(), 1);
    EXPECT_EQ(holder.CustomCreationCount(), 1);
    EXPECT_EQ(holder.GetFont(5, 0, 0, QString())->pixelSize(), 27);

    // The height -10 becomes pixel size 10, on the same object.
    EXPECT_EQ(holder.GetFont(6, -10, 400, "Helvetica"), custom);
    EXPECT_EQ(custom->family(), "Helvetica");
    EXPECT_EQ(custom->pixelSize(), 10);
    EXPECT_EQ(custom->weight(), 400);
    EXPECT_EQ(holder.CustomCreationCount(), 2);
    // Kinds 0 and 9 return that same font, unchanged.
    EXPECT_EQ(holder.GetFont(0, -20, 700, "Arial"), custom);
    EXPECT_EQ(holder.GetFont(9, -20, 700, "Arial"), custom);
    EXPECT_EQ(custom->pixelSize(), 10);

    // Each complete kind 6 request builds the font anew, even with the same pointer, so the count
    // rises.
    holder.GetFont(6, -14, 700, "Arial");
    EXPECT_EQ(custom->pixelSize(), 14);
    EXPECT_EQ(custom->weight(), 700);
    EXPECT_EQ(holder.CustomCreationCount(), 3);
}

TEST(ChartFonts, HeldFontsTakeNothingFromThePaintersFont)
{
    // A painter fills a font's unset attributes from the font of the widget it
    // paints on; a dialog font's style hint would turn "Helvetica" into
    // another face there than in an image.
    QFont widgetFont;
    widgetFont.setFamilies(QStringList{"Tahoma", "Liberation Serif"});
    widgetFont.setStyleHint(QFont::Serif, QFont::NoAntialias);
    widgetFont.setPixelSize(11);
    widgetFont.setItalic(true);
    widgetFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    CChartFonts holder;
    const QFont custom = *holder.GetFont(6, -10, 400, "Helvetica");
    // resolve leaving the font unchanged shows that every attribute the widget font sets is
    // already set explicitly on the held font.
    EXPECT_EQ(custom.resolve(widgetFont), custom);
    EXPECT_EQ(QFontInfo(custom.resolve(widgetFont)).family(), QFontInfo(custom).family());
    const QFont large = *holder.GetFont(7, 0, 0, QString());
    EXPECT_EQ(large.resolve(widgetFont), large);
}

// The faces the chart asks for are drawn from the Liberation Sans files the
// program registers, whatever the machine would make of the names.
TEST(ChartFonts, ArialAndHelveticaAreDrawnFromTheLiberationSansFiles)
{
    struct Case
    {
        const char* face;
        int weight;
        const char* file;
    };
    // The face name matches without regard to case, and the weight picks the regular or the bold
    // file.
    for (const Case& c : {Case{"Helvetica", FW_NORMAL, "LiberationSans-Regular.ttf"},
                          Case{"Arial", FW_BOLD, "LiberationSans-Bold.ttf"},
                          Case{"helvetica", FW_BOLD, "LiberationSans-Bold.ttf"}}) {
        CChartFonts holder;
        const QFont drawn = DrawnFont(*holder.GetFont(6, -10, c.weight, c.face));
        EXPECT_EQ(drawn.pixelSize(), 10) << c.face;
        EXPECT_EQ(drawn.weight(), c.weight) << c.face;
        const QRawFont file(QStringLiteral(CREPULO_FONT_DIR "/") + c.file, 10);
        ASSERT_TRUE(file.isValid()) << c.file;
        // Equal "head" tables show that the drawn font comes from that file.
        EXPECT_EQ(QRawFont::fromFont(drawn, QFontDatabase::Latin).fontTable("head"), file.fontTable("head"))
            << c.face << " " << c.weight << " is not drawn from " << c.file;
    }
    // Any other face is left to the system.
    QFont times;
    times.setFamilies(QStringList{"Times"});
    times.setPixelSize(10);
    // DrawnFont passes any other face through unchanged.
    EXPECT_EQ(DrawnFont(times), times);
}

} // namespace
