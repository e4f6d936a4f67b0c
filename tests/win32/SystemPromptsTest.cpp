// The system's own boxes as the program opens them: the message box with its
// caption, text and icon (Wine keeps no topmost style to read back), and the
// about box, which Enter and
// Escape close although the main dialog ignores both keys. Each box is
// answered from inside its own message loop, as a user would.

#include "TestFiles.h"
#include "Win32TestSupport.h"

#include <functional>

namespace {

// Looks for a box of this thread with `caption` on every tick of a thread
// timer, which the box's own loop runs, and hands it to `answer` once. After
// about 20 seconds without the box, whatever box is showing is closed and the
// watcher counts as failed, so that a test never hangs.
class BoxWatcher
{
public:
    BoxWatcher(const wchar_t* caption, std::function<void(HWND)> answer)
        : m_caption(caption)
        , m_answer(std::move(answer))
    {
        Start();
    }
    // A box of any caption owned by `owner` (the system's own dialogs name
    // themselves in the system's language).
    BoxWatcher(HWND owner, std::function<void(HWND)> answer)
        : m_owner(owner)
        , m_answer(std::move(answer))
    {
        Start();
    }
    ~BoxWatcher()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }

    bool answered = false;
    bool timedOut = false;

private:
    void Start()
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 20, Tick);
    }

    static BOOL CALLBACK Find(HWND window, LPARAM found)
    {
        wchar_t caption[128] = {};
        GetWindowTextW(window, caption, int(std::size(caption)));
        const BoxWatcher& watcher = *s_current;
        const bool wanted = watcher.m_caption ? wcscmp(caption, watcher.m_caption) == 0
                                              : GetWindow(window, GW_OWNER) == watcher.m_owner;
        if (IsWindowVisible(window) && wanted) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        BoxWatcher* watcher = s_current;
        if (!watcher || watcher->answered)
            return;
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), Find, LPARAM(&box));
        if (box) {
            watcher->answered = true;
            watcher->m_answer(box);
        } else if (++watcher->m_ticks > 1000) {
            watcher->timedOut = true;
            watcher->answered = true;
            if (const HWND active = GetActiveWindow())
                PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
        }
    }

    static inline BoxWatcher* s_current = nullptr;
    const wchar_t* m_caption = nullptr;
    HWND m_owner = nullptr;
    std::function<void(HWND)> m_answer;
    UINT_PTR m_timer = 0;
    int m_ticks = 0;
};

std::string ChildText(HWND box, int id)
{
    return WindowTextUtf8(GetDlgItem(box, id));
}

} // namespace

using SystemBoxes = DialogFixture;

TEST_F(SystemBoxes, MessageBoxShowsTextCaptionAndIcon)
{
    SystemPrompts system;
    std::string text;
    bool icon = false;
    BoxWatcher watcher(L"Information...", [&](HWND box) {
        text = ChildText(box, 0xFFFF);
        // The box's icon: a static picture among its children.
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                SendMessageW(child, STM_GETICON, 0, 0))
                icon = true;
        }
        PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    });
    system.ShowMessage(dlg->Handle(), "Es dürfen nur Werte zwischen \"-90\" und \"90\" eingegeben werden.",
                       "Information...", MessageKind::Information);
    ASSERT_TRUE(watcher.answered);
    EXPECT_FALSE(watcher.timedOut);
    EXPECT_EQ(text, "Es dürfen nur Werte zwischen \"-90\" und \"90\" eingegeben werden.");
    EXPECT_TRUE(icon);
}

TEST_F(SystemBoxes, EnterAndEscapeCloseTheAboutBox)
{
    SystemPrompts system;
    for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
        std::string version;
        BoxWatcher watcher(L"Info \u00fcber Crepulo", [&](HWND box) {
            version = WindowTextUtf8(GetWindow(box, GW_CHILD));
            PostMessageW(GetFocus(), WM_KEYDOWN, key, 0);
        });
        system.ShowAbout(dlg->Handle());
        EXPECT_FALSE(watcher.timedOut) << key;
        EXPECT_EQ(version, "Crepulo Version 1.0");
    }
    // The main dialog is there and usable again.
    EXPECT_TRUE(IsWindowEnabled(dlg->Handle()));
}

TEST_F(SystemBoxes, SaveDialogGivesTheTypedNameWithUmlautsAndTheChosenType)
{
    SystemPrompts system;
    ScratchFolder folder("crepulo-win32-dialog");
    const std::wstring typed = (folder.path / L"Tabelle \u00d6sterreich \u00c4.json").wstring();
    BoxWatcher watcher(dlg->Handle(), [&](HWND box) {
        // The file name field: the explorer-style dialog's combo box, or the
        // plain edit field of older ones.
        if (!SetDlgItemTextW(box, 0x47C /* cmb13 */, typed.c_str()))
            SetDlgItemTextW(box, 0x480 /* edt1 */, typed.c_str());
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    SaveFileRequest request;
    request.title = "Exportieren";
    request.suggestedName = "Vorschlag.csv";
    request.types = {{"CSV (*.csv)", "*.csv", ".csv"}, {"JSON (*.json)", "*.json", ".json"}};
    const std::optional<SavedFile> file = system.AskSaveFile(dlg->Handle(), request);
    EXPECT_FALSE(watcher.timedOut);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, Utf8(typed));
    EXPECT_EQ(file->type, 0);
}

TEST_F(SystemBoxes, ColourDialogStartsOnTheColourAndGivesTheChosenOne)
{
    SystemPrompts system;
    int startRed = -1;
    BoxWatcher watcher(dlg->Handle(), [&](HWND box) {
        // The red, green and blue fields of the colour dialog.
        startRed = int(GetDlgItemInt(box, 706, nullptr, FALSE));
        SetDlgItemInt(box, 706, 12, FALSE);
        SetDlgItemInt(box, 707, 34, FALSE);
        SetDlgItemInt(box, 708, 56, FALSE);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const std::optional<COLORREF> chosen = system.AskColour(dlg->Handle(), RGB(200, 0, 255));
    EXPECT_FALSE(watcher.timedOut);
    EXPECT_EQ(startRed, 200);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, RGB(12, 34, 56));
}
