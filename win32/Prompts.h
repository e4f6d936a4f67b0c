#pragma once
// The modal boxes the Windows dialog opens: messages, the save-file dialog,
// the colour dialog and the about box. The program uses SystemPrompts; tests
// pass a fake that records what was asked and answers at once. Texts are UTF-8.

#include "dialog/DialogModel.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// One entry of a save dialog's type list.
struct FileType
{
    std::string filter;     // as the dialog lists it: "CSV (*.csv)"
    std::string pattern;    // "*.csv"
    std::string extension;  // the ending with its dot: ".csv"; "" for none
};

struct SaveFileRequest
{
    std::string title;             // the dialog's caption; "" for the system's own
    std::string suggestedName;     // the file name it starts with
    std::vector<FileType> types;   // at least one; the first is chosen at first
};

// The user's answer: the full path as typed or chosen, and the position of
// the chosen type.
struct SavedFile
{
    std::string path;
    int type = 0;
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    // A modal box with one OK button, on top of every window.
    virtual void ShowMessage(HWND owner, const std::string& text, const std::string& caption, MessageKind kind) = 0;

    // The save-file dialog; it asks before an existing file is overwritten.
    // nullopt when the user cancelled.
    virtual std::optional<SavedFile> AskSaveFile(HWND owner, const SaveFileRequest& request) = 0;

    // The colour dialog opened on `initial`; nullopt when the user cancelled.
    virtual std::optional<COLORREF> AskColour(HWND owner, COLORREF initial) = 0;

    // The about box (template 100), until the user closes it.
    virtual void ShowAbout(HWND owner) = 0;
};

// The system's own boxes: MessageBoxW, GetSaveFileNameW, ChooseColorW and
// dialog template 100 of the program's resources.
class SystemPrompts : public Prompts
{
public:
    void ShowMessage(HWND owner, const std::string& text, const std::string& caption, MessageKind kind) override;
    std::optional<SavedFile> AskSaveFile(HWND owner, const SaveFileRequest& request) override;
    std::optional<COLORREF> AskColour(HWND owner, COLORREF initial) override;
    void ShowAbout(HWND owner) override;

private:
    COLORREF m_customColours[16] = {};  // the colour dialog's own choices, kept while the program runs
};

// The dialog procedure of the about box: OK, Escape and the close box end it.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
