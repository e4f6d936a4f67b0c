// Dialogs 102 and 100 as Windows makes them from the program's resources: the
// controls in template order, at their dialog-unit positions, with the ids,
// classes, styles and texts of the resource script.

#include "ResourceScript.h"
#include "Win32TestSupport.h"

#include <algorithm>
#include <map>

namespace {

// The resource script itself, which the tests carry as data (resource 200).
std::string ResourceScript()
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(200), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found)
        return {};
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(bytes, SizeofResource(module, found));
}

struct StyleName
{
    LONG value;
    LONG mask;  // the bits the value is compared in: the style's own for flags, the kind's field for kinds
};

const std::map<std::string, StyleName>& StyleNames()
{
    static const std::map<std::string, StyleName> names = {
        {"WS_TABSTOP", {WS_TABSTOP, WS_TABSTOP}},
        {"WS_GROUP", {WS_GROUP, WS_GROUP}},
        {"WS_BORDER", {WS_BORDER, WS_BORDER}},
        {"WS_VSCROLL", {WS_VSCROLL, WS_VSCROLL}},
        {"CBS_DROPDOWNLIST", {CBS_DROPDOWNLIST, 3}},
        {"CBS_SORT", {CBS_SORT, CBS_SORT}},
        {"ES_LEFT", {ES_LEFT, ES_CENTER | ES_RIGHT}},
        {"ES_AUTOHSCROLL", {ES_AUTOHSCROLL, ES_AUTOHSCROLL}},
        {"BS_AUTOCHECKBOX", {BS_AUTOCHECKBOX, BS_TYPEMASK}},
        {"BS_AUTORADIOBUTTON", {BS_AUTORADIOBUTTON, BS_TYPEMASK}},
        {"BS_GROUPBOX", {BS_GROUPBOX, BS_TYPEMASK}},
        // The dialog manager moves the default style to the button with the
        // focus, so a push button shows either.
        {"BS_PUSHBUTTON", {BS_PUSHBUTTON, BS_TYPEMASK & ~BS_DEFPUSHBUTTON}},
        {"BS_DEFPUSHBUTTON", {BS_PUSHBUTTON, BS_TYPEMASK & ~BS_DEFPUSHBUTTON}},
        {"LVS_REPORT", {LVS_REPORT, LVS_TYPEMASK}},
        {"LVS_ALIGNLEFT", {LVS_ALIGNLEFT, LVS_ALIGNMASK}},
        {"SS_LEFT", {SS_LEFT, SS_TYPEMASK}},
        {"SS_NOPREFIX", {SS_NOPREFIX, SS_NOPREFIX}},
    };
    return names;
}

// Compares every control of `dialog` with the script's template: order, id,
// class, styles, text and rectangle; with `widening`, texts may be wider.
void ExpectControlsAsScripted(HWND dialog, const ScriptDialog& scripted, bool widening)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), scripted.controls.size());

    for (std::size_t i = 0; i < children.size(); ++i) {
        const ScriptControl& control = scripted.controls[i];
        const HWND child = children[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + " (" + std::to_string(control.id) + " \"" + control.text +
                     "\")");
        EXPECT_EQ(short(GetDlgCtrlID(child)), short(control.id));

        wchar_t className[64] = {};
        GetClassNameW(child, className, int(std::size(className)));
        EXPECT_EQ(_wcsicmp(className, Wide(control.windowClass).c_str()), 0) << Utf8(className);

        const LONG style = GetWindowLongW(child, GWL_STYLE);
        EXPECT_TRUE(style & WS_VISIBLE);
        for (const std::string& name : control.styles) {
            const auto known = StyleNames().find(name);
            ASSERT_NE(known, StyleNames().end()) << name;
            // Edit fields and the list view of an extended template show
            // their border as the sunken edge.
            if (name == "WS_BORDER" && (control.windowClass == "Edit" || control.windowClass == "SysListView32")) {
                EXPECT_TRUE((style & WS_BORDER) || (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
                continue;
            }
            // A drop-down list hands its scroll bar to the list it opens.
            if (name == "WS_VSCROLL" && control.windowClass == "ComboBox") {
                COMBOBOXINFO info = {};
                info.cbSize = sizeof info;
                ASSERT_TRUE(GetComboBoxInfo(child, &info));
                EXPECT_TRUE(GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL);
                continue;
            }
            EXPECT_EQ(style & known->second.mask, known->second.value) << name;
        }

        // The texts of lists, fields and the table are the program's to set.
        if (control.windowClass == "Button" || control.windowClass == "Static") {
            EXPECT_EQ(WindowTextUtf8(child), control.text);
        }

        // Position and size are each converted on their own, as the dialog
        // manager does.
        RECT units = {control.x, control.y, control.width, control.height};
        MapDialogRect(dialog, &units);
        const RECT expected = {units.left, units.top, units.left + units.right, units.top + units.bottom};
        RECT actual = {};
        GetWindowRect(child, &actual);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        // The main dialog's single-line texts and check boxes may widen where
        // the font needs more room.
        const bool widens = widening && (control.windowClass == "Static" ||
                                         std::find(control.styles.begin(), control.styles.end(),
                                                   "BS_AUTOCHECKBOX") != control.styles.end() ||
                                         std::find(control.styles.begin(), control.styles.end(),
                                                   "BS_AUTORADIOBUTTON") != control.styles.end());
        if (widens) {
            EXPECT_GE(actual.right, expected.right);
        } else {
            EXPECT_EQ(actual.right, expected.right);
        }
        // A closed drop-down list is as high as the system makes it; the
        // template's height is that of the opened list.
        if (control.windowClass != "ComboBox") {
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
    }
}

// The window's client area against the template's size in dialog units.
void ExpectClientSize(HWND dialog, const ScriptDialog& scripted)
{
    RECT expected = {0, 0, scripted.width, scripted.height};
    MapDialogRect(dialog, &expected);
    RECT client = {};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
}

} // namespace

class MainTemplate : public DialogFixture
{
};

TEST_F(MainTemplate, FortyFourControlsAtTheirPositionsWithIdsClassesStylesAndTexts)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ResourceScript(), IDD_TWILIGHT);
    ASSERT_TRUE(scripted);
    ASSERT_EQ(scripted->controls.size(), 44u);
    ExpectControlsAsScripted(dlg->Handle(), *scripted, true);
    ExpectClientSize(dlg->Handle(), *scripted);
}

TEST_F(MainTemplate, WindowOfTheTemplate)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ResourceScript(), IDD_TWILIGHT);
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->caption, "Crepulo");
    EXPECT_EQ(scripted->font, "MS Shell Dlg");
    EXPECT_EQ(scripted->fontSize, 8);
    EXPECT_EQ(WindowTextUtf8(dlg->Handle()), "Crepulo");

    const HWND window = dlg->Handle();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    // The texts reach the window as UTF-16, umlauts included.
    wchar_t text[64] = {};
    GetDlgItemTextW(window, IDC_CHECK_MORNING, text, int(std::size(text)));
    EXPECT_STREQ(text, L"Morgen D\u00e4mmerung");

    // The program's icon in both sizes.
    EXPECT_TRUE(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    EXPECT_TRUE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(SendMessageW(window, WM_QUERYDRAGICON, 0, 0), SendMessageW(window, WM_GETICON, ICON_BIG, 0));
}

TEST_F(MainTemplate, SystemMenuEndsWithTheAboutEntry)
{
    const HMENU menu = GetSystemMenu(dlg->Handle(), FALSE);
    ASSERT_TRUE(menu);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), IDM_ABOUTBOX);
    EXPECT_EQ(GetMenuState(menu, UINT(count - 2), MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    wchar_t text[64] = {};
    GetMenuStringW(menu, UINT(count - 1), text, int(std::size(text)), MF_BYPOSITION);
    EXPECT_EQ(Utf8(text), "&Info über Vesperis...");
}

TEST(AboutTemplate, FourControlsOfTemplate100)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ResourceScript(), IDD_ABOUTBOX);
    ASSERT_TRUE(scripted);
    ASSERT_EQ(scripted->controls.size(), 4u);
    const HWND about =
        CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), nullptr, AboutDialogProc, 0);
    ASSERT_TRUE(about);
    EXPECT_EQ(WindowTextUtf8(about), "Info über Crepulo");
    ExpectControlsAsScripted(about, *scripted, false);
    ExpectClientSize(about, *scripted);
    DestroyWindow(about);
}
