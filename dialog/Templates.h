#pragma once
// The dialog templates as data: template 102 (the main dialog) and template
// 100 (the about box), one row per control in template order, which is also
// the order of the tab chain. A binding makes its own controls from the rows.

#include "dialog/DialogUnits.h"

#include <span>

// The controls of the two templates by their template ids. Static texts have
// no id of their own (-1) and are found by their names.
enum class Control
{
    None = 0,
    Ok = 1,  // "Beenden" of the main dialog, "OK" of the about box
    Table = 1000,
    RadioYear = 1001,
    RadioMonth = 1002,
    RadioDay = 1003,
    Year = 1004,
    Month = 1005,
    Day = 1006,
    Country = 1008,
    Refresh = 1009,
    Save = 1010,
    ChartFrame = 1011,
    Info = 1012,
    CheckMorning = 1015,
    CheckEvening = 1016,
    City = 1017,
    CheckSummerTime = 1018,
    CheckGrid = 1019,
    MorningOffset = 1023,
    MorningHour = 1024,
    EveningOffset = 1025,
    MorningMinute = 1026,
    EveningHour = 1027,
    EveningMinute = 1028,
    Longitude = 1032,
    Latitude = 1033,
    TimeZone = 1034,
    Static = -1,
};

enum class ControlKind
{
    DropDownList,  // the rectangle's height includes the opened list
    Edit,
    CheckBox,
    RadioButton,
    PushButton,    // never pressed by Enter in the main dialog
    DefaultButton, // pressed by Enter (the about box's "OK")
    ListView,      // a report view
    GroupBox,      // a frame whose inside the dialog paints
    StaticText,    // left and top aligned
    WrappedText,   // left and top aligned, wrapped at word boundaries
};

// One control of a template.
struct TemplateControl
{
    ControlKind kind;
    Control id;
    const char* name;            // object name, by which tests and tools find the control
    const char* text;            // UTF-8; "" for lists, fields and the table
    dlu::DialogRect rect;        // dialog units
    const char* accessibleName;  // nullptr: the control's own text names it
    const char* labelFor;        // a static text: name of the input it names; else nullptr
};

struct DialogTemplate
{
    const char* caption;  // UTF-8
    int width;            // dialog units
    int height;
    std::span<const TemplateControl> controls;
};

// Template 102: "Crepulo", 715 x 258 units, 44 controls.
const DialogTemplate& MainDialogTemplate();
// Template 100: "Info über Crepulo", 250 x 133 units, 4 controls.
const DialogTemplate& AboutBoxTemplate();

// The row of `id` in `dialog`; nullptr when the template has no such control.
const TemplateControl* FindControl(const DialogTemplate& dialog, Control id);

// A column of the main dialog's table: its heading, its width in pixels and
// the heading a screen reader reads in full.
struct TableColumn
{
    const char* heading;  // UTF-8
    int width;            // pixels
    const char* spokenHeading;
};

// The table's three columns: the date, the morning, the evening.
std::span<const TableColumn> TableColumns();
