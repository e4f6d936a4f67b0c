#pragma once
// The main window of crepulo.exe: dialog template 102 run by the Windows
// dialog manager, bound to the dialog layer. The layer holds the state and
// every rule; this class shows the state in the controls, turns the controls'
// notifications into the layer's steps and carries out the effects it returns
// (message boxes, the table, repainting, the focus, the file and colour
// dialogs, the about box, the clipboard).

#include "dialog/DialogModel.h"
#include "win32/Prompts.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Today in UTC, from the system clock (GetSystemTime).
UtcDate CurrentUtcDay();

class CTwilightDlg
{
public:
    // `prompts` answers every modal box and must outlive the dialog; `today`
    // gives the date shown at start-up.
    explicit CTwilightDlg(Prompts& prompts, std::function<UtcDate()> today = CurrentUtcDay);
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
    const DialogModel& Model() const { return m_model; }

    // The keyboard filter, run before the dialog manager sees a message:
    // a key-down of Enter or Escape meant for the dialog or any of its
    // controls goes to the layer (which does nothing with it) and is
    // discarded. Boxes opened on top keep both keys.
    bool PreTranslateMessage(const MSG& message);

    // The rows the table shows, as computed; and those selected.
    const std::vector<ScheduleRow>& TableRows() const { return m_model.State().rows; }
    std::vector<ScheduleRow> SelectedRows() const { return m_model.SelectedRows(); }

    COLORREF MorningColour() const { return m_model.State().morningColour; }
    COLORREF EveningColour() const { return m_model.State().eveningColour; }
    // The colour swatches, in client pixels (right and bottom outside).
    RECT MorningSwatch() const { return Scaled(m_model.State().morningSwatch); }
    RECT EveningSwatch() const { return Scaled(m_model.State().eveningSwatch); }
    // The chart area: the group box "Grafische Darstellung" in client pixels.
    RECT ChartFrame() const;

    // An entry of the table's context menu, as chosen there.
    void OnTableCommand(TableCommand command);

    // How often the table was filled and the chart area marked for
    // repainting since the dialog started (read by the tests).
    int TableFills() const { return m_tableFills; }
    int ChartRepaints() const { return m_chartRepaints; }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int notification);

    void OnInitDialog();
    void SetUpSystemMenu();
    void SetUpTable();
    void OnTableContextMenu(POINT screenPoint, bool fromKeyboard);
    void OnPaint();
    void Close(int result);

    // The layer's effects, carried out in order, then its state shown.
    void Step(const Effects& effects);
    void CarryOut(const Effect& effect);
    void ShowState();
    void ShowRows();
    void InvalidateChart();
    void CopyText(const std::string& utf8);

    // Pixels at 96 dots per inch, as the layer counts them, and the window's
    // own pixels.
    RECT Scaled(const PixelRect& rect) const;
    int Unscaled(int pixels) const;

    Prompts& m_prompts;
    std::function<UtcDate()> m_today;
    DialogModel m_model;
    HWND m_hWnd = nullptr;
    bool m_bModal = false;
    bool m_bClosing = false;  // set once the dialog ends: fields losing the focus then are not checked
    bool m_bShowing = false;  // set while the state is being shown: the controls' notifications are ours
    HICON m_hIconSmall = nullptr;
    HICON m_hIconLarge = nullptr;
    // The entries last shown in each list, so that a list is refilled only
    // when the layer changed them.
    std::vector<std::vector<std::string>> m_shownEntries;
    int m_tableFills = 0;
    int m_chartRepaints = 0;
};

// One step of a message loop for a dialog made by Create: takes the next
// message if there is one, runs the dialog's keyboard filter and the dialog
// manager on it, and dispatches it. False when no message was waiting.
bool PumpMessage(const CTwilightDlg& dialog);
