// The year sheet's pages laid out without any toolkit, with a measure that
// gives every character the same width: what each page holds, the marks of the
// table and their legend, and the chart's paper axis.

#include "chart/SheetScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Half an em per character (UTF-8 continuation bytes not counted), 1.2 em a line.
class EvenMeasure : public SheetTextMeasure
{
public:
    double Advance(const SceneFont& font, const std::string& text) const override
    {
        const auto characters = std::count_if(text.begin(), text.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return 0.5 * -font.height * double(characters);
    }
    double LineHeight(const SceneFont& font) const override { return 1.2 * -font.height; }
};

SheetContent Content(Period period, int month, bool summerTime, ClockTime notBefore = {0, 0})
{
    SheetContent content;
    ScheduleInput& in = content.description.input;
    in.period = period;
    in.year = 2009;
    in.month = month;
    in.day = 29;
    in.summerTime = summerTime;
    in.notBefore = notBefore;
    content.description.gazetteer = GazetteerPlace{"Deutschland", "PLZ=46"};
    CTwilightCalc calc;
    content.rows = BuildRows(in, calc);
    content.createdOn = TableDate{2024, 5, 1};
    content.programVersion = "1.0";
    content.fingerprint = "0123456789abcdef";
    return content;
}

std::vector<std::string> Texts(const SheetPage& page)
{
    std::vector<std::string> texts;
    for (const ScenePrimitive& item : page.scene.items) {
        if (const SceneText* t = std::get_if<SceneText>(&item))
            texts.push_back(t->text);
    }
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool HasStart(const std::vector<std::string>& texts, const std::string& start)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
}

struct PageCase
{
    const char* name;
    Period period;
    int month;
    bool summerTime;
    ClockTime notBefore;
    std::size_t pages;
    std::vector<std::string> onTablePage;  // texts the page with the table holds
    std::vector<std::string> notOnTablePage;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class SheetScenePages : public ::testing::TestWithParam<PageCase> {};

// Pages, title, footer, the note on the clock times beside the table, marks
// only where they belong, each kind of mark with its legend line; the chart on
// the first page with the paper axis and every row.
TEST_P(SheetScenePages, HoldTheTableWithItsNoteMarksAndLegend)
{
    const PageCase& c = GetParam();
    const SheetContent content = Content(c.period, c.month, c.summerTime, c.notBefore);
    const SheetLayout layout = LayOutSheetPages(content, EvenMeasure());
    ASSERT_EQ(layout.pages.size(), c.pages);
    // A4 landscape inside 10 mm margins, in hundredths of a point.
    EXPECT_EQ(layout.width, 78519);
    EXPECT_EQ(layout.height, 53858);
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        const std::vector<std::string> texts = Texts(layout.pages[i]);
        EXPECT_EQ(texts.front(), SheetTitleText(content.description));
        EXPECT_TRUE(Has(texts, "Crepulo 1.0, erstellt am 01.05.2024"));
        EXPECT_TRUE(Has(texts, "SHA-256 der Textdatei: 0123456789abcdef"));
        EXPECT_TRUE(Has(texts, "Seite " + std::to_string(i + 1) + " von " + std::to_string(c.pages)));
    }
    const SheetPage& first = layout.pages.front();
    ASSERT_TRUE(first.chart.has_value());
    EXPECT_TRUE(first.chart->data.paperAxis);
    EXPECT_EQ(first.chart->data.rows.size(), content.rows.size());
    EXPECT_EQ(first.chart->scale, 110);

    const std::vector<std::string> table = Texts(layout.pages.back());
    EXPECT_TRUE(HasStart(table, "Alle Zeiten in Ortszeit: UTC+1")) << c.name;
    for (const std::string& text : c.onTablePage)
        EXPECT_TRUE(Has(table, text) || HasStart(table, text)) << c.name << ": " << text;
    for (const std::string& text : c.notOnTablePage)
        EXPECT_FALSE(Has(table, text) || HasStart(table, text)) << c.name << ": " << text;
}

const PageCase kPageCases[] = {
    {"YearSummerTime", Period::Year, 1, true, {0, 0}, 2, {"29³", "25³", "³ Umstellung der Uhr"},
     {"28³", "30³", "² Zeit", "¹ Tag"}},
    {"YearWithoutSummerTime", Period::Year, 1, false, {0, 0}, 2, {"29", "25"}, {"29³", "25³", "³ Umstellung"}},
    {"YearNotBefore", Period::Year, 1, true, {7, 0}, 2, {"07:00²", "² Zeit durch"}, {"¹ Tag"}},
    {"MarchSummerTime", Period::Month, 3, true, {0, 0}, 1, {"2009-03-29³", "³ Umstellung"}, {"2009-03-28³"}},
    {"OctoberSummerTime", Period::Month, 10, true, {0, 0}, 1, {"2009-10-25³"}, {"2009-10-18³"}},
    {"JuneNoMarks", Period::Month, 6, true, {0, 0}, 1, {"2009-06-21"}, {"³ Umstellung", "² Zeit", "¹ Tag"}},
    {"SwitchDayAlone", Period::Day, 3, true, {0, 0}, 1, {"2009-03-29"}, {"2009-03-29³"}},
};

// The table as texts for a binding that sets the sheet itself (the browser):
// the same cells, marks and legend lines as the pages.
TEST_P(SheetScenePages, TheTableAsTextsHasTheSameMarks)
{
    const PageCase& c = GetParam();
    const SheetContent content = Content(c.period, c.month, c.summerTime, c.notBefore);
    const SheetTableTexts table = SheetTableOf(content);
    std::vector<std::string> texts = table.legend;
    std::size_t rows = 0;
    for (const SheetTableBlock& block : table.blocks) {
        rows += block.rows.size();
        for (const RowTexts& row : block.rows)
            texts.insert(texts.end(), {row.date, row.morning, row.evening});
    }
    EXPECT_EQ(rows, content.rows.size()) << c.name;
    for (const std::string& text : c.onTablePage)
        EXPECT_TRUE(Has(texts, text) || HasStart(texts, text)) << c.name << ": " << text;
    for (const std::string& text : c.notOnTablePage)
        EXPECT_FALSE(Has(texts, text) || HasStart(texts, text)) << c.name << ": " << text;
    if (c.period == Period::Year) {
        ASSERT_EQ(table.blocks.size(), 12u);
        EXPECT_EQ(table.blocks[1].caption, "Februar");
        EXPECT_EQ(table.blocks[1].rows.size(), 28u);
        EXPECT_EQ(table.headings[0], "Tag");
    } else {
        ASSERT_EQ(table.blocks.size(), 1u);
        EXPECT_EQ(table.headings[0], "Datum");
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetScenePages, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every text's box lies on the printable area, and fills come before texts.
TEST(SheetScene, BoxesOnThePageAndFillsBeneathTheTexts)
{
    const SheetLayout layout = LayOutSheetPages(Content(Period::Year, 1, true), EvenMeasure());
    for (const SheetPage& page : layout.pages) {
        bool textSeen = false;
        for (const ScenePrimitive& item : page.scene.items) {
            if (const SceneText* t = std::get_if<SceneText>(&item)) {
                textSeen = true;
                EXPECT_GE(t->box.left, 0) << t->text;
                EXPECT_GE(t->box.top, 0) << t->text;
                EXPECT_LE(t->box.right, layout.width) << t->text;
                EXPECT_LE(t->box.bottom, layout.height) << t->text;
                EXPECT_LE(t->font.height, -600) << t->text;  // 6 pt at least
            } else {
                EXPECT_FALSE(textSeen) << "a fill after a text";
            }
        }
    }
}

// A text too wide even at 6 pt is shortened with an ellipsis, at a character
// boundary of its UTF-8.
TEST(SheetScene, OverlongPlaceNameIsShortenedAtACharacter)
{
    SheetContent content = Content(Period::Month, 6, true);
    content.description.gazetteer = GazetteerPlace{"Österreich", std::string(300, 'X') + "ÄÖÜ"};
    const SheetLayout layout = LayOutSheetPages(content, EvenMeasure());
    const std::string title = Texts(layout.pages.front()).front();
    EXPECT_TRUE(title.ends_with("…")) << title;
    EXPECT_LT(title.size(), SheetTitleText(content.description).size());
}

TEST(SheetScene, DateOfTheFooter)
{
    EXPECT_EQ(SheetDateText(TableDate{2024, 5, 1}), "01.05.2024");
    EXPECT_EQ(SheetDateText(TableDate{1999, 12, 31}), "31.12.1999");
}

} // namespace
