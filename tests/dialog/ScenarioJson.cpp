// Writes the scenario table (Scenarios.cpp) as JSON for the browser's replay
// (web/tests), so that the page is driven through the very steps the layer,
// the Qt dialog and the Windows dialog are:
//   dialog_scenarios_json > scenarios.json
// Controls are given by their template ids and object names, colours as
// 0x00BBGGRR numbers, dates as year, month, day.

#include "Scenarios.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

// Names each step kind for the replay; a value outside the enumerators gets no name.
const char* DoName(Do what)
{
    switch (what) {
    case Do::Start: return "Start";
    case Do::Click: return "Click";
    case Do::Choose: return "Choose";
    case Do::Type: return "Type";
    case Do::Focus: return "Focus";
    case Do::ClickAt: return "ClickAt";
    case Do::PressKey: return "PressKey";
    case Do::SelectRows: return "SelectRows";
    case Do::Menu: return "Menu";
    }
    return "";
}

const char* SeeName(See what)
{
    switch (what) {
    case See::Text: return "Text";
    case See::Choice: return "Choice";
    case See::Checked: return "Checked";
    case See::Enabled: return "Enabled";
    case See::Focus: return "Focus";
    case See::Rows: return "Rows";
    case See::Row: return "Row";
    case See::Message: return "Message";
    case See::Refreshed: return "Refreshed";
    case See::ChartRepainted: return "ChartRepainted";
    case See::AskedFileName: return "AskedFileName";
    case See::AskedColour: return "AskedColour";
    case See::Colour: return "Colour";
    case See::AboutBox: return "AboutBox";
    case See::Closed: return "Closed";
    case See::FileSize: return "FileSize";
    case See::NoFile: return "NoFile";
    case See::Clipboard: return "Clipboard";
    }
    return "";
}

const char* KeyName(Key key)
{
    switch (key) {
    case Key::Enter: return "Enter";
    case Key::Escape: return "Escape";
    case Key::Tab: return "Tab";
    }
    return "";
}

// Finds the command's name in the table menu entries, taking the first match.
const char* CommandName(TableCommand command)
{
    for (const TableMenuEntry& entry : TableMenuEntries()) {
        if (entry.command == command)
            return entry.name;
    }
    return "";
}

nlohmann::json ControlJson(Control control)
{
    // The name comes from the main template; a control without a template row gets an empty name
    // but keeps its id.
    const TemplateControl* row = FindControl(MainDialogTemplate(), control);
    return {{"id", int(control)}, {"name", row ? row->name : ""}};
}

std::string Text(const char* text)
{
    // Turns a null text into an empty string, so the JSON never holds a null there.
    return text ? text : "";
}

// The swatch that a click at (x, y) hits at start-up, as the check box it
// stands beside; none outside both.
nlohmann::json SwatchAt(int x, int y)
{
    // A default-constructed state gives the swatch positions at start-up; a click outside both
    // swatches gives null.
    const MainDialogState start;
    if (start.morningSwatch.Contains(x, y))
        return ControlJson(Control::CheckMorning);
    if (start.eveningSwatch.Contains(x, y))
        return ControlJson(Control::CheckEvening);
    return nullptr;
}

nlohmann::json StepJson(const UserStep& step)
{
    // Every step carries do, control, number and y; other keys appear only for the step kinds that
    // use them.
    nlohmann::json json{{"do", DoName(step.what)}, {"control", ControlJson(step.control)}, {"number", step.number},
                        {"y", step.y}};
    if (step.text)
        json["text"] = step.text;
    switch (step.what) {
    case Do::Start:
        json["date"] = {step.date.year, step.date.month, step.date.day};
        break;
    case Do::PressKey:
        json["key"] = KeyName(step.key);
        break;
    case Do::Menu:
        json["command"] = CommandName(step.command);
        break;
    case Do::ClickAt:
        json["swatch"] = SwatchAt(step.number, step.y);
        break;
    case Do::Click:
        // Only a click on Info carries aboutKey, the key the driver presses to close the about
        // box.
        if (step.control == Control::Info)
            json["aboutKey"] = KeyName(step.aboutKey);
        break;
    default:
        break;
    }
    // Both answers are always present, as null when the step has none, so the replay can tell "no
    // answer" from a missing key.
    json["fileAnswer"] = step.fileAnswer ? nlohmann::json(step.fileAnswer) : nlohmann::json(nullptr);
    json["colourAnswer"] = step.colourAnswer ? nlohmann::json(*step.colourAnswer) : nlohmann::json(nullptr);
    return json;
}

} // namespace

int main()
{
    nlohmann::json scenarios = nlohmann::json::array();
    for (const Scenario& scenario : DialogScenarios()) {
        nlohmann::json lines = nlohmann::json::array();
        for (const ScenarioLine& line : scenario.lines) {
            nlohmann::json seen = nlohmann::json::array();
            for (const Seen& s : line.seen)
                seen.push_back({{"see", SeeName(s.what)}, {"control", ControlJson(s.control)}, {"number", s.number},
                                {"text", Text(s.text)}, {"caption", Text(s.caption)}});
            lines.push_back({{"step", StepJson(line.step)}, {"seen", seen}});
        }
        scenarios.push_back({{"name", scenario.name}, {"lines", lines}});
    }
    // One scenario per array element, each with its name and its lines of step and seen; dump(1)
    // indents by one space.
    std::cout << scenarios.dump(1) << '\n';
    return 0;
}
