/*
 * Windows socket layer under CRecordSocket, holding at most one listener or one owned
 * CTcpConnection. Listen asks the window sink for FD_ACCEPT events, and OnSocketEvent passes them
 * to OnAccept unless accepting is paused. PauseAccepting starts the sink timer, and OnSinkTimer
 * ends the pause and posts the accept event again. TakeConnection hooks the connection's callbacks
 * to OnReceive and OnClose, and Close unhooks them before it ends the stream.
 */
#include "win32/MySocket.h"

#include <utility>

CMySocket::~CMySocket()
{
    CloseStreams();
    Close();
}

bool CMySocket::Listen()
{
    const NativeSocket listener = NativeListen(m_bindAddress, static_cast<std::uint16_t>(m_nPort), 5);
    if (listener == kNoSocket)
        return false;
    // If the listener can't be watched it is closed here, so m_listener stays kNoSocket.
    if (!Watch(listener, FD_ACCEPT)) {
        NativeClose(listener);
        return false;
    }
    m_listener = listener;
    return true;
}

void CMySocket::PauseAccepting(int pauseMs)
{
    if (m_listener == kNoSocket)
        return;
    // While this is set, OnSocketEvent drops every FD_ACCEPT until the timer clears it.
    m_bAcceptPaused = true;
    SetSinkTimer(static_cast<unsigned>(pauseMs));
}

void CMySocket::OnSinkTimer()
{
    KillSinkTimer();
    m_bAcceptPaused = false;
    // Windows posts FD_ACCEPT again only after an accept: a connection that
    // came during the pause is looked for now.
    if (m_listener != kNoSocket)
        PostEvent(FD_ACCEPT);
}

void CMySocket::OnSocketEvent(long event, int error)
{
    if (event == FD_ACCEPT && m_listener != kNoSocket && !m_bAcceptPaused)
        OnAccept(error);
}

void CMySocket::Close()
{
    m_pArIn = nullptr;
    m_pArOut = nullptr;
    KillSinkTimer();
    m_bAcceptPaused = false;
    if (m_listener != kNoSocket) {
        Unwatch();
        NativeClose(std::exchange(m_listener, kNoSocket));
    }
    CTcpConnection* connection = std::exchange(m_pSocket, nullptr);
    if (connection == nullptr)
        return;
    // The callbacks are cleared before EndStream and Linger, so the connection can no longer call
    // OnReceive or OnClose on this object.
    connection->m_onInput = nullptr;
    connection->m_onDeparture = nullptr;
    EndStream(*connection);
    if (connection->IsConnected())
        connection->Linger(m_nLingerMs);  // deletes itself
    else
        delete connection;
}

void CMySocket::TakeConnection(NativeSocket descriptor, bool accepted)
{
    auto* connection = new CTcpConnection(descriptor);
    m_pSocket = connection;
    connection->m_onInput = [this] { OnReceive(0); };
    // A departure is reported only while this connection is still the current one.
    connection->m_onDeparture = [this, connection] {
        if (connection == m_pSocket)
            OnClose(0);
    };
    // A peer may reset its connection before it is accepted: it is gone already.
    if (accepted && !connection->IsConnected())
        connection->TellDepartureLater();
    StartStream(*connection);
}
