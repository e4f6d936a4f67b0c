#pragma once
// The year sheet as scenes, without any toolkit: the printed schedule an
// installer hands over. A heading with the place and the period, the inputs,
// the chart, the table and a footer with the program's version, the date of
// creation and a fingerprint of the exported text file. A year takes two A4
// landscape pages (overview with chart, then the twelve months side by side);
// a month or a day takes one page. Texts are set to fit with the advance widths
// a toolkit measures (SheetTextMeasure).

#include "chart/ChartScene.h"
#include "chart/Scene.h"
#include "schedule/Formats.h"
#include "schedule/NumberText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a sheet shows.
struct SheetContent
{
    TableDescription description;   // the inputs, as given and as computed
    std::vector<ScheduleRow> rows;  // the table, exactly as shown and exported
    TableDate createdOn;            // the date of creation printed in the footer
    std::string programVersion;     // "1.0"
    std::string fingerprint;        // of the exported text file (16 hexadecimal digits)
    COLORREF morningColour = kMorningStartColour;
    COLORREF eveningColour = kEveningStartColour;
    bool grid = true;  // grid lines in the chart: easier to read on paper
};

// Layout units, the sheet's pixels: a hundredth of a point (1/7200 inch).
inline constexpr int kSheetUnitsPerPoint = 100;

// The page: A4 landscape with 10 mm margins.
inline constexpr double kSheetPageWidthMm = 297;
inline constexpr double kSheetPageHeightMm = 210;
inline constexpr double kSheetMarginMm = 10;

// The face of every text of the sheet, drawn like the chart's from the pinned
// sans-serif files, unhinted.
inline constexpr char kSheetFace[] = "Arial";

// Widths and heights of single lines of text, as the toolkit that draws the
// sheet measures them, in layout units.
class SheetTextMeasure
{
public:
    virtual ~SheetTextMeasure() = default;
    // The advance width of `text` (UTF-8) in `font`.
    virtual double Advance(const SceneFont& font, const std::string& text) const = 0;
    // The height of one line of `font`.
    virtual double LineHeight(const SceneFont& font) const = 0;
};

// The chart on a page: drawn at `scale` layout units per chart pixel with its
// frame's top left corner at the top left of `rect`.
struct SheetChart
{
    PixelRect rect;  // in layout units
    int scale = 1;
    ChartData data;  // frame at (0, 0) in chart pixels
};

struct SheetPage
{
    Scene scene;  // fills (shading, rules, swatches), then the texts
    std::optional<SheetChart> chart;
};

// All pages, in layout units with the origin at the top left of the printable
// area (the page inside its margins).
struct SheetLayout
{
    int width = 0;   // of the printable area
    int height = 0;
    std::vector<SheetPage> pages;
};

// Lays out the pages of `content`. Text sizes never fall below 6 pt; a text
// that would not fit its box is set smaller, and only at 6 pt shortened with
// "…"; the note on the clock times is wrapped into lines.
SheetLayout LayOutSheetPages(const SheetContent& content, const SheetTextMeasure& measure);

// The sheet's heading, e.g. "Dämmerungszeiten 2009 – Deutschland, PLZ=46";
// also the PDF's title.
std::string SheetTitleText(const TableDescription& description);

// The footer's date "dd.MM.yyyy".
std::string SheetDateText(const TableDate& date);

// The inputs as the sheet lists them, label and value, in three groups: the
// place, the period and clock, the offsets and limits.
using SheetInputLine = std::pair<std::string, std::string>;
std::vector<std::vector<SheetInputLine>> SheetInputGroups(const TableDescription& description);

// The note on the clock times of the table.
std::string SheetNoteText(const ScheduleInput& input);

// The footer of page `page` of `pages`: the program and the date of creation,
// the fingerprint, the page number.
std::array<std::string, 3> SheetFooterTexts(const SheetContent& content, int page, int pages);

// The sheet's table as texts with their marks ("¹" no darkness, "²" set by a
// limit, "³" the clock is changed that night) and the lines explaining the
// marks that occur. A year: twelve blocks, one per month with its name, a row
// per day (its number, morning, evening); a month or a day: one block without
// a caption, a row per table row (date, morning, evening).
struct SheetTableBlock
{
    std::string caption;
    std::vector<RowTexts> rows;
};
struct SheetTableTexts
{
    std::array<std::string, 3> headings;
    std::vector<SheetTableBlock> blocks;
    std::vector<std::string> legend;
};
SheetTableTexts SheetTableOf(const SheetContent& content);

// The sheet's chart inside `frame`: on white, with the paper's date axis,
// the sheet's grid and the curve colours, every row, nothing selected.
ChartData SheetChartData(const SheetContent& content, const PixelRect& frame);

// A year takes two pages, a month or a day one.
int SheetPageCount(Period period);

// The footer's fingerprint from the SHA-256 of the exported text file in
// hexadecimal digits: its first 16, in lower case.
std::string SheetFingerprint(std::string_view sha256Hex);
