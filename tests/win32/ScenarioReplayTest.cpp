// The dialog layer's scenario table (tests/dialog/Scenarios.cpp) replayed
// against crepulo.exe's dialog with the messages real input sends: clicks
// (BM_CLICK, a left button on the dialog's surface), a list's choice by the
// arrow key, typed text (WM_SETTEXT) and focus changes, keys through the
// dialog's own loop. What the controls show after each step must be what the
// scenario says.

#include "Scenarios.h"
#include "Win32TestSupport.h"

#include <filesystem>

namespace {

// Answers as a user would and notes what was asked.
class ScenarioPrompts : public Prompts
{
public:
    // Records the text and caption only, so no box opens and the replay never waits in a modal
    // loop; Take hands the pairs to the scenario.
    void ShowMessage(HWND, const std::string& text, const std::string& caption, MessageKind) override
    {
        messages.emplace_back(text, caption);
    }
    std::optional<SavedFile> AskSaveFile(HWND, const SaveFileRequest& request) override
    {
        // The suggested name is noted whether or not the step answered; with no answer the call
        // returns nullopt, as a dialog closed without a file would.
        fileNames.push_back(request.suggestedName);
        if (!fileAnswer)
            return std::nullopt;
        return SavedFile{*fileAnswer, 0};
    }
    std::optional<COLORREF> AskColour(HWND, COLORREF initial) override
    {
        // The colour the dialog offered is noted, and the step's answer, empty when the step gives
        // none, is returned as it stands.
        colours.push_back(initial);
        return colourAnswer;
    }
    void ShowAbout(HWND) override
    {
        // A fixed caption is noted in place of showing the box, so the scenario can count how
        // often the about box was asked for.
        aboutBoxes.push_back("Info über Crepulo");
    }

    // Set afresh by Win32Driver::Carry before every step; the four vectors below gather until Take
    // empties them.
    std::optional<std::string> fileAnswer;
    std::optional<COLORREF> colourAnswer;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> fileNames;
    std::vector<COLORREF> colours;
    std::vector<std::string> aboutBoxes;
};

class Win32Driver : public DialogDriver
{
public:
    void Carry(const UserStep& step, const std::string& folder) override
    {
        // Cleared on every step so that a file answer from an earlier step never answers a later
        // question.
        m_prompts.fileAnswer.reset();
        if (step.fileAnswer)
            m_prompts.fileAnswer = folder + "\\" + step.fileAnswer;
        m_prompts.colourAnswer = step.colourAnswer;
        // Start is handled before the Closed check, so a scenario can open a new dialog after the
        // last one ended.
        if (step.what == Do::Start) {
            Restart(step.date);
            return;
        }
        // Once the dialog is gone, every other step is ignored rather than sent to a missing
        // window.
        if (Closed())
            return;
        switch (step.what) {
        case Do::Start:
            break;
        case Do::Click:
            Click(step.control);
            break;
        case Do::Choose: {
            // The list takes the focus as from the user's click; unless a
            // field's message answered that, the entry is chosen by the
            // arrow key from its neighbour, which notifies as the mouse does.
            const HWND list = Window(step.control);
            const std::size_t messages = m_prompts.messages.size();
            SetFocus(list);
            Pump();
            if (m_prompts.messages.size() == messages) {
                // CB_SETCURSEL itself notifies nothing, so the arrow key does the choosing: number
                // 3 selects entry 2, then VK_DOWN moves to 3; number 0 selects entry 1, then VK_UP
                // moves to 0.
                const bool first = step.number == 0;
                SendMessageW(list, CB_SETCURSEL, WPARAM(first ? 1 : step.number - 1), 0);
                SendMessageW(list, WM_KEYDOWN, first ? VK_UP : VK_DOWN, 0);
            }
            break;
        }
        case Do::Type: {
            const HWND field = Window(step.control);
            SetFocus(field);
            Pump();
            // The temporary wide string lives until the end of the full expression, so its buffer
            // stays valid for the whole SendMessageW call.
            SendMessageW(field, WM_SETTEXT, 0, LPARAM(Wide(step.text).c_str()));
            break;
        }
        case Do::Focus:
            SetFocus(Window(step.control));
            break;
        case Do::ClickAt:
            // step.number carries x and step.y carries y, both in the dialog's client coordinates.
            SendMessageW(m_dialog->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(step.number, step.y));
            SendMessageW(m_dialog->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(step.number, step.y));
            break;
        case Do::PressKey: {
            // Any key other than Tab or Escape is sent as Return.
            const WPARAM key = step.key == Key::Tab ? VK_TAB : step.key == Key::Escape ? VK_ESCAPE : VK_RETURN;
            const HWND focus = GetFocus();
            // Posted, not sent, so that Pump at the end of Carry feeds them through the dialog's
            // own loop; 1 is a repeat count of one, and 0xC0000001 adds the key-up bits.
            PostMessageW(focus, WM_KEYDOWN, key, 1);
            PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
            break;
        }
        case Do::SelectRows: {
            const HWND table = Window(Control::Table);
            SetFocus(table);
            LVITEMW none = {};
            none.stateMask = LVIS_SELECTED;
            // Item -1 applies the state to every row, and a zero state under the selected mask
            // clears the selection of all rows first.
            SendMessageW(table, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&none));
            // step.number and step.y are two row indices; a negative one is skipped, so a step
            // selects none, one or two rows.
            for (const int row : {step.number, step.y}) {
                if (row < 0)
                    continue;
                LVITEMW selected = {};
                selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                selected.state = LVIS_SELECTED | LVIS_FOCUSED;
                SendMessageW(table, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&selected));
            }
            break;
        }
        case Do::Menu:
            // Runs the table's command directly rather than opening its context menu.
            m_dialog->OnTableCommand(step.command);
            break;
        }
        // Runs the loop after every step, so that notifications and posted keys are handled before
        // the scenario reads the controls.
        Pump();
    }

    std::string Text(Control field) override { return WindowTextUtf8(Window(field)); }
    std::string Choice(Control list) override
    {
        const HWND window = Window(list);
        const int position = int(SendMessageW(window, CB_GETCURSEL, 0, 0));
        if (position < 0)
            return {};
        // CB_GETLBTEXTLEN leaves out the terminator, hence the +1; the resize then keeps just the
        // characters CB_GETLBTEXT reports copying.
        std::wstring text(std::size_t(SendMessageW(window, CB_GETLBTEXTLEN, WPARAM(position), 0)) + 1, L'\0');
        text.resize(std::size_t(SendMessageW(window, CB_GETLBTEXT, WPARAM(position), LPARAM(text.data()))));
        return Utf8(text);
    }
    int Count(Control list) override { return int(SendMessageW(Window(list), CB_GETCOUNT, 0, 0)); }
    bool Checked(Control button) override
    {
        return SendMessageW(Window(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool Enabled(Control control) override { return IsWindowEnabled(Window(control)); }
    Control Focus() override
    {
        const HWND focus = GetFocus();
        // Only a child of the dialog can map to a Control; the loop skips Control::Static, so a
        // focused label reports None.
        if (!focus || !m_dialog->Handle() || GetParent(focus) != m_dialog->Handle())
            return Control::None;
        for (const TemplateControl& row : MainDialogTemplate().controls) {
            if (row.id != Control::Static && GetDlgCtrlID(focus) == int(row.id))
                return row.id;
        }
        return Control::None;
    }
    std::vector<std::string> Rows() override
    {
        const HWND table = Window(Control::Table);
        std::vector<std::string> rows;
        const int count = int(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::string row;
            // Each row is its three columns joined by single spaces; a cell longer than 63
            // characters is cut to fit the buffer.
            for (int column = 0; column < 3; ++column) {
                wchar_t text[64] = {};
                LVITEMW item = {};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = int(std::size(text));
                SendMessageW(table, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(&item));
                row += (column ? " " : "") + Utf8(text);
            }
            rows.push_back(row);
        }
        return rows;
    }
    COLORREF Colour(Control check) override
    {
        return check == Control::CheckMorning ? m_dialog->MorningColour() : m_dialog->EveningColour();
    }
    bool Closed() override { return !m_dialog || !m_dialog->Handle(); }
    std::string Clipboard() override
    {
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                    text = chars;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        // The clipboard's CR LF as the layer's LF.
        std::erase(text, L'\r');
        return Utf8(text);
    }

    // Empties what the prompts recorded and turns the dialog's running counters into changes since
    // the last Take: fills of 3 then 5 give refreshes 2. With no dialog the stored counts are
    // reused, giving no change.
    Happened Take() override
    {
        Happened happened;
        happened.messages = std::exchange(m_prompts.messages, {});
        happened.fileNameQuestions = std::exchange(m_prompts.fileNames, {});
        happened.colourQuestions = std::exchange(m_prompts.colours, {});
        happened.aboutBoxes = std::exchange(m_prompts.aboutBoxes, {});
        const int fills = m_dialog ? m_dialog->TableFills() : m_fills;
        const int repaints = m_dialog ? m_dialog->ChartRepaints() : m_repaints;
        happened.refreshes = fills - m_fills;
        happened.chartRepainted = repaints != m_repaints;
        m_fills = fills;
        m_repaints = repaints;
        return happened;
    }

private:
    HWND Window(Control control) const { return GetDlgItem(m_dialog->Handle(), int(control)); }

    void Pump()
    {
        // Stops when PumpMessage returns false or as soon as the dialog's window is gone.
        while (m_dialog->Handle() && PumpMessage(*m_dialog)) {
        }
    }

    void Restart(const UtcDate& date)
    {
        // The old dialog is destroyed before the new one is made, so two dialogs never live at
        // once.
        m_dialog.reset();
        // The clock always returns the step's date, so the dialog's output depends only on the
        // scenario.
        m_dialog = std::make_unique<CTwilightDlg>(m_prompts, [date] { return date; });
        ASSERT_TRUE(m_dialog->Create(GetModuleHandleW(nullptr)));
        Pump();
        // The start-up's table counts as its one refresh.
        m_fills = 0;
        // -1 makes the first Take after a start report the chart as repainted, whatever count the
        // start-up left.
        m_repaints = -1;
    }

    // A mouse click: a button's press and release; a list, a field or the
    // table takes the focus.
    void Click(Control control)
    {
        const HWND window = Window(control);
        wchar_t className[16] = {};
        GetClassNameW(window, className, int(std::size(className)));
        // Any class other than a button, compared without case, only takes the focus, as a click
        // on a list, field or table would.
        if (_wcsicmp(className, L"Button") != 0) {
            SetFocus(window);
            return;
        }
        // The button's press takes the focus first; a message box that this
        // brings up takes the mouse, so that the release is the box's and the
        // click does nothing more, as with a real box.
        const std::size_t messages = m_prompts.messages.size();
        SetFocus(window);
        Pump();
        // BM_CLICK is sent only when the focus change brought up no message.
        if (m_prompts.messages.size() == messages)
            SendMessageW(window, BM_CLICK, 0, 0);
    }

    // Declared before m_dialog, so the dialog, which is handed these prompts when created, is
    // destroyed first.
    ScenarioPrompts m_prompts;
    std::unique_ptr<CTwilightDlg> m_dialog;
    int m_fills = 0;
    int m_repaints = 0;
};

class Win32Scenarios : public ::testing::TestWithParam<Scenario>
{
};

} // namespace

TEST_P(Win32Scenarios, ReplayAgainstTheWindowsDialog)
{
    // Every scenario runs on a fresh driver, so no dialog or counts carry over from another
    // scenario.
    Win32Driver driver;
    RunScenario(GetParam(), driver);
}

// Each test is named after its scenario, so scenario names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Win32, Win32Scenarios, ::testing::ValuesIn(DialogScenarios()),
                         [](const auto& info) { return std::string(info.param.name); });
