#pragma once
// The main dialog's behaviour as one table of user steps and what the user
// sees after each: every field's bad values with their message, caption and
// where the focus goes, the lists, the radio buttons and check boxes, the
// refresh, the period lists, the selection highlight, the swatches, saving
// and the about box. The same table runs against the dialog layer with no
// toolkit (tests/dialog) and against each binding (tests/app for Qt): a
// binding's driver carries out the steps with its own input and reports what
// its controls show.

#include "chart/ChartTypes.h"
#include "dialog/DialogModel.h"

#include <optional>
#include <string>
#include <vector>

enum class Do
{
    Start,       // the dialog opens on `date`
    Click,       // a mouse click on `control`
    Choose,      // entry `number` of list `control`
    Type,        // a click into field `control`, its text replaced by `text`
    Focus,       // the focus moves to `control` (a click into it)
    ClickAt,     // a left click on the dialog's surface at (number, y)
    PressKey,    // `key` in the control with the focus
    SelectRows,  // table rows `number` and `y` selected (y < 0: only `number`)
    Menu,        // entry `command` of the table's context menu
};

struct UserStep
{
    Do what = Do::Start;
    Control control = Control::None;
    int number = 0;
    int y = -1;
    const char* text = nullptr;
    Key key = Key::Enter;
    TableCommand command = TableCommand::Copy;
    UtcDate date{2009, 6, 21};
    // The answers to the questions the step raises: a file name in the
    // scenario's folder (nullptr: the dialog is cancelled), a colour (none:
    // the picker is cancelled), the key that closes the about box.
    const char* fileAnswer = nullptr;
    std::optional<COLORREF> colourAnswer;
    Key aboutKey = Key::Enter;
};

enum class See
{
    Text,           // field `control` holds `text`
    Choice,         // list `control` shows entry `text` of `number` entries
    Checked,        // check box or radio `control` is checked (`number` 1) or not (0)
    Enabled,        // `control` is enabled (`number` 1) or not (0)
    Focus,          // `control` has the keyboard focus
    Rows,           // the table holds `number` rows
    Row,            // row `number` reads `text` ("date morning evening")
    Message,        // a box with `text` and `caption` was shown
    Refreshed,      // the table was built again (once)
    ChartRepainted, // the chart area was repainted
    AskedFileName,  // the save dialog opened on the name `text`
    AskedColour,    // the colour picker opened on colour `number`
    Colour,         // the curve colour of check box `control` is `number`
    AboutBox,       // the about box `text` was shown and closed
    Closed,         // the dialog has ended
    FileSize,       // the file `text` of the scenario's folder holds `number` bytes
    NoFile,         // the file `text` of the scenario's folder does not exist
    Clipboard,      // the clipboard holds `text`
};

// What the user sees after a step. Messages, refreshes, chart repaints,
// questions and the about box are checked both ways: what a line does not
// name did not happen.
struct Seen
{
    See what;
    Control control = Control::None;
    int number = 0;
    const char* text = nullptr;
    const char* caption = nullptr;
};

struct ScenarioLine
{
    UserStep step;
    std::vector<Seen> seen;
};

struct Scenario
{
    const char* name;
    std::vector<ScenarioLine> lines;
};

const std::vector<Scenario>& DialogScenarios();

// What a binding's test driver does: carries out a step with the binding's
// own input, answering its questions as the step says, and reports what the
// user sees.
class DialogDriver
{
public:
    virtual ~DialogDriver() = default;

    virtual void Carry(const UserStep& step, const std::string& folder) = 0;

    virtual std::string Text(Control field) = 0;
    virtual std::string Choice(Control list) = 0;
    virtual int Count(Control list) = 0;
    virtual bool Checked(Control button) = 0;
    virtual bool Enabled(Control control) = 0;
    virtual Control Focus() = 0;
    virtual std::vector<std::string> Rows() = 0;  // "2009-06-21 04:34 22:40"
    virtual COLORREF Colour(Control check) = 0;
    virtual bool Closed() = 0;
    virtual std::string Clipboard() = 0;

    // What happened since the last call.
    struct Happened
    {
        std::vector<std::pair<std::string, std::string>> messages;  // text, caption
        int refreshes = 0;
        bool chartRepainted = false;
        std::vector<std::string> fileNameQuestions;
        std::vector<COLORREF> colourQuestions;
        std::vector<std::string> aboutBoxes;  // captions
    };
    virtual Happened Take() = 0;
};

// Runs every line of `scenario` through `driver` with GoogleTest expectations.
void RunScenario(const Scenario& scenario, DialogDriver& driver);

// A row as the scenarios write it: "2009-06-21 04:34 22:40".
std::string RowText(const ScheduleRow& row);
