#pragma once
// The message server of the Windows edition: a listening socket that accepts
// every connection into a CClient of its own, and the window messages both
// post with PostMessage (the rules are ServerRules.h's).

#include "net/ServerRules.h"
#include "win32/MySocket.h"

#include <vector>

class CClient;

// Window messages posted to the window of a server or client. wParam is the
// CClient for WM_CLIENT_RECEIVE and WM_CLIENT_CLOSE, 0 for the other two; it
// stays valid only while the client is in its server's list. lParam is 0.
inline constexpr UINT WM_CLIENT_RECEIVE = static_cast<UINT>(ClientNotice::Receive);  // a client had input
inline constexpr UINT WM_CLIENT_ACCEPT = static_cast<UINT>(ClientNotice::Accept);    // the server had a connection waiting
inline constexpr UINT WM_CLIENT_REMOVE = static_cast<UINT>(ClientNotice::Remove);    // RemoveClient has run
inline constexpr UINT WM_CLIENT_CLOSE = static_cast<UINT>(ClientNotice::Close);      // a client's peer has gone
static_assert(WM_CLIENT_RECEIVE == WM_APP + 0x1DB && WM_CLIENT_CLOSE == WM_APP + 0x1DE);

// How the server and its clients reach their window on Windows: PostMessage
// to its handle.
struct CWinServerEdition
{
    using Socket = CMySocket;
    using Window = HWND;
    template <class T>
    using List = std::vector<T>;
    static void Notify(HWND window, ClientNotice notice, CClient* client);
};

// One accepted connection (CClientRules).
class CClient : public CClientRules<CWinServerEdition, CClient>
{
};

// The listening socket (CServerRules).
class CServer : public CServerRules<CWinServerEdition, CClient>
{
};

// The application's server. It is never opened: it holds no socket, makes no
// window, accepts nothing and posts nothing, and its destruction at exit
// touches no socket.
extern CServer theServer;
