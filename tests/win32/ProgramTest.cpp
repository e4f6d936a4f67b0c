// crepulo.exe itself: started as a user starts it, its dialog runs in the
// dialog manager's own modal loop, where the keyboard filter must hold too.

#include "Win32TestSupport.h"

#include <filesystem>

namespace {

struct FoundWindow
{
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    auto* wanted = reinterpret_cast<FoundWindow*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, int(std::size(caption)));
    if (process == wanted->process && IsWindowVisible(window) && wcscmp(caption, L"Crepulo") == 0) {
        wanted->window = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

TEST(Program, ShowsTheDialogIgnoresEnterAndEscapeAndEndsOnTheCloseCommand)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path program =
        std::filesystem::path(self).parent_path() / ".." / ".." / "win32" / "crepulo.exe";
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));

    // Until the dialog is up and waits for input: at most a minute.
    FoundWindow found = {process.dwProcessId, nullptr};
    for (int attempt = 0; attempt < 60 && !found.window; ++attempt) {
        WaitForInputIdle(process.hProcess, 1000);
        EnumWindows(FindDialog, LPARAM(&found));
    }
    ASSERT_TRUE(found.window);
    const HWND country = GetDlgItem(found.window, IDC_COMBO_COUNTRY);
    ASSERT_TRUE(country);

    for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
        PostMessageW(country, WM_KEYDOWN, key, 1);
        PostMessageW(country, WM_KEYUP, key, 0xC0000001);
    }
    // A message sent after the posted keys is answered once they are handled.
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(found.window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored));
    WaitForInputIdle(process.hProcess, 5000);
    EXPECT_TRUE(IsWindow(found.window));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), DWORD(WAIT_TIMEOUT));

    PostMessageW(found.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), DWORD(WAIT_OBJECT_0));
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
