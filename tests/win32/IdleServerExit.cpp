// Checks that the Windows edition's global server is idle and returns; the
// server is destroyed after main() like the other globals, with Windows
// Sockets never started: a socket operation at exit would fail, and a fault
// would show in the exit status.

#include "win32/Server.h"

int main()
{
    const bool idle = theServer.m_listener == kNoSocket && theServer.m_pSocket == nullptr
                      && theServer.m_clients.empty() && theServer.m_pNotifyWnd == nullptr
                      && theServer.m_nPort == 700 && theServer.m_nMode == CMySocket::modePlain
                      && !CSocketWindow::Exists();
    return idle ? 0 : 1;
}
