/*
 * Builds the shared table of main-dialog scenarios and runs any one of them against a
 * DialogDriver. Small factory functions turn each user action into a UserStep and each expected
 * observation into a Seen record. MakeScenarios groups these into named scenarios, and
 * DialogScenarios builds that table once, on first use. RunScenario gives each scenario a fresh
 * temporary folder and carries out each line's step through the driver. It then takes what the
 * driver reports happened, checks each expected control state directly, and compares the
 * event-type observations (messages, refreshes, repaints, questions, about boxes) as complete
 * lists, so anything a line leaves out must not have happened.
 */
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using C = Control;

// Default caption for every expected message box; Message uses it unless a caller passes another
// caption.
const char* const kInfo = "Information...";
// Texts a field shows when its value is out of range, each naming the accepted bounds. The offset,
// hour and minute texts are shared by the morning and evening fields of the same kind.
const char* const kLongitudeMessage = "Es dürfen nur Werte zwischen \"-180\" und \"180\" eingegeben werden.";
const char* const kLatitudeMessage = "Es dürfen nur Werte zwischen \"-90\" und \"90\" eingegeben werden.";
const char* const kTimeZoneMessage = "Es dürfen nur Werte zwischen \"-12\" und \"12\" eingegeben werden.";
const char* const kOffsetMessage = "Es dürfen nur Werte zwischen \"-60\" und \"60\" eingegeben werden.";
const char* const kHourMessage = "Es dürfen nur Werte zwischen \"0\" und \"23\" eingegeben werden.";
const char* const kMinuteMessage = "Es dürfen nur Werte zwischen \"0\" und \"59\" eingegeben werden.";

// Common builder for all steps. The two integers mean different things per step: a list position,
// a pair of table rows, or click coordinates. The default y of -1 makes a row selection pick a
// single row.
UserStep Make(Do what, Control control = Control::None, int number = 0, int y = -1)
{
    UserStep step;
    step.what = what;
    step.control = control;
    step.number = number;
    step.y = y;
    return step;
}

// The default date matches the UserStep default, and the StartUp expectations rely on it: 21 June
// 2009 is day 31+28+31+30+31+21 = 172 of the year, so it is row 171 of the zero-based year table.
UserStep Start(UtcDate date = {2009, 6, 21})
{
    UserStep step = Make(Do::Start);
    step.date = date;
    return step;
}
UserStep Click(Control control)
{
    return Make(Do::Click, control);
}
// The position is the zero-based entry index: Choose(C::Country, 17) selects Portugal, the
// eighteenth entry of the country list.
UserStep Choose(Control list, int position)
{
    return Make(Do::Choose, list, position);
}
// Only replaces the text. The field is checked when something moves focus away from it, so a Type
// step on its own usually expects nothing.
UserStep Type(Control field, const char* text)
{
    UserStep step = Make(Do::Type, field);
    step.text = text;
    return step;
}
UserStep Focus(Control control)
{
    return Make(Do::Focus, control);
}
UserStep Press(Key key)
{
    UserStep step = Make(Do::PressKey);
    step.key = key;
    return step;
}
// The x coordinate travels in number and y in y. The answer is what the colour picker returns if
// the click opens one; an empty optional cancels the picker.
UserStep ClickAt(int x, int y, std::optional<COLORREF> answer)
{
    UserStep step = Make(Do::ClickAt, C::None, x, y);
    step.colourAnswer = answer;
    return step;
}
// A Save click with the file dialog's answer attached. A nullptr answer cancels the dialog, so no
// file is written.
UserStep SaveAs(const char* fileName)
{
    UserStep step = Make(Do::Click, C::Save);
    step.fileAnswer = fileName;
    return step;
}
// The default of -1 for other selects only the given row.
UserStep Select(int row, int other = -1)
{
    return Make(Do::SelectRows, C::None, row, other);
}
UserStep Menu(TableCommand command)
{
    UserStep step = Make(Do::Menu);
    step.command = command;
    return step;
}
// A click on the Info button, carrying the key that will close the about box if one opens.
UserStep AboutWith(Key key)
{
    UserStep step = Make(Do::Click, C::Info);
    step.aboutKey = key;
    return step;
}

Seen Text(Control field, const char* text)
{
    return {See::Text, field, 0, text};
}
// The count is the number of entries the list must hold; RunScenario checks it with Count
// alongside the selected text.
Seen Choice(Control list, const char* text, int count)
{
    return {See::Choice, list, count, text};
}
// Booleans travel in number as 1 or 0, and RunScenario compares number != 0 with the driver's
// state. Enabled uses the same encoding.
Seen Checked(Control control, bool checked)
{
    return {See::Checked, control, checked ? 1 : 0};
}
Seen Enabled(Control control, bool enabled)
{
    return {See::Enabled, control, enabled ? 1 : 0};
}
Seen FocusOn(Control control)
{
    return {See::Focus, control};
}
Seen Rows(int count)
{
    return {See::Rows, C::None, count};
}
// The row index is zero-based. RunScenario asserts that the row exists before comparing its text.
Seen Row(int row, const char* text)
{
    return {See::Row, C::None, row, text};
}
// RunScenario collects these as text and caption pairs and compares them, in order, with the
// messages the driver reports.
Seen Message(const char* text, const char* caption = kInfo)
{
    return {See::Message, C::None, 0, text, caption};
}
// Markers with no data. Listing kRefreshed in a line means exactly one refresh must have happened,
// and listing kRepainted means a repaint must have happened; leaving either out means it must not
// have happened.
const Seen kRefreshed{See::Refreshed};
const Seen kRepainted{See::ChartRepainted};
Seen AskedFileName(const char* name)
{
    return {See::AskedFileName, C::None, 0, name};
}
// The colour is stored in the int number field and cast back to COLORREF when RunScenario checks
// it.
Seen AskedColour(COLORREF colour)
{
    return {See::AskedColour, C::None, int(colour)};
}
Seen Colour(Control check, COLORREF colour)
{
    return {See::Colour, check, int(colour)};
}
// The name is relative to the scenario's folder. RunScenario reads a missing file as -1 bytes, so
// it cannot match any expected size.
Seen FileSize(const char* name, int bytes)
{
    return {See::FileSize, C::None, bytes, name};
}

// A refused value: the message, the field written back as 0, the focus where
// the user moved it.
std::vector<Seen> Refused(Control field, const char* message, const char* zero, Control focus)
{
    return {Message(message), Text(field, zero), FocusOn(focus)};
}

// Each scenario is a list of lines, and each line pairs one step with everything to check after
// it. Expected field, list and row values are the dialog's display texts, so a change in
// formatting or in the location table changes these lines too.
std::vector<Scenario> MakeScenarios()
{
    // The default curve colours. The start state and the swatch clicks are checked against them.
    const COLORREF blue = kMorningStartColour;
    const COLORREF green = kEveningStartColour;
    // A line with an empty expectation list still asserts something: the step caused no message,
    // refresh, repaint or question. This is how the Type steps before a Tab are written.
    return {
        {"StartUp",
         {{Start(),
           {kRefreshed, kRepainted, FocusOn(C::Country), Choice(C::Country, "Deutschland", 22),
            Choice(C::City, "PLZ=46", 100), Text(C::Longitude, "6.000"), Text(C::Latitude, "51.000"),
            Text(C::TimeZone, "1"), Text(C::MorningOffset, "0"), Text(C::MorningHour, "00"),
            Text(C::MorningMinute, "00"), Text(C::EveningOffset, "0"), Text(C::EveningHour, "23"),
            Text(C::EveningMinute, "59"), Checked(C::RadioYear, true), Checked(C::RadioMonth, false),
            Checked(C::RadioDay, false), Checked(C::CheckSummerTime, true), Checked(C::CheckMorning, true),
            Checked(C::CheckEvening, true), Checked(C::CheckGrid, false), Choice(C::Year, "2009", 200),
            Choice(C::Month, "Jun", 12), Choice(C::Day, "21", 30), Enabled(C::Year, true), Enabled(C::Month, false),
            Enabled(C::Day, false), Enabled(C::MorningHour, true), Enabled(C::EveningMinute, true), Rows(365),
            Row(0, "2009-01-01 07:59 17:18"), Row(171, "2009-06-21 04:34 22:40"), Colour(C::CheckMorning, blue),
            Colour(C::CheckEvening, green)}},
          // The date is the UTC date; 29 February shown on a common year's list end.
          {Start({2100, 2, 29}), {kRefreshed, kRepainted, FocusOn(C::Country), Choice(C::Year, "2099", 200),
                                  Choice(C::Month, "Feb", 12), Choice(C::Day, "28", 28), Rows(365)}}}},

        {"FieldsRefuseValuesOutOfRange",
         {{Start(), {kRefreshed, kRepainted, FocusOn(C::Country)}},
          {Type(C::Longitude, "200"), {Text(C::Longitude, "200"), FocusOn(C::Longitude)}},
          {Press(Key::Tab), Refused(C::Longitude, kLongitudeMessage, "0.000", C::Latitude)},
          {Type(C::Latitude, "90.01"), {}},
          {Press(Key::Tab), Refused(C::Latitude, kLatitudeMessage, "0.000", C::CheckSummerTime)},
          {Type(C::TimeZone, "13"), {}},
          {Press(Key::Tab), Refused(C::TimeZone, kTimeZoneMessage, "0", C::CheckGrid)},
          {Type(C::EveningOffset, "61"), {}},
          {Press(Key::Tab), Refused(C::EveningOffset, kOffsetMessage, "0", C::EveningHour)},
          {Type(C::EveningHour, "24"), {}},
          {Press(Key::Tab), Refused(C::EveningHour, kHourMessage, "0", C::Refresh)},
          {Type(C::EveningMinute, "60"), {}},
          {Press(Key::Tab), Refused(C::EveningMinute, kMinuteMessage, "0", C::Save)},
          {Type(C::MorningOffset, "-61"), {}},
          {Press(Key::Tab), Refused(C::MorningOffset, kOffsetMessage, "0", C::MorningHour)},
          {Type(C::MorningHour, "-1"), {}},
          {Press(Key::Tab), Refused(C::MorningHour, kHourMessage, "0", C::MorningMinute)},
          {Type(C::MorningMinute, "75"), {}},
          {Press(Key::Tab), Refused(C::MorningMinute, kMinuteMessage, "0", C::Country)},
          // Moving into another field checks the one left; the table stays.
          {Type(C::Longitude, "-180.5"), {}},
          {Type(C::Latitude, "12.3456"), Refused(C::Longitude, kLongitudeMessage, "0.000", C::Latitude)},
          {Focus(C::TimeZone), {Text(C::Latitude, "12.346"), FocusOn(C::TimeZone), Rows(365)}}}},

        {"FieldsNormaliseAcceptedValues",
         {{Start(), {kRefreshed, kRepainted, FocusOn(C::Country)}},
          {Type(C::Longitude, "180"), {}},
          {Focus(C::Latitude), {Text(C::Longitude, "180.000")}},
          {Type(C::Latitude, "51,5"), {}},
          {Focus(C::TimeZone), {Text(C::Latitude, "51.000")}},
          {Type(C::TimeZone, "2.5"), {}},
          {Focus(C::EveningOffset), {Text(C::TimeZone, "2")}},
          {Type(C::EveningOffset, "-60"), {}},
          {Focus(C::MorningOffset), {Text(C::EveningOffset, "-60")}},
          {Type(C::MorningOffset, "60"), {}},
          {Focus(C::MorningMinute), {Text(C::MorningOffset, "60")}},
          {Type(C::MorningMinute, "007"), {}},
          {Focus(C::MorningHour), {Text(C::MorningMinute, "7"), Text(C::MorningHour, "00")}},
          {Type(C::MorningHour, "abc"), {}},
          {Focus(C::EveningHour), {Text(C::MorningHour, "0")}}}},

        {"AFieldTakesEffectAtTheNextRefresh",
         {{Start(), {kRefreshed, kRepainted}},
          {Type(C::Longitude, "13.75"), {Row(171, "2009-06-21 04:34 22:40")}},
          // The click on the button checks the field first, then refreshes.
          {Click(C::Refresh),
           {kRefreshed, kRepainted, Text(C::Longitude, "13.750"), FocusOn(C::Refresh), Rows(365),
            Row(171, "2009-06-21 04:06 22:12")}},
          // A click answered by a field's message does nothing more.
          {Type(C::TimeZone, "15"), {}},
          {Click(C::Refresh), Refused(C::TimeZone, kTimeZoneMessage, "0", C::Refresh)},
          {Click(C::CheckSummerTime), {kRefreshed, kRepainted, Checked(C::CheckSummerTime, false),
                                       Row(171, "2009-06-21 02:06 20:12")}}}},

        {"LocationLists",
         {{Start(), {kRefreshed, kRepainted}},
          {Choose(C::Country, 17),
           {kRefreshed, kRepainted, FocusOn(C::Country), Choice(C::Country, "Portugal", 22),
            Choice(C::City, "Faro", 3), Text(C::Longitude, "-8.000"), Text(C::Latitude, "37.000"),
            Text(C::TimeZone, "0")}},
          {Choose(C::Country, 6), {kRefreshed, kRepainted, Choice(C::City, "Bordeaux", 12)}},
          {Choose(C::City, 3),
           {kRefreshed, kRepainted, FocusOn(C::City), Choice(C::City, "Le Havre", 12), Text(C::Longitude, "0.000"),
            Text(C::Latitude, "49.000"), Text(C::TimeZone, "1")}},
          // Typed values leave both lists as they are; a choice overwrites them.
          {Type(C::Longitude, "7"), {Choice(C::City, "Le Havre", 12)}},
          {Choose(C::Country, 21),
           {kRefreshed, kRepainted, Text(C::Longitude, "23.000"), Choice(C::City, "Athen", 13)}},
          {Choose(C::City, 12), {kRefreshed, kRepainted, Choice(C::City, "Zagreb", 13)}},
          {Choose(C::Country, 4), {kRefreshed, kRepainted, Choice(C::City, "Tallinn", 1)}}}},

        {"PeriodRadiosAndLists",
         {{Start({2009, 1, 31}), {kRefreshed, kRepainted}},
          {Click(C::RadioMonth),
           {kRefreshed, kRepainted, Checked(C::RadioMonth, true), Checked(C::RadioYear, false),
            Enabled(C::Year, true), Enabled(C::Month, true), Enabled(C::Day, false), Rows(31),
            Row(30, "2009-01-31 07:37 18:00")}},
          {Choose(C::Month, 1), {kRefreshed, kRepainted, Choice(C::Day, "1", 28), Rows(28)}},
          {Click(C::RadioDay), {kRefreshed, kRepainted, Enabled(C::Day, true), Rows(1), Row(0, "2009-02-01 07:36 18:02")}},
          {Choose(C::Day, 27), {kRefreshed, kRepainted, Rows(1), Row(0, "2009-02-28 06:48 18:47")}},
          {Choose(C::Year, 112), {kRefreshed, kRepainted, Choice(C::Day, "1", 29), Choice(C::Year, "2012", 200)}},
          {Choose(C::Day, 28), {kRefreshed, kRepainted, Row(0, "2012-02-29 06:47 18:48")}},
          {Click(C::RadioYear),
           {kRefreshed, kRepainted, Enabled(C::Month, false), Enabled(C::Day, false), Rows(366),
            Choice(C::Day, "29", 29)}}}},

        {"CheckBoxesRedrawTheChartOnly",
         {{Start(), {kRefreshed, kRepainted}},
          {Click(C::CheckMorning),
           {kRepainted, Checked(C::CheckMorning, false), Enabled(C::MorningOffset, false),
            Enabled(C::MorningHour, false), Enabled(C::MorningMinute, false), Enabled(C::EveningOffset, true)}},
          {Click(C::CheckEvening),
           {kRepainted, Checked(C::CheckEvening, false), Enabled(C::EveningOffset, false),
            Enabled(C::EveningHour, false), Enabled(C::EveningMinute, false)}},
          {Click(C::CheckGrid), {kRepainted, Checked(C::CheckGrid, true)}},
          {Click(C::CheckMorning), {kRepainted, Enabled(C::MorningMinute, true)}},
          {Click(C::CheckSummerTime), {kRefreshed, kRepainted, Row(171, "2009-06-21 03:34 21:40")}}}},

        {"SelectionHighlightsAndCopies",
         {{Start(), {kRefreshed, kRepainted}},
          {Select(171, 172), {kRepainted, Rows(365)}},
          {Menu(TableCommand::Copy), {{See::Clipboard, C::None, 0, "2009-06-21\t\t04:34\t\t22:40\n2009-06-22\t\t04:34\t\t22:40\n"}}},
          {Click(C::Refresh), {kRefreshed, kRepainted, FocusOn(C::Refresh)}}}},

        {"SwatchesPickTheCurveColours",
         {{Start(), {kRefreshed, kRepainted}},
          {ClickAt(662, 216, 0), {}},
          {ClickAt(645, 233, 0), {}},
          {ClickAt(200, 200, 0), {}},
          {ClickAt(645, 216, 0), {AskedColour(blue), kRepainted, Colour(C::CheckMorning, 0), Colour(C::CheckEvening, green)}},
          {ClickAt(661, 232, std::nullopt), {AskedColour(0), kRepainted, Colour(C::CheckMorning, 0)}},
          {ClickAt(650, 140, MakeColour(0x12, 0x34, 0x56)),
           {AskedColour(green), kRepainted, Colour(C::CheckEvening, MakeColour(0x12, 0x34, 0x56))}}}},

        {"SaveWritesTheTableAsShown",
         {{Start(), {kRefreshed, kRepainted}},
          {SaveAs(nullptr), {AskedFileName("Crepulo - Land-Deutschland - Stadt-PLZ=46.txt"), FocusOn(C::Save)}},
          {SaveAs("tabelle.txt"),
           {AskedFileName("Crepulo - Land-Deutschland - Stadt-PLZ=46.txt"), FileSize("tabelle.txt", 9545)}},
          {Choose(C::Country, 1), {kRefreshed, kRepainted}},
          {SaveAs(nullptr), {AskedFileName("Crepulo - Land-Belgien - PLZ-Antwerpen.txt")}},
          {Choose(C::Country, 15), {kRefreshed, kRepainted}},
          {Choose(C::City, 4), {kRefreshed, kRepainted}},
          {Click(C::RadioDay), {kRefreshed, kRepainted}},
          {SaveAs("tag"), {AskedFileName("Crepulo - Land-Österreich - Stadt-Bruck-mur.txt"), FileSize("tag", 81)}}}},

        {"KeysAboutBoxAndEnd",
         {{Start(), {kRefreshed, kRepainted}},
          {Type(C::Longitude, "200"), {}},
          {Press(Key::Enter), {Text(C::Longitude, "200"), FocusOn(C::Longitude)}},
          {Press(Key::Escape), {Text(C::Longitude, "200"), FocusOn(C::Longitude)}},
          {AboutWith(Key::Enter), {Message(kLongitudeMessage), Text(C::Longitude, "0.000"), FocusOn(C::Info)}},
          {AboutWith(Key::Enter), {{See::AboutBox, C::None, 0, "Info über Crepulo"}}},
          {AboutWith(Key::Escape), {{See::AboutBox, C::None, 0, "Info über Crepulo"}}},
          {Click(C::Ok), {{See::Closed}}}}},
    };
}

} // namespace

// The function-local static builds the table on the first call and keeps it for the rest of the
// run. Names and texts are string literals, so their pointers stay valid.
const std::vector<Scenario>& DialogScenarios()
{
    static const std::vector<Scenario> scenarios = MakeScenarios();
    return scenarios;
}

// Joins the row's three texts with single spaces. This gives the same form a See::Row expectation
// uses, for example "2009-06-21 04:34 22:40".
std::string RowText(const ScheduleRow& row)
{
    const RowTexts texts = TextsOf(row);
    return texts.date + " " + texts.morning + " " + texts.evening;
}

namespace {

// Names a control for failure output by its entry in the main dialog template. If the template has
// no entry for the control, it falls back to "control" plus the control's number.
std::string NameOf(Control control)
{
    if (const TemplateControl* row = FindControl(MainDialogTemplate(), control))
        return row->name;
    return "control " + std::to_string(int(control));
}

} // namespace

// Failures are recorded with EXPECT, so later checks and lines still run after one fails. The
// exception is a Row expectation beyond the end of the table, whose ASSERT ends this call at once.
void RunScenario(const Scenario& scenario, DialogDriver& driver)
{
    // Each scenario gets its own folder under the system temp directory, emptied before the run.
    // This stops a file left by an earlier run or another scenario from satisfying a FileSize
    // check.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string("crepulo-scenario-") + scenario.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Counts lines from 1 for the trace text.
    int number = 0;
    for (const ScenarioLine& line : scenario.lines) {
        // SCOPED_TRACE adds the scenario name and line number to every failure raised during this
        // iteration.
        SCOPED_TRACE(scenario.name + std::string(", line ") + std::to_string(++number));
        // The driver receives the folder so that a step's file answer names a file inside it.
        driver.Carry(line.step, folder.string());
        // Take is called right after the step, so the events it returns belong to this line alone.
        const DialogDriver::Happened happened = driver.Take();

        // These collect the event-type expectations in the order they are written. After the loop
        // they are compared as whole lists with what Take returned.
        std::vector<std::pair<std::string, std::string>> messages;
        std::vector<std::string> fileNames;
        std::vector<COLORREF> colours;
        std::vector<std::string> aboutBoxes;
        // These are flags, not counts: listing kRefreshed twice still expects exactly one refresh.
        bool refreshed = false;
        bool repainted = false;
        for (const Seen& seen : line.seen) {
            // A Seen entry without text compares against an empty string.
            const std::string text = seen.text ? seen.text : "";
            switch (seen.what) {
            case See::Text:
                EXPECT_EQ(driver.Text(seen.control), text) << NameOf(seen.control);
                break;
            case See::Choice:
                EXPECT_EQ(driver.Choice(seen.control), text) << NameOf(seen.control);
                EXPECT_EQ(driver.Count(seen.control), seen.number) << NameOf(seen.control);
                break;
            case See::Checked:
                EXPECT_EQ(driver.Checked(seen.control), seen.number != 0) << NameOf(seen.control);
                break;
            case See::Enabled:
                EXPECT_EQ(driver.Enabled(seen.control), seen.number != 0) << NameOf(seen.control);
                break;
            case See::Focus:
                // Both sides pass through NameOf, so a focus mismatch reports control names rather
                // than numbers.
                EXPECT_EQ(NameOf(driver.Focus()), NameOf(seen.control));
                break;
            case See::Rows:
                EXPECT_EQ(int(driver.Rows().size()), seen.number);
                break;
            case See::Row: {
                const std::vector<std::string> rows = driver.Rows();
                // Stops the scenario here if the table has fewer rows than the expected index, so
                // the index below is never out of range.
                ASSERT_LT(std::size_t(seen.number), rows.size());
                EXPECT_EQ(rows[std::size_t(seen.number)], text);
                break;
            }
            case See::Message:
                messages.emplace_back(text, seen.caption);
                break;
            case See::Refreshed:
                refreshed = true;
                break;
            case See::ChartRepainted:
                repainted = true;
                break;
            case See::AskedFileName:
                fileNames.push_back(text);
                break;
            case See::AskedColour:
                // Converts the stored int back to the colour the picker is expected to open on.
                colours.push_back(COLORREF(seen.number));
                break;
            case See::Colour:
                EXPECT_EQ(driver.Colour(seen.control), COLORREF(seen.number)) << NameOf(seen.control);
                break;
            case See::AboutBox:
                aboutBoxes.push_back(text);
                break;
            case See::Closed:
                EXPECT_TRUE(driver.Closed());
                break;
            case See::FileSize:
                // A missing file yields -1 instead of throwing from file_size, so the expectation
                // simply fails.
                EXPECT_EQ(std::filesystem::exists(folder / text) ? int(std::filesystem::file_size(folder / text)) : -1,
                          seen.number)
                    << text;
                break;
            case See::NoFile:
                EXPECT_FALSE(std::filesystem::exists(folder / text)) << text;
                break;
            case See::Clipboard:
                EXPECT_EQ(driver.Clipboard(), text);
                break;
            }
        }
        // The messages must match in number, text, caption and order.
        EXPECT_EQ(happened.messages, messages);
        // Exactly one refresh when kRefreshed is listed and none otherwise, so a step that
        // refreshes twice fails.
        EXPECT_EQ(happened.refreshes, refreshed ? 1 : 0);
        EXPECT_EQ(happened.chartRepainted, repainted);
        EXPECT_EQ(happened.fileNameQuestions, fileNames);
        EXPECT_EQ(happened.colourQuestions, colours);
        EXPECT_EQ(happened.aboutBoxes, aboutBoxes);
        // Only a click on Ok may end the dialog; after every other step the dialog must still be
        // open.
        if (line.step.what != Do::Click || line.step.control != Control::Ok) {
            EXPECT_FALSE(driver.Closed());
        }
    }
    // Removes the folder and any files the scenario saved.
    std::filesystem::remove_all(folder);
}
