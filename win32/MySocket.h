#pragma once
// The message socket of the Windows edition: a TCP stream socket that sends
// and receives 40-byte records and keeps the received ones in its queue (the
// rules are CRecordSocket's). Base of the listening CServer and of the
// per-connection CClient.
//
// Runs on the thread that created it, on that thread's message loop:
// WSAAsyncSelect sends the socket window FD_READ and FD_CLOSE for new input
// or the peer's end on the connection (the receive and close notifications)
// and FD_ACCEPT for a waiting connection on the listener (the accept
// notification). Nothing touches a socket or makes a window before Open or
// Accept.

#include "net/RecordSocket.h"
#include "win32/SocketWindow.h"
#include "win32/TcpConnection.h"

class CMySocket : public CRecordSocket, private CSocketSink
{
public:
    CMySocket() = default;
    ~CMySocket() override;

    void PauseAccepting(int pauseMs) override;
    void Close() override;
    CStreamConnection* Connection() const override { return m_pSocket; }

    // Address that modePlain and modeListen bind to: every IPv4 address of the
    // machine unless set otherwise (tests use 127.0.0.1).
    NativeAddress m_bindAddress;

    // The socket itself: a connection or a listener, at most one of them, owned.
    CTcpConnection* m_pSocket = nullptr;
    NativeSocket m_listener = kNoSocket;

protected:
    NativeAddress BindAddress() const override { return m_bindAddress; }
    bool Listen() override;
    NativeSocket ListeningDescriptor() const override { return m_listener; }
    void TakeConnection(NativeSocket descriptor, bool accepted) override;

private:
    void OnSocketEvent(long event, int error) override;
    void OnSinkTimer() override;

    bool m_bAcceptPaused = false;
};
