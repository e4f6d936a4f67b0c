/*
 * Shows messages, the save dialog, the colour dialog and the about box through the Win32 common
 * dialogs. Texts pass from UTF-8 to wide strings and back.
 */
#include "win32/Prompts.h"

#include "win32/ResourceIds.h"
#include "win32/WideText.h"

#include <commdlg.h>

void SystemPrompts::ShowMessage(HWND owner, const std::string& text, const std::string& caption, MessageKind kind)
{
    // Errors get the error icon, and every other kind gets the information icon.
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon | MB_TOPMOST);
}

std::optional<SavedFile> SystemPrompts::AskSaveFile(HWND owner, const SaveFileRequest& request)
{
    // "Text (*.txt)\0*.txt\0Alle Dateien (*.*)\0*.*\0\0"
    std::wstring filter;
    // Each type adds its name and pattern, each ending in a NUL, and one more NUL ends the list.
    // Two types give "a\0b\0c\0d\0\0".
    for (const FileType& type : request.types) {
        filter += Wide(type.filter);
        filter += L'\0';
        filter += Wide(type.pattern);
        filter += L'\0';
    }
    filter += L'\0';

    std::wstring path = Wide(request.suggestedName);
    // The suggested name stays at the start, and the NULs after it leave the dialog room for any
    // path.
    path.resize(32768, L'\0');  // the longest path Windows knows
    const std::wstring title = Wide(request.title);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    // The dialog counts types from 1, so this picks the first one.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = DWORD(path.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // No default ending: a name typed without one is used as typed.
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&dialog))
        return std::nullopt;
    // The buffer is cut at the first NUL, which leaves just the chosen path.
    path.resize(wcslen(path.c_str()));
    // The index is turned into a count from 0, so picking the second type gives 1.
    return SavedFile{Utf8(path), int(dialog.nFilterIndex) - 1};
}

std::optional<COLORREF> SystemPrompts::AskColour(HWND owner, COLORREF initial)
{
    CHOOSECOLORW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = initial;
    // The dialog reads and writes the object's own array, so custom colours stay from one call to
    // the next.
    dialog.lpCustColors = m_customColours;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&dialog))
        return std::nullopt;
    return dialog.rgbResult;
}

void SystemPrompts::ShowAbout(HWND owner)
{
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, AboutDialogProc, 0);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;  // the focus goes to "OK"
    case WM_COMMAND:
        // Escape and the close box both arrive as IDCANCEL.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
