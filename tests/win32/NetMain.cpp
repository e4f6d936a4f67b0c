// The tests of the Windows edition's message server. Windows Sockets are
// started here, before any socket opens, as a program that opens one must;
// whether the socket window exists is noted first: the global server,
// constructed before main(), must not have made it.

#include "win32/SocketWindow.h"

#include <winsock2.h>

#include <gtest/gtest.h>

bool g_bSocketWindowAtStart = true;

int main(int argc, char* argv[])
{
    g_bSocketWindowAtStart = CSocketWindow::Exists();
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    WSACleanup();
    return result;
}
