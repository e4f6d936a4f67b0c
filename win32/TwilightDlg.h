#pragma once
// The main window of crepulo.exe: dialog template 102 run by the Windows
// dialog manager. Every input lives in its control and is read from there at
// each refresh; the list view shows the rows the dialog keeps as computed. The computing, the checks and
// the file bytes are the plain C++ layers'; this class shows their results and
// turns the controls' notifications into their calls.

#include "schedule/FieldRules.h"
#include "schedule/Formats.h"
#include "schedule/Schedule.h"
#include "win32/Prompts.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct UtcDay
{
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// Today in UTC, from the system clock (GetSystemTime).
UtcDay CurrentUtcDay();

class CTwilightDlg
{
public:
    // `prompts` answers every modal box and must outlive the dialog; `today`
    // gives the date shown at start-up.
    explicit CTwilightDlg(Prompts& prompts, std::function<UtcDay()> today = CurrentUtcDay);
    ~CTwilightDlg();
    CTwilightDlg(const CTwilightDlg&) = delete;
    CTwilightDlg& operator=(const CTwilightDlg&) = delete;

    // Runs the dialog modally until "Beenden" or the close command.
    INT_PTR DoModal(HINSTANCE instance);
    // Creates the dialog without a modal loop of its own (for tests, which
    // send it messages and pump them through PumpMessage). Null on failure.
    HWND Create(HINSTANCE instance);
    HWND Handle() const { return m_hWnd; }
    HWND Control(int id) const { return GetDlgItem(m_hWnd, id); }

    // The keyboard filter, run before the dialog manager sees a message:
    // a key-down of Enter or Escape meant for the dialog or any of its
    // controls is discarded (true). Boxes opened on top keep both keys.
    bool PreTranslateMessage(const MSG& message) const;

    // The rows the list view shows, in table order, as computed; and those
    // selected.
    const std::vector<ScheduleRow>& TableRows() const { return m_rows; }
    std::vector<ScheduleRow> SelectedRows() const;
    // The inputs of a refresh, read from the controls as they are now.
    ScheduleInput ReadInputs() const;

    COLORREF MorningColour() const { return m_morningColour; }
    COLORREF EveningColour() const { return m_eveningColour; }
    // The colour swatches, in client pixels (right and bottom outside).
    RECT MorningSwatch() const { return m_morningSwatch; }
    RECT EveningSwatch() const { return m_eveningSwatch; }
    // The chart area: the group box "Grafische Darstellung" in client pixels.
    RECT ChartFrame() const;

    // The table's context menu and its entries.
    void OnCopyRows();     // "Kopieren": the selected rows on the clipboard
    void OnExportTable();  // "Exportieren...": CSV, JSON, iCalendar

private:
    // What the rows on screen were computed from, read at the refresh that
    // made them.
    struct TableInputs
    {
        ScheduleInput input;
        std::string longitudeText;
        std::string latitudeText;
        std::string timeZoneText;
        std::optional<PlaceChoice> place;
    };

    // Posted after a change of resolution: the pixel sizes are set anew once
    // the window has its new size.
    static constexpr UINT kPixelSizesMessage = WM_APP + 1;

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int notification);

    void OnInitDialog();
    void SetUpSystemMenu();
    // The swatches at the window's resolution (at 96 dots per inch: the
    // morning's at 645, 216 to 662, 233, the evening's at 645, 130 to 662, 147).
    void PlaceSwatches();
    void SetUpTable();
    void FillCountryList();
    void FillCityList();
    void ApplySelectedLocation();
    void FillDayList(int year, int month);
    void UpdatePeriodControls();
    void UpdateTwilightControls();
    void OnSelChangeCountry();
    void OnSelChangeCity();
    void OnSelChangeYearOrMonth();
    void OnRefresh();
    void FillTable();
    void OnKillFocusField(int id, InputField field);
    void OnSaveTable();
    void OnInfoButton();
    void OnTableContextMenu(POINT screenPoint, bool fromKeyboard);
    void OnLButtonDown(POINT clientPoint);
    void OnPaint();
    void InvalidateChart();
    void Close(int result);
    TableDescription DescribeShownTable() const;

    Prompts& m_prompts;
    std::function<UtcDay()> m_today;
    HWND m_hWnd = nullptr;
    bool m_bModal = false;
    bool m_bClosing = false;  // set once "Beenden" or the close command ends the dialog
    HICON m_hIconSmall = nullptr;
    HICON m_hIconLarge = nullptr;
    COLORREF m_morningColour = 0;
    COLORREF m_eveningColour = 0;
    RECT m_morningSwatch = {};
    RECT m_eveningSwatch = {};
    TableInputs m_tableInputs;
    std::vector<ScheduleRow> m_rows;  // the rows on screen, row for row
};

// One step of a message loop for a dialog made by Create: takes the next
// message if there is one, runs the dialog's keyboard filter and the dialog
// manager on it, and dispatches it. False when no message was waiting.
bool PumpMessage(const CTwilightDlg& dialog);
