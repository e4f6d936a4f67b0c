// The tests of the Windows edition's message server. Windows Sockets are
// started here, before any socket opens, as a program that opens one must;
// whether the socket window exists is noted first: the global server,
// constructed before main(), must not have made it.
//
// The windows of these tests (the socket window, the notified windows) live
// on a desktop of their own. They need no display, and under Wine the first
// window of a desktop starts that desktop with the display of its program:
// on the default desktop that would leave the dialog tests, which run later
// on the same Wine server with a display, without one.

#include "win32/SocketWindow.h"

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

bool g_bSocketWindowAtStart = true;

int main(int argc, char* argv[])
{
    g_bSocketWindowAtStart = CSocketWindow::Exists();
    const HDESK desktop = CreateDesktopW(L"CrepuloNetTests", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr || !SetThreadDesktop(desktop))
        return 3;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    WSACleanup();
    return result;
}
