#pragma once
// Shared pieces of the tests of crepulo.exe's dialog: prompts that record what
// was asked and answer at once, and a fixture holding one dialog made from
// template 102, started on a fixed date, driven by the messages user input
// sends and read back through its controls.

#include "schedule/Schedule.h"
#include "win32/Prompts.h"
#include "win32/ResourceIds.h"
#include "win32/TwilightDlg.h"
#include "win32/WideText.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ShownMessage
{
    std::string text;
    std::string caption;
    MessageKind kind;
};

class FakePrompts : public Prompts
{
public:
    void ShowMessage(HWND, const std::string& text, const std::string& caption, MessageKind kind) override
    {
        messages.push_back({text, caption, kind});
    }
    std::optional<SavedFile> AskSaveFile(HWND, const SaveFileRequest& request) override
    {
        saveRequests.push_back(request);
        if (saveAnswers.empty())
            return std::nullopt;
        std::optional<SavedFile> answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    std::optional<COLORREF> AskColour(HWND, COLORREF initial) override
    {
        colourRequests.push_back(initial);
        return colourAnswer;
    }
    void ShowAbout(HWND) override { ++aboutBoxes; }

    std::vector<ShownMessage> messages;
    std::vector<SaveFileRequest> saveRequests;
    std::deque<std::optional<SavedFile>> saveAnswers;
    std::vector<COLORREF> colourRequests;
    std::optional<COLORREF> colourAnswer;
    int aboutBoxes = 0;
};

// The inputs of the start-up table on 21 June 2009.
inline ScheduleInput StartInput()
{
    ScheduleInput input;
    input.year = 2009;
    input.month = 6;
    input.day = 21;
    return input;
}

class DialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dlg = std::make_unique<CTwilightDlg>(prompts, [] { return UtcDate{2009, 6, 21}; });
        ASSERT_TRUE(dlg->Create(GetModuleHandleW(nullptr)));
        Pump();
    }

    // Runs every waiting message through the dialog's loop.
    void Pump()
    {
        while (PumpMessage(*dlg)) {
        }
    }

    HWND Control(int id) const { return dlg->Control(id); }
    std::string Text(int id) const { return WindowTextUtf8(Control(id)); }

    // A list's current entry as "text/count".
    std::string ListState(int id) const
    {
        const HWND list = Control(id);
        const int position = int(SendMessageW(list, CB_GETCURSEL, 0, 0));
        std::wstring text(std::size_t(SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(position), 0)) + 1, L'\0');
        text.resize(std::size_t(SendMessageW(list, CB_GETLBTEXT, WPARAM(position), LPARAM(text.data()))));
        return Utf8(text) + "/" + std::to_string(SendMessageW(list, CB_GETCOUNT, 0, 0));
    }

    // The texts the list view shows, row by row.
    std::vector<RowTexts> ShownRows() const
    {
        const HWND table = Control(IDC_TABLE);
        const int count = int(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
        std::vector<RowTexts> rows;
        for (int i = 0; i < count; ++i) {
            std::string cells[3];
            for (int column = 0; column < 3; ++column) {
                wchar_t text[64] = {};
                LVITEMW item = {};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = int(std::size(text));
                SendMessageW(table, LVM_GETITEMTEXTW, WPARAM(i), LPARAM(&item));
                cells[column] = Utf8(text);
            }
            rows.push_back({cells[0], cells[1], cells[2]});
        }
        return rows;
    }

    bool Checked(int id) const { return IsDlgButtonChecked(dlg->Handle(), id) == BST_CHECKED; }

    // A click as the mouse makes it: the button takes it and notifies the dialog.
    void Click(int id)
    {
        SendMessageW(Control(id), BM_CLICK, 0, 0);
        Pump();
    }

    // A user's choice in a list: the entry before `position` chosen quietly,
    // then the Down key, which moves to `position` and notifies the dialog as
    // a choice with the mouse does.
    void Choose(int id, int position)
    {
        const HWND list = Control(id);
        SetFocus(list);
        if (position == 0) {
            SendMessageW(list, CB_SETCURSEL, 1, 0);
            SendMessageW(list, WM_KEYDOWN, VK_UP, 0);
        } else {
            SendMessageW(list, CB_SETCURSEL, WPARAM(position - 1), 0);
            SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        }
        Pump();
    }

    // Typing into a field and leaving it for the "Aktualisieren" button.
    void Type(int id, const std::string& text)
    {
        SetFocus(Control(id));
        SendMessageW(Control(id), WM_SETTEXT, 0, LPARAM(Wide(text).c_str()));
        SetFocus(Control(IDC_REFRESH));
        Pump();
    }

    FakePrompts prompts;
    std::unique_ptr<CTwilightDlg> dlg;
};

// Rows as the table shows them.
inline std::vector<RowTexts> Texts(const std::vector<ScheduleRow>& rows)
{
    std::vector<RowTexts> texts;
    for (const ScheduleRow& row : rows)
        texts.push_back(TextsOf(row));
    return texts;
}

// A row printed readably in failure messages.
inline std::ostream& operator<<(std::ostream& os, const RowTexts& row)
{
    return os << row.date << ' ' << row.morning << ' ' << row.evening;
}
inline bool operator==(const RowTexts& a, const RowTexts& b)
{
    return a.date == b.date && a.morning == b.morning && a.evening == b.evening;
}
