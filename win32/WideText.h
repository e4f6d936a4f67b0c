#pragma once
// UTF-8, the text of the plain C++ layers, to and from UTF-16, the text of the
// Windows API, and the texts of windows read and written as UTF-8.

#include <windows.h>

#include <string>
#include <string_view>

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The text of a window (a field, a button, a list's current entry) as UTF-8.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view utf8);
