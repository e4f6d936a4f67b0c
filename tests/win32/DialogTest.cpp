// The dialog of crepulo.exe as a user meets it, driven by the messages real
// input sends: start-up state, what refills the table, the field checks, the
// keyboard filter, the about box, the swatches and the table's outputs.

#include "TestFiles.h"
#include "Win32TestSupport.h"

#include "core/TwilightCalc.h"
#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/FileReplacing.h"
#include "schedule/FieldRules.h"
#include "schedule/Formats.h"

#include <filesystem>

namespace {

// Builds the expected rows for an input with a new CTwilightCalc on each call. The tests compare
// the dialog's shown rows with these, so each expectation is computed on its own and never read
// back from the dialog.
std::vector<ScheduleRow> RowsOf(const ScheduleInput& input)
{
    CTwilightCalc calc;
    return BuildRows(input, calc);
}

// A path from UTF-8, whatever the system's code page.
std::filesystem::path PathOf(const std::string& utf8)
{
    // Going through std::u8string makes the path take the bytes as UTF-8. A plain std::string
    // would be read in the active code page, and names such as "Tabelle Österreich Ä.txt" would
    // come out wrong.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path ExeFolder()
{
    // The buffer starts zeroed, so a failed call leaves an empty path whose parent is also empty.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// Runs a program and waits for it; its exit code, or -1 when it did not start.
int RunProgram(const std::filesystem::path& program, const std::wstring& arguments)
{
    // The program's path is quoted as the first word of the command line, so a folder with spaces
    // stays one argument. The buffer is passed through data() because CreateProcessW takes a
    // writable command line.
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CREATE_NO_WINDOW keeps the console program from opening a window of its own during the test.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        return -1;
    // Waits at most 120000 ms, two minutes. After a timeout the exit code read below is that of a
    // still-running process, which is not 0, so the caller's ASSERT_EQ(..., 0) fails.
    WaitForSingleObject(process.hProcess, 120000);
    // Starts at 1, so the result is not 0 unless the child's exit code is actually written here.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    // CreateProcessW hands back both a thread and a process handle, and both are closed.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}

// Returns an empty string when the clipboard cannot be opened or holds no CF_UNICODETEXT data.
std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The locked pointer is valid only until GlobalUnlock, so the text is copied before
        // unlocking. The clipboard is then closed so that later copies can open it again.
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

// ---------------------------------------------------------------------------
// Start-up

using StartUp = DialogFixture;

// The dialog as the fixture creates it. Each ListState string pairs the chosen entry with a count:
// June's day list shows 21 of 30, and the year list 2009 of 200. Month and day stay disabled
// because the year period is chosen at start.
TEST_F(StartUp, FieldsListsAndSwitches)
{
    const std::pair<int, const char*> texts[] = {
        {IDC_EDIT_LONGITUDE, "6.000"},   {IDC_EDIT_LATITUDE, "51.000"},      {IDC_EDIT_TIME_ZONE, "1"},
        {IDC_EDIT_MORNING_OFFSET, "0"},  {IDC_EDIT_MORNING_HOUR, "00"},      {IDC_EDIT_MORNING_MINUTE, "00"},
        {IDC_EDIT_EVENING_OFFSET, "0"},  {IDC_EDIT_EVENING_HOUR, "23"},      {IDC_EDIT_EVENING_MINUTE, "59"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(Text(id), text) << id;

    EXPECT_EQ(ListState(IDC_COMBO_COUNTRY), "Deutschland/22");
    EXPECT_EQ(ListState(IDC_COMBO_CITY), "PLZ=46/100");
    EXPECT_EQ(ListState(IDC_COMBO_YEAR), "2009/200");
    EXPECT_EQ(ListState(IDC_COMBO_MONTH), "Jun/12");
    EXPECT_EQ(ListState(IDC_COMBO_DAY), "21/30");
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_COMBO_YEAR)));
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_COMBO_MONTH)));
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_COMBO_DAY)));

    EXPECT_TRUE(Checked(IDC_RADIO_YEAR));
    EXPECT_FALSE(Checked(IDC_RADIO_MONTH));
    EXPECT_FALSE(Checked(IDC_RADIO_DAY));
    EXPECT_TRUE(Checked(IDC_CHECK_SUMMER_TIME));
    EXPECT_TRUE(Checked(IDC_CHECK_MORNING));
    EXPECT_TRUE(Checked(IDC_CHECK_EVENING));
    EXPECT_FALSE(Checked(IDC_CHECK_GRID));
    // The country list must have the keyboard focus when the dialog first shows.
    EXPECT_EQ(GetFocus(), Control(IDC_COMBO_COUNTRY));
}

// 2009 is not a leap year, hence 365 rows.
TEST_F(StartUp, TableOfTheYearInThreeCentredColumns)
{
    EXPECT_EQ(ShownRows(), Texts(RowsOf(StartInput())));
    EXPECT_EQ(ShownRows().size(), 365u);

    const HWND table = Control(IDC_TABLE);
    const std::pair<const char*, int> columns[] = {{"Datum (Jahr-Monat-Tag)", 100}, {"Mor Dä", 120}, {"Abd Dä", 120}};
    for (int i = 0; i < 3; ++i) {
        wchar_t heading[64] = {};
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = heading;
        column.cchTextMax = int(std::size(heading));
        ASSERT_TRUE(SendMessageW(table, LVM_GETCOLUMNW, WPARAM(i), LPARAM(&column)));
        EXPECT_EQ(Utf8(heading), columns[i].first);
        EXPECT_EQ(column.cx, columns[i].second);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER) << i;
    }
    // Full-row selection without LVS_SINGLESEL lets several rows be selected at once. The copy
    // tests below rely on this.
    EXPECT_TRUE(SendMessageW(table, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(GetWindowLongW(table, GWL_STYLE) & LVS_SINGLESEL);
}

// Straight after start the table is that of crepulo-cli for the current year:
// saved from the dialog, it is the command line's file byte for byte.
TEST(StartUpToday, SavedTableEqualsTheCommandLinesTable)
{
    // No date function is given here, so the dialog starts from the real current day. The table is
    // compared with crepulo-cli's table for that day's year.
    FakePrompts prompts;
    CTwilightDlg dlg(prompts);
    ASSERT_TRUE(dlg.Create(GetModuleHandleW(nullptr)));
    const UtcDate today = CurrentUtcDay();

    ScratchFolder folder("crepulo-win32-today");
    const std::filesystem::path cliFile = folder.path / "cli.txt";
    // crepulo-cli.exe is looked up two folders above the test program, in cli.
    const std::filesystem::path cli = ExeFolder() / ".." / ".." / "cli" / "crepulo-cli.exe";
    ASSERT_EQ(RunProgram(cli, L"table --year " + std::to_wstring(today.year) + L" --output \"" + cliFile.wstring() +
                                  L"\""),
              0);

    // The file name has non-ASCII letters, so the whole chain of a Unicode path from the save
    // prompt to the written file is exercised.
    const std::filesystem::path saved = folder.path / PathOf("Tabelle Österreich Ä.txt");
    // FakePrompts answers the next save request from this queue, so the answer must be pushed
    // before the click.
    prompts.saveAnswers.push_back(SavedFile{Utf8(saved.wstring()), 0});
    SendMessageW(dlg.Control(IDC_SAVE_TABLE), BM_CLICK, 0, 0);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(ReadFileBytes(saved), ReadFileBytes(cliFile));
    // The size check keeps two empty or truncated files from passing as equal.
    EXPECT_GT(ReadFileBytes(saved).size(), 9500u);
}

// ---------------------------------------------------------------------------
// What refills the table

using Refresh = DialogFixture;

TEST_F(Refresh, PeriodRadiosEnableTheirListsAndRefill)
{
    struct Case
    {
        int radio;
        Period period;
        std::size_t rows;
        bool month;
        bool day;
    };
    // The cases run in order on one dialog, each click starting from the previous state. June
    // gives 30 rows for Month, one for Day, and 365 for Year again at the end. The month list is
    // enabled for Month and Day, the day list only for Day.
    const Case cases[] = {{IDC_RADIO_MONTH, Period::Month, 30, true, false},
                          {IDC_RADIO_DAY, Period::Day, 1, true, true},
                          {IDC_RADIO_YEAR, Period::Year, 365, false, false}};
    for (const Case& c : cases) {
        Click(c.radio);
        ScheduleInput input = StartInput();
        input.period = c.period;
        EXPECT_EQ(ShownRows(), Texts(RowsOf(input))) << c.radio;
        EXPECT_EQ(ShownRows().size(), c.rows);
        EXPECT_TRUE(IsWindowEnabled(Control(IDC_COMBO_YEAR)));
        EXPECT_EQ(bool(IsWindowEnabled(Control(IDC_COMBO_MONTH))), c.month) << c.radio;
        EXPECT_EQ(bool(IsWindowEnabled(Control(IDC_COMBO_DAY))), c.day) << c.radio;
    }
}

TEST_F(Refresh, SummerTimeBoxRefills)
{
    Click(IDC_CHECK_SUMMER_TIME);
    ScheduleInput input = StartInput();
    input.summerTime = false;
    EXPECT_EQ(ShownRows(), Texts(RowsOf(input)));
    // Checking that the rows differ from the start table makes sure the box changed the input, so
    // the equality above does not hold by chance.
    EXPECT_NE(ShownRows(), Texts(RowsOf(StartInput())));
}

TEST_F(Refresh, CountryChoiceFillsThePlacesAndRefills)
{
    // Choosing a country selects its first place and writes that place's fields. The country list
    // still holds 22 entries.
    const int austria = *FindCountry("Österreich");
    Choose(IDC_COMBO_COUNTRY, austria);
    EXPECT_EQ(ListState(IDC_COMBO_COUNTRY), "Österreich/22");
    EXPECT_EQ(int(SendMessageW(Control(IDC_COMBO_CITY), CB_GETCOUNT, 0, 0)), CountryPlaceCount(austria));
    EXPECT_EQ(SendMessageW(Control(IDC_COMBO_CITY), CB_GETCURSEL, 0, 0), 0);

    const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(austria, 0));
    const PlaceFieldTexts texts = FieldTextsOfPlace({austria, 0});
    EXPECT_EQ(Text(IDC_EDIT_LONGITUDE), texts.longitude);
    EXPECT_EQ(Text(IDC_EDIT_LATITUDE), texts.latitude);
    EXPECT_EQ(Text(IDC_EDIT_TIME_ZONE), texts.timeZone);
    ScheduleInput input = StartInput();
    input.longitude = place.longitude;
    input.latitude = place.latitude;
    input.timeZone = place.timeZone;
    EXPECT_EQ(ShownRows(), Texts(RowsOf(input)));

    // A second place in the same country refills the table with its coordinates without a refresh.
    Choose(IDC_COMBO_CITY, 1);
    const PlaceCoordinates second = PlaceCoordinatesOf(PlaceRow(austria, 1));
    input.longitude = second.longitude;
    input.latitude = second.latitude;
    input.timeZone = second.timeZone;
    EXPECT_EQ(ShownRows(), Texts(RowsOf(input)));
}

TEST_F(Refresh, MonthChoiceRefillsTheDaysAndSelectsTheFirst)
{
    Click(IDC_RADIO_DAY);
    // February 2009 has 28 days, and the day list resets to the 1st.
    Choose(IDC_COMBO_MONTH, 1);  // "Feb"
    EXPECT_EQ(ListState(IDC_COMBO_DAY), "1/28");
    ScheduleInput input = StartInput();
    input.period = Period::Day;
    input.month = 2;
    input.day = 1;
    EXPECT_EQ(ShownRows(), Texts(RowsOf(input)));

    // The year list begins at 1900, so index 2012 - 1900 = 112 is 2012. Its February has 29 days,
    // and the list resets to day 1 again; index 28 is then the 29th.
    Choose(IDC_COMBO_YEAR, 2012 - 1900);
    EXPECT_EQ(ListState(IDC_COMBO_DAY), "1/29");
    Choose(IDC_COMBO_DAY, 28);
    input.year = 2012;
    input.day = 29;
    EXPECT_EQ(ShownRows(), Texts(RowsOf(input)));
}

TEST_F(Refresh, FieldTakesEffectAtTheNextRefreshOnly)
{
    // Leaving the field formats it with three decimals, but the table stays as it was. Only
    // IDC_REFRESH takes the value, and the expected rows are then those of longitude 13.
    Type(IDC_EDIT_LONGITUDE, "13.75");
    EXPECT_EQ(Text(IDC_EDIT_LONGITUDE), "13.750");
    EXPECT_EQ(ShownRows(), Texts(RowsOf(StartInput())));
    Click(IDC_REFRESH);
    ScheduleInput input = StartInput();
    input.longitude = 13;
    EXPECT_EQ(ShownRows(), Texts(RowsOf(input)));
}

TEST_F(Refresh, TwilightBoxesEnableTheirFieldsWithoutRefilling)
{
    // With row 0 deleted the table holds 364 rows. Any refill caused by the three boxes below
    // would bring it back to 365.
    SendMessageW(Control(IDC_TABLE), LVM_DELETEITEM, 0, 0);  // a table that a refill would restore
    Click(IDC_CHECK_MORNING);
    for (const int id : {IDC_EDIT_MORNING_OFFSET, IDC_EDIT_MORNING_HOUR, IDC_EDIT_MORNING_MINUTE})
        EXPECT_FALSE(IsWindowEnabled(Control(id))) << id;
    for (const int id : {IDC_EDIT_EVENING_OFFSET, IDC_EDIT_EVENING_HOUR, IDC_EDIT_EVENING_MINUTE})
        EXPECT_TRUE(IsWindowEnabled(Control(id))) << id;
    Click(IDC_CHECK_EVENING);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_EDIT_EVENING_HOUR)));
    Click(IDC_CHECK_GRID);
    EXPECT_EQ(ShownRows().size(), 364u);
}

// ---------------------------------------------------------------------------
// Field checks

struct FieldCase
{
    // The control typed into, the text typed, the text the field shows after leaving it, the field
    // whose range the message names, and whether a message is expected.
    int id;
    const char* typed;
    const char* shown;
    InputField field;
    bool refused;
};

using FieldChecks = DialogFixture;

TEST_F(FieldChecks, LeavingAFieldChecksItWithTheMessageOfItsRange)
{
    // Refused values reset to 0, while accepted ones are reformatted: "12.3456" becomes "12.346",
    // "2.5" becomes "2", "007" becomes "7". The edges 180 and -60 pass, while -180.5, 90.01, 13,
    // 61, 24 and 60 are refused. "abc" becomes 0 without any message.
    const FieldCase cases[] = {
        {IDC_EDIT_LONGITUDE, "200", "0.000", InputField::Longitude, true},
        {IDC_EDIT_LONGITUDE, "180", "180.000", InputField::Longitude, false},
        {IDC_EDIT_LONGITUDE, "-180.5", "0.000", InputField::Longitude, true},
        {IDC_EDIT_LATITUDE, "12.3456", "12.346", InputField::Latitude, false},
        {IDC_EDIT_LATITUDE, "90.01", "0.000", InputField::Latitude, true},
        {IDC_EDIT_TIME_ZONE, "13", "0", InputField::TimeZone, true},
        {IDC_EDIT_TIME_ZONE, "2.5", "2", InputField::TimeZone, false},
        {IDC_EDIT_EVENING_OFFSET, "61", "0", InputField::EveningOffset, true},
        {IDC_EDIT_MORNING_OFFSET, "-60", "-60", InputField::MorningOffset, false},
        {IDC_EDIT_MORNING_HOUR, "24", "0", InputField::MorningHour, true},
        {IDC_EDIT_EVENING_HOUR, "abc", "0", InputField::EveningHour, false},
        {IDC_EDIT_MORNING_MINUTE, "007", "7", InputField::MorningMinute, false},
        {IDC_EDIT_EVENING_MINUTE, "60", "0", InputField::EveningMinute, true},
    };
    for (const FieldCase& c : cases) {
        // Cleared for every case, so a single message can only come from this case's field.
        prompts.messages.clear();
        Type(c.id, c.typed);
        EXPECT_EQ(Text(c.id), c.shown) << c.typed;
        if (c.refused) {
            ASSERT_EQ(prompts.messages.size(), 1u) << c.typed;
            EXPECT_EQ(prompts.messages[0].text, RangeMessage(RangeOf(c.field)));
            EXPECT_EQ(prompts.messages[0].caption, "Information...");
            EXPECT_EQ(prompts.messages[0].kind, MessageKind::Information);
        } else {
            EXPECT_TRUE(prompts.messages.empty()) << c.typed;
        }
    }
    // The texts of the messages themselves, for two of the fields.
    Type(IDC_EDIT_LONGITUDE, "200");
    // The exact German wording for two ranges, -180 to 180 and 0 to 59.
    EXPECT_EQ(prompts.messages.back().text, "Es dürfen nur Werte zwischen \"-180\" und \"180\" eingegeben werden.");
    Type(IDC_EDIT_MORNING_MINUTE, "60");
    EXPECT_EQ(prompts.messages.back().text, "Es dürfen nur Werte zwischen \"0\" und \"59\" eingegeben werden.");
    // No field check refills the table.
    EXPECT_EQ(ShownRows(), Texts(RowsOf(StartInput())));
}

// ---------------------------------------------------------------------------
// Keys, closing, the about box

using Keys = DialogFixture;

TEST_F(Keys, EnterAndEscapeDoNothingAnywhereInTheDialog)
{
    // Includes the OK button itself, which must not end the dialog on Enter either.
    for (const int id : {IDC_EDIT_LONGITUDE, IDC_SAVE_TABLE, IDC_COMBO_COUNTRY, IDC_TABLE, IDOK}) {
        SetFocus(Control(id));
        for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
            // Posted as a real key press: lParam 1 is a repeat count of one, and 0xC0000001 sets
            // the previous-state and transition bits of a key-up.
            PostMessageW(Control(id), WM_KEYDOWN, key, 1);
            PostMessageW(Control(id), WM_KEYUP, key, 0xC0000001);
            Pump();
            ASSERT_TRUE(IsWindow(dlg->Handle())) << id << " " << key;
        }
    }
    EXPECT_TRUE(prompts.saveRequests.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Keys, CloseCommandAndBeendenEndTheDialog)
{
    // Closing destroys the window, after which Handle() reports none.
    SendMessageW(dlg->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(dlg->Handle());

    // A field with a bad value is not checked while the window goes (Alt+F4
    // with the focus in the field).
    FakePrompts otherPrompts;
    CTwilightDlg other(otherPrompts, [] { return UtcDate{2009, 6, 21}; });
    ASSERT_TRUE(other.Create(GetModuleHandleW(nullptr)));
    SetFocus(other.Control(IDC_EDIT_LATITUDE));
    // 99 lies outside the latitude range, and the focus sits in the field. Closing must not raise
    // the range message that leaving the field would.
    SetWindowTextW(other.Control(IDC_EDIT_LATITUDE), L"99");
    SendMessageW(other.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(other.Handle());
    EXPECT_TRUE(otherPrompts.messages.empty());

    CTwilightDlg third(otherPrompts, [] { return UtcDate{2009, 6, 21}; });
    ASSERT_TRUE(third.Create(GetModuleHandleW(nullptr)));
    // The OK button ("Beenden") ends the dialog as well.
    SendMessageW(third.Control(IDOK), BM_CLICK, 0, 0);
    EXPECT_FALSE(third.Handle());
}

TEST_F(Keys, InfoButtonAndSystemMenuOpenTheAboutBox)
{
    // Both ways reach the same about box, counted by the fake prompts.
    Click(IDC_INFO);
    EXPECT_EQ(prompts.aboutBoxes, 1);
    SendMessageW(dlg->Handle(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    EXPECT_EQ(prompts.aboutBoxes, 2);
}

TEST(AboutBox, OkAndEscapeCloseIt)
{
    for (const int command : {IDOK, IDCANCEL}) {
        // Created modeless from the resource so that the test keeps control. EndDialog then only
        // hides the box, so DestroyWindow is still needed afterwards.
        const HWND about =
            CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), nullptr, AboutDialogProc, 0);
        ASSERT_TRUE(about);
        // A modeless box is hidden by EndDialog, a modal one ends its loop.
        SendMessageW(about, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
        EXPECT_FALSE(IsWindowVisible(about)) << command;
        DestroyWindow(about);
    }
}

// ---------------------------------------------------------------------------
// Colour swatches

using Swatches = DialogFixture;

TEST_F(Swatches, ClickOnASwatchAsksForItsColour)
{
    const RECT morning = dlg->MorningSwatch();
    const RECT evening = dlg->EveningSwatch();
    // The swatches are placed at fixed client pixels, checked here at three of their edges.
    EXPECT_EQ(morning.left, 645);
    EXPECT_EQ(morning.top, 216);
    EXPECT_EQ(evening.bottom, 147);

    prompts.colourAnswer = RGB(255, 0, 0);
    // A click on the top-left corner is inside. The picker is asked with the current colour, blue
    // for the morning, and its answer replaces it.
    SendMessageW(dlg->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(morning.left, morning.top));
    ASSERT_EQ(prompts.colourRequests.size(), 1u);
    EXPECT_EQ(prompts.colourRequests[0], RGB(0, 0, 255));
    EXPECT_EQ(dlg->MorningColour(), RGB(255, 0, 0));

    // Cancelled: the colour stays. Right and bottom edges lie outside.
    prompts.colourAnswer.reset();
    // right - 1 and bottom - 1 are still inside, but x = right is not. The swatch is therefore a
    // half-open rectangle, and the third click asks nothing.
    SendMessageW(dlg->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(evening.right - 1, evening.bottom - 1));
    ASSERT_EQ(prompts.colourRequests.size(), 2u);
    EXPECT_EQ(prompts.colourRequests[1], RGB(0, 255, 0));
    EXPECT_EQ(dlg->EveningColour(), RGB(0, 255, 0));
    SendMessageW(dlg->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(evening.right, evening.bottom - 1));
    EXPECT_EQ(prompts.colourRequests.size(), 2u);
}

// ---------------------------------------------------------------------------
// Saving and the table's outputs

using Saving = DialogFixture;

TEST_F(Saving, WritesTheExportBytesUnderTheChosenName)
{
    struct Case
    {
        int radio;
        Period period;
        const char* name;
    };
    // The default suggested name, a non-ASCII name, and a name without an ending. Each file is
    // written exactly under the chosen name, with no ".txt" added.
    const Case cases[] = {{IDC_RADIO_YEAR, Period::Year, "Crepulo - Land-Deutschland - Stadt-PLZ=46.txt"},
                          {IDC_RADIO_DAY, Period::Day, "Tag Ä ö ß.txt"},
                          {IDC_RADIO_MONTH, Period::Month, "Monat ohne Endung"}};
    ScratchFolder folder("crepulo-win32-save");
    for (const Case& c : cases) {
        Click(c.radio);
        const std::filesystem::path path = folder.path / PathOf(c.name);
        // The second field is passed as 0 here. It stays 0 for every save, so only the name
        // changes from case to case.
        prompts.saveAnswers.push_back(SavedFile{Utf8(path.wstring()), 0});
        Click(IDC_SAVE_TABLE);
        ScheduleInput input = StartInput();
        input.period = c.period;
        EXPECT_EQ(ReadFileBytes(path), ExportTableBytes(RowsOf(input))) << c.name;
    }
    ASSERT_EQ(prompts.saveRequests.size(), 3u);
    const SaveFileRequest& request = prompts.saveRequests[0];
    EXPECT_EQ(request.suggestedName, "Crepulo - Land-Deutschland - Stadt-PLZ=46.txt");
    ASSERT_EQ(request.types.size(), 2u);
    EXPECT_EQ(request.types[0].filter, "Text (*.txt)");
    EXPECT_EQ(request.types[0].pattern, "*.txt");
    EXPECT_EQ(request.types[1].filter, "Alle Dateien (*.*)");
    EXPECT_EQ(request.types[1].pattern, "*.*");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Saving, FirstPlaceIsNamedPlz)
{
    // The first place of a country is named PLZ in the suggested file name, not Stadt.
    Choose(IDC_COMBO_CITY, 0);
    Click(IDC_SAVE_TABLE);
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].suggestedName, "Crepulo - Land-Deutschland - PLZ-PLZ=00.txt");
}

TEST_F(Saving, CancelWritesNothingAndAFolderThatIsNotThereIsAnError)
{
    // No queued answer means the save prompt is cancelled, which writes nothing and reports
    // nothing.
    Click(IDC_SAVE_TABLE);  // no answer: cancelled
    EXPECT_TRUE(prompts.messages.empty());

    ScratchFolder folder("crepulo-win32-fail");
    // The folder "kein Ordner" is never created, so opening the file fails.
    const std::string path = Utf8((folder.path / "kein Ordner" / "Tabelle.txt").wstring());
    prompts.saveAnswers.push_back(SavedFile{path, 0});
    Click(IDC_SAVE_TABLE);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // rfind at position 0 checks that the message begins with this text, so more may follow it.
    EXPECT_EQ(prompts.messages[0].text.rfind("Konnte \"" + path + "\" nicht zum schreiben öffnen.", 0), 0u)
        << prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].caption, "Fehler...");
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
}

using TableMenu = DialogFixture;

TEST_F(TableMenu, CopyPutsTheSelectedRowsOnTheClipboard)
{
    const HWND table = Control(IDC_TABLE);
    LVITEMW selected = {};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    // Rows 2 and 40 are selected, and SelectedRows returns them in table order.
    for (const WPARAM row : {WPARAM(2), WPARAM(40)})
        SendMessageW(table, LVM_SETITEMSTATE, row, LPARAM(&selected));
    const std::vector<ScheduleRow> rows = RowsOf(StartInput());
    ASSERT_EQ(Texts(dlg->SelectedRows()), Texts({rows[2], rows[40]}));

    dlg->OnTableCommand(TableCommand::Copy);
    const RowTexts first = TextsOf(rows[2]);
    const RowTexts second = TextsOf(rows[40]);
    // Each row becomes date, two tabs, morning, two tabs, evening and CRLF, including the last
    // row.
    const std::wstring expected = Wide(first.date + "\t\t" + first.morning + "\t\t" + first.evening + "\r\n" +
                                       second.date + "\t\t" + second.morning + "\t\t" + second.evening + "\r\n");
    EXPECT_EQ(ClipboardText(), expected);
}

TEST_F(TableMenu, ExportWritesTheChosenFormatWithItsEnding)
{
    Click(IDC_RADIO_MONTH);
    ScheduleInput input = StartInput();
    input.period = Period::Month;
    const std::vector<ScheduleRow> rows = RowsOf(input);
    ScratchFolder folder("crepulo-win32-export");
    const std::string base = Utf8((folder.path / "Plan Ä").wstring());

    // Two answers for the two exports below. With CSV chosen and no ending typed, ".csv" is added.
    // With JSON chosen, the typed ".csv" is replaced by ".json".
    prompts.saveAnswers.push_back(SavedFile{base, 0});            // CSV, no ending typed
    prompts.saveAnswers.push_back(SavedFile{base + ".csv", 1});   // JSON: the CSV ending replaced
    dlg->OnTableCommand(TableCommand::Export);
    dlg->OnTableCommand(TableCommand::Export);
    EXPECT_EQ(ReadFileBytes(PathOf(base + ".csv")), CsvBytes(input, rows));
    const TableDescription description =
        DescribeTable(input, "6.000", "51.000", "1", PlaceChoice{0, 46});
    EXPECT_EQ(ReadFileBytes(PathOf(base + ".json")), JsonBytes(description, rows));

    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    const SaveFileRequest& request = prompts.saveRequests[0];
    EXPECT_EQ(request.title, "Exportieren");
    EXPECT_EQ(request.suggestedName, "Crepulo - Land-Deutschland - Stadt-PLZ=46.csv");
    ASSERT_EQ(request.types.size(), 3u);
    EXPECT_EQ(request.types[0].pattern, "*.csv");
    EXPECT_EQ(request.types[1].pattern, "*.json");
    EXPECT_EQ(request.types[2].pattern, "*.ics");
    EXPECT_TRUE(prompts.messages.empty());
}

// The menu opens on a right click and on the keyboard's request (the menu key,
// Shift+F10), where the system sends the point -1, -1; a typed accelerator
// chooses its entry as the user's key press does.
TEST_F(TableMenu, ContextMenuChoosesItsEntriesByTheirAccelerators)
{
    const HWND table = Control(IDC_TABLE);
    RECT area = {};
    GetWindowRect(table, &area);

    // Posted before the menu opens, so the key waits in the queue and reaches the menu once it is
    // shown, as a typed key would. The SendMessageW below returns only after the chosen entry has
    // run.
    PostMessageW(dlg->Handle(), WM_CHAR, 'x', 0);  // "E&xportieren..."
    SendMessageW(dlg->Handle(), WM_CONTEXTMENU, WPARAM(table), MAKELPARAM(area.left + 20, area.top + 40));
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].title, "Exportieren");

    LVITEMW selected = {};
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Row 5 is selected and focused, so the keyboard's menu request at -1, -1 copies only that
    // row.
    SendMessageW(table, LVM_SETITEMSTATE, 5, LPARAM(&selected));
    PostMessageW(dlg->Handle(), WM_CHAR, 'k', 0);  // "&Kopieren"
    SendMessageW(dlg->Handle(), WM_CONTEXTMENU, WPARAM(table), LPARAM(-1));
    const RowTexts row = TextsOf(RowsOf(StartInput())[5]);
    EXPECT_EQ(ClipboardText(), Wide(row.date + "\t\t" + row.morning + "\t\t" + row.evening + "\r\n"));
}
