/*
 * Defines theServer and posts each client notice to a window when one is set.
 */
#include "win32/Server.h"

CServer theServer;

void CWinServerEdition::Notify(HWND window, ClientNotice notice, CClient* client)
{
    if (window != nullptr)
        PostMessageW(window, static_cast<UINT>(notice), reinterpret_cast<WPARAM>(client), 0);
}
