// crepulo.exe: the twilight dialog as a Windows desktop program.

#include "win32/Prompts.h"
#include "win32/TwilightDlg.h"

#include <windows.h>
#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // Registers the list view's window class, which template 102 uses.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    SystemPrompts prompts;
    CTwilightDlg dialog(prompts);
    dialog.DoModal(instance);
    return 0;
}
