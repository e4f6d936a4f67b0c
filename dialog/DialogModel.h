#pragma once
// The main dialog without a toolkit: the state of every control (texts, list
// entries and choices, check states, enabled states, the focus), the table's
// rows and selection, the chart's colours, and every rule of the dialog as a
// step on that state. A user step goes in; out come, in order, the effects the
// toolkit must carry out: show a message, fill the table, repaint the chart,
// move the focus, ask for a file name or a colour. A question is answered with
// the matching Answer step. A binding (Qt, Win32, the browser) shows the
// state, turns its controls' notifications into steps and carries out the
// effects; it holds no rule of its own.

#include "chart/ChartTypes.h"
#include "dialog/DialogUnits.h"
#include "dialog/Templates.h"
#include "dialog/UtcDate.h"
#include "schedule/Formats.h"
#include "schedule/Schedule.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class MessageKind
{
    Information,  // information icon
    Error,        // error icon
};

// A drop-down list: its entries in insertion order and the chosen position
// (-1: none).
struct ListState
{
    std::vector<std::string> entries;
    int selected = -1;
    bool enabled = true;

    bool operator==(const ListState&) const = default;
};

// An edit field: its text as typed or written back (UTF-8).
struct FieldState
{
    std::string text;
    bool enabled = true;

    bool operator==(const FieldState&) const = default;
};

// What the rows on screen were computed from, as read at the refresh that
// made them. It describes the result; the inputs live in their controls.
struct TableMade
{
    ScheduleInput input;
    std::string longitudeText;
    std::string latitudeText;
    std::string timeZoneText;
    std::optional<PlaceChoice> place;  // the list entries chosen then
};

// The table as shown and what it was made from: what every output of the
// table's context menu starts from.
struct ShownTable
{
    std::vector<ScheduleRow> rows;  // every row, as the table shows it
    TableDescription description;   // the inputs of the refresh that made the rows
    std::string countryText;        // the country and place lists, for file names
    std::string placeText;
    int placePosition = 0;
    COLORREF morningColour = kMorningStartColour;  // the chart's curve colours
    COLORREF eveningColour = kEveningStartColour;
};

struct MainDialogState
{
    ListState country;
    ListState city;
    ListState year;
    ListState month;
    ListState day;
    FieldState longitude;
    FieldState latitude;
    FieldState timeZone;
    FieldState morningOffset;
    FieldState morningHour;
    FieldState morningMinute;
    FieldState eveningOffset;
    FieldState eveningHour;
    FieldState eveningMinute;
    bool radioYear = false;
    bool radioMonth = false;
    bool radioDay = false;
    bool summerTime = false;
    bool morning = false;  // "Morgen Dämmerung": the morning curve and its fields
    bool evening = false;  // "Abend Dämmerung"
    bool grid = false;
    std::vector<ScheduleRow> rows;  // the table, in order
    std::vector<int> selectedRows;  // ascending
    COLORREF morningColour = kMorningStartColour;
    COLORREF eveningColour = kEveningStartColour;
    PixelRect morningSwatch{645, 216, 662, 233};
    PixelRect eveningSwatch{645, 130, 662, 147};
    Control focus = Control::None;  // the control with the keyboard focus
    TableMade made;
    bool comparisonOpen = false;  // the comparison window follows the table while open
};

// The file types a save dialog offers.
struct FileTypeText
{
    std::string filter;     // as the file dialog lists it: "CSV (*.csv)"
    std::string extension;  // the ending with its dot: ".csv"

    bool operator==(const FileTypeText&) const = default;
};

// What a save dialog with file types is opened with.
struct SaveRequest
{
    std::string title;
    std::string suggestedName;
    std::vector<FileTypeText> types;  // the first is chosen at first

    bool operator==(const SaveRequest&) const = default;
};

// The answer of such a dialog: the full path and the position of the chosen type.
struct ChosenFile
{
    std::string path;
    int type = 0;
};

// A file handed to the user as a download (the browser's way of saving): its
// name and its bytes.
struct FileDownload
{
    std::string name;
    std::string bytes;
};

enum class EffectKind
{
    ShowMessage,     // a modal box with `text`, `caption`, `icon` and one OK button;
                     // a field's check names the field in `control`
    FillTable,       // the table's rows were replaced: show `rows`, nothing selected
    RepaintChart,    // the chart area is painted again from the state
    RepaintSwatch,   // the swatch `rect` is painted again
    MoveFocus,       // the keyboard focus goes to `control`
    AskFileName,     // the text file's save dialog on `text`; answer: AnswerFileName
    AskSaveFile,     // a save dialog with file types, `request`; answer: AnswerSaveFile
    AskColour,       // the colour picker on `colour`; answer: AnswerColour
    OpenAboutBox,    // template 100, modal
    CloseDialog,     // the dialog ends
    CopyText,        // `text` onto the clipboard
    PrintSheet,      // the print dialog, then the year sheet of TableAsShown()
    SaveSheetPdf,    // the PDF save dialog, then the year sheet of TableAsShown()
    ShowComparison,  // the comparison window opens in front (see dialog/TableChecks.h)
    UpdateComparison,  // the open comparison window shows the new table
};

struct Effect
{
    Effect() = default;
    Effect(EffectKind what)
        : kind(what)
    {
    }

    EffectKind kind = EffectKind::RepaintChart;
    std::string text;
    std::string caption;
    MessageKind icon = MessageKind::Information;
    Control control = Control::None;
    PixelRect rect{};
    COLORREF colour = 0;
    SaveRequest request;

    bool operator==(const Effect& other) const
    {
        return kind == other.kind && text == other.text && caption == other.caption && icon == other.icon
               && control == other.control && rect.left == other.rect.left && rect.top == other.rect.top
               && rect.right == other.rect.right && rect.bottom == other.rect.bottom && colour == other.colour
               && request == other.request;
    }
};

using Effects = std::vector<Effect>;

// The answer to a file question by download: the file, or none with the
// effects that say why (an error box).
struct DownloadAnswer
{
    std::optional<FileDownload> file;
    Effects effects;
};

enum class Key
{
    Enter,
    Escape,
    Tab,
};

// The entries of the table's context menu.
enum class TableCommand
{
    Copy,           // "Kopieren": the selected rows as lines of the text file
    Print,          // "Drucken...": the year sheet
    SavePdf,        // "Als PDF speichern...": the year sheet
    Export,         // "Exportieren...": CSV, JSON, iCalendar
    CheckSettings,  // "Einstellungen prüfen..."
    Compare,        // "Mit wahrer Dämmerung vergleichen..."
};

struct TableMenuEntry
{
    TableCommand command;
    const char* name;      // object name of its action
    const char* text;      // UTF-8, "&" before the accelerator
    const char* shortcut;  // portable text ("Ctrl+C"); "" for none
    bool separatorBefore;
};

// The context menu in menu order.
std::span<const TableMenuEntry> TableMenuEntries();

// The caption of the field checks' messages and of a failed save.
inline constexpr const char* kInformationCaption = "Information...";
inline constexpr const char* kErrorCaption = "Fehler...";
// The caption of the settings check's box (UTF-8).
inline constexpr const char* kSettingsCheckCaption = "Einstellungen prüfen";
// The caption of the comparison window and of the box that refuses it (UTF-8).
inline constexpr const char* kComparisonCaption = "Vergleich mit der wahren Dämmerung";
// What the settings check and the comparison say in a build without the true
// twilight (no ERFA), instead of doing nothing.
inline constexpr const char* kWithoutTrueTwilight =
    "Die Prüfung der Einstellungen und der Vergleich mit der wahren Dämmerung sind in dieser Ausgabe von Crepulo "
    "nicht enthalten.";

// The suggested file name of an output: the text file's name with `ending`
// (".pdf") in place of ".txt", a slash in a place name made a dash.
std::string SuggestedOutputName(const std::string& country, const std::string& place, int placePosition,
                                std::string_view ending);

// `path` with the ending of `types[chosen]`: unchanged when its file name ends
// in it (letter case aside), the ending of another offered type replaced by
// it, otherwise the ending added ("plan" and "plan.json" give "plan.csv" for
// CSV; "plan.txt" gives "plan.txt.csv").
std::string PathWithTypeEnding(const std::string& path, const std::vector<FileTypeText>& types, int chosen);

// The file types of "Exportieren...": CSV, JSON and iCalendar, in the order
// of TableFormats().
std::vector<FileTypeText> ExportFileTypes();

// Writes `bytes` to `path` whole or not at all; a failure gives the error box
// that names what was being saved (`what`, e.g. "die Tabelle").
Effects WriteOutput(const std::string& path, std::string_view bytes, std::string_view what);

class DialogModel
{
public:
    using Clock = std::function<std::chrono::sys_seconds()>;

    // `now` stamps the calendar export (the system clock when empty).
    explicit DialogModel(Clock now = {});

    const MainDialogState& State() const { return m_state; }

    // ---- User steps, as a user takes them. Each moves the focus where the
    // toolkit moves it, then acts.

    // Start-up: every control to its start value, the first table, the focus
    // on the country list.
    Effects Start(const UtcDate& today);
    // A mouse click on a control. A control that takes the focus gets it
    // first; when that focus change brought up a field's message, the click
    // does nothing more. A disabled control ignores the click.
    Effects Click(Control control);
    // Opens a list and chooses its entry at `position`.
    Effects Choose(Control list, int position);
    // Clicks into a field and replaces its text by `text` (no check yet).
    Effects Type(Control field, std::string text);
    // The keyboard focus moves to `control` (None: to another window). The
    // field that loses it is checked.
    Effects Focus(Control control);
    // A left click on the dialog's own surface at (x, y), in client pixels:
    // a click on a swatch asks for that curve's colour.
    Effects ClickAt(int x, int y);
    // A click on the swatch of check box `check` (CheckMorning or
    // CheckEvening), wherever a toolkit shows it: asks for that curve's colour.
    Effects ClickSwatch(Control check);
    // A key pressed in the dialog: Enter and Escape do nothing; Tab moves the
    // focus to the next tab stop.
    Effects PressKey(Key key);
    // The user selects these table rows (any order).
    Effects SelectRows(std::vector<int> rows);
    // An entry of the table's context menu.
    Effects RunTableCommand(TableCommand command);

    // ---- Answers to the questions among the effects.
    Effects AnswerFileName(const std::optional<std::string>& path);
    Effects AnswerSaveFile(const std::optional<ChosenFile>& file);
    Effects AnswerColour(const std::optional<COLORREF>& colour);
    // Answers the file question asked last (AskFileName or AskSaveFile) with
    // a download instead of a path: the suggested name with the ending of the
    // question's type at `type` (the text file's question has one type), and
    // the bytes that a saved file would hold.
    DownloadAnswer AnswerDownload(int type = 0);
    // The comparison window was closed by the user.
    void ComparisonClosed();

    // ---- Notifications of a toolkit whose control has already changed as
    // the user changed it (focus moves are reported with Focus).
    // A push button pressed, or a check box or radio button now `checked`.
    Effects Pressed(Control control, bool checked = false);
    Effects Chosen(Control list, int position);      // a list's choice
    void SetText(Control field, std::string text);   // a field's text as it stands

    // ---- What the state tells.
    ScheduleInput Inputs() const;           // the inputs of a refresh as they stand
    ShownTable TableAsShown() const;        // the rows on screen and what made them
    std::vector<ScheduleRow> SelectedRows() const;
    bool CanCopy() const { return !m_state.selectedRows.empty(); }  // "Kopieren" is offered
    Period ChosenPeriod() const;

    // Whether `control` is an edit field, a list, a check box or radio button.
    static bool IsField(Control control);
    static bool IsList(Control control);
    static bool IsButton(Control control);
    static bool IsRadio(Control control);
    // Whether a click gives `control` the keyboard focus.
    static bool TakesFocus(Control control);

    // The state of a control by id; nullptr for another kind.
    const FieldState* Field(Control control) const;
    const ListState* List(Control control) const;
    // A check box's or radio button's check state; false for another kind.
    bool Checked(Control control) const;
    bool Enabled(Control control) const;

private:
    FieldState* MutableField(Control control);
    ListState* MutableList(Control control);
    bool* CheckState(Control control);

    void FillCountryList();
    void FillCityList();
    void ApplySelectedLocation();
    void FillDayList(int year, int month);
    void UpdatePeriodControls();
    void UpdateTwilightControls();
    void FillTable(Effects& out);
    void OnRefresh(Effects& out);
    void CheckField(Control field, Effects& out);

    enum class Question
    {
        None,
        TableFileName,
        ExportFile,
        MorningColour,
        EveningColour,
    };

    MainDialogState m_state;
    Question m_question = Question::None;
    std::string m_suggestedName;  // of the file question asked last
    // The control that the last focus move reached while a field's message
    // answered it: a click on it that came with that move does nothing more.
    Control m_answeredFocus = Control::None;
    Clock m_now;
};

// The about box (template 100): it closes with "OK", Enter, Escape or its
// close box, all to the same effect; its focus starts on "OK".
class AboutBoxModel
{
public:
    Control Focus() const { return Control::Ok; }
    Effects Click(Control control) const;
    Effects PressKey(Key key) const;
    Effects CloseBox() const;
};
