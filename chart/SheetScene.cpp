/*
 * Lays out the printed sheet as pages of Scene primitives in layout units (points times
 * kSheetUnitsPerPoint) and supplies the sheet's texts to other outputs. A PageBuilder collects
 * boxes and texts in two scenes plus an optional chart. The block functions each place a part of
 * the page at a given position and return the height they used, so callers stack them, often
 * measuring a block first on a scratch builder. Type sizes are searched downward in half-point
 * steps to a 6 pt floor through the SheetTextMeasure. LayOutSheetPages builds two pages for a year
 * and one otherwise.
 */
#include "chart/SheetScene.h"


#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Points to layout units; every size on the sheet passes through this.
constexpr double Pt(double points)
{
    return points * kSheetUnitsPerPoint;
}

// The floor of every type-size search below; texts that still do not fit at 6 pt are shortened or
// left to stand out.
constexpr double kMinimumPoints = 6.0;
// Heights reserved above the body for the heading and below it for the footer.
constexpr double kHeadingBand = Pt(30);
constexpr double kFooterBand = Pt(14);
constexpr double kGap = Pt(14);  // between the blocks of a page

constexpr COLORREF kBlack = MakeColour(0, 0, 0);
constexpr COLORREF kShade = MakeColour(236, 236, 236);
constexpr COLORREF kRule = MakeColour(150, 150, 150);
constexpr COLORREF kGrey = MakeColour(80, 80, 80);

const char* const kEllipsis = "…";

// A rectangle in layout units, kept exact while the layout is worked out and
// rounded to whole units only for the scene.
struct Area
{
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double width() const { return w; }
    double height() const { return h; }
    // The first two arguments move the left and top edges, the last two the right and bottom
    // edges, so adjusted(1, 1, -1, -1) shrinks the area by 1 on every side.
    Area adjusted(double dl, double dt, double dr, double db) const { return Area{x + dl, y + dt, w - dl + dr, h - dt + db}; }
};

PixelRect Pixels(const Area& a)
{
    // Each edge is rounded on its own, so areas that meet in layout units also meet in pixels,
    // while a width may come out one unit off round(w).
    return PixelRect{int(std::lround(a.left())), int(std::lround(a.top())), int(std::lround(a.right())),
                     int(std::lround(a.bottom()))};
}

const char* const kMonthNames[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

std::string MonthName(int month)
{
    // A month outside 1 to 12 is shown as its number.
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::to_string(month);
}

SceneFont SheetFont(double points, bool bold = false)
{
    // The negative height asks for that character height, as SceneFont describes; it is at least
    // one unit, so a tiny size never gives a height of zero.
    return SceneFont{kSheetFace, -std::max(1, int(std::lround(Pt(points)))), bold ? 700 : 400};
}

struct Alignment
{
    SceneAlign horizontal;
    SceneAlign vertical;
};
// Every alignment centres vertically; they differ only horizontally.
constexpr Alignment kLeft{SceneAlign::Start, SceneAlign::Centre};
constexpr Alignment kCentre{SceneAlign::Centre, SceneAlign::Centre};
constexpr Alignment kRight{SceneAlign::End, SceneAlign::Centre};

// The length of the UTF-8 character that ends at `end` in `text`.
std::size_t LastCharacterLength(const std::string& text, std::size_t end)
{
    // Steps back over continuation bytes (10xxxxxx) to the lead byte; `end` must be at least 1.
    // For the three-byte ellipsis at the end of a string this returns 3.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return end - start;
}

std::string SignedMinutes(int minutes)
{
    if (minutes == 0)
        return "0 min";
    // Zero has no sign; otherwise the sign precedes the absolute value, so -15 gives the minus
    // sign followed by "15 min".
    return (minutes > 0 ? "+" : "−") + std::to_string(std::abs(minutes)) + " min";
}

std::string Degrees(int degrees, const char* positive, const char* negative)
{
    // For example Degrees(-8, "Ost", "West") gives "8° West".
    return std::to_string(std::abs(degrees)) + "° " + (degrees < 0 ? negative : positive);
}

std::string ZoneText(int hours)
{
    // Zero hours take the plus sign: 0 gives "UTC+0".
    return std::string("UTC") + (hours < 0 ? "−" : "+") + std::to_string(std::abs(hours));
}

std::string PeriodText(const ScheduleInput& in)
{
    switch (in.period) {
    case Period::Year:
        return std::to_string(in.year);
    case Period::Month:
        return MonthName(in.month) + ' ' + std::to_string(in.year);
    case Period::Day:
        return std::to_string(in.day) + ". " + MonthName(in.month) + ' ' + std::to_string(in.year);
    case Period::None:
        break;
    }
    // Period::None and any value the switch does not name end here.
    return "ohne Zeitraum";
}

using InputLine = SheetInputLine;
using InputGroup = std::vector<InputLine>;

std::vector<InputGroup> InputGroups(const SheetContent& content)
{
    return SheetInputGroups(content.description);
}

} // namespace

// Three groups in a fixed order: the place (country and place from the gazetteer, or else
// longitude and latitude as typed, then the computed degrees in both cases), the clock and the
// limits; InputsBlock shows them side by side or stacked.
std::vector<std::vector<SheetInputLine>> SheetInputGroups(const TableDescription& d)
{
    const ScheduleInput& in = d.input;
    InputGroup place;
    if (d.gazetteer) {
        place.emplace_back("Land", d.gazetteer->country);
        place.emplace_back("Ort", d.gazetteer->place);
    } else {
        place.emplace_back("Länge (eingegeben)", d.longitudeText);
        place.emplace_back("Breite (eingegeben)", d.latitudeText);
    }
    place.emplace_back("Länge (gerechnet)", Degrees(in.longitude, "Ost", "West"));
    place.emplace_back("Breite (gerechnet)", Degrees(in.latitude, "Nord", "Süd"));
    const InputGroup clock = {
        {"Zeitraum", PeriodText(in)},
        {"Zeitzone", ZoneText(in.timeZone)},
        {"Sommerzeit", in.summerTime ? "ja" : "nein"},
    };
    const InputGroup limits = {
        {"Offset Morgendämmerung", SignedMinutes(in.morningOffsetMinutes)},
        {"Nicht vor", FormatTime(in.notBefore)},
        {"Offset Abenddämmerung", SignedMinutes(in.eveningOffsetMinutes)},
        {"Nicht nach", FormatTime(in.notAfter)},
    };
    return {place, clock, limits};
}

std::string SheetNoteText(const ScheduleInput& in)
{
    const std::string zone = ZoneText(in.timeZone);
    // With summer time the note also names the zone one hour later and the span it applies to.
    if (in.summerTime)
        return "Alle Zeiten in Ortszeit: " + zone + ", vom Tag nach dem letzten Sonntag im März bis zum letzten "
               "Sonntag im Oktober " + ZoneText(in.timeZone + 1) + " (Sommerzeit). Offsets und Grenzen sind eingerechnet.";
    return "Alle Zeiten in Ortszeit: " + zone + ", ohne Sommerzeit. Offsets und Grenzen sind eingerechnet.";
}

namespace {

std::string NoteText(const ScheduleInput& in)
{
    return SheetNoteText(in);
}

// ---- marks --------------------------------------------------------------

// The marks of a row's texts, explained below the table.
constexpr char kNoDarknessMark[] = "¹";
constexpr char kLimitMark[] = "²";
constexpr char kSwitchDayMark[] = "³";

struct RowMarks
{
    bool noDarkness = false;    // the sun stays above -6 degrees: the times are no twilight
    bool morningLimit = false;  // "Nicht vor" set the morning time
    bool eveningLimit = false;  // "Nicht nach" set the evening time
    bool switchDay = false;     // the clock is put forward or back that night
};

// Whether `date` is the last Sunday of March or of October, the nights the
// clock changes in summer-time Europe.
bool IsSwitchSunday(const TableDate& date)
{
    // The last Sunday of a month is the Sunday within its last seven days: day + 7 > days, so in
    // March (31 days) only days 25 to 31 qualify, with DayOfWeek 0 taken as Sunday.
    if (date.month != 3 && date.month != 10)
        return false;
    const int days = CTwilightCalc::DaysInMonth(std::uint8_t(date.month), std::uint32_t(date.year));
    return date.day + 7 > days && CTwilightCalc::DayOfWeek(std::uint32_t(date.day), std::uint32_t(date.month),
                                                          std::uint32_t(date.year)) == 0;
}

// The marks of every row; the switch Sundays only where summer time is kept.
std::vector<RowMarks> MarksOf(const SheetContent& content)
{
    // One RowMarks per row, in the rows' order; YearGrid, MarkedRows and SheetTableOf look up a
    // row's marks by the row's index.
    std::vector<RowMarks> marks;
    for (const ScheduleRow& row : content.rows)
        marks.push_back(RowMarks{row.kind == TwilightDayKind::NoDarkness, row.morningLimited, row.eveningLimited,
                                 content.description.input.summerTime && IsCalendarDate(row.date)
                                     && IsSwitchSunday(row.date)});
    return marks;
}

std::string MarkedTime(const std::string& time, bool noDarkness, bool limit)
{
    // The no-darkness mark comes before the limit mark when both apply.
    return time + (noDarkness ? kNoDarknessMark : "") + (limit ? kLimitMark : "");
}

std::string MarkedDay(const std::string& day, const RowMarks& marks)
{
    return day + (marks.switchDay ? kSwitchDayMark : "");
}

// The lines explaining the marks that occur, one per kind of mark.
std::vector<std::string> MarkLegend(const std::vector<RowMarks>& marks)
{
    // One explanation per kind of mark present, always in the order no darkness, limits, switch
    // day; no marks give no lines.
    auto any = [&](auto has) { return std::any_of(marks.begin(), marks.end(), has); };
    std::vector<std::string> lines;
    if (any([](const RowMarks& m) { return m.noDarkness; }))
        lines.push_back(std::string(kNoDarknessMark) + " Tag ohne Dunkelheit: Die Sonne sinkt nicht 6° unter den "
                        "Horizont, die Zeiten sind keine Dämmerung.");
    if (any([](const RowMarks& m) { return m.morningLimit || m.eveningLimit; }))
        lines.push_back(std::string(kLimitMark) + " Zeit durch „Nicht vor“ bzw. „Nicht nach“ gesetzt.");
    if (any([](const RowMarks& m) { return m.switchDay; }))
        lines.push_back(std::string(kSwitchDayMark) + " Umstellung der Uhr um 2 Uhr: Die Zeiten dieses Tages gelten "
                        "für die Uhrzeit vor der Umstellung (im März Winterzeit, im Oktober Sommerzeit). Nach der "
                        "Umstellung zeigt die Uhr im März eine Stunde mehr, im Oktober eine Stunde weniger.");
    return lines;
}

// ---- blocks -------------------------------------------------------------

class PageBuilder
{
public:
    // Holds the measure by reference: it must outlive the builder.
    explicit PageBuilder(const SheetTextMeasure& measure) : m(measure) {}

    const SheetTextMeasure& m;
    // Boxes and texts are kept apart so that Page can append every text after every box: a shaded
    // row added after its text still lies beneath it.
    Scene fills;
    Scene texts;
    std::optional<SheetChart> chart;

    double Advance(const SceneFont& font, const std::string& text) const { return m.Advance(font, text); }

    void Text(const Area& cell, std::string text, const SceneFont& font, Alignment align, COLORREF colour = kBlack)
    {
        texts.Text(SceneText{Pixels(cell), std::move(text), font, colour, align.horizontal, align.vertical});
    }
    void Box(const Area& rect, COLORREF colour) { fills.Fill(Pixels(rect), colour); }

    // The largest size from `points` down to 6 pt in steps of 0.5 pt at which
    // all `lines` are at most `width` wide.
    double FittingPoints(const std::vector<std::string>& lines, double width, double points, bool bold = false) const
    {
        // Tries `points`, then half a point less each time while above 6; 6 pt itself is returned
        // unchecked. From 15 the tries are 15, 14.5, ..., 6.5, then 6.
        for (; points > kMinimumPoints; points -= 0.5) {
            const SceneFont font = SheetFont(points, bold);
            if (std::all_of(lines.begin(), lines.end(), [&](const std::string& t) { return Advance(font, t) <= width; }))
                return points;
        }
        return kMinimumPoints;
    }

    // A single-line text set in `cell` at up to `points`: smaller if needed, and
    // at 6 pt shortened with an ellipsis if even that is too wide.
    void FittedText(const Area& cell, const std::string& text, double points, bool bold, Alignment align,
                    COLORREF colour = kBlack)
    {
        const double fitted = FittingPoints({text}, cell.width(), points, bold);
        const SceneFont font = SheetFont(fitted, bold);
        std::string shown = text;
        // Even 6 pt is too wide: whole UTF-8 characters are dropped from the end until the text
        // with the ellipsis fits; if none fits, the ellipsis stands alone.
        if (Advance(font, shown) > cell.width()) {
            while (!shown.empty() && Advance(font, shown + kEllipsis) > cell.width())
                shown.resize(shown.size() - LastCharacterLength(shown, shown.size()));
            shown += kEllipsis;
        }
        Text(cell, shown, font, align, colour);
    }

    // `text` broken at spaces into lines at most `width` wide (a single word
    // wider than that stands alone on its line).
    std::vector<std::string> Wrapped(const std::string& text, const SceneFont& font, double width) const
    {
        std::vector<std::string> lines;
        std::string line;
        std::size_t start = 0;
        // Words are split at every single space, so consecutive spaces give empty words; the loop
        // runs one past the last space so the final word is taken, and an empty text gives no
        // lines.
        while (start <= text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            const std::string longer = line.empty() ? word : line + ' ' + word;
            // A line breaks only when it already holds a word, so a word wider than `width` is put
            // on a line of its own rather than dropped.
            if (!line.empty() && Advance(font, longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            start = end + 1;
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    }

    // Callable only on an rvalue: the builder's scenes and chart are moved into the page, so the
    // builder is used up.
    SheetPage Page() &&
    {
        SheetPage page;
        page.scene = std::move(fills);
        page.scene.Append(texts);
        page.chart = std::move(chart);
        return page;
    }
};

void Heading(PageBuilder& b, double width, const std::string& title)
{
    // The title is fitted from 15 pt bold into a 22 pt band; the rule at 24 pt stays inside the 30
    // pt heading band.
    b.FittedText(Area{0, 0, width, Pt(22)}, title, 15, true, kLeft);
    b.Box(Area{0, Pt(24), width, Pt(0.8)}, kGrey);
}

void Footer(PageBuilder& b, double width, double height, const SheetContent& content, int page, int pages)
{
    // The text band is the last 11 pt of the page, with its rule 3 pt above; the three texts split
    // the width into thirds.
    const double top = height - Pt(11);
    b.Box(Area{0, top - Pt(3), width, Pt(0.5)}, kRule);
    const auto [left, middle, right] = SheetFooterTexts(content, page, pages);
    const double third = width / 3;
    b.FittedText(Area{0, top, third, Pt(11)}, left, 7.5, false, kLeft, kGrey);
    b.FittedText(Area{third, top, third, Pt(11)}, middle, 7.5, false, kCentre, kGrey);
    b.FittedText(Area{2 * third, top, third, Pt(11)}, right, 7.5, false, kRight, kGrey);
}

// The inputs at (x, y), `width` wide: with `sideBySide` one group per column,
// otherwise the groups one below the other. One type size for all of them:
// the largest up to 9 pt at which every label and value fits. Returns the
// height used.
double InputsBlock(PageBuilder& b, double atX, double atY, double width, const std::vector<InputGroup>& groups,
                   bool sideBySide)
{
    const double columnGap = Pt(14);
    const double labelGap = Pt(5);
    // Side by side there is one column per group; stacked, all lines go into a single column.
    const int columns = sideBySide ? int(groups.size()) : 1;
    const double columnWidth = (width - columnGap * (columns - 1)) / columns;
    std::vector<InputGroup> columnLines;
    if (sideBySide) {
        columnLines = groups;
    } else {
        columnLines.emplace_back();
        for (const InputGroup& group : groups) {
            // Stacked groups are parted by an empty line: it counts as a row but is skipped when
            // drawing.
            if (!columnLines.front().empty())
                columnLines.front().emplace_back();  // a blank line between groups
            columnLines.front().insert(columnLines.front().end(), group.begin(), group.end());
        }
    }
    // An empty label stays empty instead of becoming a lone colon.
    auto labelText = [](const InputLine& line) { return line.first.empty() ? std::string() : line.first + ':'; };
    auto fits = [&](double points) {
        const SceneFont labelFont = SheetFont(points);
        const SceneFont valueFont = SheetFont(points, true);
        for (const InputGroup& column : columnLines) {
            double labels = 0;
            double values = 0;
            for (const InputLine& line : column) {
                labels = std::max(labels, b.Advance(labelFont, labelText(line)));
                values = std::max(values, b.Advance(valueFont, line.second));
            }
            // A size fits only if, in every column, the widest label, the gap and the widest bold
            // value fit the column width.
            if (labels + labelGap + values > columnWidth)
                return false;
        }
        return true;
    };
    double points = 9;
    while (points > kMinimumPoints && !fits(points))
        points -= 0.5;
    const SceneFont labelFont = SheetFont(points);
    const double rowHeight = Pt(points * 1.45);
    std::size_t rows = 0;
    for (int c = 0; c < columns; ++c) {
        const InputGroup& column = columnLines[std::size_t(c)];
        rows = std::max(rows, column.size());
        double labelWidth = 0;
        // The label width is taken per column at the chosen size, so all values of a column start
        // at one x.
        for (const InputLine& line : column)
            labelWidth = std::max(labelWidth, b.Advance(labelFont, labelText(line)));
        const double x = atX + c * (columnWidth + columnGap);
        for (std::size_t r = 0; r < column.size(); ++r) {
            if (column[r].first.empty())
                continue;
            const double y = atY + double(r) * rowHeight;
            b.FittedText(Area{x, y, labelWidth, rowHeight}, labelText(column[r]), points, false, kLeft, kGrey);
            b.FittedText(Area{x + labelWidth + labelGap, y, columnWidth - labelWidth - labelGap, rowHeight},
                         column[r].second, points, true, kLeft);
        }
    }
    // The height is set by the column with the most lines, blank lines included.
    return double(rows) * rowHeight;
}

// Paragraphs in small grey type, each wrapped to `width`; returns the height used.
double NotesBlock(PageBuilder& b, double atX, double atY, double width, const std::vector<std::string>& paragraphs)
{
    const SceneFont noteFont = SheetFont(8.5);
    // Lines advance by the measure's line height rather than a multiple of the size, so the height
    // matches what the painter measures.
    const double noteLine = b.m.LineHeight(noteFont);
    double y = atY;
    for (const std::string& paragraph : paragraphs) {
        for (const std::string& line : b.Wrapped(paragraph, noteFont, width)) {
            b.Text(Area{atX, y, width, noteLine}, line, noteFont, Alignment{SceneAlign::Start, SceneAlign::Start},
                   kGrey);
            y += noteLine;
        }
    }
    // One extra point is kept below the last line.
    return y + Pt(1) - atY;
}

// The two curve colours with their names, then the note on the clock times and,
// with `marks`, the explanation of the table's marks, wrapped to `width`;
// returns the height used.
double LegendBlock(PageBuilder& b, double atX, double atY, double width, const SheetContent& content,
                   const std::vector<RowMarks>* marks = nullptr)
{
    const double points = 9;
    const double lineHeight = Pt(points * 1.45);
    const SceneFont font = SheetFont(points);
    double x = atX;
    const std::array<std::pair<COLORREF, std::string>, 2> curves = {
        std::pair{content.morningColour, std::string("Morgendämmerung")},
        std::pair{content.eveningColour, std::string("Abenddämmerung")}};
    for (const auto& [colour, name] : curves) {
        // Each swatch is a 14 × 7 pt grey box centred on the legend line, with the curve colour
        // masked to its low 24 bits and inset 0.6 pt. The name starts 18 pt after the swatch's
        // left edge, and the next swatch 16 pt after the name.
        const Area swatch{x, atY + (lineHeight - Pt(7)) / 2, Pt(14), Pt(7)};
        b.Box(swatch, kGrey);
        b.Box(swatch.adjusted(Pt(0.6), Pt(0.6), -Pt(0.6), -Pt(0.6)), colour & 0xFFFFFF);
        x += Pt(18);
        const double w = b.Advance(font, name) + Pt(1);
        b.Text(Area{x, atY, w, lineHeight}, name, font, kLeft);
        x += w + Pt(16);
    }
    std::vector<std::string> notes{NoteText(content.description.input)};
    if (marks) {
        for (std::string& line : MarkLegend(*marks))
            notes.push_back(std::move(line));
    }
    // The notes start 3 pt below the swatch line; the returned height covers both.
    const double y = atY + lineHeight + Pt(3);
    return y + NotesBlock(b, atX, y, width, notes) - atY;
}

// The height a legend of `width` takes, measured on a scratch page.
double LegendHeight(const SheetTextMeasure& measure, double width, const SheetContent& content,
                    const std::vector<RowMarks>* marks)
{
    // The scratch builder is thrown away: only the height LegendBlock returns is kept.
    PageBuilder scratch(measure);
    return LegendBlock(scratch, 0, 0, width, content, marks);
}

// Chart pixels to layout units: the chart's 10-pixel labels come out at 11 pt.
constexpr int kChartScale = int(Pt(1.1));

// The chart filling `area`: laid out on a frame of the area's size in chart
// pixels, so that its labels keep their size and the plot takes the room.
void ChartBlock(PageBuilder& b, const Area& area, const SheetContent& content)
{
    SheetChart chart;
    chart.scale = kChartScale;
    // The frame is the area in whole chart pixels, rounded down, and the drawn rectangle is that
    // frame times the scale, so it can fall up to one scale step short of the area on the right
    // and bottom: with a scale of 11, a width of 1000 gives 90 chart pixels and a rectangle 990
    // wide.
    const int frameWidth = int(area.width() / chart.scale);
    const int frameHeight = int(area.height() / chart.scale);
    const Area rect{area.left(), area.top(), double(frameWidth * chart.scale), double(frameHeight * chart.scale)};
    chart.rect = Pixels(rect);
    // The chart is laid out at the origin of its own pixel frame; the page keeps the rectangle it
    // is scaled into.
    chart.data = SheetChartData(content, PixelRect{0, 0, frameWidth, frameHeight});
    // The rule is drawn half a point outside the rectangle on every side.
    b.Box(rect.adjusted(-Pt(0.5), -Pt(0.5), Pt(0.5), Pt(0.5)), kRule);
    b.chart = std::move(chart);
}

// The twelve months side by side, one line per day of the month: the day,
// the morning time, the evening time.
// Below the months: the note on the clock times and the explanation of the
// marks (a mark after a time, or after the day of a switch Sunday).
void YearGrid(PageBuilder& b, const Area& full, const SheetContent& content, const std::vector<RowMarks>& marks)
{
    const std::vector<ScheduleRow>& rows = content.rows;
    std::vector<std::string> notes{NoteText(content.description.input)};
    for (std::string& line : MarkLegend(marks))
        notes.push_back(std::move(line));
    // The notes are measured first on a scratch builder so their height can be kept free at the
    // bottom; the grid gets the rest less 6 pt.
    PageBuilder scratch(b.m);
    const double notesHeight = NotesBlock(scratch, 0, 0, full.width(), notes);
    const Area area{full.left(), full.top(), full.width(), full.height() - notesHeight - Pt(6)};
    NotesBlock(b, full.left(), area.bottom() + Pt(6), full.width(), notes);

    struct Cell
    {
        std::string day;
        std::string morning;
        std::string evening;
    };
    // Cells are indexed by month and day; days a month lacks and rows that are not calendar dates
    // leave their cell empty. The indices rely on calendar dates having month 1 to 12 and day 1 to
    // 31.
    std::array<std::array<std::optional<Cell>, 31>, 12> cells{};
    // The seeds give the size search a width to go by even without rows: a five-character time and
    // the two-digit day.
    std::vector<std::string> times{"00:00"};
    std::string longestDay = "31";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScheduleRow& row = rows[i];
        if (!IsCalendarDate(row.date))
            continue;
        const TableDate* d = &row.date;
        const RowMarks& m = marks[i];
        const RowTexts texts = TextsOf(row);
        Cell cell{MarkedDay(std::to_string(d->day), m), MarkedTime(texts.morning, m.noDarkness, m.morningLimit),
                  MarkedTime(texts.evening, m.noDarkness, m.eveningLimit)};
        times.push_back(cell.morning);
        times.push_back(cell.evening);
        // The widest day label, marks included, is picked at 9.5 pt and then measured at every
        // size tried.
        if (b.Advance(SheetFont(9.5), cell.day) > b.Advance(SheetFont(9.5), longestDay))
            longestDay = cell.day;
        cells[std::size_t(d->month - 1)][std::size_t(d->day - 1)] = std::move(cell);
    }

    const double blockWidth = area.width() / 12;
    const double blockGap = Pt(5);
    const double pad = Pt(1.5);
    // Body size: the largest at which day, morning and evening fit a month's width.
    double points = 9.5;
    for (; points > kMinimumPoints; points -= 0.5) {
        const SceneFont font = SheetFont(points);
        double timeWidth = 0;
        for (const std::string& t : times)
            timeWidth = std::max(timeWidth, b.Advance(font, t));
        // A size fits when the widest day, two of the widest times and six paddings fit inside the
        // month's block less its gap.
        if (b.Advance(font, longestDay) + 2 * timeWidth + 6 * pad <= blockWidth - blockGap)
            break;
    }
    const SceneFont font = SheetFont(points);
    const double dayWidth = b.Advance(font, longestDay) + 2 * pad;
    const double timeWidth = (blockWidth - blockGap - dayWidth) / 2;
    // The month title takes 1.4 rows, the heading one and the days 31, so 33.4 rows in all;
    // dividing the height by 33.5 keeps them inside the area, and rows are never taller than twice
    // the type size.
    const double rowHeight = std::min(Pt(points * 2.0), area.height() / 33.5);  // the page's height, spread
    // The column heads are at most 8 pt and no larger than the body.
    const double headPoints = b.FittingPoints({"Morgen", "Abend"}, timeWidth - 2 * pad, std::min(points, 8.0));
    const SceneFont headFont = SheetFont(headPoints);

    for (int m = 0; m < 12; ++m) {
        // Half the gap on each side centres the month's content in its block.
        const double x = area.left() + m * blockWidth + blockGap / 2;
        const double inner = blockWidth - blockGap;
        double y = area.top();
        b.FittedText(Area{x, y, inner, rowHeight * 1.4}, MonthName(m + 1), points + 1, true, kCentre);
        y += rowHeight * 1.4;
        b.Text(Area{x, y, dayWidth, rowHeight}, "Tag", SheetFont(b.FittingPoints({"Tag"}, dayWidth, headPoints)), kRight,
               kGrey);
        b.Text(Area{x + dayWidth, y, timeWidth, rowHeight}, "Morgen", headFont, kCentre, kGrey);
        b.Text(Area{x + dayWidth + timeWidth, y, timeWidth, rowHeight}, "Abend", headFont, kCentre, kGrey);
        y += rowHeight;
        b.Box(Area{x, y - Pt(0.5), inner, Pt(0.5)}, kRule);
        for (int d = 0; d < 31; ++d) {
            const std::optional<Cell>& cell = cells[std::size_t(m)][std::size_t(d)];
            const double rowTop = y + d * rowHeight;
            // Every second day is shaded, even where the month has no such day, so all twelve
            // blocks show the same stripes.
            if (d % 2 == 1)
                b.Box(Area{x, rowTop, inner, rowHeight}, kShade);
            if (!cell)
                continue;
            b.Text(Area{x, rowTop, dayWidth - pad, rowHeight}, cell->day, font, kRight, kGrey);
            b.Text(Area{x + dayWidth, rowTop, timeWidth, rowHeight}, cell->morning, font, kCentre);
            b.Text(Area{x + dayWidth + timeWidth, rowTop, timeWidth, rowHeight}, cell->evening, font, kCentre);
        }
        // A half-point rule centred on each boundary between blocks, as tall as the 33.4 rows.
        if (m > 0)
            b.Box(Area{area.left() + m * blockWidth - Pt(0.25), area.top(), Pt(0.5), rowHeight * 33.4}, kRule);
    }
}

// The rows as a three-column table with the table's own texts; returns its width.
// The texts of a month's rows with their marks.
std::vector<RowTexts> MarkedRows(const std::vector<ScheduleRow>& rows, const std::vector<RowMarks>& marks)
{
    std::vector<RowTexts> marked;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // `marks` must hold an entry for every row, at the same index.
        const RowMarks& m = marks[i];
        const RowTexts texts = TextsOf(rows[i]);
        marked.push_back(RowTexts{MarkedDay(texts.date, m), MarkedTime(texts.morning, m.noDarkness, m.morningLimit),
                                  MarkedTime(texts.evening, m.noDarkness, m.eveningLimit)});
    }
    return marked;
}

double RowTableWidth(const SheetTextMeasure& m, const std::vector<RowTexts>& rows, double points)
{
    const SceneFont font = SheetFont(points);
    const SceneFont headFont = SheetFont(points, true);
    double dateWidth = m.Advance(headFont, "Datum");
    double timeWidth = std::max(m.Advance(headFont, "Morgendämmerung"), m.Advance(headFont, "Abenddämmerung"));
    for (const RowTexts& row : rows) {
        dateWidth = std::max(dateWidth, m.Advance(font, row.date));
        timeWidth = std::max({timeWidth, m.Advance(font, row.morning), m.Advance(font, row.evening)});
    }
    // The widest date and the widest time, each at least as wide as its bold heading, plus 30 pt:
    // six paddings of 5 pt.
    return dateWidth + 2 * timeWidth + Pt(6 * 5);
}

// `rows` as they are shown, marks included.
void RowTable(PageBuilder& b, const Area& area, const std::vector<RowTexts>& rows, double points)
{
    const SceneFont font = SheetFont(points);
    const SceneFont headFont = SheetFont(points, true);
    double dateWidth = b.Advance(headFont, "Datum");
    for (const RowTexts& row : rows)
        dateWidth = std::max(dateWidth, b.Advance(font, row.date));
    // The date column is its widest text plus 10 pt; the two time columns share the rest equally.
    dateWidth += Pt(10);
    const double timeWidth = (area.width() - dateWidth) / 2;
    // Rows are at most 1.5 times the size and shrink so that the heading and all rows fit the
    // area's height; with no rows the divisor is still 1.
    const double rowHeight = std::min(Pt(points * 1.5), area.height() / double(rows.size() + 1));
    double y = area.top();
    b.Text(Area{area.left(), y, dateWidth, rowHeight}, "Datum", headFont, kCentre);
    b.Text(Area{area.left() + dateWidth, y, timeWidth, rowHeight}, "Morgendämmerung", headFont, kCentre);
    b.Text(Area{area.left() + dateWidth + timeWidth, y, timeWidth, rowHeight}, "Abenddämmerung", headFont, kCentre);
    y += rowHeight;
    b.Box(Area{area.left(), y - Pt(0.5), area.width(), Pt(0.5)}, kRule);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = y + double(i) * rowHeight;
        // Odd rows are shaded; the shading is a box, so Page puts it beneath the texts.
        if (i % 2 == 1)
            b.Box(Area{area.left(), top, area.width(), rowHeight}, kShade);
        b.Text(Area{area.left(), top, dateWidth, rowHeight}, rows[i].date, font, kCentre);
        b.Text(Area{area.left() + dateWidth, top, timeWidth, rowHeight}, rows[i].morning, font, kCentre);
        b.Text(Area{area.left() + dateWidth + timeWidth, top, timeWidth, rowHeight}, rows[i].evening, font, kCentre);
    }
}

// The one day's times in large type.
double DayPanelWidth(const SheetTextMeasure& m, const std::vector<ScheduleRow>& rows)
{
    double width = m.Advance(SheetFont(11, true), "Morgendämmerung");
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        width = std::max({width, m.Advance(SheetFont(22, true), texts.morning),
                          m.Advance(SheetFont(22, true), texts.evening), m.Advance(SheetFont(11), texts.date)});
    }
    // The widest of the label "Morgendämmerung" at 11 pt bold, the times at 22 pt bold and the
    // dates at 11 pt, plus 24 pt.
    return width + Pt(24);
}

void DayPanel(PageBuilder& b, const Area& area, const std::vector<ScheduleRow>& rows)
{
    double y = area.top();
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        const std::pair<const char*, std::string> entries[] = {
            {"Datum", texts.date}, {"Morgendämmerung", texts.morning}, {"Abenddämmerung", texts.evening}};
        for (const auto& [label, value] : entries) {
            // Each entry is a label in a 16 pt band, then its value: the date at 13 pt in an 18 pt
            // band, a time at 22 pt in a 30 pt band, then 8 pt of space.
            b.FittedText(Area{area.left(), y, area.width(), Pt(16)}, label, 11, false, kLeft, kGrey);
            y += Pt(16);
            const bool large = std::string(label) != "Datum";
            b.FittedText(Area{area.left(), y, area.width(), Pt(large ? 30 : 18)}, value, large ? 22 : 13, true, kLeft);
            y += Pt(large ? 30 : 18) + Pt(8);
        }
    }
}

// A page with the chart at the top left, the inputs and the legend (with the
// explanation of `marks` where given) below it and `panelWidth` at the right
// for the table or the day's times; returns the panel's area.
Area ChartPage(PageBuilder& b, const Area& body, const SheetContent& content, double panelWidth,
               const std::vector<RowMarks>* marks)
{
    // The left column is what the panel and the gap leave. Inputs and legend are measured first on
    // scratch builders so the chart can take all remaining height; down the page the order is
    // chart, legend, inputs, with 10 pt between them.
    const double leftWidth = body.width() - panelWidth - kGap;
    PageBuilder scratch(b.m);
    const std::vector<InputGroup> groups = InputGroups(content);
    const double inputsHeight = InputsBlock(scratch, 0, 0, leftWidth, groups, true);
    const double legendHeight = LegendHeight(b.m, leftWidth, content, marks);
    const double chartHeight = body.height() - inputsHeight - legendHeight - 2 * Pt(10);
    ChartBlock(b, Area{body.left(), body.top(), leftWidth, chartHeight}, content);
    double y = body.top() + chartHeight + Pt(10);
    y += LegendBlock(b, body.left(), y, leftWidth, content, marks) + Pt(10);
    InputsBlock(b, body.left(), y, leftWidth, groups, true);
    return Area{body.right() - panelWidth, body.top(), panelWidth, body.height()};
}

} // namespace

std::string SheetTitleText(const TableDescription& description)
{
    return "Dämmerungszeiten " + PeriodText(description.input) + " – " + PlaceLabel(description);
}

ChartData SheetChartData(const SheetContent& content, const PixelRect& frame)
{
    ChartData data;
    data.frame = frame;
    // A white face and the paper axis; the rest comes from the content.
    data.faceColour = MakeColour(255, 255, 255);
    data.period = ChartPeriodOf(content.description.input.period);
    data.grid = content.grid;
    data.morningColour = content.morningColour;
    data.eveningColour = content.eveningColour;
    data.rows = ChartRowsOf(content.rows);
    data.paperAxis = true;
    return data;
}

SheetTableTexts SheetTableOf(const SheetContent& content)
{
    // Three shapes: a day's rows alone without marks or legend, a month's (or no period's) rows
    // with marks, and a year as twelve month blocks headed by day numbers.
    const std::vector<RowMarks> marks = MarksOf(content);
    SheetTableTexts table;
    table.legend = MarkLegend(marks);
    if (content.description.input.period == Period::Day) {
        // A day's times stand alone, without marks.
        table.legend.clear();
        table.headings = {"Datum", "Morgendämmerung", "Abenddämmerung"};
        table.blocks.push_back(SheetTableBlock{"", {}});
        for (const ScheduleRow& row : content.rows)
            table.blocks.back().rows.push_back(TextsOf(row));
        return table;
    }
    if (content.description.input.period != Period::Year) {
        table.headings = {"Datum", "Morgendämmerung", "Abenddämmerung"};
        table.blocks.push_back(SheetTableBlock{"", MarkedRows(content.rows, marks)});
        return table;
    }
    // A year: the months side by side, each day by its number.
    table.headings = {"Tag", "Morgen", "Abend"};
    for (int month = 1; month <= 12; ++month)
        table.blocks.push_back(SheetTableBlock{MonthName(month), {}});
    for (std::size_t i = 0; i < content.rows.size(); ++i) {
        const ScheduleRow& row = content.rows[i];
        // Rows that are not calendar dates are left out; the rest go to the block of their month.
        if (!IsCalendarDate(row.date))
            continue;
        const RowMarks& m = marks[i];
        const RowTexts texts = TextsOf(row);
        table.blocks[std::size_t(row.date.month - 1)].rows.push_back(
            RowTexts{MarkedDay(std::to_string(row.date.day), m), MarkedTime(texts.morning, m.noDarkness, m.morningLimit),
                     MarkedTime(texts.evening, m.noDarkness, m.eveningLimit)});
    }
    return table;
}

std::array<std::string, 3> SheetFooterTexts(const SheetContent& content, int page, int pages)
{
    return {"Crepulo " + content.programVersion + ", erstellt am " + SheetDateText(content.createdOn),
            "SHA-256 der Textdatei: " + content.fingerprint,
            "Seite " + std::to_string(page) + " von " + std::to_string(pages)};
}

int SheetPageCount(Period period)
{
    // Matches the pages LayOutSheetPages builds: two for a year, one otherwise.
    return period == Period::Year ? 2 : 1;
}

std::string SheetFingerprint(std::string_view sha256Hex)
{
    // The first 16 hex digits, lowercased; a shorter input gives as many as it has.
    std::string digits(sha256Hex.substr(0, 16));
    for (char& c : digits)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return digits;
}

std::string SheetDateText(const TableDate& date)
{
    char text[32];
    // Day and month in two digits and the year in four, so day 5 of month 3 begins "05.03.".
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

SheetLayout LayOutSheetPages(const SheetContent& content, const SheetTextMeasure& measure)
{
    SheetLayout layout;
    constexpr double kPointsPerMm = 72.0 / 25.4;
    // The printable area is the page less both margins, taken from millimetres to points (72 per
    // 25.4 mm) and then to layout units, truncated to whole units.
    layout.width = int(Pt((kSheetPageWidthMm - 2 * kSheetMarginMm) * kPointsPerMm));
    layout.height = int(Pt((kSheetPageHeightMm - 2 * kSheetMarginMm) * kPointsPerMm));
    const double width = layout.width;
    const double height = layout.height;
    // The body lies below the heading band and ends 8 pt above the footer band.
    const Area body{0, kHeadingBand, width, height - kHeadingBand - kFooterBand - Pt(8)};
    const std::string title = SheetTitleText(content.description);
    const Period period = content.description.input.period;

    if (period == Period::Year) {
        // Overview: the chart with the inputs and the legend beside it.
        PageBuilder first(measure);
        Heading(first, width, title);
        // The year's overview keeps a 220 pt column at the right for the stacked inputs and the
        // legend; the chart takes the rest.
        const double sideWidth = Pt(220);
        ChartBlock(first, Area{body.left(), body.top(), body.width() - sideWidth - kGap, body.height()}, content);
        const double sideLeft = body.right() - sideWidth;
        first.Text(Area{sideLeft, body.top(), sideWidth, Pt(16)}, "Eingaben", SheetFont(11, true), kLeft);
        double y = body.top() + Pt(18);
        y += InputsBlock(first, sideLeft, y, sideWidth, InputGroups(content), false) + Pt(14);
        LegendBlock(first, sideLeft, y, sideWidth, content);
        Footer(first, width, height, content, 1, 2);
        layout.pages.push_back(std::move(first).Page());

        // The table: the twelve months side by side.
        PageBuilder second(measure);
        Heading(second, width, title);
        YearGrid(second, body, content, MarksOf(content));
        Footer(second, width, height, content, 2, 2);
        layout.pages.push_back(std::move(second).Page());
        return layout;
    }

    PageBuilder page(measure);
    Heading(page, width, title);
    if (period == Period::Day) {
        const Area panel = ChartPage(page, body, content, DayPanelWidth(measure, content.rows), nullptr);
        DayPanel(page, panel, content.rows);
    } else {
        // A month (or no period): the table's rows at the right, as large as they fit.
        double points = 9.5;
        // The table's size drops in half-point steps until the heading row and all rows at 1.5
        // times the size fit the body; 31 rows at 9.5 pt need 32 × 14.25 = 456 pt.
        while (points > kMinimumPoints && Pt(points * 1.5) * double(content.rows.size() + 1) > body.height())
            points -= 0.5;
        const std::vector<RowMarks> marks = MarksOf(content);
        const std::vector<RowTexts> shown = MarkedRows(content.rows, marks);
        // The panel is as wide as the table at the chosen size; the marks are passed so the legend
        // explains them.
        const Area panel = ChartPage(page, body, content, RowTableWidth(measure, shown, points), &marks);
        RowTable(page, panel, shown, points);
    }
    Footer(page, width, height, content, 1, 1);
    layout.pages.push_back(std::move(page).Page());
    return layout;
}
